/*
 * Checks the analytics backends: JSON lines appended to a file, the counting default and an
 * in-memory recorder, the last two reached through Services. The wall clock and the current
 * service are process-wide, so the fixture installs a fake clock for exact timestamps and restores
 * both defaults afterwards. Events go in as ordered name and value pairs, and the tests compare
 * the written text literally or read the recorded values back by type.
 */
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsJsonLines.h"
#include "engine/services/AnalyticsRecorder.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

// The order matters, since the expected JSON and the recorder check both follow it. Size is the
// one float among integers.
const AnalyticsParams kSummary = {
    {"EdadEnDias", 3},       {"EdadEnMinutos", 4500}, {"EstrellasHucha", 1020}, {"EstrellasGanadas", 40},
    {"EstrellasGastadas", 20}, {"anunciosVistos", 1},  {"Level", 2},            {"Size", 0.8f},
};

class AnalyticsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "analytics_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    clock_->Set(*DateTime::ParseIso8601("2021-03-01T11:00:00Z"));
    WallClock::Set(clock_);
  }
  void TearDown() override {
    WallClock::Set(nullptr);
    // Passing null brings back the counting default, so a recorder installed by one test does not
    // receive events from the next.
    Services::SetAnalytics(nullptr);
    fs::remove_all(dir_);
  }
  std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  fs::path dir_;
  std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

TEST_F(AnalyticsTest, DesktopBackendAppendsOneJsonLinePerEventInParameterOrder) {
  const fs::path path = dir_ / "analytics.jsonl";
  // A line from an earlier run is written first, so finding three lines later shows that the
  // backend appends and does not truncate.
  std::ofstream(path) << "{\"event\":\"earlier run\",\"params\":{},\"time\":\"2021-02-01T00:00:00Z\"}\n";
  JsonLinesAnalytics analytics(path);
  analytics.CustomEvent("Arranque", kSummary);
  // 61.5 seconds after 11:00:00 gives 11:01:01.5 in the second event, which also covers fractional
  // seconds.
  clock_->AdvanceSeconds(61.5);
  analytics.CustomEvent("CompraConEstrellas", {{"item", "biberon"}, {"precio", 150}});
  // The backend is still alive here, so each event must have reached the file by the time
  // CustomEvent returned.
  const auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 3u);
  // Size must print as 0.8, the short form of the float; widened to double it would show as
  // 0.800000011920929.
  EXPECT_EQ(lines[1],
            "{\"event\":\"Arranque\",\"params\":{\"EdadEnDias\":3,\"EdadEnMinutos\":4500,\"EstrellasHucha\":1020,"
            "\"EstrellasGanadas\":40,\"EstrellasGastadas\":20,\"anunciosVistos\":1,\"Level\":2,\"Size\":0.8},"
            "\"time\":\"2021-03-01T11:00:00Z\"}");
  EXPECT_EQ(lines[2],
            "{\"event\":\"CompraConEstrellas\",\"params\":{\"item\":\"biberon\",\"precio\":150},"
            "\"time\":\"2021-03-01T11:01:01.5Z\"}");
  // Counts this backend's own events, not the line that was already in the file.
  EXPECT_EQ(analytics.Written(), 2);
}

TEST_F(AnalyticsTest, TextsAreEscapedAndOddFloatsStayValidJson) {
  // JSON has no notation for NaN, so it is written as null to keep the line parseable.
  const std::string line = AnalyticsEventJson("a\"b", {{"q", "line\nbreak \"quoted\""}, {"nan", std::nanf("")}},
                                              "2021-03-01T11:00:00Z");
  EXPECT_EQ(line, "{\"event\":\"a\\\"b\",\"params\":{\"q\":\"line\\nbreak \\\"quoted\\\"\",\"nan\":null},"
                  "\"time\":\"2021-03-01T11:00:00Z\"}");
}

TEST_F(AnalyticsTest, UnwritableFileDropsEventsWithOneErrorLine) {
  Log::Capture log;
  // The parent directory does not exist and is not created, so the file cannot be opened and both
  // events are dropped.
  JsonLinesAnalytics analytics(dir_ / "missing-dir" / "analytics.jsonl");
  analytics.CustomEvent("Arranque", kSummary);
  analytics.CustomEvent("Cierre", kSummary);
  EXPECT_EQ(analytics.Dropped(), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(AnalyticsTest, CurrentServiceDefaultsToCountingAndCanBeReplaced) {
  const auto original = Services::AnalyticsPtr();
  auto* counter = dynamic_cast<NullAnalytics*>(original.get());
  ASSERT_NE(counter, nullptr);
  // The default counter may already hold events from elsewhere in the process, so only the
  // difference is checked.
  const int64_t before = counter->Count();
  Services::Analytics().CustomEvent("Arranque", kSummary);
  EXPECT_EQ(counter->Count(), before + 1);

  auto recorder = std::make_shared<RecordingAnalytics>();
  Services::SetAnalytics(recorder);
  Services::Analytics().CustomEvent("sesuperoelnivel", kSummary);
  Services::Analytics().CustomEvent("Cierre", {});
  ASSERT_EQ(recorder->Events().size(), 2u);
  const RecordedEvent e = recorder->Named("sesuperoelnivel").at(0);
  ASSERT_NE(e.Int("Level"), nullptr);
  EXPECT_EQ(*e.Int("Level"), 2);
  ASSERT_NE(e.Float("Size"), nullptr);
  // Exact equality is intended: the float must come back unchanged, with no rounding on the way
  // through the recorder.
  EXPECT_EQ(*e.Float("Size"), 0.8f);
  EXPECT_EQ(e.Int("Size"), nullptr);  // a float is not an int
  EXPECT_EQ(e.params.front().name, "EdadEnDias");

  Services::SetAnalytics(nullptr);
  EXPECT_NE(dynamic_cast<NullAnalytics*>(Services::AnalyticsPtr().get()), nullptr);
}

}  // namespace
}  // namespace mimbelu
