#pragma once
// Input for one frame: touches, mouse, wheel and keys. The platform layer (SDL window or the
// scenario runner) fills it before the frame; game code only reads it.
//
//   if (Input::touchCount() > 0) { const Touch& t = Input::GetTouch(0); ... }
//   if (Input::GetKeyDown(Key::Escape)) ...
//   if (Input::GetPointerUp()) Drop(Input::pointerPosition());   // finger or mouse alike
// Screen coordinates are pixels with the origin at the bottom-left, y up (as the content's
// scripts expect); Screen::width()/height() give the window size.
#include <string>
#include <vector>
#include <glm/vec2.hpp>

namespace mimbelu {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
  // Made up by the platform layer rather than a real finger: the held left mouse button
  // (fromMouse) or the two fingers of the wheel's pinch (fromWheel).
  bool fromMouse = false;
  bool fromWheel = false;
};

// LeftAlt and LeftControl are modifiers: held while the key is, whatever else is pressed.
enum class Key { Escape, Return, Backspace, Delete, Left, Right, Home, End, Tab, F1, F11, Space, LeftAlt, LeftControl, Count };

class Input {
public:
  static int touchCount();
  static const Touch& GetTouch(int index);
  static const std::vector<Touch>& touches();

  static glm::vec2 mousePosition();
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonDown(int button);  // pressed this frame
  static bool GetMouseButtonUp(int button);    // released this frame
  static float mouseScrollDelta();             // wheel steps this frame, up positive
  // How far the mouse moved this frame, in pixels (y up); zero until its position is first known,
  // so the first report of a position is no jump from the corner.
  static glm::vec2 mouseDelta();

  // The primary pointer: the first touch (the wheel's pinch aside) while there is one, else the
  // mouse. Its position stays where it was last seen after a finger lifts. A finger that ends,
  // is cancelled or vanishes without an end counts as released, as does mouse button 0.
  static glm::vec2 pointerPosition();
  static bool GetPointer();      // held
  static bool GetPointerDown();  // pressed this frame
  static bool GetPointerUp();    // released this frame

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // UTF-8 text typed this frame.
  static const std::string& inputString();

  // ---- the platform side ----
  // Starts a new frame: "down"/"up" edges, deltas and typed text from the last frame clear.
  static void BeginFrame();
  static void SetTouches(std::vector<Touch> touches);
  static void SetMousePosition(glm::vec2 p);
  static void SetMouseButton(int button, bool down);
  static void AddScroll(float steps);
  static void SetKey(Key key, bool down);
  static void AddText(const std::string& utf8);
  static void Reset();
};

class Screen {
public:
  static int width();
  static int height();
  static void SetSize(int width, int height);
  static float dpi();
};

}  // namespace mimbelu
