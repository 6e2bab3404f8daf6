// mimbelu: the desktop program. See --help.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/ScenarioCommand.h"
#include "app/ScenarioRunner.h"
#include "app/WindowMain.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/time/TimeZone.h"

namespace {

void PrintHelp(std::ostream& out) {
  out << "Usage: mimbelu [options]\n"
         "  Raise a virtual baby. Without --headless the game opens in a window.\n\n"
         "Options:\n"
         "  --help              this text\n"
         "  --version           the program's version\n"
         "  --data-dir DIR      where the save data lives (default $XDG_DATA_HOME/mimbelu,\n"
         "                      or ~/.local/share/mimbelu); created with mode 0700\n"
         "  --assets DIR        the authored content (default: the build's assets/)\n"
         "  --headless          no window, no sound device\n"
         "  --script FILE       with --headless: run a scenario script (FILE may be -)\n"
         "  --tz ZONE           the local time zone, e.g. Europe/Madrid (default: the system's)\n"
         "  --seed N            seed of the random generator (default 1)\n"
         "  --screenshot FILE   render the main scene in a hidden window, save the frame\n"
         "                      (.png or .jpg) and exit\n"
         "  --frames N          with --screenshot: frames to render first (default 60)\n"
         "  --gallery           show the interface widget gallery instead of the game\n\n"
         "Scenario commands (one a line, # starts a comment line; a query prints\n"
         "\"<the line> = <value>\"):\n"
      << mimbelu::ScenarioCommands::HelpText();
}

int Usage(const std::string& message) {
  std::cerr << "mimbelu: " << message << " (see --help)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mimbelu;
  GameOptions options;
  options.dataDir = Game::DefaultDataDir();
  bool headless = false;
  std::optional<std::string> script, tz, screenshot;
  int frames = 60;
  uint64_t seed = 1;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)what;
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      PrintHelp(std::cout);
      return 0;
    } else if (arg == "--version") {
      std::cout << "mimbelu " << Application::version() << '\n';
      return 0;
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--gallery") {
      options.scenePrefab = "prefabs/gallery";
    } else if (arg == "--data-dir" || arg == "--assets" || arg == "--script" || arg == "--tz" || arg == "--seed" ||
               arg == "--screenshot" || arg == "--frames") {
      const auto v = value(arg.c_str());
      if (!v) return Usage(arg + " needs a value");
      if (arg == "--data-dir") options.dataDir = *v;
      else if (arg == "--assets") options.assetsDir = *v;
      else if (arg == "--script") script = *v;
      else if (arg == "--tz") tz = *v;
      else if (arg == "--screenshot") screenshot = *v;
      else if (arg == "--frames") {
        char* end = nullptr;
        const long n = std::strtol(v->c_str(), &end, 10);
        if (v->empty() || *end || n < 1 || n > 100000) return Usage("--frames needs a whole number from 1 to 100000");
        frames = static_cast<int>(n);
      }
      else {
        char* end = nullptr;
        seed = std::strtoull(v->c_str(), &end, 10);
        if (v->empty() || *end) return Usage("--seed needs a whole number");
      }
    } else {
      return Usage("unknown option " + arg);
    }
  }

  if (tz && !TimeZone::Set(*tz)) return Usage("unknown time zone " + *tz);
  Random::InitState(seed);

  if (!headless) {
    Game game(options);
    if (!game.Open()) {
      std::cerr << "mimbelu: " << game.openError() << '\n';
      return 1;
    }
    if (!game.openWarning().empty()) std::cerr << "mimbelu: warning: " << game.openWarning() << '\n';
    WindowedOptions w;
    if (screenshot) w.screenshot = *screenshot;
    w.frames = frames;
    const int code = RunWindowed(game, w);
    if (!game.Close()) {
      std::cerr << "mimbelu: the game could not be saved (see the log)\n";
      return code != 0 ? code : 1;
    }
    return code;
  }
  if (screenshot) return Usage("--screenshot draws in a window; it cannot be combined with --headless");
  if (!script) return Usage("--headless needs --script FILE");
  Application::SetHeadless(true);
  // Standard output carries only the answers; the log goes to the data directory's file.
  Log::SetQuiet(true);

  std::ifstream file;
  std::istream* in = &std::cin;
  if (*script != "-") {
    file.open(*script);
    if (!file) return Usage("cannot read " + *script);
    in = &file;
  }

  Game game(options);
  if (!game.Open()) {
    std::cerr << "mimbelu: " << game.openError() << '\n';
    return 1;
  }
  if (!game.openWarning().empty()) std::cerr << "mimbelu: warning: " << game.openWarning() << '\n';
  int code = 0;
  {
    ScenarioRunner runner(game, std::cout, std::cerr);
    code = runner.RunScript(*in);
    game.Stop();
  }
  if (!game.Close()) {
    std::cerr << "mimbelu: the game could not be saved at the end of the script (see the log)\n";
    if (code == 0) code = 1;
  }
  return code;
}
