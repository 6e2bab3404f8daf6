/*
 * Turns the physics callbacks of one trigger collider into flags that other scripts poll, with
 * entry handled as a one-frame event that LateUpdate wipes and presence as a state that the stay
 * and exit callbacks keep.
 */
#include "interaction/TriggerParent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"

namespace mimbelu {

MIMBELU_REFLECT(TriggerParent) {
  using T = TriggerParent;
  r.Field("tagsToCheck", &T::tagsToCheck);
  r.Field("collided", &T::collided);
  r.Field("colliding", &T::colliding);
  r.Field("hitObject", &T::hitObject);
}

void TriggerParent::Awake() {
  const Collider* volumen = GetComponent<Collider>();
  if (!volumen || !volumen->isTrigger)
    Log::Error("'TriggerParent' script attached to object which does not have a trigger collider", this);
}

bool TriggerParent::Cuenta(const GameObject& otro) const {
  return std::find(tagsToCheck.begin(), tagsToCheck.end(), otro.tag) != tagsToCheck.end();
}

void TriggerParent::OnTriggerEnter(Collider& other) {
  if (tagsToCheck.empty() || collided || Cuenta(other.gameObject())) collided = true;
  hitObject = &other.gameObject();  // whether it counts or not
}

void TriggerParent::OnTriggerStay(Collider& other) {
  if (!tagsToCheck.empty() && !Cuenta(other.gameObject())) return;
  colliding = true;
  hitObject = &other.gameObject();
}

void TriggerParent::OnTriggerExit(Collider& other) {
  if (tagsToCheck.empty() || !Cuenta(other.gameObject())) return;
  // If another counting object is still inside, its next stay callback sets both fields again.
  hitObject = nullptr;
  colliding = false;
}

void TriggerParent::LateUpdate() {
  // Without a counted entry, hitObject stays as the callbacks left it. After one it is null until
  // OnTriggerStay next finds a counting object.
  if (!collided) return;
  collided = false;
  hitObject = nullptr;
}

}  // namespace mimbelu
