// The scenario runner's own commands: clock, time, the game's life cycle, the store and
// reflection access to components.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include <fmt/format.h>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace mimbelu {
namespace {

// Drives the game from a script: sets its clock, starts, restarts and runs it, edits the store and
// reaches component members by reflection. Mistakes in a command go to ctx.Fail, while a game that
// does not open or build ends the script through FailAndStop. The `get`, `set` and `call` commands
// share ResolveMember, which finds the component and reports its own failures, so they just return
// on null. A script needs `start` before the commands that require a scene; `clock`, `advance` and
// the `pref` commands do not ask for one.
std::string Joined(const std::vector<std::string>& words, size_t from) {
  std::string s;
  for (size_t i = from; i < words.size(); ++i) s += (i > from ? " " : "") + words[i];
  return s;
}

// A stored value as the runner shows it; strings that hold a stored date also show the date.
std::string StoredText(PrefType type, const PrefValue& value) {
  std::string text = std::string(PrefTypeName(type)) + " " + PrefValueText(value);
  // The date is added for local times, the kind `pref-set date` stores. A string that decodes to
  // another kind of date is shown as plain text.
  if (type == PrefType::String)
    if (const auto date = DecodeStoredDate(std::get<std::string>(value)); date && date->Kind() == DateTimeKind::Local)
      text += " (" + date->ToIso8601() + ")";
  return text;
}

// "[Object:]Component.member" → the component (the single one of that class, or the one on the
// named object) and the member name.
Component* ResolveMember(ScenarioContext& ctx, const std::string& spec, std::string& member) {
  Scene* scene = ctx.RequireScene();
  if (!scene) return nullptr;
  std::string objectName, rest = spec;
  // "MainCamera:OrbitCamera3.AnguloVertical" splits at the first colon into the object
  // "MainCamera" and the rest. Without a colon objectName stays empty, which selects the search of
  // the whole scene below.
  if (const size_t colon = spec.find(':'); colon != std::string::npos) {
    objectName = spec.substr(0, colon);
    rest = spec.substr(colon + 1);
  }
  // The dot is looked for after the colon, so dots in an object name do no harm. Both sides of it
  // must be non-empty.
  const size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) {
    ctx.Fail("expected <Component>.<name> or <object>:<Component>.<name>");
    return nullptr;
  }
  const std::string className = rest.substr(0, dot);
  member = rest.substr(dot + 1);
  // Looking the class up in the registry first tells a misspelt class from one that exists but has
  // no instance in the scene.
  const ClassInfo* cls = ClassRegistry::Find(className);
  if (!cls) {
    ctx.Fail("no component class " + className);
    return nullptr;
  }
  std::vector<Component*> found;
  if (!objectName.empty()) {
    GameObject* go = scene->Find(objectName);
    // Or by tag: names with spaces ("Main Camera") are easier typed as their tag.
    if (!go) go = scene->FindWithTag(objectName);
    if (!go) {
      ctx.Fail("no active object or tag " + objectName);
      return nullptr;
    }
    // IsA also accepts derived classes, so naming a base class can match several components of one
    // object.
    for (const auto& c : go->components())
      if (c->IsAlive() && c->GetClass().IsA(*cls)) found.push_back(c.get());
  } else {
    for (Component* c : scene->FindObjectsOfType<Component>(true))
      if (c->GetClass().IsA(*cls)) found.push_back(c);
  }
  if (found.empty()) {
    ctx.Fail("no " + className + " in the scene");
    return nullptr;
  }
  // Several matches are refused rather than the first one taken, because a script would otherwise
  // act on whichever instance the scene happened to list first.
  if (found.size() > 1) {
    ctx.Fail(fmt::format("{} instances of {}; name the object as <object>:{}.{}", found.size(), className,
                         className, member));
    return nullptr;
  }
  return found.front();
}

// `run` and `frames` keep within a month of game time: longer would hold the runner for hours.
constexpr double kMaxRunSeconds = 31 * 86400.0;

// The log a failure points the reader to.
std::string LogNamed() {
  const auto path = Log::FilePath();
  return path.empty() ? "the log" : path.string();
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(clock, "clock", "clock <ISO-8601 instant>",
                         "sets the wall clock, e.g. clock 2021-03-01T12:00:00+01:00 (Z or an offset is required)") {
  // A wrong number of arguments becomes nullopt, so it shares the usage message with a text that
  // does not parse.
  const auto when = args.size() == 1 ? DateTime::ParseIso8601(args[0]) : std::nullopt;
  if (!when) return ctx.Fail("usage: clock <ISO-8601 instant with Z or an offset>");
  ScenarioRunner::From(ctx).clock().SetUtcTicks(when->Ticks());
}

MIMBELU_SCENARIO_COMMAND(advance, "advance", "advance <duration>",
                         "moves the wall clock only (the game does not run): 90s, 3h, 2d, -1h") {
  double seconds = 0;
  // The sign is taken off before parsing and applied to the ticks later: "-1h" parses as "1h",
  // 3600 seconds, which are then subtracted.
  const bool back = args.size() == 1 && !args[0].empty() && args[0][0] == '-';
  if (args.size() != 1 || !ParseDuration(back ? args[0].substr(1) : args[0], seconds))
    return ctx.Fail("usage: advance <duration> (90s, 3h, 2d; a leading - moves it back)");
  FakeClock& clock = ScenarioRunner::From(ctx).clock();
  // A duration is at most the calendar's span, so the sum cannot overflow.
  const int64_t delta = std::llround(seconds * static_cast<double>(DateTime::TicksPerSecond));
  const int64_t to = clock.UtcNowTicks() + (back ? -delta : delta);
  // The range is tested before the clock is set, so a refused advance leaves the time as it was.
  if (to < 0 || to > DateTime::MaxTicks) return ctx.Fail("the clock would leave the calendar (years 1 to 9999)");
  clock.SetUtcTicks(to);
}

MIMBELU_SCENARIO_COMMAND(start, "start", "start",
                         "builds the main scene: every component is created, then started") {
  ScenarioRunner& runner = ScenarioRunner::From(ctx);
  if (runner.scene()) return ctx.Fail("the game is already running (use restart)");
  // Nothing after this can be checked without the game: the script stops here.
  if (!runner.game().Start()) return runner.FailAndStop("the main scene did not build (see " + LogNamed() + ")");
  // A frame of zero length gives the new scene its first pass without moving game time.
  runner.scene()->Frame(0);
}

MIMBELU_SCENARIO_COMMAND(restart, "restart", "restart",
                         "closes the game as a player would (the store is saved), then starts it again") {
  ScenarioRunner& runner = ScenarioRunner::From(ctx);
  runner.game().Stop();
  // The result of the save is kept, not acted on at once: the restart goes on with whatever the
  // store holds, and a failed save is reported at the end.
  const bool saved = runner.game().Close();
  if (!runner.game().Open()) return runner.FailAndStop("the game did not open again: " + runner.game().openError());
  if (!runner.game().Start()) return runner.FailAndStop("the main scene did not build again (see " + LogNamed() + ")");
  runner.scene()->Frame(0);
  // The game is already running again here, so this is an ordinary failure and does not stop the
  // script.
  if (!saved) ctx.Fail("the store could not be saved before the restart (see the log)");
}

MIMBELU_SCENARIO_COMMAND(run, "run", "run <duration>",
                         "runs the game for that much game time (at most 31d); the wall clock advances with it") {
  double seconds = 0;
  if (args.size() != 1 || !ParseDuration(args[0], seconds))
    return ctx.Fail("usage: run <duration> (90s, 3h, 2d: a finite time, at most 31d)");
  if (seconds > kMaxRunSeconds) return ctx.Fail("run takes at most 31d (advance moves the clock further)");
  if (!ctx.RequireScene()) return;
  ctx.RunFor(seconds);
}

MIMBELU_SCENARIO_COMMAND(frames, "frames", "frames <n>", "runs n frames of one physics step each") {
  // The step is a float (0.02 is 0.0199999995...): count in whole microseconds.
  const double step = std::max(1.0, std::round(ctx.frameStep() * 1e6)) / 1e6;
  // A step of 0.02 allows 2678400 / 0.02 = 133920000 frames. The floor of one microsecond in the
  // step keeps the division away from zero, and the cap of 2e9 keeps the result within an int for
  // very small steps.
  const int most = static_cast<int>(std::min(kMaxRunSeconds / step, 2e9));
  int n = 0;
  if (args.size() != 1 || !ParseWhole(args[0], 0, most, n))
    return ctx.Fail(fmt::format("usage: frames <n> (a whole number from 0 to {})", most));
  if (!ctx.RequireScene()) return;
  ctx.RunFrames(n);
}

MIMBELU_SCENARIO_COMMAND(key, "key", "key escape", "presses and releases a key (escape: the quit and back key)") {
  if (args.size() != 1 || args[0] != "escape") return ctx.Fail("usage: key escape");
  if (!ctx.RequireScene()) return;
  ScenarioRunner::From(ctx).PressEscape();
}

MIMBELU_SCENARIO_COMMAND(pref_set, "pref-set", "pref-set <int|float|string|bool|date> <key> <value>",
                         "stores a value and saves; a date is an ISO-8601 instant, stored as the game does") {
  if (args.size() < 3) return ctx.Fail("usage: pref-set <int|float|string|bool|date> <key> <value>");
  const std::string& type = args[0];
  const std::string& key = args[1];
  // The words from the third on are joined with single spaces, so a string value may consist of
  // several words.
  const std::string value = Joined(args, 2);
  // std::stoll and std::stof throw on text that is no number or is out of range. The branches
  // below throw for their own checks too, so one handler gives the same message for all of them.
  try {
    size_t used = 0;
    if (type == "int") {
      const long long v = std::stoll(value, &used);
      // std::stoll stops at the first character it cannot use: "12abc" gives 12 with used = 2, and
      // comparing with the length of 5 rejects it. The range test must come before the narrowing
      // cast.
      if (used != value.size() || v < INT32_MIN || v > INT32_MAX) throw std::invalid_argument(value);
      Preferences::SetInt(key, static_cast<int32_t>(v));
    } else if (type == "float") {
      const float v = std::stof(value, &used);
      if (used != value.size()) throw std::invalid_argument(value);
      Preferences::SetFloat(key, v);
    } else if (type == "string") {
      Preferences::SetString(key, value);
    } else if (type == "bool") {
      if (value != "true" && value != "false") throw std::invalid_argument(value);
      Preferences::SetBool(key, value == "true");
    } else if (type == "date") {
      const auto when = DateTime::ParseIso8601(value);
      if (!when) throw std::invalid_argument(value);
      // Converted to local time before encoding, which is the kind StoredText looks for when
      // `pref-get` and `dump` show the date.
      Preferences::SetString(key, EncodeStoredDate(when->ToLocalTime()));
    } else {
      return ctx.Fail("unknown type " + type + " (int, float, string, bool or date)");
    }
  } catch (const std::exception&) {
    return ctx.Fail("\"" + value + "\" is not a " + type);
  }
  // A failed save does not undo the change: the new value stays set in the running program.
  if (!Preferences::Save()) ctx.Fail("the value is set but the store could not be saved (see the log)");
}

MIMBELU_SCENARIO_COMMAND(pref_get, "pref-get", "pref-get <key>",
                         "the stored value with its type (a date text also shows its date), or absent") {
  if (args.size() != 1) return ctx.Fail("usage: pref-get <key>");
  const auto type = Preferences::Store().TypeOfKey(args[0]);
  // A missing key is a normal answer and not a failure, so a script can check that a key is gone.
  if (!type) return ctx.Result("absent");
  // TypeOfKey tells just the type, so the value is taken from the list of entries.
  for (const PrefEntry& e : Preferences::Keys())
    if (e.key == args[0]) return ctx.Result(StoredText(e.type, e.value));
}

MIMBELU_SCENARIO_COMMAND(pref_del, "pref-del", "pref-del <key>", "deletes a stored key and saves") {
  if (args.size() != 1) return ctx.Fail("usage: pref-del <key>");
  Preferences::DeleteKey(args[0]);
  if (!Preferences::Save()) ctx.Fail("the key is deleted but the store could not be saved (see the log)");
}

MIMBELU_SCENARIO_COMMAND(dump, "dump", "dump", "every stored key, sorted, as: dump <key> = <type> <value>") {
  // Each entry is printed under its own label, "dump <key>", instead of as one result.
  for (const PrefEntry& e : Preferences::Keys()) ctx.Print("dump " + e.key, StoredText(e.type, e.value));
}

MIMBELU_SCENARIO_COMMAND(get, "get", "get [<object>:]<Component>.<field>",
                         "a field of the single component of that class (or of the one on the named object); "
                         "<object> may be a tag, as in get MainCamera:OrbitCamera3.AnguloVertical (set "
                         "and call take <object>: alike)") {
  if (args.size() != 1) return ctx.Fail("usage: get [<object>:]<Component>.<field>");
  std::string field;
  Component* c = ResolveMember(ctx, args[0], field);
  if (!c) return;
  const FieldInfo* info = c->GetClass().FindField(field);
  if (!info) return ctx.Fail(c->GetClass().name + " has no field " + field);
  ctx.Result(info->toText(*c));
}

MIMBELU_SCENARIO_COMMAND(set, "set", "set [<object>:]<Component>.<field> <value>",
                         "sets a field of a component through the reflection table") {
  if (args.size() < 2) return ctx.Fail("usage: set [<object>:]<Component>.<field> <value>");
  std::string field;
  // ResolveMember fills in the field name and has already reported the failure when it returns
  // null.
  Component* c = ResolveMember(ctx, args[0], field);
  if (!c) return;
  const FieldInfo* info = c->GetClass().FindField(field);
  if (!info) return ctx.Fail(c->GetClass().name + " has no field " + field);
  // Joining the remaining words lets a vector typed with spaces, as in "(1, 2, 3)", arrive whole.
  const std::string text = Joined(args, 1);
  // NaN or infinity in a vital would stay in every sum it enters.
  if (float f = 0; info->typeName == "float" && ValueToFloat(Value(text), f) && !std::isfinite(f))
    return ctx.Fail("\"" + text + "\" is not a finite number; " + field + " is left as it was");
  // The value starts as text, and fromValue converts it to the field's type. For vec2, vec3 and
  // vec4 fields it is replaced below by a real vector.
  Value value(text);
  // A vector is written as `get` prints it, "(x, y, z)", or as plain numbers "x y z".
  if (const int n = info->typeName == "vec2" ? 2 : info->typeName == "vec3" ? 3 : info->typeName == "vec4" ? 4 : 0) {
    // Brackets and commas become spaces, so "(1, 2, 3)" and "1 2 3" both split into the words 1, 2
    // and 3.
    std::string numbers = text;
    for (char& ch : numbers)
      if (ch == '(' || ch == ')' || ch == ',') ch = ' ';
    std::istringstream in(numbers);
    std::vector<float> parts;
    for (std::string word; in >> word;) {
      float f = 0;
      if (!ParseFloat(word, f)) return ctx.Fail("\"" + text + "\" is not " + std::to_string(n) + " finite numbers");
      parts.push_back(f);
    }
    // The count must match the field exactly: two numbers for a vec3 are refused, and missing
    // components are not filled in.
    if (static_cast<int>(parts.size()) != n)
      return ctx.Fail("\"" + text + "\" is not " + std::to_string(n) + " finite numbers");
    if (n == 2) value = glm::vec2(parts[0], parts[1]);
    else if (n == 3) value = glm::vec3(parts[0], parts[1], parts[2]);
    else value = glm::vec4(parts[0], parts[1], parts[2], parts[3]);
  }
  // fromValue returns false when the value cannot be converted to the field's type.
  if (!info->fromValue(*c, value)) return ctx.Fail("\"" + text + "\" does not fit " + field);
}

MIMBELU_SCENARIO_COMMAND(call, "call", "call [<object>:]<Component>.<method> [args...]",
                         "calls a registered method; prints its result when it returns one "
                         "(an item or a room goes by its id: call ShopManager.SetCurrentItem "
                         "gorrolana, call ControlVariables.DamePrecioEscenario cambiador)") {
  if (args.empty()) return ctx.Fail("usage: call [<object>:]<Component>.<method> [args...]");
  std::string method;
  Component* c = ResolveMember(ctx, args[0], method);
  if (!c) return;
  std::vector<Value> values;
  // Arguments are passed on as text, without being interpreted here.
  for (size_t i = 1; i < args.size(); ++i) values.emplace_back(args[i]);
  // The lookup uses the name and the number of arguments, so an existing method called with the
  // wrong count is also answered with "has no method".
  if (!c->GetClass().FindMethod(method, static_cast<int>(values.size())))
    return ctx.Fail(c->GetClass().name + " has no method " + method);
  Value result;
  CallMethod(*c, method, values, &result);
  // std::monostate means the method gave back no value; the command then succeeds without printing
  // a result.
  if (!std::holds_alternative<std::monostate>(result)) ctx.Result(ValueToText(result));
}

}  // namespace mimbelu
