/*
 * Keeps the list of scheduled notifications as JSON on disk, so that several processes can share
 * it. Load and Update take the StoreLock first and then call the Unlocked helpers, so a read, edit
 * and write run as one step against another holder of the lock. Text from disk goes through
 * FromJson, which refuses a wrong document as a whole but drops bad entries singly. Saving goes
 * through ToJson to a temporary file, which is then renamed over the old one.
 */
#include "engine/services/NotificationsStore.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/time/DateTime.h"

namespace mimbelu {
namespace {

// Holds the advisory lock of the store for as long as it lives (nothing when it cannot be had:
// the store still works, with the small race the lock is there to close).
class StoreLock {
public:
  // The lock sits on a separate file because saving renames a new file over the store. A lock on
  // the store itself would stay with the replaced file, and the next process would lock a
  // different one.
  explicit StoreLock(const std::filesystem::path& file) {
    const std::string path = file.string() + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  // A copy would close the same descriptor a second time, and the first close would already drop
  // the lock.
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

private:
  int fd_ = -1;
};

// Appends to `out`, so pass it empty; after a failure it may hold part of the file. `missing` is
// set only for ENOENT, so a refused symbolic link counts as an error and not as a first run.
bool ReadWhole(const std::filesystem::path& file, std::string& out, bool& missing) {
  missing = false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return false;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    out.append(buffer, static_cast<size_t>(got));
    // A notification list is a few hundred bytes: anything this large is not ours.
    if (out.size() > (4u << 20)) {
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

}  // namespace

NotificationStore::NotificationStore(std::filesystem::path file) : file_(std::move(file)) {}

std::string NotificationStore::ToJson(const std::vector<StoredNotification>& all) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const StoredNotification& s : all) {
    nlohmann::ordered_json e;
    e["id"] = s.n.id;
    e["title"] = s.n.title;
    e["text"] = s.n.text;
    e["fire"] = DateTime(s.n.fireUtcTicks, DateTimeKind::Utc).ToIso8601();
    e["timer"] = s.timer;
    e["shown"] = s.shown;
    list.push_back(std::move(e));
  }
  nlohmann::ordered_json root;
  root["notifications"] = std::move(list);
  // The replace handler puts U+FFFD in place of invalid UTF-8; with the default handler, dump
  // would throw on such a title or text.
  return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// False means the document as a whole is unusable. With true, `out` may still be shorter than the
// stored array, or empty. Order is kept, and entries with equal ids all stay.
bool NotificationStore::FromJson(const std::string& text, std::vector<StoredNotification>& out, std::string& why) {
  out.clear();
  // The last argument turns exceptions off: a syntax error gives a discarded value, tested below.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object() || !root.contains("notifications") ||
      !root["notifications"].is_array()) {
    why = "not a notification list";
    return false;
  }
  int index = 0;
  for (const nlohmann::json& e : root["notifications"]) {
    // Captures `index` by reference, and the count goes up before the first check, so messages
    // count from 1.
    const auto skip = [&](const char* what) {
      Log::Warning(fmt::format("notifications: entry {} of the stored list skipped: {}", index, what));
    };
    ++index;
    if (!e.is_object()) {
      skip("not an object");
      continue;
    }
    const auto id = e.find("id");
    const auto title = e.find("title");
    const auto body = e.find("text");
    const auto fire = e.find("fire");
    if (id == e.end() || !id->is_number_integer() || title == e.end() || !title->is_string() || body == e.end() ||
        !body->is_string() || fire == e.end() || !fire->is_string()) {
      skip("id, title, text or fire missing or of the wrong type");
      continue;
    }
    // Read as 64 bits first so the range test sees the stored number: 2147483648, one past the
    // int32 maximum, is skipped and does not wrap to a negative id.
    const int64_t idValue = id->get<int64_t>();
    if (idValue < INT32_MIN || idValue > INT32_MAX) {
      skip("id out of range");
      continue;
    }
    const auto when = DateTime::ParseIso8601(fire->get<std::string>());
    if (!when) {
      skip("fire is not an instant");
      continue;
    }
    StoredNotification s;
    s.n.id = static_cast<int32_t>(idValue);
    s.n.title = title->get<std::string>();
    s.n.text = body->get<std::string>();
    s.n.fireUtcTicks = when->Ticks();
    const auto timer = e.find("timer");
    const auto shown = e.find("shown");
    // Both flags are optional: an absent or non-boolean value reads as false and the entry is
    // kept.
    s.timer = timer != e.end() && timer->is_boolean() && timer->get<bool>();
    s.shown = shown != e.end() && shown->is_boolean() && shown->get<bool>();
    out.push_back(std::move(s));
  }
  return true;
}

// Reading takes the exclusive lock too, because loading a damaged file renames it.
std::vector<StoredNotification> NotificationStore::Load() const {
  const StoreLock lock(file_);
  return LoadUnlocked();
}

std::vector<StoredNotification> NotificationStore::LoadUnlocked() const {
  std::string text;
  bool missing = false;
  std::vector<StoredNotification> all;
  if (!ReadWhole(file_, text, missing)) {
    if (!missing)
      Log::Warning(fmt::format("notifications: cannot read {}: {}", file_.string(), std::strerror(errno)));
    return all;
  }
  std::string why;
  if (FromJson(text, all, why)) return all;
  // Kept for whoever wants to look; the game goes on with no pending notifications.
  const std::string aside = file_.string() + ".damaged";
  std::error_code ec;
  // An earlier damaged copy is replaced, so at most one is kept. The error_code overload does not
  // throw.
  std::filesystem::rename(file_, aside, ec);
  Log::Warning(fmt::format("notifications: {} is damaged ({}); moved to {} and started afresh", file_.string(),
                           why, aside));
  return {};
}

bool NotificationStore::SaveUnlocked(const std::vector<StoredNotification>& all) const {
  const std::string text = ToJson(all);
  // The temporary file is in the store's own directory, so the rename stays within one filesystem.
  // A leftover from an interrupted save is removed first, or the O_EXCL open would fail on it.
  const std::string tmp = file_.string() + ".tmp";
  ::unlink(tmp.c_str());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  const auto fail = [&](const char* step) {
    Log::Warning(fmt::format("notifications: cannot {} {}: {}", step, file_.string(), std::strerror(errno)));
    return false;
  };
  if (fd < 0) return fail("write");
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("write");
    }
    done += static_cast<size_t>(put);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return fail("write");
  }
  // The data is synced before this step, so the final name should not point to unwritten content
  // after a crash. Readers find either the old list or the new one.
  if (::rename(tmp.c_str(), file_.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return fail("replace");
  }
  return true;
}

// `change` runs with the lock held, so it must not call Load or Update on the same store: flock on
// a second descriptor would wait for the first one forever. If it throws, nothing is saved and the
// lock is released on the way out.
bool NotificationStore::Update(const std::function<void(std::vector<StoredNotification>&)>& change) const {
  const StoreLock lock(file_);
  std::vector<StoredNotification> all = LoadUnlocked();
  change(all);
  return SaveUnlocked(all);
}

}  // namespace mimbelu
