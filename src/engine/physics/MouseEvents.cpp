/*
 * Turns the pointer into mouse callbacks on the object under it, once per PreUpdate. Pick asks the
 * cameras from the highest depth down, and the result is compared with the object hovered in the
 * previous frame. The hovered and pressed objects are held through Ref, because a callback may
 * destroy them between two steps.
 */
#include "engine/physics/MouseEvents.h"

#include <algorithm>

#include "engine/core/Project.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace mimbelu {

namespace {
constexpr int kIgnoreRaycastLayer = 2;
}

void MouseEvents::RefreshCameras() const {
  const int64_t frame = scene().time().frameCount;
  const bool lost = std::any_of(known_.begin(), known_.end(), [](const Ref<Camera>& c) { return !c; });
  // The scene search runs only when no cameras are known, one has gone, or kRescanFrames have
  // passed, so a new camera may be noticed late. Enabled state and target texture are checked on
  // every call.
  if (known_.empty() || lost || frame - scanned_ >= kRescanFrames) {
    known_.clear();
    for (Camera* c : scene().FindObjectsOfType<Camera>()) known_.emplace_back(c);
    scanned_ = frame;
  }
  cameras_.clear();
  for (const Ref<Camera>& c : known_)
    if (Camera* cam = c.Get(); cam && cam->isActiveAndEnabled() && !cam->targetTexture) cameras_.push_back(cam);
  // Highest depth first; cameras of equal depth in creation order.
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
}

GameObject* MouseEvents::Pick() const {
  RefreshCameras();
  const glm::vec2 p = Input::pointerPosition();
  const glm::vec2 screen(Screen::width(), Screen::height());
  for (const Camera* cam : cameras_) {
    const glm::vec2 origin(cam->rect.x * screen.x, cam->rect.y * screen.y);
    const glm::vec2 size = cam->PixelSize();
    if (size.x <= 0 || size.y <= 0) continue;
    // The far edges are excluded, so of two views that meet at x = 683 only the right one takes
    // that pixel.
    if (p.x < origin.x || p.y < origin.y || p.x >= origin.x + size.x || p.y >= origin.y + size.y) continue;
    // A camera picks only from layers it draws, less the ignored one.
    const uint32_t mask = cam->cullingMask & ~LayerMask::Bit(kIgnoreRaycastLayer);
    if (mask == 0) continue;
    RaycastHit hit;
    // A miss falls through to the next camera.
    if (Physics::Raycast(cam->ScreenPointToRay(p), hit, cam->farClipPlane, mask)) return hit.gameObject();
  }
  return nullptr;
}

void MouseEvents::Send(GameObject& go, void (Component::*callback)(), const char* what) {
  const Ref<GameObject> target(&go);
  // By index over the live list, so a callback may add components (they hear it from the next
  // frame on, when they have started) without a copy being made every frame.
  const size_t n = go.components().size();
  // The target is tested before the list is read again, since the previous callback may have
  // destroyed the object or removed components.
  for (size_t i = 0; i < n && target && i < go.components().size(); ++i) {
    Component* c = go.components()[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    Scene::Guard(what, c, [c, callback] { (c->*callback)(); });
  }
}

void MouseEvents::PreUpdate(float) {
  GameObject* now = Pick();
  if (GameObject* before = hovered_.Get(); before != now) {
    hovered_.Reset(now);
    if (before) Send(*before, &Component::OnMouseExit, "OnMouseExit");
    if (now) Send(*now, &Component::OnMouseEnter, "OnMouseEnter");
  }
  if (GameObject* h = hovered_.Get()) Send(*h, &Component::OnMouseOver, "OnMouseOver");
  if (Input::GetPointerDown()) {
    // A press over nothing stores null, so dragging onto an object and releasing there sends it no
    // OnMouseUp.
    pressed_.Reset(hovered_.Get());
    if (GameObject* d = pressed_.Get()) Send(*d, &Component::OnMouseDown, "OnMouseDown");
  }
  if (Input::GetPointerUp()) {
    // The release goes to the object that was pressed, wherever the pointer is now. Handling it
    // after the press lets a tap within one frame send both.
    GameObject* up = pressed_.Get();
    pressed_.Reset();
    if (up) {
      Send(*up, &Component::OnMouseUp, "OnMouseUp");
      // If OnMouseUp destroyed the object, hovered_ yields null and the comparison fails.
      if (up == hovered_.Get()) Send(*up, &Component::OnMouseUpAsButton, "OnMouseUpAsButton");
    }
  }
}

}  // namespace mimbelu
