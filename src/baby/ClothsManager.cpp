#include "baby/ClothsManager.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticState.h"

namespace mimbelu {

ClothsManager* ClothsManager::instance = nullptr;

MIMBELU_STATIC_RESET(ClothsManager) { ClothsManager::instance = nullptr; }

MIMBELU_REFLECT(ClothsManager) {
  r.Field("gordura", &ClothsManager::gordura);
  r.Method("SetGorduraNoStatic", &ClothsManager::SetGorduraNoStatic);
}

void ClothsManager::Awake() {
  if (!instance) instance = this;
}

void ClothsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ClothsManager::SetGordura(float g) {
  if (instance) instance->SetGorduraNoStatic(g);
}

void ClothsManager::SetGorduraNoStatic(float g) { gordura = g; }

}  // namespace mimbelu
