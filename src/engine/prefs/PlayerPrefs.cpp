#include "engine/prefs/PlayerPrefs.h"

namespace mimbelu {

PrefStore& PlayerPrefs::Store() {
  // Never destroyed: components torn down during exit may still read or write it.
  static PrefStore* const store = new PrefStore;
  return *store;
}

bool PlayerPrefs::Open(const std::filesystem::path& dataDir, PrefDurability durability) {
  return Store().Open(dataDir, durability);
}

void PlayerPrefs::Close() { Store().Close(); }

}  // namespace mimbelu
