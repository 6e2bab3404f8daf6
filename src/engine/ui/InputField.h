#pragma once
// InputField: a one-line text entry. Clicking it gives it the keyboard (it becomes the selected
// object); typed text (SDL text input, UTF-8) goes in at the caret; Backspace and Delete remove
// whole characters, Left/Right/Home/End move the caret; Return or selecting something else ends
// the edit (onEndEdit).
//
//   {"type": "InputField", "textComponent": "Text", "placeholder": "Placeholder", "characterLimit": 12}
//   std::string name = field->text();
// characterLimit counts characters (code points), not bytes; 0 is unlimited.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace mimbelu {

class InputField : public Selectable, public IPointerClickHandler {
  MIMBELU_COMPONENT(InputField, Selectable)

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;
  float caretBlinkRate = 0.85f;
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int p);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  // Editing steps (what typing and the keys do; public for the runner and tests).
  void Insert(const std::string& utf8);
  void Backspace();
  void DeleteForward();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

  std::string GetText() const { return text_; }

private:
  void Changed();
  void Refresh();
  bool KeyRepeat(int key, float dt);
  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
  float blink_ = 0;
  float held_[16] = {};
};

// Whether some input field wants typed text (the platform turns SDL text input on for it).
bool TextInputWanted();

}  // namespace mimbelu
