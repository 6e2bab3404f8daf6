/*
 * Keeps one shared record of input that the platform side fills and the game-side getters read.
 * BeginFrame clears what belongs to a single frame, so it has to run before that frame's reports
 * arrive. The setters then derive the down and up edges by comparing each report with the held
 * state. The pointer functions merge the first touch not made by the wheel with mouse button 0,
 * and compare the result with the end of the previous frame.
 */
#include "engine/input/Input.h"

#include <array>

namespace mimbelu {
namespace {
struct State {
  std::vector<Touch> touches;
  glm::vec2 mouse{0.0f};
  glm::vec2 mouseAtFrameStart{0.0f};
  bool mouseKnown = false;
  std::array<bool, 3> held{};
  std::array<bool, 3> down{};
  std::array<bool, 3> up{};
  float scroll = 0;
  std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{};
  std::array<bool, static_cast<size_t>(Key::Count)> keyDown{};
  std::array<bool, static_cast<size_t>(Key::Count)> keyUp{};
  std::string text;
  glm::vec2 pointer{0.0f};     // where the primary pointer was last seen
  bool pointerWasHeld = false;  // at the end of the last frame
  int width = 1366;
  int height = 768;
};
// A function-local static is built on first use, so a call from another file's static initializer
// still finds it constructed.
State& S() {
  static State s;
  return s;
}
// Returned by reference for an index out of range. Its phase is the default Began, so callers must
// check touchCount() and not the phase.
const Touch kNoTouch{};
// Key::Count is the length of the key arrays and not a valid index into them.
size_t K(Key k) { return static_cast<size_t>(k); }
bool ValidButton(int b) { return b >= 0 && b < 3; }

// The result points into the touches vector, so it is good only until SetTouches or BeginFrame
// changes that vector.
const Touch* PrimaryTouch() {
  for (const Touch& t : S().touches)
    if (!t.fromWheel) return &t;
  return nullptr;
}
bool Lifted(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
// A lifted touch stays in the list for its last frame but no longer counts as held.
bool PointerHeld() {
  const Touch* t = PrimaryTouch();
  return (t && !Lifted(*t)) || S().held[0];
}
}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
const Touch& Input::GetTouch(int i) {
  return i >= 0 && i < touchCount() ? S().touches[static_cast<size_t>(i)] : kNoTouch;
}
const std::vector<Touch>& Input::touches() { return S().touches; }
glm::vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && S().held[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().down[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().up[b]; }
float Input::mouseScrollDelta() { return S().scroll; }
glm::vec2 Input::mouseDelta() { return S().mouse - S().mouseAtFrameStart; }

glm::vec2 Input::pointerPosition() {
  const Touch* t = PrimaryTouch();
  return t ? t->position : S().pointer;
}
bool Input::GetPointer() { return PointerHeld(); }
bool Input::GetPointerDown() {
  const Touch* t = PrimaryTouch();
  // The last term catches a touch whose first report is already past Began, such as Moved.
  return (t && t->phase == TouchPhase::Began) || S().down[0] || (PointerHeld() && !S().pointerWasHeld);
}
bool Input::GetPointerUp() {
  const Touch* t = PrimaryTouch();
  // The last term catches a touch that dropped out of the list without ever reporting Ended.
  return (t && Lifted(*t)) || S().up[0] || (!PointerHeld() && S().pointerWasHeld);
}
bool Input::GetKey(Key k) { return S().keyHeld[K(k)]; }
bool Input::GetKeyDown(Key k) { return S().keyDown[K(k)]; }
bool Input::GetKeyUp(Key k) { return S().keyUp[K(k)]; }
const std::string& Input::inputString() { return S().text; }

void Input::BeginFrame() {
  State& s = S();
  // Read this and the pointer position before the ended touches are erased; afterwards a second
  // finger would be taken for the primary one.
  s.pointerWasHeld = PointerHeld();
  s.mouseAtFrameStart = s.mouse;
  if (const Touch* t = PrimaryTouch()) s.pointer = t->position;
  s.down = {};
  s.up = {};
  s.keyDown = {};
  s.keyUp = {};
  s.scroll = 0;
  s.text.clear();
  // Ended touches disappear; the others are stationary until the platform says otherwise.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
}

void Input::SetTouches(std::vector<Touch> touches) {
  S().touches = std::move(touches);
  if (const Touch* t = PrimaryTouch()) S().pointer = t->position;
}
void Input::SetMousePosition(glm::vec2 p) {
  S().mouse = p;
  if (!S().mouseKnown) {
    S().mouseAtFrameStart = p;
    S().mouseKnown = true;
  }
  // While a finger is down it is the pointer; the mouse takes over once it is lifted.
  const Touch* t = PrimaryTouch();
  if (!t || t->fromMouse) S().pointer = p;
}
void Input::SetMouseButton(int b, bool isDown) {
  if (!ValidButton(b)) return;
  State& s = S();
  // Edges come only from a change, so a repeated press report sets nothing. A press and release
  // within one frame leaves both edges set and held false.
  if (isDown && !s.held[b]) s.down[b] = true;
  if (!isDown && s.held[b]) s.up[b] = true;
  s.held[b] = isDown;
}
void Input::AddScroll(float steps) { S().scroll += steps; }
void Input::SetKey(Key k, bool isDown) {
  State& s = S();
  if (isDown && !s.keyHeld[K(k)]) s.keyDown[K(k)] = true;
  if (!isDown && s.keyHeld[K(k)]) s.keyUp[K(k)] = true;
  s.keyHeld[K(k)] = isDown;
}
void Input::AddText(const std::string& utf8) { S().text += utf8; }
void Input::Reset() {
  // Assigning a fresh State would put the window size back to its defaults. The mouse position
  // becomes unknown again, so the next report gives no delta.
  const int w = S().width, h = S().height;
  S() = State{};
  S().width = w;
  S().height = h;
}

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int w, int h) {
  S().width = w;
  S().height = h;
}
float Screen::dpi() { return 96.0f; }

}  // namespace mimbelu
