// The primary pointer: one position and one press / release per frame, whether a finger or the
// mouse drives it, and however the finger goes away.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace mimbelu {
namespace {

class PointerTest : public ::testing::Test {
protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
  static Touch Finger(glm::vec2 p, TouchPhase phase, int id = 0) {
    Touch t;
    t.fingerId = id;
    t.position = p;
    t.phase = phase;
    return t;
  }
  // "down held up" flags of this frame, e.g. "D H -".
  static std::string Flags() {
    return std::string(Input::GetPointerDown() ? "D" : "-") + (Input::GetPointer() ? "H" : "-") +
           (Input::GetPointerUp() ? "U" : "-");
  }
};

TEST_F(PointerTest, AFingerPressesHoldsAndReleasesHoweverItEnds) {
  // Ended and Canceled end the finger where it is; "vanished" drops it from the list with no end,
  // as a platform layer may when a gesture takes over.
  enum class End { Ended, Canceled, Vanished };
  for (const End end : {End::Ended, End::Canceled, End::Vanished}) {
    SCOPED_TRACE(static_cast<int>(end));
    Input::Reset();
    Input::SetTouches({Finger({10, 20}, TouchPhase::Began)});
    EXPECT_EQ(Flags(), "DH-");
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(10, 20));
    Input::BeginFrame();
    Input::SetTouches({Finger({30, 40}, TouchPhase::Moved)});
    EXPECT_EQ(Flags(), "-H-");
    EXPECT_EQ(Input::pointerPosition(), glm::vec2(30, 40));
    Input::BeginFrame();
    if (end == End::Vanished) Input::SetTouches({});
    else Input::SetTouches({Finger({50, 60}, end == End::Ended ? TouchPhase::Ended : TouchPhase::Canceled)});
    EXPECT_EQ(Flags(), "--U");
    const glm::vec2 last = end == End::Vanished ? glm::vec2(30, 40) : glm::vec2(50, 60);
    EXPECT_EQ(Input::pointerPosition(), last);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Flags(), "---") << "one release only";
    EXPECT_EQ(Input::pointerPosition(), last) << "the position stays after the finger lifts";
  }
}

TEST_F(PointerTest, TheMouseIsThePointerWithNoFingerDown) {
  Input::SetMousePosition({5, 6});
  EXPECT_EQ(Flags(), "---");
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(5, 6));
  Input::BeginFrame();
  Input::SetMouseButton(0, true);
  EXPECT_EQ(Flags(), "DH-");
  Input::BeginFrame();
  Input::SetMousePosition({7, 8});
  EXPECT_EQ(Flags(), "-H-");
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(7, 8));
  Input::BeginFrame();
  Input::SetMouseButton(0, false);
  EXPECT_EQ(Flags(), "--U");
  Input::BeginFrame();
  Input::SetMouseButton(1, true);
  EXPECT_EQ(Flags(), "---") << "only the primary button is the pointer";
}

TEST_F(PointerTest, AFingerOwnsThePointerUntilItLiftsThenTheMouseMovesIt) {
  Input::SetMousePosition({1, 1});
  Input::SetTouches({Finger({100, 100}, TouchPhase::Began)});
  Input::SetMousePosition({2, 2});  // a stray mouse event while the finger is down
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 100));
  Input::BeginFrame();
  Input::SetTouches({Finger({100, 100}, TouchPhase::Ended)});
  Input::BeginFrame();
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 100));
  Input::SetMousePosition({3, 4});
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(3, 4));
}

TEST_F(PointerTest, TheWheelsPinchIsNoPress) {
  Input::SetMousePosition({200, 200});
  Touch a = Finger({280, 200}, TouchPhase::Began, 0), b = Finger({120, 200}, TouchPhase::Began, 1);
  a.fromWheel = b.fromWheel = true;
  Input::SetTouches({a, b});
  EXPECT_EQ(Flags(), "---");
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(200, 200));
  Input::BeginFrame();
  a.phase = b.phase = TouchPhase::Ended;
  Input::SetTouches({a, b});
  EXPECT_EQ(Flags(), "---");
}

TEST_F(PointerTest, ATapWithinOneFrameIsBothPressAndRelease) {
  Input::SetMouseButton(0, true);
  Input::SetMouseButton(0, false);
  EXPECT_EQ(Flags(), "D-U");
}

}  // namespace
}  // namespace mimbelu
