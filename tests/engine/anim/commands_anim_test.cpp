// The runner's `anim` and `state` commands against a scene of our own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_fixture.h"
#include "app/ScenarioCommand.h"

namespace mimbelu {
namespace {

// Runs the registered console commands against an in-memory scene and checks the text they answer
// with. Each call of Run looks the command up by name, hands it a new FakeContext over the rig's
// scene, and boils the recorded output down to one string that the test can compare. Scene state
// carries over from call to call, while recorded output does not, so the order of frames, triggers
// and commands in the test matters.
class FakeContext : public ScenarioContext {
public:
  explicit FakeContext(Scene* s) : scene_(s) {}
  Scene* scene() override { return scene_; }
  void Result(const std::string& value) override { results.push_back(value); }
  // Printed pairs go into the same list as plain results, so Run sees both in the order they were
  // written.
  void Print(const std::string& q, const std::string& v) override { results.push_back(q + " = " + v); }
  void Fail(const std::string& message) override { failures.push_back(message); }
  void RunFrames(int frames) override {
    for (int i = 0; i < frames; ++i) scene_->Frame(frameStep());
  }
  void RunFor(double seconds) override { scene_->Run(seconds, frameStep()); }
  float frameStep() const override { return 0.1f; }

  std::vector<std::string> results, failures;

private:
  // Borrowed from the fixture, so the scene has to outlive the context.
  Scene* scene_;
};

class AnimCommandsTest : public animtest::Rig {
protected:
  // A failure wins over any result, and the first entry of the winning list is returned. A command
  // that writes nothing gives an empty string.
  std::string Run(const std::string& name, const std::vector<std::string>& args) {
    const ScenarioCommand* cmd = ScenarioCommands::Find(name);
    EXPECT_NE(cmd, nullptr);
    FakeContext ctx(&scene);
    cmd->run(ctx, args);
    if (!ctx.failures.empty()) return "fail: " + ctx.failures.front();
    return ctx.results.empty() ? "" : ctx.results.front();
  }
};

TEST_F(AnimCommandsTest, ReadParametersAndStatesByNameOrTag) {
  // The animator sits on a child, as the baby's do on their meshes.
  bebe->tag = "Bebe";
  GameObject& cuerpo = scene.CreateObject("Cuerpo", &bebe->transform());
  Animator* body = cuerpo.AddComponent<Animator>();
  // With the fixture's animator gone, a query on Bebe has to reach the one on the child. The
  // pointer must not be used after this.
  DestroyImmediate(an);
  body->SetController(Controller(R"({"parameters": [{"name": "Salud", "type": "float", "default": 80},
      {"name": "t", "type": "trigger"}], "layers": [{"name": "Base", "states": [{"name": "ESTADO TUMBADO"}, {"name": "Come"}],
      "transitions": [{"from": "ESTADO TUMBADO", "to": "Come", "duration": 1, "conditions": [{"parameter": "t", "mode": "trigger"}]}]},
      {"name": "Cara", "states": []}]})"));
  scene.Frame(0.1f);
  EXPECT_EQ(Run("anim", {"Bebe", "Salud"}), "80");
  // A missing parameter is an answer, not a failure, unlike a missing object or layer.
  EXPECT_EQ(Run("anim", {"Cuerpo", "Nada"}), "absent");
  EXPECT_EQ(Run("state", {"Bebe", "0"}), "ESTADO TUMBADO");
  EXPECT_EQ(Run("state", {"Bebe", "Cara"}), "none");
  body->SetTrigger("t");
  scene.Frame(0.1f);
  // One 0.1 s frame has run since the trigger and the cross-fade has a duration of 1, so both ends
  // are still named.
  EXPECT_EQ(Run("state", {"Bebe", "Base"}), "ESTADO TUMBADO -> Come");
  // The controller has layers 0 and 1, so 2 is the first index out of range. Searching backwards
  // from position 0 makes this a prefix test.
  EXPECT_EQ(Run("state", {"Bebe", "2"}).rfind("fail: no layer 2", 0), 0u);
  EXPECT_EQ(Run("anim", {"Nadie", "Salud"}).rfind("fail:", 0), 0u);
  EXPECT_EQ(Run("anim", {"Bebe"}).rfind("fail: usage", 0), 0u);
  EXPECT_EQ(Run("anim", {"Brazo", "Salud"}), "fail: Brazo has no Animator");
}

}  // namespace
}  // namespace mimbelu
