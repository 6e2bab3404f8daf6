#pragma once
// Field traits for guarded numbers, so components can register them like plain fields:
//   r.Field("Estrellitas", &ControlVariables::Estrellitas);   // Guarded<int32_t>
// Include after "engine/core/Reflect.h", only in .cpp files with MIMBELU_REFLECT blocks.
// (Dates have theirs in engine/time/DateTimeReflect.h.)
#include "engine/core/Guarded.h"
#include "engine/core/Reflect.h"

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

}  // namespace mimbelu
