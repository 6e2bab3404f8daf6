#include "services/Loader.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemLocale.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/SceneLoad.h"
#include "engine/resources/TextAsset.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"

namespace mimbelu {

MIMBELU_REFLECT(Loader) {
  r.Field("barra", &Loader::barra);
  r.Field("texto", &Loader::texto);
  r.Field("textKey", &Loader::textKey);
  r.Field("languageFiles", &Loader::languageFiles);
}

void Loader::Start() {
  ShowText();
  loadOp = SceneLoad::LoadSceneAsync(kMainScene);
  Update();
}

void Loader::Update() {
  if (loadOp && barra) barra->SetValue(loadOp->progress() * 100.0f);
  // The game's quit key (the phone's back button) works here too: a player who leaves while it
  // loads is not kept waiting, and nothing of the half-loaded game runs.
  if (Input::GetKeyDown(Key::Escape)) Application::Quit();
}

void Loader::ShowText() {
  const int id = Preferences::HasKey("idioma") ? Preferences::GetInt("idioma")
                                               : LocalizationManager::LanguageIDForLocale(SystemLocale::Get());
  // The glyphs of the player's script (the CJK fonts) before the label is laid out.
  FontLibrary::Get().SetLanguage(LocalizationManager::LanguageCode(id));
  if (!texto) return;
  for (const auto& file : languageFiles) {
    if (!file) continue;
    Language language;
    std::string error;
    if (!LocalizationManager::ParseLanguage(file->text, file->file.empty() ? file->name : file->file, language,
                                            error)) {
      Log::Warning("loading screen: language file " + error + "; left out", this);
      continue;
    }
    if (language.languageID != id) continue;
    for (const TextKeyValue& entry : language.textKeyValueList)
      if (entry.key == textKey) {
        texto->text = entry.value;
        return;
      }
  }
}

}  // namespace mimbelu
