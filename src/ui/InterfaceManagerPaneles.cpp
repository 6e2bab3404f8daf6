// The slides of the shop's panels (the settings, statistics, name and development panels are in
// InterfaceManagerAjustes.cpp). What each panel shows is filled elsewhere; these decide which
// bars and panels make room for which.
#include "audio/Musicas.h"
#include "audio/Sonidos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "interaction/UserManager.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

// ---- the shop's panels -----------------------------------------------------------------------

void InterfaceManager::SacarPanelCompraDeItem() {
  if (PanelCompraDeItemSacado) return;
  GuardaLeftBarNoStatic();
  GuardaBotonHome();
  Musicas::PonMusicaTienda(true);
  EnciendeCamaraTienda(true);
  SlidePanelIn(Panel::CompraDeItem);
}

void InterfaceManager::CerrarPanelCompraDeItem() {
  if (!PanelCompraDeItemSacado) return;
  SacaLeftBarNoStatic();
  SacaBotonHomeNoStatic();
  Musicas::PonMusicaTienda(false);
  if (PanelDesbloquearItem) CerrarPanelDesbloquearItem();
  // Cleared as the slide starts (a new item may open the panel at once) and again at its end.
  PanelCompraDeItemSacado = false;
  Sonidos::SonidoCerrarPanel();
  SlideOutNow(Panel::CompraDeItem);
}

void InterfaceManager::SacarPanelDesbloquearItem() { SlidePanelIn(Panel::DesbloquearItem); }

void InterfaceManager::CerrarPanelDesbloquearItem() { SlidePanelOut(Panel::DesbloquearItem); }

void InterfaceManager::CerrarPanelComprarEstrellas() { SlidePanelOut(Panel::ComprarEstrellas); }

void InterfaceManager::BotonComprarEstrellas() {
  if (PanelDesbloquearItem) CerrarPanelDesbloquearItem();
  SacarPanelComprarEstrellasNoStatic();
}

void InterfaceManager::BotonRemoveLockOK() { SacarPanelDesbloquearItem(); }

void InterfaceManager::BotonRemoveLockCANCEL() { CerrarPanelDesbloquearItem(); }

}  // namespace mimbelu
