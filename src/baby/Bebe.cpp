#include "baby/Bebe.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

MIMBELU_REFLECT(Bebe) {
  r.Field("BebeAnimator2", &Bebe::BebeAnimator2);
  r.Field("CaraAnimator", &Bebe::CaraAnimator);
  r.Field("Aux1", &Bebe::Aux1);
  r.Field("Aux2", &Bebe::Aux2);
  r.Field("Estado", &Bebe::Estado);
  r.Field("SubEstado", &Bebe::SubEstado);
  r.Method("PonerEnStandby", &Bebe::PonerEnStandby);
  r.Method("cambiaaejecutando", &Bebe::cambiaaejecutando);
}

void Bebe::Awake() {
  if (!Aux1) Aux1 = scene().FindWithTag("Aux1");
  if (!Aux2) Aux2 = scene().FindWithTag("Aux2");
  ClaimInstance(this);
}

void Bebe::OnDestroy() { ReleaseInstance(this); }

void Bebe::PonerEnStandbyStatic() {
  if (instance) instance->PonerEnStandby();
}

void Bebe::PonerEnStandby() {
  for (GameObject* aux : {Aux1.Get(), Aux2.Get()}) {
    if (!aux) continue;
    Transform& t = aux->transform();
    for (size_t i = 0; i < t.childCount(); ++i) scene().Destroy(&t.GetChild(i)->gameObject());
  }
  // The room's pose decides whether the baby roams afterwards; until rooms exist it stays put.
  Estado = state::standby;
  SubEstado = Substate::none;
}

void Bebe::cambiaaejecutando() { Estado = state::ejecutando; }

}  // namespace mimbelu
