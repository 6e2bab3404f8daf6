/*
 * Gives components their reflected "enabled" field and short calls into their object and scene.
 * Timers and routines are handed to the Scene with the component as owner, so no schedule is kept
 * here. Most of these calls go through gameObject_ without a check, so the component must be
 * attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

const ClassInfo& Component::StaticClass() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = "Component";
    FieldInfo enabled;
    enabled.name = "enabled";
    enabled.typeName = "bool";
    enabled.fromJson = [](Component& c, const nlohmann::json& j, LoadContext&, std::string& err) {
      if (!j.is_boolean()) { err = "expected a boolean"; return false; }
      c.enabled_ = j.get<bool>();  // before Awake: no OnEnable/OnDisable yet
      return true;
    };
    enabled.toText = [](const Component& c) { return std::string(c.enabled_ ? "true" : "false"); };
    // Unlike loading, a change through this path uses SetEnabled and can fire the callbacks.
    enabled.fromValue = [](Component& c, const Value& v) {
      bool b;
      if (!ValueToBool(v, b)) return false;
      c.SetEnabled(b);
      return true;
    };
    i.fields.push_back(std::move(enabled));
    return i;
  }();
  return info;
}

std::string Component::LogName() const {
  return (gameObject_ ? gameObject_->name : std::string("?")) + "." + GetClass().name;
}

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && IsAlive();
}

void Component::SetEnabled(bool enabled) {
  // Setting the same value again does nothing, so callbacks aren't repeated. The flag is stored
  // before they run, so they see the new state.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake or under an inactive object just the flag changes. Testing awoken_ first also
  // avoids touching gameObject_ too early.
  if (!awoken_ || !gameObject_->activeInHierarchy()) return;
  if (enabled) scene().CallEnable(*this);
  else scene().CallDisable(*this);
}

void Component::Invoke(const std::string& method, float seconds) { scene().Invoke(*this, method, seconds); }
void Component::InvokeRepeating(const std::string& method, float seconds, float repeatRate) {
  scene().Invoke(*this, method, seconds, repeatRate);
}
// A null name cancels by owner alone; the overload below passes a method to narrow it.
void Component::CancelInvoke() { scene().CancelInvoke(*this, nullptr); }
void Component::CancelInvoke(const std::string& method) { scene().CancelInvoke(*this, &method); }
bool Component::IsInvoking(const std::string& method) const { return scene().IsInvoking(*this, method); }

RoutineId Component::StartRoutine(Routine routine) { return scene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { scene().StopRoutine(id); }
void Component::StopAllRoutines() { scene().StopAllRoutines(*this); }

}  // namespace mimbelu
