#include "localization/LocalizationManager.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/Preferences.h"

namespace mimbelu {

Event<> LocalizationManager::OnCambioDeIdioma;

MIMBELU_STATIC_RESET(LocalizationManager) {
  LocalizationManager::OnCambioDeIdioma.Clear();
}

MIMBELU_REFLECT(LocalizationManager) {
  r.Field("currentLanguageID", &LocalizationManager::currentLanguageID);
  r.Method("SetCurrentID", &LocalizationManager::SetCurrentID);
}

void LocalizationManager::Awake() {
  ClaimInstance(this);
  if (Preferences::HasKey("idioma")) currentLanguageID = Preferences::GetInt("idioma");
}

void LocalizationManager::OnDestroy() { ReleaseInstance(this); }

std::string LocalizationManager::GetText(const std::string& key) {
  // No language files yet: the key stands in for its text.
  return key;
}

void LocalizationManager::SetCurrentID(int id) {
  currentLanguageID = id;
  Preferences::SetInt("idioma", id);
  Preferences::Save();
  OnCambioDeIdioma.Raise();
}

}  // namespace mimbelu
