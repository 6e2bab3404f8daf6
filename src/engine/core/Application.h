#pragma once
// Application-wide state the platform loop reads: the quit request and the data directory.
#include <filesystem>
#include <string>

namespace mimbelu {

class Application {
public:
  static void Quit();
  static bool QuitRequested();
  static void ClearQuit();

  // Where the preference store, the log and the analytics file live.
  static const std::filesystem::path& persistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& dir);

  static std::string version();
  static bool isHeadless();
  static void SetHeadless(bool headless);
};

}  // namespace mimbelu
