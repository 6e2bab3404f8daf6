#include "engine/prefs/PrefStore.h"

#include "engine/core/Log.h"
#include "engine/time/DateTime.h"

#include <fmt/format.h>
#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mimbelu {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
constexpr size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::string_view kKeyCheckPlain = "mimbelu-prefs";
constexpr std::string_view kKeyCheckAd = "keycheck";

using Key = std::array<unsigned char, kKeyBytes>;
using Bytes = std::vector<unsigned char>;

// ---- value encoding --------------------------------------------------------------------------

Bytes EncodeU32(uint32_t v) {
  return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v >> 16),
          static_cast<unsigned char>(v >> 24)};
}

uint32_t DecodeU32(const Bytes& b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

Bytes Encode(const PrefValue& value) {
  switch (TypeOf(value)) {
    case PrefType::Int: return EncodeU32(static_cast<uint32_t>(std::get<int32_t>(value)));
    case PrefType::Float: return EncodeU32(std::bit_cast<uint32_t>(std::get<float>(value)));
    case PrefType::Bool: return {static_cast<unsigned char>(std::get<bool>(value) ? 1 : 0)};
    case PrefType::String: {
      const std::string& s = std::get<std::string>(value);
      return Bytes(s.begin(), s.end());
    }
  }
  return {};
}

std::optional<PrefValue> Decode(PrefType type, const Bytes& b) {
  switch (type) {
    case PrefType::Int:
      if (b.size() != 4) return std::nullopt;
      return PrefValue(static_cast<int32_t>(DecodeU32(b)));
    case PrefType::Float:
      if (b.size() != 4) return std::nullopt;
      return PrefValue(std::bit_cast<float>(DecodeU32(b)));
    case PrefType::Bool:
      if (b.size() != 1 || b[0] > 1) return std::nullopt;
      return PrefValue(b[0] == 1);
    case PrefType::String: return PrefValue(std::string(b.begin(), b.end()));
  }
  return std::nullopt;
}

bool IsKnownType(int64_t t) { return t >= 1 && t <= 4; }

// The associated data ties a sealed value to its key and type: moved or retyped, it won't open.
Bytes AssociatedData(std::string_view key, PrefType type) {
  Bytes ad;
  ad.reserve(key.size() + 1);
  ad.push_back(static_cast<unsigned char>(type));
  ad.insert(ad.end(), key.begin(), key.end());
  return ad;
}

struct Sealed {
  std::array<unsigned char, kNonceBytes> nonce;
  Bytes cipher;
};

Sealed Seal(const Key& key, const Bytes& plain, const Bytes& ad) {
  Sealed s;
  randombytes_buf(s.nonce.data(), s.nonce.size());
  s.cipher.resize(plain.size() + kTagBytes);
  unsigned long long len = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(s.cipher.data(), &len, plain.data(), plain.size(), ad.data(), ad.size(),
                                             nullptr, s.nonce.data(), key.data());
  s.cipher.resize(len);
  return s;
}

std::optional<Bytes> Unseal(const Key& key, const void* nonce, size_t nonceSize, const void* cipher, size_t cipherSize,
                          const Bytes& ad) {
  if (nonceSize != kNonceBytes || cipherSize < kTagBytes) return std::nullopt;
  Bytes plain(cipherSize - kTagBytes);
  unsigned long long len = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(plain.data(), &len, nullptr,
                                                 static_cast<const unsigned char*>(cipher), cipherSize, ad.data(),
                                                 ad.size(), static_cast<const unsigned char*>(nonce),
                                                 key.data()) != 0)
    return std::nullopt;
  plain.resize(len);
  return plain;
}

// ---- files -----------------------------------------------------------------------------------

bool FsyncDir(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

enum class KeyFile { Ok, Missing, Damaged };

KeyFile ReadKey(const fs::path& path, Key& key) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? KeyFile::Missing : KeyFile::Damaged;
  struct stat st{};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(kKeyBytes);
  if (ok) ok = ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  return ok ? KeyFile::Ok : KeyFile::Damaged;
}

bool WriteKey(const fs::path& path, Key& key) {
  randombytes_buf(key.data(), key.size());
  const fs::path tmp = path.string() + ".tmp";
  ::unlink(tmp.c_str());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  FsyncDir(path.parent_path());
  return true;
}

std::string Timestamp() {
  const DateTime now = DateTime::UtcNow();
  return fmt::format("{:04d}{:02d}{:02d}T{:02d}{:02d}{:02d}Z", now.Year(), now.Month(), now.Day(), now.Hour(),
                     now.Minute(), now.Second());
}

// Renames a file (and the SQLite journal files beside it) out of the way; returns the new name.
fs::path MoveAside(const fs::path& path) {
  std::error_code ec;
  fs::path target = path.string() + ".damaged-" + Timestamp();
  for (int n = 2; fs::exists(target, ec); ++n) target = path.string() + ".damaged-" + Timestamp() + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) fs::remove(path, ec);
  const fs::path wal = path.string() + "-wal";
  if (fs::exists(wal, ec)) {
    fs::rename(wal, target.string() + "-wal", ec);
    if (ec) fs::remove(wal, ec);
  }
  fs::remove(path.string() + "-shm", ec);
  return target;
}

bool IsDamageCode(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

// ---- the database ----------------------------------------------------------------------------

class PrefStore::Database {
public:
  struct Row {
    std::string key;
    PrefValue value;
  };
  enum class Status { Ok, Damaged, KeyMismatch, Failed };
  struct Result {
    Status status;
    std::string detail;
  };

  Database(fs::path dir, PrefDurability durability)
      : dir_(std::move(dir)), dbPath_(dir_ / "prefs.sqlite"), keyPath_(dir_ / "prefs.key"), durability_(durability) {}
  ~Database() {
    CloseDb();
    sodium_memzero(key_.data(), key_.size());
  }

  // Sets up key and database, setting aside whatever can't be used. False: no file store.
  bool Start(std::vector<Row>& rows) {
    std::error_code ec;
    const bool hadDb = fs::exists(dbPath_, ec);
    const KeyFile keyState = ReadKey(keyPath_, key_);
    bool freshKey = false;
    if (keyState != KeyFile::Ok) {
      const char* what = keyState == KeyFile::Missing ? "missing" : "damaged";
      if (hadDb) {
        const fs::path aside = MoveAside(dbPath_);
        Log::Error(fmt::format("prefs: key file {} is {}, the stored values cannot be opened; moved {} to {} and "
                               "started a fresh store",
                               keyPath_.string(), what, dbPath_.string(), aside.string()));
      }
      if (keyState == KeyFile::Damaged) {
        const fs::path aside = MoveAside(keyPath_);
        if (!hadDb) Log::Error(fmt::format("prefs: key file {} was damaged; moved to {}", keyPath_.string(), aside.string()));
      }
      if (!WriteKey(keyPath_, key_)) {
        Log::Error(fmt::format("prefs: cannot write {}; keeping preferences in memory only", keyPath_.string()));
        return false;
      }
      freshKey = true;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
      rows.clear();
      const Result r = OpenDb(rows, freshKey);
      if (r.status == Status::Ok) return true;
      CloseDb();
      if (r.status == Status::Failed) {
        Log::Error(fmt::format("prefs: cannot open {} ({}); keeping preferences in memory only", dbPath_.string(),
                               r.detail));
        return false;
      }
      const fs::path aside = MoveAside(dbPath_);
      if (r.status == Status::KeyMismatch)
        Log::Error(fmt::format("prefs: {} does not belong to key file {}; moved it to {} and started a fresh store",
                               dbPath_.string(), keyPath_.string(), aside.string()));
      else
        Log::Error(fmt::format("prefs: {} is damaged ({}); moved it to {} and started a fresh store",
                               dbPath_.string(), r.detail, aside.string()));
      freshKey = true;  // the next attempt starts from nothing on purpose
    }
    return false;
  }

  bool Usable() const { return db_ != nullptr; }

  // One transaction for every dirty slot. Returns an SQLite result code.
  template <typename Slots>
  int Write(const Slots& slots, std::string& error) {
    if (!db_) return SQLITE_MISUSE;
    int rc = Step(begin_);
    if (rc != SQLITE_DONE) return Fail(rc, error);
    for (const auto& [key, slot] : slots) {
      if (!slot.dirty) continue;
      if (slot.present) {
        const PrefType type = TypeOf(slot.value);
        const Sealed s = Seal(key_, Encode(slot.value), AssociatedData(key, type));
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
        sqlite3_bind_blob(upsert_, 3, s.nonce.data(), static_cast<int>(s.nonce.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(upsert_, 4, s.cipher.data(), static_cast<int>(s.cipher.size()), SQLITE_TRANSIENT);
        rc = Step(upsert_);
      } else {
        sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        rc = Step(erase_);
      }
      if (rc != SQLITE_DONE) {
        const int failed = Fail(rc, error);
        Step(rollback_);
        return failed;
      }
    }
    rc = Step(commit_);
    if (rc != SQLITE_DONE) {
      const int failed = Fail(rc, error);
      Step(rollback_);
      return failed;
    }
    return SQLITE_OK;
  }

private:
  int Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
  }

  int Fail(int rc, std::string& error) {
    error = fmt::format("{} ({})", sqlite3_errmsg(db_), rc);
    return rc;
  }

  void CloseDb() {
    for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, erase_}) sqlite3_finalize(s);
    begin_ = commit_ = rollback_ = upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  Result Error(int rc, std::string_view what) const {
    const std::string detail = fmt::format("{}: {}", what, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return {IsDamageCode(rc) ? Status::Damaged : Status::Failed, detail};
  }

  // Runs a statement that needs no parameters; `text` receives the first column of the first row.
  int Run(const char* sql, std::string* text = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (first && text) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        *text = t ? reinterpret_cast<const char*>(t) : "";
      }
      first = false;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  Result CreateSchema() {
    int rc = Run("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
      rc = Run("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, nonce BLOB NOT NULL, "
               "value BLOB NOT NULL) WITHOUT ROWID");
    if (rc == SQLITE_OK)
      rc = Run("CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, nonce BLOB NOT NULL, value BLOB NOT NULL) "
               "WITHOUT ROWID");
    if (rc == SQLITE_OK) {
      const Bytes plain(kKeyCheckPlain.begin(), kKeyCheckPlain.end());
      const Sealed s = Seal(key_, plain, Bytes(kKeyCheckAd.begin(), kKeyCheckAd.end()));
      sqlite3_stmt* stmt = nullptr;
      rc = sqlite3_prepare_v2(db_, "INSERT INTO meta(name, nonce, value) VALUES('keycheck', ?, ?)", -1, &stmt, nullptr);
      if (rc == SQLITE_OK) {
        sqlite3_bind_blob(stmt, 1, s.nonce.data(), static_cast<int>(s.nonce.size()), SQLITE_STATIC);
        sqlite3_bind_blob(stmt, 2, s.cipher.data(), static_cast<int>(s.cipher.size()), SQLITE_STATIC);
        rc = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        sqlite3_finalize(stmt);
      }
    }
    if (rc == SQLITE_OK) rc = Run(fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str());
    if (rc == SQLITE_OK) rc = Run("COMMIT");
    if (rc != SQLITE_OK) {
      const Result r = Error(rc, "creating the tables");
      Run("ROLLBACK");
      return r;
    }
    return {Status::Ok, {}};
  }

  Result CheckKey() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT nonce, value FROM meta WHERE name = 'keycheck'", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return {Status::Damaged, fmt::format("unexpected tables: {}", sqlite3_errmsg(db_))};
    rc = sqlite3_step(stmt);
    Result result{Status::Ok, {}};
    if (rc == SQLITE_ROW) {
      const auto plain = Unseal(key_, sqlite3_column_blob(stmt, 0), sqlite3_column_bytes(stmt, 0),
                              sqlite3_column_blob(stmt, 1), sqlite3_column_bytes(stmt, 1),
                              Bytes(kKeyCheckAd.begin(), kKeyCheckAd.end()));
      if (!plain || std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()) != kKeyCheckPlain)
        result = {Status::KeyMismatch, "key check failed"};
    } else if (rc == SQLITE_DONE) {
      result = {Status::Damaged, "key check missing"};
    } else {
      result = Error(rc, "reading the key check");
    }
    sqlite3_finalize(stmt);
    return result;
  }

  Result LoadRows(std::vector<Row>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, nonce, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return {Status::Damaged, fmt::format("unexpected tables: {}", sqlite3_errmsg(db_))};
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const char* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string key(k ? k : "", sqlite3_column_bytes(stmt, 0));
      const int64_t type = sqlite3_column_int64(stmt, 1);
      std::optional<PrefValue> value;
      if (IsKnownType(type)) {
        const auto t = static_cast<PrefType>(type);
        const auto plain = Unseal(key_, sqlite3_column_blob(stmt, 2), sqlite3_column_bytes(stmt, 2),
                                sqlite3_column_blob(stmt, 3), sqlite3_column_bytes(stmt, 3), AssociatedData(key, t));
        if (plain) value = Decode(t, *plain);
      }
      if (!value) {
        Log::Error(fmt::format("prefs: stored value of key \"{}\" fails to open (edited or moved); read as absent", key));
        continue;
      }
      rows.push_back({std::move(key), std::move(*value)});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Error(rc, "reading the values");
    return {Status::Ok, {}};
  }

  Result OpenDb(std::vector<Row>& rows, bool freshKey) {
    std::error_code ec;
    const bool existed = fs::exists(dbPath_, ec) && fs::file_size(dbPath_, ec) > 0;
    int rc = sqlite3_open_v2(dbPath_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) return Error(rc, "opening");
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 1000);
    std::string mode;
    rc = Run("PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return Error(rc, "journal mode");
    if (mode != "wal") return {Status::Failed, fmt::format("journal mode {} instead of wal", mode)};
    rc = Run(durability_ == PrefDurability::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return Error(rc, "synchronous");
    std::string check;
    rc = Run("PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return Error(rc, "integrity check");
    if (check != "ok") return {Status::Damaged, check};
    std::string version, tables;
    rc = Run("PRAGMA user_version", &version);
    if (rc == SQLITE_OK) rc = Run("SELECT count(*) FROM sqlite_schema", &tables);
    if (rc != SQLITE_OK) return Error(rc, "reading the schema");
    if (version == "0" && tables == "0") {
      if (!freshKey && existed) Log::Warning(fmt::format("prefs: {} held no tables; starting a fresh store", dbPath_.string()));
      else if (!freshKey) Log::Warning(fmt::format("prefs: {} was missing; starting a fresh store", dbPath_.string()));
      const Result r = CreateSchema();
      if (r.status != Status::Ok) return r;
    } else if (version != std::to_string(kSchemaVersion)) {
      return {Status::Damaged, fmt::format("schema version {} with {} tables", version, tables)};
    } else {
      Result r = CheckKey();
      if (r.status != Status::Ok) return r;
      r = LoadRows(rows);
      if (r.status != Status::Ok) return r;
    }
    const struct {
      sqlite3_stmt** stmt;
      const char* sql;
    } statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT INTO prefs(key, type, nonce, value) VALUES(?1, ?2, ?3, ?4) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, nonce = excluded.nonce, value = excluded.value"},
        {&erase_, "DELETE FROM prefs WHERE key = ?1"},
    };
    for (const auto& s : statements) {
      rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
      if (rc != SQLITE_OK) return {Status::Damaged, fmt::format("unexpected tables: {}", sqlite3_errmsg(db_))};
    }
    return {Status::Ok, {}};
  }

  fs::path dir_, dbPath_, keyPath_;
  PrefDurability durability_;
  Key key_{};
  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

// ---- values ----------------------------------------------------------------------------------

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
    case PrefType::Bool: return "bool";
  }
  return "?";
}

PrefType TypeOf(const PrefValue& value) {
  static constexpr PrefType kTypes[] = {PrefType::Int, PrefType::Float, PrefType::String, PrefType::Bool};
  return kTypes[value.index()];
}

std::string PrefValueText(const PrefValue& value) {
  switch (TypeOf(value)) {
    case PrefType::Int: return fmt::format("{}", std::get<int32_t>(value));
    case PrefType::Float: return fmt::format("{}", std::get<float>(value));
    case PrefType::String: return std::get<std::string>(value);
    case PrefType::Bool: return std::get<bool>(value) ? "true" : "false";
  }
  return {};
}

// ---- the store -------------------------------------------------------------------------------

PrefStore::PrefStore() = default;
PrefStore::~PrefStore() = default;

bool PrefStore::Open(const fs::path& dir, PrefDurability durability) {
  Close();
  if (sodium_init() < 0) {
    Log::Error("prefs: libsodium failed to start; keeping preferences in memory only");
    return false;
  }
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    fs::create_directories(dir, ec);
    if (!ec) fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) {
      Log::Error(fmt::format("prefs: cannot create {} ({}); keeping preferences in memory only", dir.string(),
                             ec.message()));
      return false;
    }
  }
  auto db = std::make_unique<Database>(dir, durability);
  std::vector<Database::Row> rows;
  if (!db->Start(rows)) return false;
  for (auto& row : rows) slots_.insert_or_assign(std::move(row.key), Slot{std::move(row.value), true, false});
  db_ = std::move(db);
  return true;
}

void PrefStore::Close() {
  db_.reset();
  slots_.clear();
  pending_ = 0;
}

bool PrefStore::IsOpen() const { return db_ && db_->Usable(); }

const PrefStore::Slot* PrefStore::Find(std::string_view key) const {
  const auto it = slots_.find(key);
  return it != slots_.end() && it->second.present ? &it->second : nullptr;
}

bool PrefStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::optional<PrefType> PrefStore::TypeOfKey(std::string_view key) const {
  const Slot* slot = Find(key);
  if (!slot) return std::nullopt;
  return TypeOf(slot->value);
}

int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
  const Slot* slot = Find(key);
  const int32_t* v = slot ? std::get_if<int32_t>(&slot->value) : nullptr;
  return v ? *v : fallback;
}

float PrefStore::GetFloat(std::string_view key, float fallback) const {
  const Slot* slot = Find(key);
  const float* v = slot ? std::get_if<float>(&slot->value) : nullptr;
  return v ? *v : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
  const Slot* slot = Find(key);
  const std::string* v = slot ? std::get_if<std::string>(&slot->value) : nullptr;
  return v ? *v : std::string(fallback);
}

bool PrefStore::GetBool(std::string_view key, bool fallback) const {
  const Slot* slot = Find(key);
  const bool* v = slot ? std::get_if<bool>(&slot->value) : nullptr;
  return v ? *v : fallback;
}

void PrefStore::Put(std::string_view key, PrefValue value) {
  auto it = slots_.find(key);
  if (it == slots_.end()) it = slots_.emplace(std::string(key), Slot{}).first;
  Slot& slot = it->second;
  slot.value = std::move(value);
  slot.present = true;
  if (!slot.dirty) {
    slot.dirty = true;
    ++pending_;
  }
}

void PrefStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void PrefStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }
void PrefStore::SetBool(std::string_view key, bool value) { Put(key, value); }

void PrefStore::DeleteKey(std::string_view key) {
  const auto it = slots_.find(key);
  if (it == slots_.end() || !it->second.present) return;
  Slot& slot = it->second;
  slot.present = false;
  slot.value = int32_t{0};
  if (!slot.dirty) {
    slot.dirty = true;
    ++pending_;
  }
}

bool PrefStore::Save() {
  if (pending_ == 0) return true;
  if (IsOpen()) {
    std::string error;
    const int rc = db_->Write(slots_, error);
    if (rc != SQLITE_OK) {
      Log::Error(fmt::format("prefs: saving {} changed keys failed: {}; they stay pending", pending_, error));
      return false;
    }
  }
  for (auto it = slots_.begin(); it != slots_.end();) {
    if (!it->second.present) {
      it = slots_.erase(it);
    } else {
      it->second.dirty = false;
      ++it;
    }
  }
  pending_ = 0;
  return true;
}

std::vector<PrefEntry> PrefStore::Keys() const {
  std::vector<PrefEntry> entries;
  entries.reserve(slots_.size());
  for (const auto& [key, slot] : slots_)
    if (slot.present) entries.push_back({key, TypeOf(slot.value), slot.value});
  std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return entries;
}

}  // namespace mimbelu
