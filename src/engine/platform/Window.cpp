/*
 * Owns SDL's video subsystem, the window and its OpenGL context, and passes polled events through
 * the hooks, the window's own handling and then the input mapper. Open acquires these in that
 * order and gives back what it had taken when a later step fails, so a non-null window_ means a
 * complete window, which is the test Close and the other methods rely on. PollEvents also keeps
 * Screen and the mapper informed of the sizes that coordinates are converted with.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <string>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/InputMapper.h"

namespace mimbelu {

namespace {
// The window opened last. Close clears it only when it still names the window being closed, so
// closing an older one leaves the newer one current.
Window* g_current = nullptr;
}

bool Window::ShowMessage(const std::string& title, const std::string& message, bool error) {
  const Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_WARNING;
  SDL_Window* parent = Current() ? Current()->sdlWindow() : nullptr;
  return SDL_ShowSimpleMessageBox(flags, title.c_str(), message.c_str(), parent) == 0;
}

Window* Window::Current() { return g_current; }

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& o) {
  // A second call on an open window succeeds without looking at the new options.
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(fmt::format("Window: no display ({})", SDL_GetError()));
    return false;
  }
  // With no display SDL falls back to drawing off screen: the game would run where nobody can
  // see it. Only a hidden window (a screenshot) or an explicit SDL_VIDEODRIVER may use it.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // With the variable unset, asked is null and the silent fallback is refused. With
  // SDL_VIDEODRIVER=dummy the names match and the run goes ahead.
  if (!o.hidden && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    Log::Error("Window: no display to show the game on (DISPLAY and WAYLAND_DISPLAY are not set)");
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // SDL takes these into account when it creates the window and the context, so they must be set
  // before either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    Log::Error(fmt::format("Window: cannot create the window ({})", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error(fmt::format("Window: no OpenGL 3.3 core context ({})", SDL_GetError()));
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // An interval of -1 swaps late frames at once instead of waiting for the next refresh. Where the
  // driver refuses it, 1 gives plain vsync.
  if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);  // adaptive when offered
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  fullscreen_ = o.fullscreen;
  const glm::ivec2 size = drawableSize();
  Screen::SetSize(size.x, size.y);
  SDL_StartTextInput();
  g_current = this;
  Log::Message(fmt::format("Window {}x{}, OpenGL {} ({})", size.x, size.y,
                           reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                           reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  return true;
}

void Window::Close() {
  if (!window_) return;
  SDL_StopTextInput();
  // The context goes before the window it was made for, and the video subsystem last.
  if (context_) SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  if (g_current == this) g_current = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::drawableSize() const {
  // A closed window answers 0 by 0.
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

int Window::AddEventHook(EventHook hook) {
  // Both kinds of hook draw ids from one counter. It only rises and the maps are ordered by id, so
  // hooks run in the order they were added.
  const int id = nextHook_++;
  eventHooks_[id] = std::move(hook);
  return id;
}
void Window::RemoveEventHook(int id) { eventHooks_.erase(id); }
int Window::AddPostDrawHook(DrawHook hook) {
  const int id = nextHook_++;
  drawHooks_[id] = std::move(hook);
  return id;
}
void Window::RemovePostDrawHook(int id) { drawHooks_.erase(id); }

void Window::RunPostDrawHooks() {
  // Copy: a hook may remove itself.
  const auto hooks = drawHooks_;
  for (const auto& [id, hook] : hooks) Scene::Guard("post-draw hook", nullptr, hook);
}

// Mouse events come in window units, which a high-DPI screen makes smaller than pixels.
static void SetMouseScale(SDL_Window* window, InputMapper& input) {
  int w = 0, h = 0;
  if (window) SDL_GetWindowSize(window, &w, &h);
  input.SetWindowSize(w, h);
}

bool Window::PollEvents(InputMapper& input) {
  bool close = false;
  const glm::ivec2 size = drawableSize();
  input.SetScreenSize(size.x, size.y);
  SetMouseScale(window_, input);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    bool consumed = false;
    // Copied for each event, so a hook may add or remove hooks while it runs. The change counts
    // from the next event on.
    const auto hooks = eventHooks_;
    for (const auto& entry : hooks) {
      const auto& hook = entry.second;  // a named reference: lambdas cannot capture bindings in clang 14
      bool used = false;
      Scene::Guard("event hook", nullptr, [&] { used = hook(e); });
      if (used) {
        consumed = true;
        break;
      }
    }
    // Closing and resizing are handled before consumed is looked at, so a hook that claims such an
    // event can neither keep the window open nor leave Screen with an old size.
    if (e.type == SDL_QUIT) {
      close = true;
      continue;
    }
    if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
      const glm::ivec2 s = drawableSize();
      Screen::SetSize(s.x, s.y);
      input.SetScreenSize(s.x, s.y);
      SetMouseScale(window_, input);
      continue;
    }
    if (consumed) continue;
    // Repeats are left out, or holding F11 would flip the mode over and over. The key still
    // reaches the mapper afterwards.
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
    input.Handle(e);
  }
  return close;
}

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  const glm::ivec2 s = drawableSize();
  Screen::SetSize(s.x, s.y);
}

}  // namespace mimbelu
