#include "engine/prefs/Preferences.h"

namespace mimbelu {

PrefStore& Preferences::Store() {
  // Never destroyed: components torn down during exit may still read or write it.
  static PrefStore* const store = new PrefStore;
  return *store;
}

bool Preferences::Open(const std::filesystem::path& dataDir, PrefDurability durability) {
  return Store().Open(dataDir, durability);
}

void Preferences::Close() { Store().Close(); }

}  // namespace mimbelu
