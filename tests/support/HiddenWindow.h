#pragma once
// The hidden window a drawing test renders into (run under xvfb-run); false without a display.
//
//   Window window;
//   if (!OpenHiddenWindow(window, 480, 270)) GTEST_SKIP() << "no display";
#include "engine/platform/Window.h"

namespace mimbelu {

inline bool OpenHiddenWindow(Window& window, int width = WindowOptions{}.width, int height = WindowOptions{}.height) {
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.hidden = true;
  o.vsync = false;
  return window.Open(o);
}

}  // namespace mimbelu
