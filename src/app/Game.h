#pragma once
// Game: what every way of running Mimbelu shares (the window loop, the headless scenario runner,
// tests): the data directory, the project settings, the preference store, the analytics backend
// and the main scene built from assets/prefabs/main.json.
//
//   Game game({.dataDir = Game::DefaultDataDir()});
//   if (!game.Open()) return 1;         // settings, store, analytics, log file
//   game.Start();                       // builds the scene; the first frame starts it
//   while (!Application::QuitRequested()) game.scene()->Frame(dt);
//   game.Stop();                        // saves the store, tears the scene down
//   game.Close();
#include <filesystem>
#include <memory>
#include <string>

namespace mimbelu {

class Scene;

struct GameOptions {
  std::filesystem::path dataDir;    // created with mode 0700 when missing
  std::filesystem::path assetsDir;  // empty: the build's assets/
  bool logToFile = true;            // <dataDir>/mimbelu.log
  std::string scenePrefab = "prefabs/main";  // what Start builds (--gallery: prefabs/gallery)
};

class Game {
public:
  explicit Game(GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // $XDG_DATA_HOME/mimbelu, or ~/.local/share/mimbelu.
  static std::filesystem::path DefaultDataDir();

  // Loads the project settings, opens the store and the analytics file. False when the data
  // directory cannot be made (the reason is logged).
  bool Open();
  // Saves and closes the store; the game must be stopped first.
  void Close();
  bool isOpen() const { return open_; }
  // Why the last Open() failed, in one sentence for the player (empty after a success).
  const std::string& openError() const { return openError_; }

  // Builds the main scene (every component created); its first frame runs their Start.
  bool Start();
  // Closes the game as the player would: the store is saved, the scene torn down.
  void Stop();
  Scene* scene() const { return scene_.get(); }

  const GameOptions& options() const { return options_; }

private:
  GameOptions options_;
  std::unique_ptr<Scene> scene_;
  bool open_ = false;
  std::string openError_;
};

}  // namespace mimbelu
