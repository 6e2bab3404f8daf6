#pragma once
// Test double for rewarded adverts: ready only when told, and an advert shown stays "on
// screen" until the test or the runner ends it.
//
//   auto ads = std::make_shared<ScriptedAds>();
//   Services::SetAds(ads);
//   ads->SetReady(true);
//   ... the game shows an advert ...
//   ads->End(ShowResult::Finished);   // the game's callback runs now; false if none was showing
#include <string>
#include <vector>

#include "engine/services/RewardedAds.h"

namespace mimbelu {

class ScriptedAds final : public RewardedAds {
public:
  void Initialize(const std::string& gameId, bool testMode) override {
    gameId_ = gameId;
    testMode_ = testMode;
    ++initializations_;
  }
  bool IsReady(std::string_view) override { return ready_ && !pending_; }
  bool Show(std::string_view placement, ResultCallback done) override {
    if (!IsReady(placement)) return false;
    pending_ = std::move(done);
    shown_.emplace_back(placement);
    return true;
  }
  bool Showing() const override { return static_cast<bool>(pending_); }

  void SetReady(bool ready) { ready_ = ready; }
  // Ends the advert on screen with `result`; false when none is showing.
  bool End(ShowResult result) {
    if (!pending_) return false;
    auto done = std::move(pending_);
    pending_ = nullptr;
    done(result);
    return true;
  }

  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  int initializations() const { return initializations_; }
  // The placements shown, in order.
  const std::vector<std::string>& Shown() const { return shown_; }

private:
  bool ready_ = false;
  ResultCallback pending_;
  std::vector<std::string> shown_;
  std::string gameId_;
  bool testMode_ = false;
  int initializations_ = 0;
};

}  // namespace mimbelu
