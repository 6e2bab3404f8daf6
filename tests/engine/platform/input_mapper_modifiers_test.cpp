// The free orbit camera's inputs from SDL: the left Alt and Control keys and the mouse's motion
// in pixels, scaled from window units like the position.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/platform/InputMapper.h"

namespace mimbelu {
namespace {

// Feeds hand-made SDL events through an InputMapper and checks what Input then reports for
// modifier keys and mouse motion. GoogleTest builds a new fixture, and so a new mapper, for each
// test, but Input is static state, so it is reset on both sides of a test. Frame plays one frame
// in a fixed order: Input opens it, then the mapper, then the events are handled, and EndFrame
// closes it before anything is checked.
class InputMapperModifiersTest : public ::testing::Test {
protected:
  InputMapper mapper;
  void SetUp() override {
    Input::Reset();
    mapper.SetScreenSize(800, 600);
  }
  void TearDown() override { Input::Reset(); }
  void Frame(std::initializer_list<SDL_Event> events) {
    Input::BeginFrame();
    mapper.BeginFrame();
    for (const auto& e : events) mapper.Handle(e);
    mapper.EndFrame();
  }
  static SDL_Event KeyEvent(bool down, SDL_Keycode code) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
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
};

TEST_F(InputMapperModifiersTest, LeftAltAndControlAreHeldModifiersAndTheRightOnesAreNot) {
  Frame({KeyEvent(true, SDLK_LALT), KeyEvent(true, SDLK_LCTRL), KeyEvent(true, SDLK_RALT), KeyEvent(true, SDLK_RCTRL)});
  EXPECT_TRUE(Input::GetKey(Key::LeftAlt));
  EXPECT_TRUE(Input::GetKey(Key::LeftControl));
  Key k;
  EXPECT_FALSE(InputMapper::MapKey(SDLK_RALT, k)) << "the right-hand keys play no part";
  EXPECT_FALSE(InputMapper::MapKey(SDLK_RCTRL, k));
  Frame({});
  EXPECT_TRUE(Input::GetKey(Key::LeftAlt)) << "held across frames with no new event";
  // Only the left Alt goes up here, so Control must stay held: releasing one modifier leaves the
  // other alone.
  Frame({KeyEvent(false, SDLK_LALT)});
  EXPECT_FALSE(Input::GetKey(Key::LeftAlt));
  EXPECT_TRUE(Input::GetKeyUp(Key::LeftAlt));
  EXPECT_TRUE(Input::GetKey(Key::LeftControl));
}

TEST_F(InputMapperModifiersTest, MouseMotionIsInScreenPixelsWithYUp) {
  mapper.SetWindowSize(400, 300);  // a high-DPI window: two pixels per window unit
  // Sets the starting position, so the next frame's delta is measured from (100, 100) and not from
  // wherever the pointer began.
  Frame({Motion(100, 100)});
  // Both motions add up: 20 units right and 10 up, doubled to (40, 20).
  Frame({Motion(110, 100), Motion(120, 90)});
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(40, 20)) << "right and up, in drawable pixels";
  Frame({Motion(130, 90, SDL_TOUCH_MOUSEID)});
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0)) << "motion made up from a finger is no mouse motion";
}

}  // namespace
}  // namespace mimbelu
