#pragma once
// Reading authored JSON values: one set of rules for every loader (prefab fields, animation
// files, the catalogue, project.json, materials, textures and meshes), so that a value is
// judged the same wherever it is written.
//
//   int32   a whole number (2, or 2.0) from -2147483648 to 2147483647
//   float   a finite number within the float range (1e300 is refused, never made infinite)
//   bool    true or false (not 0 or 1)
//   string  a string
//   vector  [x, y, ...] or {"x": .., "y": ..} (a missing key is 0), each a float as above
//   colour  [r, g, b], [r, g, b, a] or {"r": .., "g": .., "b": .., "a": ..} (alpha 1 if left out)
// A refused value leaves the target untouched and says why, naming what it found:
//   "expected a number, found a string", "the number 1e+300 is out of range".
//
//   std::string err;
//   if (!jsonread::Float(j["speed"], speed, err)) report.Error("/speed", err);
//
// JsonReport gathers one line per bad piece, "<file>: <JSON path>: <message>":
//   JsonReport r("anim/bebe.json", &errors);
//   jsonread::Member(j, "weight", "/layers/0", r, layer.weight);   // absent: left as it was
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Value.h"

namespace mimbelu {

// The type of a JSON value for messages: "null", "a boolean", "a whole number", "a number",
// "a string", "a list", "an object".
std::string JsonTypeName(const nlohmann::json& j);

// Collects "<file>: <path>: <message>" lines, logging each as an error unless told not to.
class JsonReport {
public:
  explicit JsonReport(std::string file, std::vector<std::string>* sink = nullptr, bool log = true)
      : file_(std::move(file)), sink_(sink), log_(log) {}
  void Error(std::string_view path, std::string_view message);
  int errors() const { return errors_; }
  const std::string& file() const { return file_; }

private:
  std::string file_;
  std::vector<std::string>* sink_;
  bool log_;
  int errors_ = 0;
};

// "/layers" + "states" -> "/layers/states"; "/layers" + 3 -> "/layers/3".
inline std::string JsonPath(std::string_view base, std::string_view key) {
  std::string p(base);
  p += '/';
  p += key;
  return p;
}
inline std::string JsonPath(std::string_view base, size_t index) { return JsonPath(base, std::to_string(index)); }

namespace jsonread {

// Parses authored text without throwing: false with "malformed JSON: <where and why>".
bool Parse(std::string_view text, nlohmann::json& out, std::string& error);

// A finite double with no fraction.
bool IsWhole(double d);

// The one range rule for whole numbers; any integer type, int32_t the common case.
template <class T>
bool Integer(const nlohmann::json& j, T& out, std::string& error) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  bool inRange = false;
  T v{};
  if (j.is_number_unsigned()) {
    // Unsigned first: a number above the signed 64-bit range would wrap into a valid one.
    inRange = std::in_range<T>(j.get<unsigned long long>());
    if (inRange) v = static_cast<T>(j.get<unsigned long long>());
  } else if (j.is_number_integer()) {
    inRange = std::in_range<T>(j.get<long long>());
    if (inRange) v = static_cast<T>(j.get<long long>());
  } else if (j.is_number_float() && IsWhole(j.get<double>())) {
    const double d = j.get<double>();
    // Compared as doubles first: converting a double outside long long's range is undefined.
    inRange = d >= -9.0e18 && d <= 9.0e18 && std::in_range<T>(static_cast<long long>(d));
    if (inRange) v = static_cast<T>(static_cast<long long>(d));
  } else {
    error = "expected a whole number, found " + JsonTypeName(j);
    return false;
  }
  if (!inRange) {
    error = "the number " + j.dump() + " is out of range";
    return false;
  }
  out = v;
  return true;
}
inline bool Int32(const nlohmann::json& j, int32_t& out, std::string& error) { return Integer(j, out, error); }

bool Float(const nlohmann::json& j, float& out, std::string& error);
bool Double(const nlohmann::json& j, double& out, std::string& error);  // finite
bool Bool(const nlohmann::json& j, bool& out, std::string& error);
bool String(const nlohmann::json& j, std::string& out, std::string& error);
// N floats; for N == 4 a list of three or an {"r", ...} object is a colour (alpha 1).
template <int N>
bool Vector(const nlohmann::json& j, float* out, std::string& error);
bool Colour(const nlohmann::json& j, Color& out, std::string& error);

// Reads obj[key] when present (leaving `out` as it was when absent, and returning true); a
// refused value is reported at "<path>/<key>" and returns false. `obj` must be an object.
template <class T>
bool Member(const nlohmann::json& obj, const char* key, std::string_view path, JsonReport& r, T& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  std::string error;
  bool ok = false;
  if constexpr (std::is_same_v<T, bool>) ok = Bool(*it, out, error);
  else if constexpr (std::is_integral_v<T>) ok = Integer(*it, out, error);
  else if constexpr (std::is_same_v<T, float>) ok = Float(*it, out, error);
  else if constexpr (std::is_same_v<T, double>) ok = Double(*it, out, error);
  else if constexpr (std::is_same_v<T, std::string>) ok = String(*it, out, error);
  else if constexpr (std::is_same_v<T, Color>) ok = Colour(*it, out, error);
  else static_assert(sizeof(T) == 0, "no JSON reader for this type");
  if (!ok) r.Error(JsonPath(path, key), error);
  return ok;
}

}  // namespace jsonread
}  // namespace mimbelu
