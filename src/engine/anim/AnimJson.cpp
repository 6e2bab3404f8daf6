#include "engine/anim/AnimJson.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace mimbelu::animjson {

void Report::Error(std::string_view path, std::string_view message) {
  ++errors_;
  std::string line = fmt::format("{}: {}: {}", file_.empty() ? "(inline)" : file_, path.empty() ? "/" : path, message);
  if (log_) Log::Error(line);
  if (sink_) sink_->push_back(std::move(line));
}

namespace {
const char* TypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a number";
  }
}
}  // namespace

bool ReadFloat(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, float& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number()) {
    r.Error(Path(path, key), fmt::format("expected a number, found {}", TypeName(*it)));
    return false;
  }
  const double d = it->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 3.0e38) {
    r.Error(Path(path, key), "number out of range");
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool ReadInt(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, int& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (it->is_number_integer() || it->is_number_unsigned()) {
    const auto v = it->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(it->get<unsigned long long>(), 1ull << 40))
                                            : it->get<long long>();
    if (v >= -2147483647LL && v <= 2147483647LL) {
      out = static_cast<int>(v);
      return true;
    }
    r.Error(Path(path, key), "whole number out of range");
    return false;
  }
  if (it->is_number_float()) {
    const double d = it->get<double>();
    if (std::floor(d) == d && std::fabs(d) <= 2147483647.0) {
      out = static_cast<int>(d);
      return true;
    }
  }
  r.Error(Path(path, key), fmt::format("expected a whole number, found {}", TypeName(*it)));
  return false;
}

bool ReadBool(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, bool& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) {
    r.Error(Path(path, key), fmt::format("expected true or false, found {}", TypeName(*it)));
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadString(const nlohmann::json& obj, const char* key, std::string_view path, Report& r, std::string& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_string()) {
    r.Error(Path(path, key), fmt::format("expected a string, found {}", TypeName(*it)));
    return false;
  }
  out = it->get<std::string>();
  return true;
}

nlohmann::json Parse(std::string_view text, Report& r) {
  auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    // Parse again with exceptions only to learn where it broke.
    std::string where = "malformed JSON";
    try {
      const auto ignored = nlohmann::json::parse(text.begin(), text.end());
      (void)ignored;
    } catch (const nlohmann::json::exception& e) {
      where = fmt::format("malformed JSON ({})", e.what());
    }
    r.Error("", where);
  }
  return j;
}

std::string StemOf(std::string_view file) {
  const size_t slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  const size_t dot = file.rfind('.');
  if (dot != std::string_view::npos && dot > 0) file = file.substr(0, dot);
  return std::string(file);
}

}  // namespace mimbelu::animjson
