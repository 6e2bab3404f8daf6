// mimbelu: the desktop program. See --help.
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/Game.h"
#include "app/ScenarioCommand.h"
#include "app/ScenarioRunner.h"
#include "app/WebServices.h"
#include "app/WindowMain.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/SystemLocale.h"
#include "engine/platform/Window.h"
#include "engine/services/NotificationsDesktop.h"
#include "engine/services/LinksDesktop.h"
#include "engine/ui/TrailerAds.h"
#include "engine/time/TimeZone.h"
#include "localization/LocalizationManager.h"
#include "vitals/AtajoGUI.h"

namespace {

void PrintHelp(std::ostream& out) {
  out << "Usage: mimbelu [options]\n"
         "  Raise a virtual baby. Without --headless the game opens in a window.\n\n"
         "Options (--opt=value is the same as --opt value):\n"
         "  --help              this text\n"
         "  --version           the program's version\n"
         "  --data-dir DIR      where the save data lives (default $XDG_DATA_HOME/mimbelu,\n"
         "                      or ~/.local/share/mimbelu); created with mode 0700\n"
         "  --assets DIR        the authored content (default: the build's assets/)\n"
         "  --headless          no window, no sound device\n"
         "  --script FILE       with --headless: run a scenario script (FILE may be -)\n"
         "  --tz ZONE           the local time zone, e.g. Europe/Madrid\n"
         "                      (default: the system's)\n"
         "  --seed N            seed of the random generator (default 1)\n"
         "  --locale LL_CC      the system language for this run, e.g. ja_JP or pt_BR\n"
         "                      (default: $LANGUAGE, $LC_ALL, $LC_MESSAGES or $LANG); a\n"
         "                      language the player chose in the game still wins\n"
         "  --screenshot FILE   render the main scene in a hidden window, save the frame\n"
         "                      (.png or .jpg) and exit\n"
         "  --frames N          with --screenshot: frames to render first (default 60)\n"
         "  --overlay           open the vitals' debug overlay at start (F1 opens and\n"
         "                      closes it in the game)\n"
         "  --screenshot-loading FILE\n"
         "                      start with the loading screen in a hidden window, save\n"
         "                      the frame when its bar is half full and exit\n"
         "  --gallery           show the interface widget gallery instead of the game\n"
         "                      (escape closes it)\n"
         "  --notify ID         show the stored notification ID of the data directory on\n"
         "                      the desktop and exit (what its timer runs); 1 when it is\n"
         "                      unknown or cannot be shown\n\n"
         "SIGHUP, SIGINT and SIGTERM save the game and end it (exit code 128 + signal).\n"
         "A headless run exits 1 when a command failed or the log recorded an error.\n\n"
         "Scenario commands (one a line, # starts a comment line; a query prints\n"
         "\"<the line> = <value>\"):\n"
      << mimbelu::ScenarioCommands::HelpText();
}

int Usage(const std::string& message) {
  std::cerr << "mimbelu: " << message << " (see --help)\n";
  return 2;
}

// Standard output that could not be written (a full disk, a closed pipe) is a failure.
bool Flushed(std::ostream& out) {
  out.flush();
  if (out) return true;
  std::cerr << "mimbelu: cannot write to standard output: " << std::strerror(errno) << '\n';
  return false;
}

// A zone name such as Europe/Madrid or a POSIX rule such as CET-1CEST; the C library would also
// read any file named by a path, which is not what --tz means.
bool LooksLikeZoneName(const std::string& zone) {
  const std::string body = !zone.empty() && zone[0] == ':' ? zone.substr(1) : zone;
  return !body.empty() && body[0] != '/' && body[0] != '.';
}

// "ja_JP", "pt_BR.UTF-8", "sr_RS@latin", "C": letters first, then only the characters of a
// locale name (no path, no spaces).
bool LooksLikeLocale(const std::string& locale) {
  if (locale.empty() || !std::isalpha(static_cast<unsigned char>(locale[0]))) return false;
  for (const char c : locale)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' && c != '@') return false;
  return true;
}

// `--notify ID`: what the per-user timer of a scheduled notification runs, with the game closed
// or open. Only the notification file of the data directory is read; the saved game is not opened.
int ShowStoredNotification(const std::filesystem::path& dataDir, int32_t id) {
  std::error_code ec;
  const std::filesystem::path dir = dataDir.empty() ? dataDir : std::filesystem::canonical(dataDir, ec);
  if (dir.empty() || ec || !std::filesystem::is_directory(dir, ec)) {
    std::cerr << "mimbelu: no data directory " << dataDir.string() << '\n';
    return 1;
  }
  mimbelu::DesktopNotifications desktop(dir, {});
  return desktop.ShowStored(id) ? 0 : 1;
}

bool SayStopped() {
  const int signal = mimbelu::QuitSignals::Received();
  if (signal) std::cerr << "mimbelu: stopped by " << mimbelu::QuitSignals::Name(signal) << '\n';
  return signal != 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace mimbelu;
  GameOptions options;
  options.dataDir = Game::DefaultDataDir();
  bool headless = false;
  std::optional<std::string> script, tz, screenshot, locale;
  bool loadingShot = false;
  int frames = 60;
  uint64_t seed = 1;
  std::optional<int32_t> notify;

  bool gallery = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      if (const size_t eq = arg.find('='); eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg.resize(eq);
      }
    } else if (arg.empty() || arg[0] != '-' || arg == "-") {
      return Usage("unexpected argument \"" + arg + "\"");
    }
    const bool takesValue = arg == "--data-dir" || arg == "--assets" || arg == "--script" || arg == "--tz" ||
                            arg == "--seed" || arg == "--screenshot" || arg == "--frames" || arg == "--locale" ||
                            arg == "--notify" || arg == "--screenshot-loading";
    const bool known = takesValue || arg == "--help" || arg == "-h" || arg == "--version" || arg == "--headless" ||
                       arg == "--gallery" || arg == "--overlay";
    if (!known) return Usage("unknown option " + arg);
    if (!takesValue) {
      if (inlineValue) return Usage(arg + " takes no value");
      if (arg == "--help" || arg == "-h") {
        PrintHelp(std::cout);
        return Flushed(std::cout) ? 0 : 1;
      }
      if (arg == "--version") {
        std::cout << "mimbelu " << Application::version() << '\n';
        return Flushed(std::cout) ? 0 : 1;
      }
      if (arg == "--headless") headless = true;
      if (arg == "--gallery") gallery = true;
      if (arg == "--overlay") AtajoGUI::abrirAlEmpezar = true;
      continue;
    }
    if (!inlineValue && i + 1 >= argc) return Usage(arg + " needs a value");
    const std::string v = inlineValue ? *inlineValue : std::string(argv[++i]);
    if (v.empty()) return Usage(arg + " needs a value");
    if (arg == "--data-dir") {
      options.dataDir = v;
    } else if (arg == "--assets") {
      options.assetsDir = v;
    } else if (arg == "--script") {
      std::error_code ec;
      if (v != "-" && std::filesystem::is_directory(v, ec)) return Usage("--script " + v + " is a directory");
      script = v;
    } else if (arg == "--tz") {
      if (!LooksLikeZoneName(v)) return Usage("--tz takes a zone name such as Europe/Madrid, not \"" + v + "\"");
      tz = v;
    } else if (arg == "--locale") {
      if (!LooksLikeLocale(v)) return Usage("--locale takes a locale name such as ja_JP, not \"" + v + "\"");
      locale = v;
    } else if (arg == "--screenshot" || arg == "--screenshot-loading") {
      if (screenshot) return Usage("--screenshot and --screenshot-loading take one picture between them");
      screenshot = v;
      loadingShot = arg == "--screenshot-loading";
    } else if (arg == "--notify") {
      int32_t id = 0;
      const auto res = std::from_chars(v.data(), v.data() + v.size(), id);
      if (res.ec != std::errc() || res.ptr != v.data() + v.size())
        return Usage("--notify needs a notification number");
      notify = id;
    } else if (arg == "--frames") {
      const auto res = std::from_chars(v.data(), v.data() + v.size(), frames);
      if (res.ec != std::errc() || res.ptr != v.data() + v.size() || frames < 1 || frames > 100000)
        return Usage("--frames needs a whole number from 1 to 100000");
    } else {
      const auto res = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (res.ec != std::errc() || res.ptr != v.data() + v.size())
        return Usage("--seed needs a whole number from 0 to 18446744073709551615");
    }
  }
  if (gallery) options.scenePrefab = "prefabs/gallery";
  if (loadingShot && gallery) return Usage("the gallery has no loading screen");
  // The player's game starts with its loading screen; the main scene's picture, the gallery and
  // the headless runner build their scene at once.
  options.loadingScreen = !headless && !gallery && (!screenshot || loadingShot);
  if (notify) {
    if (headless || script || screenshot || gallery) return Usage("--notify only shows a notification; it runs no game");
    return ShowStoredNotification(options.dataDir, *notify);
  }

  if (tz && !TimeZone::Set(*tz)) return Usage("unknown time zone " + *tz);
  if (locale) SystemLocale::Set(*locale);
  Random::InitState(seed);
  // Before any window: SDL leaves alone the signals that already have a handler.
  QuitSignals::Install();

  if (!headless) {
    Game game(options);
    if (!game.Open()) {
      std::cerr << "mimbelu: " << game.openError() << '\n';
      // A player who started the game from a menu sees no terminal.
      if (!screenshot) Window::ShowMessage("Mimbelu", game.openError(), true);
      return 1;
    }
    // The store has logged the warning (and the log reaches stderr); the player gets a box.
    if (!game.openWarning().empty() && !screenshot) Window::ShowMessage("Mimbelu", game.openWarning(), false);
    // Links open in the desktop's browser only here; a headless run keeps the recording double.
    Services::SetLinks(std::make_shared<DesktopLinks>());
    // Shared pictures and web hits; the hit worker is joined when this goes, at exit.
    WebServices web(game, screenshot ? WebServices::Mode::Screenshot : WebServices::Mode::Window);
    // Rewarded adverts are the game's own trailer, filmed around the baby; headless runs keep
    // the scripted double.
    Services::SetAds(std::make_shared<TrailerAds>(
        TrailerOptions{.targets = {"targetcamara"}, .text = [](const std::string& key) {
                         return LocalizationManager::GetText(key);
                       }}));
    // Notifications reach the desktop only when the player runs the game; the scheduled ones
    // whose time came while no timer could fire are shown now.
    std::shared_ptr<DesktopNotifications> notifications;
    if (!screenshot && !gallery) {
      notifications = std::make_shared<DesktopNotifications>(game.dataDir(), CurrentExecutable());
      Services::SetNotifications(notifications);
      notifications->ShowDue();
    }
    WindowedOptions w;
    if (screenshot) w.screenshot = *screenshot;
    w.frames = frames;
    w.loadingScreenShot = loadingShot;
    w.quitOnEscape = gallery;
    int code = RunWindowed(game, w);
    if (!game.Close()) {
      std::cerr << "mimbelu: the game could not be saved (see the log)\n";
      if (code == 0) code = 1;
    }
    SayStopped();
    return QuitSignals::ExitCode(code);
  }
  if (screenshot) return Usage("--screenshot draws in a window; it cannot be combined with --headless");
  if (!script) return Usage("--headless needs --script FILE");
  Application::SetHeadless(true);
  // Standard output carries only the answers; the log goes to the data directory's file, and
  // its warnings and errors to stderr as well.
  Log::SetStderrLevel(LogLevel::Warning);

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
  int code = 0;
  {
    WebServices web(game, WebServices::Mode::Runner);
    ScenarioRunner runner(game, std::cout, std::cerr);
    code = runner.RunScript(*in);
    game.Stop();
  }
  const std::filesystem::path logFile = Log::FilePath();
  if (!game.Close()) {
    std::cerr << "mimbelu: the game could not be saved at the end of the script (see the log)\n";
    if (code == 0) code = 1;
  }
  // An error in the log (a broken catalogue, a store that keeps nothing) fails the run even
  // when every command did what it was asked.
  if (const int errors = Log::ErrorCount(); errors > 0) {
    std::cerr << "mimbelu: the log recorded " << errors << (errors == 1 ? " error" : " errors");
    if (!logFile.empty()) std::cerr << " (see " << logFile.string() << ")";
    std::cerr << '\n';
    if (code == 0) code = 1;
  }
  if (!Flushed(std::cout) && code == 0) code = 1;
  SayStopped();
  return QuitSignals::ExitCode(code);
}
