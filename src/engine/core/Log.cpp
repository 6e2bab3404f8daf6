#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace mimbelu {
namespace {
std::mutex g_mutex;
int g_fd = -1;
std::filesystem::path g_path;
uint64_t g_size = 0;
uint64_t g_maxBytes = Log::kDefaultMaxFileBytes;
bool g_quiet = false;
LogLevel g_stderrLevel = LogLevel::Message;
int g_errors = 0;
Log::Capture* g_capture = nullptr;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

// Opens the log for appending: created private, never through a link, not inherited by
// children. Returns the descriptor, or -1 with errno set.
int OpenLogFile(const std::filesystem::path& path, uint64_t& size) {
  // Non-blocking only for the open itself: a FIFO put in the log's place must not hang us.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int saved = S_ISREG(st.st_mode) ? errno : EINVAL;
    ::close(fd);
    errno = saved;
    return -1;
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  // A log left by an older version may be readable by others: it holds the player's data too.
  if ((st.st_mode & 077) != 0) ::fchmod(fd, 0600);
  size = static_cast<uint64_t>(st.st_size);
  return fd;
}

void CloseFileLocked() {
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
  g_path.clear();
  g_size = 0;
}

void WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;  // a full disk: the line is lost, the game goes on
    data += w;
    n -= static_cast<size_t>(w);
  }
}

// Starts a new file once this line would take the current one past the cap; the full one
// becomes "<file>.1", replacing the one before it.
void RotateIfFullLocked(size_t lineBytes) {
  if (g_size == 0 || g_size + lineBytes <= g_maxBytes) return;
  std::filesystem::path old = g_path;
  old += ".1";
  ::close(g_fd);
  g_fd = -1;
  if (::rename(g_path.c_str(), old.c_str()) != 0)
    std::fprintf(stderr, "warning: cannot rotate the log %s: %s\n", g_path.c_str(), std::strerror(errno));
  uint64_t size = 0;
  g_fd = OpenLogFile(g_path, size);
  if (g_fd < 0) {
    std::fprintf(stderr, "error: cannot reopen the log %s: %s\n", g_path.c_str(), std::strerror(errno));
    g_path.clear();
    g_size = 0;
    return;
  }
  g_size = size;
}
}  // namespace

void Log::Message(std::string_view text, const Object* context) { Write(LogLevel::Message, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
  std::string line = LevelName(level);
  line += text;
  if (context) {
    const std::string who = context->LogName();
    if (!who.empty()) line += " (" + who + ")";
  }
  line += '\n';
  std::lock_guard lock(g_mutex);
  if (level == LogLevel::Error) ++g_errors;
  for (Capture* c = g_capture; c; c = c->previous_) c->lines_.push_back({level, std::string(text)});
  if (!g_quiet && level >= g_stderrLevel) std::fputs(line.c_str(), stderr);
  if (g_fd >= 0) {
    RotateIfFullLocked(line.size());
    if (g_fd >= 0) {
      WriteAll(g_fd, line.data(), line.size());
      g_size += line.size();
    }
  }
}

bool Log::SetFile(const std::filesystem::path& path, uint64_t maxBytes) {
  std::lock_guard lock(g_mutex);
  CloseFileLocked();
  if (path.empty()) return true;
  uint64_t size = 0;
  g_fd = OpenLogFile(path, size);
  if (g_fd < 0) {
    std::fprintf(stderr, "error: cannot open the log %s: %s\n", path.c_str(), std::strerror(errno));
    ++g_errors;
    return false;
  }
  g_path = path;
  g_size = size;
  g_maxBytes = maxBytes;
  return true;
}

std::filesystem::path Log::FilePath() {
  std::lock_guard lock(g_mutex);
  return g_path;
}

void Log::SetStderrLevel(LogLevel least) {
  std::lock_guard lock(g_mutex);
  g_stderrLevel = least;
}

void Log::SetQuiet(bool quiet) {
  std::lock_guard lock(g_mutex);
  g_quiet = quiet;
}

int Log::ErrorCount() {
  std::lock_guard lock(g_mutex);
  return g_errors;
}

Log::Capture::Capture() {
  std::lock_guard lock(g_mutex);
  previous_ = g_capture;
  g_capture = this;
}

Log::Capture::~Capture() {
  std::lock_guard lock(g_mutex);
  // Captures are scoped, so this one is the innermost.
  g_capture = previous_;
}

bool Log::Capture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

int Log::Capture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace mimbelu
