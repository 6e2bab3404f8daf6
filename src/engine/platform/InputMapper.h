#pragma once
// InputMapper: turns SDL events into the frame's Input (touches, mouse, wheel, keys, text).
//
//   Input::BeginFrame();  mapper.BeginFrame();
//   while (SDL_PollEvent(&e)) mapper.Handle(e);
//   mapper.EndFrame();                       // publishes the touches
//
// Touches: real touch-screen fingers (SDL_FINGER*) are touches with ids 0, 1, ... in the order
// they landed. With no real finger down, the primary (left) mouse button is touch 0: pressing
// begins it, moving while held moves it, releasing ends it — so one-finger play works with a
// mouse. Mouse events SDL synthesises from touches are ignored (the fingers already count).
//
// The wheel is the two-finger zoom. Each wheel step plays a short synthetic pinch: for
// `pinchFramesPerStep` frames two touches (ids 0 and 1) centred on the mouse move apart (wheel
// up, zoom in) or together (wheel down, zoom out) by `pinchPixelsPerFrame` a frame, both in phase
// Moved, then end. A camera that reads the change of the finger-to-finger distance therefore
// zooms as with real fingers. Input::mouseScrollDelta() still reports the raw wheel steps. The
// pinch never replaces real fingers nor a held mouse button.
//
// Screen coordinates are Input's: drawable pixels, origin bottom-left. SetScreenSize gives the
// drawable size, SetWindowSize the window size SDL reports mouse positions in (smaller on
// high-DPI screens; mouse y is top-down, fingers 0..1). The touches made up from the mouse are
// marked fromMouse (the held button) or fromWheel (the pinch).
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

// SDL's types by name only (the same declarations SDL makes, so the two agree wherever both
// are seen): the mapper's users need not see SDL's headers.
typedef union SDL_Event SDL_Event;
typedef std::int32_t SDL_Keycode;
typedef std::int64_t SDL_FingerID;

namespace mimbelu {

class InputMapper {
public:
  int pinchFramesPerStep = 6;
  float pinchPixelsPerFrame = 10.0f;

  void SetScreenSize(int width, int height);
  // The window's size in the units of SDL's mouse events; until set, the screen size.
  void SetWindowSize(int width, int height);
  void BeginFrame();
  void Handle(const SDL_Event& e);
  void EndFrame();
  // The SDL key code as one of Input's keys; false when the game has no use for it.
  static bool MapKey(SDL_Keycode code, Key& out);

private:
  struct Finger {
    SDL_FingerID sdl = 0;
    Touch touch;
  };
  glm::vec2 ToScreen(int x, int y) const;
  int FreeId() const;
  void Publish();

  int width_ = 1366, height_ = 768;
  int windowWidth_ = 0, windowHeight_ = 0;  // 0: as the screen
  std::vector<Finger> fingers_;  // real touches
  bool mouseDown_ = false;
  Touch mouseTouch_;
  bool mouseTouchLive_ = false;
  glm::vec2 mouse_{0.0f};
  int pinchFrames_ = 0;
  float pinchDir_ = 0;
  float pinchGap_ = 0;
  bool pinchLive_ = false;
  Touch pinch_[2];
};

}  // namespace mimbelu
