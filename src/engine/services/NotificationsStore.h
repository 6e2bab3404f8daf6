#pragma once
// The desktop backend's record of the notifications it was asked to schedule, in
// <data dir>/notifications.json: what `mimbelu --notify <id>` shows when its timer fires, and
// what the next start shows when no timer could be set (or the computer was off at the time).
//
//   NotificationStore store(dataDir / "notifications.json");
//   store.Update([&](std::vector<StoredNotification>& all) { all.push_back({n}); });
//   for (const StoredNotification& s : store.Load()) ...
//
// File: {"notifications": [{"id": 0, "title": "Mimbelu", "text": "Cuna Unlocked !!!",
//         "fire": "2021-03-01T11:14:00Z", "timer": true, "shown": false}, ...]}
// Written whole to a temporary file and renamed over the old one (mode 0600, never through a
// symbolic link), under an advisory lock on notifications.json.lock, because the game and a
// `--notify` process started by a timer may both change it. A damaged file is moved aside to
// notifications.json.damaged with one warning and the store starts empty; a damaged entry is
// skipped with a warning and the others kept.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/services/Notifications.h"

namespace mimbelu {

struct StoredNotification {
  Notification n;
  bool timer = false;  // a per-user timer was set for it (and must be stopped when it is cancelled)
  bool shown = false;  // it has been shown (by its timer, at a start, or at once)
};

class NotificationStore {
public:
  explicit NotificationStore(std::filesystem::path file);
  const std::filesystem::path& file() const { return file_; }

  // Every stored notification; none when the file is missing or damaged.
  std::vector<StoredNotification> Load() const;
  // Reads, lets `change` edit, and writes back, all under the lock. False (logged) when the
  // file could not be written: the change is then lost.
  bool Update(const std::function<void(std::vector<StoredNotification>&)>& change) const;

  // The JSON text of a list, and the list read back from one (false when it is no such text).
  static std::string ToJson(const std::vector<StoredNotification>& all);
  static bool FromJson(const std::string& text, std::vector<StoredNotification>& out, std::string& why);

private:
  std::vector<StoredNotification> LoadUnlocked() const;
  bool SaveUnlocked(const std::vector<StoredNotification>& all) const;

  std::filesystem::path file_;
};

}  // namespace mimbelu
