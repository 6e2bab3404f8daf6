#pragma once
// A real game for a benchmark: its own save folder under the temporary directory (removed when
// the session ends), the wall clock fixed at 1 March 2021 11:00 UTC, no log file.
//
//   BenchGame g("mimbelu_hud_bench");
//   if (!g.Start()) return state.SkipWithError("the game did not start");
//   g.game->scene()->Run(1.5, 0.02f);
// Open() and Start() apart let a benchmark set preferences before the scene is built.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Game.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

struct BenchGame {
  std::filesystem::path dir;
  std::unique_ptr<Game> game;

  explicit BenchGame(const std::string& name)
      : dir(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {}
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;
  ~BenchGame() {
    Stop();
    WallClock::Set(nullptr);
    std::filesystem::remove_all(dir);
  }

  // A fresh save folder and the fixed clock; the game opened (settings, store), not started.
  bool Open() {
    std::filesystem::remove_all(dir);
    WallClock::Set(std::make_shared<FakeClock>(DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc)));
    game = std::make_unique<Game>(GameOptions{.dataDir = dir, .logToFile = false});
    return game->Open();
  }
  // Saves, tears the scene down and closes the store (what the destructor starts with; a session
  // that draws calls it while its window is still open).
  void Stop() {
    if (game) {
      game->Stop();
      game->Close();
    }
    game.reset();
  }
  // Opens first when Open() was not called; builds the main scene.
  bool Start() {
    if (!game && !Open()) return false;
    return game->Start();
  }
};

}  // namespace mimbelu
