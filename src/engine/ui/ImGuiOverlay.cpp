#include "engine/ui/ImGuiOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GLRenderer.h"

namespace mimbelu {
namespace {
// The overlay whose drawers are running (NoteItem records into it).
ImGuiOverlay* g_building = nullptr;
}  // namespace

ImGuiOverlay::ImGuiOverlay() {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  // The atlas is built now, so frames can be made before any renderer uploads it.
  unsigned char* pixels = nullptr;
  int fw = 0, fh = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &fw, &fh);
  if (previous) ImGui::SetCurrentContext(previous);
}

ImGuiOverlay::~ImGuiOverlay() {
  ImGui::SetCurrentContext(context_);
  if (rendering_) {
    // The backends' GL objects can only go while their window (and context) still stands.
    if (Window* w = Window::Current(); w && w == window_) {
      w->RemoveEventHook(eventHook_);
      w->RemovePostDrawHook(drawHook_);
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
    } else {
      ImGui::GetIO().BackendRendererUserData = nullptr;
      ImGui::GetIO().BackendPlatformUserData = nullptr;
    }
  }
  if (g_building == this) g_building = nullptr;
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
  if (windowEvents_) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_MOUSEMOTION) {
      eventMouse_ = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
    } else if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.button == SDL_BUTTON_LEFT) {
      eventMouse_ = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      eventButton_ = e.type == SDL_MOUSEBUTTONDOWN;
      eventPressed_ = eventPressed_ || eventButton_;
    }
  }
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

void ImGuiOverlay::NoteItem(const std::string& name, OverlayItem item) {
  if (g_building) g_building->items_[name] = std::move(item);
}

const OverlayItem* ImGuiOverlay::Item(std::string_view name) const {
  auto it = lastItems_.find(name);
  return it == lastItems_.end() ? nullptr : &it->second;
}

// The window may open after the scene (the runner opens one for its first picture): the
// renderer is built the first frame the scene draws into one, not once for all at creation.
void ImGuiOverlay::StartDrawingWhenWindowed() {
  if (rendering_) return;
  Window* w = Window::Current();
  const GLRenderer* renderer = scene().FindSystem<GLRenderer>();
  if (!w || !w->sdlWindow() || !w->glContext() || !renderer || !renderer->ok()) return;
  ImGui::SetCurrentContext(context_);
  if (!ImGui_ImplSDL2_InitForOpenGL(w->sdlWindow(), w->glContext())) {
    Log::Warning("the developer overlay could not use the window; it is not drawn");
    window_ = w;  // no second try every frame
    rendering_ = false;
    return;
  }
  if (!ImGui_ImplOpenGL3_Init("#version 330")) {
    ImGui_ImplSDL2_Shutdown();
    Log::Warning("the developer overlay could not draw with OpenGL; it is not drawn");
    window_ = w;
    return;
  }
  window_ = w;
  rendering_ = true;
  // The hooks are the window's, shared by every scene drawn in it: each overlay answers only
  // for its own scene, the one running.
  eventHook_ = w->AddEventHook([this](const SDL_Event& e) {
    if (Scene::Active() != &scene()) return false;
    windowEvents_ = true;  // the window's events are polled: the player's own mouse and keys
    return Consumes(e);
  });
  drawHook_ = w->AddPostDrawHook([this] {
    if (Scene::Active() == &scene()) Build(true);
  });
}

void ImGuiOverlay::Draw() {
  builtThisFrame_ = false;
  if (!window_) StartDrawingWhenWindowed();
  // Drawing, the frame is built after the scene (the post-draw hook); otherwise now.
  if (!rendering_) Build(false);
}

void ImGuiOverlay::EndOfFrame() {
  // A renderer that skipped its post-draw hook this frame: the drawers still run once.
  if (!builtThisFrame_) Build(false);
}

void ImGuiOverlay::Build(bool render) {
  if (builtThisFrame_) return;
  builtThisFrame_ = true;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (render) ImGui_ImplOpenGL3_NewFrame();
  if (render && windowEvents_) {
    ImGui_ImplSDL2_NewFrame();
    if (eventMouse_) {
      io.MousePos = ImVec2(eventMouse_->x, eventMouse_->y);
      // A click shorter than a frame still counts as held for one.
      io.MouseDown[0] = eventButton_ || eventPressed_;
      eventPressed_ = false;
    }
  } else {
    io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (render && window_ && Screen::width() > 0 && Screen::height() > 0) {
      const glm::ivec2 d = window_->drawableSize();
      io.DisplayFramebufferScale = ImVec2(static_cast<float>(d.x) / Screen::width(),
                                          static_cast<float>(d.y) / Screen::height());
    }
    const float dt = scene().time().deltaTime;
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    if (pointer_) {
      io.MousePos = ImVec2(pointer_->position.x, pointer_->position.y);
      io.MouseDown[0] = pointer_->down;
    } else {
      const glm::vec2 m = Input::pointerPosition();
      io.MousePos = ImVec2(m.x, static_cast<float>(Screen::height()) - m.y);  // ImGui's y runs down
      io.MouseDown[0] = Input::GetPointer();
    }
  }
  ImGui::NewFrame();
  items_.clear();
  ImGuiOverlay* outer = g_building;
  g_building = this;
  Scene::Guard("overlay", nullptr, [&] { drawers_.Raise(); });
  g_building = outer;
  lastItems_.swap(items_);
  ImGui::Render();
  if (render) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  ++frames_;
}

}  // namespace mimbelu
