#pragma once
// Test double for analytics: keeps every event it is given.
//
//   auto rec = std::make_shared<RecordingAnalytics>();
//   Services::SetAnalytics(rec);
//   ... EXPECT_EQ(rec->Events().back().name, "Arranque");
//   const int32_t* days = rec->Events().back().Int("EdadEnDias");
#include "engine/services/Analytics.h"

#include <string>
#include <vector>

namespace mimbelu {

struct RecordedEvent {
  std::string name;
  AnalyticsParams params;

  // The value of a parameter if present with that type, else nullptr.
  const int32_t* Int(std::string_view param) const { return Get<int32_t>(param); }
  const float* Float(std::string_view param) const { return Get<float>(param); }
  const std::string* String(std::string_view param) const { return Get<std::string>(param); }

private:
  template <typename V>
  const V* Get(std::string_view param) const {
    for (const AnalyticsParam& p : params)
      if (p.name == param) return std::get_if<V>(&p.value);
    return nullptr;
  }
};

class RecordingAnalytics final : public Analytics {
public:
  void CustomEvent(std::string_view name, const AnalyticsParams& params) override {
    events_.push_back({std::string(name), params});
  }
  const std::vector<RecordedEvent>& Events() const { return events_; }
  // Events with this name, oldest first.
  std::vector<RecordedEvent> Named(std::string_view name) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events_)
      if (e.name == name) out.push_back(e);
    return out;
  }
  void Clear() { events_.clear(); }

private:
  std::vector<RecordedEvent> events_;
};

}  // namespace mimbelu
