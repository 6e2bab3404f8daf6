#pragma once
// Commands of the scenario runner (`mimbelu --headless --script FILE`). Each module adds its
// own commands in its own file, so no one edits a central list:
//
//   MIMBELU_SCENARIO_COMMAND(raycast, "raycast", "raycast <x> <y> <layer>",
//                            "what a ray from the main camera through a screen point hits") {
//     if (args.size() != 3) return ctx.Fail("usage: raycast <x> <y> <layer>");
//     ctx.Result("Suelo (0, 0, 1.5)");    // prints "raycast 10 20 18 = Suelo (0, 0, 1.5)"
//   }
//
// `args` are the words after the command name (a quoted "two words" stays one word).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace mimbelu {

class Scene;

class ScenarioContext {
public:
  virtual ~ScenarioContext() = default;
  // The running main scene; null before `start` (commands that need it call RequireScene).
  virtual Scene* scene() = 0;
  Scene* RequireScene();
  // Prints "<the command line> = <value>".
  virtual void Result(const std::string& value) = 0;
  // Prints "<query> = <value>" for commands that answer several things.
  virtual void Print(const std::string& query, const std::string& value) = 0;
  // Reports an error for this command ("error: <line>: <message>") and marks the run failed.
  virtual void Fail(const std::string& message) = 0;
  // Runs frames of the scene (with the runner's frame step; the wall clock follows game time).
  virtual void RunFrames(int frames) = 0;
  virtual void RunFor(double seconds) = 0;
  virtual float frameStep() const = 0;
  // The debug-log lines written since the run started or since the `log` command last cleared
  // them; null where nobody collects them.
  virtual Log::Capture* logLines() { return nullptr; }
};

struct ScenarioCommand {
  std::string name;
  std::string usage;
  std::string help;
  std::function<void(ScenarioContext& ctx, const std::vector<std::string>& args)> run;
};

class ScenarioCommands {
public:
  static void Register(ScenarioCommand command);
  static const ScenarioCommand* Find(const std::string& name);
  static std::vector<const ScenarioCommand*> All();  // sorted by name
  // The --help text of every command, wrapped to fit kHelpWidth columns.
  static constexpr size_t kHelpWidth = 80;
  static std::string HelpText();
};

// The number words of every command. Each takes the whole word ("3x" is no number) and refuses
// what is not finite ("inf", "nan", "1e309"), answering false; the caller reports its usage.
bool ParseNumber(const std::string& text, double& out);
bool ParseFloat(const std::string& text, float& out);  // finite as a float too
// A whole number from min to max ("1e3" and "2.5" are not whole numbers).
bool ParseWhole(const std::string& text, int min, int max, int& out);
// A duration such as "90s", "3h", "2d", "1.5m", "250ms" or a bare number of seconds: never
// negative, and never longer than the calendar spans (years 1 to 9999).
bool ParseDuration(const std::string& text, double& seconds);

}  // namespace mimbelu

#define MIMBELU_SCENARIO_COMMAND(id, name, usage, help)                     \
  static void mimbelu_scenario_cmd_##id(::mimbelu::ScenarioContext& ctx,                          \
                                        const std::vector<std::string>& args);                    \
  static const bool mimbelu_scenario_cmd_reg_##id = (::mimbelu::ScenarioCommands::Register(       \
      {name, usage, help, &mimbelu_scenario_cmd_##id}), true);            \
  static void mimbelu_scenario_cmd_##id([[maybe_unused]] ::mimbelu::ScenarioContext& ctx,        \
                                        [[maybe_unused]] const std::vector<std::string>& args)
