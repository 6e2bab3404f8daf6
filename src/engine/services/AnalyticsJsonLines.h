#pragma once
// Desktop analytics backend: appends one JSON line per event to a file.
//
//   Services::SetAnalytics(std::make_shared<JsonLinesAnalytics>(dataDir / "analytics.jsonl"));
//
// Line: {"event":"Arranque","params":{"EdadEnDias":0,...},"time":"2021-03-01T11:00:00Z"}, the
// params in the order they were given, the time (UTC, from the WallClock) when it was reported.
// The file is created 0600 and never opened through a symbolic link. A file that can't be
// written logs one error and the events are dropped; the game goes on.
#include "engine/services/Analytics.h"

#include <filesystem>

namespace mimbelu {

class JsonLinesAnalytics final : public Analytics {
public:
  explicit JsonLinesAnalytics(std::filesystem::path path);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;
  void CustomEvent(std::string_view name, const AnalyticsParams& params) override;

  int64_t Written() const { return written_; }
  int64_t Dropped() const { return dropped_; }

private:
  std::filesystem::path path_;
  int fd_ = -1;
  bool reported_ = false;
  int64_t written_ = 0;
  int64_t dropped_ = 0;
};

}  // namespace mimbelu
