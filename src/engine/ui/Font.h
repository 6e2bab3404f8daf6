#pragma once
// The interface font: DejaVu Sans from the system, with a CJK font (WenQuanYi Micro Hei) for
// the glyphs DejaVu lacks. Glyphs are rasterised with stb_truetype at the pixel size they are
// drawn at and packed (stb_rect_pack) into atlas textures (CPU pixels; the renderer uploads
// them). A code point no font has is drawn as a box; without any font file every glyph is a
// box (logged once).
//
//   FontLibrary& f = FontLibrary::Get();
//   const Glyph& g = f.GetGlyph(U'あ', 24);
//   FontMetrics m = f.Metrics(24);
// Fonts are looked up in the usual system font folders, never shipped with the game.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <glm/vec2.hpp>

#include "engine/render/Texture.h"

namespace mimbelu {

struct Glyph {
  std::shared_ptr<Texture> page;  // null for a glyph with no pixels (a space)
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};
  glm::vec2 offset{0.0f};  // bitmap's bottom-left from the pen position on the baseline, pixels
  glm::vec2 size{0.0f};    // bitmap size, pixels
  float advance = 0;       // pixels
  int font = -1;           // which font drew it (-1: the missing-glyph box)
};

struct FontMetrics {
  float ascent = 0;   // pixels above the baseline
  float descent = 0;  // pixels below it (positive)
  float lineGap = 0;
  float lineHeight() const { return ascent + descent + lineGap; }
};

class FontLibrary {
public:
  static FontLibrary& Get();
  ~FontLibrary();

  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
  FontMetrics Metrics(int pixelSize);
  float Kerning(uint32_t a, uint32_t b, int pixelSize);
  // True when the main font loaded (false: every glyph is a box).
  bool hasFont();
  bool hasFallback();
  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }

  // Decodes UTF-8; an invalid byte reads as U+FFFD.
  static std::vector<uint32_t> DecodeUtf8(std::string_view s);
  // Byte offset of code point `index` in `s` (s.size() past the end).
  static size_t Utf8Offset(std::string_view s, size_t index);
  static size_t Utf8Length(std::string_view s);

private:
  FontLibrary() = default;
  struct LoadedFont;
  void Load();
  const Glyph& Rasterise(uint64_t key, uint32_t codepoint, int pixelSize);
  bool Pack(int w, int h, int& x, int& y);

  bool loaded_ = false;
  std::vector<std::unique_ptr<LoadedFont>> fonts_;  // [0] DejaVu, [1] the CJK fallback
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<std::shared_ptr<Texture>> pages_;
  struct Packer;
  std::unique_ptr<Packer> packer_;
};

}  // namespace mimbelu
