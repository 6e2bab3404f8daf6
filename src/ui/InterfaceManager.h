#pragma once
// InterfaceManager: the heads-up display (level, banners, panels). Game code talks to it
// through static fronts, which do nothing while no interface exists (headless tests of other
// subsystems, or before the interface is created):
//   InterfaceManager::SetLevel(3);  InterfaceManager::ponStringEnBanner(text);
// It must be created before the vitals start: it listens to the birth-date event.
// The widgets arrive with the interface layout; until then each display is a plain field that
// holds what it would show, so tests and the scenario runner can read it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneInstance.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

// The interface created last is the one the fronts use.
class InterfaceManager : public Component, public SceneInstance<InterfaceManager, InstanceRule::LastWins> {
  MIMBELU_COMPONENT(InterfaceManager, Component)

  // What the displays show.
  std::string BannerString;        // home-screen advert banner
  std::string BannerTiendaString;  // shop advert banner
  std::string LevelText;           // "Level 3"
  float barranivel = 0;            // level progress bar, percent
  std::string textoNacimiento;     // birth-date line of the statistics panel
  std::string NivelSuperadoCartel; // level-up poster text
  bool NivelSuperadoVisible = false;
  bool PanelNombre = false;        // the name panel is open
  int particulasEmitidas = 0;      // reward particles created
  // Volume levels (the mixer's decibels) and what the settings sliders show.
  float NivelEfectos = 0, NivelMusica = 0, NivelInterfaz = 0;
  float EfectosSlider = 0, MusicaSlider = 0, InterfazSlider = 0;

  static void SacarPanelNombre();
  static void ponStringEnBanner(const std::string& s);
  static void ponStringEnTienda(const std::string& s);
  static void SetLevel(int n);
  static void SetPorcentaje(float v);
  static void SeSuperoElNivel(int lev);
  static void EmiteParticulas(int numero);
  static void SetSfxLvl(float v);
  static void SetMusicLvl(float v);
  static void SetInterfaceLvl(float v);

  void SacarPanelNombreNoStatic();
  void ponStringEnBannerNoStatic(std::string s);  // by value: also called by name
  void ponStringEnTiendaNoStatic(std::string s);
  void SetLevelNoStatic(int n);
  void SetPorcentajeNoStatic(float v);
  void SeSuperoElNivelNoStatic(int lev);
  void EmiteParticulasNoStatic(int numero);
  void SetSfxLvlNoStatic(float v);
  void SetMusicLvlNoStatic(float v);
  void SetInterfaceLvlNoStatic(float v);
  // The birth-date line, on the vitals' birth-date event.
  void rellenatexto(const DateTime& nacimiento);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
