/*
 * Turns touches and the mouse into hover, press, click, drag, scroll and selection events on
 * interface objects. PreUpdate handles touches, then the mouse; both feed ProcessPointer, which
 * casts the position against the canvases and hands the topmost hit to the press, release, move
 * and drag steps. What a pointer did in earlier frames lives in its PointerEventData, kept in
 * pointers_ by id, so the order in which those steps set and clear fields decides what handlers
 * see. The selection is shared by all pointers.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace mimbelu {

GameObject* ExecuteEvents::Parent(GameObject* g) {
  Transform* p = g->transform().parent();
  return p ? &p->gameObject() : nullptr;
}

void ExecuteEvents::Call(Component& c, const std::function<void()>& fn) { Scene::Guard("interface event", &c, fn); }

EventSystem* EventSystem::current() {
  Scene* s = Scene::Active();
  if (!s) return nullptr;
  if (EventSystem* es = s->FindSystem<EventSystem>()) return es;
  EnsureUiSystems(*s);
  return s->FindSystem<EventSystem>();
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screen) {
  std::vector<RaycastResult> out;
  CanvasSystem* system = scene().FindSystem<CanvasSystem>();
  if (!system) return out;
  CanvasSystem& canvases = *system;
  std::vector<Canvas*> list = canvases.Canvases();
  std::vector<CanvasItem> items;
  // Canvases come lowest sortingOrder first and items in draw order, so both lists are walked
  // backwards. The first result is then the one drawn on top, which ProcessPointer relies on when
  // it takes hits.front().
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    items.clear();
    canvases.Collect(**it, items);
    for (size_t i = items.size(); i-- > 0;) {
      const CanvasItem& item = items[i];
      Graphic* g = item.graphic;
      if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
      if (item.clipped && !item.clip.Contains(screen)) continue;
      if (!item.screenBounds.Contains(screen)) continue;
      const glm::vec2 local{glm::inverse(item.world) * glm::vec4(screen, 0.0f, 1.0f)};
      if (!g->HitTest(local, item.rect)) continue;
      RaycastResult r;
      r.gameObject = &g->gameObject();
      r.graphic = g;
      r.screenPosition = screen;
      r.sortingOrder = (*it)->sortingOrder;
      r.depth = static_cast<int>(i);
      out.push_back(r);
    }
  }
  return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* p = pointer(pointerId);
  return p && p->pointerEnter;
}

bool EventSystem::IsPointerOverGameObject() const {
  for (const auto& [id, p] : pointers_)
    if (p->pointerEnter) return true;
  return false;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
  // Touch 0 that is the held mouse is the mouse pointer.
  if (pointerId == 0 && mouseIsTouch0_) pointerId = -1;
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.get();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  if (selecting_) return;  // a select handler selecting something else would loop
  if (selected_.Get() == go) return;
  selecting_ = true;
  BaseEventData data;
  if (GameObject* old = selected_.Get()) ExecuteEvents::Execute<IDeselectHandler>(old, data);
  // Assigned between the two events: a deselect handler still reads the old object as selected, a
  // select handler already reads the new one.
  selected_ = go;
  if (go) ExecuteEvents::Execute<ISelectHandler>(go, data);
  selecting_ = false;
}

void EventSystem::SendPointerUp(GameObject* go) {
  PointerEventData fresh;
  ExecuteEvents::Execute<IPointerUpHandler>(go, fresh);
}

void EventSystem::SendEndDrag(GameObject* go) {
  PointerEventData fresh;
  ExecuteEvents::Execute<IEndDragHandler>(go, fresh);
}

void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
  // The selection survives a press on the selected object or on a child whose nearest select taker
  // it is. A press on empty space has no handler and clears it.
  GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
  if (handler != selected_.Get()) SetSelectedGameObject(nullptr);
}

namespace {
GameObject* ParentOf(GameObject* g) {
  Transform* p = g->transform().parent();
  return p ? &p->gameObject() : nullptr;
}
// Nearest object found in both parent chains, counting a and b themselves; null when either is
// null or they belong to separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = ParentOf(x))
    for (GameObject* y = b; y; y = ParentOf(y))
      if (x == y) return x;
  return nullptr;
}
}  // namespace

// Moves the hover from pointerEnter to newEnter. Going from Panel/Row/A to Panel/Row/B, the shared
// root is Row, so only A gets exit and only B gets enter. A null on either side instead exits all
// of p.hovered, and a non-null newEnter then enters its whole chain.
void EventSystem::HandleExitAndEnter(PointerEventData& p, GameObject* newEnter) {
  if (!newEnter || !p.pointerEnter) {
    const auto hovered = p.hovered;
    for (const auto& h : hovered) ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), p);
    p.hovered.clear();
    if (!newEnter) {
      p.pointerEnter = nullptr;
      return;
    }
  }
  if (p.pointerEnter.Get() == newEnter) return;
  GameObject* root = CommonRoot(p.pointerEnter.Get(), newEnter);
  for (GameObject* g = p.pointerEnter.Get(); g && g != root; g = ParentOf(g)) {
    ExecuteEvents::Execute<IPointerExitHandler>(g, p);
    std::erase_if(p.hovered, [g](const Ref<GameObject>& h) { return h.Get() == g || !h; });
  }
  p.pointerEnter = newEnter;
  for (GameObject* g = newEnter; g && g != root; g = ParentOf(g)) {
    ExecuteEvents::Execute<IPointerEnterHandler>(g, p);
    p.hovered.emplace_back(g);
  }
}

void EventSystem::ProcessPress(PointerEventData& p) {
  p.eligibleForClick = true;
  p.delta = {0, 0};
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
  // Runs before the down handlers, so a selection they make of some other object isn't cleared by
  // this same press.
  DeselectIfSelectionChanged(over);
  if (p.pointerEnter.Get() != over) HandleExitAndEnter(p, over);
  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, p);
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  const double now = scene().time().time;
  // lastPress comes from the previous release, clickTime from the previous press. With 0.3 s,
  // presses on one object at 1.0 and 1.2 count 1 and 2, and one at 1.6 starts again at 1.
  if (pressed && pressed == p.lastPress.Get() && now - p.clickTime < multiClickTime) ++p.clickCount;
  else p.clickCount = 1;
  p.clickTime = now;
  p.pointerPress = pressed;
  p.rawPointerPress = over;
  // Looked up after the down handlers ran: a press may enable the scroll view it belongs to.
  p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  if (GameObject* d = p.pointerDrag.Get()) ExecuteEvents::Execute<IInitializePotentialDragHandler>(d, p);
}

// The pressed object gets its up first, then comes either a click or, when a drag ran, a drop on
// what lies under the pointer, and end-drag is last. The press fields are cleared before end-drag,
// but dragging and pointerDrag are still set while it runs.
void EventSystem::ProcessRelease(PointerEventData& p, bool isTouch) {
  ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p);
  GameObject* over = p.pointerCurrentRaycast.gameObject.Get();
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  if (p.pointerPress && p.pointerPress.Get() == clickHandler && p.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(p.pointerPress.Get(), p);
  else if (p.pointerDrag && p.dragging)
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, p);
  p.eligibleForClick = false;
  p.lastPress = p.pointerPress;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  if (p.pointerDrag && p.dragging) ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.Get(), p);
  p.dragging = false;
  p.pointerDrag = nullptr;
  if (isTouch) {
    HandleExitAndEnter(p, nullptr);  // a lifted finger hovers nothing
  } else if (over != p.pointerEnter.Get()) {
    // Two calls, so the whole old chain exits and the whole new one enters, shared ancestors
    // included, unlike a plain move.
    HandleExitAndEnter(p, nullptr);
    HandleExitAndEnter(p, over);
  }
}

void EventSystem::ProcessMove(PointerEventData& p) { HandleExitAndEnter(p, p.pointerCurrentRaycast.gameObject.Get()); }

void EventSystem::ProcessDrag(PointerEventData& p) {
  if (!p.IsPointerMoving() || !p.pointerDrag) return;
  if (!p.dragging) {
    const glm::vec2 d = p.pressPosition - p.position;
    const float t = static_cast<float>(pixelDragThreshold);
    // Compares squared lengths: with a threshold of 10, a move of (6, 8) gives 100 and starts the
    // drag, (6, 7) gives 85 and does not. dragging is set after the begin handlers, and the first
    // OnDrag can follow in the same call.
    if (!p.useDragThreshold || d.x * d.x + d.y * d.y >= t * t) {
      ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag.Get(), p);
      p.dragging = true;
    }
  }
  if (!p.dragging) return;
  // On later frames pointerPress is already null, so the pointer-up isn't sent twice: Execute
  // ignores a null object.
  if (p.pointerPress.Get() != p.pointerDrag.Get()) {
    // The drag takes the gesture over: the pressed object is released (and seen as dragging).
    ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p);
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
  }
  if (GameObject* d = p.pointerDrag.Get()) ExecuteEvents::Execute<IDragHandler>(d, p);
}

void EventSystem::ProcessPointer(PointerEventData& p, glm::vec2 position, bool pressed, bool released, bool isTouch) {
  // A press frame has zero delta, so ProcessDrag can't start a drag in it and a finger landing
  // elsewhere isn't seen as a move.
  p.delta = pressed ? glm::vec2(0.0f) : position - p.position;
  p.position = position;
  p.used = false;
  const auto hits = RaycastAll(position);
  p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  if (pressed) ProcessPress(p);
  if (released) ProcessRelease(p, isTouch);
  // A lifted touch has already left everything; ProcessMove would make it hover again.
  if (!(isTouch && released)) {
    ProcessMove(p);
    ProcessDrag(p);
  }
}

PointerEventData& EventSystem::Data(int id, bool& created) {
  auto& slot = pointers_[id];
  created = !slot;
  if (!slot) {
    slot = std::make_unique<PointerEventData>();
    slot->pointerId = id;
  }
  return *slot;
}

void EventSystem::ProcessTouches() {
  std::vector<int> seen;
  mouseIsTouch0_ = false;
  for (const Touch& t : Input::touches()) {
    // The desktop layer reports the held mouse button as a touch as well: the mouse pointer
    // already handles it.
    if (t.fromMouse) {
      mouseIsTouch0_ = true;
      continue;
    }
    seen.push_back(t.fingerId);
    bool created = false;
    PointerEventData& p = Data(t.fingerId, created);
    // A finger first seen in a later phase counts as just pressed, so its drag or release has a
    // press to refer to.
    const bool began = t.phase == TouchPhase::Began || created;
    const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (began) {
      if (!created) HandleExitAndEnter(p, nullptr);
      p.position = t.position;
    }
    ProcessPointer(p, t.position, began, ended, true);
    if (ended) pointers_.erase(t.fingerId);
  }
  // A finger that vanished without an end is released where it was last seen.
  std::vector<int> gone;
  for (const auto& [id, p] : pointers_)
    if (id >= 0 && std::find(seen.begin(), seen.end(), id) == seen.end()) gone.push_back(id);
  for (int id : gone) {
    PointerEventData& p = *pointers_[id];
    ProcessPointer(p, p.position, false, true, true);
    pointers_.erase(id);
  }
}

void EventSystem::ProcessMouse() {
  const glm::vec2 pos = Input::mousePosition();
  const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
  // A mouse that never moved nor clicked (headless runs) hovers nothing.
  if (!pointers_.count(-1) && pos == glm::vec2(0.0f) && !down && !up && !Input::GetMouseButton(0)) return;
  bool created = false;
  PointerEventData& p = Data(-1, created);
  if (created) p.position = pos;
  ProcessPointer(p, pos, down, up, false);
  const float wheel = Input::mouseScrollDelta();
  if (wheel != 0) {
    p.scrollDelta = {0.0f, wheel};
    GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(p.pointerCurrentRaycast.gameObject.Get());
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(handler, p);
    // Reset, since p lives on and later events of other kinds would carry the old wheel value.
    p.scrollDelta = {0, 0};
  }
}

void EventSystem::PreUpdate(float) {
  ProcessTouches();
  ProcessMouse();
}

}  // namespace mimbelu
