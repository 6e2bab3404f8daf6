/*
 * Breaks UTF-8 text into lines and places a quad for each drawn glyph and a caret for each code
 * point. Lines are measured in font pixels and scaled to local units by one factor. Drawing and
 * the preferred-size queries share one cached layout, so a reference returned by Layout changes
 * content when a later call uses other inputs.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/Font.h"

namespace mimbelu {

MIMBELU_REFLECT(Text) {
  r.Field("text", &Text::text);
  r.Field("fontSize", &Text::fontSize);
  r.Field("alignment", &Text::alignment);
  r.Field("lineSpacing", &Text::lineSpacing);
  r.Field("horizontalOverflow", &Text::horizontalOverflow);
  r.Field("verticalOverflow", &Text::verticalOverflow);
}

namespace {
struct Line {
  size_t begin, end;  // code point range, the line break excluded
  float width;        // pixels, trailing spaces excluded
};
bool IsSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
}  // namespace

const TextLayout& Text::Layout(const Rect& rect, float pixelScale) {
  // The factor k below undoes the rounding and the clamp: size 400 at scale 2 is rasterised at 512
  // instead of 800 but still measures 400 units.
  const int px = std::clamp(static_cast<int>(std::lround(fontSize * pixelScale)), 1, 512);
  // Everything the layout depends on must be compared here and stored below, or a stale layout is
  // returned. Colour and caret are left out because Populate applies them.
  if (cachedValid_ && cachedText_ == text && cachedSize_ == fontSize && cachedPixelSize_ == px &&
      cachedAlignment_ == alignment && cachedSpacing_ == lineSpacing && cachedWrap_ == horizontalOverflow &&
      cachedVertical_ == verticalOverflow && cachedRect_ == rect)
    return layout_;
  cachedValid_ = true;
  cachedText_ = text;
  cachedSize_ = fontSize;
  cachedPixelSize_ = px;
  cachedAlignment_ = alignment;
  cachedSpacing_ = lineSpacing;
  cachedWrap_ = horizontalOverflow;
  cachedVertical_ = verticalOverflow;
  cachedRect_ = rect;

  FontLibrary& font = FontLibrary::Get();
  const float k = fontSize > 0 ? static_cast<float>(fontSize) / px : 1.0f;  // local units per pixel
  const std::vector<uint32_t> cps = FontLibrary::DecodeUtf8(text);
  const size_t n = cps.size();
  std::vector<float> adv(n, 0.0f);
  for (size_t i = 0; i < n; ++i)
    if (cps[i] != '\n') adv[i] = font.GetGlyph(cps[i], px).advance;

  // Trailing spaces are dropped so they do not shift centred or right-aligned lines.
  auto widthOf = [&](size_t b, size_t e) {
    while (e > b && IsSpace(cps[e - 1])) --e;
    float w = 0;
    for (size_t i = b; i < e; ++i) w += adv[i];
    return w;
  };
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rect.width > 0;
  // The small slack keeps rounding from wrapping a line that fits exactly.
  const float maxWidth = rect.width / k + 0.01f;
  std::vector<Line> lines;
  size_t start = 0, lastSpace = SIZE_MAX;
  float x = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = cps[i];
    if (c == '\n') {
      lines.push_back({start, i, widthOf(start, i)});
      start = i + 1;
      x = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    // Requiring i > start gives every line at least one code point, so a very narrow rectangle
    // still makes progress. Spaces do not trigger a break and may hang past the edge.
    if (wrap && i > start && !IsSpace(c) && x + adv[i] > maxWidth) {
      if (lastSpace != SIZE_MAX) {
        lines.push_back({start, lastSpace, widthOf(start, lastSpace)});
        // The space at the break belongs to neither line. With unit advances and width 4, "aa bbb"
        // splits into "aa" and "bbb" on reaching the second b.
        start = lastSpace + 1;
      } else {
        lines.push_back({start, i, widthOf(start, i)});
        start = i;
      }
      lastSpace = SIZE_MAX;
      x = 0;
      // Measures again what was carried over to the new line.
      for (size_t j = start; j < i; ++j) x += adv[j];
    }
    if (IsSpace(c)) lastSpace = i;
    x += adv[i];
  }
  // Runs for empty text too, so there is at least one line and a caret has a height.
  lines.push_back({start, n, widthOf(start, n)});

  const FontMetrics m = font.Metrics(px);
  const float lineHeight = m.lineHeight() * lineSpacing * k;
  TextLayout& L = layout_;
  L.quads.clear();
  L.carets.assign(n + 1, glm::vec2(rect.x, rect.y));
  L.lineHeight = lineHeight;
  L.lineCount = static_cast<int>(lines.size());
  float widest = 0;
  for (const auto& l : lines) widest = std::max(widest, l.width * k);
  const float blockHeight = lines.size() * lineHeight;
  L.extent = {widest, blockHeight};

  // The enum runs row by row, three to a row: MiddleRight is 5, giving column 2 and row 1.
  const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  // y points up. Three lines of 20 centred in a height of 100 start 80 above the bottom edge.
  const float top = row == 0 ? rect.y + rect.height
                  : row == 1 ? rect.y + rect.height * 0.5f + blockHeight * 0.5f
                             : rect.y + blockHeight;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    const float lineTop = top - li * lineHeight;
    const float lineBottom = lineTop - lineHeight;
    const float baseline = lineTop - m.ascent * k;
    const float w = l.width * k;
    const float left = col == 0 ? rect.x : col == 1 ? rect.x + (rect.width - w) * 0.5f : rect.x + rect.width - w;
    // Half a pixel of overhang is allowed, and the first line is drawn even if it does not fit.
    // Hidden lines still get carets and count in the extent.
    const bool visible = verticalOverflow == VerticalWrapMode::Overflow || lineBottom >= rect.y - 0.5f * k || li == 0;
    float pen = 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      L.carets[i] = {left + pen * k, lineBottom};
      const Glyph& g = font.GetGlyph(cps[i], px);
      if (visible && g.page) {
        const glm::vec2 mn{left + (pen + g.offset.x) * k, baseline + g.offset.y * k};
        L.quads.push_back({mn, mn + g.size * k, g.uvMin, g.uvMax, g.page});
      }
      pen += adv[i];
    }
    // Covers the newline or space that ended the line. After a break between letters this index
    // also begins the next line, which overwrites it, so the caret shows there.
    L.carets[l.end] = {left + pen * k, lineBottom};
  }
  return L;
}

float Text::preferredWidth() {
  const auto saved = horizontalOverflow;
  horizontalOverflow = HorizontalWrapMode::Overflow;
  const float w = Layout({0, 0, 0, 0}, 1.0f).extent.x;
  horizontalOverflow = saved;
  // The shared layout now holds the unwrapped text in an empty rectangle, so the next call must
  // rebuild it.
  cachedValid_ = false;
  return w;
}

float Text::preferredHeight() {
  RectTransform* rt = rectTransform();
  // Measured at the current width, so wrapped lines add to the height.
  const Rect r = rt ? rt->rect() : Rect{};
  return Layout(r, 1.0f).extent.y;
}

void Text::Populate(UIQuads& q, const Rect& rect) {
  const TextLayout& L = Layout(rect, q.pixelScale());
  for (const auto& g : L.quads) q.Add(g.min, g.max, g.uvMin, g.uvMax, color, g.page);
  if (caretIndex >= 0 && !q.overrideColor && !L.carets.empty()) {
    // An index past the end draws the caret after the last code point.
    const glm::vec2 c = L.carets[std::min<size_t>(caretIndex, L.carets.size() - 1)];
    // At least 1.5 pixels wide at any scale; at scale 1, size 50 gives 3 units.
    const float w = std::max(1.5f / q.pixelScale(), fontSize * 0.06f);
    q.Add({c.x, c.y}, {c.x + w, c.y + L.lineHeight}, {0, 0}, {1, 1}, caretColor, nullptr);
  }
}

}  // namespace mimbelu
