#pragma once
// Dates in authored JSON: the reader (alongside those of JsonRead.h), and field traits so that
// components can register dates like plain fields:
//   r.Field("nacimiento", &ControlVariables::nacimiento);     // DateTime, ISO-8601 text
// Include after "engine/core/Reflect.h", only in .cpp files with MIMBELU_REFLECT blocks. It
// lives with the dates so that the reflection core does not depend on them.
#include "engine/core/Reflect.h"
#include "engine/time/DateTime.h"

namespace mimbelu {
namespace jsonread {

// An ISO-8601 instant ("2021-03-01T11:00:00Z"), held as the local time.
inline bool Date(const nlohmann::json& j, DateTime& out, std::string& error) {
  if (j.is_string())
    if (const auto d = DateTime::ParseIso8601(j.get<std::string>())) {
      out = d->ToLocalTime();
      return true;
    }
  error = "expected an ISO-8601 instant, found " + JsonTypeName(j);
  return false;
}

}  // namespace jsonread

// Dates are authored and shown as ISO-8601 instants; they are held as local times.
template <>
struct FieldTraits<DateTime> {
  static const char* Name() { return "date"; }
  static bool FromJson(DateTime& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    return jsonread::Date(j, out, err);
  }
  static std::string ToText(const DateTime& v) { return v.ToIso8601(); }
  static bool FromValue(DateTime& out, const Value& val) {
    std::string s;
    if (!ValueToString(val, s)) return false;
    const auto d = DateTime::ParseIso8601(s);
    if (!d) return false;
    out = d->ToLocalTime();
    return true;
  }
};

}  // namespace mimbelu
