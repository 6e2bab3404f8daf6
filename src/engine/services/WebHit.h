#pragma once
// Web hits: fire-and-forget requests to the web analytics endpoint (one screen view each).
//
//   Services::SetWebAnalyticsSettings({.host = "www.example-analytics.com", ...});  // the program
//   std::string url = WebHitUrl(Services::CurrentWebAnalyticsSettings().host, "/collect",
//                               {{"v", "1"}, {"cd", "Main menu & shop"}});
//   Services::WebHits().Post(url);      // never waits, never retries, never throws
//
// The current service is process-wide and never null. By default it is the recording double
// (WebHitRecorder.h): nothing leaves the machine, and tests and the runner read the URLs from
// it. The windowed program installs a WebHitQueue (WebHitQueue.h) over libcurl. Only https
// URLs are ever sent; no host in the settings means no hit is made at all (the reporter checks).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mimbelu {

class WebHits {
public:
  virtual ~WebHits() = default;
  // Hands one hit over; the answer (if any) is never read.
  virtual void Post(std::string url) = 0;
};

// Every byte but the unreserved letters, digits and "-._~" as %XX (upper-case hex): a value
// can carry spaces, "&", "=", "#" or any UTF-8 text without changing the query around it.
std::string PercentEncode(std::string_view value);

using WebHitQuery = std::vector<std::pair<std::string, std::string>>;
// "https://<host><path>?k1=v1&k2=v2" with every key and value percent-encoded, in order; empty
// when the host is empty or is not a plain host name (letters, digits, "-", ".", an optional
// ":port"), so a setting can never turn the hit into another kind of address.
std::string WebHitUrl(std::string_view host, std::string_view path, const WebHitQuery& query);

// "https://" followed by a host, and no byte below 0x21, DEL or backslash anywhere.
bool IsHttpsUrl(std::string_view url);

// What the platform's settings say about the web analytics ("/analytics/..." in
// assets/settings.json); every field may be empty.
struct WebAnalyticsSettings {
  std::string host;        // the endpoint's host; empty: no hit is ever made
  std::string propertyID;  // the tracking identifier
  std::string bundleID;
  std::string appName;
  std::string appVersion;
};

// The random identifier of this installation for the web hits: read from <dataDir>/client-id,
// or made once (a random UUID, version 4) and kept there (created exclusively, mode 0600). Never
// the machine's own identifier. A damaged file is replaced with a new identifier (logged); a
// directory that cannot be written gives an identifier for this run only (logged).
std::string InstallationClientId(const std::filesystem::path& dataDir);

namespace Services {
mimbelu::WebHits& WebHits();
std::shared_ptr<mimbelu::WebHits> WebHitsPtr();
// nullptr restores a fresh recording double.
void SetWebHits(std::shared_ptr<mimbelu::WebHits> hits);

const WebAnalyticsSettings& CurrentWebAnalyticsSettings();
void SetWebAnalyticsSettings(WebAnalyticsSettings settings);
}  // namespace Services

}  // namespace mimbelu
