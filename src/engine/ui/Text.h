#pragma once
// Text: a UTF-8 label laid out in its rectangle.
//
//   text->text = "Level 3";  text->fontSize = 24;  text->alignment = TextAnchor::MiddleCenter;
//   {"type": "Text", "text": "Hola\nmundo", "fontSize": 28, "alignment": 4, "color": [1,1,1,1]}
// Lines break at "\n" and, with horizontalOverflow Wrap, at spaces (a word wider than the
// rectangle breaks between letters; CJK text, which has no spaces, breaks anywhere). With
// verticalOverflow Truncate, lines that do not fit below the rectangle are not drawn.
// Glyphs come from FontLibrary at the pixel size the text is drawn at, so a scaled canvas stays
// sharp. The layout is cached until the text, its style or its rectangle changes.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace mimbelu {

enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextLayout {
  struct Quad {
    glm::vec2 min, max, uvMin, uvMax;
    std::shared_ptr<Texture> page;
  };
  std::vector<Quad> quads;          // local units
  std::vector<glm::vec2> carets;    // caret foot (x, line bottom) before each code point, and at the end
  float lineHeight = 0;
  int lineCount = 0;
  glm::vec2 extent{0.0f};           // width of the widest line, height of all lines
};

class Text : public Graphic {
  MIMBELU_COMPONENT(Text, Graphic)

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;

  // A caret drawn before code point `caretIndex` (-1: none); set by InputField.
  int caretIndex = -1;
  Color caretColor{0.1f, 0.1f, 0.1f, 1.0f};

  // Width and height the text needs unwrapped (local units).
  float preferredWidth();
  float preferredHeight();
  // The layout for the current rectangle at a pixel scale (1 = one pixel per unit).
  const TextLayout& Layout(const Rect& rect, float pixelScale);

  void Populate(UIQuads& quads, const Rect& rect) override;

private:
  TextLayout layout_;
  std::string cachedText_;
  int cachedSize_ = -1;
  int cachedPixelSize_ = -1;
  TextAnchor cachedAlignment_{};
  float cachedSpacing_ = 0;
  HorizontalWrapMode cachedWrap_{};
  VerticalWrapMode cachedVertical_{};
  Rect cachedRect_{};
  bool cachedValid_ = false;
};

}  // namespace mimbelu
