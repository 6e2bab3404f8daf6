// Runner command of the unlock notifications: what the game asked the notification service
// for. The runner keeps the recording service (the default), so nothing reaches the desktop and
// the instants are those of the runner's clock.
#include <memory>

#include "app/ScenarioCommand.h"
#include "engine/services/NotificationsRecorder.h"

namespace mimbelu {

MIMBELU_SCENARIO_COMMAND(notifications, "notifications", "notifications",
                         "the notifications scheduled and not cancelled, then those shown: "
                         "<id> at <UTC instant> \"<title>\" \"<text>\"; ... or none") {
  if (!args.empty()) return ctx.Fail("usage: notifications");
  const auto recorder = std::dynamic_pointer_cast<RecordingNotifications>(Services::NotificationsPtr());
  if (!recorder) return ctx.Fail("the notifications go to the desktop here, not to the runner");
  ctx.Result(NotificationListText(recorder->Listed()));
}

}  // namespace mimbelu
