/*
 * Shows desktop notifications at once or through a systemd user timer, with a stored list as the
 * record both rely on. Schedule writes the entry first, then shows it or sets its timer and marks
 * the result; when the timer fires, a new process runs the program with `--notify <id>` and
 * ShowStored reads the entry back. ShowDue covers entries whose time passed without being shown.
 * The unit name is derived from the data directory and the id, which lets a later run find a timer
 * an earlier one set.
 */
#include "engine/services/NotificationsDesktop.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/NotificationsSpawn.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace mimbelu {
namespace {

// FNV-1a: small, and the same on every build and run (std::hash promises neither).
uint64_t Fnv1a(std::string_view text) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Whole seconds stay as they are; 11:13:59.2 becomes 11:14:00. In the calendar's last, partial
// second the next one would pass MaxTicks, so the result drops to the last whole second instead.
int64_t RoundedUpToSecond(int64_t ticks) {
  const int64_t rest = ticks % DateTime::TicksPerSecond;
  if (rest == 0) return ticks;
  const int64_t up = ticks - rest + DateTime::TicksPerSecond;
  return std::min(up, DateTime::MaxTicks - DateTime::MaxTicks % DateTime::TicksPerSecond);
}

void Erase(std::vector<StoredNotification>& all, int32_t id) {
  std::erase_if(all, [id](const StoredNotification& s) { return s.n.id == id; });
}

}  // namespace

bool TimerSafePath(const std::filesystem::path& path) {
  for (const char c : path.string())
    if (c == '$' || c == '%' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// The hash covers the path's text as given, so "/a" and "/a/" yield different units; Schedule and
// Cancel must work from the same spelling to meet the same timer.
std::string NotificationUnitName(const std::filesystem::path& dataDir, int32_t id) {
  return fmt::format("mimbelu-notify-{:016x}-{}", Fnv1a(dataDir.string()), id);
}

std::string NotificationCalendarTime(int64_t utcTicks) {
  const DateTime t(RoundedUpToSecond(utcTicks), DateTimeKind::Utc);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                     t.Second());
}

std::vector<std::string> NotificationTimerCommand(const std::filesystem::path& dataDir,
                                                  const std::filesystem::path& executable, const Notification& n) {
  // Everything after "--" belongs to the program, not to systemd-run. --collect unloads the unit
  // even after a failure, which frees its name for the next Schedule of this id.
  return {"systemd-run",
          "--user",
          "--quiet",
          "--collect",
          "--unit=" + NotificationUnitName(dataDir, n.id),
          "--description=Mimbelu notification " + std::to_string(n.id),
          "--on-calendar=" + NotificationCalendarTime(n.fireUtcTicks),
          "--timer-property=AccuracySec=1s",
          "--",
          executable.string(),
          "--data-dir",
          dataDir.string(),
          "--notify",
          std::to_string(n.id)};
}

std::vector<std::string> NotificationCancelCommand(const std::filesystem::path& dataDir, int32_t id) {
  return {"systemctl", "--user", "--quiet", "stop", NotificationUnitName(dataDir, id) + ".timer"};
}

// The error_code overload keeps a failed read from throwing; the empty path returned then makes
// SetTimer do without timers.
std::filesystem::path CurrentExecutable() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

// store_ is built from dataDir_, not from the moved-from parameter, so dataDir_ must stay declared
// before it.
DesktopNotifications::DesktopNotifications(std::filesystem::path dataDir, std::filesystem::path executable,
                                           ProgramRunner run, Shower show)
    : dataDir_(std::move(dataDir)), executable_(std::move(executable)), store_(dataDir_ / "notifications.json"),
      run_(run ? std::move(run) : ProgramRunner([](const std::vector<std::string>& argv) { return RunProgram(argv); })),
      show_(show ? std::move(show) : Shower([](const Notification& n, std::string& why) {
        return ShowOnSessionBus(SessionBusAddress(), n, why);
      })) {}

void DesktopNotifications::Schedule(const Notification& n) {
  // Scheduling an id again replaces it, timer included.
  bool hadTimer = false;
  store_.Update([&](std::vector<StoredNotification>& all) {
    for (const StoredNotification& s : all)
      if (s.n.id == n.id && s.timer) hadTimer = true;
    Erase(all, n.id);
    all.push_back({n, false, false});
  });
  // The old timer goes before a new one is set: both carry the same unit name, and systemd-run
  // refuses a name that is still loaded.
  if (hadTimer) StopTimer(n.id);

  // Stored before its timer exists, so a timer that fires at once finds it.
  bool timer = false, shown = false;
  if (n.fireUtcTicks <= WallClock::UtcNowTicks()) shown = Show(n);
  else timer = SetTimer(n);
  if (!timer && !shown) return;
  // The entry is looked up by id again, since this is a separate update. Flags are only raised
  // here: one set meanwhile is not cleared.
  store_.Update([&](std::vector<StoredNotification>& all) {
    for (StoredNotification& s : all)
      if (s.n.id == n.id) {
        s.timer = s.timer || timer;
        s.shown = s.shown || shown;
      }
  });
}

void DesktopNotifications::Cancel(int32_t id) {
  bool hadTimer = false;
  store_.Update([&](std::vector<StoredNotification>& all) {
    for (const StoredNotification& s : all)
      if (s.n.id == id && s.timer) hadTimer = true;
    Erase(all, id);
  });
  // By now the entry is gone, so a timer that fires before the stop finds nothing to show in
  // ShowStored.
  if (hadTimer) StopTimer(id);
}

bool DesktopNotifications::Show(const Notification& n) {
  std::string why;
  if (show_(n, why)) return true;
  // Logged once per object; later failures only return false, and the callers here leave the entry
  // unshown.
  if (!reportedNoDisplay_) {
    reportedNoDisplay_ = true;
    Log::Message(fmt::format("notifications: no desktop notification service ({}); \"{}\" not shown, pending "
                             "ones stay in {} for the next start",
                             why, n.text, store_.file().string()));
  }
  return false;
}

int DesktopNotifications::ShowDue() {
  const int64_t now = WallClock::UtcNowTicks();
  std::vector<int32_t> shown;
  // Show comes last in the test, so it runs only for entries that are due and unshown. With now at
  // 100, an unshown entry at 90 or 100 is sent and one at 101 waits; a failed one stays unshown
  // and is tried at the next call.
  for (const StoredNotification& s : store_.Load())
    if (!s.shown && s.n.fireUtcTicks <= now && Show(s.n)) shown.push_back(s.n.id);
  if (shown.empty()) return 0;
  store_.Update([&](std::vector<StoredNotification>& all) {
    for (StoredNotification& s : all)
      if (std::find(shown.begin(), shown.end(), s.n.id) != shown.end()) s.shown = true;
  });
  return static_cast<int>(shown.size());
}

bool DesktopNotifications::ShowStored(int32_t id) {
  const std::vector<StoredNotification> all = store_.Load();
  const auto found = std::find_if(all.begin(), all.end(), [id](const StoredNotification& s) { return s.n.id == id; });
  if (found == all.end()) {
    Log::Message(fmt::format("notifications: no stored notification {} in {}", id, store_.file().string()));
    return false;
  }
  if (!Show(found->n)) return false;
  store_.Update([&](std::vector<StoredNotification>& list) {
    for (StoredNotification& s : list)
      if (s.n.id == id) s.shown = true;
  });
  return true;
}

// Three conditions rule a timer out before systemd-run is started, and after that only exit code 0
// counts as set. On false, Schedule leaves the timer flag off and the entry stays for ShowDue.
bool DesktopNotifications::SetTimer(const Notification& n) {
  std::string why;
  if (executable_.empty()) {
    why = "this program's path is unknown";
  } else if (!TimerSafePath(dataDir_) || !TimerSafePath(executable_)) {
    why = "the program's or the data directory's path holds a character the timer service would expand";
  } else if (DateTime(n.fireUtcTicks, DateTimeKind::Utc).Year() > kLastTimerYear) {
    // Not the timer service's fault: said every time, and the catch-up at a start covers it.
    Log::Message(fmt::format("notifications: notification {} is due after {}, beyond the timer's calendar; it is "
                             "shown at the first start after its time",
                             n.id, kLastTimerYear));
    return false;
  } else {
    const int code = run_(NotificationTimerCommand(dataDir_, executable_, n));
    if (code == 0) return true;
    why = code == kProgramNotFound ? "systemd-run is not installed"
                                   : fmt::format("systemd-run --user ended with {}", code);
  }
  if (!reportedNoTimer_) {
    reportedNoTimer_ = true;
    Log::Message(fmt::format("notifications: no per-user timer service ({}); notification {} and later ones are "
                             "kept in {} and shown at the first start after their time",
                             why, n.id, store_.file().string()));
  }
  return false;
}

void DesktopNotifications::StopTimer(int32_t id) {
  // A timer that already fired (and was collected) is no longer there: that is fine.
  run_(NotificationCancelCommand(dataDir_, id));
}

}  // namespace mimbelu
