#pragma once
// TriggerParent: watches a trigger volume (a pet's field of sight or its reach) for the objects
// whose tag counts, and tells the pet's behaviour what is there.
//
//   if (sight->colliding && sight->hitObject) ...   // something that counts is inside
//   if (reach->collided) ...                        // something that counts entered this frame
//
// `collided` and `hitObject` of an entry last until the end of the frame (LateUpdate), so the
// behaviour's Update sees them once. An empty `tagsToCheck` counts every object, and then
// `colliding` stays set after the object left: nothing clears it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class TriggerParent : public Component {
  MIMBELU_COMPONENT(TriggerParent, Component)

  std::vector<std::string> tagsToCheck;
  bool collided = false;
  bool colliding = false;
  Ref<GameObject> hitObject;

  void Awake() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

private:
  bool Cuenta(const GameObject& otro) const;
};

}  // namespace mimbelu
