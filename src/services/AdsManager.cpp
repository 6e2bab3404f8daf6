#include "services/AdsManager.h"

#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(AdsManager) {
  r.Method("AnunciosDisponibles", &AdsManager::AnunciosDisponiblesNoStatic);
}

void AdsManager::Awake() { ClaimInstance(this); }
void AdsManager::OnDestroy() { ReleaseInstance(this); }

bool AdsManager::AnunciosDisponibles() { return instance && instance->AnunciosDisponiblesNoStatic(); }

bool AdsManager::AnunciosDisponiblesNoStatic() const { return provider_ && provider_->RewardedReady(); }

}  // namespace mimbelu
