// The panels of the interface manager that are not about buying: settings, statistics, name,
// development and the advert approval, and the volume levels the settings panel shows. Each
// opening makes room (bars and other panels out) around the shared panel slide; each closing
// brings the bars back.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "interaction/UserManager.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

namespace {

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Code points of a UTF-8 text: "é" is one letter of two bytes.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += !Continuation(c);
  return n;
}

// The first `limit` code points of s (all of it for a limit of 0 or less), never cut inside one.
std::string FirstCodePoints(const std::string& s, int limit) {
  if (limit <= 0) return s;
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (Continuation(static_cast<unsigned char>(s[i]))) continue;
    if (seen == static_cast<size_t>(limit)) return s.substr(0, i);
    ++seen;
  }
  return s;
}

// The mixer's level on a slider; the slider reports only what the player moves.
void ShowLevel(const Ref<Slider>& slider, float v) {
  if (slider) slider->SetValueWithoutNotify(v);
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
  SlidePanelIn(Panel::Config);
  // Shown again at each opening: the mixer's levels as last passed to SetSfxLvl and the others.
  ShowLevel(EfectosSlider, NivelEfectos);
  ShowLevel(MusicaSlider, NivelMusica);
  ShowLevel(InterfazSlider, NivelInterfaz);
}

// Runs also for a closed panel: the sound and the slide out again, ending deactivated.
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

// ---- development: its button is switched off at start, so the panel never opens --------------

void InterfaceManager::BotonSacarDesarrollo() {}

void InterfaceManager::BotonCerrarDesarrollo() { SlidePanelOut(Panel::Desarrollo); }

// ---- name ------------------------------------------------------------------------------------

// No bar moves: the name panel opens over a first start's screen.
void InterfaceManager::SacarPanelNombreNoStatic() { SlidePanelIn(Panel::Nombre); }

void InterfaceManager::BotonNameOK() {
  if (!NameText) return;
  // A text set from code may run past what the field lets the player type: the field's limit
  // bounds the stored name too.
  const std::string nombre = FirstCodePoints(NameText->text(), NameText->characterLimit);
  if (CodePoints(nombre) < 2) return;  // too short: the panel stays, without a message
  ControlVariables::SetName(nombre);   // stored and flushed: a killed game keeps the name
  BotonCerrarNombre();
}

void InterfaceManager::BotonCerrarNombre() {
  SacaBotonHomeNoStatic();
  SacaLeftBarNoStatic();
  SacaRightBarNoStatic();
  SlidePanelOut(Panel::Nombre);
}

// ---- volume levels (the mixer's decibels) ----------------------------------------------------

void InterfaceManager::SetSfxLvlNoStatic(float v) {
  NivelEfectos = v;
  ShowLevel(EfectosSlider, v);
}

void InterfaceManager::SetMusicLvlNoStatic(float v) {
  NivelMusica = v;
  ShowLevel(MusicaSlider, v);
}

void InterfaceManager::SetInterfaceLvlNoStatic(float v) {
  NivelInterfaz = v;
  ShowLevel(InterfazSlider, v);
}

// ---- advert approval: placed at (0, 0) at start, it does not slide ---------------------------

void InterfaceManager::DesplegarPanelAprobacionDeAnunciosNoStatic() {
  if (AprobacionDeAnunciosObjeto) AprobacionDeAnunciosObjeto->SetActive(true);
}

}  // namespace mimbelu
