#pragma once
// LocalizationManager: every text the player reads, by key, in the language in use.
//   {"type": "LocalizationManager", "languageFiles": ["lang/en", "lang/ja", ...]}
//   const std::string s = LocalizationManager::GetText("stars");        // "" for a missing key
//   LocalizationManager::OnCambioDeIdioma.Subscribe(this, [this] { CambioDeIdioma(); });
//   LocalizationManager::instance->SetCurrentID(7);   // the player picked a language
//
// A language file is XML: <Language ID="0" LANG="English"> whose child elements (any name)
// each hold one text, <Text key="stars">stars</Text>. The files are read once, when the manager
// is created; the language is the stored choice ("idioma"), else the system language.
// A file that is not well-formed, or lacks its ID or LANG, is logged (name and line) and left
// out; the others still load.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneInstance.h"
#include "engine/resources/TextAsset.h"

namespace mimbelu {

struct TextKeyValue {
  std::string key;
  std::string value;
};

struct Language {
  std::string languageString;  // the file's LANG
  int languageID = 0;          // the file's ID
  std::vector<TextKeyValue> textKeyValueList;  // in file order; the first of a key wins
};

// The first localization manager created stays the one the fronts use.
class LocalizationManager : public Component, public SceneInstance<LocalizationManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(LocalizationManager, Component)

  static Event<> OnCambioDeIdioma;

  int currentLanguageID = 0;
  std::vector<std::shared_ptr<TextAsset>> languageFiles;  // authored, one per language
  std::vector<Language> languages;                         // the files read, in the same order

  // The text of `key` in the current language; "" when no language of that ID has the key.
  static std::string GetText(const std::string& key);
  std::string GetTextNoStatic(const std::string& key) const;
  // Switches the language, stores the choice ("idioma"), flushes and tells every listener.
  void SetCurrentID(int id);

  // The language identifier of a system locale ("pt_BR.UTF-8" 6, "zh_TW" 3, "C" 0): the
  // language code before any territory, encoding or modifier; 0 for any language not played.
  static int LanguageIDForLocale(std::string_view locale);
  // The language code of an identifier ("en", "ja", ... "it"); "en" for an unknown one.
  static const char* LanguageCode(int id);

  // Reads one language file; false with "<name>:<line>: <why>" in `error` when it cannot be
  // used. `name` is what the messages call the file.
  static bool ParseLanguage(std::string_view xml, const std::string& name, Language& out, std::string& error);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
