#pragma once
// Bebe: the baby controller (on the object tagged "Bebe"). It owns the baby's command state
// (idle or busy) and movement state, the objects a command puts in the baby's hands, and is the
// entry point of every item the player applies:
//
//   Bebe::EjecutaOnClickItemStatic("biberon");     // a tile dragged into the play area
//   if (Bebe::instance && Bebe::instance->Estado == Bebe::state::standby) ...
//   Bebe::PonerEnStandbyStatic();                  // a command ended: back to idle
//
//   bebe->SalirDeEscenario(marcador, banio);        // the scenario manager switches rooms
//   bebe->ColocateEnEscenario(marcador, cuna);       // ... and places the baby at start
//
// Item commands live in BebeComandos.cpp, the diaper change in BebePanial.cpp, the movement in
// and between rooms (flight, pose, roaming, drag) in BebeMovimiento.cpp. The timed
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
class Transform;
struct EscenarioBaseItem;
struct InterfazBaseItem;
struct Ray;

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

  // ---- movement in and between rooms (BebeMovimiento.cpp) ----
  // `hacia` is the room's "bebe position" marker: the baby lands on its position and yaw
  // relative to the room, whose object comes to rest at the world origin.
  // Flies to the room; ignored while flying or busy with a command.
  void SalirDeEscenario(Transform* hacia, std::shared_ptr<EscenarioBaseItem> SiguienteEscenario);
  // Puts the baby into the room at once (the restored room at start); no flight.
  void ColocateEnEscenario(Transform* hacia, std::shared_ptr<EscenarioBaseItem> SiguienteEscenario);
  // Second half of the flight: dress, land on the marker, take the room's pose.
  void EntrarEnEscenario();
  // Chooses the next waypoint and starts walking to it (also run as a delayed call).
  void GetNextWP();
  // Pick up, put down, resume roaming.
  void EmpiezaAmover();
  void Sueltalo();
  void Activar();
  // The crawling room's frame: pick and drag, then roam.
  void UpdateGateando();
  void ComprobarCogerSoltar();
  void UpdateWaypoint();

  // Seconds of the turn and of the walk to a waypoint, and the flight's halves.
  static constexpr float kSegundosGiro = 2.0f;
  static constexpr float kSegundosPaseo = 6.0f;
  static constexpr float kSegundosVuelo = 1.0f;
  static constexpr float kAlturaVuelo = 30.0f;
  static constexpr float kRadioLlegada = 3.0f;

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
  // The room's dressing: diaper only, undressed, or everything remembered; then the dummy.
  void VisteParaEscenario(const EscenarioBaseItem& room);
  // Clears the six pose bools on the body, then the face.
  void QuitaPosturas();
  // Sets the room's pose bool (and plays its state when placing); false for a pose out of range.
  bool PonPostura(const EscenarioBaseItem& room, bool reproducirEstado);
  void TopeVerticalACamara(const EscenarioBaseItem& room);
  // The one pending waypoint request: a new one replaces it.
  void ProgramaGetNextWP(float segundos);
  void CancelaMovimientos();
  // The drag ray of the first touch (or the pointer) through the main camera.
  bool RayoDelToque(Ray& ray) const;

  std::shared_ptr<InterfazBaseItem> BuscaItem(const std::string& id) const;
  void DestruyeHijos(GameObject* aux, bool avisando);
  // Timed end of a command: after `espera`, remove what Aux1 (and Aux2) hold and stand by.
  Routine QuitaTras(float espera, bool tambienAux2);
  Routine QuitaTrasSinObjetos(float espera, bool burla);
  // Wraps one animator's controller for a custom clip and fires "PlayCustom" on it.
  void PonAnimacionPropia(Animator& animator, const std::string& clipPath);

  // The landing marker's place and yaw in the room, kept in case the marker goes mid-flight.
  glm::vec3 posicionDestino_{0.0f};
  float yawDestino_ = 0;

  // The diaper change: where the lift started, so the lowering goes back to it.
  float alturaAntesDelCambio_ = 0;
  bool cambiandoPanial_ = false;
  // The room the baby was in when the lift started (the lowering is skipped once it left).
  std::shared_ptr<EscenarioBaseItem> escenarioDelCambio_;
  bool transicionAlCambiar_ = false;
};

}  // namespace mimbelu
