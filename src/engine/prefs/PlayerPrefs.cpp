#include "engine/prefs/PlayerPrefs.h"

namespace mimbelu {

PrefStore& PlayerPrefs::Store() {
  static PrefStore store;
  return store;
}

bool PlayerPrefs::Open(const std::filesystem::path& dataDir, PrefDurability durability) {
  return Store().Open(dataDir, durability);
}

void PlayerPrefs::Close() { Store().Close(); }

}  // namespace mimbelu
