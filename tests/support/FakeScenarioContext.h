#pragma once
// A scenario runner context over a scene of the test's own, for driving runner commands
// in-process: RunCommand("find", {"Bebe"}) gives the printed answer, or "fail: <message>".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScenarioCommand.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace mimbelu::testing_support {

class FakeContext : public ScenarioContext {
public:
  explicit FakeContext(Scene* s) : scene_(s) {}
  Scene* scene() override { return scene_; }
  void Result(const std::string& value) override { results.push_back(value); }
  void Print(const std::string& q, const std::string& v) override { results.push_back(q + " = " + v); }
  void Fail(const std::string& message) override { failures.push_back(message); }
  void RunFrames(int frames) override {
    for (int i = 0; i < frames; ++i) scene_->Frame(frameStep());
  }
  void RunFor(double seconds) override { scene_->Run(seconds, frameStep()); }
  float frameStep() const override { return 0.1f; }

  std::vector<std::string> results, failures;

private:
  Scene* scene_;
};

// Frames as the runner runs them: each ends a frame of input, so a key or pointer edge of one
// frame is gone in the next (FakeContext leaves the edges standing).
class RunnerLikeContext : public FakeContext {
public:
  using FakeContext::FakeContext;
  void RunFrames(int frames) override {
    for (int i = 0; i < frames; ++i) {
      scene()->Frame(frameStep());
      Input::BeginFrame();
    }
  }
};

inline std::string RunCommand(Scene* scene, const std::string& name, const std::vector<std::string>& args) {
  const ScenarioCommand* cmd = ScenarioCommands::Find(name);
  EXPECT_NE(cmd, nullptr) << name;
  if (!cmd) return "no such command";
  FakeContext ctx(scene);
  cmd->run(ctx, args);
  if (!ctx.failures.empty()) return "fail: " + ctx.failures.front();
  return ctx.results.empty() ? "" : ctx.results.front();
}

}  // namespace mimbelu::testing_support
