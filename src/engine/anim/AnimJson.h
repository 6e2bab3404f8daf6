#pragma once
// Helpers shared by the clip, controller and override loaders: one error line per bad piece,
// naming the file and the JSON path ("anim/bebe.json: /layers/0/states/3/clip: ..."), and
// typed reads that report instead of throwing (the shared rules of engine/core/JsonRead.h).
// Internal to src/engine/anim.
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Reflection.h"

namespace mimbelu::animjson {

using Report = JsonReport;

inline std::string Path(std::string_view base, std::string_view key) { return JsonPath(base, key); }
inline std::string Path(std::string_view base, size_t index) { return JsonPath(base, index); }

// Each read leaves `out` untouched when the key is absent and returns true; a present value
// that the shared reader refuses is reported and returns false.
inline bool ReadFloat(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, float& out) {
  return jsonread::Member(obj, key, path, r, out);
}
inline bool ReadInt(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, int& out) {
  return jsonread::Member(obj, key, path, r, out);
}
inline bool ReadBool(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, bool& out) {
  return jsonread::Member(obj, key, path, r, out);
}
inline bool ReadString(const nlohmann::json& obj, const char* key, std::string_view path, Report& r,
                       std::string& out) {
  return jsonread::Member(obj, key, path, r, out);
}

// Parses text without exceptions; reports malformed JSON and returns a discarded value.
nlohmann::json Parse(std::string_view text, Report& r);

// "anim/clips/comer.json" -> "comer"
std::string StemOf(std::string_view file);

// The resource loader's context for nested assets (clips of a controller, fields of a
// behaviour); keeps the reason of the last asset that did not load for the error line.
class AssetContext : public LoadContext {
public:
  std::string lastError;
};

}  // namespace mimbelu::animjson
