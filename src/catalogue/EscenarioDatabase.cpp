/*
 * Keeps the baby's current room, restores it from the preferences and slides one room set out
 * while the next slides in. Awake claims the single instance and finds tagged objects; Start
 * restores the room records and lets Arranca build the first set. Siguiente builds the next set,
 * makes it current and starts the slide, and myUpdateFunction ends the switch. `item` is the
 * current record, `go` its set and `todestroy` the set on its way out. The two transicion flags
 * refuse a new switch until the running one has ended.
 */
#include "catalogue/EscenarioDatabase.h"

#include <glm/gtc/quaternion.hpp>

#include "baby/Bebe.h"
#include "catalogue/CatalogueReflect.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"
#include "engine/render/Light.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "ui/InterfaceManager.h"

namespace mimbelu {

bool EscenarioDatabase::bombillaEncendida = true;
int EscenarioDatabase::mIndex = 0;
int EscenarioDatabase::Idnueva = 0;

// Repeats the initial values of the definitions above; a change to one of them, or a new static,
// belongs in both places.
MIMBELU_STATIC_RESET(EscenarioDatabase) {
  EscenarioDatabase::bombillaEncendida = true;
  EscenarioDatabase::mIndex = 0;
  EscenarioDatabase::Idnueva = 0;
}

// The strings are the names by which fields and methods are reached at run time.
// Invoke("colocaCamara") in Siguiente depends on one of them, so renaming an entry breaks calls
// that the compiler does not check.
MIMBELU_REFLECT(EscenarioDatabase) {
  r.Field("sacariz", &EscenarioDatabase::sacariz);
  r.Field("mIsDirty", &EscenarioDatabase::mIsDirty);
  r.Field("transicionDE", &EscenarioDatabase::transicionDE);
  r.Field("transicionIZ", &EscenarioDatabase::transicionIZ);
  r.Field("posicion", &EscenarioDatabase::posicion);
  r.Field("items", &EscenarioDatabase::items);
  r.Field("altura", &EscenarioDatabase::altura);
  r.Field("refrescos", &EscenarioDatabase::refrescos);
  r.Field("go", &EscenarioDatabase::go);
  r.Field("todestroy", &EscenarioDatabase::todestroy);
  r.Method("Siguiente", &EscenarioDatabase::Siguiente);
  r.Method("colocaCamara", &EscenarioDatabase::colocaCamara);
  r.Method("myUpdateFunction", &EscenarioDatabase::myUpdateFunction);
  r.Method("ponItemsCorrespondientes", &EscenarioDatabase::ponItemsCorrespondientes);
  r.Method("salvaescenario", &EscenarioDatabase::salvaescenario);
  r.Method("refresca", &EscenarioDatabase::refresca);
  // The names of the static functions are bound to the instance methods, so a call by either name
  // runs the same code on this object.
  r.Method("RefrescaStatic", &EscenarioDatabase::refresca);
  r.Method("RefrescaLeftBar", &EscenarioDatabase::RefrescaLeftBarNoEstatic);
  r.Method("RefrescaLeftBarNoEstatic", &EscenarioDatabase::RefrescaLeftBarNoEstatic);
  r.Method("ActualizaBarraEscenarios", &EscenarioDatabase::ActualizaBarraEscenariosNoEstatic);
  r.Method("ActualizaBarraEscenariosNoEstatic", &EscenarioDatabase::ActualizaBarraEscenariosNoEstatic);
  r.Method("PonItem", &EscenarioDatabase::PonItemNostatic);
  r.Method("PonItemNostatic", &EscenarioDatabase::PonItemNostatic);
  // The baby controller sends the item's id; the runner may send an id too.
  r.Method("EjecutaComandoItem", &EscenarioDatabase::EjecutaComandoItemDeId);
  r.Method("bombillaON", &EscenarioDatabase::bombillaON);
  r.Method("bombillaOFF", &EscenarioDatabase::bombillaOFF);
  r.Method("BuyEscenario", &EscenarioDatabase::BuyEscenarioNoEstatic);
  r.Method("BuyEscenarioNoEstatic", &EscenarioDatabase::BuyEscenarioNoEstatic);
  // The runner names the room the unlock panel would offer by its id.
  r.Method("SetCurrentItem", &EscenarioDatabase::SetCurrentItemDeId);
  r.Method("ArrancaNotificaciones", &EscenarioDatabase::ArrancaNotificacionesDeId);
  r.Method("CompruebaNotificacionDesbloqueo", &EscenarioDatabase::CompruebaNotificacionDesbloqueoDeId);
}

namespace {

GameObject* FindTagged(Scene& s, std::string_view tag) { return s.FindWithTag(tag); }

// Clears the reference as well, so a second call with it finds nothing and does nothing. An empty
// reference is accepted.
void DestroyNow(Scene& s, Ref<GameObject>& target) {
  if (GameObject* g = target.Get()) s.DestroyImmediate(g);
  target.Reset();
}

// Position of a set's piece relative to the set's root: where it stands once the set rests at
// the origin (the sets slide in from further along z).
glm::vec3 EnElSet(const GameObject& set, const Transform& pieza) {
  // Undoes the root's offset and then its rotation. With an unrotated root at (0, 0, 100) and a
  // piece at (0, 2, 95) the result is (0, 2, -5), whatever point of the slide the set has reached.
  const Transform& raiz = set.transform();
  return glm::inverse(raiz.rotation()) * (pieza.position() - raiz.position());
}

}  // namespace

// ---- lifecycle -----------------------------------------------------------------------------

void EscenarioDatabase::Awake() {
  created2 = created;
  DestroyNow(scene(), go);
  // A manager that does not get the instance stops here, and Start leaves it idle by testing
  // `instance` again. Its own `go` has already been removed by then.
  if (!ClaimInstance(this)) return;
  Scene& s = scene();
  if (GameObject* b = FindTagged(s, "Bebe")) bebe = b->GetComponent<Bebe>();
  camerab = FindTagged(s, "MainCamera");
  botones.clear();
  for (GameObject* b : s.FindAllWithTag("Botones")) botones.emplace_back(b);
  sistemaitems = FindTagged(s, "SistemaItems");
  bombilla = FindTagged(s, "Luz");
  camaraprincipal = FindTagged(s, "MainCamera");
}

void EscenarioDatabase::OnEnable() { mIsDirty = true; }
void EscenarioDatabase::OnDisable() { mIsDirty = true; }

void EscenarioDatabase::OnDestroy() { ReleaseInstance(this); }

void EscenarioDatabase::Start() {
  if (instance != this) return;
  // Objects created after this one (the baby, the camera) are there by now.
  Scene& s = scene();
  // Only the references Awake could not fill are looked up again.
  if (!bebe)
    if (GameObject* b = FindTagged(s, "Bebe")) bebe = b->GetComponent<Bebe>();
  if (!camerab) camerab = FindTagged(s, "MainCamera");
  if (!camaraprincipal) camaraprincipal = FindTagged(s, "MainCamera");
  if (!bombilla) bombilla = FindTagged(s, "Luz");
  if (!sistemaitems) sistemaitems = FindTagged(s, "SistemaItems");

  // Null entries go first because the restore loop and Arranca use the records without testing
  // them, and front() serves as the fallback room.
  std::erase(items.items, nullptr);
  if (items.items.empty()) {
    // Nothing to show or switch to: the manager stays out of the way of everything else.
    inerte_ = true;
    Log::Warning("EscenarioDatabase: no rooms in the list; the scenario manager stays idle", this);
    return;
  }
  // Must come before Arranca, which hands the records to the bottom bar: the bought and unlock
  // state has to be the saved one by then.
  RestauraEscenarios();
  DestroyNow(s, go);
  if (item) {
    DestroyNow(s, go);
    DestroyNow(s, todestroy);
  }
  Arranca();
  StartRoutine(SacaBarrasAlEmpezar());
}

// Waits one second and then fills and shows the bars. sacariz is set first because
// myUpdateFunction brings out the left bar only when it is true.
Routine EscenarioDatabase::SacaBarrasAlEmpezar() {
  co_await WaitForSeconds{1.0};
  sacariz = true;
  myUpdateFunction();
}

// Lays the saved state over the authored records. Each value is replaced only if its key exists,
// so a room without saved keys keeps what the catalogue gave it.
void EscenarioDatabase::RestauraEscenarios() {
  for (const auto& room : items.items) {
    const std::string& id = room->id;
    if (const std::string k = id + "comprado"; Preferences::HasKey(k)) room->Comprado = Preferences::GetInt(k) != 0;
    if (const std::string k = id + "notificationbool"; Preferences::HasKey(k))
      room->notificado = Preferences::GetBool(k);
    if (const std::string k = id + "notificationid"; Preferences::HasKey(k))
      room->notificationid = Preferences::GetInt(k);
    // A stored flag wins over the authored one. Either way the start date is read only for a room
    // whose unlock is running; the others skip to the next room.
    if (const std::string k = id + "Desbloqueandose"; Preferences::HasKey(k)) {
      room->Desbloqueandose = Preferences::GetInt(k) != 0;
      if (!room->Desbloqueandose) continue;
    } else if (!room->Desbloqueandose) {
      continue;
    }
    room->MomentoDeDesbloquear = RecuperaFecha(id + "MomentoDeDesbloquear");
  }
}

// Chooses the starting room, restores the light, builds the set and places camera and baby. The
// first room stands in when the stored id is unknown or when the chosen set cannot be built;
// neither case rewrites the stored id.
void EscenarioDatabase::Arranca() {
  mIndex = 0;
  item = items.items[static_cast<size_t>(mIndex)];
  if (Preferences::HasKey("escenarioidentificador")) {
    Log::Message("Buscando ID");
    const std::string stored = Preferences::GetString("escenarioidentificador");
    item = FindByID(stored);
    if (!item) {
      // A damaged or outdated save: the baby still needs a room, so the first one stands in.
      item = items.items.front();
      Log::Warning("ERROR ITEM NO DEBERIA SER NULL: no room \"" + stored + "\", using \"" + item->id + "\"", this);
    }
  }
  if (Preferences::HasKey("Idnueva")) Idnueva = Preferences::GetInt("Idnueva");

  if (Preferences::HasKey("bombilla")) {
    const int stored = Preferences::GetInt("bombilla");
    // Only 1 means on; any other stored number turns the light off, and without the key the light
    // starts on.
    bombillaEncendida = stored == 1;
    if (stored == 1) bombillaON();
    else bombillaOFF();
  } else {
    bombillaON();
  }

  Scene& s = scene();
  if (go) todestroy = go;
  DestroyNow(s, todestroy);
  go.Reset();
  std::string why;
  GameObject* set = CargaSet(*item, glm::vec3(0.0f), why);
  // One retry with the first room. It is skipped when the first room is the one that failed, since
  // that would load the same set again.
  if (!set && item != items.items.front()) {
    const std::string roto = item->id;
    item = items.items.front();
    std::string why2;
    set = CargaSet(*item, glm::vec3(0.0f), why2);
    // Broken content, not a damaged save: an error, so that a test run notices.
    Log::Error("EscenarioDatabase: the set of room \"" + roto + "\" " + why + "; using \"" + item->id + "\"" +
                     (set ? std::string() : " (whose set " + why2 + " too)"),
                 this);
  } else if (!set) {
    Log::Error("EscenarioDatabase: the set of room \"" + item->id + "\" " + why, this);
  }
  go = set;
  // CamaraDelSet can be dereferenced here because CargaSet returns no set without that piece.
  if (set && camerab) camerab->transform().localPosition = EnElSet(*set, *CamaraDelSet(set));
  // With no set the baby gets a null position but still learns the current room.
  if (bebe) bebe->ColocateEnEscenario(set ? PosicionBebeDelSet(set) : nullptr, item);
  colocaCamara();
  InterfaceManager::PopulateBottonBar(items.items);
}

// Builds a room's set at `where`. The result either has both pieces the callers need, or is null
// with the reason in `why`, worded to follow "the set of room X". On success `why` is not touched.
GameObject* EscenarioDatabase::CargaSet(const EscenarioBaseItem& room, const glm::vec3& where, std::string& why) {
  std::string error;
  auto asset = Resources::TryLoad(typeid(Prefab), room.attachmentRuta, error);
  // The cast gives null both for an asset that did not load and for one that is not a Prefab, so
  // one branch covers the two cases.
  auto prefab = std::dynamic_pointer_cast<Prefab>(asset);
  if (!prefab) {
    why = room.attachmentRuta.empty() ? "has no path" : "\"" + room.attachmentRuta + "\" does not load" +
                                                           (error.empty() ? std::string() : " (" + error + ")");
    return nullptr;
  }
  GameObject* set = Instantiate(*prefab, where, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!set) {
    why = "cannot be built (no scene)";
    return nullptr;
  }
  // Names the first missing piece. The unusable set is destroyed at once so that it does not stay
  // in the scene.
  const char* falta = !CamaraDelSet(set) ? "Camera001" : !PosicionBebeDelSet(set) ? "bebe position" : nullptr;
  if (falta) {
    why = "\"" + room.attachmentRuta + "\" lacks \"" + falta + "\"";
    scene().DestroyImmediate(set);
    return nullptr;
  }
  return set;
}

Transform* EscenarioDatabase::CamaraDelSet(GameObject* set) {
  return set ? set->transform().Find("Camera001") : nullptr;
}

Transform* EscenarioDatabase::PosicionBebeDelSet(GameObject* set) {
  return set ? set->transform().Find("bebe position") : nullptr;
}

// ---- lookups -------------------------------------------------------------------------------

std::shared_ptr<EscenarioBaseItem> EscenarioDatabase::FindByID(const std::string& exact) {
  // Exact, case-sensitive match; the first hit is returned, and null when there is none.
  for (const auto& room : items.items) {
    if (!room) continue;
    Log::Message("FindByID: " + room->id);
    if (room->id == exact) {
      Log::Message("FindByID:  OK");
      return room;
    }
  }
  return nullptr;
}

// Hands out the shared record itself, so a change made through it is seen by the manager and the
// bars. Null when there is no manager or no such room.
std::shared_ptr<EscenarioBaseItem> EscenarioDatabase::Find(const std::string& exact) {
  return instance ? instance->FindByID(exact) : nullptr;
}

std::shared_ptr<EscenarioBaseItem> EscenarioDatabase::GetCurrent() { return instance ? instance->item : nullptr; }

// ---- switching -----------------------------------------------------------------------------

double EscenarioDatabase::SegundosParaDesbloquear(const EscenarioBaseItem& room) {
  // MomentoDeDesbloquear is used as the start of the wait, not its end. With 14 minutes (840 s)
  // and a start 300 s ago the result is 540; once the wait is over it is zero or negative.
  return room.AutomaticUnlockMinutes * 60.0 - (DateTime::Now() - room.MomentoDeDesbloquear).TotalSeconds();
}

bool EscenarioDatabase::EstaBloqueado(const EscenarioBaseItem& room) {
  // The level does not matter here: every locked state opens the unlock panel.
  const EstadoEscenario e = Estado(room, 0);
  return e != EstadoEscenario::Comprado && e != EstadoEscenario::DesbloqueoCumplido;
}

// Switches to the room with the given id. The steps that can refuse come first: a running switch,
// a busy baby, an unknown id, a locked room, a set that cannot be built. Only after them do the
// current room, the saved id and the sets change, so a refused call leaves the present room as it
// was.
void EscenarioDatabase::Siguiente(const std::string& IdScene) {
  if (inerte_) return;
  // A second switch during the slide would overwrite `todestroy` while the old set still moves.
  if (transicionIZ || transicionDE) return;
  if (bebe && (bebe->transicion || bebe->Estado != Bebe::state::standby)) return;

  std::shared_ptr<EscenarioBaseItem> room = FindByID(IdScene);
  if (!room) {
    // Storing an id no room has would send every later start to the fallback.
    Log::Warning("EscenarioDatabase: no room \"" + IdScene + "\"; staying in \"" + (item ? item->id : "") + "\"", this);
    return;
  }
  if (EstaBloqueado(*room)) {
    // Remembers the room the unlock panel is offering; the current room stays in `item`.
    currentItem = room;
    InterfaceManager::SacarPanelDesbloquearEscenario(room);
    return;
  }

  // The new set is built first: a room whose set is broken must not become the current room.
  const glm::vec3 lejos(0.0f, 0.0f, kDistanciaTransicion);
  std::string why;
  GameObject* nuevo = CargaSet(*room, lejos, why);
  if (!nuevo) {
    const auto primera = items.items.front();
    std::string why2;
    if (room != primera) nuevo = CargaSet(*primera, lejos, why2);
    Log::Error("EscenarioDatabase: the set of room \"" + room->id + "\" " + why +
                   (nuevo ? "; going to \"" + primera->id + "\"" : "; staying in \"" + (item ? item->id : "") + "\""),
               this);
    if (!nuevo) return;
    // From here `room` is the one whose set was really built, so the id saved below matches what
    // is shown.
    room = primera;
  }

  item = room;
  InterfaceManager::GuardaBarraEscenarios();
  InterfaceManager::CierraPanelDesbloquearEscenario();
  // Saved before the slide starts, so leaving the game halfway brings the player back to the new
  // room.
  salvaescenario(room->id);

  // Must come before `go` is replaced, or the outgoing set could no longer be reached.
  todestroy = go;
  // The camera takes the common target for the length of the slide; the delayed colocaCamara below
  // then applies the new room's own camera mode.
  if (GameObject* t = FindTagged(scene(), "targetcamara")) PonObjetivoCamara(&t->transform());
  go = nuevo;
  // The new set was built kDistanciaTransicion along z, so this brings it to z = 0.
  Tween::MoveZ(*nuevo, nuevo->transform().position().z - kDistanciaTransicion, kSegundosTransicion)
      .Ease(Ease::InOutSine);
  if (camerab)
    Tween::Move(*camerab, EnElSet(*nuevo, *CamaraDelSet(nuevo)), kSegundosTransicion).Ease(Ease::InOutSine);
  // Called by name after one second, through the entry in the reflection block.
  Invoke("colocaCamara", 1.0f);
  GameObject* viejo = todestroy.Get();
  // Without an outgoing set the flags stay clear, because the tween that would reset them is not
  // started.
  if (!viejo) return;

  transicionDE = transicionIZ = true;
  if (bebe) bebe->SalirDeEscenario(PosicionBebeDelSet(nuevo), room);
  sacariz = true;
  // The slide runs on the manager's own object and moves the old set while it exists: a set
  // removed early (ponItemsCorrespondientes) must not take the end of the switch with it, or the
  // switch flags would stay set and no room could be entered again.
  const float z0 = viejo->transform().position().z;
  // The old set covers the same distance in the same time and with the same easing as the new one,
  // so the gap between them stays constant. The Ref is tested on each step because the set may be
  // gone by then.
  Tween::Value(gameObject(), z0, z0 - kDistanciaTransicion, kSegundosTransicion,
               [set = Ref<GameObject>(viejo)](float z) {
                 if (GameObject* v = set.Get()) {
                   glm::vec3 p = v->transform().position();
                   p.z = z;
                   v->transform().SetPosition(p);
                 }
               })
      .Ease(Ease::InOutSine)
      .OnComplete([this] { myUpdateFunction(); });
}

void EscenarioDatabase::PonObjetivoCamara(Transform* target) {
  // A missing camera, component, field or setter ends the call quietly and the camera keeps its
  // former target.
  if (!camaraprincipal) return;
  // The orbit camera is reached by name so that the camera and the rooms build apart.
  Component* orbit = camaraprincipal->GetComponent("OrbitCamera3");
  if (!orbit) return;
  const FieldInfo* f = orbit->GetClass().FindField("target");
  if (!f || !f->fromValue) return;
  // `target` may be null: colocaCamara passes null for an anchored room when there is no set.
  f->fromValue(*orbit, Value(Ref<Object>(target)));
}

// An anchored room aims the camera at the baby's place in the current set; otherwise it aims at
// the object tagged "targetcamara", if there is one.
void EscenarioDatabase::colocaCamara() {
  if (!item) return;
  if (item->ComportamientoDeLaCamara == EscenarioBaseItem::ComportamientoCamara::Anclada) {
    PonObjetivoCamara(PosicionBebeDelSet(go.Get()));
  } else if (GameObject* t = FindTagged(scene(), "targetcamara")) {
    PonObjetivoCamara(&t->transform());
  }
}

// Ends a switch, and also runs once shortly after Start. It removes the old set, refills the bars
// from the current room and then lets the next switch through.
void EscenarioDatabase::myUpdateFunction() {
  if (inerte_) return;
  Scene& s = scene();
  DestroyNow(s, todestroy);
  for (GameObject* g : s.AllObjects()) {
    if (!g || !g->activeInHierarchy()) continue;
    // Borrar is called by name on each active object that has this component, so no header for it
    // is needed here.
    if (Component* pet = g->GetComponent("MascotaArrastrable")) CallMethod(*pet, "Borrar", {});
  }
  const std::vector<std::string> ids = item ? item->presenteIZ.presenteIZ : std::vector<std::string>{};
  InterfaceManager::PopulateLeftBar(ids);
  InterfaceManager::PopulateRightBar(ids);
  // The left bar comes out only when sacariz is set; the right one does so every time.
  if (sacariz) InterfaceManager::SacaLeftBar();
  InterfaceManager::SacaRightBar();
  InterfaceManager::PopulateBottonBar(items.items);
  InterfaceManager::SacaBotonHome();
  // Cleared last, so Siguiente keeps refusing while the old set is removed and the bars are
  // refilled.
  transicionDE = transicionIZ = false;
}

// Removes the outgoing set and the objects tagged "Botones" at once. It leaves the switch flags
// alone: during a slide the tween still runs to its end and myUpdateFunction clears them.
void EscenarioDatabase::ponItemsCorrespondientes() {
  Scene& s = scene();
  DestroyNow(s, todestroy);
  for (GameObject* b : s.FindAllWithTag("Botones")) {
    b->SetActive(false);
    s.DestroyImmediate(b);
  }
}

// Arranca reads this key at the next start. The id is stored unchecked; Siguiente passes only ids
// of rooms in the list.
void EscenarioDatabase::salvaescenario(const std::string& escenarioid) {
  Preferences::SetString("escenarioidentificador", escenarioid);
  Preferences::Save();
}

// ---- the bars ------------------------------------------------------------------------------

void EscenarioDatabase::RefrescaStatic() {
  if (instance) instance->refresca();
}

void EscenarioDatabase::refresca() {
  // Counted before the idle test, so it tells how often a refresh was asked for, not how often the
  // bars were refilled.
  ++refrescos;
  if (inerte_ || !item) return;
  InterfaceManager::PopulateLeftBar(item->presenteIZ.presenteIZ);
  InterfaceManager::PopulateRightBar(item->presenteIZ.presenteIZ);
  InterfaceManager::PopulateBottonBar(items.items);
}

void EscenarioDatabase::RefrescaLeftBar() {
  if (instance) instance->RefrescaLeftBarNoEstatic();
}

void EscenarioDatabase::RefrescaLeftBarNoEstatic() {
  if (inerte_ || !item) return;
  InterfaceManager::PopulateLeftBar(item->presenteIZ.presenteIZ);
}

void EscenarioDatabase::ActualizaBarraEscenarios() {
  if (instance) instance->ActualizaBarraEscenariosNoEstatic();
}

void EscenarioDatabase::ActualizaBarraEscenariosNoEstatic() {
  if (inerte_) return;
  InterfaceManager::RePopulateBottonBar(items.items);
}

void EscenarioDatabase::PonItem(const std::string& iteminterfaz, const std::string& cadena) {
  if (instance) instance->PonItemNostatic(iteminterfaz, cadena);
}

// `cadena` is the room's id and `iteminterfaz` the item's. The item is added to the end of the
// shared record, once only; the bars show it after their next refill, and nothing is saved here.
void EscenarioDatabase::PonItemNostatic(const std::string& iteminterfaz, const std::string& cadena) {
  const auto room = FindByID(cadena);
  if (!room) {
    Log::Message("nulll");
    return;
  }
  auto& ids = room->presenteIZ.presenteIZ;
  if (std::find(ids.begin(), ids.end(), iteminterfaz) == ids.end()) ids.push_back(iteminterfaz);
}

// ---- the room light ------------------------------------------------------------------------

void EscenarioDatabase::EjecutaComandoItem(InterfazBaseItem::MensajeParaEscenario ComandoItem) {
  Log::Message(std::string("Escenario recibe comando de ") + EnumName(ComandoItem));
  if (ComandoItem != InterfazBaseItem::MensajeParaEscenario::CambiaLuz) return;
  // Toggles the light and stores 1 or 0, the values Arranca reads. The saving is done here and not
  // in bombillaON and bombillaOFF, so restoring the light at start writes no preference.
  if (bombillaEncendida) {
    bombillaOFF();
    Preferences::SetInt("bombilla", 0);
  } else {
    bombillaON();
    Preferences::SetInt("bombilla", 1);
  }
  Preferences::Save();
}

void EscenarioDatabase::EjecutaComandoItemDeId(const std::string& itemId) {
  // The lookup gives null both when there is no item manager and when the id is unknown; the two
  // share the warning below.
  const auto record = ItemsDatabase::instance ? ItemsDatabase::instance->FindByIDNoStatic(itemId) : nullptr;
  if (!record) {
    Log::Warning("EscenarioDatabase: no item \"" + itemId + "\" to take a command from", this);
    return;
  }
  EjecutaComandoItem(record->MsgEscenario);
}

namespace {

// Maps 0..255 to the 0..1 range of Color: 77 becomes about 0.302.
Color Rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

// The lamp is optional: without it, or without a Light on it, the ambient colours still change.
// Those are global render settings, so they affect more than the room set.
void PonLuz(GameObject* bombilla, float intensidad, Color cielo, Color ecuador, Color suelo) {
  if (bombilla)
    if (auto* luz = bombilla->GetComponent<Light>()) luz->intensity = intensidad;
  RenderSettings::ambientIntensity = 1.0f;
  RenderSettings::ambientSkyColor = cielo;
  RenderSettings::ambientEquatorColor = ecuador;
  RenderSettings::ambientGroundColor = suelo;
}

}  // namespace

void EscenarioDatabase::bombillaON() {
  PonLuz(bombilla.Get(), 5.0f, Rgb(77, 40, 40), Rgb(114, 58, 58), Rgb(178, 79, 59));
  bombillaEncendida = true;
}

// The lamp goes to zero but a bluish ambient light remains, so the room is dim and not black.
void EscenarioDatabase::bombillaOFF() {
  PonLuz(bombilla.Get(), 0.0f, Rgb(62, 76, 116), Rgb(45, 87, 129), Rgb(29, 37, 60));
  bombillaEncendida = false;
}

// The unlock notifications are in EscenarioDatabaseNotificaciones.cpp.

// ---- stored dates --------------------------------------------------------------------------

void EscenarioDatabase::SalvaFecha(std::string_view key, const DateTime& valor) { SaveDate(key, valor); }

DateTime EscenarioDatabase::RecuperaFecha(std::string_view key) { return LoadDate(key); }

}  // namespace mimbelu
