#pragma once
// ImGuiOverlay: Dear ImGui over the game, for developer overlays and small immediate-mode
// controls (the vitals' debug overlay, the camera tilt slider).
//
//   ImGuiOverlay::Add(this, [this] {              // runs every frame while `this` lives
//     if (!GUI) return;
//     ImGui::SetNextWindowPos({120, 0});
//     ImGui::Begin("Gordura"); ImGui::SliderFloat("##g", &gordura, -100, 100); ImGui::End();
//   });
// Game code, which sees no ImGui header, draws through engine/ui/OverlayGui.h.
//
// The drawers run once a frame, whether or not anything is drawn. The overlay draws as soon as
// its scene draws into a window (the game's window, a screenshot's hidden window opened later
// on): from then on it is built after the scene and the canvas, so it is in every frame shown
// or captured. Without one (headless tests, the runner before its first picture) nothing is
// drawn.
// Its pointer: while the window's events reach it (the game's own window), it sees SDL events
// before the game — an event it wants (the pointer over one of its windows, typing into one of
// its fields) is consumed and never reaches Input, so the game does not react to it. Otherwise
// it reads Input's primary pointer (mouse or first touch), or the pointer a script gave it
// alone with SetPointer.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <glm/vec2.hpp>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

struct ImGuiContext;
union SDL_Event;

namespace mimbelu {

class Window;

// Where a named widget was drawn in the last frame, in screen pixels from the top-left (as
// ImGui counts), with what it showed. A slider also gives its range and the x of each end of
// its track (the pointer there picks `low` or `high`).
struct OverlayItem {
  glm::vec2 min{0}, max{0};
  std::string text;
  bool slider = false;
  float low = 0, high = 0;
  float trackLow = 0, trackHigh = 0;
};

// A pointer for the overlay alone, from the top-left of the screen.
struct OverlayPointer {
  glm::vec2 position{0};
  bool down = false;
};

class ImGuiOverlay : public SceneSystem {
public:
  ImGuiOverlay();
  ~ImGuiOverlay() override;
  int order() const override { return 60; }  // after the canvas lists, before the renderer

  // Adds a drawer to the active scene's overlay; it is dropped when `owner` is destroyed.
  static EventToken Add(const Object* owner, std::function<void()> draw);
  EventToken AddDrawer(const Object* owner, std::function<void()> draw);
  void RemoveDrawer(EventToken token) { drawers_.Unsubscribe(token); }

  // Whether a platform event belongs to the overlay (the window's event hook asks before the
  // game's input sees it): pointer events while ImGui hovers or holds the pointer, keys and
  // typed text while one of its fields has the keyboard.
  bool Consumes(const SDL_Event& e);
  bool wantsMouse() const;
  bool wantsKeyboard() const;
  // Frames built so far (drawers ran).
  int frames() const { return frames_; }
  // Whether the overlay draws (its scene draws into a window).
  bool drawing() const { return rendering_; }

  // Drawers record their widgets by name (OverlayGui does it for every widget); the record of
  // the last frame built is kept until the next one. Null for a name not drawn then.
  static void NoteItem(const std::string& name, OverlayItem item);
  const OverlayItem* Item(std::string_view name) const;
  // Gives the overlay a pointer of its own instead of Input's, as the window's event hook does
  // for the pointer over an overlay window; nullopt gives Input's back. Ignored while the
  // window's events feed it.
  void SetPointer(std::optional<OverlayPointer> pointer) { pointer_ = pointer; }

  void Draw() override;
  void EndOfFrame() override;

private:
  void StartDrawingWhenWindowed();
  void Build(bool render);
  Event<> drawers_;
  ImGuiContext* context_ = nullptr;
  Window* window_ = nullptr;   // the window drawn into, once there is one
  bool rendering_ = false;     // the OpenGL3 backend is up and the post-draw hook added
  bool windowEvents_ = false;  // the window's event hook has been called: SDL feeds the input
  bool builtThisFrame_ = false;
  int eventHook_ = 0, drawHook_ = 0;
  int frames_ = 0;
  std::optional<OverlayPointer> pointer_;
  // The window's mouse as its events told it: SDL's own polled state loses the pointer while a
  // drag holds it on some desktops (no window manager, a grab), and a slider would stop there.
  std::optional<glm::vec2> eventMouse_;
  bool eventButton_ = false, eventPressed_ = false;
  std::map<std::string, OverlayItem, std::less<>> items_, lastItems_;
};

}  // namespace mimbelu
