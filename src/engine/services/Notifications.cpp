#include "engine/services/Notifications.h"

#include "engine/services/NotificationsRecorder.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace mimbelu {
namespace {

std::shared_ptr<Notifications>& Current() {
  // Never destroyed: a component cancelling during exit must still find a service.
  static auto* const current =
      new std::shared_ptr<Notifications>(std::make_shared<RecordingNotifications>());
  return *current;
}

}  // namespace

int64_t NotificationFireTicks(int64_t delaySeconds) {
  const int64_t now = WallClock::UtcNowTicks();
  if (delaySeconds <= 0) return now;
  // A delay past the calendar's end (a wildly authored wait) stops at its last instant.
  if (delaySeconds >= (DateTime::MaxTicks - now) / DateTime::TicksPerSecond) return DateTime::MaxTicks;
  return now + delaySeconds * DateTime::TicksPerSecond;
}

std::string NotificationListText(const std::vector<Notification>& list) {
  if (list.empty()) return "none";
  std::string out;
  for (const Notification& n : list) {
    if (!out.empty()) out += "; ";
    out += std::to_string(n.id) + " at " + DateTime(n.fireUtcTicks, DateTimeKind::Utc).ToIso8601() + " \"" +
           n.title + "\" \"" + n.text + "\"";
  }
  return out;
}

namespace Services {

mimbelu::Notifications& Notifications() { return *Current(); }

std::shared_ptr<mimbelu::Notifications> NotificationsPtr() { return Current(); }

void SetNotifications(std::shared_ptr<mimbelu::Notifications> notifications) {
  Current() = notifications ? std::move(notifications) : std::make_shared<RecordingNotifications>();
}

}  // namespace Services
}  // namespace mimbelu
