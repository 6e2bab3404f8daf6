#include "baby/Bebe.h"

#include <cmath>

#include "baby/ClothsManager.h"
#include "baby/Panial.h"
#include "catalogue/EscenarioBaseItem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(Bebe) {
  r.Field("transicion", &Bebe::transicion);
  r.Field("destino", &Bebe::destino);
  r.Field("BebeAnimator2", &Bebe::BebeAnimator2);
  r.Field("CaraAnimator", &Bebe::CaraAnimator);
  r.Field("panial", &Bebe::panial);
  r.Field("Aux1", &Bebe::Aux1);
  r.Field("Aux2", &Bebe::Aux2);
  r.Field("moviendo", &Bebe::moviendo);
  r.Field("smoothTime", &Bebe::smoothTime);
  r.Field("Estado", &Bebe::Estado);
  r.Field("SubEstado", &Bebe::SubEstado);
  r.Field("WaypointFixed", &Bebe::WaypointFixed);
  r.Field("arrived", &Bebe::arrived);
  r.Field("currentWp", &Bebe::currentWp);
  r.Field("delay", &Bebe::delay);
  r.Method("PonerEnStandby", &Bebe::PonerEnStandby);
  r.Method("cambiaaejecutando", &Bebe::cambiaaejecutando);
  r.Method("AnimatorTirgger", &Bebe::AnimatorTirgger);
  r.Method("myUpdateFunction", &Bebe::myUpdateFunction);
  r.Method("EntrarEnEscenario", &Bebe::EntrarEnEscenario);
  r.Method("GetNextWP", &Bebe::GetNextWP);
  r.Method("EmpiezaAmover", &Bebe::EmpiezaAmover);
  r.Method("Sueltalo", &Bebe::Sueltalo);
  r.Method("Activar", &Bebe::Activar);
  r.Method("EjecutaOnClickItemID", &Bebe::EjecutaOnClickItemID);
  r.Method("DameVistoBuenoItem", &Bebe::DameVistoBuenoItem);
  r.Method("ConParticulas", &Bebe::ConParticulas);
  r.Method("IncrementaValorItem", &Bebe::IncrementaValorItem);
  r.Method("DestruirAux1", &Bebe::DestruirAux1);
  r.Method("DestruirAux2", &Bebe::DestruirAux2);
  r.Method("BorrarAux", &Bebe::BorrarAux);
  r.Method("EjecutaRopaNueva", &Bebe::EjecutaRopaNueva);
  r.Method("QuitarBiberon", &Bebe::QuitarBiberon);
  r.Method("QuitarJuguetes", &Bebe::QuitarJuguetes);
  r.Method("QuitaPotito", &Bebe::QuitaPotito);
  r.Method("QuitaComer", &Bebe::QuitaComer);
  r.Method("QuitaTomateEstaMedicina", &Bebe::QuitaTomateEstaMedicina);
  r.Method("QuitaJuegaAlocado", &Bebe::QuitaJuegaAlocado);
  r.Method("QuitarSusto", &Bebe::QuitarSusto);
  r.Method("QuitarBurla", &Bebe::QuitarBurla);
  r.Method("EjecutaComandoCambiarpanial", &Bebe::EjecutaComandoCambiarpanial);
  r.Method("quitalepanial", &Bebe::quitalepanial);
  r.Method("paniallisto", &Bebe::paniallisto);
  r.Method("panialfiniquitao", &Bebe::panialfiniquitao);
}

void Bebe::Awake() {
  Scene& s = scene();
  if (!camaraprincipal) camaraprincipal = s.FindWithTag("MainCamera");
  if (!ItemsAtt) ItemsAtt = s.FindWithTag("SistemaItems");
  if (!ControlVariablesAtt)
    if (GameObject* g = s.FindWithTag("BebeGeometria")) ControlVariablesAtt = g->GetComponent<ControlVariables>();
  if (!ClothsManagerAtt)
    if (GameObject* g = s.FindWithTag("ClothsManager")) ClothsManagerAtt = g->GetComponent<ClothsManager>();
  if (!UserManagerAtt) UserManagerAtt = s.FindWithTag("UserManager");
  if (!Aux1) Aux1 = s.FindWithTag("Aux1");
  if (!Aux2) Aux2 = s.FindWithTag("Aux2");
  if (!SceneManagerAtt) SceneManagerAtt = s.FindWithTag("SistemaEscenarios");
  if (!panial) panial = gameObject().GetComponentInChildren<Panial>(true);
  ClaimInstance(this);
}

void Bebe::Start() {
  transicion = false;
  // A second controller removes itself; the first stays the one the fronts use.
  if (instance && instance != this) {
    scene().Destroy(&gameObject());
    return;
  }
  ClaimInstance(this);
  rotationLast = transform().eulerAngles();
}

void Bebe::OnDestroy() { ReleaseInstance(this); }

void Bebe::Update() {
  const glm::vec3 ahora = transform().eulerAngles();
  rotationDelta = ahora - rotationLast;
  // Across the 0/360 seam a small turn reads as a near full circle.
  for (int i = 0; i < 3; ++i) rotationDelta[i] -= 360.0f * std::round(rotationDelta[i] / 360.0f);
  // The heading is carried one frame at a time, so the crawl reads this frame's turn.
  rotationLast = ahora;
  if (EscenarioDeDestino && EscenarioDeDestino->posicion == EscenarioBaseItem::Posicion::Gateando) UpdateGateando();
}

void Bebe::PonerEnStandbyStatic() {
  if (instance) instance->PonerEnStandby();
}

void Bebe::DestruyeHijos(GameObject* aux, bool avisando) {
  if (!aux) return;
  Transform& t = aux->transform();
  for (size_t i = 0; i < t.childCount(); ++i) {
    GameObject& hijo = t.GetChild(i)->gameObject();
    if (avisando) hijo.SendMessage("muerete");
    scene().Destroy(&hijo);
  }
}

void Bebe::PonerEnStandby() {
  DestruyeHijos(Aux1.Get(), false);
  DestruyeHijos(Aux2.Get(), false);
  // Until a room has placed the baby it counts as in a room where it stays put: an animation
  // that ends before the first placement must not leave the baby busy for good.
  const auto posicion = EscenarioDeDestino ? EscenarioDeDestino->posicion : EscenarioBaseItem::Posicion::Tumbado;
  const int p = static_cast<int>(posicion);
  if (p >= 0 && p <= 4) {
    Estado = state::standby;
    SubEstado = Substate::none;
  } else if (posicion == EscenarioBaseItem::Posicion::Gateando) {
    // A command that ends while the baby is held or flying leaves the drag and the landing
    // alone: the drop, or the landing, starts the roaming.
    if (!moviendo && !transicion) {
      GetNextWP();
      SubEstado = Substate::pululando;
    }
    Estado = state::standby;
  }
}

void Bebe::cambiaaejecutando() { Estado = state::ejecutando; }

void Bebe::AnimatorTirgger(const std::string& trig) {
  if (BebeAnimator2) BebeAnimator2->SetTrigger(trig);
  if (CaraAnimator) CaraAnimator->SetTrigger(trig);
}

void Bebe::myUpdateFunction() { transicion = false; }

}  // namespace mimbelu
