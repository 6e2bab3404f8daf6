// The mimbelu program end to end: the scenario scripts of tests/fixtures/scenarios, the
// command line, errors, quitting with the escape key, and the data directory.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/Files.h"

namespace {
namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

using mimbelu::testing::Slurp;

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A scenario's test is named "Plays/<scenario>": one folder per test all the same.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir = fs::temp_directory_path() / ("mimbelu_runner_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program with these arguments (already shell-safe) and a script on its input.
  Outcome Program(const std::string& args, const std::string& script = "") {
    const fs::path in = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
    std::ofstream(in) << script;
    // A program that hangs is stopped after two minutes, and the test fails on its exit code.
    const std::string cmd = std::string("timeout 120 '") + MIMBELU_BINARY + "' " + args + " < '" + in.string() + "' > '" +
                            out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }
  // Runs a shell command line; answers its exit code.
  static int Shell(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A copy of the shipped assets to damage.
  fs::path Assets() {
    const fs::path copy = dir / "assets";
    fs::copy(MIMBELU_ASSETS_DIR, copy, fs::copy_options::recursive);
    return copy;
  }
  Outcome Script(const std::string& script, const std::string& extra = "--tz UTC") {
    return Program("--headless --data-dir '" + (dir / "data").string() + "' " + extra + " --script -", script);
  }

  fs::path dir;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  return lines;
}

// The scenarios of tests/fixtures/scenarios, by file name without ".txt", sorted; each is a test
// of its own, so they run side by side and one slow scenario has its own time limit.
std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(fs::path(MIMBELU_FIXTURES_DIR) / "scenarios", ec))
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ScenarioTest : public ProgramTest, public ::testing::WithParamInterface<std::string> {};

// Each query of a scenario is followed by "#= <value>" (exact) or "#~ <value> <tolerance>".
TEST_P(ScenarioTest, Plays) {
  const fs::path file = fs::path(MIMBELU_FIXTURES_DIR) / "scenarios" / (GetParam() + ".txt");
  const std::string script = Slurp(file);
  ASSERT_FALSE(script.empty()) << file;
  // The scenarios read English texts whatever language the machine running them speaks.
  const Outcome r = Script(script, "--tz UTC --locale en_US");
  EXPECT_EQ(r.code, 0) << r.err;
  const std::vector<std::string> out = Lines(r.out);
  // Answers are matched in order: an expectation takes the next output line that answers
  // the query above it (commands that print nothing, like a void call, are skipped over).
  size_t next = 0;
  std::string query;
  for (const std::string& line : Lines(script)) {
    if (line.rfind("#=", 0) == 0 || line.rfind("#~", 0) == 0) {
      ASSERT_FALSE(query.empty()) << "expectation before any query";
      const std::string prefix = query + " = ";
      while (next < out.size() && out[next].rfind(prefix, 0) != 0) ++next;
      ASSERT_LT(next, out.size()) << "no answer for \"" << query << "\" in\n" << r.out;
      const std::string value = out[next++].substr(prefix.size());
      if (line[1] == '=') {
        EXPECT_EQ(value, line.substr(3)) << query;
      } else {
        std::stringstream want(line.substr(3));
        double expected = 0, tolerance = 0;
        want >> expected >> tolerance;
        // A stored value reads "float 2.5": the number is the last word.
        EXPECT_NEAR(std::stod(value.substr(value.rfind(' ') + 1)), expected, tolerance) << query;
      }
    } else if (!line.empty() && line[0] != '#') {
      query = line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ScenarioTest, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// An empty or misplaced scenario folder would otherwise pass by running nothing.
TEST(ScenarioFolder, HoldsTheScenarios) { EXPECT_FALSE(ScenarioNames().empty()); }

// --locale stands in for the machine's language (LANG and the rest) in headless runs too.
TEST_F(ProgramTest, LocalePicksTheLanguageOfAFirstStart) {
  const struct {
    const char* locale;
    const char* answer;
  } cases[] = {{"pt_BR.UTF-8", "6"}, {"ja_JP", "1"}, {"C", "0"}};
  for (const auto& c : cases) {
    fs::remove_all(dir / "data");
    const Outcome r = Program("--headless --data-dir '" + (dir / "data").string() + "' --locale " + c.locale +
                                  " --script -",
                              "start\nget LocalizationManager.currentLanguageID\ntext No_such_key\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, std::string("get LocalizationManager.currentLanguageID = ") + c.answer + "\ntext No_such_key = \"\"\n")
        << c.locale;
  }
  EXPECT_EQ(Program("--headless --locale ../ja --script -").code, 2);
}

TEST_F(ProgramTest, HelpListsOptionsAndEveryCommand) {
  const Outcome r = Program("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* text : {"--data-dir DIR", "--headless", "--script FILE", "--tz ZONE", "--seed N", "clock <ISO-8601",
                           "advance <duration>", "start", "run <duration>", "frames <n>", "pref-set <int|float|string|bool|date>",
                           "pref-get <key>", "pref-del <key>", "get [<object>:]<Component>.<field>", "call ", "key escape",
                           "restart", "dump", "--locale LL_CC", "text <key>"})
    EXPECT_NE(r.out.find(text), std::string::npos) << text;
  const Outcome v = Program("--version");
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.out.rfind("mimbelu ", 0), 0u);
}

TEST_F(ProgramTest, BadCommandLines) {
  EXPECT_EQ(Program("--frobnicate").code, 2);
  EXPECT_EQ(Program("--headless --data-dir").code, 2);
  EXPECT_EQ(Program("--headless --tz Nowhere/Atlantis --script -").code, 2);
  EXPECT_EQ(Program("--headless --data-dir '" + dir.string() + "/d' --script '" + dir.string() + "/missing.txt'").code, 2);
}

TEST_F(ProgramTest, FailedCommandsAreReportedAndTheRunGoesOn) {
  const Outcome r = Script(
      "get ControlVariables.salud\n"  // before start
      "start\n"
      "frobnicate 3\n"
      "pref-set int estrellitas lots\n"
      "pref-set colour k v\n"
      "get ControlVariables.nothere\n"
      "get Nadie.salud\n"
      "call ControlVariables.NoSuchMethod\n"
      "get SkinnedMeshRenderer.mesh\n"  // two of them: the object must be named
      "advance soon\n"
      "set \"Main Camera:Transform.localPosition\" 1 2\n"  // a vector needs all its numbers
      "pref-get estrellitas\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "pref-get estrellitas = int 1000\n");
  const auto errors = Lines(r.err);
  ASSERT_EQ(errors.size(), 10u) << r.err;
  EXPECT_EQ(errors[0].rfind("error: 1: get ControlVariables.salud: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[1].find("unknown command \"frobnicate\""), std::string::npos);
  EXPECT_NE(errors[7].find("name the object"), std::string::npos);
  EXPECT_NE(errors[9].find("is not 3 finite numbers"), std::string::npos) << errors[9];
}

TEST_F(ProgramTest, StoreEditsAndDump) {
  const Outcome r = Script(
      "clock 2021-03-01T11:00:00Z\n"
      "pref-set string Nombre \"Lola Flores\"\n"
      "pref-set bool TieneNombre true\n"
      "pref-set date naciofecha 2021-02-27T11:00:00Z\n"
      "pref-set bool nacio true\n"
      "start\n"
      "get ControlVariables.NombreBebe\n"
      "get InterfaceManager.PanelNombre\n"
      "get ControlVariables.nacimiento\n"
      "call ControlVariables.SetNameNoStatic Pepa\n"
      "pref-del Nombre\n"
      "pref-get Nombre\n"
      "dump\n");
  EXPECT_EQ(r.code, 0) << r.err;
  const auto out = Lines(r.out);
  ASSERT_GE(out.size(), 5u);
  EXPECT_EQ(out[0], "get ControlVariables.NombreBebe = Lola Flores");
  EXPECT_EQ(out[1], "get InterfaceManager.PanelNombre = false");
  EXPECT_EQ(out[2], "get ControlVariables.nacimiento = 2021-02-27T11:00:00+00:00");
  EXPECT_EQ(out[3], "pref-get Nombre = absent");
  EXPECT_EQ(out[4], "dump Sobreestomagofecha = string -8585870104854775808 (2021-03-01T11:00:00+00:00)");
  EXPECT_NE(r.out.find("dump TieneNombre = bool true\n"), std::string::npos);
  EXPECT_NE(r.out.find("dump estrellitas = int 1000\n"), std::string::npos);
  EXPECT_EQ(r.out.find("dump Nombre ="), std::string::npos);
}

TEST_F(ProgramTest, EscapeReportsAndClosesTheGame) {
  const Outcome r = Script(
      "clock 2021-03-01T11:00:00Z\n"
      "start\n"
      "run 2m\n"
      "key escape\n"
      "get ControlVariables.salud\n"  // the game has closed
      "start\n"
      "get ControlVariables.Estrellitas\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "get ControlVariables.Estrellitas = 1000\n");
  EXPECT_NE(r.err.find("error: 5: get ControlVariables.salud"), std::string::npos) << r.err;
  const auto events = Lines(Slurp(dir / "data" / "analytics.jsonl"));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_NE(events[0].find("\"event\":\"Arranque\""), std::string::npos) << events[0];
  EXPECT_NE(events[1].find("\"event\":\"Cierre\""), std::string::npos) << events[1];
  EXPECT_NE(events[1].find("\"EdadEnMinutos\":2"), std::string::npos) << events[1];
  EXPECT_NE(events[2].find("\"event\":\"Arranque\""), std::string::npos);
}

TEST_F(ProgramTest, DataDirectoryIsPrivateAndKeepsTheGame) {
  const Outcome first = Script("clock 2021-03-01T11:00:00Z\nstart\ncall ControlVariables.sumaEstrellas 5\n");
  EXPECT_EQ(first.code, 0) << first.err;
  struct stat st {};
  ASSERT_EQ(::stat((dir / "data").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite"));
  // A new run of the program reads what the last one stored.
  const Outcome second = Script("pref-get estrellitas\nstart\nget ControlVariables.EstrellitasGanadas\n");
  EXPECT_EQ(second.out, "pref-get estrellitas = int 1005\nget ControlVariables.EstrellitasGanadas = 5\n");
}

TEST_F(ProgramTest, TimeZoneOfTheDevice) {
  const Outcome r = Script("clock 2021-03-01T11:00:00Z\nstart\npref-get naciofecha\n", "--tz Europe/Madrid");
  EXPECT_EQ(r.out, "pref-get naciofecha = string -8585870104854775808 (2021-03-01T12:00:00+01:00)\n");
}

}  // namespace

namespace {

// What reaches stderr and the exit code when the content or the data directory is broken: the
// log's errors are printed (standard output keeps only the answers) and the run fails.
TEST_F(ProgramTest, HeadlessErrorsReachStderrAndFailTheRun) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& assets, const fs::path& data)> damage;
    const char* script;
    std::string stdoutWanted;
    std::vector<std::string> inStderr;
  };
  const std::string log = (dir / "data" / "mimbelu.log").string();
  const std::vector<Case> cases = {
      {"broken catalogue", [](const fs::path& a, const fs::path&) { std::ofstream(a / "catalogue.json") << "{broken"; },
       "start\npref-get estrellitas\n", "pref-get estrellitas = int 1000\n",
       {"error: catalogue.json", "mimbelu: the log recorded"}},
      {"missing baby prefab", [](const fs::path& a, const fs::path&) { fs::remove(a / "prefabs" / "bebe.json"); },
       "start\npref-get estrellitas\n", "pref-get estrellitas = absent\n",
       {"prefabs/bebe", "mimbelu: the log recorded"}},
      // The script stops where the game could not start: nothing after it is run.
      {"missing main scene", [](const fs::path& a, const fs::path&) { fs::remove(a / "prefabs" / "main.json"); },
       "start\npref-get estrellitas\n", "",
       {"prefabs/main", "error: 1: start: the main scene did not build (see " + log + ")"}},
      {"store that keeps nothing", [](const fs::path&, const fs::path& d) { fs::create_directories(d / "prefs.sqlite"); },
       "pref-get estrellitas\n", "", {"error: "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir / "assets");
    fs::remove_all(dir / "data");
    const fs::path assets = Assets();
    fs::create_directories(dir / "data");
    c.damage(assets, dir / "data");
    const Outcome r = Script(c.script, "--tz UTC --assets '" + assets.string() + "'");
    EXPECT_NE(r.code, 0);
    if (c.stdoutWanted.empty()) {
      EXPECT_EQ(r.out.find(" = int"), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.out, c.stdoutWanted);
    }
    for (const std::string& fragment : c.inStderr) EXPECT_NE(r.err.find(fragment), std::string::npos) << fragment << " in\n" << r.err;
    EXPECT_EQ(r.err.find("pref-get"), std::string::npos) << r.err;
  }
  // A sound run prints nothing on stderr and exits 0.
  fs::remove_all(dir / "data");
  const Outcome fine = Script("start\nrun 2s\n");
  EXPECT_EQ(fine.code, 0);
  EXPECT_EQ(fine.err, "");
}

TEST_F(ProgramTest, UsageErrors) {
  fs::create_directories(dir / "scripts");
  const std::string data = "--data-dir '" + (dir / "data").string() + "' ";
  struct Case {
    std::string args;
    std::string inStderr;
  };
  const Case cases[] = {
      {"--headless " + data + "--script '" + (dir / "scripts").string() + "'", "is a directory"},
      {"--screenshot '' " + data, "--screenshot needs a value"},
      {"--screenshot= " + data, "--screenshot needs a value"},
      {"--headless " + data + "--tz /etc/passwd --script -", "zone name"},
      {"--headless " + data + "--tz :/etc/passwd --script -", "zone name"},
      {"--headless " + data + "--tz ../../../../etc/passwd --script -", "zone name"},
      {"--headless " + data + "--tz '' --script -", "--tz needs a value"},
      {"--headless " + data + "--seed -1 --script -", "--seed needs a whole number"},
      {"--headless " + data + "--seed 18446744073709551616 --script -", "--seed needs a whole number"},
      {"--headless " + data + "--seed 1e3 --script -", "--seed needs a whole number"},
      {"--headless " + data + "--frames 1e309 --script -", "--frames needs a whole number"},
      {"--headless " + data + "--script - extra", "unexpected argument \"extra\""},
      {"--headless " + data + "- --script -", "unexpected argument \"-\""},
      {"--headless=yes " + data + "--script -", "--headless takes no value"},
      {"--frobnicate", "unknown option --frobnicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Outcome r = Program(c.args, "pref-get estrellitas\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.inStderr), std::string::npos) << r.err;
  }
  // --opt=value is --opt value; the largest seed is a seed.
  const Outcome r = Program("--headless --data-dir='" + (dir / "data").string() +
                                "' --tz=UTC --seed=18446744073709551615 --script=-",
                            "pref-get estrellitas\n");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "pref-get estrellitas = absent\n");
}

// Durations and numbers that are not finite, or too large, are refused; the clock and the game
// are left as they were.
TEST_F(ProgramTest, NumbersOutOfRangeAreRefused) {
  struct Case {
    const char* line;
    const char* inError;
  };
  const Case cases[] = {
      {"run inf", "usage: run"},
      {"run nan", "usage: run"},
      {"run 1e308d", "usage: run"},
      {"run 1e309", "usage: run"},
      {"run 32d", "at most 31d"},
      {"advance inf", "usage: advance"},
      {"advance -inf", "usage: advance"},
      {"advance 1e309", "usage: advance"},
      {"advance 1e308d", "usage: advance"},
      {"advance 3000000d", "leave the calendar"},
      {"advance -800000d", "leave the calendar"},
      {"frames 1e309", "usage: frames"},
      {"frames 2.5", "usage: frames"},
      {"frames 1000000000", "usage: frames"},
      {"drag 10 10 20 20 1e309", "steps"},
      {"rub biberon 1e309 0.1", "usage: rub"},
      {"rub biberon 10 inf", "usage: rub"},
      {"over 1e309 5", "usage: over"},
      {"raycast inf 5 all", "must be numbers"},
      {"state Bebe 1e309", "no layer"},
  };
  std::string script = "clock 2021-03-01T11:00:00Z\nstart\n";
  for (const Case& c : cases) script += std::string(c.line) + "\n";
  script += "run 1s\nget ControlVariables.nacimiento\n";
  // A runner that hangs on one of them is stopped (see Program), and fails here.
  const Outcome r = Script(script, "--tz UTC");
  const auto errors = Lines(r.err);
  EXPECT_EQ(r.code, 1);
  ASSERT_EQ(errors.size(), std::size(cases)) << r.err;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string prefix = "error: " + std::to_string(i + 3) + ": " + cases[i].line + ": ";
    EXPECT_EQ(errors[i].rfind(prefix, 0), 0u) << errors[i];
    EXPECT_NE(errors[i].find(cases[i].inError), std::string::npos) << errors[i];
  }
  EXPECT_EQ(r.out, "get ControlVariables.nacimiento = 2021-03-01T11:00:00+00:00\n");
}

TEST_F(ProgramTest, HelpFitsEightyColumnsAndAFailedWriteFails) {
  const Outcome r = Program("--help");
  EXPECT_EQ(r.code, 0);
  for (const std::string& line : Lines(r.out)) EXPECT_LE(line.size(), 80u) << line;
  const std::string binary = std::string("'") + MIMBELU_BINARY + "'";
  EXPECT_NE(Shell(binary + " --help > /dev/full 2> /dev/null"), 0);
  EXPECT_NE(Shell(binary + " --version > /dev/full 2> /dev/null"), 0);
  EXPECT_NE(Shell("echo 'pref-get estrellitas' | " + binary + " --headless --data-dir '" + (dir / "data").string() +
                  "' --script - > /dev/full 2> /dev/null"),
            0);
}

// The windowed game with no display stops with an error instead of running where nobody sees it.
TEST_F(ProgramTest, NoDisplayIsAnError) {
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 '" +
                          std::string(MIMBELU_BINARY) + "' --data-dir '" + (dir / "data").string() + "' < /dev/null > '" +
                          (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
  const int code = Shell(cmd);
  EXPECT_EQ(code, 1);
  EXPECT_NE(Slurp(dir / "err.txt").find("no display"), std::string::npos) << Slurp(dir / "err.txt");
}

// A quit signal saves and ends a headless run that waits for its next line; the exit code is
// 128 + the signal, as a shell reports a signal.
TEST_F(ProgramTest, QuitSignalsSaveAndExit) {
  for (const int sig : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    fs::remove_all(dir / "data");
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const std::string data = (dir / "data").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
      ::execl(MIMBELU_BINARY, MIMBELU_BINARY, "--headless", "--data-dir", data.c_str(), "--tz", "UTC", "--script", "-",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    const std::string script =
        "clock 2021-03-01T11:00:00Z\nstart\ncall ControlVariables.SetNameNoStatic Pepa\nget ControlVariables.NombreBebe\n";
    ASSERT_EQ(::write(in[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    // Wait for the answer: the name is set and the runner waits for the next line.
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (got.find("= Pepa\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd p{out[0], POLLIN, 0};
      if (::poll(&p, 1, 1000) <= 0) continue;
      char buf[256];
      const ssize_t n = ::read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, "get ControlVariables.NombreBebe = Pepa\n");
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(in[1]);
    ::close(out[0]);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    const Outcome after = Script("pref-get Nombre\n");
    EXPECT_EQ(after.out, "pref-get Nombre = string Pepa\n");
  }
}

// The sound scenario: every `sounds` line in order against sounds.expected (a "*" stands for
// the game piece the random start picks), and both sound commands in the help.
TEST_F(ProgramTest, SoundScenarioShowsWhatPlayedAndInWhichGroup) {
  const fs::path scenarios = fs::path(MIMBELU_FIXTURES_DIR) / "scenarios";
  const Outcome r = Script(Slurp(scenarios / "sounds.txt"));
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> got;
  for (const std::string& line : Lines(r.out))
    if (line.rfind("sounds ", 0) == 0) got.push_back(line);
  const std::vector<std::string> want = Lines(Slurp(scenarios / "sounds.expected"));
  ASSERT_EQ(got.size(), want.size()) << r.out;
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(::fnmatch(want[i].c_str(), got[i].c_str(), 0), 0) << "want " << want[i] << "\ngot  " << got[i];

  const Outcome help = Program("--help");
  EXPECT_NE(help.out.find("\n  sounds\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("\n  mixer\n"), std::string::npos) << help.out;
}

}  // namespace
