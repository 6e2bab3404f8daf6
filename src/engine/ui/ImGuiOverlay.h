#pragma once
// ImGuiOverlay: Dear ImGui over the game, for developer overlays and small immediate-mode
// controls (the vitals' debug overlay, the camera tilt slider).
//
//   ImGuiOverlay::Add(this, [this] {              // runs every frame while `this` lives
//     if (!GUI) return;
//     ImGui::SetNextWindowPos({120, 0});
//     ImGui::Begin("Gordura"); ImGui::SliderFloat("##g", &gordura, -100, 100); ImGui::End();
//   });
// With a window, ImGui uses its SDL2 and OpenGL3 backends: it sees SDL events before the game
// (an event it wants — the pointer over one of its windows, typing into one of its fields — is
// consumed and never reaches Input, so the game and the interface canvas do not react to it),
// and it draws after the scene and the canvas. Headless (tests, the runner), the drawers still
// run every frame on a context fed from Input, and nothing is drawn.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

struct ImGuiContext;
union SDL_Event;

namespace mimbelu {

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

  void Draw() override;

private:
  void Build(bool windowed);
  Event<> drawers_;
  ImGuiContext* context_ = nullptr;
  bool windowed_ = false;
  int eventHook_ = 0, drawHook_ = 0;
  int frames_ = 0;
};

}  // namespace mimbelu
