#pragma once
// The scenario runner's hidden window, opened by the first command that draws (screenshot,
// icons) and kept for the rest of the run; null when there is no display.
namespace mimbelu {

class Window;
Window* RunnerWindow();

}  // namespace mimbelu
