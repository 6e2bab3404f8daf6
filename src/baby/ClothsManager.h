#pragma once
// ClothsManager: the wardrobe (on the object tagged "ClothsManager"). The vitals pass the
// baby's fatness every physics step so that worn clothes follow the body:
//   ClothsManager::SetGordura(gordura);   // nothing happens without a wardrobe
// The garments themselves come with the wardrobe's full behaviour; until then it keeps the
// last fatness it was given, for the garments put on later.
#include "engine/core/Component.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

// The first wardrobe created stays the one the fronts use.
class ClothsManager : public Component, public SceneInstance<ClothsManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(ClothsManager, Component)

  // The fatness last passed on (−100 thin to 100 fat).
  float gordura = 0;

  static void SetGordura(float gordura);
  void SetGorduraNoStatic(float gordura);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
