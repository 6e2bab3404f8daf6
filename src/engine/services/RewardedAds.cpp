/*
 * Holds the process-wide advert service and its settings, both created on first use. SetAds swaps
 * the shared pointer in place and turns null into a new ScriptedAds, which is why Ads can
 * dereference it without a check.
 */
#include "engine/services/RewardedAds.h"

#include "engine/services/RewardedAdsDouble.h"

namespace mimbelu {
namespace {
std::shared_ptr<RewardedAds>& Current() {
  // Never destroyed: a button tapped during exit must still find a service.
  static auto* const current = new std::shared_ptr<RewardedAds>(std::make_shared<ScriptedAds>());
  return *current;
}
AdsSettings& Settings() {
  static auto* const settings = new AdsSettings();
  return *settings;
}
}  // namespace

const char* ShowResultName(ShowResult result) {
  switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "Failed";
}

namespace Services {
void SetAdsSettings(AdsSettings settings) { Settings() = std::move(settings); }
const AdsSettings& CurrentAdsSettings() { return Settings(); }
// The reference is good only while the service has an owner; code that keeps it across a SetAds
// call should hold AdsPtr.
mimbelu::RewardedAds& Ads() { return *Current(); }
std::shared_ptr<mimbelu::RewardedAds> AdsPtr() { return Current(); }
void SetAds(std::shared_ptr<mimbelu::RewardedAds> ads) {
  Current() = ads ? std::move(ads) : std::make_shared<ScriptedAds>();
}
}  // namespace Services

}  // namespace mimbelu
