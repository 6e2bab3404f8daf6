#pragma once
// The preference store: typed values under string keys, held in memory, made durable by Save().
//
//   PrefStore store;
//   if (!store.Open(dataDir)) Fail(store.OpenError());   // <dir>/prefs.sqlite + <dir>/prefs.key
//   store.SetFloat("estomagovalue", 42.5f);
//   store.Save();                      // one transaction with every key changed since last Save
//   float v = store.GetFloat("estomagovalue");   // absent, or another type: 0 (or the fallback)
//
// Most code uses the process-wide front Preferences (Preferences.h) instead of an instance.
//
// On disk every value is sealed (XChaCha20-Poly1305) with a per-installation key from prefs.key
// and the value's key name and type as associated data: a value edited by hand or copied under
// another key fails to open and reads as absent, with one error line.
//
// Files: the data directory's real path is resolved once (a linked home is fine) and every file
// inside it is opened without following links. The directory is kept 0700, the key and the
// database 0600 (looser modes are tightened, with a log line).
//
// What Open() does with what it finds:
// - a database that is damaged: every row that still reads and opens with the key is saved into
//   a fresh store, the old file is moved aside (prefs.sqlite.damaged-<time>), and the log says
//   how many values were kept and lost. A database of another key, or a key file that is missing
//   or damaged (a regular file of the wrong size), moves the database aside the same way;
// - a key file that is there but cannot be read (no permission, a directory, a link), a database
//   written by a newer version, or a damaged file that cannot be moved aside: Open() fails with
//   OpenError() and touches nothing. Nothing is ever deleted;
// - a directory or database that cannot be written: the values are read, one warning is logged,
//   IsReadOnly() is true and every Save() with changes fails (the changes stay in memory).
// A Save() is one SQLite transaction in WAL mode: with PrefDurability::Full, one fdatasync of
// the write-ahead log, which is sized in full when the store opens so that a flush overwrites it
// in place (no change of size for the file system to journal).
// Not thread-safe: the game uses it from the main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace mimbelu {

// The numbers are part of the file format (and of each value's associated data).
enum class PrefType : uint8_t { Int = 1, Float = 2, String = 3, Bool = 4 };

const char* PrefTypeName(PrefType type);  // "int", "float", "string", "bool"

using PrefValue = std::variant<int32_t, float, std::string, bool>;

PrefType TypeOf(const PrefValue& value);
// The value as the runner prints it: 42, 0.5, "text" unquoted, true/false.
std::string PrefValueText(const PrefValue& value);

struct PrefEntry {
  std::string key;
  PrefType type;
  PrefValue value;
};

// How hard Save() pushes the data to the device.
enum class PrefDurability {
  Full,    // every Save() is on the storage before it returns (survives power loss)
  Normal,  // survives the program crashing; a power cut may lose the last saves, never the file
};

class PrefStore {
public:
  PrefStore();
  ~PrefStore();  // closes without saving
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Replaces the values in memory by the ones stored in dir (created, mode 0700, if missing).
  // False when the saved game cannot be used as it is (OpenError() says why, and the log); the
  // store then works in memory, but the game should stop rather than play over it. Damaged data
  // is salvaged and set aside, and still returns true; so does a read-only store.
  bool Open(const std::filesystem::path& dir, PrefDurability durability = PrefDurability::Full);
  // Drops unsaved changes and every value in memory; the store is empty and in memory again.
  void Close();
  // Backed by a database file (possibly read-only).
  bool IsOpen() const;
  // Opened on a directory or database that cannot be written: Save() fails while changes wait.
  bool IsReadOnly() const { return readOnly_; }
  // Why the last Open() failed, one sentence; empty after a success.
  const std::string& OpenError() const { return openError_; }

  bool HasKey(std::string_view key) const;
  // A missing key, or one holding another type, reads as the fallback.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  bool GetBool(std::string_view key, bool fallback = false) const;
  // The type a key holds; std::nullopt when absent.
  std::optional<PrefType> TypeOfKey(std::string_view key) const;

  // Takes effect for later reads at once; durable after the next Save(). A key takes the type
  // of its last set.
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void SetBool(std::string_view key, bool value);
  void DeleteKey(std::string_view key);

  // Writes every key set or deleted since the last Save in one transaction. In memory: nothing
  // to do, true. False (changes kept for the next Save) if the write failed (logged) or the
  // store is read-only (said once, by Open).
  bool Save();
  // Keys set or deleted and not saved yet.
  size_t PendingChanges() const { return pending_; }

  // Every present key, sorted, with its type and value.
  std::vector<PrefEntry> Keys() const;

private:
  struct Slot {
    PrefValue value;
    bool present = true;
    bool dirty = false;
  };
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  class Database;

  const Slot* Find(std::string_view key) const;
  void Put(std::string_view key, PrefValue value);

  std::unordered_map<std::string, Slot, StringHash, std::equal_to<>> slots_;
  size_t pending_ = 0;
  bool readOnly_ = false;
  std::string openError_;
  std::unique_ptr<Database> db_;
};

}  // namespace mimbelu
