#pragma once
// The process-wide preference store every component reads and writes.
//
//   Preferences::SetFloat("estomagovalue", v);
//   Preferences::SetString("estomagofecha", DateTime::Now().ToBinaryText());
//   Preferences::Save();
//   if (Preferences::HasKey("Level")) level = Preferences::GetInt("Level");
//
// Until Open() is called (the program does it with its data directory) the store lives purely
// in memory, which is what unit tests of other subsystems want; ResetInMemory() empties it
// between tests. Close() drops unsaved changes: call Save() first when quitting.
//
// Open() fails, touching nothing, when the saved game cannot be used as it is (Store().OpenError()
// says why: an unreadable key file, a store of a newer version, a damaged store that cannot be
// moved aside); a damaged store is otherwise salvaged into a fresh one (PrefStore.h). On a
// folder or store that cannot be written the values are read and IsReadOnly() is true: Save()
// then fails whenever there are changes, and the caller reports it.
#include "engine/prefs/PrefStore.h"

namespace mimbelu {

class Preferences {
public:
  static bool Open(const std::filesystem::path& dataDir, PrefDurability durability = PrefDurability::Full);
  static void Close();
  static void ResetInMemory() { Close(); }
  static bool IsOpen() { return Store().IsOpen(); }
  static bool IsReadOnly() { return Store().IsReadOnly(); }

  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static int32_t GetInt(std::string_view key, int32_t fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(std::string_view key, float fallback = 0.0f) { return Store().GetFloat(key, fallback); }
  static std::string GetString(std::string_view key, std::string_view fallback = {}) {
    return Store().GetString(key, fallback);
  }
  static bool GetBool(std::string_view key, bool fallback = false) { return Store().GetBool(key, fallback); }

  static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static void SetBool(std::string_view key, bool value) { Store().SetBool(key, value); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static bool Save() { return Store().Save(); }

  static std::vector<PrefEntry> Keys() { return Store().Keys(); }
  // The instance behind the front, for code written against PrefStore (StoredDate.h).
  static PrefStore& Store();
};

}  // namespace mimbelu
