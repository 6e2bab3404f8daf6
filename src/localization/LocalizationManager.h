#pragma once
// LocalizationManager: text lookup by key and the language-change event.
//   const std::string s = LocalizationManager::GetText("stars");
//   LocalizationManager::OnCambioDeIdioma.Subscribe(this, [this] { CambioDeIdioma(); });
//   LocalizationManager::instance->SetCurrentID(7);   // the player picked a language
// Until the language files are authored, GetText answers with the key itself, so every label
// shows something readable and tests can see which key was asked for.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

// The first localization manager created stays the one the fronts use.
class LocalizationManager : public Component, public SceneInstance<LocalizationManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(LocalizationManager, Component)

  static Event<> OnCambioDeIdioma;

  int currentLanguageID = 0;

  static std::string GetText(const std::string& key);
  // Switches the language, stores the choice ("idioma"), flushes and tells every listener.
  void SetCurrentID(int id);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
