/*
 * Holds one settings object for the whole process and answers typed lookups into it by JSON
 * pointer. Loading empties the old settings first and installs the new root once it has parsed as
 * an object, so a failed load leaves nothing of the former file behind. The lookups share At,
 * which separates a path that leads nowhere (silent) from a malformed pointer (logged), and the
 * typed getters add the check of the value's type.
 */
#include "engine/platform/PlatformSettings.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace mimbelu {
namespace {

struct State {
  // An object, not JSON null, so lookups before a load find an empty container.
  nlohmann::json root = nlohmann::json::object();
  std::string origin = "settings";
};

// Built on first use, so it exists even for a caller that runs during static initialisation.
State& Current() {
  static State s;
  return s;
}

// The value at a JSON pointer, or null when the pointer is malformed or leads nowhere.
const nlohmann::json* At(std::string_view pointer) {
  try {
    const nlohmann::json::json_pointer p{std::string(pointer)};
    const nlohmann::json& root = Current().root;
    // The result points into the root itself, so it must not be kept across a load or Clear.
    return root.contains(p) ? &root.at(p) : nullptr;
  } catch (const nlohmann::json::exception&) {
    Log::Error(fmt::format("{}: \"{}\" is not a JSON pointer", Current().origin, pointer));
    return nullptr;
  }
}

}  // namespace

bool PlatformSettings::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Clear();
    Log::Warning(fmt::format("platform settings {} not found; links and services use no settings", file.string()));
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), file.string());
}

bool PlatformSettings::LoadText(std::string_view json, std::string_view origin) {
  Clear();
  // With exceptions turned off, a syntax error comes back as a discarded value, tested on the next
  // line.
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(fmt::format("platform settings {} is not a JSON object; no settings are used", origin));
    return false;
  }
  Current().root = std::move(j);
  Current().origin = std::string(origin);
  return true;
}

void PlatformSettings::Clear() { Current() = State{}; }

bool PlatformSettings::Has(std::string_view pointer) { return At(pointer) != nullptr; }

std::string PlatformSettings::String(std::string_view pointer, std::string_view fallback) {
  const nlohmann::json* v = At(pointer);
  if (!v) return std::string(fallback);
  if (!v->is_string()) {
    Log::Error(fmt::format("{}: {} should be a string, found {}", Current().origin, pointer, JsonTypeName(*v)));
    return std::string(fallback);
  }
  return v->get<std::string>();
}

bool PlatformSettings::Bool(std::string_view pointer, bool fallback) {
  const nlohmann::json* v = At(pointer);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    Log::Error(fmt::format("{}: {} should be true or false, found {}", Current().origin, pointer, JsonTypeName(*v)));
    return fallback;
  }
  return v->get<bool>();
}

std::map<std::string, std::string> PlatformSettings::Strings(std::string_view pointer) {
  std::map<std::string, std::string> out;
  const nlohmann::json* v = At(pointer);
  if (!v) return out;
  if (!v->is_object()) {
    Log::Error(fmt::format("{}: {} should be an object of strings, found {}", Current().origin, pointer,
                           JsonTypeName(*v)));
    return out;
  }
  // A bad member costs only itself: {"a": "x", "b": 3} returns a and logs b.
  for (auto it = v->begin(); it != v->end(); ++it) {
    if (it->is_string()) out.emplace(it.key(), it->get<std::string>());
    else
      Log::Error(fmt::format("{}: {}/{} should be a string, found {}; skipped", Current().origin, pointer, it.key(),
                             JsonTypeName(*it)));
  }
  return out;
}

}  // namespace mimbelu
