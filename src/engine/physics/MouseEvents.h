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
// Only enabled components on active objects are called. Created with the first collider. A camera
// created after the first frame takes part within kRescanFrames frames.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace mimbelu {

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
  // Looking for the scene's cameras walks every component, which costs more than the casts; the
  // list is taken again every kRescanFrames frames (or when one of its cameras is gone), so a new
  // camera joins within that many frames. Enabling and disabling count at once.
  static constexpr int64_t kRescanFrames = 15;
  void RefreshCameras() const;
  static void Send(GameObject& go, void (Component::*callback)(), const char* what);
  Ref<GameObject> hovered_;
  Ref<GameObject> pressed_;
  mutable std::vector<Ref<Camera>> known_;
  mutable int64_t scanned_ = 0;
  mutable std::vector<Camera*> cameras_;  // this frame's, reused
};

}  // namespace mimbelu
