#include "baby/ClothsManager.h"

#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(ClothsManager) {
  r.Field("gordura", &ClothsManager::gordura);
  r.Method("SetGorduraNoStatic", &ClothsManager::SetGorduraNoStatic);
}

void ClothsManager::Awake() { ClaimInstance(this); }

void ClothsManager::OnDestroy() { ReleaseInstance(this); }

void ClothsManager::SetGordura(float g) {
  if (instance) instance->SetGorduraNoStatic(g);
}

void ClothsManager::SetGorduraNoStatic(float g) { gordura = g; }

}  // namespace mimbelu
