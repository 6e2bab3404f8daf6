#pragma once
// The whole game booted for a test: a fresh data directory of its own under the temporary
// folder, a fake wall clock at a fixed instant, then Game Open and Start; on the way out Stop,
// Close, the real clock back and the directory removed.
//
//   GameFixture g("skeleton");
//   ASSERT_TRUE(g.Boot());
//   g.scene().Run(1.0, 0.02f);
//   g.clock().AdvanceSeconds(3600);
//
// A test that needs a window opens it between construction and Boot, and calls Shutdown
// before the window goes (the game draws into it until stopped).
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "engine/core/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

class GameFixture {
public:
  // 2021-03-01 11:00 UTC, the instant the game tests are written against.
  static DateTime DefaultNow();

  // Sets the clock and clears <tmp>/mimbelu_<name>_<pid>; the game is built by Boot.
  explicit GameFixture(const std::string& name, DateTime now = DefaultNow());
  ~GameFixture();
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  // Game Open and Start; false (with the test failure recorded) when either fails.
  bool Boot(GameOptions options = {});
  // Stop and Close if booted; safe to call twice.
  void Shutdown();

  Game& game() { return *game_; }
  Scene& scene() { return *game_->scene(); }
  FakeClock& clock() { return *clock_; }
  const std::filesystem::path& dataDir() const { return dir_; }

private:
  std::filesystem::path dir_;
  std::shared_ptr<FakeClock> clock_;
  std::unique_ptr<Game> game_;
  bool started_ = false;
};

}  // namespace mimbelu
