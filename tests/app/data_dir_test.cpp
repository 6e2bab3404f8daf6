// The program on real data directories: linked homes, no home, paths that are not folders, save
// data that cannot be read or written. Each run is the real program, with its own environment.
#include "support/Files.h"
#include "support/Unprivileged.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// Each test runs the built program as a child process on a temporary folder and judges it by its
// exit code, its two output streams and the files it leaves. Program writes the script to a file,
// prepares arguments and environment, forks, waits and reads the output back; Script calls it with
// the usual options and a data directory. Since every run is a process of its own, a value that a
// later run reads must have come from disk. The runs of one test share root_, and each overwrites
// the script and output files of the one before.
extern char** environ;

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

struct Outcome {
  // Stays -1 when the program did not exit by itself, as after SIGKILL.
  int code = -1;
  std::string out, err;
};

using mimbelu::testing::Slurp;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  // The search resumes one character after each match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class DataDirTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so it needs a buffer of our own that it may
    // change.
    std::string pattern = (fs::temp_directory_path() / "mimbelu_datadir_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // A test that stopped early may have left the folder read-only, and its files could then not
    // be deleted. The error code keeps a missing folder from throwing.
    fs::permissions(root_ / "data", fs::perms::owner_all, ec);
    fs::remove_all(root_, ec);
  }

  // The program with these arguments and the script on its input. `env` replaces (or, with
  // nullopt, removes) variables of this process's environment. With `killAfterMs`, it is killed
  // (SIGKILL) that long after it started, if still running.
  Outcome Program(std::vector<std::string> args, const std::string& script,
                  const std::map<std::string, std::optional<std::string>>& env = {}, int killAfterMs = 0) {
    const fs::path in = root_ / "script.txt", out = root_ / "out.txt", err = root_ / "err.txt";
    std::ofstream(in) << script;
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      // The name is what stands before the first '='. A variable named in env is left out here
      // even when its value is nullopt, which is how one gets removed; the loop below adds back
      // those with a value.
      if (!env.count(var.substr(0, var.find('=')))) vars.push_back(var);
    }
    for (const auto& [name, value] : env)
      if (value) vars.push_back(name + "=" + *value);
    args.insert(args.begin(), MIMBELU_BINARY);
    // These arrays point into the strings of args and vars, so both vectors must be complete
    // before this: a later insertion could move the strings. Building them before the fork leaves
    // the child only system calls to make.
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    for (std::string& v : vars) envp.push_back(v.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
      const int i = ::open(in.c_str(), O_RDONLY), o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666),
                e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      // Exit code 126 means the redirection failed and 127 that the program could not be started,
      // so neither passes for a successful run.
      if (i < 0 || o < 0 || e < 0) ::_exit(126);
      ::dup2(i, 0);
      ::dup2(o, 1);
      ::dup2(e, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    int status = 0;
    // The whole delay is waited out even if the program ends sooner. An ended child keeps its
    // process id until waitpid collects it, so the signal cannot reach another process.
    if (killAfterMs > 0) {
      ::usleep(static_cast<useconds_t>(killAfterMs) * 1000);
      ::kill(child, SIGKILL);
    }
    ::waitpid(child, &status, 0);
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }
  Outcome Script(const std::string& script, const fs::path& dataDir) {
    return Program({"--headless", "--tz", "UTC", "--data-dir", dataDir.string(), "--script", "-"}, script);
  }

  fs::path root_;
};

TEST_F(DataDirTest, ALinkedHomeKeepsTheGame) {
  fs::create_directories(root_ / "disk" / "player");
  fs::create_directory_symlink(root_ / "disk" / "player", root_ / "home");
  // XDG_DATA_HOME is removed because a value inherited from the test's own environment could send
  // the data somewhere other than the linked home.
  const std::map<std::string, std::optional<std::string>> env = {{"HOME", (root_ / "home").string()},
                                                                 {"XDG_DATA_HOME", std::nullopt}};
  const Outcome first = Program({"--headless", "--script", "-"}, "pref-set int estrellitas 1234\n", env);
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.err, "");
  const Outcome second = Program({"--headless", "--script", "-"}, "pref-get estrellitas\n", env);
  EXPECT_EQ(second.out, "pref-get estrellitas = int 1234\n") << second.err;
  EXPECT_TRUE(fs::is_regular_file(root_ / "disk" / "player" / ".local" / "share" / "mimbelu" / "prefs.sqlite"));
}

TEST_F(DataDirTest, SaveDataThatCannotBeUsedStopsWithAClearError) {
  const struct {
    const char* name;
    void (*prepare)(const fs::path& data);  // data: a saved game of one value, closed
    std::vector<std::string> args;          // "DATA" stands for the data directory
    std::map<std::string, std::optional<std::string>> env;
    const char* says;
  } cases[] = {
      {"--data-dir names a file",
       [](const fs::path& data) {
         fs::remove_all(data);
         std::ofstream(data) << "not a folder";
       },
       {"--data-dir", "DATA"}, {}, "is not a directory"},
      {"no home and no --data-dir", [](const fs::path&) {}, {}, {{"HOME", std::nullopt}, {"XDG_DATA_HOME", std::nullopt}},
       "HOME"},
      {"the key file is a directory",
       [](const fs::path& data) {
         // The real key is moved out of the data folder, as a directory cannot be created under a
         // name already taken.
         fs::rename(data / "prefs.key", data.parent_path() / "key");
         fs::create_directory(data / "prefs.key");
       },
       {"--data-dir", "DATA"}, {}, "cannot read the key file"},
      {"the store is of a newer version",
       [](const fs::path& data) {
         sqlite3* db = nullptr;
         sqlite3_open((data / "prefs.sqlite").c_str(), &db);
         // user_version is a number SQLite keeps in the database header for the application's use;
         // raising it leaves the tables alone.
         sqlite3_exec(db, "PRAGMA user_version = 9", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       },
       {"--data-dir", "DATA"}, {}, "newer version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = root_ / "data";
    // Every case starts from a newly made saved game, without the key that an earlier case may
    // have moved aside.
    fs::remove_all(data);
    fs::remove_all(root_ / "key");
    ASSERT_EQ(Script("pref-set int estrellitas 1234\n", data).code, 0);
    c.prepare(data);
    // The first case turns data into a plain file, so the file itself is compared there instead of
    // the store inside it.
    const std::string before = fs::is_directory(data) ? Slurp(data / "prefs.sqlite") : Slurp(data);
    std::vector<std::string> args = {"--headless", "--script", "-"};
    for (const std::string& a : c.args) args.push_back(a == "DATA" ? data.string() : a);
    const Outcome r = Program(args, "pref-get estrellitas\n", c.env);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no script ran";
    EXPECT_EQ(fs::is_directory(data) ? Slurp(data / "prefs.sqlite") : Slurp(data), before) << "nothing was touched";
  }
}

TEST_F(DataDirTest, AReadOnlyDataDirectoryIsReadAndEverySaveFails) {
  const fs::path data = root_ / "data";
  ASSERT_EQ(Script("pref-set int estrellitas 1234\n", data).code, 0);
  // Permission bits do not hold back root, so the body runs without privileges; when that is
  // impossible it is not run and the test is skipped.
  const bool ran = RunUnprivileged(root_, [&] {
    // Read and execute let the files be opened and listed, but nothing can be created in the
    // folder.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    const Outcome r = Script("pref-get estrellitas\npref-set int estrellitas 5\npref-get estrellitas\n", data);
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(r.out, "pref-get estrellitas = int 1234\npref-get estrellitas = int 5\n") << "played on from memory";
    // The warning comes once for the run, while the failed save is also reported as an error with
    // its script line, here 2.
    EXPECT_EQ(Count(r.err, "nothing will be saved"), 1u) << r.err;
    EXPECT_NE(r.err.find("error: 2: pref-set int estrellitas 5: "), std::string::npos) << r.err;
    EXPECT_NE(r.code, 0);
  });
  if (!ran) GTEST_SKIP() << "running as root without a way to drop privileges";
  // The 5 lived only in the memory of the run before; the disk still holds 1234.
  EXPECT_EQ(Script("pref-get estrellitas\n", data).out, "pref-get estrellitas = int 1234\n");
}

TEST_F(DataDirTest, ADamagedStoreInAReadOnlyFolderIsKeptAndTheProgramStops) {
  const fs::path data = root_ / "data";
  std::string script;
  // A hundred values of 60 characters make the store several pages long, so there is content at
  // the place overwritten below.
  for (int i = 0; i < 100; ++i) script += "pref-set string clave" + std::to_string(i) + " " + std::string(60, 'v') + "\n";
  ASSERT_EQ(Script(script, data).code, 0);
  {
    std::fstream f(data / "prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes, offset 8192 is the start of the third page. The first page, which
    // holds the database header, stays intact.
    f.seekp(2 * 4096);
    f.write(std::string(64, '\xA5').data(), 64);
  }
  // Taken after the damage: the run that cannot move the store aside must leave even the damaged
  // bytes as they are.
  const std::string before = Slurp(data / "prefs.sqlite");
  const bool ran = RunUnprivileged(root_, [&] {
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    const Outcome r = Script("pref-get clave1\n", data);
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("cannot be moved aside"), std::string::npos) << r.err;
  });
  if (!ran) GTEST_SKIP() << "running as root without a way to drop privileges";
  EXPECT_EQ(Slurp(data / "prefs.sqlite"), before);
  // Once the folder can be written, what still reads is kept.
  const Outcome r = Script("pref-get clave1\n", data);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "pref-get clave1 = string " + std::string(60, 'v') + "\n");
}

// A short run of what scripts/store-crash-trials does many times: killed in the middle of its
// flushes, the program has lost nothing it reported as saved and the store opens whole.
TEST_F(DataDirTest, AKillMidFlushLosesNothingThatWasSaved) {
  const fs::path data = root_ / "data";
  // Each round goes on from the counter the last one left in the same store, so the kills strike a
  // store that is already in use.
  int from = 1;
  for (const int ms : {40, 120, 250}) {
    SCOPED_TRACE(ms);
    std::string script;
    for (int i = from; i < from + 3000; ++i)
      script += fmt::format("pref-set int contador {}\npref-set string texto t{}\npref-get contador\n", i, i);
    const Outcome killed =
        Program({"--headless", "--tz", "UTC", "--data-dir", data.string(), "--script", "-"}, script, {}, ms);
    // Begins at what earlier rounds had already secured, for a run killed before it printed
    // anything. The pattern demands the line's end, so a number cut short by the kill is not
    // counted.
    int reported = from - 1;
    const std::regex line("pref-get contador = int (\\d+)\n");
    for (auto it = std::sregex_iterator(killed.out.begin(), killed.out.end(), line); it != std::sregex_iterator(); ++it)
      reported = std::max(reported, std::stoi((*it)[1]));
    const Outcome check = Script("pref-get contador\npref-get texto\n", data);
    EXPECT_EQ(check.code, 0) << check.err;
    // A value not stored yet reads "absent", counted as 0 (the text of round 1 goes after its counter).
    const auto read = [&](const std::string& query, const std::string& prefix) {
      const std::string key = query + " = " + prefix;
      const size_t at = check.out.find(key);
      return at == std::string::npos ? 0 : std::atoi(check.out.c_str() + at + key.size());
    };
    const int stored = read("pref-get contador", "int "), text = read("pref-get texto", "string t");
    // A reading of 0 is accepted only if the program said "absent"; otherwise an unexpected answer
    // would pass for an empty store.
    ASSERT_TRUE(stored > 0 || check.out.find("pref-get contador = absent") != std::string::npos) << check.out;
    // On a busy machine the first kill can come before the program stored anything, while the
    // store's file was only just created: the next start says so and begins a fresh store.
    if (from == 1 && stored == 0)
      EXPECT_TRUE(check.err.empty() || check.err.find("starting a fresh store") != std::string::npos) << check.err;
    else
      EXPECT_EQ(check.err, "");
    EXPECT_GE(stored, reported);
    EXPECT_GE(text, reported) << "the text is saved before its counter is reported";
    // The counter is written before the text. A kill between the two leaves, say, counter 57 with
    // text t56, while the last number reported is 56.
    EXPECT_TRUE(text == stored || text == stored - 1) << "one flush at a time";
    // At least 1, since a round that stored nothing leaves 0 and the numbering starts at 1.
    from = std::max(stored, 1);
  }
  // A kill must not make a later start take the store for damaged and set it aside.
  for (const auto& e : fs::directory_iterator(data))
    EXPECT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos) << e.path();
}

TEST_F(DataDirTest, FilesOfTheDataDirectoryArePrivate) {
  const fs::path data = root_ / "data";
  // The folder is made beforehand and opened to everyone, so the program has to tighten one it did
  // not create.
  fs::create_directory(data);
  ::chmod(data.c_str(), 0755);
  const Outcome r = Script("start\nrun 1s\n", data);
  EXPECT_EQ(r.code, 0) << r.err;
  // The empty name stands for the data folder itself.
  for (const char* name : {"", "prefs.sqlite", "prefs.key", "analytics.jsonl"}) {
    struct stat st {};
    ASSERT_EQ(::lstat((data / name).c_str(), &st), 0) << name;
    // The mask 077 picks the group and other bits: 0700 leaves 0 and passes, 0755 leaves 055 and
    // fails.
    EXPECT_EQ(st.st_mode & 077, 0u) << name << " is " << std::oct << (st.st_mode & 0777);
  }
}

}  // namespace
}  // namespace mimbelu
