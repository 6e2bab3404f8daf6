#pragma once
// EventSystem: turns touches and the mouse into pointer events on interface objects.
//
// A component takes an event by implementing its handler interface:
//   class Tile : public Component, public IPointerDownHandler, public IPointerExitHandler {
//     void OnPointerDown(PointerEventData& e) override;
//     void OnPointerExit(PointerEventData& e) override;
//   };
// Every enabled component of the object that implements the interface receives it.
//
// Semantics (each pointer separately; the mouse is pointer -1, a touch its finger id):
// - The pointer is cast against every canvas, topmost first (higher sortingOrder, then later in
//   the hierarchy); graphics with raycastTarget take the hit, clipped by RectMask2D.
// - enter/exit: when the hovered object changes, exit goes to the old object and its ancestors
//   up to the first ancestor shared with the new one, enter to the new chain below it. This
//   also happens while pressed. A touch exits everything when it lifts.
// - down: goes to the first object up the hierarchy that takes it (else the press goes to the
//   first click taker). Pressing selects nothing by itself; a Selectable selects itself, and a
//   press elsewhere clears the selection.
// - drag: the first drag taker up the hierarchy is the drag target. Begin-drag fires once the
//   pointer moved `pixelDragThreshold` pixels from the press (at once when the target asked for
//   no threshold); when the drag target is not the pressed object, the pressed object gets its
//   pointer-up then (with dragging set) and can no longer be clicked.
// - up: to the pressed object; click only when released over an object whose click taker is
//   the pressed object and no drag took the press over; then end-drag to the drag target.
// - Handlers may send events themselves: SendPointerUp / SendEndDrag (fresh event data) let an
//   item bar hand a scroll gesture over to an item.
// The system runs in the frame's input phase (before Update). Input consumed by an overlay
// (Dear ImGui) never reaches it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace mimbelu {

class Graphic;
class EventSystem;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Graphic* graphic = nullptr;  // valid during the frame only
  glm::vec2 screenPosition{0.0f};
  int sortingOrder = 0;
  int depth = 0;  // draw position within its canvas
  bool isValid() const { return gameObject.Get() != nullptr; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct BaseEventData {
  virtual ~BaseEventData() = default;
  bool used = false;
  void Use() { used = true; }
};

struct PointerEventData : BaseEventData {
  int pointerId = -1;
  PointerButton button = PointerButton::Left;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};
  glm::vec2 pressPosition{0.0f};
  glm::vec2 scrollDelta{0.0f};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;     // the object hovered (deepest)
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> rawPointerPress;  // the object under the pointer when pressed
  Ref<GameObject> lastPress;
  Ref<GameObject> pointerDrag;      // the drag target
  std::vector<Ref<GameObject>> hovered;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = -1;
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

// ---- handler interfaces ------------------------------------------------------------------------
#define MIMBELU_UI_HANDLER(Interface, Method, Data)                          \
  struct Interface {                                                         \
    virtual ~Interface() = default;                                          \
    virtual void Method(Data& eventData) = 0;                                \
    static void Dispatch(Interface& h, BaseEventData& d) { h.Method(static_cast<Data&>(d)); } \
  };
MIMBELU_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
MIMBELU_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
MIMBELU_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
MIMBELU_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
MIMBELU_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
MIMBELU_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
MIMBELU_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
MIMBELU_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
MIMBELU_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
MIMBELU_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
MIMBELU_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
MIMBELU_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
MIMBELU_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
#undef MIMBELU_UI_HANDLER

// Sending one event to one object (or up its hierarchy).
class ExecuteEvents {
public:
  // Every enabled component of `go` implementing H gets the event; false when none did.
  template <class H>
  static bool Execute(GameObject* go, BaseEventData& data) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components())
      if (Takes<H>(c.get())) targets.emplace_back(c.get());
    for (const auto& r : targets)
      if (Component* c = r.Get(); c && c->isActiveAndEnabled()) Call(*c, [&] { H::Dispatch(*dynamic_cast<H*>(c), data); });
    return !targets.empty();
  }
  // The first object from `go` up to the root with a component that takes H.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = Parent(g))
      if (CanHandle<H>(g)) return g;
    return nullptr;
  }
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* go, BaseEventData& data) {
    for (GameObject* g = go; g; g = Parent(g))
      if (CanHandle<H>(g)) {
        Execute<H>(g, data);
        return g;
      }
    return nullptr;
  }
  template <class H>
  static bool CanHandle(GameObject* go) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
      if (Takes<H>(c.get())) return true;
    return false;
  }

private:
  template <class H>
  static bool Takes(Component* c) {
    return c && c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c) != nullptr;
  }
  static GameObject* Parent(GameObject* g);
  static void Call(Component& c, const std::function<void()>& fn);
};

// The scene's event system; created with the first canvas.
class EventSystem : public SceneSystem {
public:
  int order() const override { return 40; }
  // The active scene's event system (created on first use); null without an active scene.
  static EventSystem* current();

  int pixelDragThreshold = 10;
  // Seconds within which a second click counts as a double click.
  float multiClickTime = 0.3f;

  // Every interface object under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screenPosition);
  // True when the pointer (-1 the mouse; a finger id; touch 0 while it is the held mouse) is
  // over an interface object this frame.
  bool IsPointerOverGameObject(int pointerId) const;
  // True when any pointer is.
  bool IsPointerOverGameObject() const;
  // The same for a screen point, cast now.
  bool IsPointerOverUI(glm::vec2 screenPosition) { return !RaycastAll(screenPosition).empty(); }
  // The event data of a pointer this frame; null when that pointer is not tracked.
  const PointerEventData* pointer(int pointerId) const;

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  void SetSelectedGameObject(GameObject* go);

  // Synthetic events with fresh event data.
  void SendPointerUp(GameObject* go);
  void SendEndDrag(GameObject* go);

  // Processes this frame's input (the input phase calls it).
  void PreUpdate(float dt) override;

private:
  struct PointerState {
    PointerEventData data;
    bool seen = false;
  };
  PointerEventData& Data(int id, bool& created);
  void ProcessPointer(PointerEventData& p, glm::vec2 position, bool pressed, bool released, bool isTouch);
  void ProcessPress(PointerEventData& p);
  void ProcessRelease(PointerEventData& p, bool isTouch);
  void ProcessMove(PointerEventData& p);
  void ProcessDrag(PointerEventData& p);
  void HandleExitAndEnter(PointerEventData& p, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* overGo);
  void ProcessTouches();
  void ProcessMouse();

  std::map<int, std::unique_ptr<PointerEventData>> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  bool mouseIsTouch0_ = false;  // this frame's touch 0 is the held mouse
};

}  // namespace mimbelu
