// The baby controller's half of the diaper change: the lift, the new diaper with the item's
// print, and the lowering once the diaper says it is on.
#include <memory>

#include "baby/Bebe.h"
#include "baby/Panial.h"
#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"

namespace mimbelu {

namespace {
constexpr float kElevacion = 10.0f;  // world units: the baby rises clear of its room
constexpr float kDuracion = 0.5f;
}  // namespace

void Bebe::EjecutaComandoCambiarpanial() {
  // Nothing says which diaper to put on: no change at all.
  if (!CurrentComandoItem) {
    Log::Message("BEBE: EjecutaComandoCambiarpanial sin item");
    return;
  }
  AnimatorTirgger("TeEstanCambiandoPanial");
  Log::Message("BEBE: EjecutaComandoCambiarpanial ");
  // A change started while the baby is still up (the last one never came down) lifts from the
  // height it had before that one, so the baby does not climb with every change.
  if (!cambiandoPanial_) alturaAntesDelCambio_ = transform().position().y;
  cambiandoPanial_ = true;
  escenarioDelCambio_ = EscenarioDeDestino;
  transicionAlCambiar_ = transicion;
  Tween::MoveY(gameObject(), alturaAntesDelCambio_ + kElevacion, kDuracion)
      .Ease(Ease::InOutSine)
      .OnComplete([this] { quitalepanial(); });
}

void Bebe::quitalepanial() {
  // The item went while the baby rose: nothing to put on, so it comes down again.
  if (!CurrentComandoItem) return paniallisto();
  const InterfazBaseItem& item = *CurrentComandoItem;
  std::shared_ptr<Texture> print;
  if (!item.TexturaParaElPanial.empty()) {
    std::string error;
    if (auto tex = std::dynamic_pointer_cast<Texture>(Resources::TryLoad(typeid(Texture), item.TexturaParaElPanial, error)))
      print = tex->Clone();
  }
  Preferences::SetString("texturapanial", item.id);
  Preferences::Save();
  if (!panial) {
    // No diaper to change: come straight down again.
    Log::Warning("Bebe: no diaper to change");
    paniallisto();
    return;
  }
  panial->CambiaPanial(std::move(print), {item.TileXParaElPanial, item.TileYParaElPanial});
}

void Bebe::paniallisto() {
  Log::Message("BEBE: EjecutaComandoCambiarpanial ");
  if (!cambiandoPanial_) return;
  cambiandoPanial_ = false;
  // A baby that flew to another room meanwhile is wherever it landed: nothing to lower.
  if (EscenarioDeDestino != escenarioDelCambio_ || (transicion && !transicionAlCambiar_)) return;
  Tween::MoveY(gameObject(), alturaAntesDelCambio_, kDuracion).Ease(Ease::InOutSine).OnComplete([this] {
    panialfiniquitao();
  });
}

void Bebe::panialfiniquitao() {}

}  // namespace mimbelu
