#pragma once
// Reflection of UIEvent fields: include in the .cpp that registers a widget with an event
// field (after "engine/core/Reflect.h"). JSON: one call object or a list of them, each
// {"target": "<object path>", "method": "Name", "component": "Class", "argument": <value>}.
#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"
#include "engine/ui/UIEvent.h"

namespace mimbelu {

bool PersistentCallFromJson(PersistentCall& out, const nlohmann::json& j, LoadContext& ctx, std::string& err);
std::string PersistentCallsToText(const std::vector<PersistentCall>& calls);

template <class... Args>
struct FieldTraits<UIEvent<Args...>> {
  static const char* Name() { return "event"; }
  static bool FromJson(UIEvent<Args...>& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    std::vector<PersistentCall> calls;
    if (j.is_null()) {
      out.persistent.clear();
      return true;
    }
    const nlohmann::json list = j.is_array() ? j : nlohmann::json::array({j});
    for (size_t i = 0; i < list.size(); ++i) {
      PersistentCall c;
      if (!PersistentCallFromJson(c, list[i], ctx, err)) {
        if (j.is_array()) err = "[" + std::to_string(i) + "]: " + err;
        return false;
      }
      calls.push_back(std::move(c));
    }
    out.persistent = std::move(calls);
    return true;
  }
  static std::string ToText(const UIEvent<Args...>& e) { return PersistentCallsToText(e.persistent); }
  static bool FromValue(UIEvent<Args...>&, const Value&) { return false; }
};

// A cloned widget calls the clones of the objects its template called (a tile's button bound to
// its own tile); run-time listeners are not copied.
template <class... Args>
void CopyFieldValue(UIEvent<Args...>& dst, const UIEvent<Args...>& src,
                    const std::function<Object*(Object*)>& remap) {
  dst.persistent = src.persistent;
  for (auto& c : dst.persistent)
    if (c.target) c.target = Ref<GameObject>(dynamic_cast<GameObject*>(remap(c.target.Get())));
}

}  // namespace mimbelu
