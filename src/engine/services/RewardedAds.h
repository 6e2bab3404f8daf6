#pragma once
// RewardedAds: the rewarded-video advert service. The game asks whether a placement is ready,
// shows it, and hears once how it ended.
//
//   Services::Ads().Initialize("mimbelu-desktop", /*testMode=*/true);
//   if (Services::Ads().IsReady("rewardedVideoZone"))
//     Services::Ads().Show("rewardedVideoZone", [](ShowResult r) { ... });   // main thread, once
//   Services::SetAds(std::make_shared<TrailerAds>());   // the windowed program only
//
// The current service is process-wide and never null. By default it is the scripted double
// (RewardedAdsDouble.h): never ready until a test or the runner says so. A placement is not
// ready while one of the service's adverts is showing, so one advert cannot be started twice.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mimbelu {

enum class ShowResult { Failed, Skipped, Finished };

// "Failed", "Skipped", "Finished".
const char* ShowResultName(ShowResult result);

class RewardedAds {
public:
  using ResultCallback = std::function<void(ShowResult)>;
  virtual ~RewardedAds() = default;
  // The game's identifier in the service and whether it runs in test mode (no real adverts).
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool IsReady(std::string_view placement) = 0;
  // Starts the placement; false (and no callback) when it is not ready. Otherwise `done` is
  // called exactly once on the main thread, later, with how the advert ended.
  virtual bool Show(std::string_view placement, ResultCallback done) = 0;
  // An advert of this service is on screen now.
  virtual bool Showing() const = 0;
};

// The service's settings (assets/settings.json "/ads"), set by the program; the game's advert
// manager initializes the service with them.
struct AdsSettings {
  std::string gameId;
  bool testMode = false;
};

namespace Services {
void SetAdsSettings(AdsSettings settings);
const AdsSettings& CurrentAdsSettings();
mimbelu::RewardedAds& Ads();
std::shared_ptr<mimbelu::RewardedAds> AdsPtr();
// nullptr restores a fresh scripted double.
void SetAds(std::shared_ptr<mimbelu::RewardedAds> ads);
}  // namespace Services

}  // namespace mimbelu
