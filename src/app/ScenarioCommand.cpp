#include "app/ScenarioCommand.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace mimbelu {
namespace {
std::map<std::string, ScenarioCommand>& Registry() {
  static std::map<std::string, ScenarioCommand> r;
  return r;
}
}  // namespace

Scene* ScenarioContext::RequireScene() {
  Scene* s = scene();
  if (!s) Fail("the game has not started (use `start` first)");
  return s;
}

void ScenarioCommands::Register(ScenarioCommand command) {
  auto name = command.name;
  Registry()[name] = std::move(command);
}

const ScenarioCommand* ScenarioCommands::Find(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : &it->second;
}

std::vector<const ScenarioCommand*> ScenarioCommands::All() {
  std::vector<const ScenarioCommand*> out;
  for (const auto& [_, c] : Registry()) out.push_back(&c);
  return out;
}

std::string ScenarioCommands::HelpText() {
  std::string s;
  for (const auto* c : All()) {
    s += "  " + c->usage + "\n";
    s += "      " + c->help + "\n";
  }
  return s;
}

bool ParseDuration(const std::string& text, double& seconds) {
  if (text.empty()) return false;
  double value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto res = std::from_chars(begin, end, value);
  if (res.ec != std::errc() || !(value >= 0)) return false;
  const std::string unit(res.ptr, end);
  static const std::map<std::string, double> kUnits = {
      {"", 1}, {"s", 1}, {"ms", 0.001}, {"m", 60}, {"min", 60}, {"h", 3600}, {"d", 86400}};
  auto it = kUnits.find(unit);
  if (it == kUnits.end()) return false;
  seconds = value * it->second;
  return true;
}

}  // namespace mimbelu
