#pragma once
// AdsManager: rewarded adverts. The interface asks it every frame whether an advert is ready
// and its advert buttons ask for one; a watched advert pays its stars through the vitals.
//
//   if (AdsManager::AnunciosDisponibles()) ...   // false without a manager or a ready advert
//   manager->ShowRewardedAd();    // the approval panel first, then the advert itself
//
// The advert service is the process-wide one (engine/services/RewardedAds.h); the manager only
// names its placement. One advert pays at most once: no second advert starts while one is
// showing, and a result that arrives with no advert of ours on screen is ignored.
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"
#include "engine/services/RewardedAds.h"

namespace mimbelu {

// The first manager created stays the one the fronts use.
class AdsManager : public Component, public SceneInstance<AdsManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(AdsManager, Component)

  static constexpr int redes = 1;
  static constexpr const char* kPlacement = "rewardedVideoZone";
  static constexpr const char* kApprovedKey = "anuncios_aprobados";

  // Per advert network: is an advert ready / show one (true when one was shown).
  std::array<std::function<bool()>, redes> DisponibilidadAnuncios;
  std::array<std::function<bool()>, redes> MostrarAnuncio;

  // The advert approval panel, hidden by its "not now" button (OcultarPanelAprobacion).
  Ref<GameObject> PanelAprobacion;

  // True while a rewarded advert is ready; false without a manager.
  static bool AnunciosDisponibles();
  bool AnunciosDisponiblesNoStatic() const;

  void ShowRewardedAd();
  void AprobarAnuncios();
  void OcultarPanelAprobacion();
  // How the advert that was shown ended; pays for Finished.
  void HandleShowResult(ShowResult result);
  // An advert shown by this manager has not reported its end yet.
  bool esperandoResultado() const { return esperando_; }

  void Start() override;
  void OnDestroy() override;

private:
  bool Preparado() const;
  bool Mostrar();
  // The recorded manager that takes the requests (a duplicate forwards to it).
  AdsManager* Destino();
  bool esperando_ = false;
};

}  // namespace mimbelu
