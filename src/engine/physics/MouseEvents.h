#pragma once
// MouseEvents: the pointer-over-collider callbacks of Component (OnMouseEnter, OnMouseOver,
// OnMouseExit, OnMouseDown, OnMouseUp, OnMouseUpAsButton), raised in the input phase, so before
// any Update of the frame, for the primary pointer (the first finger, else the mouse).
//
// The object under the pointer is the nearest collider hit through the first camera, highest
// depth first, that draws to the screen (no target texture), has the pointer inside its
// viewport and hits something on its culling mask within its far plane (triggers count as
// Physics::queriesHitTriggers says; the layer "Ignore Raycast" never counts). Each frame:
//   Exit on the object left and Enter on the new one when it changes; Over on the hovered one
//   (the Enter frame too); Down on it when the pointer goes down; when the pointer goes up, Up on
//   the object that got the Down (wherever the pointer is now), then UpAsButton if the pointer is
//   still over that object.
// Only enabled components on active objects are called. Created with the first collider.
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace mimbelu {

class Camera;

class MouseEvents : public SceneSystem {
public:
  // After the interface's event system (40): both read the same input, neither blocks the other.
  int order() const override { return 50; }
  void PreUpdate(float dt) override;

  GameObject* hovered() const { return hovered_.Get(); }
  GameObject* pressed() const { return pressed_.Get(); }
  // The object the pointer is over now (what this frame's callbacks went to is hovered()).
  GameObject* Pick() const;

private:
  static void Send(GameObject& go, void (Component::*callback)(), const char* what);
  Ref<GameObject> hovered_;
  Ref<GameObject> pressed_;
  mutable std::vector<Camera*> cameras_;  // reused each frame
};

}  // namespace mimbelu
