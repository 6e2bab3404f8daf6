#pragma once
// Input for one frame: touches, mouse, wheel and keys. The platform layer (SDL window or the
// scenario runner) fills it before the frame; game code only reads it.
//
//   if (Input::touchCount() > 0) { const Touch& t = Input::GetTouch(0); ... }
//   if (Input::GetKeyDown(Key::Escape)) ...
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
};

enum class Key { Escape, Return, Backspace, Delete, Left, Right, Home, End, Tab, F1, F11, Space, Count };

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
