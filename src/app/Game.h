#pragma once
// Game: what every way of running Mimbelu shares (the window loop, the headless scenario runner,
// tests): the data directory, the project settings, the preference store, the analytics backend
// and the main scene built from assets/prefabs/main.json.
//
//   Game game({.dataDir = Game::DefaultDataDir()});
//   if (!game.Open()) return 1;         // settings, store, analytics, log file
//   game.Start();                       // builds the scene; the first frame starts it
//   while (!Application::QuitRequested()) { game.scene()->Frame(dt); game.AfterFrame(); }
//   game.Stop();                        // saves the store, tears the scene down
//   game.Close();
#include <filesystem>
#include <memory>
#include <string>

namespace mimbelu {

class Scene;

struct GameOptions {
  std::filesystem::path dataDir;    // created with mode 0700 when missing; empty: Open fails
  std::filesystem::path assetsDir;  // empty: the build's assets/
  bool logToFile = true;            // <dataDir>/mimbelu.log
  std::string scenePrefab = "prefabs/main";  // what Start builds (--gallery: prefabs/gallery)
  // Start shows the loading screen first, which loads scenePrefab in pieces (the windowed game).
  bool loadingScreen = false;
  std::string loadingPrefab = "prefabs/loader";
};

class Game {
public:
  explicit Game(GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // $XDG_DATA_HOME/mimbelu, or ~/.local/share/mimbelu; empty when neither variable is set (a
  // shared temporary folder would let other users read or replace the save data).
  static std::filesystem::path DefaultDataDir();

  // Loads the project settings, resolves the data directory (links in its path are followed
  // once, here) and opens the store, the analytics file and the log file inside it. False when
  // the saved game cannot be used as it is: no data directory, a path that is not a directory,
  // a key file that cannot be read, a store of a newer version or one that is damaged and cannot
  // be moved aside. Nothing is changed then, and openError() says why.
  bool Open();
  // Saves and closes the store; the game must be stopped first. False when the save failed
  // (a read-only store with changes, a full disk): what changed since the last save is lost.
  bool Close();
  bool isOpen() const { return open_; }
  // Why the last Open() failed, in one sentence for the player (empty after a success).
  const std::string& openError() const { return openError_; }
  // Set by a successful Open() when nothing will be saved (the store is read-only); once.
  const std::string& openWarning() const { return openWarning_; }
  // The data directory's real path, once open.
  const std::filesystem::path& dataDir() const { return dataDir_; }

  // Builds the main scene (every component created); its first frame runs their Start. With
  // options().loadingScreen it is StartWithLoadingScreen().
  bool Start();
  // Builds the loading screen (build scene 0), which loads the main scene (build scene 1) over
  // its next frames. A loading screen that does not load is logged and the main scene is built
  // at once instead; false only when that fails too.
  bool StartWithLoadingScreen();
  // Call after every frame. When the loading screen has loaded the main scene, the main scene
  // takes its place (its first frame is the next one) and the loading scene is gone; when the
  // load failed, the game stops as when the main scene does not build. True when it changed.
  bool AfterFrame();
  // The loading screen is running.
  bool loading() const { return loading_; }
  // Closes the game as the player would: the store is saved, the scene torn down.
  void Stop();
  Scene* scene() const { return scene_.get(); }

  const GameOptions& options() const { return options_; }

private:
  GameOptions options_;
  bool StartMainScene();

  std::unique_ptr<Scene> scene_;
  bool loading_ = false;
  bool open_ = false;
  std::string openError_, openWarning_;
  std::filesystem::path dataDir_;
};

}  // namespace mimbelu
