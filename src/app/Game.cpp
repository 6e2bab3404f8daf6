/*
 * Carries one game session from opening its data to closing it. Open prepares the settings, the
 * data directory and the store, and Start then builds either the main scene directly or a loading
 * screen that AfterFrame later replaces. Three members hold the progress: open_ for the store,
 * scene_ for the running scene and loading_ for a pending replacement. Stop has to come before
 * Close, because it saves to the store that Close shuts.
 */
#include "app/Game.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <sys/stat.h>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneHandover.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoad.h"
#include "engine/services/AnalyticsJsonLines.h"
#include "engine/services/Links.h"
#include "engine/services/RewardedAds.h"

namespace mimbelu {

Game::Game(GameOptions options) : options_(std::move(options)) {}

Game::~Game() {
  // Both calls return at once when there is nothing left to do, so an owner that has already
  // stopped and closed the game loses nothing here.
  Stop();
  Close();
}

std::filesystem::path Game::DefaultDataDir() {
  // A variable that is set but empty counts as unset, so the search moves on to HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "mimbelu";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "mimbelu";
  return {};
}

bool Game::Open() {
  if (open_) return true;
  openError_.clear();
  openWarning_.clear();
  namespace fs = std::filesystem;
  // Must come before the loads below, which build their paths from AssetsDir::Get().
  if (!options_.assetsDir.empty()) AssetsDir::Set(options_.assetsDir);
  ProjectSettings::Load(AssetsDir::Get() / "project.json");
  // The platform's own settings: the services take what they need from them here.
  PlatformSettings::Load(AssetsDir::Get() / "settings.json");
  Services::SetLinkTargets(PlatformSettings::Strings("/links"));
  Services::SetAdsSettings({PlatformSettings::String("/ads/gameId", "mimbelu-desktop"),
                            PlatformSettings::Bool("/ads/testMode", false)});

  // Records and logs the reason and returns false, so a check can report and leave in one
  // statement. open_ is still false then, and a later Open tries everything again.
  const auto fail = [this](std::string error) {
    openError_ = std::move(error);
    Log::Error(openError_);
    return false;
  };
  if (options_.dataDir.empty())
    return fail("no data directory: neither XDG_DATA_HOME nor HOME is set; name one with --data-dir");
  std::error_code ec;
  const fs::path& dir = options_.dataDir;
  if (!fs::exists(dir, ec)) {
    // Parent folders get the default permissions; only the last one is made by mkdir with its own
    // mode. A failure here is forgiven if the directory exists after all, for example because
    // another process made it in the meantime.
    if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
    // Only the player may read the save data: made 0700 from the start.
    if ((ec || ::mkdir(dir.c_str(), 0700) != 0) && !fs::is_directory(dir, ec))
      return fail(fmt::format("cannot create the data directory {}: {}", dir.string(),
                              ec ? ec.message() : std::strerror(errno)));
  } else if (!fs::is_directory(dir, ec)) {
    return fail(fmt::format("the data directory {} is not a directory", dir.string()));
  }
  // A linked home or ~/.local is resolved here, once; nothing inside the folder is followed.
  dataDir_ = fs::canonical(dir, ec);
  if (ec) return fail(fmt::format("cannot resolve the data directory {}: {}", dir.string(), ec.message()));

  Application::SetPersistentDataPath(dataDir_);
  // Attached before the store opens, so messages logged while opening it can reach the file; a
  // failed open detaches it again.
  if (options_.logToFile) Log::SetFile(dataDir_ / "mimbelu.log");
  if (!Preferences::Open(dataDir_)) {
    openError_ = "the saved game cannot be used: " + Preferences::Store().OpenError();
    if (options_.logToFile) Log::SetFile({});
    return false;
  }
  // A read-only store still opens successfully: the game can be played, and the caller gets a
  // warning instead of an error.
  if (Preferences::Store().IsReadOnly())
    openWarning_ = fmt::format("the save data in {} cannot be written: nothing of this game will be saved",
                               dataDir_.string());
  Services::SetAnalytics(std::make_shared<JsonLinesAnalytics>(dataDir_ / "analytics.jsonl"));
  open_ = true;
  return true;
}

bool Game::Close() {
  if (!open_) return true;
  // The result is kept because closing goes on even after a failed save. The count of pending
  // changes has to be read before Preferences::Close.
  const bool saved = Preferences::Save();
  if (!saved)
    Log::Error(fmt::format("the last {} changes could not be saved", Preferences::Store().PendingChanges()));
  Preferences::Close();
  Services::SetAnalytics(nullptr);
  if (options_.logToFile) Log::SetFile({});
  open_ = false;
  return saved;
}

bool Game::Start() {
  if (options_.loadingScreen) return StartWithLoadingScreen();
  if (scene_) return true;
  if (!open_ && !Open()) return false;
  // A quit request left from an earlier run would end the caller's new frame loop at once.
  Application::ClearQuit();
  // Prefabs are re-read on every start, as a fresh launch would.
  Resources::ClearCache();
  return StartMainScene();
}

// Expects an open game and a cleared resource cache, which both callers see to.
bool Game::StartMainScene() {
  scene_ = std::make_unique<Scene>();
  scene_->MakeActive();
  scene_->time().fixedDeltaTime = ProjectSettings::Get().fixedStep;
  const auto main = Resources::Load<Prefab>(options_.scenePrefab);
  if (!main) {
    Log::Error("the main scene " + options_.scenePrefab + " did not load");
    // Without the reset, the next Start would find a scene and report success for an empty one.
    scene_.reset();
    return false;
  }
  Instantiate(*main);
  return true;
}

bool Game::StartWithLoadingScreen() {
  if (scene_) return true;
  if (!open_ && !Open()) return false;
  Application::ClearQuit();
  Resources::ClearCache();
  // The order matters: the loading screen is build scene 0 and the main scene is build scene 1.
  SceneLoad::SetBuildScenes({options_.loadingPrefab, options_.scenePrefab});
  std::string why;
  // The result is null both when the load fails and when the asset is not a prefab; why may then
  // be empty.
  const auto loader = std::dynamic_pointer_cast<Prefab>(Resources::TryLoad(typeid(Prefab), options_.loadingPrefab, why));
  if (!loader) {
    // The game is still playable without its loading screen.
    Log::Error(fmt::format("the loading screen {} did not load ({}); the main scene is built at once",
                           options_.loadingPrefab, why.empty() ? "no prefab named" : why));
    // loading_ stays false on this path, so AfterFrame has nothing to wait for.
    return StartMainScene();
  }
  scene_ = std::make_unique<Scene>();
  scene_->MakeActive();
  scene_->time().fixedDeltaTime = ProjectSettings::Get().fixedStep;
  Instantiate(*loader);
  loading_ = true;
  return true;
}

bool Game::AfterFrame() {
  if (!loading_) return false;
  // Empty while the load is still going on, so the loading scene keeps running for another frame.
  const auto settled = SceneLoad::TakeSettled();
  if (!settled) return false;
  loading_ = false;
  std::unique_ptr<Scene> next = settled->TakeScene();
  // A settled load without a scene is a failed one. After Stop, scene() is null although this
  // returns true.
  if (!next) {
    // The load has logged why; what follows is what a main scene that does not build gives.
    Stop();
    return true;
  }
  Scene& main = *next;
  // The old scene is given up here and scene_ takes the new one only afterwards. The reference
  // stays valid, since moving the pointer does not move the scene.
  HandOverScene(std::move(scene_), main);
  scene_ = std::move(next);
  return true;
}

void Game::Stop() {
  if (!scene_) return;
  // The platform saves the store when the application ends.
  Preferences::Save();
  // Torn down after the save, so anything written to the store during teardown waits for the save
  // in Close, which also reports the outcome that is ignored here.
  scene_.reset();
  loading_ = false;
}

}  // namespace mimbelu
