#pragma once
// Component: behaviour attached to a GameObject; the scene calls it through its lifecycle.
//
// Lifecycle (see Scene.h for the frame order):
//   Awake      once, when the component is created (after a prefab's fields are set)
//   OnEnable   when it becomes enabled and its object active in the hierarchy
//   Start      once, before its first Update (and before any FixedUpdate)
//   FixedUpdate / Update / LateUpdate   while enabled and active
//   OnDisable  when it stops being enabled-and-active (also before destruction)
//   OnDestroy  once, when destroyed
// Delayed calls (Invoke) run even while the component is disabled and die with it. Routines
// stop when the component is destroyed or its object is deactivated.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace mimbelu {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Object {
public:
  using Super = Component;
  static const ClassInfo& StaticClass();
  virtual const ClassInfo& GetClass() const { return StaticClass(); }

  Component() = default;
  ~Component() override = default;
  std::string LogName() const override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Scene& scene() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;

  // Delayed calls by method name (the method must be registered in the reflection table).
  void Invoke(const std::string& method, float seconds);
  void InvokeRepeating(const std::string& method, float seconds, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  // Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Lifecycle callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics callbacks (raised by the physics module after its step).
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnParticleCollision(GameObject& other) {}

  // Pointer-over-collider callbacks (raised by MouseEvents before Update, for the primary
  // pointer over this object's collider).
  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseExit() {}
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}

private:
  friend class GameObject;
  friend class Scene;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroying_ = false;
  size_t sceneIndex_ = 0;
};

}  // namespace mimbelu

// Component and GameObject need each other; whichever header comes first, both end up complete.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
