// Fuzzes the notification list the desktop backend keeps in the data directory (a file a timer's
// `mimbelu --notify` and the game both read). Whatever is read must be written back to a text
// that reads as the same list: a notification read once and lost on the next write is a room
// the player never hears about.
//   build/fuzz/fuzz/notifications_fuzz -max_total_time=60 /tmp/new fuzz/corpus/notifications
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/NotificationsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mimbelu;
  static const bool quiet = (Log::SetQuiet(true), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<StoredNotification> first, second;
  std::string why;
  if (!NotificationStore::FromJson(text, first, why)) return 0;
  if (!NotificationStore::FromJson(NotificationStore::ToJson(first), second, why)) __builtin_trap();
  if (first.size() != second.size()) __builtin_trap();
  for (size_t i = 0; i < first.size(); ++i) {
    const StoredNotification &a = first[i], &b = second[i];
    if (a.n.id != b.n.id || a.n.fireUtcTicks != b.n.fireUtcTicks || a.timer != b.timer || a.shown != b.shown)
      __builtin_trap();
    // Text that was not UTF-8 is mended on the way out; once mended it stays as it is.
    if (NotificationStore::ToJson({a}) != NotificationStore::ToJson({b})) __builtin_trap();
  }
  return 0;
}
