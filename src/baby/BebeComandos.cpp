// The baby controller's item commands: the dispatch of an applied item, the command with its
// use record, stock and reward, the held objects, and the timed routines that end a command.
#include <algorithm>
#include <cmath>
#include <string>

#include "baby/Bebe.h"
#include "baby/ClothsManager.h"
#include "catalogue/InterfazBaseItem.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "interaction/UserManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

using Msg = InterfazBaseItem::MensajeParaBebe;

namespace {
// PonAnimacionPropia recognises its own wrapper by kOverride, and kSlotPropio names the slot it
// refills on each use.
constexpr const char* kOverride = "newname";
constexpr const char* kSlotPropio = "customanimation";
}  // namespace

// ---- lookup and dispatch ----------------------------------------------------------------------

std::shared_ptr<InterfazBaseItem> Bebe::BuscaItem(const std::string& id) const {
  // The list on the tagged object wins; the class-wide instance is the fallback. With neither,
  // each lookup gives null and the item counts as unknown.
  const ItemsDatabase* db = ItemsAtt ? ItemsAtt->GetComponent<ItemsDatabase>() : nullptr;
  if (!db) db = ItemsDatabase::instance;
  return db ? db->FindByIDNoStatic(id) : nullptr;
}

void Bebe::EjecutaOnClickItemStatic(const std::string& id) {
  if (!instance) return;
  instance->EjecutaOnClickItemID(id);
}

void Bebe::EjecutaOnClickItemID(std::string id) {
  auto item = BuscaItem(id);
  if (!item) {
    Log::Message("ITEM SIN ID: " + id);
    return;
  }
  EjecutaOnClickItem(std::move(item));
}

void Bebe::EjecutaOnClickItem(std::shared_ptr<InterfazBaseItem> item) {
  if (!item) {
    Log::Message("ERROR ITEM NO DEBERIA SER NULL");
    return;
  }
  // The user manager is told of the click before anything is decided, so it also hears of items
  // that a busy baby or an empty stock refuses further down.
  UserManager* um = UserManagerAtt ? UserManagerAtt->GetComponent<UserManager>() : nullptr;
  if (!um) um = UserManager::instance;
  if (um) um->Clicked(item);

  ClothsManager* cm = ClothsManagerAtt ? ClothsManagerAtt.Get() : ClothsManager::instance;
  // Clothes and the pacifier are handled here at once, without looking at `Estado`, so they work
  // while a command runs. Everything that falls to the default goes through EjecutaComandoItem,
  // which does check it.
  switch (item->MsgBebe) {
    case Msg::PonteEsteChupete:
      // The bool stays set on the face until ChupeteFuera clears it, while the trigger below only
      // starts the one-time reaction.
      if (CaraAnimator) CaraAnimator->SetBool("Chupete", true);
      AnimatorTirgger("ChupeteNuevo");
      if (cm) cm->PonChupete(*item);
      break;
    case Msg::ChupeteFuera:
      if (CaraAnimator) CaraAnimator->SetBool("Chupete", false);
      if (cm) cm->QuitaChupete();
      break;
    case Msg::Ninguno:
      break;
    case Msg::PonteEstasPrendas:
      // Items with no GeometriaParaCamiseta are put on without the RopaNueva reaction.
      if (!item->GeometriaParaCamiseta.empty()) AnimatorTirgger("RopaNueva");
      if (cm) cm->PontePrendas(*item);
      break;
    case Msg::QuitaCamiseta:
      if (cm) cm->QuitarCamiseta();
      break;
    case Msg::QuitaPantalones:
      if (cm) cm->QuitarPantalones();
      break;
    case Msg::QuitaZapatillas:
      if (cm) cm->QuitarZapatillas();
      break;
    case Msg::PonteEstoEnLaCabeza:
      AnimatorTirgger("RopaNueva");
      if (cm) cm->PonEnCabeza(*item);
      break;
    case Msg::PonteEstoEnLosOjos:
      if (cm) cm->PonEnOjos(*item);
      break;
    default:
      EjecutaComandoItem(item);
      break;
  }

  // The room's part of the item (the light switch): the scenario manager takes it by the item's id.
  if (item->MsgEscenario != InterfazBaseItem::MensajeParaEscenario::Ninguno && SceneManagerAtt)
    SceneManagerAtt->SendMessage("EjecutaComandoItem", Value(item->id));
}

// ---- the command ----------------------------------------------------------------------------

void Bebe::EjecutaComandoItem(std::shared_ptr<InterfazBaseItem> item) {
  // The order matters: refusals first, then the use record, the stock, and last the reward and the
  // animation. A refused item therefore leaves no trace in the preferences, and `saturado` is
  // known before anything is taken or paid.
  if (!item) return;
  Log::Message(std::string("Bebe recibe comando de ") + EnumName(item->MsgBebe));
  if (Estado != state::standby) return;
  // An item with nothing left in stock is refused as a busy baby refuses it: nothing recorded,
  // nothing taken, nothing paid.
  if (item->consumible && item->Cantidad <= 0) {
    Log::Message("Bebe: no queda " + item->id + " (cantidad " + std::to_string(item->Cantidad) + ")");
    return;
  }

  // The command actions below take no argument and read the item from here, so it must be set
  // before the switch.
  CurrentComandoItem = item;
  const std::string& id = item->id;
  bool saturado = false;
  // Only items with `satura` keep a use record. The first use stores a date and a count of 1.
  // Later uses are counted if DameVistoBuenoItem accepts them; otherwise the baby is saturated and
  // the record stays untouched, so its date remains that of the last accepted use.
  if (item->satura) {
    if (Preferences::HasKey(id)) {
      if (DameVistoBuenoItem(id)) IncrementaValorItem(id);
      else saturado = true;
    } else {
      Preferences::SetString(id, EncodeStoredDate(DateTime::Now()));
      Preferences::SetFloat(id + "value", 1.0f);
    }
  }
  Preferences::Save();

  // A saturated use costs no stock. The remaining amount is stored under the id followed by
  // "cantidad", and the scenario manager is told to refresh its bar after the save.
  if (!saturado && item->consumible) {
    item->Cantidad = std::max(0, item->Cantidad - 1);
    Preferences::SetInt(id + "cantidad", item->Cantidad);
    Preferences::Save();
    if (SceneManagerAtt) SceneManagerAtt->SendMessage("RefrescaLeftBar");
  }

  ControlVariables* cv = ControlVariablesAtt.Get();
  auto recompensa = [&] { RecompensaVariables(*item); };
  auto alimenta = [&] {
    if (cv) cv->alimentar(item->alimenta);
  };
  // In the cases that set `Estado` to ejecutando, it happens before the action starts, so another
  // command is refused until a timed routine, BorrarAux or PonerEnStandby sets it back. Where a
  // saturated branch returns early, it skips reward and feeding and plays only the refusal.
  switch (item->MsgBebe) {
    case Msg::TomaBiberon:
      Estado = state::ejecutando;
      if (saturado) return EjecutaComandoDarBiberonSaturado();
      recompensa(), alimenta(), EjecutaComandoDarBiberon();
      break;
    case Msg::TomaPotito:
      Estado = state::ejecutando;
      if (saturado) return EjecutaComandoTomaPotitoSaturado();
      recompensa(), alimenta(), EjecutaComandoTomaPotito();
      break;
    case Msg::CambiateElPanial:
      Estado = state::ejecutando;
      // The change itself runs either way, but it pays only when the diaper is dirty at this
      // moment, so the flag has to be read before the change begins.
      if (!saturado && cv && cv->panialSucio) recompensa();
      EjecutaComandoCambiarpanial();
      break;
    case Msg::JuegaConEsto:
      Estado = state::ejecutando;
      if (saturado) return EjecutaComandoJuegaConEstoSaturado();
      recompensa(), EjecutaComandoJuegaConEsto();
      break;
    case Msg::Susto:
      Estado = state::ejecutando;
      if (!saturado) recompensa();
      EjecutaComandoSusto();
      break;
    case Msg::Burla:
      if (!saturado) recompensa();
      EjecutaComandoBurla();
      break;
    case Msg::CometeEsto:
      Estado = state::ejecutando;
      if (saturado) return EjecutaComandoDarBiberonSaturado();
      recompensa(), alimenta(), EjecutaComandoCometeEsto();
      break;
    case Msg::TomateEstaMedicina:
      Estado = state::ejecutando;
      if (saturado) return EjecutaComandoTomaPotitoSaturado();
      recompensa(), EjecutaComandoTomateEstaMedicina();
      break;
    case Msg::JuegaAlocado:
      Estado = state::ejecutando;
      if (saturado) {
        // Integer division, as the item's happiness is whole: 7 gives 1.
        if (cv) cv->incrementarFelicidad(static_cast<float>(item->felicidad / 5));
      } else {
        recompensa();
      }
      EjecutaComandoJuegaAlocado();
      break;
    case Msg::PlayAnimation:
      Estado = state::ejecutando;
      if (saturado) return EjecutaComandoDarBiberonSaturado();
      recompensa(), alimenta(), EjecutaComandoPlayAnimation();
      break;
    default:
      // Stroking, tickling and cleaning act through the pointer's rubbing, not as a command.
      break;
  }
}

// ---- use record -------------------------------------------------------------------------------

bool Bebe::DameVistoBuenoItem(std::string id) {
  // An unknown id is refused, while a known item with no record is accepted. The drained count can
  // be fractional: with a `limite` of 3, a count of 2.0 makes 3.0 and passes, and 2.5 makes 3.5
  // and is refused.
  auto item = BuscaItem(id);
  if (!item) return false;
  if (!Preferences::HasKey(id)) return true;
  return item->CuentaDrenada() + 1.0f <= static_cast<float>(item->limite);
}

bool Bebe::DameVistoBuenoItemStatic(const std::string& id) { return instance && instance->DameVistoBuenoItem(id); }

bool Bebe::ConParticulas(std::string id) {
  auto item = BuscaItem(id);
  // Items without `satura` answer false here even though DameVistoBuenoItem would accept them.
  return item && item->satura && DameVistoBuenoItem(id);
}

bool Bebe::ConParticulasItemStatic(const std::string& id) { return instance && instance->ConParticulas(id); }

// Repeats the limit check of DameVistoBuenoItem, because it can also be called by name on its own.
// It writes the date and the count together but does not save them; EjecutaComandoItem saves
// afterwards.
void Bebe::IncrementaValorItem(std::string id) {
  auto item = BuscaItem(id);
  if (!item) return;
  float nueva = 1.0f;
  if (Preferences::HasKey(id)) {
    nueva = item->CuentaDrenada() + 1.0f;
    if (nueva > static_cast<float>(item->limite)) return;
  }
  // Restamped on every accepted use: the count drains from the last use.
  Preferences::SetString(id, EncodeStoredDate(DateTime::Now()));
  Preferences::SetFloat(id + "value", nueva);
}

// Happiness and health are paid for every rewarded use. Stars and level points go only to items
// with `satura`, the ones whose uses are limited by a record.
void Bebe::RecompensaVariables(const InterfazBaseItem& item) {
  ControlVariables* cv = ControlVariablesAtt.Get();
  if (!cv) return;
  cv->incrementarFelicidad(static_cast<float>(item.felicidad));
  cv->incrementarSalud(static_cast<float>(item.salud));
  if (item.satura) {
    cv->RecompensaConEstrellas(item.aportaEstrellasAlUsarse);
    cv->incrementaNivel(item.PuntosDeNivel);
  }
}

// ---- held objects -----------------------------------------------------------------------------

void Bebe::DestruirAux1() { DestruyeHijos(Aux1.Get(), true); }

// Children get the "muerete" message before they are destroyed, unlike in BorrarAux and the timed
// routines, which remove them without notice.
void Bebe::DestruirAux2() { DestruyeHijos(Aux2.Get(), true); }

// Goes idle directly and leaves `SubEstado` alone, whereas PonerEnStandby also resets it or
// restarts the roaming.
void Bebe::BorrarAux() {
  DestruyeHijos(Aux1.Get(), false);
  DestruyeHijos(Aux2.Get(), false);
  Estado = state::standby;
}

// Both holders are emptied first, even when the item brings no objects, so nothing from the
// previous command stays in the baby's hands. The new objects are created only after that pass,
// which would otherwise remove them too.
void Bebe::SustituyeAuxs(const InterfazBaseItem& item) {
  DestruirAux1();
  DestruirAux2();
  for (auto [ruta, aux] : {std::pair{&item.RutaGeometriaParaBebeAux1, Aux1.Get()},
                           std::pair{&item.RutaGeometriaParaBebeAux2, Aux2.Get()}}) {
    if (ruta->empty() || !aux) continue;
    std::string error;
    auto plantilla = std::dynamic_pointer_cast<Prefab>(Resources::TryLoad(typeid(Prefab), *ruta, error));
    if (!plantilla) {
      Log::Warning("Bebe: the held object " + *ruta + " of " + item.id + " does not load (" + error + ")");
      // A held object that fails to load is only logged; the other one is still tried and the
      // command carries on.
      continue;
    }
    Transform& t = aux->transform();
    // The object starts at the holder's position and rotation and becomes its child, which is also
    // how the removal methods find it later.
    Instantiate(*plantilla, t.position(), t.rotation(), &t);
  }
}

void Bebe::EjecutaRopaNueva() {
  Log::Message("EjecutaRopaNueva");
  AnimatorTirgger("RopaNueva");
}

// ---- command actions --------------------------------------------------------------------------

void Bebe::EjecutaComandoDarBiberon() {
  Log::Message("EjecutaComandoDarBiberon");
  // The held objects are swapped before the trigger fires, so they are in place when the animation
  // begins. The other commands with held objects keep this order.
  if (CurrentComandoItem) SustituyeAuxs(*CurrentComandoItem);
  AnimatorTirgger("TeEstanDandoUnBibe");
}

void Bebe::EjecutaComandoDarBiberonSaturado() {
  Log::Message("EjecutaComandoDarBiberon");
  if (CurrentComandoItem) SustituyeAuxs(*CurrentComandoItem);
  // The refusals share this one trigger. The item's objects are still shown, although nothing was
  // counted, taken from stock or paid.
  AnimatorTirgger("Saturado");
}

void Bebe::EjecutaComandoTomaPotito() {
  Log::Message("EjecutaComandoTomaPotito ");
  if (CurrentComandoItem) SustituyeAuxs(*CurrentComandoItem);
  AnimatorTirgger("TeEstanDandoUnPotito");
}

void Bebe::EjecutaComandoTomaPotitoSaturado() {
  Log::Message("EjecutaComandoTomaPotitoSaturado");
  if (CurrentComandoItem) SustituyeAuxs(*CurrentComandoItem);
  AnimatorTirgger("Saturado");
}

void Bebe::EjecutaComandoJuegaConEsto() {
  Log::Message("EjecutaComandoJuegaConEsto ");
  if (CurrentComandoItem) SustituyeAuxs(*CurrentComandoItem);
  AnimatorTirgger("EstasJugandoConAlgo");
}

void Bebe::EjecutaComandoJuegaConEstoSaturado() {
  Log::Message("EjecutaComandoJuegaConEstoSaturado");
  if (CurrentComandoItem) SustituyeAuxs(*CurrentComandoItem);
  AnimatorTirgger("Saturado");
}

void Bebe::EjecutaComandoCometeEsto() {
  Log::Message("EjecutaComandoCometeEsto ");
  if (CurrentComandoItem) SustituyeAuxs(*CurrentComandoItem);
  AnimatorTirgger("Comer");
}

void Bebe::EjecutaComandoTomateEstaMedicina() {
  Log::Message("EjecutaComandoTomateEstaMedicina ");
  if (CurrentComandoItem) SustituyeAuxs(*CurrentComandoItem);
  AnimatorTirgger("Medicina");
}

void Bebe::EjecutaComandoJuegaAlocado() {
  Log::Message("EjecutaComandoJuegaAlocado ");
  if (CurrentComandoItem) SustituyeAuxs(*CurrentComandoItem);
  AnimatorTirgger("JuegaLoco");
}

void Bebe::EjecutaComandoSusto() {
  Log::Message("me asusto");
  // Susto and Burla place no held objects, so their timed routines only wait and go idle.
  AnimatorTirgger("Susto");
}

void Bebe::EjecutaComandoBurla() {
  Log::Message("me hacen burla");
  AnimatorTirgger("Burla");
}

// Puts the loaded clip into a named slot of an override controller and then starts it by trigger.
// If the clip does not load, the animator is left exactly as it was.
void Bebe::PonAnimacionPropia(Animator& animator, const std::string& clipPath) {
  std::string error;
  auto clip = std::dynamic_pointer_cast<AnimationClip>(Resources::TryLoad(typeid(AnimationClip), clipPath, error));
  if (!clip) return;
  // Wrapped once: a second custom animation replaces the slot of the override already installed,
  // so repeated uses do not stack overrides without end.
  auto ov = std::dynamic_pointer_cast<AnimatorOverrideController>(animator.controller());
  // An override with another name is not ours, so it is wrapped like a plain controller and not
  // altered.
  const bool nuevo = !ov || ov->name != kOverride;
  if (nuevo) {
    ov = std::make_shared<AnimatorOverrideController>(animator.controller());
    ov->name = kOverride;
  }
  // The copy is renamed to the slot, while the loaded clip, which others may share, keeps its own
  // name and path.
  auto copia = std::make_shared<AnimationClip>(*clip);
  copia->name = kSlotPropio;
  copia->path.clear();
  ov->SetClip(kSlotPropio, std::move(copia));
  // On a repeated use the wrapper is already installed and only its slot changes, so the
  // controller is not set again. The trigger comes last, once the slot holds the new clip.
  if (nuevo) animator.SetController(ov);
  animator.SetTrigger("PlayCustom");
}

void Bebe::EjecutaComandoPlayAnimation() {
  Log::Message("EjecutaComandoPlayAnimation ");
  if (!CurrentComandoItem) return;
  const InterfazBaseItem& item = *CurrentComandoItem;
  if (BebeAnimator2 && !item.AnimacionParaBebeCuerpo.empty()) {
    std::string error;
    // The clip is tried first because SustituyeAuxs empties the hands; if it does not load, the
    // held objects stay as they are.
    if (Resources::TryLoad(typeid(AnimationClip), item.AnimacionParaBebeCuerpo, error)) {
      SustituyeAuxs(item);
      PonAnimacionPropia(*BebeAnimator2, item.AnimacionParaBebeCuerpo);
    }
  }
  // The face has its own clip and plays it whether or not the body had one.
  if (CaraAnimator && !item.AnimacionParaBebeCara.empty()) PonAnimacionPropia(*CaraAnimator, item.AnimacionParaBebeCara);
}

// ---- timed routines ---------------------------------------------------------------------------

Routine Bebe::QuitaTras(float espera, bool tambienAux2) {
  // The holders are read after the wait, so what is removed is whatever they hold then, not what
  // they held when the routine started.
  co_await WaitForSeconds{espera};
  DestruyeHijos(Aux1.Get(), false);
  if (tambienAux2) DestruyeHijos(Aux2.Get(), false);
  Estado = state::standby;
}

Routine Bebe::QuitaTrasSinObjetos(float espera, bool burla) {
  co_await WaitForSeconds{espera};
  if (burla) {
    // Drops a Burla trigger that no transition has consumed, so it cannot fire later when the baby
    // is already idle.
    if (BebeAnimator2) BebeAnimator2->ResetTrigger("Burla");
    if (CaraAnimator) CaraAnimator->ResetTrigger("Burla");
  }
  Estado = state::standby;
}

// Each call starts a routine and returns at once; the number is the wait in seconds. The bottle is
// the only one that leaves Aux2 alone.
void Bebe::QuitarBiberon() { StartRoutine(QuitaTras(6.5f, false)); }
void Bebe::QuitarJuguetes() { StartRoutine(QuitaTras(22.1f, true)); }
void Bebe::QuitaPotito() { StartRoutine(QuitaTras(28.4f, true)); }
void Bebe::QuitaComer() { StartRoutine(QuitaTras(4.1f, true)); }
void Bebe::QuitaTomateEstaMedicina() { StartRoutine(QuitaTras(6.5f, true)); }
void Bebe::QuitaJuegaAlocado() { StartRoutine(QuitaTras(6.5f, true)); }
void Bebe::QuitarSusto() { StartRoutine(QuitaTrasSinObjetos(0.5f, false)); }
void Bebe::QuitarBurla() { StartRoutine(QuitaTrasSinObjetos(0.5f, true)); }

}  // namespace mimbelu
