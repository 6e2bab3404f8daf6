/*
 * Exercises PrefStore, a typed key-value store kept in an SQLite file next to a 32-byte key file,
 * mostly against real files in a temporary directory. A typical test saves values with one store,
 * lets it close, changes the files, then opens another store and checks the values, the log lines
 * and what was set aside. Values live in memory until Save writes the changed keys, so order
 * matters: Save, close, damage, Open. Checks that depend on file permissions go through
 * RunUnprivileged, because root is not held back by them. The static Preferences front is tested
 * last.
 */
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefStore.h"
#include "support/Unprivileged.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

class PrefStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs_test_XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so it needs a writable buffer, and
    // `pattern` is the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Not created here: Open has to make this directory itself, and the tests on modes check how
    // it does so.
    dir_ = root_ / "data";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failed clean-up without throwing out of TearDown.
    fs::remove_all(root_, ec);
  }

  // Closes and reopens `store` on the data directory, as a restart of the game would.
  void Reopen(PrefStore& store) {
    // Close does not save, so changes still pending are gone after a Reopen. Tests that want them
    // kept must call Save first.
    store.Close();
    ASSERT_TRUE(store.Open(dir_));
  }

  fs::path Db() const { return dir_ / "prefs.sqlite"; }

  // Runs SQL on the closed store's file, as someone editing it by hand would.
  void Edit(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // sqlite3_exec sets the message only on failure, and sqlite3_free accepts the null left by a
    // success.
    sqlite3_free(error);
    sqlite3_close(db);
  }

  // The store's file as bytes: what "left untouched" is checked against.
  static std::string Bytes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
  }

  // A saved store with `count` values of the game's kind (value-and-date pairs, counters).
  void MakeStore(int count) {
    // The type follows i % 3: value 0 is the int 0, value 1 the float 0.5, and value 2 a string
    // ending in "1002" under the key "vital2fecha". HoldsValue must use the same formulas. The
    // store closes when this function returns, so callers can work on the files right away.
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    for (int i = 0; i < count; ++i) {
      if (i % 3 == 0) store.SetInt(Key(i), i * 7);
      else if (i % 3 == 1) store.SetFloat(Key(i), 0.5f * i);
      else store.SetString(Key(i), "-858587010485477" + std::to_string(1000 + i));
    }
    ASSERT_TRUE(store.Save());
  }
  static std::string Key(int i) { return "vital" + std::to_string(i) + (i % 3 == 2 ? "fecha" : "value"); }
  // Whether `store` holds value i exactly as MakeStore wrote it.
  static bool HoldsValue(const PrefStore& store, int i) {
    // The fallback -1 is no stored value, as i * 7 and 0.5f * i are not negative. Comparing floats
    // with == is exact here because small multiples of 0.5 have an exact binary form.
    if (i % 3 == 0) return store.HasKey(Key(i)) && store.GetInt(Key(i), -1) == i * 7;
    if (i % 3 == 1) return store.HasKey(Key(i)) && store.GetFloat(Key(i), -1) == 0.5f * i;
    return store.GetString(Key(i)) == "-858587010485477" + std::to_string(1000 + i);
  }

  // The stores set aside (a write-ahead log that goes with one is not counted).
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (const std::string name = e.path().filename().string();
          name.find(".damaged-") != std::string::npos && !name.ends_with("-wal"))
        out.push_back(e.path());
    return out;
  }

  fs::path root_, dir_;
};

TEST_F(PrefStoreTest, EveryTypeSurvivesCloseAndReopen) {
  // The explicit length keeps the zero byte; built from the plain literal, the string would stop
  // at "a".
  const std::string withNul("a\0b", 3);
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    store.SetInt("imin", std::numeric_limits<int32_t>::min());
    store.SetInt("imax", std::numeric_limits<int32_t>::max());
    store.SetFloat("f", -99.5f);
    // The smallest positive float, which would come back as zero or changed if it were rounded on
    // its way to the file.
    store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store.SetString("s", "Mimbelú 宝宝");
    store.SetString("empty", "");
    store.SetString("nul", withNul);
    store.SetBool("yes", true);
    store.SetBool("no", false);
    // Quotes and SQL in a key come back intact only if the key reaches SQLite as data and not as
    // part of the statement.
    store.SetInt("clave con 'comillas\"; DROP TABLE prefs; --", 7);
    ASSERT_TRUE(store.Save());
  }
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("imin"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.GetInt("imax"), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store.GetFloat("f"), -99.5f);
  EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetString("s"), "Mimbelú 宝宝");
  // GetString gives "" for an absent key too, so HasKey is what shows that the empty string was
  // stored.
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_TRUE(store.GetBool("yes"));
  EXPECT_TRUE(store.HasKey("no"));
  // The fallback is true so that the stored false can be told from a missing key.
  EXPECT_FALSE(store.GetBool("no", true));
  EXPECT_EQ(store.GetInt("clave con 'comillas\"; DROP TABLE prefs; --"), 7);
  EXPECT_EQ(store.Keys().size(), 10u);
}

TEST_F(PrefStoreTest, AbsentKeysAndOtherTypesReadAsTheFallback) {
  PrefStore store;  // in memory: the conventions don't depend on the file
  store.SetInt("n", 5);
  store.SetFloat("x", 2.5f);
  store.SetString("t", "hola");
  store.SetBool("b", true);
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing"), 0);
  EXPECT_EQ(store.GetFloat("missing"), 0.0f);
  EXPECT_EQ(store.GetString("missing"), "");
  EXPECT_FALSE(store.GetBool("missing"));
  EXPECT_EQ(store.GetInt("missing", 20000), 20000);
  EXPECT_EQ(store.GetString("missing", "x"), "x");
  // A key holds one type; another type's read finds nothing there.
  EXPECT_EQ(store.GetFloat("n"), 0.0f);
  // No conversion between numbers: the stored 2.5 does not read as 2 but as the fallback.
  EXPECT_EQ(store.GetInt("x"), 0);
  EXPECT_EQ(store.GetInt("t", -1), -1);
  EXPECT_EQ(store.GetString("b"), "");
  EXPECT_TRUE(store.HasKey("n"));
  EXPECT_EQ(store.TypeOfKey("x"), PrefType::Float);
  EXPECT_EQ(store.TypeOfKey("missing"), std::nullopt);
  // Setting another type replaces the key's type.
  store.SetString("n", "cinco");
  EXPECT_EQ(store.GetInt("n"), 0);
  EXPECT_EQ(store.GetString("n"), "cinco");
}

TEST_F(PrefStoreTest, KeysListsPresentKeysSortedWithTypes) {
  PrefStore store;
  store.SetString("b", "x");
  store.SetInt("a", 1);
  store.SetBool("c", true);
  store.SetFloat("gone", 1.0f);
  store.DeleteKey("gone");
  // Set in the order b, a, c, listed as a, b, c. The key "gone" was deleted before any save and
  // must leave no entry.
  const auto keys = store.Keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].key, "a");
  EXPECT_EQ(keys[0].type, PrefType::Int);
  EXPECT_EQ(keys[1].key, "b");
  EXPECT_EQ(PrefValueText(keys[1].value), "x");
  EXPECT_EQ(std::string(PrefTypeName(keys[2].type)), "bool");
}

TEST_F(PrefStoreTest, DeletesPersistAndOnlyChangedKeysAreWritten) {
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("a");
    store.DeleteKey("c");
    store.SetInt("c", 30);  // deleted then set again before the save
    // Changes are counted by key, not by call: deleting "a", deleting "c" and setting "c" are
    // three calls on two keys.
    EXPECT_EQ(store.PendingChanges(), 2u);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.PendingChanges(), 0u);
  }
  // Remove "b" behind the store's back: a save that doesn't touch "b" must not bring it back.
  Edit("DELETE FROM prefs WHERE key = 'b'");
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c"), 30);
  store.SetInt("c", 31);
  ASSERT_TRUE(store.Save());
  Reopen(store);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_EQ(store.GetInt("c"), 31);
}

TEST_F(PrefStoreTest, ACrashBetweenSetAndSaveLosesOnlyTheUnsavedKeys) {
  // The store runs in a child process so that it can really be killed: SIGKILL runs no destructors
  // and flushes nothing, which leaves the files as a crash would.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefStore store;
    // _exit skips the exit handlers and the stream flushing that the child inherited from the test
    // runner.
    if (!store.Open(dir_)) _exit(1);
    store.SetInt("A", 1);
    if (!store.Save()) _exit(1);
    store.SetInt("B", 2);
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Tells the intended kill from an early _exit(1), which would mean that the first save had
  // failed and the checks below prove nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("A"), 1);
  EXPECT_FALSE(store.HasKey("B"));

  // The same without a crash: closing without a save drops the change.
  store.SetInt("C", 3);
  Reopen(store);
  EXPECT_FALSE(store.HasKey("C"));
  EXPECT_EQ(store.GetInt("A"), 1);
}

TEST_F(PrefStoreTest, ValueEditedOrMovedByHandReadsAsAbsentWithOneErrorLine) {
  // Each case spoils one row of three, so two keys remain. The copied case moves nonce and value
  // together, a pair that is valid on its own row; it is noticed only if a value is bound to its
  // key. In the same way, the retyped case needs the type to be bound as well.
  const struct {
    const char* name;
    const char* sql;
    const char* victim;
  } cases[] = {
      {"edited", "UPDATE prefs SET value = zeroblob(length(value)) WHERE key = 'estrellitas'", "estrellitas"},
      {"copied onto another key",
       "UPDATE prefs SET nonce = (SELECT nonce FROM prefs WHERE key = 'estrellitas'), "
       "value = (SELECT value FROM prefs WHERE key = 'estrellitas') WHERE key = 'Level'",
       "Level"},
      {"retyped", "UPDATE prefs SET type = 2 WHERE key = 'estrellitas'", "estrellitas"},
      {"bad type", "UPDATE prefs SET type = 99 WHERE key = 'Level'", "Level"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The directory is not cleared between cases. These three writes put back whatever the case
      // before left behind, such as the 5 written by its repair.
      PrefStore store;
      ASSERT_TRUE(store.Open(dir_));
      store.SetInt("estrellitas", 1000000);
      store.SetInt("Level", 2);
      store.SetString("Nombre", "Lola");
      ASSERT_TRUE(store.Save());
    }
    Edit(c.sql);
    Log::Capture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_FALSE(store.HasKey(c.victim));
    EXPECT_EQ(store.GetString("Nombre"), "Lola");
    EXPECT_EQ(store.Keys().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(c.victim));
    // The game writing the key again repairs it.
    store.SetInt(c.victim, 5);
    ASSERT_TRUE(store.Save());
    Reopen(store);
    EXPECT_EQ(store.GetInt(c.victim), 5);
  }
}

TEST_F(PrefStoreTest, DamagedDatabaseIsMovedAsideAndWhatStillReadsIsKept) {
  // The bounds are ranges where the count depends on how rows fall on pages: half a file keeps
  // some of the values but not all, and 64 spoilt bytes cost at most one page's worth. A file with
  // no readable rows of the right shape must keep none.
  const struct {
    const char* name;
    void (*damage)(const fs::path& db);
    int minKept, maxKept;  // of the 200 values
  } cases[] = {
      {"not sqlite", [](const fs::path& db) { std::ofstream(db, std::ios::trunc) << "these are not the prefs"; }, 0, 0},
      {"truncated", [](const fs::path& db) { fs::resize_file(db, fs::file_size(db) / 2); }, 40, 160},
      {"wrong schema",
       [](const fs::path& db) {
         fs::remove(db);
         sqlite3* h = nullptr;
         // The result is a sound SQLite file whose table has other columns, so SQLite itself finds
         // no damage and the store has to notice the schema.
         sqlite3_open(db.c_str(), &h);
         sqlite3_exec(h, "CREATE TABLE prefs(k, v); INSERT INTO prefs VALUES('a', 1)", nullptr, nullptr, nullptr);
         sqlite3_close(h);
       },
       0, 0},
      {"scribbled page header",
       [](const fs::path& db) {
         std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
         // SQLite numbers pages from 1, so with 4096-byte pages offset 8192 is the start of page
         // 3. The 64 bytes cover the page's header and the first of its cell pointers; the rows
         // further down stay as they were.
         f.seekp(2 * 4096);
         const std::string junk(64, '\xA5');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       },
       150, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also clears the file set aside by the case before, so that SetAside() counts one for this
    // case alone.
    fs::remove_all(dir_);
    {
      PrefStore store;
      ASSERT_TRUE(store.Open(dir_));
      // Enough values for several pages, so that halving the file cuts into them.
      for (int i = 0; i < 200; ++i) store.SetString("item" + std::to_string(i), std::string(100, 'a' + i % 26));
      ASSERT_TRUE(store.Save());
    }
    c.damage(Db());
    Log::Capture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_TRUE(log.Contains("kept")) << "the log says how many values were kept";
    EXPECT_EQ(SetAside().size(), 1u);
    // Whatever is still there is exactly what was stored.
    int kept = 0;
    for (int i = 0; i < 200; ++i) {
      const std::string key = "item" + std::to_string(i);
      // A lost value is allowed and only lowers the count; a value that is present but wrong is a
      // failure.
      if (!store.HasKey(key)) continue;
      ++kept;
      EXPECT_EQ(store.GetString(key), std::string(100, 'a' + i % 26)) << key;
    }
    EXPECT_GE(kept, c.minKept);
    EXPECT_LE(kept, c.maxKept);
    // An error line when values were lost; a warning when every one came back.
    EXPECT_EQ(log.Count(LogLevel::Error), kept < 200 ? 1 : 0);
    EXPECT_EQ(store.Keys().size(), static_cast<size_t>(kept));
    // The fresh store holds them (not just memory), works and persists.
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Save());
    Reopen(store);
    EXPECT_EQ(store.GetInt("Level"), 3);
    // The values kept plus the new "Level" key.
    EXPECT_EQ(store.Keys().size(), static_cast<size_t>(kept) + 1);
  }
}

TEST_F(PrefStoreTest, MissingDamagedOrForeignKeyFileSetsTheDatabaseAside) {
  // In all three cases the database itself is intact but cannot be read without its key. The
  // foreign key has the right length of 32 bytes, so the mismatch can show only against the stored
  // data.
  const struct {
    const char* name;
    void (*damage)(const fs::path& key);
  } cases[] = {
      {"missing", [](const fs::path& key) { fs::remove(key); }},
      {"short", [](const fs::path& key) { fs::resize_file(key, 16); }},
      {"another installation's", [](const fs::path& key) { std::ofstream(key, std::ios::trunc) << std::string(32, 'k'); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    {
      PrefStore store;
      ASSERT_TRUE(store.Open(dir_));
      store.SetInt("estrellitas", 1000);
      ASSERT_TRUE(store.Save());
    }
    c.damage(dir_ / "prefs.key");
    Log::Capture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_FALSE(store.HasKey("estrellitas"));
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("prefs.sqlite"));
    EXPECT_FALSE(SetAside().empty());
    // A key file of full length is in place again: created where it was missing, and grown from 16
    // bytes in the short case.
    EXPECT_EQ(fs::file_size(dir_ / "prefs.key"), 32u);
    store.SetInt("estrellitas", 7);
    ASSERT_TRUE(store.Save());
    Reopen(store);
    EXPECT_EQ(store.GetInt("estrellitas"), 7);
  }
}

TEST_F(PrefStoreTest, CreatesPrivateDirectoryAndKeyFile) {
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  struct stat st{};
  ASSERT_EQ(stat(dir_.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((dir_ / "prefs.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
  // Nothing readable of a value is on disk.
  store.SetString("Nombre", "Clementina");
  ASSERT_TRUE(store.Save());
  // Closing brings the write-ahead log into the main file, so the search below covers the saved
  // row. It looks for the value only and says nothing about the key's name.
  store.Close();
  std::ifstream f(Db(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(bytes.find("Clementina"), std::string::npos);
}

TEST_F(PrefStoreTest, UnusableDirectoryKeepsTheStoreInMemory) {
  // A regular file stands where a parent directory is needed, so creating "sub" fails for root as
  // well.
  std::ofstream(root_ / "file") << "x";
  Log::Capture log;
  PrefStore store;
  EXPECT_FALSE(store.Open(root_ / "file" / "sub"));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  store.SetInt("a", 1);
  // A store held only in memory counts a save as done, unlike a read-only store with pending
  // changes, whose Save returns false.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.GetInt("a"), 1);
}

// Each case overwrites one whole page and expects the exact number of surviving rows, worked out
// from SQLite's own page statistics before the damage. With the root page gone, the leaves can no
// longer be reached through the tree, yet their rows must still be found.
TEST_F(PrefStoreTest, OneDamagedPageLosesOnlyTheRowsOnIt) {
  const struct {
    const char* name;
    const char* pageSql;  // the page to scribble over
  } cases[] = {
      {"a leaf of the table", "SELECT pageno FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' LIMIT 1 OFFSET 1"},
      {"the table's root", "SELECT rootpage FROM sqlite_schema WHERE name = 'prefs'"},
      {"the file's first page", "SELECT 1"},
  };
  constexpr int kValues = 80;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    MakeStore(kValues);
    // Which page, and how many rows it holds (interior cells of this table hold rows too).
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &h), SQLITE_OK);
    // Gives the first column of the first row, or -1 if the statement fails or finds nothing. An
    // SQLite built without the dbstat table therefore stops at the ASSERT below and does not go on
    // with a made-up page.
    const auto query = [&](const std::string& sql) {
      sqlite3_stmt* st = nullptr;
      int64_t v = -1;
      if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
      sqlite3_finalize(st);
      return v;
    };
    ASSERT_GE(query("SELECT count(*) FROM dbstat WHERE name = 'prefs'"), 3) << "the table should span pages";
    const int64_t page = query(c.pageSql);
    ASSERT_GT(page, 0);
    // The file's first page does not belong to the table, so the first SELECT finds no row there
    // and the appended 0 is read: all 80 values must survive. For a page of the table its own
    // ncell comes first.
    const int64_t rowsOnPage =
        query("SELECT ncell FROM dbstat WHERE name = 'prefs' AND pageno = " + std::to_string(page) + " UNION ALL SELECT 0");
    sqlite3_close(h);
    {
      // The fixed seed gives the same junk on every run, so a failure can be repeated.
      std::mt19937 random(7);
      std::string junk(4096, '\0');
      for (char& ch : junk) ch = static_cast<char>(random());
      std::fstream f(Db(), std::ios::in | std::ios::out | std::ios::binary);
      // Pages count from 1: page 3 starts at byte 8192.
      f.seekp((page - 1) * 4096);
      f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    Log::Capture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    int kept = 0;
    for (int i = 0; i < kValues; ++i) kept += HoldsValue(store, i) ? 1 : 0;
    // An exact count: losing a row from an undamaged page fails the test just as keeping a spoilt
    // one would.
    EXPECT_EQ(kept, kValues - rowsOnPage);
    EXPECT_GE(kept, kValues / 2);
    EXPECT_EQ(store.Keys().size(), static_cast<size_t>(kept)) << "nothing but the stored values";
    EXPECT_TRUE(log.Contains(fmt::format("kept {} of its values", kept))) << "the log says how many were kept";
    EXPECT_EQ(SetAside().size(), 1u);
    // They are in the fresh store's file, not only in memory.
    Reopen(store);
    EXPECT_EQ(store.Keys().size(), static_cast<size_t>(kept));
  }
}

TEST_F(PrefStoreTest, SalvageTakesTheNewestValuesFromTheWriteAheadLog) {
  MakeStore(40);  // closed: every value is in the main file
  // A run that saved newer values and was killed: they are only in the write-ahead log.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefStore store;
    if (!store.Open(dir_)) _exit(1);
    // All become ints, so Key(1) goes from the float 0.5 to 1001. An old row taken from the main
    // file would read as the fallback or as i * 7, not as 1000 + i.
    for (int i = 0; i < 40; ++i) store.SetInt(Key(i), 1000 + i);
    if (!store.Save()) _exit(1);
    // Killed before Close, so the log is not merged into the main file.
    raise(SIGKILL);
    _exit(2);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  // Makes sure there is a log to salvage from; without it the test would not reach the case it is
  // about.
  ASSERT_GT(fs::file_size(dir_ / "prefs.sqlite-wal"), 0u);
  {
    // The main file's first page is lost, so SQLite cannot read the log either.
    std::fstream f(Db(), std::ios::in | std::ios::out | std::ios::binary);
    // Opening with in and out does not truncate, so only the first 4096 bytes change.
    f.write(std::string(4096, '\x5A').data(), 4096);
  }
  Log::Capture log;
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  // 40 and not 80: a key found in both the main file and the log counts once, with its newer
  // value.
  EXPECT_TRUE(log.Contains("kept 40 of its values"));
  ASSERT_EQ(SetAside().size(), 1u);
  EXPECT_TRUE(fs::exists(SetAside()[0].string() + "-wal")) << "the log goes with its store";
  for (int i = 0; i < 40; ++i) EXPECT_EQ(store.GetInt(Key(i), -1), 1000 + i) << Key(i) << " as last saved";
}

TEST_F(PrefStoreTest, SymbolicLinksAboveTheFolderAreFollowedOnce) {
  // A home folder that is a link (common): the store works on disk, not in memory.
  fs::create_directories(root_ / "disk" / "home");
  fs::create_directory_symlink(root_ / "disk" / "home", root_ / "home");
  // None of the folders below the link exist yet, so Open has to create the whole chain through
  // it.
  dir_ = root_ / "home" / ".local" / "share" / "mimbelu";
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_)) << store.OpenError();
    EXPECT_TRUE(store.IsOpen());
    store.SetInt("estrellitas", 1200);
    ASSERT_TRUE(store.Save());
  }
  // Looked up by the real path, which shows that the link was followed and not replaced by a
  // directory.
  EXPECT_TRUE(fs::is_regular_file(root_ / "disk" / "home" / ".local" / "share" / "mimbelu" / "prefs.sqlite"));
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("estrellitas"), 1200);
}

TEST_F(PrefStoreTest, LinksInsideTheFolderAreNotFollowed) {
  for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"}) {
    SCOPED_TRACE(name);
    fs::remove_all(dir_);
    MakeStore(3);
    const fs::path elsewhere = root_ / "elsewhere";
    std::ofstream(elsewhere) << "someone else's file";
    // The log and its index are normally gone after a clean close, so there may be nothing to
    // move; the link is put in place either way.
    if (fs::exists(dir_ / name)) fs::rename(dir_ / name, root_ / "moved");
    fs::create_symlink(elsewhere, dir_ / name);
    const std::string before = Bytes(Db());
    Log::Capture log;
    PrefStore store;
    EXPECT_FALSE(store.Open(dir_));
    EXPECT_NE(store.OpenError().find("symbolic link"), std::string::npos) << store.OpenError();
    // A store that wrote through the link would have changed this text.
    EXPECT_EQ(Bytes(elsewhere), "someone else's file");
    EXPECT_TRUE(fs::is_symlink(dir_ / name));
    EXPECT_TRUE(SetAside().empty());
    fs::remove(elsewhere);
    // Removing a file that does not exist is no error, so this also suits the names that had
    // nothing to move.
    fs::remove(root_ / "moved");
  }
}

// An unreadable key file is treated differently from a missing one. Missing means a new key and
// the database set aside; unreadable means that Open fails and leaves everything in place, because
// the right key may come back.
TEST_F(PrefStoreTest, KeyFileThatCannotBeReadStopsAndTouchesNothing) {
  const struct {
    const char* name;
    void (*make)(const fs::path& key, const fs::path& spare);
    bool permissionsOnly;  // needs an ordinary user: root reads anything
  } cases[] = {
      {"a directory", [](const fs::path& key, const fs::path&) { fs::create_directory(key); }, false},
      {"a dangling link", [](const fs::path& key, const fs::path& spare) { fs::create_symlink(spare / "gone", key); }, false},
      {"a link to the key", [](const fs::path& key, const fs::path& spare) {
         // The target has the right length, so the refusal comes from the link itself and not from
         // its contents.
         std::ofstream(spare / "key", std::ios::binary) << std::string(32, 'k');
         fs::create_symlink(spare / "key", key);
       }, false},
      {"no permission", [](const fs::path& key, const fs::path& spare) {
         std::ofstream(key, std::ios::binary) << std::string(32, 'k');
         fs::permissions(key, fs::perms::none);
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::remove_all(root_ / "spare");
    fs::create_directory(root_ / "spare");
    MakeStore(5);
    fs::rename(dir_ / "prefs.key", root_ / "spare" / "real.key");
    c.make(dir_ / "prefs.key", root_ / "spare");
    const std::string before = Bytes(Db());
    // Kept as a lambda so that the same checks run either directly or as an ordinary user.
    const auto check = [&] {
      Log::Capture log;
      PrefStore store;
      EXPECT_FALSE(store.Open(dir_));
      EXPECT_FALSE(store.IsOpen());
      EXPECT_NE(store.OpenError().find("cannot read the key file"), std::string::npos) << store.OpenError();
      EXPECT_TRUE(log.Contains("prefs.key"));
      EXPECT_EQ(Bytes(Db()), before);
      EXPECT_TRUE(SetAside().empty()) << "nothing is moved aside";
    };
    if (c.permissionsOnly) {
      // Skipping ends the whole test, so the permission case stands last, after the others have
      // been checked.
      if (!RunUnprivileged(root_, check)) GTEST_SKIP() << "running as root without a way to drop privileges";
    } else {
      check();
    }
    // With the key back, the saved game is all there.
    fs::remove_all(dir_ / "prefs.key");
    fs::rename(root_ / "spare" / "real.key", dir_ / "prefs.key");
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(HoldsValue(store, i)) << i;
  }
}

TEST_F(PrefStoreTest, StoreThatCannotBeMovedAsideIsKeptAndOpenFails) {
  const struct {
    const char* name;
    void (*spoil)(const fs::path& dir);
  } cases[] = {
      {"damaged", [](const fs::path& dir) {
         std::fstream f(dir / "prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(2 * 4096);
         f.write(std::string(64, '\xA5').data(), 64);
       }},
      {"key file missing", [](const fs::path& dir) { fs::rename(dir / "prefs.key", dir.parent_path() / "key"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    MakeStore(200);
    c.spoil(dir_);
    // Taken after the spoiling, so the comparison is with the damaged store and not with the sound
    // one.
    const std::string before = Bytes(Db());
    // A read-only folder: the rename fails.
    const bool ran = RunUnprivileged(root_, [&] {
      // Renaming a file needs write permission on its directory, not on the file. Read and execute
      // stay, so the store can still be found and opened.
      fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
      Log::Capture log;
      PrefStore store;
      EXPECT_FALSE(store.Open(dir_));
      EXPECT_NE(store.OpenError().find("cannot be moved aside"), std::string::npos) << store.OpenError();
      // Write permission is given back so that the next case and TearDown can delete the
      // directory.
      fs::permissions(dir_, fs::perms::owner_all);
    });
    if (!ran) GTEST_SKIP() << "running as root without a way to drop privileges";
    EXPECT_EQ(Bytes(Db()), before) << "the store is kept as it was";
    EXPECT_TRUE(SetAside().empty());
    fs::remove(root_ / "key");
  }
}

TEST_F(PrefStoreTest, StoreOfANewerVersionIsLeftUntouched) {
  MakeStore(5);
  // The test relies on 2 being higher than the version the store itself writes. If that number is
  // raised, this one has to go up too.
  Edit("PRAGMA user_version = 2");
  const std::string before = Bytes(Db());
  Log::Capture log;
  PrefStore store;
  EXPECT_FALSE(store.Open(dir_));
  EXPECT_NE(store.OpenError().find("newer version"), std::string::npos) << store.OpenError();
  EXPECT_EQ(Bytes(Db()), before);
  EXPECT_TRUE(SetAside().empty());
}

TEST_F(PrefStoreTest, ReadOnlyStoreIsReadAndRefusesToSave) {
  // A read-only folder is enough even when the database is writable, because SQLite has to create
  // its log or journal files beside it.
  const struct {
    const char* name;
    fs::perms dir, db;
  } cases[] = {
      {"read-only folder", fs::perms::owner_read | fs::perms::owner_exec, fs::perms::owner_read | fs::perms::owner_write},
      {"read-only database", fs::perms::owner_all, fs::perms::owner_read},
      {"both", fs::perms::owner_read | fs::perms::owner_exec, fs::perms::owner_read},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    MakeStore(6);
    const std::string before = Bytes(Db());
    const bool ran = RunUnprivileged(root_, [&] {
      fs::permissions(Db(), c.db);
      fs::permissions(dir_, c.dir);
      Log::Capture log;
      PrefStore store;
      ASSERT_TRUE(store.Open(dir_)) << store.OpenError();
      EXPECT_TRUE(store.IsReadOnly());
      for (int i = 0; i < 6; ++i) EXPECT_TRUE(HoldsValue(store, i)) << i;
      EXPECT_EQ(log.Count(LogLevel::Warning), 1);
      EXPECT_TRUE(log.Contains("nothing will be saved"));
      EXPECT_TRUE(store.Save()) << "nothing to save is not a failure";
      store.SetInt("estrellitas", 5);
      EXPECT_FALSE(store.Save());
      // The second refusal adds no log line: the single warning counted below is for the opening
      // and both saves together.
      EXPECT_FALSE(store.Save());
      // A refused save does not discard the change; it stays pending and readable.
      EXPECT_EQ(store.PendingChanges(), 1u);
      EXPECT_EQ(store.GetInt("estrellitas"), 5) << "the game plays on from memory";
      EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1) << "warned once";
      fs::permissions(dir_, fs::perms::owner_all);
      fs::permissions(Db(), fs::perms::owner_read | fs::perms::owner_write);
    });
    if (!ran) GTEST_SKIP() << "running as root without a way to drop privileges";
    EXPECT_EQ(Bytes(Db()), before);
  }
  // A fresh installation in a folder that cannot be written: nothing to read, nothing saved.
  fs::remove_all(dir_);
  fs::create_directory(dir_);
  // Reaching this point means that the cases above were able to drop privileges, so the body runs
  // here too.
  RunUnprivileged(root_, [&] {
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    PrefStore store;
    // With neither a database nor a key file to find, and no way to create them, Open still
    // succeeds as an empty read-only store.
    ASSERT_TRUE(store.Open(dir_)) << store.OpenError();
    EXPECT_TRUE(store.IsReadOnly());
    store.SetInt("estrellitas", 1000);
    EXPECT_FALSE(store.Save());
    fs::permissions(dir_, fs::perms::owner_all);
  });
}

TEST_F(PrefStoreTest, ZeroLengthStoreIsLoggedAsEmpty) {
  MakeStore(2);
  // SQLite takes a file of zero bytes for a new, empty database and reports no error, so the log
  // line is the only sign that values were lost.
  fs::resize_file(Db(), 0);
  Log::Capture log;
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_TRUE(log.Contains("empty"));
  EXPECT_FALSE(log.Contains("missing"));
  store.SetInt("Level", 2);
  EXPECT_TRUE(store.Save());
}

TEST_F(PrefStoreTest, LooseModesAreTightenedWithALogLine) {
  // Each case loosens a single path, so exactly one warning is expected. The target is a function
  // because each path is worked out from the data directory.
  const struct {
    const char* name;
    fs::path (*target)(const fs::path& dir);
    unsigned loose, tight;
  } cases[] = {
      {"data directory", [](const fs::path& dir) { return dir; }, 0755, 0700},
      {"key file", [](const fs::path& dir) { return dir / "prefs.key"; }, 0644, 0600},
      {"database", [](const fs::path& dir) { return dir / "prefs.sqlite"; }, 0664, 0600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    MakeStore(1);
    const fs::path target = c.target(dir_);
    ASSERT_EQ(::chmod(target.c_str(), c.loose), 0);
    Log::Capture log;
    PrefStore store;
    ASSERT_TRUE(store.Open(dir_));
    struct stat st{};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.tight);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(HoldsValue(store, 0));
  }
}

TEST_F(PrefStoreTest, StoreFilesAreCreatedPrivate) {
  // umask returns the mask it replaces. The mask belongs to the whole process, so the old one is
  // put back at the end for the other tests.
  const mode_t umask = ::umask(022);  // the usual one: files would be 0644
  PrefStore store;
  ASSERT_TRUE(store.Open(dir_));
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  // Checked while the store is still open, because SQLite normally deletes the -wal and -shm files
  // when the last connection closes.
  for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "prefs.key"}) {
    struct stat st{};
    ASSERT_EQ(::lstat((dir_ / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  ::umask(umask);
}

TEST_F(PrefStoreTest, PathThatIsNotADirectoryFails) {
  // Here the path given to Open is itself the file, where the earlier test had one as its parent.
  // The file's content must survive the refusal.
  std::ofstream(root_ / "file") << "x";
  PrefStore store;
  EXPECT_FALSE(store.Open(root_ / "file"));
  EXPECT_NE(store.OpenError().find("not a directory"), std::string::npos) << store.OpenError();
  EXPECT_EQ(Bytes(root_ / "file"), "x");
}

TEST_F(PrefStoreTest, PreferencesFrontIsInMemoryUntilOpened) {
  // The front keeps one store in static state, so the test starts from a known empty one and
  // resets it again at the end.
  Preferences::ResetInMemory();
  EXPECT_FALSE(Preferences::IsOpen());
  Preferences::SetFloat("estomagovalue", 42.5f);
  EXPECT_TRUE(Preferences::Save());
  EXPECT_EQ(Preferences::GetFloat("estomagovalue"), 42.5f);
  Preferences::ResetInMemory();
  EXPECT_FALSE(Preferences::HasKey("estomagovalue"));

  ASSERT_TRUE(Preferences::Open(dir_));
  Preferences::SetInt("Level", 4);
  Preferences::Save();
  Preferences::Close();
  // Close drops the values from memory too; "Level" can be read again only after the next Open
  // loads it from the file.
  EXPECT_FALSE(Preferences::HasKey("Level"));
  ASSERT_TRUE(Preferences::Open(dir_));
  EXPECT_EQ(Preferences::GetInt("Level"), 4);
  ASSERT_EQ(Preferences::Keys().size(), 1u);
  Preferences::ResetInMemory();
}

}  // namespace
}  // namespace mimbelu
