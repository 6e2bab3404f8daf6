/*
 * Appends events to a file that is opened on the first event rather than at construction; after a
 * failed write the file is closed, and the next event tries to open it again.
 */
#include "engine/services/AnalyticsJsonLines.h"

#include "engine/core/Log.h"
#include "engine/time/DateTime.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace mimbelu {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path) : path_(std::move(path)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (fd_ >= 0) ::close(fd_);
}

void JsonLinesAnalytics::CustomEvent(std::string_view name, const AnalyticsParams& params) {
  std::string why;
  if (fd_ < 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
  }
  if (fd_ >= 0) {
    // One write per line: with O_APPEND a line never interleaves with another writer's.
    const std::string line = AnalyticsEventJson(name, params, DateTime::UtcNow().ToIso8601()) + '\n';
    const ssize_t n = ::write(fd_, line.data(), line.size());
    if (n == static_cast<ssize_t>(line.size())) {
      ++written_;
      return;
    }
    // The reason is read before close, which may overwrite errno.
    why = n < 0 ? std::strerror(errno) : "short write";
    ::close(fd_);
    fd_ = -1;
  }
  ++dropped_;
  // Logged once in the object's life: reported_ is not reset by a later successful write, while
  // dropped_ goes on counting.
  if (!reported_) Log::Error(fmt::format("analytics: cannot write {} ({}); events are dropped", path_.string(), why));
  reported_ = true;
}

}  // namespace mimbelu
