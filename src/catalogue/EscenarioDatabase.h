#pragma once
// EscenarioDatabase: the scenario (room) manager, on the object tagged "SistemaEscenarios". It
// owns the room list, builds the current room's set, switches rooms with a sliding transition,
// points the orbit camera, switches the room light and tells the interface what to list.
// Others reach it through its static fronts, which do nothing without an instance:
//   if (EscenarioDatabase::bombillaEncendida) ...   // the room light (read by the vitals)
//   EscenarioDatabase::RefrescaStatic();             // refill the bars after a level rise
//   EscenarioDatabase::instance->Siguiente("banio"); // what a room tile of the scenario bar does
//
// A room set (the prefab at the room's `attachmentRuta`) is built around the world origin and
// holds a child "Camera001" (where the camera stands) and a child "bebe position" (where the
// baby goes). A set that does not load or lacks either is not used: the first room stands in.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <glm/vec3.hpp>

#include "catalogue/EscenarioBaseItem.h"
#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

class Bebe;
class GameObject;
class Transform;

// The first scenario manager created stays the one the fronts use.
class EscenarioDatabase : public Component, public SceneInstance<EscenarioDatabase, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(EscenarioDatabase, Component)

  // Whether the next refresh brings the left item bar out (a purchase refreshes without it).
  bool sacariz = true;
  // The room light is on (class-wide, like the light itself); the vitals read it.
  static bool bombillaEncendida;
  bool mIsDirty = false;
  // Both true while a room switch runs (from the old set's slide to its end).
  bool transicionDE = false;
  bool transicionIZ = false;
  // Index of the room used when nothing is stored: the first.
  static int mIndex;
  Ref<Transform> posicion;  // authored; nothing depends on it

  // The room list in authored order ("items": "catalogue" in a prefab reads the catalogue's rooms).
  DropItems items;
  // The current room, and the locked room last offered in the unlock panel (what a purchase buys).
  std::shared_ptr<EscenarioBaseItem> item;
  std::shared_ptr<EscenarioBaseItem> currentItem;

  Ref<GameObject> bombilla;         // tagged "Luz": its light is the room light
  Ref<Bebe> bebe;                   // tagged "Bebe"
  Ref<GameObject> sistemaitems;     // tagged "SistemaItems"
  Ref<GameObject> camerab;          // tagged "MainCamera": moved during a switch
  float altura = 0;                 // authored; nothing depends on it
  std::vector<Ref<GameObject>> botones;  // tagged "Botones", found at creation
  bool created2 = false;
  Ref<GameObject> camaraprincipal;  // tagged "MainCamera": its orbit camera gets the target
  // Next identifier for a scheduled unlock notification; restored from "Idnueva".
  static int Idnueva;
  Ref<GameObject> go;         // the current room's set
  Ref<GameObject> todestroy;  // the previous room's set while a switch runs

  // ---- lookups ----
  // The first room whose id equals `exact` (case-sensitive), logging each id it passes.
  std::shared_ptr<EscenarioBaseItem> FindByID(const std::string& exact);
  static std::shared_ptr<EscenarioBaseItem> Find(const std::string& exact);
  static std::shared_ptr<EscenarioBaseItem> GetCurrent();  // none without an instance
  std::shared_ptr<EscenarioBaseItem> GetCurrentNoEstatic() const { return item; }

  // ---- switching ----
  // A request to go to the room `IdScene` (a room tile calls it by name). Dropped while a
  // switch runs or the baby is flying or busy; a locked room opens the unlock panel instead;
  // an id no room has is logged and changes nothing.
  void Siguiente(const std::string& IdScene);
  // Points the orbit camera at the current room's target ("bebe position" when anchored).
  void colocaCamara();
  // Ends a switch or a refresh: old set away, pets away, bars filled and brought out.
  void myUpdateFunction();
  // Destroys the previous set, then every object tagged "Botones".
  void ponItemsCorrespondientes();
  void salvaescenario(const std::string& escenarioid);
  // The room set's own pieces; null when absent.
  static Transform* CamaraDelSet(GameObject* set);
  static Transform* PosicionBebeDelSet(GameObject* set);

  // ---- the bars ----
  int refrescos = 0;  // full refreshes asked for (a level rise asks for one)
  static void RefrescaStatic();
  void refresca();
  static void RefrescaLeftBar();
  void RefrescaLeftBarNoEstatic();
  static void ActualizaBarraEscenarios();
  void ActualizaBarraEscenariosNoEstatic();
  // Adds item `iteminterfaz` to the offer of room `cadena` unless it is there; "nulll" when no
  // room has that id.
  static void PonItem(const std::string& iteminterfaz, const std::string& cadena);
  void PonItemNostatic(const std::string& iteminterfaz, const std::string& cadena);

  // ---- the room light ----
  // What an item asks of the room; only the light switch acts (and stores "bombilla").
  void EjecutaComandoItem(InterfazBaseItem::MensajeParaEscenario ComandoItem);
  // The same for the item with that id (what the baby controller sends by name).
  void EjecutaComandoItemDeId(const std::string& itemId);
  void bombillaON();
  void bombillaOFF();

  // ---- unlock notifications (EscenarioDatabaseNotificaciones.cpp) ----
  // Schedules "Mimbelu" / "<room name> Unlocked !!!" for the end of the free timed unlock of
  // `room` (its AutomaticUnlockMinutes from now) under the identifier Idnueva, which then moves
  // on; stores "Idnueva", id + "notificationid" and id + "notificationbool" and flushes.
  static void ArrancaNotificaciones(const std::shared_ptr<EscenarioBaseItem>& room);
  void ArrancaNotificacionesNoEstatic(const std::shared_ptr<EscenarioBaseItem>& room);
  // Cancels the pending unlock notification of `room`, if any (a room tile calls it when the
  // wait has ended; a purchase for stars too), and stores that none is pending.
  static void CompruebaNotificacionDesbloqueo(const std::shared_ptr<EscenarioBaseItem>& room);
  void CompruebaNotificacionDesbloqueoNoEstatic(const std::shared_ptr<EscenarioBaseItem>& room);
  // Seconds from the start of the timed unlock of `room` to its notification: the minutes times
  // 60 in 64 bits, never negative (a huge wait does not wrap round to the past).
  static int64_t SegundosHastaNotificacion(const EscenarioBaseItem& room);

  // ---- buying and unlocking ----
  // The room of the open unlock panel (`currentItem`): bought for stars while the level is too
  // low or its timed unlock runs (finished for nothing once the wait is over), otherwise its
  // free timed unlock starts. Without stars enough: the buy stars panel. Nothing without a room.
  static void BuyEscenario();
  void BuyEscenarioNoEstatic();
  // What a room is for a player at `nivel` (computed, never stored).
  enum class EstadoEscenario {
    Comprado,                 // bought: entered when tapped
    DesbloqueoCumplido,       // its timed unlock has run out: entered, though not yet marked bought
    Desbloqueandose,          // counting down: the unlock panel offers to finish now for stars
    BloqueadoNivelBajo,       // locked, level too low: offered for stars
    BloqueadoNivelAlcanzado,  // locked, level reached: offered as a free unlock after its wait
  };
  static EstadoEscenario Estado(const EscenarioBaseItem& room, int nivel);
  // What the runner calls by name, naming rooms by id: the room a purchase buys, and the
  // notification of a room scheduled or cancelled.
  void SetCurrentItemDeId(const std::string& id);
  void ArrancaNotificacionesDeId(const std::string& id);
  void CompruebaNotificacionDesbloqueoDeId(const std::string& id);

  // Seconds of a timed unlock still to run (negative once it has run out).
  static double SegundosParaDesbloquear(const EscenarioBaseItem& room);
  // Locked: not bought and not (unlocking with the time run out).
  static bool EstaBloqueado(const EscenarioBaseItem& room);

  // The same stored-date helpers as the vitals (one implementation behind both).
  static void SalvaFecha(std::string_view key, const DateTime& valor);
  static DateTime RecuperaFecha(std::string_view key);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Seconds of the sliding sets and the camera travel, and the distance the sets slide.
  static constexpr float kSegundosTransicion = 2.0f;
  static constexpr float kDistanciaTransicion = 80.0f;

private:
  // Restores each room's bought and unlock state from the store.
  void RestauraEscenarios();
  // Chooses the room at start and builds its set.
  void Arranca();
  // Loads the set of `room` at `where`; null (the half-built set removed) when it does not load
  // or lacks "Camera001" / "bebe position". `why` says what went wrong.
  GameObject* CargaSet(const EscenarioBaseItem& room, const glm::vec3& where, std::string& why);
  Routine SacaBarrasAlEmpezar();
  void PonObjetivoCamara(Transform* target);
  bool inerte_ = false;  // no rooms: nothing to do
};

}  // namespace mimbelu
