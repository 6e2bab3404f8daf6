/*
 * Takes one game through its life in a fixed order: the constructor prepares directory and clock,
 * Boot opens and starts, and Shutdown stops and closes once, guarded by started_. The destructor
 * destroys the game before it restores the clock and deletes the directory.
 */
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace mimbelu {

DateTime GameFixture::DefaultNow() { return DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc); }

GameFixture::GameFixture(const std::string& name, DateTime now)
    : dir_(std::filesystem::temp_directory_path() / ("mimbelu_" + name + "_" + std::to_string(::getpid()))),
      clock_(std::make_shared<FakeClock>(now)) {
  std::filesystem::remove_all(dir_);
  WallClock::Set(clock_);
}

GameFixture::~GameFixture() {
  Shutdown();
  game_.reset();
  WallClock::Set(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

bool GameFixture::Boot(GameOptions options) {
  options.dataDir = dir_;
  options.logToFile = false;
  game_ = std::make_unique<Game>(std::move(options));
  if (!game_->Open()) {
    ADD_FAILURE() << "the game did not open in " << dir_;
    return false;
  }
  if (!game_->Start()) {
    ADD_FAILURE() << "the game did not start";
    // Open succeeded, so it is undone here; started_ stays false, which keeps Shutdown from
    // closing a second time.
    game_->Close();
    return false;
  }
  started_ = true;
  return true;
}

void GameFixture::Shutdown() {
  if (!game_ || !started_) return;
  started_ = false;
  game_->Stop();
  game_->Close();
}

}  // namespace mimbelu
