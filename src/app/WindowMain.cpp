#include "app/WindowMain.h"

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "catalogue/CatalogueFile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/PrefabSnapshot.h"
#include "engine/resources/SceneLoad.h"
#include "services/Loader.h"
#include "ui/ItemIcons.h"

namespace mimbelu {

int RunWindowed(Game& game, const WindowedOptions& o) {
  const bool shot = !o.screenshot.empty();
  Window window;
  WindowOptions w;
  w.width = o.width;
  w.height = o.height;
  w.hidden = shot;
  w.vsync = !shot;
  if (!window.Open(w)) {
    std::cerr << "mimbelu: cannot open a window (no display?); try --headless\n";
    return 1;
  }
  // The pictures of the catalogue's records are photographed once, before the scene wants them:
  // one a piece of the loading screen's load, so its bar shows them too, or all at once here.
  PrefabSnapshot::SetAvailable(true);
  if (game.options().loadingScreen) {
    const Catalogue catalogue = LoadCatalogueFile("catalogue");
    ItemIcons::Register(catalogue.items);
    ItemIcons::Register(catalogue.rooms);
    std::vector<std::function<void()>> pictures;
    for (const std::string& path : ItemIcons::Paths()) pictures.push_back([path] { ItemIcons::Get(path); });
    pictures.push_back([] { ItemIcons::RenderPending(); });
    SceneLoad::SetFirstWork(std::move(pictures));
  } else {
    ItemIcons::PrepareAll();
  }
  const bool started = game.Start();
  if (!game.loading()) {
    // No loading screen after all: nothing will run the pictures' pieces.
    SceneLoad::SetFirstWork({});
    if (game.options().loadingScreen) ItemIcons::PrepareAll();
  }
  if (!started) {
    const auto log = Log::FilePath();
    std::cerr << "mimbelu: the main scene did not load (see " << (log.empty() ? "the log" : log.string()) << ")\n";
    return 1;
  }
  MainLoopOptions loop;
  loop.quitOnEscape = o.quitOnEscape;
  // The loading screen gives way to the main scene when it has loaded it.
  loop.afterFrame = [&game] {
    game.AfterFrame();
    return game.scene();
  };
  bool loadingMissed = false;
  if (shot) {
    loop.frames = std::max(1, o.frames);
    loop.screenshot = o.screenshot;
    loop.fixedDelta = 1.0f / 30.0f;  // the same picture on a fast or a slow machine
    loop.audio = false;
    if (o.loadingScreenShot) {
      loop.frames = -1;
      loop.screenshotWhen = [&game, &loadingMissed] {
        if (!game.loading()) return loadingMissed = true;
        // What this frame's bar will show: the progress the last frame's pieces left.
        const Loader* loader = game.scene()->FindObjectOfType<Loader>();
        return loader && loader->loadOp && loader->loadOp->progress() >= 0.5f;
      };
    }
  }
  int code = RunMainLoop(window, *game.scene(), loop);
  if (!game.scene()) {
    // The loading screen's load failed and the game stopped, as a main scene that does not build.
    const auto log = Log::FilePath();
    std::cerr << "mimbelu: the main scene did not load (see " << (log.empty() ? "the log" : log.string()) << ")\n";
    PrefabSnapshot::SetAvailable(false);
    return 1;
  }
  if (loadingMissed) {
    std::cerr << "mimbelu: the loading screen was gone before its bar was half full; " << o.screenshot
              << " shows what came after\n";
    code = 1;
  }
  if (shot && code != 0) std::cerr << "mimbelu: the screenshot could not be saved to " << o.screenshot << '\n';
  game.Stop();
  PrefabSnapshot::SetAvailable(false);
  return code;
}

}  // namespace mimbelu
