#pragma once
// EventTrigger: calls authored methods on pointer events of its object, for objects that need
// no component of their own (a safety zone calling `over` when the pointer enters it).
//
//   {"type": "EventTrigger", "triggers": [
//      {"eventID": 0, "callback": [{"target": "ZonaSeguridad", "method": "over"}]}]}
// eventID: 0 enter, 1 exit, 2 down, 3 up, 4 click, 5 drag, 6 drop, 7 scroll, 9 select,
// 10 deselect, 12 initialize potential drag, 13 begin drag, 14 end drag.
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace mimbelu {

enum class EventTriggerType {
  PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5,
  Drop = 6, Scroll = 7, Select = 9, Deselect = 10, InitializePotentialDrag = 12, BeginDrag = 13,
  EndDrag = 14
};

struct EventTriggerEntry {
  EventTriggerType eventID = EventTriggerType::PointerClick;
  UIEvent<> callback;
};

class EventTrigger : public Component,
                     public IPointerEnterHandler, public IPointerExitHandler, public IPointerDownHandler,
                     public IPointerUpHandler, public IPointerClickHandler, public IDragHandler,
                     public IDropHandler, public IScrollHandler, public ISelectHandler,
                     public IDeselectHandler, public IInitializePotentialDragHandler,
                     public IBeginDragHandler, public IEndDragHandler {
  MIMBELU_COMPONENT(EventTrigger, Component)

  std::vector<EventTriggerEntry> triggers;

  void OnPointerEnter(PointerEventData&) override { Fire(EventTriggerType::PointerEnter); }
  void OnPointerExit(PointerEventData&) override { Fire(EventTriggerType::PointerExit); }
  void OnPointerDown(PointerEventData&) override { Fire(EventTriggerType::PointerDown); }
  void OnPointerUp(PointerEventData&) override { Fire(EventTriggerType::PointerUp); }
  void OnPointerClick(PointerEventData&) override { Fire(EventTriggerType::PointerClick); }
  void OnDrag(PointerEventData&) override { Fire(EventTriggerType::Drag); }
  void OnDrop(PointerEventData&) override { Fire(EventTriggerType::Drop); }
  void OnScroll(PointerEventData&) override { Fire(EventTriggerType::Scroll); }
  void OnSelect(BaseEventData&) override { Fire(EventTriggerType::Select); }
  void OnDeselect(BaseEventData&) override { Fire(EventTriggerType::Deselect); }
  void OnInitializePotentialDrag(PointerEventData&) override { Fire(EventTriggerType::InitializePotentialDrag); }
  void OnBeginDrag(PointerEventData&) override { Fire(EventTriggerType::BeginDrag); }
  void OnEndDrag(PointerEventData&) override { Fire(EventTriggerType::EndDrag); }

private:
  void Fire(EventTriggerType type);
};

}  // namespace mimbelu
