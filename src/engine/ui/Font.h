#pragma once
// The interface font: DejaVu Sans from the system, with a face per CJK language for the glyphs
// DejaVu lacks: IPA Gothic for Japanese, Nanum Gothic for Korean, WenQuanYi Micro Hei for
// Chinese. Japanese, Chinese and Korean share many ideographs but draw some of them
// differently, so the face of the language being spoken is asked first (SetLanguage); the
// others fill in what it lacks. Glyphs are rasterised with stb_truetype at the pixel size they
// are drawn at and packed (stb_rect_pack) into atlas textures (CPU pixels; the renderer uploads
// them). A code point no font has is drawn as a box; without any font file every glyph is a
// box (logged once).
//
//   FontLibrary& f = FontLibrary::Get();
//   f.SetLanguage("ja");                       // "ja", "ko", "zh", anything else: no preference
//   const Glyph& g = f.GetGlyph(U'語', 24);    // from the Japanese face
//   FontMetrics m = f.Metrics(24);
// Fonts are looked up in the usual system font folders, never shipped with the game. A CJK face
// is read from disk only when a glyph first needs it, so Latin-only text never pays for one.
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
  // True when at least one CJK face is installed.
  bool hasFallback();
  // The language whose CJK face is asked first, as a language code ("ja", "zh_TW" and "zh"
  // count as their first two letters). Glyphs already drawn for another order are kept.
  void SetLanguage(std::string_view language);
  const std::string& language() const { return language_; }
  // The file a glyph's `font` index was read from ("" for -1 or an unknown index).
  std::string FontFile(int font);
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
  bool Open(LoadedFont& f);
  const Glyph& Rasterise(uint64_t key, uint32_t codepoint, int pixelSize);
  bool Pack(int w, int h, int& x, int& y);

  bool loaded_ = false;
  std::string language_;
  int order_ = 0;  // which CJK face is asked first: 0 none, else 1 + its language's line in Font.cpp's table
  // [0] DejaVu, then the CJK faces found (Japanese, Korean, Chinese), opened on first use.
  std::vector<std::unique_ptr<LoadedFont>> fonts_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<std::shared_ptr<Texture>> pages_;
  struct Packer;
  std::unique_ptr<Packer> packer_;
};

}  // namespace mimbelu
