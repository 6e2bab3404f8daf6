// The mouse's motion of a frame, as the free orbit camera reads it, and the modifier keys it
// holds for zooming.
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace mimbelu {
namespace {

// Feeds mouse positions and key changes into the static Input state and checks what a frame reads
// back. BeginFrame starts each step: it zeroes the motion and ends the pressed-this-frame flags,
// while held keys and the last position carry over.
class MouseMotionTest : public ::testing::Test {
protected:
  void SetUp() override { Input::Reset(); }
  // The modifier test ends with LeftAlt still held, and static state would keep it down for
  // whatever runs next.
  void TearDown() override { Input::Reset(); }
};

TEST_F(MouseMotionTest, TheDeltaIsTheMotionSinceTheFrameBegan) {
  Input::BeginFrame();
  Input::SetMousePosition({300, 200});
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0)) << "the first position known is no jump from the corner";
  Input::BeginFrame();
  Input::SetMousePosition({310, 195});
  Input::SetMousePosition({325, 190});  // several motion events in one frame add up
  // Measured from (300, 200), where the previous frame ended: 10 + 15 in x, -5 - 5 in y.
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(25, -10));
  Input::BeginFrame();
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0)) << "a still mouse";
  Input::SetMousePosition({320, 190});
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(-5, 0));
  Input::Reset();
  // Were (320, 190) still remembered, this would read as a motion of (380, 510).
  Input::SetMousePosition({700, 700});
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0)) << "after a reset the position is unknown again";
}

TEST_F(MouseMotionTest, ModifiersStayHeldWhileOtherKeysComeAndGo) {
  Input::BeginFrame();
  Input::SetKey(Key::LeftAlt, true);
  Input::SetKey(Key::LeftControl, true);
  EXPECT_TRUE(Input::GetKeyDown(Key::LeftAlt));
  Input::BeginFrame();
  Input::SetKey(Key::Space, true);
  Input::SetKey(Key::Space, false);
  EXPECT_TRUE(Input::GetKey(Key::LeftAlt));
  EXPECT_TRUE(Input::GetKey(Key::LeftControl));
  EXPECT_FALSE(Input::GetKeyDown(Key::LeftAlt)) << "pressed once, held since";
  Input::BeginFrame();
  Input::SetKey(Key::LeftControl, false);
  EXPECT_TRUE(Input::GetKeyUp(Key::LeftControl));
  EXPECT_TRUE(Input::GetKey(Key::LeftAlt));
  EXPECT_FALSE(Input::GetKey(Key::LeftControl));
}

}  // namespace
}  // namespace mimbelu
