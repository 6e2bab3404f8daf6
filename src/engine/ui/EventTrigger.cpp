/*
 * Loads, copies and prints the authored triggers of an EventTrigger and runs them: an event
 * override calls Fire, which invokes the callbacks stored under that event type.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/Reflect.h"
#include "engine/ui/UIEventReflect.h"

namespace mimbelu {

template <>
struct FieldTraits<EventTriggerEntry> {
  static const char* Name() { return "trigger"; }
  static bool FromJson(EventTriggerEntry& out, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
    if (!j.is_object() || !j.contains("eventID") || !j["eventID"].is_number_integer()) {
      err = "a trigger is {\"eventID\": number, \"callback\": calls}";
      return false;
    }
    out.eventID = static_cast<EventTriggerType>(j["eventID"].get<int>());
    // A trigger without calls is valid and leaves the callback as it was.
    if (!j.contains("callback")) return true;
    if (!FieldTraits<UIEvent<>>::FromJson(out.callback, j["callback"], ctx, err)) {
      err = "callback: " + err;
      return false;
    }
    return true;
  }
  static std::string ToText(const EventTriggerEntry& e) {
    return std::to_string(static_cast<int>(e.eventID)) + ":" + PersistentCallsToText(e.callback.persistent);
  }
  static bool FromValue(EventTriggerEntry&, const Value&) { return false; }
};

template <>
struct HoldsRefs<EventTriggerEntry> : std::true_type {};

// Object references inside the calls go through remap, so a copy can point at its own objects
// instead of the source's.
inline void CopyFieldValue(EventTriggerEntry& dst, const EventTriggerEntry& src,
                           const std::function<Object*(Object*)>& remap) {
  dst.eventID = src.eventID;
  CopyFieldValue(dst.callback, src.callback, remap);
}

MIMBELU_REFLECT(EventTrigger) { r.Field("triggers", &EventTrigger::triggers); }

void EventTrigger::Fire(EventTriggerType type) {
  // Entries with the same eventID all run, in list order; having none that matches is not an
  // error.
  for (auto& t : triggers)
    if (t.eventID == type) t.callback.Invoke();
}

}  // namespace mimbelu
