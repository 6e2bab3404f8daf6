// SDL events into the frame's input: the mouse as touch 0, real fingers, the wheel as a pinch,
// keys and text. Built from hand-made SDL_Event values: no display needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/platform/InputMapper.h"

namespace mimbelu {
namespace {

// Drives an InputMapper with synthetic SDL events and checks the touches, pointer, keys, text and
// scroll that Input shows afterwards. Frame runs one whole frame, and an empty list lets time
// pass, which is how phases advance and a wheel pinch plays out. The mapper is new for each test
// while Input is static, hence the resets before and after. With the 800 by 600 screen set here,
// expected positions have y measured from the bottom, so an SDL y of 100 becomes 500.
class InputMapperTest : public ::testing::Test {
protected:
  InputMapper mapper;
  void SetUp() override {
    Input::Reset();
    mapper.SetScreenSize(800, 600);
  }
  void TearDown() override { Input::Reset(); }
  // One frame with these events.
  void Frame(std::initializer_list<SDL_Event> events) {
    Input::BeginFrame();
    mapper.BeginFrame();
    for (const auto& e : events) mapper.Handle(e);
    mapper.EndFrame();
  }
  // Passing SDL_TOUCH_MOUSEID as which marks the event as one SDL synthesised from a finger; the
  // default 0 stands for a real mouse.
  static SDL_Event Button(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  static SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
  }
  // SDL_MOUSEWHEEL_NORMAL means y is not inverted, so a positive y is a scroll away from the user.
  static SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
  }
  // SDL gives finger coordinates as fractions from 0 to 1 with y pointing down, so tests pass 0.5
  // for the middle, not pixels.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event KeyEv(bool down, SDL_Keycode k) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
  }
};

TEST_F(InputMapperTest, PrimaryMouseButtonIsTouchZeroThroughItsPhases) {
  Frame({Motion(100, 100)});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 500));  // y flipped: origin bottom-left

  Frame({Button(true, 100, 100)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  Frame({});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  // From (100, 100) to (130, 80) is 30 right and 20 up; the intermediate point must not replace
  // the total. The final y is 600 - 80 = 520.
  Frame({Motion(110, 90), Motion(130, 80)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, 20));  // both moves, y up
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 520));

  // The touch stays listed for one frame as Ended, so that callers can see the release, and is
  // gone in the next.
  Frame({Button(false, 130, 80)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frame({});
  EXPECT_EQ(Input::touchCount(), 0);

  // Other buttons are mouse buttons only.
  Frame({Button(true, 10, 10, SDL_BUTTON_RIGHT)});
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(InputMapperTest, RealFingersWinOverTheMouseAndSynthesisedMouseEventsAreIgnored) {
  Frame({Button(true, 100, 100)});
  // The mouse's touch gives way to the finger, which starts as a new touch with phase Began; the
  // synthesised press in the same frame must not add a second one.
  Frame({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), Button(true, 400, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(400, 300));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  // SDL's own id 88 is mapped to the small id 1. The position is 0.25 * 800 = 200 and 600 - 0.75 *
  // 600 = 150.
  Frame({Finger(SDL_FINGERDOWN, 88, 0.25f, 0.75f)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, glm::vec2(200, 150));

  Frame({Finger(SDL_FINGERUP, 77, 0.5f, 0.5f)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The ended finger has left the list, so the finger with id 1 moves to index 0 and the new one
  // takes index 1 with id 0. Index and fingerId are therefore not interchangeable.
  Frame({Finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the freed id is reused
}

TEST_F(InputMapperTest, WheelPlaysAPinchOfTwoMovingFingers) {
  Frame({Motion(400, 300)});
  struct Case { int steps; float sign; };
  // One step up must spread the fingers and two steps down must bring them together; sign turns
  // both into the same greater-than check.
  for (const Case c : {Case{1, 1.0f}, Case{-2, -1.0f}}) {
    Frame({Wheel(c.steps)});
    EXPECT_EQ(Input::mouseScrollDelta(), static_cast<float>(c.steps));
    int frames = 0;
    while (Input::touchCount() == 2 && Input::GetTouch(0).phase == TouchPhase::Moved) {
      // What a zoom gesture computes: the change of the finger-to-finger distance.
      const Touch& a = Input::GetTouch(0);
      const Touch& b = Input::GetTouch(1);
      EXPECT_EQ(b.phase, TouchPhase::Moved);
      const float now = glm::length(a.position - b.position);
      const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
      EXPECT_GT((now - before) * c.sign, 0.0f) << "steps " << c.steps;
      // The pinch stays centred on the mouse, which rests at (400, 300), so a zoom acts around the
      // pointer.
      EXPECT_EQ((a.position + b.position) * 0.5f, glm::vec2(400, 300));
      ++frames;
      Frame({});
      // Stops the test if the pinch never ends, since the loop otherwise waits on the phase alone.
      ASSERT_LT(frames, 100);
    }
    // Steps lengthen the gesture: two steps take twice the frames of one, whatever their
    // direction. One Ended frame follows the moving ones.
    EXPECT_EQ(frames, mapper.pinchFramesPerStep * std::abs(c.steps));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame({});
    EXPECT_EQ(Input::touchCount(), 0);
  }
  // A held button is a drag, not a pinch.
  Frame({Button(true, 400, 300), Wheel(1)});
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputMapperTest, KeysAndText) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "ñu");
  // Text comes from the text event only; the q key press adds nothing to the input string.
  Frame({KeyEv(true, SDLK_ESCAPE), text, KeyEv(true, SDLK_q)});
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_EQ(Input::inputString(), "ñu");
  // The release and the back press share a frame, and the new press must still register as down.
  // The string is empty again because text lasts one frame.
  Frame({KeyEv(false, SDLK_ESCAPE), KeyEv(true, SDLK_AC_BACK)});  // the phone's back button is escape too
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputMapperTest, MousePositionsScaleFromWindowUnitsToPixels) {
  // SDL reports the mouse in window units; a high-DPI screen has more pixels than that.
  struct Case { int windowW, windowH; glm::vec2 mouse; };
  // Each axis scales by itself: a 400 by 600 window doubles x to 200 and leaves y at 600 - 100 =
  // 500. A window size of 0 by 0 means no scaling.
  for (const Case& c : {Case{0, 0, {100, 500}}, Case{800, 600, {100, 500}}, Case{400, 300, {200, 400}},
                       Case{400, 600, {200, 500}}}) {
    SCOPED_TRACE(c.windowW);
    Input::Reset();
    mapper.SetWindowSize(c.windowW, c.windowH);
    Frame({Motion(100, 100)});
    EXPECT_EQ(Input::mousePosition(), c.mouse);
    Frame({Button(true, 100, 100)});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, c.mouse);
    // Releases the button and lets the Ended touch expire, so that the next case starts with no
    // touch.
    Frame({Button(false, 100, 100)});
    Frame({});
  }
  // Fingers come as fractions of the screen, whatever the window's units.
  mapper.SetWindowSize(400, 300);
  // y is 600 - 0.25 * 600 = 450; applying the window's factor of 2 here as well would be wrong.
  Frame({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f)});
  EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(400, 450));
}

TEST_F(InputMapperTest, MadeUpTouchesAreMarkedAndARealFingerIsNot) {
  Frame({Button(true, 100, 100)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetTouch(0).fromMouse);
  Frame({Button(false, 100, 100)});
  Frame({Wheel(1)});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetTouch(0).fromWheel && Input::GetTouch(1).fromWheel);
  EXPECT_FALSE(Input::GetTouch(0).fromMouse);
  // Enough empty frames for the pinch to finish, as its touches would otherwise still be around
  // when the finger lands. A much larger pinchFramesPerStep would need more.
  for (int i = 0; i < 20; ++i) Frame({});
  Frame({Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetTouch(0).fromMouse || Input::GetTouch(0).fromWheel);
}

TEST_F(InputMapperTest, ALiftedFingerReleasesThePointerWhereItLifted) {
  Frame({Motion(10, 10)});
  // The synthesised motion to (700, 10) must not pull the pointer away from the finger at (200,
  // 300).
  Frame({Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), Motion(700, 10, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(Input::GetPointerDown());
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(200, 300));
  Frame({Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)});
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_FALSE(Input::GetPointerUp());
  Frame({Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), Button(false, 400, 300, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_FALSE(Input::GetPointer());
  Frame({});
  EXPECT_FALSE(Input::GetPointerUp());
  // The real mouse was last at (10, 10), which would read as (10, 590) had the pointer fallen back
  // to it.
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(400, 300)) << "kept after the lift, not the mouse's";
  // The mouse taken over by a finger: the pointer stays held until the finger lifts.
  Frame({Button(true, 100, 100)});
  // Replacing the mouse's touch must not look like a release, or a press in progress would be
  // taken as a click.
  Frame({Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)});
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_FALSE(Input::GetPointerUp());
}

// The free orbit camera's inputs: the left Alt and Control keys held as modifiers, and the
// mouse's motion in pixels, scaled from window units like the position.
TEST_F(InputMapperTest, LeftAltAndControlAreHeldModifiersAndTheRightOnesAreNot) {
  Frame({KeyEv(true, SDLK_LALT), KeyEv(true, SDLK_LCTRL), KeyEv(true, SDLK_RALT), KeyEv(true, SDLK_RCTRL)});
  EXPECT_TRUE(Input::GetKey(Key::LeftAlt));
  EXPECT_TRUE(Input::GetKey(Key::LeftControl));
  Key k;
  EXPECT_FALSE(InputMapper::MapKey(SDLK_RALT, k)) << "the right-hand keys play no part";
  EXPECT_FALSE(InputMapper::MapKey(SDLK_RCTRL, k));
  Frame({});
  EXPECT_TRUE(Input::GetKey(Key::LeftAlt)) << "held across frames with no new event";
  // Lifting Alt gives one key-up and leaves Control held, as the modifiers are tracked separately.
  Frame({KeyEv(false, SDLK_LALT)});
  EXPECT_FALSE(Input::GetKey(Key::LeftAlt));
  EXPECT_TRUE(Input::GetKeyUp(Key::LeftAlt));
  EXPECT_TRUE(Input::GetKey(Key::LeftControl));
}

TEST_F(InputMapperTest, MouseMotionIsInScreenPixelsWithYUp) {
  mapper.SetWindowSize(400, 300);  // a high-DPI window: two pixels per window unit
  Frame({Motion(100, 100)});
  // Window positions (100, 100) and (120, 90) are (200, 400) and (240, 420) in pixels, hence (40,
  // 20).
  Frame({Motion(110, 100), Motion(120, 90)});
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(40, 20)) << "right and up, in drawable pixels";
  // Had this motion counted, the 10 units to the right would show up as a delta of 20 pixels.
  Frame({Motion(130, 90, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0)) << "motion made up from a finger is no mouse motion";
}

}  // namespace
}  // namespace mimbelu
