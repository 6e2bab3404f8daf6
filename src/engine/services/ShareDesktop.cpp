/*
 * Saves a JPEG picture under a new name and, if asked, opens it in the desktop's viewer.
 * PicturesDir chooses a folder from several sources in order. ShareJpeg names the picture after
 * the current time, lets CreateUniqueFile claim a free name, and records and opens the file only
 * once all bytes are written. A failed write returns an empty string, but a failed viewer start
 * still returns the path.
 */
#include "engine/services/ShareDesktop.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gio/gio.h>

#include "engine/core/Log.h"
#include "engine/time/DateTime.h"

namespace mimbelu {
namespace {

namespace fs = std::filesystem;

// A relative path is refused because it would depend on the working directory. With the
// error_code, a failed lookup reads as false and does not throw.
bool IsDir(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && p.is_absolute() && fs::is_directory(p, ec);
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The XDG_PICTURES_DIR line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures" (a path
// starting with $HOME/ or an absolute one, in double quotes). Empty when absent or malformed.
fs::path FromUserDirs(const fs::path& file, const std::string& home) {
  std::ifstream in(file);
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(in, line);) {
    // A prefix test: indented or commented lines do not match, and the first line that does
    // decides the result.
    if (line.rfind(kKey, 0) != 0) continue;
    const size_t end = line.rfind('"');
    // Without a closing quote, the last quote found is the key's own, at index 17 of its 18
    // characters, so the line is malformed.
    if (end < kKey.size()) return {};
    std::string value = line.substr(kKey.size(), end - kKey.size());
    if (value.find('\\') != std::string::npos) return {};  // escapes: not worth guessing
    // Cuts all six characters of "$HOME/": with home "/home/u", "$HOME/Pictures" gives
    // "/home/u/Pictures". If the slash stayed, the right side would be absolute and the path
    // operator would discard home.
    if (value.rfind("$HOME/", 0) == 0) return home.empty() ? fs::path() : fs::path(home) / value.substr(6);
    if (value == "$HOME") return {};  // the desktop's way of saying "no such folder"
    return fs::path(value);
  }
  return {};
}

std::string Stamp() {
  const DateTime now = DateTime::Now();
  return fmt::format("Mimbelu {:04}-{:02}-{:02} {:02}-{:02}-{:02}", now.Year(), now.Month(), now.Day(), now.Hour(),
                     now.Minute(), now.Second());
}

}  // namespace

fs::path PicturesDir(const fs::path& fallback) {
  if (fs::path env = Env("XDG_PICTURES_DIR"); IsDir(env)) return env;
  const std::string home = Env("HOME");
  fs::path config = Env("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is treated like an unset one.
  if (!config.is_absolute()) config = home.empty() ? fs::path() : fs::path(home) / ".config";
  if (!config.empty())
    if (fs::path dirs = FromUserDirs(config / "user-dirs.dirs", home); IsDir(dirs)) return dirs;
  if (!home.empty())
    if (fs::path pictures = fs::path(home) / "Pictures"; IsDir(pictures)) return pictures;
  return fallback;
}

int CreateUniqueFile(const fs::path& dir, const std::string& stem, const std::string& ext, fs::path& made) {
  constexpr int kTries = 1000;
  for (int n = 1; n <= kTries; ++n) {
    const fs::path file = dir / (n == 1 ? stem + ext : fmt::format("{} ({}){}", stem, n, ext));
    // O_EXCL makes the test for a free name and its creation one step, so two processes cannot
    // both get the same file.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      made = file;
      return fd;
    }
    // Only a taken name is worth another try; a missing folder or a lack of permission would fail
    // for the next name as well.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

DesktopShare::DesktopShare(fs::path dir, bool openWithDesktop) : dir_(std::move(dir)), open_(openWithDesktop) {}

std::string DesktopShare::ShareJpeg(const ShareIntent& intent, const std::vector<uint8_t>& jpeg) {
  if (jpeg.empty()) {
    Log::Warning("share: no picture to share");
    return {};
  }
  if (intent.mimeType != "image/jpeg") {
    Log::Warning(fmt::format("share: the desktop shares JPEG pictures, not {}", intent.mimeType));
    return {};
  }
  // A folder of our own (the runner's) may not be there yet; the player's is never created.
  if (!fs::exists(dir_)) ::mkdir(dir_.c_str(), 0700);
  fs::path file;
  const int fd = CreateUniqueFile(dir_, Stamp(), ".jpg", file);
  if (fd < 0) {
    Log::Warning(fmt::format("share: cannot create a picture in {}: {}", dir_.string(), std::strerror(errno)));
    return {};
  }
  size_t done = 0;
  while (done < jpeg.size()) {
    // A write may take only part of the data, so the loop goes on from the bytes already accepted.
    const ssize_t n = ::write(fd, jpeg.data() + done, jpeg.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The result of close counts because some filesystems report a failed write only here.
  const bool closed = ::close(fd) == 0;
  if (done < jpeg.size() || !closed) {
    // A half picture is no picture: it goes, and the player is not shown it.
    ::unlink(file.c_str());
    Log::Warning(fmt::format("share: the picture {} could not be written", file.string()));
    return {};
  }
  written_.push_back(file);
  Log::Message(fmt::format("share: \"{}\" saved the picture {}", intent.chooserTitle, file.string()));
  if (open_) {
    GError* error = nullptr;
    gchar* uri = g_filename_to_uri(file.c_str(), nullptr, &error);
    // The launch runs only if the conversion gave a URI, so `error` is still null when it is
    // passed a second time.
    if (uri && g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
      Log::Message("share: the picture is open in the desktop's viewer");
    } else {
      // The picture stays where the player can find it; only the viewer is missing.
      Log::Warning(fmt::format("share: the desktop could not show {}: {}", file.string(),
                               error && error->message ? error->message : "no viewer"));
    }
    // g_free accepts null, but g_error_free does not.
    if (error) g_error_free(error);
    g_free(uri);
  }
  return file.string();
}

}  // namespace mimbelu
