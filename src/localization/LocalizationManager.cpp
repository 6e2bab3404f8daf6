/*
 * Loads the language files into key and text lists and answers lookups in the current language.
 * Awake picks the language, from the saved preference or else the system's locale, then parses
 * each file, leaving out those that fail. GetText searches the lists on every call, so a change of
 * language needs no reloading. SetCurrentID stores the choice, switches the font and then tells
 * the listeners. Identifiers are positions in the code table, and the files' ID attributes must
 * use the same numbers.
 */
#include "localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/StaticState.h"
#include "engine/platform/SystemLocale.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Xml.h"
#include "engine/ui/Font.h"

namespace mimbelu {

Event<> LocalizationManager::OnCambioDeIdioma;

// The event is static and outlives any one manager, so its listeners have to be cleared along with
// the other static state.
MIMBELU_STATIC_RESET(LocalizationManager) {
  LocalizationManager::OnCambioDeIdioma.Clear();
}

MIMBELU_REFLECT(LocalizationManager) {
  r.Field("currentLanguageID", &LocalizationManager::currentLanguageID);
  r.Field("languageFiles", &LocalizationManager::languageFiles);
  r.Method("SetCurrentID", &LocalizationManager::SetCurrentID);
  r.Method("GetText", &LocalizationManager::GetTextNoStatic);
}

namespace {
// The language codes of the identifiers, in identifier order.
constexpr const char* kCodes[] = {"en", "ja", "ko", "zh", "de", "fr", "pt", "es", "it"};

// The whole text has to be the number. "12x" fails because parsing stops before the end, and an
// empty text or a leading space fails outright.
bool ParseId(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

int LocalizationManager::LanguageIDForLocale(std::string_view locale) {
  // "pt_BR.UTF-8", "zh-Hant", "de_DE@euro": the language is what comes before any of these.
  std::string code;
  for (const char c : locale) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "pt_BR.UTF-8" is cut to "pt" and gives 6. The search starts at 1 because 0, English, is also
  // the answer for a code not in the table.
  for (int id = 1; id < static_cast<int>(std::size(kCodes)); ++id)
    if (code == kCodes[id]) return id;
  return 0;
}

const char* LocalizationManager::LanguageCode(int id) {
  // An identifier outside the table gets "en", so a stray saved value can't read past its end.
  return id >= 0 && id < static_cast<int>(std::size(kCodes)) ? kCodes[id] : kCodes[0];
}

// Returns false with a message giving the file's name and the place. By then `out` may already
// hold the identifier, so a caller should discard it on failure, as Awake does.
bool LocalizationManager::ParseLanguage(std::string_view xml, const std::string& name, Language& out,
                                        std::string& error) {
  XmlElement root;
  std::string why;
  if (!XmlElement::Parse(xml, root, why)) {
    error = fmt::format("{}:{} (not well-formed XML)", name, why);
    return false;
  }
  if (root.name != "Language") {
    error = fmt::format("{}:{}: the root element is <{}>, not <Language>", name, root.line, root.name);
    return false;
  }
  const std::string* id = root.Attribute("ID");
  const std::string* lang = root.Attribute("LANG");
  if (!id || !ParseId(*id, out.languageID)) {
    error = id ? fmt::format("{}:{}: ID \"{}\" is not a whole number", name, root.line, *id)
               : fmt::format("{}:{}: <Language> has no ID", name, root.line);
    return false;
  }
  if (!lang) {
    error = fmt::format("{}:{}: <Language> has no LANG", name, root.line);
    return false;
  }
  out.languageString = *lang;
  // Emptied first so that a reused `out` doesn't keep the entries of an earlier file.
  out.textKeyValueList.clear();
  out.textKeyValueList.reserve(root.children.size());
  for (XmlElement& entry : root.children) {
    auto key = std::find_if(entry.attributes.begin(), entry.attributes.end(),
                            [](const auto& a) { return a.first == "key"; });
    if (key == entry.attributes.end()) {
      // One entry without its key loses that entry, not the language.
      Log::Warning(fmt::format("language file {}:{}: <{}> has no key; left out", name, entry.line, entry.name));
      continue;
    }
    // The parsed tree is local and about to go, so its strings are moved out rather than copied.
    out.textKeyValueList.push_back({std::move(key->second), std::move(entry.text)});
  }
  return true;
}

void LocalizationManager::Awake() {
  ClaimInstance(this);
  // A language the player has chosen wins over the system's. The one taken from the locale is not
  // saved, so it is worked out again at each start until SetCurrentID stores a choice.
  if (Preferences::HasKey("idioma")) {
    currentLanguageID = Preferences::GetInt("idioma");
  } else {
    currentLanguageID = LanguageIDForLocale(SystemLocale::Get());
  }
  languages.clear();
  languages.reserve(languageFiles.size());
  for (const auto& file : languageFiles) {
    if (!file) continue;
    const std::string& name = file->file.empty() ? file->name : file->file;
    Language language;
    std::string error;
    if (!ParseLanguage(file->text, name, language, error)) {
      Log::Error("language file " + error + "; left out", this);
      // A bad file costs only its own texts; the remaining ones still load.
      continue;
    }
    languages.push_back(std::move(language));
  }
  FontLibrary::Get().SetLanguage(LanguageCode(currentLanguageID));
}

void LocalizationManager::OnDestroy() { ReleaseInstance(this); }

std::string LocalizationManager::GetText(const std::string& key) {
  return instance ? instance->GetTextNoStatic(key) : std::string();
}

// Files are searched in the order of languageFiles and the first match wins, so a key given twice
// shows its earlier text. A key found nowhere gives an empty string.
std::string LocalizationManager::GetTextNoStatic(const std::string& key) const {
  // A second file of the same identifier fills in the keys the first one lacks.
  for (const Language& language : languages) {
    if (language.languageID != currentLanguageID) continue;
    for (const TextKeyValue& entry : language.textKeyValueList)
      if (entry.key == key) return entry.value;
  }
  return {};
}

void LocalizationManager::SetCurrentID(int id) {
  currentLanguageID = id;
  Preferences::SetInt("idioma", id);
  Preferences::Save();
  FontLibrary::Get().SetLanguage(LanguageCode(id));
  // Raised last, so a listener that calls GetText from its handler already gets the new language,
  // with the font switched.
  OnCambioDeIdioma.Raise();
}

}  // namespace mimbelu
