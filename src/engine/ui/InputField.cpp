/*
 * Edits one line of UTF-8 text while the field holds focus. The text is stored as bytes but the
 * caret counts code points, so each edit converts the caret to byte offsets first. Edits that
 * alter the text end in Changed, which updates the visible text, caret and placeholder before
 * listeners hear of it. Focus starts and ends in ActivateInputField and DeactivateInputField,
 * which also keep the shared count behind TextInputWanted, and Update reads the keyboard only in
 * between.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/Font.h"
#include "engine/ui/UIEventReflect.h"

namespace mimbelu {

MIMBELU_REFLECT(InputField) {
  r.Field("textComponent", &InputField::textComponent);
  r.Field("placeholder", &InputField::placeholder);
  r.Field("characterLimit", &InputField::characterLimit);
  r.Field("caretBlinkRate", &InputField::caretBlinkRate);
  r.Property("text", &InputField::GetText, &InputField::SetText);
  r.Field("onValueChanged", &InputField::onValueChanged);
  r.Field("onEndEdit", &InputField::onEndEdit);
  r.Method("ActivateInputField", &InputField::ActivateInputField);
  r.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

namespace {
// Changes only together with a field's focused_ flag, so it equals the number of focused fields.
int g_focusedFields = 0;
// Seconds a key is held before it first repeats, then seconds between repeats.
constexpr float kRepeatDelay = 0.5f, kRepeatRate = 0.05f;
}  // namespace

bool TextInputWanted() { return g_focusedFields > 0; }

// Cuts the text to the limit on a character boundary and pulls the caret back inside it. Setting
// the text it already has raises no event, so a listener may write the same text back without
// looping.
void InputField::SetText(const std::string& t) {
  std::string s = t;
  if (characterLimit > 0 && FontLibrary::Utf8Length(s) > static_cast<size_t>(characterLimit))
    s.resize(FontLibrary::Utf8Offset(s, characterLimit));
  if (s == text_) {
    Refresh();
    return;
  }
  text_ = s;
  caret_ = std::min(caret_, static_cast<int>(FontLibrary::Utf8Length(text_)));
  Changed();
}

void InputField::SetCaretPosition(int p) {
  caret_ = std::clamp(p, 0, static_cast<int>(FontLibrary::Utf8Length(text_)));
  blink_ = 0;
  Refresh();
}

void InputField::Changed() {
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
  if (Text* t = textComponent.Get()) {
    t->text = text_;
    // An index of -1 hides the caret. At a rate of 0.85 the cycle lasts about 1.18 seconds and the
    // caret shows for the first half; a rate of zero or less keeps it steady.
    t->caretIndex = focused_ && (caretBlinkRate <= 0 || blink_ < 0.5f / caretBlinkRate) ? caret_ : -1;
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::Insert(const std::string& utf8) {
  std::string add;
  // Control characters never enter the text; line breaks end a one-line edit elsewhere.
  for (uint32_t cp : FontLibrary::DecodeUtf8(utf8)) {
    if (cp < 0x20 || cp == 0x7F) continue;
    const size_t len = FontLibrary::Utf8Length(text_) + FontLibrary::Utf8Length(add);
    // Characters already accepted in this call count too, so a long paste is cut at the limit and
    // its beginning is kept.
    if (characterLimit > 0 && len >= static_cast<size_t>(characterLimit)) break;
    char buf[4];
    int n = 0;
    // Encodes the code point back to UTF-8, one to four bytes. U+00F1 takes the second branch and
    // gives 0xC3 0xB1.
    if (cp < 0x80) buf[n++] = static_cast<char>(cp);
    else if (cp < 0x800) buf[n++] = static_cast<char>(0xC0 | (cp >> 6)), buf[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    else if (cp < 0x10000) {
      buf[n++] = static_cast<char>(0xE0 | (cp >> 12));
      buf[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      buf[n++] = static_cast<char>(0xF0 | (cp >> 18));
      buf[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      buf[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      buf[n++] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    add.append(buf, n);
  }
  if (add.empty()) return;
  const size_t at = FontLibrary::Utf8Offset(text_, caret_);
  text_.insert(at, add);
  caret_ += static_cast<int>(FontLibrary::Utf8Length(add));
  blink_ = 0;
  Changed();
}

void InputField::Backspace() {
  if (caret_ <= 0) return;
  // Erases the whole byte range of the character before the caret, which may be up to four bytes.
  const size_t from = FontLibrary::Utf8Offset(text_, caret_ - 1), to = FontLibrary::Utf8Offset(text_, caret_);
  text_.erase(from, to - from);
  --caret_;
  blink_ = 0;
  Changed();
}

void InputField::DeleteForward() {
  if (caret_ >= static_cast<int>(FontLibrary::Utf8Length(text_))) return;
  const size_t from = FontLibrary::Utf8Offset(text_, caret_), to = FontLibrary::Utf8Offset(text_, caret_ + 1);
  text_.erase(from, to - from);
  blink_ = 0;
  Changed();
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  ++g_focusedFields;
  caret_ = static_cast<int>(FontLibrary::Utf8Length(text_));
  blink_ = 0;
  // Key hold times left from an earlier edit must not count towards a repeat in this one.
  std::fill(std::begin(held_), std::end(held_), 0.0f);
  Refresh();
}

void InputField::DeactivateInputField() {
  // Makes repeated calls harmless: Return, deselection and disabling can all arrive here, yet
  // onEndEdit fires once per edit.
  if (!focused_) return;
  focused_ = false;
  --g_focusedFields;
  Refresh();
  onEndEdit.Invoke(text_);
}

void InputField::Start() { Refresh(); }

void InputField::OnDisable() {
  // Ends the edit first, so a field disabled in mid-edit still leaves the focus count.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) ActivateInputField();
}
void InputField::OnSelect(BaseEventData& e) {
  Selectable::OnSelect(e);
  ActivateInputField();
}
void InputField::OnDeselect(BaseEventData& e) {
  Selectable::OnDeselect(e);
  DeactivateInputField();
}

// A held key acts when pressed, then repeats after a short delay.
bool InputField::KeyRepeat(int key, float dt) {
  const Key k = static_cast<Key>(key);
  if (Input::GetKeyDown(k)) {
    held_[key] = 0;
    return true;
  }
  if (!Input::GetKey(k)) {
    held_[key] = 0;
    return false;
  }
  const float before = held_[key];
  held_[key] += dt;
  if (held_[key] < kRepeatDelay) return false;
  // Time past the delay is divided into 0.05 second slots, and a new slot means a repeat: going
  // from 0.54 to 0.56 enters slot 1. The second test catches the first repeat, as 0.49 and 0.51
  // both truncate to slot 0. A slow frame that spans several slots still gives one repeat.
  return static_cast<int>((held_[key] - kRepeatDelay) / kRepeatRate) != static_cast<int>((before - kRepeatDelay) / kRepeatRate) ||
         before < kRepeatDelay;
}

void InputField::Update() {
  if (!focused_) return;
  const float dt = scene().time().deltaTime;
  blink_ += dt;
  if (caretBlinkRate > 0 && blink_ >= 1.0f / caretBlinkRate) blink_ = 0;
  if (!Input::inputString().empty()) Insert(Input::inputString());
  if (KeyRepeat(static_cast<int>(Key::Backspace), dt)) Backspace();
  if (KeyRepeat(static_cast<int>(Key::Delete), dt)) DeleteForward();
  if (KeyRepeat(static_cast<int>(Key::Left), dt)) SetCaretPosition(caret_ - 1);
  if (KeyRepeat(static_cast<int>(Key::Right), dt)) SetCaretPosition(caret_ + 1);
  if (Input::GetKeyDown(Key::Home)) SetCaretPosition(0);
  if (Input::GetKeyDown(Key::End)) SetCaretPosition(static_cast<int>(FontLibrary::Utf8Length(text_)));
  if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Escape)) {
    DeactivateInputField();
    // An onEndEdit listener may have selected something else by now; that selection is left alone.
    if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == &gameObject())
      es->SetSelectedGameObject(nullptr);
    return;
  }
  // Needed even without an edit, since the blink time alone can show or hide the caret.
  Refresh();
}

}  // namespace mimbelu
