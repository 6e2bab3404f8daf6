#pragma once
// GoogleAnalytics: the web analytics reporter. LogScreen(title) sends one screen-view hit to
// the endpoint named in the platform's settings, through the web hit service (Services::WebHits(),
// engine/services/WebHit.h); no game code calls it, a scene binding or the runner may.
//
//   GoogleAnalytics::instance->LogScreen("Tienda");   // nothing is sent without a host
//
// One reporter per scene: a second one destroys its own object when it is created (at the end
// of that frame, so the scene being built is not disturbed), and the first goes on reporting.
// `instance` is cleared when the reporter or its scene goes. The engine has one scene for the
// whole run, so "surviving scene loads" asks nothing more of it.
//
// `clientID` is this installation's own random identifier (kept in the data directory), never
// the machine's; every query value is percent-encoded.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneInstance.h"
#include "engine/services/WebHit.h"

namespace mimbelu {

class GoogleAnalytics : public Component, public SceneInstance<GoogleAnalytics, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(GoogleAnalytics, Component)

  // Set in the scene; an empty one takes the platform's setting at start.
  std::string propertyID;
  std::string bundleID;
  std::string appName;
  std::string appVersion;
  // Taken at start.
  std::string screenRes;
  std::string clientID;

  void LogScreen(const std::string& title);
  // The hit LogScreen would send for `title`, or "" when none would be (no host configured).
  std::string ScreenHitUrl(const std::string& title) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  bool sinHostAvisado_ = false;
};

}  // namespace mimbelu
