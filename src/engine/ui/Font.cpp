/*
 * Finds the interface fonts on the system, rasterises glyphs on first use into shared atlas pages,
 * and decodes the UTF-8 text they are looked up from. GetGlyph is the main path: a miss in glyphs_
 * runs Load, then Rasterise picks a face, draws the bitmap and has Pack reserve its place on the
 * newest page. Load leaves either no font at all or DejaVu at index 0 with the CJK faces behind
 * it, and metrics, kerning and the glyph search count on that. The font queries call Load
 * themselves; Rasterise and Pack rely on it having run.
 */
#include "engine/ui/Font.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/Log.h"

namespace mimbelu {

namespace fs = std::filesystem;

namespace {
constexpr int kPageSize = 1024;
// Free pixels beyond a glyph's right and upper edge, so bilinear filtering doesn't pick up a
// neighbour.
constexpr int kPadding = 1;

// The first file of `names` found in the system font folders.
fs::path FindFont(const std::vector<std::string>& direct, const std::vector<std::string>& names) {
  std::error_code ec;
  for (const auto& p : direct)
    if (fs::is_regular_file(p, ec)) return p;
  std::vector<fs::path> dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME")) {
    dirs.emplace_back(fs::path(home) / ".local/share/fonts");
    dirs.emplace_back(fs::path(home) / ".fonts");
  }
  // The name is the outer loop, so a preferred file in any folder beats a later name in an earlier
  // one. The error code ends a broken walk instead of throwing.
  for (const auto& name : names)
    for (const auto& d : dirs) {
      if (!fs::is_directory(d, ec)) continue;
      for (auto it = fs::recursive_directory_iterator(d, fs::directory_options::skip_permission_denied, ec);
           !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == name) return it->path();
    }
  return {};
}
}  // namespace

// data must stay loaded and unmoved while info is in use, because stbtt_fontinfo points into it.
struct FontLibrary::LoadedFont {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  std::string file;
  std::string language;  // "" for the main font, else the CJK language it is drawn for
  int index = 0;         // face within a collection (.ttc)
  bool opened = false, failed = false;
  float Scale(int px) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px)); }
};

namespace {
// The CJK faces, each for the language whose forms it draws, with the Debian package that
// brings it. The first file found of each line is used.
struct CjkFace {
  const char* language;
  const char* package;
  std::vector<std::string> direct, names;
};
const std::vector<CjkFace>& CjkFaces() {
  static const std::vector<CjkFace> faces = {
      {"ja", "fonts-ipafont-gothic",
       {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"},
       {"ipag.ttf", "VL-Gothic-Regular.ttf"}},
      {"ko", "fonts-nanum", {"/usr/share/fonts/truetype/nanum/NanumGothic.ttf"}, {"NanumGothic.ttf", "UnDotum.ttf"}},
      {"zh", "fonts-wqy-microhei", {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
       {"wqy-microhei.ttc", "wqy-zenhei.ttc", "DroidSansFallbackFull.ttf"}},
  };
  return faces;
}

// 0 for no CJK preference, else 1 + the language's line in CjkFaces().
int OrderOf(std::string_view language) {
  // Only the first two letters count: "ja-JP" gives 1, "ko" 2, "zh-TW" 3 and "en" 0.
  const std::string_view code = language.substr(0, 2);
  const auto& faces = CjkFaces();
  for (size_t i = 0; i < faces.size(); ++i)
    if (code == faces[i].language) return static_cast<int>(i) + 1;
  return 0;
}
}  // namespace

struct FontLibrary::Packer {
  stbrp_context context{};
  std::vector<stbrp_node> nodes;
  void Reset() {
    // As many nodes as the page is wide lets stb_rect_pack place to the exact pixel. context
    // points into nodes, so the two must live together.
    nodes.assign(kPageSize, {});
    stbrp_init_target(&context, kPageSize, kPageSize, nodes.data(), static_cast<int>(nodes.size()));
  }
};

FontLibrary& FontLibrary::Get() {
  static FontLibrary lib;
  return lib;
}

FontLibrary::~FontLibrary() = default;

bool FontLibrary::Open(LoadedFont& f) {
  // One attempt per face: success and failure are both remembered, so a bad file is read and
  // logged once.
  if (f.opened || f.failed) return f.opened;
  std::ifstream in(f.file, std::ios::binary);
  f.data.assign(std::istreambuf_iterator<char>(in), {});
  const int offset = f.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.data.data(), f.index);
  if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
    Log::Error("interface font " + f.file + " could not be read");
    f.data.clear();
    f.failed = true;
    return false;
  }
  f.opened = true;
  return true;
}

void FontLibrary::Load() {
  if (loaded_) return;
  // Set before the work, so a missing font isn't searched for again on later calls.
  loaded_ = true;
  packer_ = std::make_unique<Packer>();
  const fs::path main = FindFont({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, {"DejaVuSans.ttf"});
  auto dejavu = std::make_unique<LoadedFont>();
  dejavu->file = main.string();
  if (main.empty() || !Open(*dejavu)) {
    Log::Error("interface font DejaVuSans.ttf not found (install fonts-dejavu-core); text is drawn as boxes");
    return;
  }
  fonts_.push_back(std::move(dejavu));
  std::string missing;
  for (const CjkFace& face : CjkFaces()) {
    const fs::path path = FindFont(face.direct, face.names);
    if (path.empty()) {
      missing += std::string(missing.empty() ? "" : " ") + face.package;
      continue;
    }
    // Only the path is kept; Rasterise opens the file when a character isn't in the faces tried
    // before it.
    auto f = std::make_unique<LoadedFont>();
    f->file = path.string();
    f->language = face.language;
    fonts_.push_back(std::move(f));
  }
  if (!missing.empty())
    Log::Warning("CJK interface fonts missing (install " + missing + "); " +
                 (fonts_.size() > 1 ? "another face draws those languages" : "their glyphs are drawn as boxes"));
}

// Cached glyphs stay: order_ is part of the GetGlyph key, so text in another language gets its own
// entries.
void FontLibrary::SetLanguage(std::string_view language) {
  language_ = std::string(language);
  order_ = OrderOf(language);
}

std::string FontLibrary::FontFile(int font) {
  Load();
  return font >= 0 && static_cast<size_t>(font) < fonts_.size() ? fonts_[font]->file : std::string();
}

bool FontLibrary::hasFont() {
  Load();
  return !fonts_.empty();
}
bool FontLibrary::hasFallback() {
  Load();
  return fonts_.size() > 1;
}

FontMetrics FontLibrary::Metrics(int px) {
  Load();
  FontMetrics m;
  if (fonts_.empty()) {
    m.ascent = px * 0.8f;
    m.descent = px * 0.2f;
    return m;
  }
  int a = 0, d = 0, g = 0;
  stbtt_GetFontVMetrics(&fonts_[0]->info, &a, &d, &g);
  const float s = fonts_[0]->Scale(px);
  m.ascent = a * s;
  m.descent = -d * s;
  m.lineGap = g * s;
  return m;
}

float FontLibrary::Kerning(uint32_t a, uint32_t b, int px) {
  Load();
  if (fonts_.empty()) return 0;
  const Glyph& ga = GetGlyph(a, px);
  const Glyph& gb = GetGlyph(b, px);
  // Kern data is read from face 0 only, so a pair with a glyph from another face gets none.
  if (ga.font != 0 || gb.font != 0) return 0;
  const auto& f = *fonts_[0];
  return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)) * f.Scale(px);
}

// At 16 px with order 1, 'A' (0x41) has the key 0x1001000041. Load is needed only on a miss, as a
// cached glyph shows it has run.
const Glyph& FontLibrary::GetGlyph(uint32_t cp, int px) {
  // Code points fit in 21 bits; the face order sits above them, so each order keeps its glyphs.
  const uint64_t key = (static_cast<uint64_t>(px) << 32) | (static_cast<uint64_t>(order_) << 24) | (cp & 0xFFFFFF);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Load();
  return Rasterise(key, cp, px);
}

// Reserves room for a w x h bitmap and returns its corner in x and y. The first attempt tries the
// newest page, the second adds one; older pages aren't searched again, so on success the place is
// on pages_.back(), where Rasterise writes. With the padding, the longest side that fits is 1023.
bool FontLibrary::Pack(int w, int h, int& x, int& y) {
  if (w + kPadding > kPageSize || h + kPadding > kPageSize) return false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (pages_.empty() || attempt == 1) {
      auto page = std::make_shared<Texture>(kPageSize, kPageSize);
      page->repeat = false;
      page->filter = true;
      page->path = "(interface font atlas)";
      // White with zero coverage, so bilinear filtering at glyph edges fades to transparent white.
      auto& px = page->pixels();
      for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 1] = px[i + 2] = 255, px[i + 3] = 0;
      pages_.push_back(page);
      packer_->Reset();
    }
    stbrp_rect r{};
    r.w = w + kPadding;
    r.h = h + kPadding;
    if (stbrp_pack_rects(&packer_->context, &r, 1) && r.was_packed) {
      x = r.x;
      y = r.y;
      return true;
    }
  }
  return false;
}

// Makes a glyph in one of three forms: from the first face that has it, as a bare advance for a
// space no face has, or as a box. The result is cached even when it has no bitmap or found no
// room, so the search isn't repeated; such a glyph keeps its advance but gets no page.
const Glyph& FontLibrary::Rasterise(uint64_t key, uint32_t cp, int px) {
  Glyph g;
  int w = 0, h = 0;
  std::vector<unsigned char> bitmap;  // rows top-down
  int fontIndex = -1, glyphIndex = 0;
  // DejaVu first, then the face of the language spoken, then the other CJK faces.
  std::vector<size_t> order;
  order.reserve(fonts_.size());
  if (!fonts_.empty()) order.push_back(0);
  const char* preferred = order_ > 0 ? CjkFaces()[order_ - 1].language : "";
  for (size_t i = 1; i < fonts_.size(); ++i)
    if (fonts_[i]->language == preferred) order.push_back(i);
  for (size_t i = 1; i < fonts_.size(); ++i)
    if (fonts_[i]->language != preferred) order.push_back(i);
  for (size_t i : order) {
    if (!Open(*fonts_[i])) continue;
    // Glyph index 0 means the face lacks the character, so the next one is tried.
    if (int gi = stbtt_FindGlyphIndex(&fonts_[i]->info, static_cast<int>(cp)); gi != 0) {
      fontIndex = static_cast<int>(i);
      glyphIndex = gi;
      break;
    }
  }
  const bool whitespace = cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
  if (fontIndex >= 0) {
    const auto& f = *fonts_[fontIndex];
    const float s = f.Scale(px);
    int adv = 0, lsb = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyphIndex, &adv, &lsb);
    stbtt_GetGlyphBitmapBox(&f.info, glyphIndex, s, s, &x0, &y0, &x1, &y1);
    g.advance = adv * s;
    g.font = fontIndex;
    w = x1 - x0;
    h = y1 - y0;
    if (w > 0 && h > 0) {
      bitmap.resize(static_cast<size_t>(w) * h);
      stbtt_MakeGlyphBitmap(&f.info, bitmap.data(), w, h, w, s, s, glyphIndex);
      // stb's box has y growing downwards from the baseline, while offset grows upwards. A 'g'
      // reaching 3 pixels below it has y1 = 3 and so offset y -3, its lower edge.
      g.offset = {static_cast<float>(x0), static_cast<float>(-y1)};
    }
  } else if (whitespace) {
    g.advance = px * (cp == 0x3000 ? 1.0f : 0.3f);
    g.font = 0;
  } else {
    // The missing-glyph box: a hollow rectangle half an em wide.
    w = std::max(3, px / 2);
    h = std::max(4, px * 7 / 10);
    const int t = std::max(1, px / 16);
    bitmap.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (x < t || y < t || x >= w - t || y >= h - t) bitmap[static_cast<size_t>(y) * w + x] = 255;
    g.offset = {px * 0.05f, 0.0f};
    g.advance = w + px * 0.1f;
  }
  int ax = 0, ay = 0;
  if (!bitmap.empty() && Pack(w, h, ax, ay)) {
    auto& page = pages_.back();
    auto& pixels = page->pixels();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Texture rows are bottom-up: the bitmap's top row goes to the highest atlas row.
        const size_t dst = (static_cast<size_t>(ay + (h - 1 - y)) * kPageSize + (ax + x)) * 4;
        pixels[dst + 3] = bitmap[static_cast<size_t>(y) * w + x];
      }
    page->Apply();
    g.page = page;
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.uvMin = {static_cast<float>(ax) / kPageSize, static_cast<float>(ay) / kPageSize};
    g.uvMax = {static_cast<float>(ax + w) / kPageSize, static_cast<float>(ay + h) / kPageSize};
  }
  return glyphs_.emplace(key, g).first->second;
}

std::vector<uint32_t> FontLibrary::DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length, 0 for a byte that can't start a sequence. C3 A9 has length
    // 2: 0xC3 & 0x1F is 3, which shifted by 6 and joined with 0x29 gives 0xE9.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      // Bad input costs one U+FFFD per byte skipped, so decoding resumes at the next valid lead
      // byte: a cut-off E3 81 at the end yields two.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

namespace {
// Length of the UTF-8 sequence starting at s[i], 1 for a stray byte.
size_t SequenceLength(std::string_view s, size_t i) {
  // Must split text exactly as DecodeUtf8 does, bad bytes included, or offsets and lengths would
  // stop matching its output.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  if (i + len > s.size()) return 1;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 1;
  return len;
}
}  // namespace

// Byte offset of the code point at index: in "aé", index 1 is at 1 and index 2 at 3. An index past
// the end gives s.size().
size_t FontLibrary::Utf8Offset(std::string_view s, size_t index) {
  size_t i = 0;
  for (size_t n = 0; n < index && i < s.size(); ++n) i += SequenceLength(s, i);
  return std::min(i, s.size());
}

size_t FontLibrary::Utf8Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(s, i)) ++n;
  return n;
}

}  // namespace mimbelu
