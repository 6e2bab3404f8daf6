#include "engine/ui/ImGuiOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/input/Input.h"
#include "engine/platform/Window.h"

namespace mimbelu {

ImGuiOverlay::ImGuiOverlay() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  Window* w = Window::Current();
  if (w && w->sdlWindow() && w->glContext()) {
    windowed_ = ImGui_ImplSDL2_InitForOpenGL(w->sdlWindow(), w->glContext()) && ImGui_ImplOpenGL3_Init("#version 330");
    if (windowed_) {
      eventHook_ = w->AddEventHook([this](const SDL_Event& e) { return Consumes(e); });
      drawHook_ = w->AddPostDrawHook([this] { Build(true); });
    }
  }
  if (!windowed_) {
    unsigned char* pixels = nullptr;
    int fw = 0, fh = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &fw, &fh);  // headless: the atlas is built, never uploaded
  }
  if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiOverlay::~ImGuiOverlay() {
  ImGui::SetCurrentContext(context_);
  if (windowed_) {
    if (Window* w = Window::Current()) {
      w->RemoveEventHook(eventHook_);
      w->RemovePostDrawHook(drawHook_);
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
  }
  ImGui::DestroyContext(context_);
}

EventToken ImGuiOverlay::Add(const Object* owner, std::function<void()> draw) {
  Scene* s = Scene::Active();
  return s ? s->System<ImGuiOverlay>().AddDrawer(owner, std::move(draw)) : 0;
}

EventToken ImGuiOverlay::AddDrawer(const Object* owner, std::function<void()> draw) {
  return owner ? drawers_.Subscribe(owner, std::move(draw)) : drawers_.Subscribe(std::move(draw));
}

bool ImGuiOverlay::Consumes(const SDL_Event& e) {
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  if (windowed_) ImGui_ImplSDL2_ProcessEvent(&e);
  // The capture flags come from the last built frame: what ImGui hovers, holds or edits.
  const ImGuiIO& io = ImGui::GetIO();
  bool consumed = false;
  switch (e.type) {
    case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
      consumed = io.WantCaptureMouse;
      break;
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT:
      consumed = io.WantCaptureKeyboard;
      break;
    default:
      break;
  }
  ImGui::SetCurrentContext(prev);
  return consumed;
}

bool ImGuiOverlay::wantsMouse() const {
  ImGui::SetCurrentContext(context_);
  return ImGui::GetIO().WantCaptureMouse;
}
bool ImGuiOverlay::wantsKeyboard() const {
  ImGui::SetCurrentContext(context_);
  return ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiOverlay::Draw() {
  if (!windowed_) Build(false);
}

void ImGuiOverlay::Build(bool windowed) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (windowed) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
  } else {
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const float dt = scene().time().deltaTime;
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    const glm::vec2 m = Input::mousePosition();
    io.MousePos = ImVec2(m.x, static_cast<float>(Screen::height()) - m.y);  // ImGui's y runs down
    io.MouseDown[0] = Input::GetMouseButton(0);
  }
  ImGui::NewFrame();
  Scene::Guard("overlay", nullptr, [&] { drawers_.Raise(); });
  ImGui::Render();
  if (windowed) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  ++frames_;
}

}  // namespace mimbelu
