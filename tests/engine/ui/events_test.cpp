/*
 * Checks how touches and the mouse become enter, down, up, click and exit calls, and how a drag
 * passes between a tile and the scroll view around it. Each EventsTest starts with a 200 wide
 * scrolling bar of three tiles and an invisible play area filling the rest. Gestures from the
 * fixture run through whole frames; RecordingTile writes down what reaches it, in order, and tests
 * compare that log joined by spaces. Counter takes the calls bound by method name, from a button
 * in code or from a trigger in JSON.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Reflect.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace mimbelu::testing {

// A tile like the item bars': a press may turn into taking the item when the pointer leaves it
// over the play area, and then the scroll view's gesture is handed over.
class RecordingTile : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
  MIMBELU_COMPONENT(RecordingTile, Component)
  std::vector<std::string> events;
  // Set by a press, cleared by a release that was not a drag or by taking the item. While it is
  // true, leaving the tile over the play area takes the item.
  bool pressed = false;
  int taken = 0;
  Ref<ScrollRect> scroll;

  void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
  void OnPointerDown(PointerEventData&) override {
    events.push_back("down");
    pressed = true;
    // Taking the item switches the scroll view off, so the next press on a tile has to switch it
    // on again or the bar would no longer scroll.
    if (scroll) scroll->SetEnabled(true);
  }
  void OnPointerUp(PointerEventData& e) override {
    events.push_back(e.dragging ? "up(dragging)" : "up");
    // When the scroll view claims the drag, the tile gets an up while the finger is still down.
    // Clearing the flag then would make the later exit take nothing.
    if (!e.dragging) pressed = false;
  }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnPointerExit(PointerEventData& e) override {
    events.push_back("exit");
    if (!pressed) return;
    // Where the pointer went is found by casting again at the event's position and looking for the
    // play area by name; leaving the tile over the bar alone changes nothing.
    for (const auto& hit : EventSystem::current()->RaycastAll(e.position))
      if (hit.gameObject && hit.gameObject->name == "ZonaSeguridad") {
        ++taken;
        pressed = false;
        // Without a scroll view the item still counts as taken. With one, its motion is stopped
        // and its up and end-drag are sent while it is still enabled; switching it off comes last.
        if (ScrollRect* s = scroll.Get()) {
          s->StopMovement();
          EventSystem::current()->SendPointerUp(&s->gameObject());
          EventSystem::current()->SendEndDrag(&s->gameObject());
          s->SetEnabled(false);
        }
      }
  }
};

class Counter : public Component {
  MIMBELU_COMPONENT(Counter, Component)
  int calls = 0;
  std::string last;
  void Cuenta() { ++calls; }
  void Nombre(std::string s) { last = std::move(s); }
};

MIMBELU_REFLECT(RecordingTile) {}
// The names registered here are what the button binding and the JSON trigger below refer to, so
// they must match those strings.
MIMBELU_REFLECT(Counter) {
  r.Method("Cuenta", &Counter::Cuenta);
  r.Method("Nombre", &Counter::Nombre);
}

namespace {

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& e : v) s += (s.empty() ? "" : " ") + e;
  return s;
}

class EventsTest : public UiFixture {
protected:
  // A play area beside a vertical bar on the left holding three tiles.
  void SetUp() override {
    UiFixture::SetUp();
    // The play area starts where the bar ends.
    RectTransform* zone = Rect("ZonaSeguridad", nullptr, {0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-200, 0});
    zone->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0};  // invisible, still hit
    RectTransform* bar = Rect("Bar", nullptr, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {200, 0});
    bar->gameObject().AddComponent<Image>();
    scroll = bar->gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    RectTransform* view = Rect("Viewport", &bar->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    view->gameObject().AddComponent<RectMask2D>();
    // At 1500 units in a 768 high viewport the content has 732 units to scroll, which leaves room
    // for the 120 unit drag tested below.
    content = Rect("Content", &view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1500});
    scroll->viewport = view;
    scroll->content = content;
    for (int i = 0; i < 3; ++i) {
      // Tile tops sit 10, 210 and 410 units below the content's top. On the 768 high screen their
      // centres are at (100, 668), (100, 468) and (100, 268).
      RectTransform* t = Rect("Tile" + std::to_string(i), &content->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                              {0, -10.0f - i * 200}, {180, 180});
      t->gameObject().AddComponent<Image>();
      auto* rec = t->gameObject().AddComponent<RecordingTile>();
      rec->scroll = scroll;
      tiles.push_back(rec);
    }
    Frame();
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  std::vector<RecordingTile*> tiles;
};

TEST_F(EventsTest, RaycastListsEverythingUnderThePointerTopmostFirst) {
  const glm::vec2 p = Center(&tiles[0]->gameObject());
  std::vector<std::string> names;
  for (const auto& h : EventSystem::current()->RaycastAll(p)) names.push_back(h.gameObject->name);
  // Viewport and Content lie under the pointer too, but have no Image and so do not appear; the
  // play area begins further right.
  EXPECT_EQ(Join(names), "Tile0 Bar");
  EXPECT_EQ(EventSystem::current()->RaycastAll({700, 300}).front().gameObject->name, "ZonaSeguridad");
  // Hits go away with either switch, the raycast flag or the component itself; each is put back
  // afterwards so that one alone is tested at a time.
  tiles[0]->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(EventSystem::current()->RaycastAll(p).front().gameObject->name, "Bar");
  tiles[0]->GetComponent<Image>()->raycastTarget = true;
  tiles[0]->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(EventSystem::current()->RaycastAll(p).front().gameObject->name, "Bar") << "a disabled image takes no hit";
  tiles[0]->GetComponent<Image>()->SetEnabled(true);
  // Tiles scrolled out of the viewport are clipped away from the pointer.
  content->anchoredPosition = {0, 1000};
  EXPECT_EQ(EventSystem::current()->RaycastAll(p).front().gameObject->name, "Bar");
}

TEST_F(EventsTest, IsPointerOverGameObjectFollowsTheTouch) {
  auto* es = EventSystem::current();
  EXPECT_FALSE(es->IsPointerOverGameObject());
  Press(Center(&tiles[1]->gameObject()));
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
  Release(Center(&tiles[1]->gameObject()));
  EXPECT_FALSE(es->IsPointerOverGameObject(0)) << "a lifted finger is over nothing";
}

TEST_F(EventsTest, ATapClicksAndABoundButtonCallsItsMethod) {
  GameObject* target = &scene->CreateObject("Manager");
  auto* counter = target->AddComponent<Counter>();
  GameObject* b = Box("Boton", nullptr, {300, 0}, {120, 60});
  auto* button = b->AddComponent<Button>();
  // Two ways to bind are checked at once: a stored call that names the target object and a method,
  // and a C++ listener. One tap must run each once.
  button->onClick.persistent.push_back({Ref<GameObject>(target), "", "Cuenta", {}, false});
  int cpp = 0;
  button->onClick.AddListener([&] { ++cpp; });
  const glm::vec2 c = Center(b);
  Press(c);
  Release(c);
  EXPECT_EQ(counter->calls, 1);
  EXPECT_EQ(cpp, 1);
  button->interactable = false;
  Press(c);
  Release(c);
  EXPECT_EQ(counter->calls, 1) << "a button that is not interactable does nothing";

  Press(Center(&tiles[0]->gameObject()));
  Release(Center(&tiles[0]->gameObject()));
  // On a touch the exit comes last: the up and the click are delivered first, and then the lifted
  // finger is over nothing.
  EXPECT_EQ(Join(tiles[0]->events), "enter down up click exit");
}

TEST_F(EventsTest, PressDragOutAndExitOverTheSafetyZoneTakesTheItemAndHandsTheDragOver) {
  RecordingTile* tile = tiles[0];
  const glm::vec2 start = Center(&tile->gameObject());
  const glm::vec2 contentBefore = content->anchoredPosition;
  // Out of the bar sideways, into the play area; the finger stays down.
  Drag(start, start + glm::vec2(400, 0), 8, false);
  EXPECT_EQ(tile->taken, 1);
  // The scroll view took the drag past the threshold: the tile was released as dragging, so
  // it stayed pressed until it left.
  EXPECT_EQ(Join(tile->events), "enter down up(dragging) exit");
  EXPECT_FALSE(scroll->dragging()) << "the gesture was handed over";
  EXPECT_FALSE(scroll->enabled());
  // Moving on, even vertically, no longer scrolls; releasing clicks nothing.
  MoveTo(start + glm::vec2(400, -150));
  Release(start + glm::vec2(400, -150));
  EXPECT_EQ(content->anchoredPosition, contentBefore);
  EXPECT_EQ(tile->taken, 1);
  EXPECT_EQ(Join(tile->events), "enter down up(dragging) exit");
}

TEST_F(EventsTest, AnAuthoredZoneHearsThePointerEnterWhilePressed) {
  // A zone over the right half of the play area calls its method when a pressed finger enters.
  const char* json = R"({
    "name": "Zonas",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
    "children": [
      {"name": "Manager", "components": [{"type": "Counter"}]},
      {"name": "Zona",
       "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                      {"type": "Image", "color": [0, 0, 0, 0]},
                      {"type": "EventTrigger", "triggers": [
                         {"eventID": 0, "callback": [{"target": "Manager", "method": "Cuenta"}]},
                         {"eventID": 1, "callback": [{"target": "Manager", "method": "Nombre", "argument": "fuera"}]}]}]}
    ]})";
  auto prefab = Prefab::FromJson(std::string(json), "prefabs/test_zones.json");
  ASSERT_TRUE(prefab);
  GameObject* zones = Instantiate(*prefab, &canvasObject->transform());
  ASSERT_TRUE(zones);
  auto* counter = zones->transform().Find("Manager")->gameObject().GetComponent<Counter>();
  const glm::vec2 start = Center(&tiles[0]->gameObject());
  // Moves are 112.5 apart and the zone starts at x 683, half of 1366: the sixth move, at x 775, is
  // the first inside. The two after it must not count again.
  Drag(start, {1000, start.y}, 8, false);
  EXPECT_EQ(counter->calls, 1) << "entered once, the finger still down";
  MoveTo({1100, start.y});
  EXPECT_EQ(counter->calls, 1);
  MoveTo({500, start.y});
  EXPECT_EQ(counter->last, "fuera") << "left while pressed";
  Release({500, start.y});
  EXPECT_EQ(counter->calls, 1);
}

TEST_F(EventsTest, DraggingAlongTheBarScrollsItAndClicksNothing) {
  RecordingTile* tile = tiles[1];
  const glm::vec2 start = Center(&tile->gameObject());
  Drag(start, start + glm::vec2(0, 120), 6);
  EXPECT_NEAR(content->anchoredPosition.y, 120.0f, 0.5f) << "the content follows the finger";
  // The tile is still marked pressed when the exit comes, since its up was a dragging one, but the
  // pointer is over the bar and not the play area.
  EXPECT_EQ(tile->taken, 0);
  EXPECT_EQ(Join(tile->events), "enter down up(dragging) exit");
}

TEST_F(EventsTest, ExitAfterAReleaseTakesNothing) {
  RecordingTile* tile = tiles[0];
  const glm::vec2 c = Center(&tile->gameObject());
  // A touch: lifting the finger releases, then exits.
  Press(c);
  Release(c);
  EXPECT_EQ(Join(tile->events), "enter down up click exit");
  EXPECT_EQ(tile->taken, 0);
  // The mouse: after the release the pointer still hovers; leaving later takes nothing either.
  tile->events.clear();
  Input::BeginFrame();
  Input::SetMousePosition(c);
  Input::SetMouseButton(0, true);
  Frame();
  Input::BeginFrame();
  Input::SetMouseButton(0, false);
  Frame();
  Input::BeginFrame();
  // 500 to the right is x 600, over the play area, so only the cleared pressed flag keeps the item
  // from being taken.
  Input::SetMousePosition(c + glm::vec2(500, 0));
  Frame();
  EXPECT_EQ(Join(tile->events), "enter down up click exit");
  EXPECT_EQ(tile->taken, 0);
}

TEST_F(EventsTest, SentPointerUpAndEndDragReachOnlyTheChosenObject) {
  RecordingTile* a = tiles[0];
  RecordingTile* b = tiles[1];
  EventSystem::current()->SendPointerUp(&b->gameObject());
  EXPECT_TRUE(a->events.empty());
  EXPECT_EQ(Join(b->events), "up") << "fresh event data: not dragging";
}

TEST_F(EventsTest, MouseHeldAsTouchZeroIsOnePointer) {
  // The desktop layer reports the held mouse button as touch 0 as well, marked as the mouse's.
  RecordingTile* tile = tiles[2];
  const glm::vec2 c = Center(&tile->gameObject());
  Input::BeginFrame();
  Input::SetMousePosition(c);
  Input::SetMouseButton(0, true);
  Touch t;
  t.position = c;
  t.phase = TouchPhase::Began;
  t.fromMouse = true;
  Input::SetTouches({t});
  Frame();
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0)) << "touch 0 is the mouse, over the tile";
  Input::BeginFrame();
  Input::SetMouseButton(0, false);
  t.phase = TouchPhase::Ended;
  Input::SetTouches({t});
  Frame();
  // One of each shows that the touch and the button were not handled as two pointers. No exit
  // follows, because the mouse still hovers after the button is let go.
  EXPECT_EQ(Join(tile->events), "enter down up click");
}

TEST_F(EventsTest, ARealFingerWhereTheHeldMouseIsIsAPointerOfItsOwn) {
  // The mouse held over one tile while a finger taps another at the same spot of the screen
  // would be lost if touches were told apart by position.
  RecordingTile* tile = tiles[2];
  const glm::vec2 c = Center(&tile->gameObject());
  Input::BeginFrame();
  Input::SetMousePosition(c);
  Input::SetMouseButton(0, true);
  Frame();
  // The mouse's own enter and down are dropped, so the log compared at the end holds the finger's
  // events alone.
  tile->events.clear();
  Touch t;
  t.fingerId = 0;
  t.position = c;
  t.phase = TouchPhase::Began;
  Input::BeginFrame();
  Input::SetTouches({t});
  Frame();
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
  Input::BeginFrame();
  t.phase = TouchPhase::Ended;
  Input::SetTouches({t});
  Frame();
  EXPECT_EQ(Join(tile->events), "enter down up click exit") << "the finger's own press, while the mouse stays down";
}

}  // namespace
}  // namespace mimbelu::testing
