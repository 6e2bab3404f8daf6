#include "ui/InterfaceManager.h"

#include <fmt/format.h>

#include "engine/core/Reflect.h"
#include "localization/LocalizationManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(InterfaceManager) {
  r.Field("BannerString", &InterfaceManager::BannerString);
  r.Field("BannerTiendaString", &InterfaceManager::BannerTiendaString);
  r.Field("LevelText", &InterfaceManager::LevelText);
  r.Field("barranivel", &InterfaceManager::barranivel);
  r.Field("textoNacimiento", &InterfaceManager::textoNacimiento);
  r.Field("NivelSuperadoCartel", &InterfaceManager::NivelSuperadoCartel);
  r.Field("NivelSuperadoVisible", &InterfaceManager::NivelSuperadoVisible);
  r.Field("PanelNombre", &InterfaceManager::PanelNombre);
  r.Field("particulasEmitidas", &InterfaceManager::particulasEmitidas);
  r.Field("NivelEfectos", &InterfaceManager::NivelEfectos);
  r.Field("NivelMusica", &InterfaceManager::NivelMusica);
  r.Field("NivelInterfaz", &InterfaceManager::NivelInterfaz);
  r.Field("EfectosSlider", &InterfaceManager::EfectosSlider);
  r.Field("MusicaSlider", &InterfaceManager::MusicaSlider);
  r.Field("InterfazSlider", &InterfaceManager::InterfazSlider);
  r.Method("SacarPanelNombre", &InterfaceManager::SacarPanelNombreNoStatic);
  r.Method("ponStringEnBanner", &InterfaceManager::ponStringEnBannerNoStatic);
  r.Method("ponStringEnTienda", &InterfaceManager::ponStringEnTiendaNoStatic);
  r.Method("SetLevel", &InterfaceManager::SetLevelNoStatic);
  r.Method("SetPorcentaje", &InterfaceManager::SetPorcentajeNoStatic);
  r.Method("SeSuperoElNivel", &InterfaceManager::SeSuperoElNivelNoStatic);
  r.Method("EmiteParticulas", &InterfaceManager::EmiteParticulasNoStatic);
  r.Method("SetSfxLvl", &InterfaceManager::SetSfxLvlNoStatic);
  r.Method("SetMusicLvl", &InterfaceManager::SetMusicLvlNoStatic);
  r.Method("SetInterfaceLvl", &InterfaceManager::SetInterfaceLvlNoStatic);
}

void InterfaceManager::Awake() {
  ClaimInstance(this);
  ControlVariables::OnPonNacimiento.Subscribe(this, [this](const DateTime& d) { rellenatexto(d); });
}

void InterfaceManager::OnDestroy() { ReleaseInstance(this); }

void InterfaceManager::SacarPanelNombre() { if (instance) instance->SacarPanelNombreNoStatic(); }
void InterfaceManager::ponStringEnBanner(const std::string& s) { if (instance) instance->ponStringEnBannerNoStatic(s); }
void InterfaceManager::ponStringEnTienda(const std::string& s) { if (instance) instance->ponStringEnTiendaNoStatic(s); }
void InterfaceManager::SetLevel(int n) { if (instance) instance->SetLevelNoStatic(n); }
void InterfaceManager::SetPorcentaje(float v) { if (instance) instance->SetPorcentajeNoStatic(v); }
void InterfaceManager::SeSuperoElNivel(int lev) { if (instance) instance->SeSuperoElNivelNoStatic(lev); }
void InterfaceManager::EmiteParticulas(int numero) { if (instance) instance->EmiteParticulasNoStatic(numero); }
void InterfaceManager::SetSfxLvl(float v) { if (instance) instance->SetSfxLvlNoStatic(v); }
void InterfaceManager::SetMusicLvl(float v) { if (instance) instance->SetMusicLvlNoStatic(v); }
void InterfaceManager::SetInterfaceLvl(float v) { if (instance) instance->SetInterfaceLvlNoStatic(v); }

void InterfaceManager::SacarPanelNombreNoStatic() { PanelNombre = true; }
void InterfaceManager::ponStringEnBannerNoStatic(std::string s) { BannerString = std::move(s); }
void InterfaceManager::ponStringEnTiendaNoStatic(std::string s) { BannerTiendaString = std::move(s); }
void InterfaceManager::SetLevelNoStatic(int n) { LevelText = LocalizationManager::GetText("Level") + " " + std::to_string(n); }
void InterfaceManager::SetPorcentajeNoStatic(float v) { barranivel = v; }
void InterfaceManager::SetSfxLvlNoStatic(float v) { NivelEfectos = EfectosSlider = v; }
void InterfaceManager::SetMusicLvlNoStatic(float v) { NivelMusica = MusicaSlider = v; }
void InterfaceManager::SetInterfaceLvlNoStatic(float v) { NivelInterfaz = InterfazSlider = v; }

void InterfaceManager::SeSuperoElNivelNoStatic(int lev) {
  // The poster names the level just completed.
  NivelSuperadoCartel = LocalizationManager::GetText("Level") + " " + std::to_string(lev - 1);
  NivelSuperadoVisible = true;
}

// Every call makes exactly one particle, whatever the amount.
void InterfaceManager::EmiteParticulasNoStatic(int) { ++particulasEmitidas; }

void InterfaceManager::rellenatexto(const DateTime& d) {
  textoNacimiento = fmt::format("{}  {:02}/{:02}/{:04}", LocalizationManager::GetText("Baby_was_born_on"),
                                d.Day(), d.Month(), d.Year());
}

}  // namespace mimbelu
