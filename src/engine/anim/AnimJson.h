#pragma once
// Helpers shared by the clip, controller and override loaders: one error line per bad piece,
// naming the file and the JSON path ("anim/bebe.json: /layers/0/states/3/clip: ..."), and
// typed reads that report instead of throwing. Internal to src/engine/anim.
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"

namespace mimbelu::animjson {

class Report {
public:
  Report(std::string file, std::vector<std::string>* sink, bool log = true)
      : file_(std::move(file)), sink_(sink), log_(log) {}
  // Logs "<file>: <path>: <message>" as an error and keeps it for the caller.
  void Error(std::string_view path, std::string_view message);
  int errors() const { return errors_; }
  const std::string& file() const { return file_; }

private:
  std::string file_;
  std::vector<std::string>* sink_;
  bool log_;
  int errors_ = 0;
};

inline std::string Path(std::string_view base, std::string_view key) {
  std::string p(base);
  p += '/';
  p += key;
  return p;
}
inline std::string Path(std::string_view base, size_t index) { return Path(base, std::to_string(index)); }

// Each read leaves `out` untouched when the key is absent and returns true; a present value
// of the wrong type (or a non-finite number) is reported and returns false.
bool ReadFloat(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, float& out);
bool ReadInt(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, int& out);
bool ReadBool(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, bool& out);
bool ReadString(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, std::string& out);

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
