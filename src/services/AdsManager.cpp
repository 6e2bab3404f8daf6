/*
 * Takes a request for a rewarded advert through approval, showing and payment. A request goes to
 * the recorded manager, stops at the approval panel until approval is stored, then reaches the
 * advert service; the result returns through HandleShowResult(), which pays for a finished advert.
 * The waiting flag links the two ends: it is raised before showing and lowered by the result or a
 * refused show. Start() must have run first, as it fills the handlers and records the manager.
 */
#include "services/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Preferences.h"
#include "interaction/UserManager.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(AdsManager) {
  r.Field("PanelAprobacion", &AdsManager::PanelAprobacion);
  r.Method("AnunciosDisponibles", &AdsManager::AnunciosDisponiblesNoStatic);
  r.Method("ShowRewardedAd", &AdsManager::ShowRewardedAd);
  r.Method("AprobarAnuncios", &AdsManager::AprobarAnuncios);
  r.Method("OcultarPanelAprobacion", &AdsManager::OcultarPanelAprobacion);
  r.Method("esperandoResultado", &AdsManager::esperandoResultado);
}

void AdsManager::Start() {
  const AdsSettings& settings = Services::CurrentAdsSettings();
  Services::Ads().Initialize(settings.gameId, settings.testMode);
  // The service is initialized before this test, so that happens even when the rest is skipped. A
  // manager that returns here keeps empty handlers and relies on forwarding to the recorded one.
  if (created) return;
  DisponibilidadAnuncios[0] = [this] { return Preparado(); };
  MostrarAnuncio[0] = [this] { return Mostrar(); };
  ClaimInstance(this);
}

void AdsManager::OnDestroy() { ReleaseInstance(this); }

AdsManager* AdsManager::Destino() { return instance; }

bool AdsManager::AnunciosDisponibles() { return instance && instance->AnunciosDisponiblesNoStatic(); }

bool AdsManager::AnunciosDisponiblesNoStatic() const {
  if (instance && instance != this) return instance->AnunciosDisponiblesNoStatic();
  // Calling an empty std::function throws, so the handler is tested first; before Start() has
  // filled it the answer is false.
  return DisponibilidadAnuncios[0] && DisponibilidadAnuncios[0]();
}

bool AdsManager::Preparado() const { return !esperando_ && Services::Ads().IsReady(kPlacement); }

bool AdsManager::Mostrar() {
  if (!Preparado()) return false;
  // Raised before Show() so that a result delivered during that call would still be accepted;
  // HandleShowResult() drops results while the flag is down.
  esperando_ = true;
  // The service may outlive this scene: the result goes to whichever manager is recorded then,
  // and one that is not waiting for it ignores it.
  const bool shown = Services::Ads().Show(kPlacement, [](ShowResult result) {
    if (instance) instance->HandleShowResult(result);
  });
  // Left raised after a refused show, the flag would make Preparado() answer false from then on.
  if (!shown) esperando_ = false;
  return shown;
}

void AdsManager::ShowRewardedAd() {
  AdsManager* destino = Destino();
  if (!destino) return;  // no recorded manager yet (before the first frame)
  if (destino != this) return destino->ShowRewardedAd();
  UserManager::Liberar();
  // The presence of the key counts, not its value; AprobarAnuncios() is what stores it.
  if (!Preferences::HasKey(kApprovedKey)) {
    InterfaceManager::DesplegarPanelAprobacionDeAnuncios();
    return;
  }
  if (MostrarAnuncio[0]) MostrarAnuncio[0]();
}

// The approval is stored before the request is repeated, so ShowRewardedAd() finds the key and
// goes on to the advert instead of opening the panel again.
void AdsManager::AprobarAnuncios() {
  Preferences::SetBool(kApprovedKey, true);
  Preferences::Save();
  ShowRewardedAd();
}

void AdsManager::OcultarPanelAprobacion() {
  if (GameObject* panel = PanelAprobacion.Get()) panel->SetActive(false);
}

void AdsManager::HandleShowResult(ShowResult result) {
  if (!esperando_) {
    Log::Warning(std::string("adverts: a result (") + ShowResultName(result) +
                 ") came with no advert of ours showing; ignored");
    return;
  }
  // Lowered before the payment, so a second result for the same advert ends in the branch above
  // and pays nothing.
  esperando_ = false;
  switch (result) {
    case ShowResult::Failed:
      Log::Error("The ad failed to be shown.");
      break;
    case ShowResult::Skipped:
      Log::Message("The ad was skipped before reaching the end.");
      break;
    case ShowResult::Finished:
      Log::Message("The ad was successfully shown.");
      ControlVariables::AnuncioVisto();
      break;
  }
}

}  // namespace mimbelu
