#include "engine/services/Analytics.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace mimbelu {
namespace {

std::shared_ptr<Analytics>& Current() {
  // Never destroyed: a component reporting "Cierre" during exit must still find a service.
  static auto* const current = new std::shared_ptr<Analytics>(std::make_shared<NullAnalytics>());
  return *current;
}

// A float goes out with its shortest decimal form (0.1, not 0.10000000149011612).
nlohmann::ordered_json FloatJson(float f) {
  if (!std::isfinite(f)) return nullptr;
  const std::string text = fmt::format("{}", f);
  double d = f;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

}  // namespace

std::string AnalyticsEventJson(std::string_view name, const AnalyticsParams& params, std::string_view isoTime) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const AnalyticsParam& p : params) {
    if (const auto* i = std::get_if<int32_t>(&p.value)) values[p.name] = *i;
    else if (const auto* f = std::get_if<float>(&p.value)) values[p.name] = FloatJson(*f);
    else values[p.name] = std::get<std::string>(p.value);
  }
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = std::string(name);
  line["params"] = std::move(values);
  line["time"] = std::string(isoTime);
  // Invalid UTF-8 in a name or text is replaced rather than thrown about.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace Services {

mimbelu::Analytics& Analytics() { return *Current(); }

std::shared_ptr<mimbelu::Analytics> AnalyticsPtr() { return Current(); }

void SetAnalytics(std::shared_ptr<mimbelu::Analytics> analytics) {
  Current() = analytics ? std::move(analytics) : std::make_shared<NullAnalytics>();
}

}  // namespace Services
}  // namespace mimbelu
