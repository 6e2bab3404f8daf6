#pragma once
// The interface labels that follow the language: each sits on an object with a Text widget
// and shows the text of its `key`, again after every language change.
//
//   {"type": "LocalizationUIText", "key": "Choose_an_item"}
//   {"type": "LocalizationUITextAD", "key": "Watch_a_trailer_1"}  // every "1" is the reward
//   {"type": "LocalizationUITextBuy", "key": "Unlock_Now"}        // leaves a filled label alone
//
// LocalizationUITextAD shows the advert reward where its text has the character "1": 20 stars
// plus one for every advert watched (the stored "anunciosVistos").
// LocalizationUITextBuy is for labels that other code may fill first (a price): one that
// already shows a text when it starts is never touched; otherwise it fills the label and keeps
// it in step with the language for as long as the label shows what it put there or nothing.
// A label whose object has no Text widget logs a warning and does nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace mimbelu {

class Text;

class LocalizationUIText : public Component {
  MIMBELU_COMPONENT(LocalizationUIText, Component)

  std::string key;

  void Start() override;
  // On the language-change event.
  void CambioDeIdioma();

protected:
  // The widget, or null (warned about once).
  Text* Widget();

private:
  bool warned_ = false;
};

class LocalizationUITextAD : public LocalizationUIText {
  MIMBELU_COMPONENT(LocalizationUITextAD, LocalizationUIText)

  void Start() override;
  void CambioDeIdiomaAD();

  // 20 stars, plus the stored "anunciosVistos".
  static int64_t Recompensa();
  // `text` with every character "1" replaced by the decimal digits of `reward`.
  static std::string ConRecompensa(std::string_view text, int64_t reward);
};

class LocalizationUITextBuy : public LocalizationUIText {
  MIMBELU_COMPONENT(LocalizationUITextBuy, LocalizationUIText)

  void Start() override;
  void CambioDeIdiomaBuy();

private:
  std::string puesto_;  // the text this label last put in its widget
};

}  // namespace mimbelu
