/*
 * Turns SDL events into the mouse, key, text, scroll and touch state held by Input. A frame runs
 * as BeginFrame, then Handle for each event, then EndFrame, which publishes the touches; calling
 * BeginFrame after the events would wipe their phases and deltas. Touches come from real fingers,
 * from the left mouse button, or from wheel turns played back as a two-finger pinch, and only one
 * of these sources is published per frame. Positions are in screen pixels with y growing upwards.
 */
#include "engine/platform/InputMapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace mimbelu {

namespace {
// Distance between the two pinch touches in screen pixels, so each starts 80 from the mouse. The
// minimum keeps them from meeting or crossing while the pinch closes.
constexpr float kPinchStartGap = 160.0f;
constexpr float kPinchMinGap = 20.0f;
}

void InputMapper::SetScreenSize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

void InputMapper::SetWindowSize(int width, int height) {
  // Zero is allowed here, unlike for the screen size, and makes ToScreen fall back to a scale of
  // 1.
  windowWidth_ = std::max(0, width);
  windowHeight_ = std::max(0, height);
}

// Scales window units to screen pixels and flips y, which SDL counts from the top. With an 800x600
// window and a 1600x1200 screen, (200, 150) becomes (400, 900).
glm::vec2 InputMapper::ToScreen(int x, int y) const {
  const float sx = windowWidth_ > 0 ? static_cast<float>(width_) / static_cast<float>(windowWidth_) : 1.0f;
  const float sy = windowHeight_ > 0 ? static_cast<float>(height_) / static_cast<float>(windowHeight_) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy};
}

// Leaves out untouched when it returns false, so callers must test the result before reading the
// key. Android's back button counts as Escape.
bool InputMapper::MapKey(SDL_Keycode code, Key& out) {
  switch (code) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: out = Key::Escape; return true;
    case SDLK_RETURN: case SDLK_KP_ENTER: out = Key::Return; return true;
    case SDLK_BACKSPACE: out = Key::Backspace; return true;
    case SDLK_DELETE: out = Key::Delete; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_HOME: out = Key::Home; return true;
    case SDLK_END: out = Key::End; return true;
    case SDLK_TAB: out = Key::Tab; return true;
    case SDLK_F1: out = Key::F1; return true;
    case SDLK_F11: out = Key::F11; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_LALT: out = Key::LeftAlt; return true;
    case SDLK_LCTRL: out = Key::LeftControl; return true;
    default: return false;
  }
}

// Finds the lowest id not in use: with 0 and 2 taken it gives 1. The loop ends because n fingers
// can block at most n ids. A finger that ended this frame keeps its id until the next BeginFrame.
int InputMapper::FreeId() const {
  for (int id = 0;; ++id) {
    const bool used = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch.fingerId == id; });
    if (!used) return id;
  }
}

void InputMapper::BeginFrame() {
  // What ended last frame is gone; what stays is stationary until an event moves it.
  std::erase_if(fingers_, [](const Finger& f) { return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled; });
  for (auto& f : fingers_) {
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = {0, 0};
  }
  if (mouseTouchLive_) {
    if (mouseTouch_.phase == TouchPhase::Ended || mouseTouch_.phase == TouchPhase::Canceled) {
      // Dropped one frame late, so that the final phase is published once first.
      mouseTouchLive_ = false;
    } else {
      mouseTouch_.phase = TouchPhase::Stationary;
      mouseTouch_.deltaPosition = {0, 0};
    }
  }
  // Both pinch touches change phase together, so looking at the first is enough.
  if (pinchLive_ && (pinch_[0].phase == TouchPhase::Ended || pinch_[0].phase == TouchPhase::Canceled)) pinchLive_ = false;
}

void InputMapper::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_FINGERDOWN: {
      Finger f;
      f.sdl = e.tfinger.fingerId;
      f.touch.fingerId = FreeId();
      // SDL gives finger positions as fractions of the window with y downwards: (0.5, 0.25) on an
      // 800x600 screen becomes (400, 450).
      f.touch.position = {e.tfinger.x * width_, (1.0f - e.tfinger.y) * height_};
      f.touch.phase = TouchPhase::Began;
      fingers_.push_back(f);
      // A real finger takes over from the mouse.
      if (mouseTouchLive_ && mouseTouch_.phase != TouchPhase::Ended) mouseTouch_.phase = TouchPhase::Canceled;
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      for (auto& f : fingers_) {
        // Skipping ended fingers matters if SDL reuses an id within the frame: later events then
        // reach only the new finger.
        if (f.sdl != e.tfinger.fingerId || f.touch.phase == TouchPhase::Ended) continue;
        const glm::vec2 p(e.tfinger.x * width_, (1.0f - e.tfinger.y) * height_);
        // Adds up, since several motion events can arrive in one frame; the sum is the whole move
        // since the frame began.
        f.touch.deltaPosition += p - f.touch.position;
        f.touch.position = p;
        // Lifting overrides the current phase, while a finger that came down this frame stays
        // Began even if it has moved.
        if (e.type == SDL_FINGERUP) f.touch.phase = TouchPhase::Ended;
        else if (f.touch.phase != TouchPhase::Began) f.touch.phase = TouchPhase::Moved;
      }
      break;
    case SDL_MOUSEMOTION: {
      // SDL also reports touches as mouse events under this id; the finger events cover them
      // already, so they would count twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const glm::vec2 p = ToScreen(e.motion.x, e.motion.y);
      Input::SetMousePosition(p);
      if (mouseTouchLive_ && mouseDown_) {
        mouseTouch_.deltaPosition += p - mouseTouch_.position;
        mouseTouch_.position = p;
        // Only Stationary changes, so a touch that has just begun or been cancelled keeps its
        // phase.
        if (mouseTouch_.phase == TouchPhase::Stationary) mouseTouch_.phase = TouchPhase::Moved;
      }
      mouse_ = p;
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      const glm::vec2 p = ToScreen(e.button.x, e.button.y);
      mouse_ = p;
      Input::SetMousePosition(p);
      if (button >= 0) Input::SetMouseButton(button, down);
      // Only the left button acts as a touch; the others stop here with position and button state
      // updated.
      if (button != 0) break;
      // Kept even when no mouse touch starts, because EndFrame holds back the pinch while the
      // button is down.
      mouseDown_ = down;
      if (down && fingers_.empty()) {
        mouseTouch_ = Touch{0, p, {0, 0}, TouchPhase::Began};
        mouseTouch_.fromMouse = true;
        mouseTouchLive_ = true;
      } else if (!down && mouseTouchLive_) {
        mouseTouch_.deltaPosition += p - mouseTouch_.position;
        mouseTouch_.position = p;
        mouseTouch_.phase = TouchPhase::Ended;
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float steps = static_cast<float>(e.wheel.y);
      // Undoes the inverted sign SDL reports under natural scrolling, so the same physical turn
      // gives the same direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      // A purely horizontal scroll ends here.
      if (steps == 0) break;
      Input::AddScroll(steps);
      const float dir = steps > 0 ? 1.0f : -1.0f;
      if (dir != pinchDir_) pinchFrames_ = 0;  // turning back starts a new pinch
      pinchDir_ = dir;
      // Steps in one direction queue up: two of them add twice pinchFramesPerStep frames, and
      // EndFrame uses up one per frame.
      pinchFrames_ += static_cast<int>(std::ceil(std::abs(steps))) * pinchFramesPerStep;
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k;
      if (MapKey(e.key.keysym.sym, k)) Input::SetKey(k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_TEXTINPUT:
      Input::AddText(e.text.text);
      break;
    default:
      break;
  }
}

void InputMapper::EndFrame() {
  // A finger that ended this frame is still in the list and counts as busy.
  const bool busy = !fingers_.empty() || mouseDown_;
  if (pinchFrames_ > 0 && !busy) {
    // The centre follows the mouse from frame to frame, but the deltas below carry only the change
    // of gap.
    const glm::vec2 c = mouse_;
    if (!pinchLive_) {
      pinchGap_ = kPinchStartGap;
      pinchLive_ = true;
      pinch_[0] = Touch{0, c + glm::vec2(pinchGap_ * 0.5f, 0), {0, 0}, TouchPhase::Began};
      pinch_[1] = Touch{1, c - glm::vec2(pinchGap_ * 0.5f, 0), {0, 0}, TouchPhase::Began};
      pinch_[0].fromWheel = pinch_[1].fromWheel = true;
    }
    // Both fingers move every frame, as the zoom gesture expects.
    const float next = std::max(kPinchMinGap, pinchGap_ + pinchDir_ * pinchPixelsPerFrame);
    // At the minimum gap a closing pinch would report no movement, so it reports half a pixel
    // instead: the gap stays 20, moved is -0.5, and the deltas are -0.25 and 0.25. In the normal
    // case a gap growing by 12 moves each touch 6 outwards.
    const float moved = next - pinchGap_ != 0 ? next - pinchGap_ : pinchDir_ * 0.5f;
    pinchGap_ = next;
    pinch_[0].position = c + glm::vec2(pinchGap_ * 0.5f, 0);
    pinch_[1].position = c - glm::vec2(pinchGap_ * 0.5f, 0);
    pinch_[0].deltaPosition = {moved * 0.5f, 0};
    pinch_[1].deltaPosition = {-moved * 0.5f, 0};
    pinch_[0].phase = pinch_[1].phase = TouchPhase::Moved;
    --pinchFrames_;
  } else if (pinchLive_) {
    // Running out of frames ends the pinch; a finger or the mouse button cancels it and drops the
    // frames still queued. It stays live until the next BeginFrame, so this last phase can still
    // be published.
    pinch_[0].phase = pinch_[1].phase = busy ? TouchPhase::Canceled : TouchPhase::Ended;
    pinch_[0].deltaPosition = pinch_[1].deltaPosition = {0, 0};
    pinchFrames_ = 0;
  }
  Publish();
}

void InputMapper::Publish() {
  std::vector<Touch> out;
  for (const auto& f : fingers_) out.push_back(f.touch);
  // The sources share ids, with the mouse touch using 0 and the pinch 0 and 1, so mixing them
  // would give two touches the same id.
  if (out.empty()) {
    if (pinchLive_) {
      out.push_back(pinch_[0]);
      out.push_back(pinch_[1]);
    } else if (mouseTouchLive_) {
      out.push_back(mouseTouch_);
    }
  }
  // With fingers down a cancelled mouse touch is left out: the fingers own the ids now.
  Input::SetTouches(std::move(out));
}

}  // namespace mimbelu
