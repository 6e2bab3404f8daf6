// The panel controls of the interface manager: settings, statistics, name and development, and
// the slides of the shop's panels. What each panel shows is filled elsewhere; these decide which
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

namespace {
// Code points of a UTF-8 text (a name of two letters may be four bytes).
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

// ---- settings and statistics: opening one closes the other and makes room -------------------

void InterfaceManager::BotonSacarConfiguracion() {
  UserManager::Liberar();
  if (PanelCompraDeItemSacado) CerrarPanelCompraDeItem();
  if (PanelEstadisticas) BotonCerrarEstadisticas();
  if (PanelConfig) return;
  GuardaLeftBarNoStatic();
  GuardaRightBarNoStatic();
  GuardaBotonHome();
  CerrarPanelComprarEstrellas();
  meteBarraEscenarios();
  SlidePanelIn(Panel::Config, [this] {
    // The panel shows the mixer's levels each time it opens.
    if (EfectosSlider) EfectosSlider->SetValue(NivelEfectos);
    if (MusicaSlider) MusicaSlider->SetValue(NivelMusica);
    if (InterfazSlider) InterfazSlider->SetValue(NivelInterfaz);
  });
}

void InterfaceManager::BotonCerrarConfiguracion() {
  SacaBotonHomeNoStatic();
  SacaLeftBarNoStatic();
  SacaRightBarNoStatic();
  SlidePanelOut(Panel::Config);
}

void InterfaceManager::BotonEstadisticas() {
  UserManager::Liberar();
  if (PanelCompraDeItemSacado) CerrarPanelCompraDeItem();
  if (PanelConfig) BotonCerrarConfiguracion();
  if (PanelEstadisticas) return;
  GuardaLeftBarNoStatic();
  GuardaRightBarNoStatic();
  GuardaBotonHome();
  CerrarPanelComprarEstrellas();
  meteBarraEscenarios();
  SlidePanelIn(Panel::Estadisticas);
}

void InterfaceManager::BotonCerrarEstadisticas() {
  SacaBotonHomeNoStatic();
  SacaLeftBarNoStatic();
  SacaRightBarNoStatic();
  SlidePanelOut(Panel::Estadisticas);
}

// The development button is hidden at start, so the panel never opens.
void InterfaceManager::BotonSacarDesarrollo() {}

void InterfaceManager::BotonCerrarDesarrollo() { SlidePanelOut(Panel::Desarrollo); }

// ---- name ------------------------------------------------------------------------------------

void InterfaceManager::BotonNameOK() {
  const std::string nombre = NameText ? NameText->text() : std::string();
  if (CodePoints(nombre) < 2) return;  // too short: the panel stays, without a message
  ControlVariables::SetName(nombre);
  BotonCerrarNombre();
}

void InterfaceManager::BotonCerrarNombre() {
  SacaBotonHomeNoStatic();
  SacaLeftBarNoStatic();
  SacaRightBarNoStatic();
  SlidePanelOut(Panel::Nombre);
}

// ---- the shop's panels -----------------------------------------------------------------------

void InterfaceManager::SacarPanelCompraDeItem() {
  if (PanelCompraDeItemSacado) return;
  GuardaLeftBarNoStatic();
  GuardaBotonHome();
  Musicas::PonMusicaTienda(true);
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

// ---- waiting for the shop (issue 14) ---------------------------------------------------------

void InterfaceManager::itemParaTienda(std::string id) {
  Log::Message("InterfaceManager: the shop's item panel comes with the shop; \"" + id + "\" not shown", this);
}
void InterfaceManager::BotonComprarItem() {
  Log::Message("InterfaceManager: buying comes with the shop", this);
}
void InterfaceManager::BotonBuyNow() { Log::Message("InterfaceManager: buying comes with the shop", this); }
void InterfaceManager::BotonRemoveLock() { Log::Message("InterfaceManager: unlocking comes with the shop", this); }
void InterfaceManager::BotonBuyEscenario() {
  Log::Message("InterfaceManager: buying a room comes with the shop", this);
}

}  // namespace mimbelu
