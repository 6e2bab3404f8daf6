/*
 * Writes localized text into Text widgets, once at start and again on each language event. The
 * three labels share the key and the widget lookup, but each Start() subscribes its own refresh
 * and does not call the base Start(), so a derived label has one handler, not two. Subscribing
 * needs a widget at start: a label without one gets no later refresh.
 */
#include "localization/LocalizationUIText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"

namespace mimbelu {

MIMBELU_REFLECT(LocalizationUIText) {
  r.Field("key", &LocalizationUIText::key);
  r.Method("CambioDeIdioma", &LocalizationUIText::CambioDeIdioma);
}
MIMBELU_REFLECT(LocalizationUITextAD) {
  r.Method("CambioDeIdioma", &LocalizationUITextAD::CambioDeIdiomaAD);
}
MIMBELU_REFLECT(LocalizationUITextBuy) {
  r.Method("CambioDeIdioma", &LocalizationUITextBuy::CambioDeIdiomaBuy);
}

Text* LocalizationUIText::Widget() {
  Text* t = GetComponent<Text>();
  if (!t && !warned_) {
    warned_ = true;
    Log::Warning("localized label \"" + key + "\" has no Text widget on its object", this);
  }
  return t;
}

void LocalizationUIText::Start() {
  if (!Widget()) return;
  CambioDeIdioma();
  LocalizationManager::OnCambioDeIdioma.Subscribe(this, [this] { CambioDeIdioma(); });
}

void LocalizationUIText::CambioDeIdioma() {
  if (Text* t = Widget()) t->text = LocalizationManager::GetText(key);
}

// With no stored count the reward is 20; with 3 stored it is 23.
int64_t LocalizationUITextAD::Recompensa() {
  // Wide enough that no stored count can overflow it.
  return 20 + (Preferences::HasKey("anunciosVistos") ? int64_t{Preferences::GetInt("anunciosVistos")} : 0);
}

// Inserted digits are not scanned again: with a reward of 21, "1" becomes "21" and "10" becomes
// "210".
std::string LocalizationUITextAD::ConRecompensa(std::string_view text, int64_t reward) {
  const std::string digits = std::to_string(reward);
  std::string out;
  out.reserve(text.size() + digits.size());
  // '1' is one byte that never occurs inside a longer UTF-8 sequence.
  for (const char c : text) {
    if (c == '1') out += digits;
    else out += c;
  }
  return out;
}

void LocalizationUITextAD::Start() {
  if (!Widget()) return;
  CambioDeIdiomaAD();
  LocalizationManager::OnCambioDeIdioma.Subscribe(this, [this] { CambioDeIdiomaAD(); });
}

void LocalizationUITextAD::CambioDeIdiomaAD() {
  if (Text* t = Widget()) t->text = ConRecompensa(LocalizationManager::GetText(key), Recompensa());
}

void LocalizationUITextBuy::Start() {
  Text* t = Widget();
  // Returning before the subscription is what keeps a prefilled label out of later language
  // changes.
  if (!t || !t->text.empty()) return;
  CambioDeIdiomaBuy();
  LocalizationManager::OnCambioDeIdioma.Subscribe(this, [this] { CambioDeIdiomaBuy(); });
}

// Ownership is judged by comparing text: once this label has put "Unlock", a widget showing
// "Unlock" or nothing is rewritten, while one showing "0.99" is kept.
void LocalizationUITextBuy::CambioDeIdiomaBuy() {
  Text* t = Widget();
  // A text someone else put there since (a price) stays; our own follows the language.
  if (!t || (!t->text.empty() && t->text != puesto_)) return;
  t->text = LocalizationManager::GetText(key);
  puesto_ = t->text;
}

}  // namespace mimbelu
