#include "app/Game.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/services/AnalyticsJsonLines.h"

namespace mimbelu {

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() {
  Stop();
  Close();
}

std::filesystem::path Game::DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "mimbelu";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "mimbelu";
  return std::filesystem::temp_directory_path() / "mimbelu";
}

bool Game::Open() {
  if (open_) return true;
  openError_.clear();
  namespace fs = std::filesystem;
  if (!options_.assetsDir.empty()) AssetsDir::Set(options_.assetsDir);
  ProjectSettings::Load(AssetsDir::Get() / "project.json");

  std::error_code ec;
  const fs::path& dir = options_.dataDir;
  if (!fs::exists(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) {
      openError_ = fmt::format("cannot create the data directory {}: {}", dir.string(), ec.message());
      Log::Error(openError_);
      return false;
    }
    // Only the player may read the save data.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  Application::SetPersistentDataPath(dir);
  if (options_.logToFile) Log::SetFile(dir / "mimbelu.log");
  if (!Preferences::Open(dir)) Log::Error("the preference store works in memory only: nothing will be kept");
  Services::SetAnalytics(std::make_shared<JsonLinesAnalytics>(dir / "analytics.jsonl"));
  open_ = true;
  return true;
}

void Game::Close() {
  if (!open_) return;
  Preferences::Save();
  Preferences::Close();
  Services::SetAnalytics(nullptr);
  if (options_.logToFile) Log::SetFile({});
  open_ = false;
}

bool Game::Start() {
  if (scene_) return true;
  if (!open_ && !Open()) return false;
  Application::ClearQuit();
  scene_ = std::make_unique<Scene>();
  scene_->MakeActive();
  scene_->time().fixedDeltaTime = ProjectSettings::Get().fixedStep;
  // Prefabs are re-read on every start, as a fresh launch would.
  Resources::ClearCache();
  const auto main = Resources::Load<Prefab>(options_.scenePrefab);
  if (!main) {
    Log::Error("the main scene " + options_.scenePrefab + " did not load");
    scene_.reset();
    return false;
  }
  Instantiate(*main);
  return true;
}

void Game::Stop() {
  if (!scene_) return;
  // The platform saves the store when the application ends.
  Preferences::Save();
  scene_.reset();
}

}  // namespace mimbelu
