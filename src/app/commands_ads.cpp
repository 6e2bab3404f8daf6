// Runner command of the rewarded adverts: the runner keeps the scripted advert service (the
// default), so a script says when an advert is ready and how the one on screen ends.
#include <memory>

#include "app/ScenarioCommand.h"
#include "engine/services/RewardedAdsDouble.h"

namespace mimbelu {

MIMBELU_SCENARIO_COMMAND(ads, "ads", "ads <ready|unready|finish|skip|fail>",
                         "ready/unready: an advert can be shown or not; finish/skip/fail: how the advert "
                         "on screen ends (fail logs the game's error, so the run exits 1); answers "
                         "<ready|not ready>, <showing|not showing>") {
  if (args.size() != 1) return ctx.Fail("usage: ads <ready|unready|finish|skip|fail>");
  const auto ads = std::dynamic_pointer_cast<ScriptedAds>(Services::AdsPtr());
  if (!ads) return ctx.Fail("the adverts come from the trailer here, not from the runner");
  const std::string& what = args[0];
  if (what == "ready" || what == "unready") {
    ads->SetReady(what == "ready");
  } else if (what == "finish" || what == "skip" || what == "fail") {
    const ShowResult result = what == "finish"  ? ShowResult::Finished
                              : what == "skip" ? ShowResult::Skipped
                                               : ShowResult::Failed;
    if (!ads->End(result)) return ctx.Fail("no advert is showing");
  } else {
    return ctx.Fail("usage: ads <ready|unready|finish|skip|fail>");
  }
  ctx.Result(std::string(ads->IsReady("rewardedVideoZone") ? "ready" : "not ready") + ", " +
             (ads->Showing() ? "showing" : "not showing"));
}

}  // namespace mimbelu
