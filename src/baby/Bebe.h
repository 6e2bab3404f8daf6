#pragma once
// Bebe: the baby controller (on the object tagged "Bebe"). It owns the baby's command state
// (idle or busy) and movement state, the objects a command puts in the baby's hands, and is the
// entry point of every item the player applies:
//
//   Bebe::EjecutaOnClickItemStatic("biberon");     // a tile dragged into the play area
//   if (Bebe::instance && Bebe::instance->Estado == Bebe::state::standby) ...
//   Bebe::PonerEnStandbyStatic();                  // a command ended: back to idle
//
// Item commands live in BebeComandos.cpp, the diaper change in BebePanial.cpp. The timed
// routines (QuitarBiberon ...) and the other entry points of the animation content are
// registered by name, so an animation event or `Eventos` can call them.
#include <memory>
#include <string>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

class Animator;
class ClothsManager;
class ControlVariables;
class Panial;
struct EscenarioBaseItem;
struct InterfazBaseItem;

// The first controller created stays the one the fronts use.
class Bebe : public Component, public SceneInstance<Bebe, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(Bebe, Component)

  // Stored as 32-bit numbers in authored content.
  enum class state : int32_t { standby = 0, ejecutando = 1 };
  enum class Substate : int32_t { none = 0, pululando = 1, moviendo = 2 };

  // `created` under the name the controller's fronts use.
  inline static bool& creado = created;

  bool transicion = false;
  Ref<Transform> destino;
  Ref<Animator> BebeAnimator2;  // body
  Ref<Animator> CaraAnimator;   // face
  std::shared_ptr<EscenarioBaseItem> EscenarioDeDestino;
  std::shared_ptr<InterfazBaseItem> CurrentComandoItem;
  Ref<Panial> panial;
  Ref<GameObject> Aux1;
  Ref<GameObject> Aux2;
  Ref<ControlVariables> ControlVariablesAtt;
  Ref<ClothsManager> ClothsManagerAtt;
  Ref<GameObject> UserManagerAtt;
  Ref<GameObject> SceneManagerAtt;
  Ref<GameObject> ItemsAtt;  // the item list's object (tag "SistemaItems")
  glm::vec3 lastPosition{0.0f};
  bool moviendo = false;
  glm::vec3 velocity{0.0f};
  float smoothTime = 0.06f;
  Ref<GameObject> camaraprincipal;
  glm::vec3 rotationLast{0.0f};
  glm::vec3 rotationDelta{0.0f};

  state Estado = state::standby;
  Substate SubEstado = Substate::none;
  bool WaypointFixed = false;
  bool arrived = false;
  float arrivalTime = 0;
  glm::vec3 currentWp{0.0f};
  float delay = 0;

  // ---- controller ----
  static void PonerEnStandbyStatic();
  // Removes what a command placed on the baby and returns it to idle.
  void PonerEnStandby();
  // Marks the baby busy (an animation event calls it by name).
  void cambiaaejecutando();
  // Fires a trigger on the body, then on the face.
  void AnimatorTirgger(const std::string& trig);
  // Completion of the landing movements.
  void myUpdateFunction();

  // ---- item commands (BebeComandos.cpp) ----
  // Nothing happens without a controller or for an id the item list does not know.
  static void EjecutaOnClickItemStatic(const std::string& id);
  void EjecutaOnClickItemID(std::string id);
  void EjecutaOnClickItem(std::shared_ptr<InterfazBaseItem> item);
  void EjecutaComandoItem(std::shared_ptr<InterfazBaseItem> item);
  // True while the item's use record accepts one more use now.
  bool DameVistoBuenoItem(std::string id);
  static bool DameVistoBuenoItemStatic(const std::string& id);
  bool ConParticulas(std::string id);
  static bool ConParticulasItemStatic(const std::string& id);
  void IncrementaValorItem(std::string id);
  void RecompensaVariables(const InterfazBaseItem& item);
  void SustituyeAuxs(const InterfazBaseItem& item);
  void DestruirAux1();
  void DestruirAux2();
  void BorrarAux();
  void EjecutaRopaNueva();

  void EjecutaComandoDarBiberon();
  void EjecutaComandoDarBiberonSaturado();
  void EjecutaComandoTomaPotito();
  void EjecutaComandoTomaPotitoSaturado();
  void EjecutaComandoJuegaConEsto();
  void EjecutaComandoJuegaConEstoSaturado();
  void EjecutaComandoCometeEsto();
  void EjecutaComandoTomateEstaMedicina();
  void EjecutaComandoJuegaAlocado();
  void EjecutaComandoSusto();
  void EjecutaComandoBurla();
  void EjecutaComandoPlayAnimation();

  // Timed routines: the animation content starts them by name (each starts a routine here).
  void QuitarBiberon();
  void QuitarJuguetes();
  void QuitaPotito();
  void QuitaComer();
  void QuitaTomateEstaMedicina();
  void QuitaJuegaAlocado();
  void QuitarSusto();
  void QuitarBurla();

  // ---- diaper change (BebePanial.cpp) ----
  void EjecutaComandoCambiarpanial();
  void quitalepanial();
  void paniallisto();
  void panialfiniquitao();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  std::shared_ptr<InterfazBaseItem> BuscaItem(const std::string& id) const;
  void DestruyeHijos(GameObject* aux, bool avisando);
  // Timed end of a command: after `espera`, remove what Aux1 (and Aux2) hold and stand by.
  Routine QuitaTras(float espera, bool tambienAux2);
  Routine QuitaTrasSinObjetos(float espera, bool burla);
  // Wraps one animator's controller for a custom clip and fires "PlayCustom" on it.
  void PonAnimacionPropia(Animator& animator, const std::string& clipPath);

  // The diaper change: where the lift started, so the lowering goes back to it.
  float alturaAntesDelCambio_ = 0;
  bool cambiandoPanial_ = false;
  // The room the baby was in when the lift started (the lowering is skipped once it left).
  std::shared_ptr<EscenarioBaseItem> escenarioDelCambio_;
  bool transicionAlCambiar_ = false;
};

}  // namespace mimbelu
