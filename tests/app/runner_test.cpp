// The mimbelu program end to end: the scenario scripts of tests/fixtures/scenarios, the
// command line, errors, quitting with the escape key, and the data directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("mimbelu_runner_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program with these arguments (already shell-safe) and a script on its input.
  Outcome Program(const std::string& args, const std::string& script = "") {
    const fs::path in = dir / "script.txt", out = dir / "out.txt", err = dir / "err.txt";
    std::ofstream(in) << script;
    const std::string cmd = std::string("'") + MIMBELU_BINARY + "' " + args + " < '" + in.string() + "' > '" +
                            out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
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

// Each query of a scenario is followed by "#= <value>" (exact) or "#~ <value> <tolerance>".
TEST_F(ProgramTest, Scenarios) {
  const fs::path scenarios = fs::path(MIMBELU_FIXTURES_DIR) / "scenarios";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(scenarios)) {
    if (entry.path().extension() != ".txt") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    fs::remove_all(dir / "data");
    const std::string script = Slurp(entry.path());
    const Outcome r = Script(script);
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
  EXPECT_GT(files, 0);
}

TEST_F(ProgramTest, HelpListsOptionsAndEveryCommand) {
  const Outcome r = Program("--help");
  EXPECT_EQ(r.code, 0);
  for (const char* text : {"--data-dir DIR", "--headless", "--script FILE", "--tz ZONE", "--seed N", "clock <ISO-8601",
                           "advance <duration>", "start", "run <duration>", "frames <n>", "pref-set <int|float|string|bool|date>",
                           "pref-get <key>", "pref-del <key>", "get [<object>:]<Component>.<field>", "call ", "key escape",
                           "restart", "dump"})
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
      "pref-get estrellitas\n");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "pref-get estrellitas = int 1000\n");
  const auto errors = Lines(r.err);
  ASSERT_EQ(errors.size(), 9u) << r.err;
  EXPECT_EQ(errors[0].rfind("error: 1: get ControlVariables.salud: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[1].find("unknown command \"frobnicate\""), std::string::npos);
  EXPECT_NE(errors[7].find("name the object"), std::string::npos);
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
