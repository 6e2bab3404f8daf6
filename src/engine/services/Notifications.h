#pragma once
// Local notifications: a short title and text the desktop shows at an instant, also while the
// game is closed.
//
//   Services::Notifications().Schedule({.id = 0, .title = "Mimbelu", .text = "Cuna Unlocked !!!",
//                                       .fireUtcTicks = NotificationFireTicks(840)});
//   Services::Notifications().Cancel(0);           // the room was bought before its wait ended
//   Services::SetNotifications(std::make_shared<DesktopNotifications>(dataDir, exe));
//
// The current service is process-wide and never null. By default it is the recording double
// (NotificationsRecorder.h), which shows nothing: tests and the scenario runner read what the
// game asked for from it, and it outlives a restart of the game as an operating system keeps its
// alarms. The windowed program installs the desktop backend (NotificationsDesktop.h).
// A backend never throws and never stops the game: what it cannot do, it logs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mimbelu {

struct Notification {
  int32_t id = 0;             // chosen by the caller; scheduling an id again replaces it
  std::string title;
  std::string text;
  int64_t fireUtcTicks = 0;   // when to show it (DateTime ticks, UTC); the past means now
};

class Notifications {
public:
  virtual ~Notifications() = default;
  // Shows `n` at its instant, whether or not the game still runs then.
  virtual void Schedule(const Notification& n) = 0;
  // Forgets a scheduled notification; an unknown or already shown id is no error.
  virtual void Cancel(int32_t id) = 0;
  // Shows `n` now; false when it could not be shown (the reason is logged).
  virtual bool Show(const Notification& n) = 0;
};

// The instant `delaySeconds` from now on the wall clock (a negative delay counts as none),
// kept inside the calendar.
int64_t NotificationFireTicks(int64_t delaySeconds);

// `<id> at <UTC instant, ISO 8601> "<title>" "<text>"`, joined by "; ", or "none": how the
// scenario runner lists them.
std::string NotificationListText(const std::vector<Notification>& list);

namespace Services {
mimbelu::Notifications& Notifications();
std::shared_ptr<mimbelu::Notifications> NotificationsPtr();
// nullptr restores a fresh recording double.
void SetNotifications(std::shared_ptr<mimbelu::Notifications> notifications);
}  // namespace Services

}  // namespace mimbelu
