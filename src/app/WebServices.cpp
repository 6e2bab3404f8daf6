/*
 * Installs the process-wide share and web hit services for as long as a WebServices object lives.
 * The constructor picks them by mode, and the destructor stops the hit queue before taking both
 * services out again.
 */
#include "app/WebServices.h"

#include <cstdlib>
#include <memory>

#include "app/Game.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/services/Share.h"
#include "engine/services/ShareDesktop.h"
#include "engine/services/WebHit.h"
#include "engine/services/WebHitCurl.h"
#include "engine/services/WebHitQueue.h"

namespace mimbelu {

WebServices::WebServices(const Game& game, Mode mode) {
  // Done ahead of the Runner branch, whose early return would skip it.
  Services::SetWebAnalyticsSettings({PlatformSettings::String("/analytics/host"),
                                     PlatformSettings::String("/analytics/propertyID"),
                                     PlatformSettings::String("/analytics/bundleID"),
                                     PlatformSettings::String("/analytics/appName"),
                                     PlatformSettings::String("/analytics/appVersion")});
  if (mode == Mode::Runner) {
    // A test's run never writes into the player's own pictures, unless told to.
    const char* dir = std::getenv("XDG_PICTURES_DIR");
    // An unset, empty or relative XDG_PICTURES_DIR falls back to the data folder.
    const std::filesystem::path pictures =
        dir && std::filesystem::path(dir).is_absolute() ? std::filesystem::path(dir) : game.dataDir() / "Pictures";
    Services::SetShare(std::make_shared<DesktopShare>(pictures, false));
    return;
  }
  Services::SetShare(std::make_shared<DesktopShare>(PicturesDir(game.dataDir()), mode == Mode::Window));
  Services::SetWebHits(std::make_shared<WebHitQueue>(std::make_shared<CurlTransport>()));
}

WebServices::~WebServices() {
  // In Runner mode the constructor installs no queue, so the cast can give null and there is
  // nothing to stop.
  if (auto queue = std::dynamic_pointer_cast<WebHitQueue>(Services::WebHitsPtr())) queue->Stop();
  Services::SetWebHits(nullptr);
  Services::SetShare(nullptr);
}

}  // namespace mimbelu
