/*
 * Keeps a settings button's background and caption in step with the sound or language state by
 * polling it. Awake finds the caption once; Update then asks Encendido each frame, paints the
 * background and writes the translated word. Without a caption only the colour changes.
 */
#include "ui/AjusteIndicador.h"

#include "audio/ConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"

namespace mimbelu {

MIMBELU_REFLECT(AjusteIndicador) {
  r.Field("ajuste", &AjusteIndicador::ajuste);
  r.Field("idioma", &AjusteIndicador::idioma);
  r.Field("fondo", &AjusteIndicador::fondo);
  r.Field("colorEncendido", &AjusteIndicador::colorEncendido);
  r.Field("colorApagado", &AjusteIndicador::colorApagado);
  r.Method("Encendido", &AjusteIndicador::Encendido);
}

void AjusteIndicador::Awake() {
  // texto_ stays empty here, which is what makes Update stop after the colour.
  if (ajuste == "idioma") return;  // a language button keeps its caption
  texto_ = GetComponent<Text>();
  if (!texto_) Log::Warning("AjusteIndicador: no text on its object to show the setting", this);
  // An unknown value is only reported; Encendido falls through to Musica() for it.
  if (ajuste != "musica" && ajuste != "efectos")
    Log::Warning("AjusteIndicador: \"" + ajuste + "\" is not musica, efectos or idioma; shown as music", this);
}

bool AjusteIndicador::Encendido() const {
  if (ajuste == "idioma") {
    // Without a localization manager no language counts as current, so the button takes the off
    // colour.
    const LocalizationManager* idiomas = LocalizationManager::instance;
    return idiomas && idiomas->currentLanguageID == idioma;
  }
  const ConfigManager* config = ConfigManager::instance;
  if (!config) return true;
  return ajuste == "efectos" ? config->Efectos() : config->Musica();
}

void AjusteIndicador::Update() {
  const bool on = Encendido();
  if (fondo) fondo->color = on ? colorEncendido : colorApagado;
  if (!texto_) return;
  // Looked up each frame: a language change shows at once, and the lookup is a short list scan.
  const std::string s = LocalizationManager::GetText(on ? "On" : "Off");
  if (texto_->text != s) texto_->text = s;
}

}  // namespace mimbelu
