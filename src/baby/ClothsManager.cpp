/*
 * Dresses the baby and remembers what it wears. An item names a prefab for each place it can fill;
 * putting it on creates the object, replaces the one held in that slot's reference and saves the
 * item's id under the slot's preference key. Restoring runs the other way, from saved key to item
 * and through the same put-on code. Garments cover body parts through flags in ControlVariables,
 * and ConCamisetaOPantalon then settles hips, censor and diaper from the slots that are filled, so
 * it has to run after they change. Rooms only hide garments and keep their keys, which is what
 * lets vestir rebuild the outfit later.
 */
#include "baby/ClothsManager.h"

#include <string>
#include <type_traits>

#include "baby/Chupete.h"
#include "baby/Panial.h"
#include "baby/Ropa.h"
#include "catalogue/EscenarioBaseItem.h"
#include "catalogue/InterfazBaseItem.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

// Reflection finds these members by the strings given here, so changing one can break a caller by
// name without any compile error.
MIMBELU_REFLECT(ClothsManager) {
  r.Field("CurrentCamisetaAtt", &ClothsManager::CurrentCamisetaAtt);
  r.Field("CurrentPantalonesAtt", &ClothsManager::CurrentPantalonesAtt);
  r.Field("CurrentCalzadoAtt", &ClothsManager::CurrentCalzadoAtt);
  r.Field("CurrentPanialsAtt", &ClothsManager::CurrentPanialsAtt);
  r.Field("CensuradorAtt", &ClothsManager::CensuradorAtt);
  r.Field("CabezaAtt", &ClothsManager::CabezaAtt);
  r.Field("ChupetePositionAtt", &ClothsManager::ChupetePositionAtt);
  r.Field("SalidaPositionAtt", &ClothsManager::SalidaPositionAtt);
  r.Field("CurrentPuestoEnCabezaAtt", &ClothsManager::CurrentPuestoEnCabezaAtt);
  r.Field("CurrentPuestoEnOjosAtt", &ClothsManager::CurrentPuestoEnOjosAtt);
  r.Field("CurrentChupeteAtt", &ClothsManager::CurrentChupeteAtt);
  r.Field("idb", &ClothsManager::idb);
  r.Field("gordura", &ClothsManager::gordura);
  r.Method("QuitarCamiseta", &ClothsManager::QuitarCamiseta);
  r.Method("QuitarPantalones", &ClothsManager::QuitarPantalones);
  r.Method("QuitarZapatillas", &ClothsManager::QuitarZapatillas);
  r.Method("QuitaChupete", &ClothsManager::QuitaChupete);
  r.Method("ConPanial", &ClothsManager::ConPanial);
  r.Method("SinPanial", &ClothsManager::SinPanial);
  r.Method("DesnudarBebe", &ClothsManager::DesnudarBebe);
  r.Method("VolverAVestirBebe", &ClothsManager::VolverAVestirBebe);
  r.Method("RecuerdaEnCabeza", &ClothsManager::RecuerdaEnCabeza);
  r.Method("RecuerdaEnOjos", &ClothsManager::RecuerdaEnOjos);
  r.Method("RecuerdaEnChupete", &ClothsManager::RecuerdaEnChupete);
  r.Method("ConChupete", &ClothsManager::ConChupete);
  r.Method("SinChupete", &ClothsManager::SinChupete);
  r.Method("vestir", &ClothsManager::vestir);
  r.Method("ConCamisetaOPantalon", &ClothsManager::ConCamisetaOPantalon);
  r.Method("SetGorduraNoStatic", &ClothsManager::SetGorduraNoStatic);
}

namespace {

// These strings are the keys of the saved wardrobe: changing one makes the baby forget what was
// stored under the old name. They are separate from the scene tags used in Awake, where the
// trousers' tag is "pantalones" while the key is "pantalon".
constexpr const char* kCamiseta = "camiseta";
constexpr const char* kPantalon = "pantalon";
constexpr const char* kCalzado = "calzado";
constexpr const char* kEnCabeza = "puestoencabeza";
constexpr const char* kEnOjos = "puestoenojos";
constexpr const char* kEnChupete = "puestoenchupete";
// Read here but written by Bebe::quitalepanial, which spells out the same literal; the two must
// stay equal or a changed diaper is not restored.
constexpr const char* kTexturaPanial = "texturapanial";

// Fills a reference from the scene only when it is still empty, so one assigned beforehand wins
// over the tag. With no tagged object the field stays empty, and the code using it has to cope
// with that.
template <class T>
void FindByTag(Ref<T>& field, const char* tag) {
  if (field) return;
  GameObject* go = GameObject::FindWithTag(tag);
  if (!go) return;
  if constexpr (std::is_same_v<T, GameObject>) field = go;
  else if constexpr (std::is_same_v<T, Transform>) field = &go->transform();
  else field = go->GetComponent<T>();
}

// A failed save is only logged: what the baby wears on screen stays as it is.
void Flush() {
  if (!Preferences::Save()) Log::Warning("ClothsManager: the wardrobe could not be saved");
}

void SetActiveIf(const Ref<GameObject>& go, bool active) {
  if (GameObject* g = go.Get()) g->SetActive(active);
}

// Looks on the garment itself first, then among its children. Null means an empty slot or a
// garment that does not follow the baby's fatness, so callers test the result.
RopaGordura* GorduraOf(const Ref<GameObject>& go) {
  GameObject* g = go.Get();
  if (!g) return nullptr;
  if (auto* r = g->GetComponent<RopaGordura>()) return r;
  return g->GetComponentInChildren<RopaGordura>(true);
}

// An item's template; null (with a log line for an empty path) when there is none to load.
std::shared_ptr<Prefab> Plantilla(const std::string& path, const char* what, const InterfazBaseItem& item) {
  if (path.empty()) {
    Log::Message(std::string("ClothsManager: ") + item.id + " has no " + what);
    return nullptr;
  }
  return Resources::Load<Prefab>(path);
}

// Places a new object at an anchor the way worn items sit there: child of it, unit scale.
void Cuelga(GameObject& go, Transform& anchor) {
  // Parent first, scale second: the scale is relative to the anchor, so 1 gives the item the
  // anchor's own size.
  go.transform().SetParent(&anchor, true);
  go.transform().localScale = glm::vec3(1.0f);
}

}  // namespace

// Claims the shared instance that the static SetGordura goes through, then looks up whatever was
// not assigned. Shoes, head, eyes and dummy slots are not searched for; they fill when something
// is put on or restored.
void ClothsManager::Awake() {
  ClaimInstance(this);
  FindByTag(CurrentCamisetaAtt, "camiseta");
  FindByTag(CurrentPantalonesAtt, "pantalones");
  FindByTag(CensuradorAtt, "Censurador");
  FindByTag(CabezaAtt, "cabeza");
  FindByTag(ChupetePositionAtt, "chupeteposition");
  FindByTag(SalidaPositionAtt, "salida");
  FindByTag(idb, "SistemaItems");
  if (!CurrentPanialsAtt) CurrentPanialsAtt = scene().FindObjectOfType<Panial>(true);
}


// Pairs with the claim in Awake, so the static entry point does not keep pointing at a destroyed
// manager.
void ClothsManager::OnDestroy() { ReleaseInstance(this); }

// ---- garments ---------------------------------------------------------------------------------

bool ClothsManager::PonPrenda(Prenda slot, const InterfazBaseItem& item) {
  // The slot picks three things that must belong together: the item's prefab path, the reference
  // to replace and the key to save under.
  const std::string* path = nullptr;
  Ref<GameObject>* current = nullptr;
  const char* key = nullptr;
  switch (slot) {
    case Prenda::Camiseta: path = &item.GeometriaParaCamiseta; current = &CurrentCamisetaAtt; key = kCamiseta; break;
    case Prenda::Pantalon: path = &item.GeometriaParaPantalones; current = &CurrentPantalonesAtt; key = kPantalon; break;
    case Prenda::Calzado: path = &item.GeometriaParaCalzado; current = &CurrentCalzadoAtt; key = kCalzado; break;
  }
  // An empty path is the normal case of an item with nothing for this slot. The false result tells
  // callers not to apply the item's show flags for it.
  if (path->empty()) return false;
  // The new garment is loaded and created before the old one is destroyed, so any failure up to
  // here leaves the worn garment and its saved id untouched.
  auto tpl = Resources::Load<Prefab>(*path);
  if (!tpl) return false;
  GameObject* go = Instantiate(*tpl);
  if (!go) return false;
  DestruyeActual(*current);
  *current = go;
  // A shirt covers arms, body and hips, trousers cover legs and hips, shoes nothing. The hips are
  // shared by both, so whichever goes on last decides them until the show flags are applied.
  switch (slot) {
    case Prenda::Camiseta:
      ControlVariables::OcultarBrazos(true);
      ControlVariables::OcultarCuerpo(true);
      ControlVariables::OcultarCadera(true);
      break;
    case Prenda::Pantalon:
      ControlVariables::OcultarPiernas(true);
      ControlVariables::OcultarCadera(true);
      break;
    case Prenda::Calzado: break;
  }
  // A garment put on between two physics steps already has the baby's shape.
  if (auto* g = GorduraOf(*current)) g->SetGordura(gordura);
  Preferences::SetString(key, item.id);
  Flush();
  return true;
}

// Only uncovers: a flag that is false leaves the part as it was. For a shirt with MuestraBrazos
// set and MuestraCuerpo unset, PonPrenda hides arms, body and hips, and this brings back the arms
// while the body stays hidden. It must therefore run after PonPrenda.
void ClothsManager::MuestraPartes(const InterfazBaseItem& item, bool brazos, bool cuerpo, bool piernas,
                                  bool cadera) {
  if (brazos && item.MuestraBrazos) ControlVariables::OcultarBrazos(false);
  if (cuerpo && item.MuestraCuerpo) ControlVariables::OcultarCuerpo(false);
  if (piernas && item.MuestraPiernas) ControlVariables::OcultarPiernas(false);
  if (cadera && item.MuestraCadera) ControlVariables::OcultarCadera(false);
}

// One item may fill several slots at once, such as a shirt and trousers together; each slot then
// saves the same item id under its own key.
void ClothsManager::PontePrendas(const InterfazBaseItem& item) {
  const bool camiseta = PonPrenda(Prenda::Camiseta, item);
  const bool pantalon = PonPrenda(Prenda::Pantalon, item);
  PonPrenda(Prenda::Calzado, item);
  // The show flags uncover only what this item's garments covered: trousers must not bare the
  // body under a shirt worn before them.
  MuestraPartes(item, camiseta, camiseta, pantalon, camiseta || pantalon);
  ConCamisetaOPantalon();
}

void ClothsManager::ConCamisetaOPantalon() {
  Log::Message("ConCamisetaOPantalon", this);
  // What counts is whether the slot holds a garment, not whether that garment is active at the
  // moment.
  const bool camiseta = static_cast<bool>(CurrentCamisetaAtt);
  const bool pantalon = static_cast<bool>(CurrentPantalonesAtt);
  if (!camiseta && !pantalon) {
    ConPanial();
  } else if (!pantalon) {
    // A shirt alone leaves the hips bare, even though putting it on had hidden them, so the censor
    // covers them in place of the diaper.
    ControlVariables::OcultarCadera(false);
    Censura(true);
    PanialVisible(false);
  } else {
    Censura(false);
  }
}

// The hips are not touched here because trousers may still cover them. If no trousers are left,
// ConCamisetaOPantalon ends in ConPanial, which shows every part.
void ClothsManager::QuitarCamiseta() {
  QuitaPuesto(CurrentCamisetaAtt, kCamiseta);
  Flush();
  ControlVariables::OcultarBrazos(false);
  ControlVariables::OcultarCuerpo(false);
  ConCamisetaOPantalon();
}

// Hips come back together with the legs even under a shirt; ConCamisetaOPantalon then turns the
// censor on for that case, or shows the diaper if the shirt slot is empty too.
void ClothsManager::QuitarPantalones() {
  QuitaPuesto(CurrentPantalonesAtt, kPantalon);
  Flush();
  ControlVariables::OcultarPiernas(false);
  ControlVariables::OcultarCadera(false);
  ConCamisetaOPantalon();
}

void ClothsManager::QuitarZapatillas() {
  QuitaPuesto(CurrentCalzadoAtt, kCalzado);
  Flush();
}

// ---- head, eyes, dummy ------------------------------------------------------------------------

void ClothsManager::PonEnCabeza(const InterfazBaseItem& item) {
  PonSobreCabeza(item, item.RutaGeometriaParaCabeza, "head geometry", kEnCabeza, CurrentPuestoEnCabezaAtt);
}

// The colour goes only to an object created by this call; when nothing could be put on there is
// nobody to tell.
void ClothsManager::PonEnOjos(const InterfazBaseItem& item) {
  if (GameObject* go = PonSobreCabeza(item, item.RutaGeometriaParaOjos, "eyes geometry", kEnOjos, CurrentPuestoEnOjosAtt))
    go->SendMessage("poncolor", Value(item.colorOjos));
}

GameObject* ClothsManager::PonSobreCabeza(const InterfazBaseItem& item, const std::string& ruta, const char* what,
                                          std::string_view key, Ref<GameObject>& current) {
  Transform* cabeza = CabezaAtt.Get();
  if (!cabeza) {
    // Without the anchor the item could only float in the room: the worn one stays on.
    Log::Warning("ClothsManager: no head anchor (tag \"cabeza\"), " + item.id + " not put on", this);
    return nullptr;
  }
  // Unlike PonPrenda, this empties the slot and drops its key before loading, so an item without
  // usable geometry leaves the place bare and forgotten. The missing anchor is checked earlier for
  // that reason: it must not cost the worn item.
  QuitaPuesto(current, key);
  auto tpl = Plantilla(ruta, what, item);
  if (!tpl) return nullptr;
  GameObject* go = Instantiate(*tpl, cabeza->position(), cabeza->rotation());
  if (!go) return nullptr;
  Cuelga(*go, *cabeza);
  current = go;
  Preferences::SetString(key, item.id);
  Flush();
  return go;
}

// Puts the dummy on with a flight: it is created at the exit point, sized at the mouth, detached,
// and then moved by its own Chupete component. PonChupeteYa is the variant without the flight.
void ClothsManager::PonChupete(const InterfazBaseItem& item) {
  Transform* boca = ChupetePositionAtt.Get();
  if (!boca) {
    Log::Warning("ClothsManager: no mouth anchor (tag \"chupeteposition\"), " + item.id + " not put on", this);
    return;
  }
  QuitaPuesto(CurrentChupeteAtt, kEnChupete);
  auto tpl = Plantilla(item.GeometriaParaChupete, "dummy geometry", item);
  if (!tpl) return;
  // Without its starting point the dummy starts at the mouth rather than at the world's origin.
  Transform* salida = SalidaPositionAtt ? SalidaPositionAtt.Get() : boca;
  GameObject* go = Instantiate(*tpl, salida->position(), salida->rotation());
  if (!go) return;
  // Sized as at the mouth, then free to fly there.
  Cuelga(*go, *boca);
  go->transform().SetParent(nullptr, true);
  CurrentChupeteAtt = go;
  if (auto* chupete = go->GetComponentInChildren<Chupete>(true)) {
    chupete->TargetAtt = boca;
    // Restarts the glide as SetTarget would: with a smoothTime of 0.3 the dummy is eased towards
    // the mouth for 0.3 seconds, after which Chupete::Update places it exactly there each frame.
    chupete->smooth = chupete->smoothTime;
  }
  Preferences::SetString(kEnChupete, item.id);
  Flush();
}

// Used when restoring a remembered dummy, which should simply be in place. It stays a child of the
// mouth and moves with it, so no target is set on its Chupete component.
void ClothsManager::PonChupeteYa(const InterfazBaseItem& item) {
  Transform* boca = ChupetePositionAtt.Get();
  if (!boca) {
    Log::Warning("ClothsManager: no mouth anchor (tag \"chupeteposition\"), " + item.id + " not put on", this);
    return;
  }
  QuitaPuesto(CurrentChupeteAtt, kEnChupete);
  auto tpl = Plantilla(item.GeometriaParaChupete, "dummy geometry", item);
  if (!tpl) return;
  GameObject* go = Instantiate(*tpl, boca->position(), boca->rotation());
  if (!go) return;
  Cuelga(*go, *boca);
  go->transform().localPosition = glm::vec3(0.0f);
  CurrentChupeteAtt = go;
  go->SetActive(true);
  Preferences::SetString(kEnChupete, item.id);
  Flush();
}

void ClothsManager::QuitaChupete() {
  QuitaPuesto(CurrentChupeteAtt, kEnChupete);
}

// These two only switch the object; the saved key stays, so a dummy hidden for one room is still
// remembered for the next.
void ClothsManager::ConChupete() { SetActiveIf(CurrentChupeteAtt, true); }
void ClothsManager::SinChupete() { SetActiveIf(CurrentChupeteAtt, false); }

// The item returned is held by a shared pointer for the whole call. That matters because putting
// it on first deletes the very key it was read from, then writes it again.
void ClothsManager::RecuerdaEnCabeza() {
  if (auto item = ItemGuardado(kEnCabeza)) PonEnCabeza(*item);
}

void ClothsManager::RecuerdaEnOjos() {
  if (auto item = ItemGuardado(kEnOjos)) PonEnOjos(*item);
}

void ClothsManager::RecuerdaEnChupete() {
  if (auto item = ItemGuardado(kEnChupete)) PonChupeteYa(*item);
}

// ---- diaper and dressing for rooms ------------------------------------------------------------

void ClothsManager::ponpanial(const InterfazBaseItem& item) {
  std::shared_ptr<Texture> print;
  if (!item.TexturaParaElPanial.empty())
    if (auto tex = Resources::Load<Texture>(item.TexturaParaElPanial)) print = tex->Clone();
  // An item without a print path still reaches the diaper, with a null texture. A loaded print is
  // handed over as a clone, so the diaper does not work on the shared resource.
  if (Panial* panial = CurrentPanialsAtt.Get())
    panial->SetPanial(print, glm::vec2(item.TileXParaElPanial, item.TileYParaElPanial));
}

// Down to the diaper: shirt and trousers are switched off, not destroyed, and their keys stay. All
// body parts are uncovered because the hidden garments no longer stand in for them. Shoes are left
// on.
void ClothsManager::ConPanial() {
  Log::Message("Cloths Manager desnudando bebe", this);
  Censura(false);
  SetActiveIf(CurrentCamisetaAtt, false);
  SetActiveIf(CurrentPantalonesAtt, false);
  PanialVisible(true);
  MuestraTodo();
}

// Switches the same garments back on but leaves the body part flags alone; in VisteParaEscenario
// the vestir that follows sets those again.
void ClothsManager::SinPanial() {
  Log::Message("Cloths Manager vistiendo bebe", this);
  SetActiveIf(CurrentCamisetaAtt, true);
  SetActiveIf(CurrentPantalonesAtt, true);
  Censura(false);
  PanialVisible(false);
}

// Differs from ConPanial in that the diaper goes too, the censor takes its place and the shoes are
// also hidden. SinPanial does not switch shoes back on; they return when vestir creates them anew.
void ClothsManager::DesnudarBebe() {
  Log::Message("Cloths Manager desnudando bebe", this);
  Censura(true);
  PanialVisible(false);
  SetActiveIf(CurrentCamisetaAtt, false);
  SetActiveIf(CurrentPantalonesAtt, false);
  SetActiveIf(CurrentCalzadoAtt, false);
  MuestraTodo();
  RecuerdaEnCabeza();
}

// A diaper room wins over a nude one if both flags are set, and a null room is dressed like an
// ordinary one.
void ClothsManager::VisteParaEscenario(const EscenarioBaseItem* room) {
  if (room && room->panial) {
    ConPanial();
    RecuerdaEnCabeza();
    RecuerdaEnOjos();
  } else {
    const bool desnudo = room && room->Desnudo;
    // Has to come before the dressing: with no shirt or trousers, vestir ends by showing the
    // diaper, and running this afterwards would hide it again.
    if (!desnudo) SinPanial();
    if (desnudo) DesnudarBebe();
    else VolverAVestirBebe();
  }
  // Last on purpose: vestir may have just created a new, active dummy, so hiding it any earlier
  // would have no effect on that one.
  if (room && room->SinChupete) SinChupete();
  else ConChupete();
}

void ClothsManager::VolverAVestirBebe() {
  Log::Message("Cloths Manager vistiendo bebe", this);
  vestir();
}

void ClothsManager::vestir() {
  // Each key restores its own slot only: a pijama remembered for the trousers must not put its
  // top back over the shirt worn after it.
  struct Slot { const char* key; Prenda prenda; };
  // Shirt before trousers matters for the hips: a shirt item with MuestraCadera uncovers them, and
  // the trousers put on next cover them again unless their own item shows them.
  for (const Slot s : {Slot{kCamiseta, Prenda::Camiseta}, Slot{kPantalon, Prenda::Pantalon},
                       Slot{kCalzado, Prenda::Calzado}}) {
    auto item = ItemGuardado(s.key);
    // A slot with nothing remembered, or whose garment cannot be created, is skipped whole;
    // whatever it already holds stays.
    if (!item || !PonPrenda(s.prenda, *item)) continue;
    const bool camiseta = s.prenda == Prenda::Camiseta;
    const bool pantalon = s.prenda == Prenda::Pantalon;
    MuestraPartes(*item, camiseta, camiseta, pantalon, camiseta || pantalon);
  }
  RecuerdaEnCabeza();
  RecuerdaEnOjos();
  RecuerdaEnChupete();
  if (auto item = ItemGuardado(kTexturaPanial)) ponpanial(*item);
  // Runs once all slots are settled, since it chooses between diaper, censor and plain clothes by
  // which of them are filled.
  ConCamisetaOPantalon();
}

// ---- fatness ----------------------------------------------------------------------------------

void ClothsManager::SetGordura(float g) {
  if (instance) instance->SetGorduraNoStatic(g);
}

// The value is kept as well as applied, so garments put on later start with the current shape
// through PonPrenda.
void ClothsManager::SetGorduraNoStatic(float g) {
  gordura = g;
  if (auto* r = GorduraOf(CurrentCamisetaAtt)) r->SetGordura(g);
  if (auto* r = GorduraOf(CurrentPantalonesAtt)) r->SetGordura(g);
}

// ---- helpers ----------------------------------------------------------------------------------

std::shared_ptr<InterfazBaseItem> ClothsManager::ItemGuardado(std::string_view key) const {
  // Null covers three cases alike: nothing saved, no database to ask, or an id the database does
  // not know. In the last two the key is left in place, so the item can still come back if it is
  // found another time.
  if (!Preferences::HasKey(key)) return nullptr;
  const std::string id = Preferences::GetString(key);
  ItemsDatabase* db = idb ? idb.Get() : ItemsDatabase::instance;
  auto item = db ? db->FindByIDNoStatic(id) : nullptr;
  if (!item) Log::Message("ClothsManager: the remembered " + std::string(key) + " \"" + id + "\" is not an item, skipped", this);
  return item;
}

// Switches the renderer rather than the object, so the censor object itself keeps its active
// state.
void ClothsManager::Censura(bool on) {
  GameObject* censor = CensuradorAtt.Get();
  if (!censor) return;
  auto* renderer = censor->GetComponent<Renderer>();
  if (!renderer) renderer = censor->GetComponentInChildren<Renderer>(true);
  if (renderer) renderer->SetEnabled(on);
}

void ClothsManager::MuestraTodo() {
  ControlVariables::OcultarBrazos(false);
  ControlVariables::OcultarCuerpo(false);
  ControlVariables::OcultarPiernas(false);
  ControlVariables::OcultarCadera(false);
}

void ClothsManager::PanialVisible(bool visible) {
  if (Panial* panial = CurrentPanialsAtt.Get()) {
    if (visible) panial->visible();
    else panial->invisible();
  }
}

// The reference is cleared at once, so a check made right afterwards, as in ConCamisetaOPantalon,
// sees an empty slot whenever the destruction itself takes effect.
void ClothsManager::DestruyeActual(Ref<GameObject>& current) {
  if (GameObject* go = current.Get()) Destroy(go);
  current = nullptr;
}

// Takes the item off and forgets it, unlike hiding, which keeps the key. The deletion is not saved
// here; that is left to Flush.
void ClothsManager::QuitaPuesto(Ref<GameObject>& current, std::string_view key) {
  DestruyeActual(current);
  Preferences::DeleteKey(key);
}

}  // namespace mimbelu
