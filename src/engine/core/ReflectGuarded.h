#pragma once
// Field traits for guarded numbers and dates, so components can register them like plain fields:
//   r.Field("Estrellitas", &ControlVariables::Estrellitas);   // Guarded<int32_t>
//   r.Field("nacimiento", &ControlVariables::nacimiento);     // DateTime, ISO-8601 text
// Include after "engine/core/Reflect.h", only in .cpp files with MIMBELU_REFLECT blocks.
#include "engine/core/Guarded.h"
#include "engine/core/Reflect.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

template <class T>
struct FieldTraits<Guarded<T>> {
  static const char* Name() { return FieldTraits<T>::Name(); }
  static bool FromJson(Guarded<T>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    T v{};
    if (!FieldTraits<T>::FromJson(v, j, ctx, err)) return false;
    out = v;
    return true;
  }
  static std::string ToText(const Guarded<T>& v) { return FieldTraits<T>::ToText(v.Get()); }
  static bool FromValue(Guarded<T>& out, const Value& val) {
    T v{};
    if (!FieldTraits<T>::FromValue(v, val)) return false;
    out = v;
    return true;
  }
};

// Dates are authored and shown as ISO-8601 instants; they are held as local times.
template <>
struct FieldTraits<DateTime> {
  static const char* Name() { return "date"; }
  static bool FromJson(DateTime& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    if (j.is_string())
      if (const auto d = DateTime::ParseIso8601(j.get<std::string>())) {
        out = d->ToLocalTime();
        return true;
      }
    err = "expected an ISO-8601 instant, found " + JsonTypeName(j);
    return false;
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
