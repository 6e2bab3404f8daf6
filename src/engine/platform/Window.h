#pragma once
// Window: the SDL2 window with its OpenGL 3.3 core context (functions through libepoxy), and
// the hooks other modules use to share it.
//
//   Window w;  if (!w.Open({})) ...;          // 1366×768, resizable, vsync
//   Window::Current()->sdlWindow();           // for ImGui's SDL2 backend
//   Window::Current()->glContext();           // for ImGui's OpenGL3 backend (SDL_GLContext)
//   int id = w.AddEventHook([](const SDL_Event& e) { return ImGui_ImplSDL2_ProcessEvent(&e) && wantsIt; });
//   w.AddPostDrawHook([] { /* ImGui NewFrame, widgets, Render, RenderDrawData */ });
//
// Event hooks see every SDL event first, in the order added; one that returns true consumes
// the event and the game never sees it. Post-draw hooks run every frame after the scene and
// the interface lists are drawn, before the frame is captured and shown, on the GL context.
// F11 toggles fullscreen; a resize updates Screen's size.
#include <functional>
#include <map>
#include <string>
#include <glm/vec2.hpp>

// SDL's types by name only, as ImGui's SDL backend declares them: code above the platform
// layer holds the window and its context without seeing SDL's headers.
struct SDL_Window;
typedef union SDL_Event SDL_Event;
typedef void* SDL_GLContext;

namespace mimbelu {

class InputMapper;

struct WindowOptions {
  std::string title = "Mimbelu";
  int width = 1366;
  int height = 768;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // screenshots and tests: draw without showing the window
};

class Window {
public:
  using EventHook = std::function<bool(const SDL_Event&)>;
  using DrawHook = std::function<void()>;

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Creates the window and its context and makes it Current(); false with a log line when
  // there is no display or no OpenGL 3.3.
  bool Open(const WindowOptions& options);
  void Close();
  static Window* Current();
  // A message box for what the player must read before the game goes on or stops (a save that
  // cannot be used); over the current window when there is one. False without a display.
  static bool ShowMessage(const std::string& title, const std::string& message, bool error);

  SDL_Window* sdlWindow() const { return window_; }
  SDL_GLContext glContext() const { return context_; }
  glm::ivec2 drawableSize() const;

  int AddEventHook(EventHook hook);
  void RemoveEventHook(int id);
  int AddPostDrawHook(DrawHook hook);
  void RemovePostDrawHook(int id);
  void RunPostDrawHooks();

  // Polls every pending event: the hooks first, then the window's own (close, resize, F11),
  // then the input mapper. Returns true when the player asked to close the window.
  bool PollEvents(InputMapper& input);
  void Swap();
  void ToggleFullscreen();

private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::map<int, EventHook> eventHooks_;
  std::map<int, DrawHook> drawHooks_;
  int nextHook_ = 1;
  bool fullscreen_ = false;
};

}  // namespace mimbelu
