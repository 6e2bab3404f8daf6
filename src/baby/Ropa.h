#pragma once
// Behaviours of the garments the wardrobe puts on.
//
// Ropa binds a skinned garment to the baby's skeleton by bone name and follows its fatness:
//   garment root: Ropa (target = the baby's skinned body, tag "mallabebe"), RopaGordura
//   ropa->SetGordura(40);   // blend shape 0 of the garment's mesh; 0 or below leaves it
// pantalones marks trousers; its one method is offered by name to the animation content.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class SkinnedMeshRenderer;

class Ropa : public Component {
  MIMBELU_COMPONENT(Ropa, Component)

  // The baby's skinned body (found by tag "mallabebe" when not authored).
  Ref<GameObject> target;
  // The garment's own skinned mesh (found on the garment when not authored).
  Ref<SkinnedMeshRenderer> tela;

  void SetGordura(float g);

  void Awake() override;
  void Start() override;
};

class RopaGordura : public Component {
  MIMBELU_COMPONENT(RopaGordura, Component)

  // The garment's Ropa (the one on this object or below it when not authored).
  Ref<Ropa> Ropita;

  void SetGordura(float g);

  void Awake() override;
};

class pantalones : public Component {
  MIMBELU_COMPONENT(pantalones, Component)

  void suenalloro();
};

}  // namespace mimbelu
