/*
 * Keeps the scenario commands in one process-wide map by name and holds the parsers for their
 * number arguments. MIMBELU_SCENARIO_COMMAND calls Register during static initialisation; Find and
 * All then hand out pointers into the map, and HelpText formats what All lists. The parsers write
 * their result only on success, so a caller's value survives a refused word.
 */
#include "app/ScenarioCommand.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>

#include "engine/time/DateTime.h"

namespace mimbelu {
namespace {
// Built on first use, because commands register from static initialisers in other source files,
// whose order is not fixed.
std::map<std::string, ScenarioCommand>& Registry() {
  static std::map<std::string, ScenarioCommand> r;
  return r;
}
}  // namespace

// A null answer has already been reported through Fail, so the caller only has to return.
Scene* ScenarioContext::RequireScene() {
  Scene* s = scene();
  if (!s) Fail("the game has not started (use `start` first)");
  return s;
}

// A name already taken gets the new command in place of the earlier one.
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

namespace {
// Appends `text` wrapped at word boundaries so that no line passes `width` columns (a word
// longer than a line stands alone on its own).
void AppendWrapped(std::string& out, const std::string& text, size_t indent, size_t width) {
  size_t column = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t wordStart = text.find_first_not_of(' ', pos);
    if (wordStart == std::string::npos) break;
    size_t wordEnd = text.find(' ', wordStart);
    if (wordEnd == std::string::npos) wordEnd = text.size();
    const size_t length = wordEnd - wordStart;
    // The test on indent keeps a line's first word from being wrapped, however long it is. With
    // width 80, a word of 5 after column 74 still fits (74 + 1 + 5 = 80); one of 6 moves down.
    if (column > indent && column + 1 + length > width) {
      out += '\n';
      column = 0;
    }
    if (column == 0) {
      out.append(indent, ' ');
      column = indent;
    } else {
      out += ' ';
      ++column;
    }
    out.append(text, wordStart, length);
    column += length;
    pos = wordEnd;
  }
  out += '\n';
}
}  // namespace

std::string ScenarioCommands::HelpText() {
  std::string s;
  for (const auto* c : All()) {
    AppendWrapped(s, c->usage, 2, kHelpWidth);
    AppendWrapped(s, c->help, 6, kHelpWidth);
  }
  return s;
}

bool ParseNumber(const std::string& text, double& out) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  // from_chars takes "inf" and "nan" as numbers, and leaves 1e309 out of range.
  if (text.empty() || res.ec != std::errc() || res.ptr != end || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// The range is checked before the cast: 1e39 is a finite double but lies past the largest float.
bool ParseFloat(const std::string& text, float& out) {
  double value = 0;
  if (!ParseNumber(text, value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(value);
  return true;
}

// Read as a long long, so that 3000000000 is compared with max instead of overflowing an int.
bool ParseWhole(const std::string& text, int min, int max, int& out) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto res = std::from_chars(text.data(), end, value);
  if (text.empty() || res.ec != std::errc() || res.ptr != end || value < min || value > max) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseDuration(const std::string& text, double& seconds) {
  static const std::map<std::string, double> kUnits = {
      {"", 1}, {"s", 1}, {"ms", 0.001}, {"m", 60}, {"min", 60}, {"h", 3600}, {"d", 86400}};
  // The number ends where the unit's letters begin ("1e3s" is a thousand seconds).
  size_t split = text.size();
  while (split > 0 && std::isalpha(static_cast<unsigned char>(text[split - 1])) && text[split - 1] != 'e') --split;
  // "1.5m" splits into 1.5 and "m", giving 90 seconds. Units match in lower case only, and a unit
  // alone fails because its number is empty.
  const auto unit = kUnits.find(text.substr(split));
  double value = 0;
  if (unit == kUnits.end() || !ParseNumber(text.substr(0, split), value) || !(value >= 0)) return false;
  const double total = value * unit->second;
  static constexpr double kCalendarSeconds = static_cast<double>(DateTime::MaxTicks / DateTime::TicksPerSecond);
  // A product that overflows to infinity is refused here too.
  if (!(total <= kCalendarSeconds)) return false;
  seconds = total;
  return true;
}

}  // namespace mimbelu
