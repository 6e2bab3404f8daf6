#include "engine/services/AnalyticsJsonLines.h"

#include "engine/core/Log.h"
#include "engine/time/DateTime.h"

#include <fmt/format.h>

namespace mimbelu {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path) : path_(std::move(path)) {}

void JsonLinesAnalytics::CustomEvent(std::string_view name, const AnalyticsParams& params) {
  if (!out_.is_open()) {
    out_.clear();
    out_.open(path_, std::ios::app | std::ios::binary);
  }
  if (out_.is_open()) {
    out_ << AnalyticsEventJson(name, params, DateTime::UtcNow().ToIso8601()) << '\n';
    out_.flush();
  }
  if (!out_.is_open() || !out_.good()) {
    ++dropped_;
    if (!reported_) Log::Error(fmt::format("analytics: cannot write {}; events are dropped", path_.string()));
    reported_ = true;
    out_.close();
    return;
  }
  ++written_;
}

}  // namespace mimbelu
