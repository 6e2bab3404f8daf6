/*
 * Turns parsed JSON values into plain C++ values under strict type and range checks, and words the
 * refusals. Vector builds on Float and Float on Double, so the finite check sits in one place and
 * each layer adds its own limit or position to the message. The readers write their target only
 * after every check has passed. JsonReport is separate: it counts, logs and collects lines that
 * callers build from those messages.
 */
#include "engine/core/JsonRead.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace mimbelu {

// Signed and unsigned integers share one name, because the library's split between them means
// nothing to someone writing the file.
std::string JsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "a whole number";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unexpected value";
  }
}

// The count rises even with logging off and no sink, so errors() still tells whether anything
// failed. An empty path is shown as "/", the document root.
void JsonReport::Error(std::string_view path, std::string_view message) {
  ++errors_;
  std::string line = fmt::format("{}: {}: {}", file_.empty() ? "(inline)" : file_, path.empty() ? "/" : path, message);
  if (log_) Log::Error(line);
  if (sink_) sink_->push_back(std::move(line));
}

namespace jsonread {

// Unlike the readers below, a failure here does overwrite `out`, leaving the library's discarded
// value in it.
bool Parse(std::string_view text, nlohmann::json& out, std::string& error) {
  out = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (!out.is_discarded()) return true;
  // Parse again with exceptions only to learn where it broke.
  error = "malformed JSON";
  try {
    const auto again = nlohmann::json::parse(text.begin(), text.end());
    (void)again;
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    error += ": " + what;
  }
  return false;
}

// 2.0 passes and 2.5 does not. The finite test is needed because infinity equals its own floor.
bool IsWhole(double d) { return std::isfinite(d) && std::floor(d) == d; }

bool Double(const nlohmann::json& j, double& out, std::string& error) {
  if (!j.is_number()) {
    error = "expected a number, found " + JsonTypeName(j);
    return false;
  }
  const double d = j.get<double>();
  // The parser never makes one, but a value built in code can hold NaN or infinity.
  if (!std::isfinite(d)) {
    error = "expected a finite number";
    return false;
  }
  out = d;
  return true;
}

bool Float(const nlohmann::json& j, float& out, std::string& error) {
  double d = 0;
  if (!Double(j, d, error)) return false;
  // Checked while still a double: narrowing a value beyond float's range is undefined. 1e300 stops
  // here, although Double accepts it.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    error = "the number " + j.dump() + " is out of range";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool Bool(const nlohmann::json& j, bool& out, std::string& error) {
  if (!j.is_boolean()) {
    error = "expected true or false, found " + JsonTypeName(j);
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool String(const nlohmann::json& j, std::string& out, std::string& error) {
  if (!j.is_string()) {
    error = "expected a string, found " + JsonTypeName(j);
    return false;
  }
  out = j.get<std::string>();
  return true;
}

template <int N>
bool Vector(const nlohmann::json& j, float* out, std::string& error) {
  static const char* const kXyzw[] = {"x", "y", "z", "w"};
  static const char* const kRgba[] = {"r", "g", "b", "a"};
  // The last default serves a list of three read with N of 4: [1, 0, 0] fills the first three and
  // leaves alpha at 1.
  float v[4] = {0, 0, 0, 1};
  if (j.is_array()) {
    if (j.size() != N && !(N == 4 && j.size() == 3)) {
      error = fmt::format("expected {} numbers, found {}", N, j.size());
      return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      std::string why;
      // Tested ahead of Float so that a wrong type gets a message about the list; what Float then
      // refuses is a number it cannot hold, reported with its index.
      if (!j[i].is_number()) {
        error = "expected numbers in the list";
        return false;
      }
      if (!Float(j[i], v[i], why)) {
        error = fmt::format("[{}]: {}", i, why);
        return false;
      }
    }
  } else if (j.is_object()) {
    // The presence of "r" selects the colour keys. {"r": 1, "g": 0.5} gives 1, 0.5, 0, 1, as a
    // missing alpha is 1, while {"x": 1} read with N of 4 gives 1, 0, 0, 0.
    const bool colour = N == 4 && j.contains("r");
    for (int i = 0; i < N; ++i) {
      const char* key = colour ? kRgba[i] : kXyzw[i];
      auto it = j.find(key);
      if (it == j.end()) {
        v[i] = colour && i == 3 ? 1.0f : 0.0f;
        continue;
      }
      std::string why;
      if (!it->is_number()) {
        error = fmt::format("\"{}\" is not a number", key);
        return false;
      }
      if (!Float(*it, v[i], why)) {
        error = fmt::format("\"{}\": {}", key, why);
        return false;
      }
    }
  } else {
    error = "expected a list of numbers, found " + JsonTypeName(j);
    return false;
  }
  // Copied only now, so a bad third element cannot leave the caller with two new numbers and one
  // old.
  for (int i = 0; i < N; ++i) out[i] = v[i];
  return true;
}
// The template's body is in this source file, so other files can link only to the sizes
// instantiated here; a new size needs its own line.
template bool Vector<2>(const nlohmann::json&, float*, std::string&);
template bool Vector<3>(const nlohmann::json&, float*, std::string&);
template bool Vector<4>(const nlohmann::json&, float*, std::string&);

bool Colour(const nlohmann::json& j, Color& out, std::string& error) {
  float v[4];
  if (!Vector<4>(j, v, error)) return false;
  out = Color(v[0], v[1], v[2], v[3]);
  return true;
}

}  // namespace jsonread
}  // namespace mimbelu
