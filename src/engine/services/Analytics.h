#pragma once
// Analytics: named custom events with an ordered list of typed values.
//
//   Services::Analytics().CustomEvent("Arranque", {{"EdadEnDias", 3}, {"Size", 0.8f}});
//   Services::SetAnalytics(std::make_shared<JsonLinesAnalytics>(dataDir / "analytics.jsonl"));
//
// The current service is process-wide and never null; by default it only counts events.
// Backends: JsonLinesAnalytics (desktop, AnalyticsJsonLines.h), RecordingAnalytics (tests,
// AnalyticsRecorder.h). A backend must not throw: analytics never stops the game.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mimbelu {

using AnalyticsValue = std::variant<int32_t, float, std::string>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;

  AnalyticsParam(std::string n, int32_t v) : name(std::move(n)), value(v) {}
  AnalyticsParam(std::string n, float v) : name(std::move(n)), value(v) {}
  AnalyticsParam(std::string n, double v) : name(std::move(n)), value(static_cast<float>(v)) {}
  AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

// Kept in the order given: backends report the values in that order.
using AnalyticsParams = std::vector<AnalyticsParam>;

class Analytics {
public:
  virtual ~Analytics() = default;
  virtual void CustomEvent(std::string_view name, const AnalyticsParams& params) = 0;
};

// The default service: drops events, counting them.
class NullAnalytics final : public Analytics {
public:
  void CustomEvent(std::string_view name, const AnalyticsParams& params) override { ++count_; }
  int64_t Count() const { return count_; }

private:
  int64_t count_ = 0;
};

// One event as a JSON object: {"event": name, "params": {...in order...}, "time": iso}.
std::string AnalyticsEventJson(std::string_view name, const AnalyticsParams& params, std::string_view isoTime);

namespace Services {
mimbelu::Analytics& Analytics();
std::shared_ptr<mimbelu::Analytics> AnalyticsPtr();
// nullptr restores the default counting service.
void SetAnalytics(std::shared_ptr<mimbelu::Analytics> analytics);
}  // namespace Services

}  // namespace mimbelu
