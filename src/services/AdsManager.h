#pragma once
// AdsManager: rewarded adverts. The interface asks it every frame whether an advert is ready:
//   if (AdsManager::AnunciosDisponibles()) ...   // false without a manager or an advert service
// An advert service plugs in as an AdProvider; this build ships none, so no advert is ever
// reported ready. The advert service itself (initialisation with the game's identifier, showing
// an advert, the reward) is completed by the rewarded-adverts issue (16).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

// An advert service: answers whether a rewarded advert can be shown now.
class AdProvider {
public:
  virtual ~AdProvider() = default;
  virtual bool RewardedReady() = 0;
};

// The first manager created stays the one the fronts use.
class AdsManager : public Component, public SceneInstance<AdsManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(AdsManager, Component)

  // True while a rewarded advert is ready; false without a manager.
  static bool AnunciosDisponibles();
  bool AnunciosDisponiblesNoStatic() const;

  // The advert service; none by default.
  void SetProvider(std::shared_ptr<AdProvider> provider) { provider_ = std::move(provider); }

  void Awake() override;
  void OnDestroy() override;

private:
  std::shared_ptr<AdProvider> provider_;
};

}  // namespace mimbelu
