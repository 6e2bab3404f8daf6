#pragma once
// Desktop backend of local notifications (Linux):
// - shown now through the freedesktop notification service (org.freedesktop.Notifications.Notify
//   on the session bus, with GDBus), at the service's defaults: no icon, actions or hints;
// - scheduled with a per-user systemd timer that runs `<this program> --data-dir <dir> --notify
//   <id>` at the instant, so the notification also comes while the game is closed:
//     systemd-run --user --quiet --collect --unit=mimbelu-notify-<dir hash>-<id>
//       --on-calendar="2021-03-01 11:14:00 UTC" --timer-property=AccuracySec=1s
//       -- /usr/bin/mimbelu --data-dir /home/ana/.local/share/mimbelu --notify 0
//   started as an argument vector (no shell), and cancelled with `systemctl --user stop <unit>.timer`;
// - every scheduled one is also kept in <data dir>/notifications.json (NotificationsStore.h).
// Without a session bus or a timer service (a bare server, CI), one log line says so, once for
// each, and the game goes on: ShowDue() at the next start shows those whose instant has passed.
//
//   auto desktop = std::make_shared<DesktopNotifications>(game.dataDir(), CurrentExecutable());
//   desktop->ShowDue();                       // at start
//   Services::SetNotifications(desktop);
//   ... DesktopNotifications(dir, exe).ShowStored(id)   // what `mimbelu --notify <id>` does
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/Notifications.h"
#include "engine/services/NotificationsStore.h"

namespace mimbelu {

class DesktopNotifications final : public Notifications {
public:
  // Runs a helper program: its exit code (NotificationsSpawn.h's RunProgram by default).
  using ProgramRunner = std::function<int(const std::vector<std::string>& argv)>;
  // Shows one now; false with the reason in `why` (ShowOnSessionBus by default).
  using Shower = std::function<bool(const Notification& n, std::string& why)>;

  // `dataDir` is the game's (resolved) data directory; `executable` the program the timer starts
  // (empty: no timers, only the catch-up at the next start).
  DesktopNotifications(std::filesystem::path dataDir, std::filesystem::path executable,
                       ProgramRunner run = {}, Shower show = {});

  void Schedule(const Notification& n) override;
  void Cancel(int32_t id) override;
  bool Show(const Notification& n) override;

  // Shows the stored ones whose instant has passed and that were not shown yet; how many.
  int ShowDue();
  // Shows stored notification `id` (what its timer runs); false, logged, for an unknown id or
  // when it could not be shown.
  bool ShowStored(int32_t id);

  const NotificationStore& store() const { return store_; }

private:
  // Sets the timer of `n`; false (logged once) when no timer service took it.
  bool SetTimer(const Notification& n);
  void StopTimer(int32_t id);

  std::filesystem::path dataDir_, executable_;
  NotificationStore store_;
  ProgramRunner run_;
  Shower show_;
  bool reportedNoTimer_ = false;
  bool reportedNoDisplay_ = false;
};

// ---- the pieces, open to tests ----

// "mimbelu-notify-<16 hex digits of a hash of the data directory>-<id>": the same on every run
// for one directory, different for two directories.
std::string NotificationUnitName(const std::filesystem::path& dataDir, int32_t id);
// systemd's calendar form of an instant, "2021-03-01 11:14:00 UTC", rounded up to the second
// so a notification never comes early.
std::string NotificationCalendarTime(int64_t utcTicks);
// The last year systemd's calendar accepts.
constexpr int kLastTimerYear = 2199;
std::vector<std::string> NotificationTimerCommand(const std::filesystem::path& dataDir,
                                                  const std::filesystem::path& executable, const Notification& n);
// The service manager expands "$NAME" (and may expand "%x") in the command a timer runs: a path
// with such a character, or a control character, is never handed to it (no timer is set then).
bool TimerSafePath(const std::filesystem::path& path);
std::vector<std::string> NotificationCancelCommand(const std::filesystem::path& dataDir, int32_t id);

// The session bus address: DBUS_SESSION_BUS_ADDRESS when set, else the socket
// $XDG_RUNTIME_DIR/bus when it exists; empty when there is none. Never starts a bus.
std::string SessionBusAddress();
std::string SessionBusAddressFrom(const char* busAddress, const char* runtimeDir);
// Sends `n` to org.freedesktop.Notifications on the bus at `address`; false with the reason.
bool ShowOnSessionBus(const std::string& address, const Notification& n, std::string& why);
// The body as the notification service reads it: &, < and > escaped (a server may read markup).
std::string NotificationBodyText(const std::string& text);

// This program, as a timer should start it again (/proc/self/exe); empty when unknown.
std::filesystem::path CurrentExecutable();

}  // namespace mimbelu
