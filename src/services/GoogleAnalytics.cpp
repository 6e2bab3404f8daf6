/*
 * Builds screen-view URLs and posts them through the web hit service. Awake() settles which
 * reporter holds the instance, Start() completes that one's fields from the settings, and
 * LogScreen() on another reporter forwards to the holder. An empty URL is the signal, from
 * ScreenHitUrl() to LogScreen(), that nothing can be sent.
 */
#include "services/GoogleAnalytics.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace mimbelu {

MIMBELU_REFLECT(GoogleAnalytics) {
  r.Field("propertyID", &GoogleAnalytics::propertyID);
  r.Field("bundleID", &GoogleAnalytics::bundleID);
  r.Field("appName", &GoogleAnalytics::appName);
  r.Field("appVersion", &GoogleAnalytics::appVersion);
  r.Field("screenRes", &GoogleAnalytics::screenRes);
  r.Field("clientID", &GoogleAnalytics::clientID);
  r.Method("LogScreen", &GoogleAnalytics::LogScreen);
  r.Method("ScreenHitUrl", &GoogleAnalytics::ScreenHitUrl);
}

void GoogleAnalytics::Awake() {
  if (ClaimInstance(this)) return;
  // Deferred to the end of the frame: the scene may be awaking this very subtree.
  Log::Message("GoogleAnalytics: a reporter exists already; this one goes");
  // The whole object goes, with its other components, not just this reporter.
  scene().Destroy(&gameObject());
}

void GoogleAnalytics::Start() {
  // A reporter that lost the claim needs no fields, since its LogScreen() forwards.
  if (instance != this) return;
  const WebAnalyticsSettings& settings = Services::CurrentWebAnalyticsSettings();
  if (propertyID.empty()) propertyID = settings.propertyID;
  if (bundleID.empty()) bundleID = settings.bundleID;
  if (appName.empty()) appName = settings.appName;
  // The version has three sources in order: the scene's value, the setting, then the application's
  // own version.
  if (appVersion.empty()) appVersion = settings.appVersion.empty() ? Application::version() : settings.appVersion;
  // A 1280 by 720 screen gives "1280x720"; a later resize does not change it.
  screenRes = fmt::format("{}x{}", Screen::width(), Screen::height());
  const auto& dataDir = Application::persistentDataPath();
  // Without a data directory clientID keeps the value it had; if that is empty, ScreenHitUrl()
  // yields no URL.
  if (!dataDir.empty()) clientID = InstallationClientId(dataDir);
}

void GoogleAnalytics::OnDestroy() { ReleaseInstance(this); }

std::string GoogleAnalytics::ScreenHitUrl(const std::string& title) const {
  const std::string& host = Services::CurrentWebAnalyticsSettings().host;
  if (host.empty() || clientID.empty()) return {};
  // The screen size, application fields, identifiers and title vary; the other values are the same
  // for every hit. WebHitUrl() may itself return an empty string, which LogScreen() treats like
  // the early return above.
  return WebHitUrl(host, "/collect",
                   {{"v", "1"},
                    {"ul", "en-us"},
                    {"t", "appview"},
                    {"sr", screenRes},
                    {"an", appName},
                    {"a", "448166238"},
                    {"tid", propertyID},
                    {"aid", bundleID},
                    {"cid", clientID},
                    {"_u", ".sB"},
                    {"av", appVersion},
                    {"_v", "ma1b3"},
                    {"cd", title},
                    {"qt", "2500"},
                    {"z", "185"}});
}

void GoogleAnalytics::LogScreen(const std::string& title) {
  if (instance && instance != this) return instance->LogScreen(title);
  std::string url = ScreenHitUrl(title);
  if (url.empty()) {
    // Nothing leaves the machine unless the settings name where to.
    if (!sinHostAvisado_) {
      const std::string& host = Services::CurrentWebAnalyticsSettings().host;
      // The causes are tested in the same order as in ScreenHitUrl(); with host and identifier
      // both present, what remains is a host that WebHitUrl() refused.
      Log::Message(host.empty()        ? "GoogleAnalytics: no analytics host in the settings; no screen hits are sent"
                   : clientID.empty() ? "GoogleAnalytics: no installation identifier (no data directory); no screen hits are sent"
                                      : "GoogleAnalytics: the analytics host in the settings is not a host name; no screen hits are sent");
    }
    // Limits the notice to one per reporter, whatever the later cause. The URL is still rebuilt on
    // each call, so hits start going out once the settings allow it.
    sinHostAvisado_ = true;
    return;
  }
  Services::WebHits().Post(std::move(url));
}

}  // namespace mimbelu
