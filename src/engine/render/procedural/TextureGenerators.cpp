/*
 * Paints small textures on the CPU, one texel at a time. Each generator allocates through New,
 * which keeps both sides at least one pixel, and hands Fill a lambda that turns a texel's u and v
 * into a colour; the solid colour goes straight to Texture::Solid. MakeFaceTexture is layered
 * instead: it takes a finished dirt texture, paints features over it and applies it a second time.
 * Randomness comes from integer seeds, so equal arguments give equal pixels. ParseHexColor stands
 * apart and turns text into a colour.
 */
#include "engine/render/procedural/TextureGenerators.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <stb/stb_perlin.h>

namespace mimbelu {
namespace {

// Cheap integer hash: the same seed always gives the same spots.
float Hash01(uint32_t x) {
  // Unsigned arithmetic wraps, so a large or negative seed is fine once converted. Zero stays zero
  // through each step, so Hash01(0) is exactly 0.
  x ^= x >> 16; x *= 0x7feb352dU; x ^= x >> 15; x *= 0x846ca68bU; x ^= x >> 16;
  // 24 bits is what a float holds exactly, so the result covers 0 to 1 with both ends reachable.
  return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// f is sampled at texel centres, so u and v never reach 0 or 1: a width of 4 gives u = 0.125,
// 0.375, 0.625 and 0.875. Apply waits until the last texel is written.
void Fill(Texture& t, const std::function<Color(float u, float v, int x, int y)>& f) {
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      t.SetPixel(x, y, f((x + 0.5f) / t.width(), (y + 0.5f) / t.height(), x, y));
  t.Apply();
}

std::shared_ptr<Texture> New(int w, int h) { return std::make_shared<Texture>(std::max(1, w), std::max(1, h)); }

// Eases from 0 at edge0 to 1 at edge1, flat at both ends; a quarter of the way gives 0.156. The
// edges must differ, since their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Signed distance-ish coverage of each icon shape at p in -1..1 (1 inside, 0 outside).
float IconCoverage(const std::string& shape, glm::vec2 p) {
  const float aa = 0.04f;
  // d is negative inside a shape and positive outside. Coverage is 1 up to -0.04, 0.5 on the
  // outline and 0 from 0.04, a soft edge measured in icon units and not in pixels.
  auto inside = [&](float d) { return 1.0f - Smooth(-aa, aa, d); };
  const float r = glm::length(p);
  const float a = std::atan2(p.y, p.x);
  if (shape == "star") {
    // The absolute value taken below makes the pattern repeat every 72 degrees, and it also hides
    // the sign flip where atan2 jumps from pi to -pi. The outline radius swings between 0.45 and
    // 0.85.
    const float k = std::cos(2.5f * (a - 1.5707963f));  // five points, one straight up
    return inside(r - (0.45f + 0.4f * std::pow(std::abs(k), 3.0f)));
  }
  if (shape == "heart") {
    const glm::vec2 q(p.x * 1.15f, p.y * 1.15f + 0.25f);
    // The sign tells inside from outside, but the value is no distance, so it can't go through
    // inside() and the heart gets a hard edge.
    const float v = std::pow(q.x * q.x + q.y * q.y - 0.6f, 3.0f) - q.x * q.x * q.y * q.y * q.y;
    return v < 0 ? 1.0f : 0.0f;
  }
  if (shape == "drop") {
    const float d = r - 0.55f;
    // Above the centre a wedge narrows to a point at y = 0.85. At y = 0 its half width is 0.85 *
    // 0.65 = 0.5525, close to the disc's 0.55, so the two join without a step.
    const float tip = p.y > 0 ? std::abs(p.x) - (0.85f - p.y) * 0.65f : d;
    return inside(std::min(d, p.y > 0 ? std::max(tip, -p.y) : d));
  }
  // Among these distances min joins two shapes and max keeps their overlap, so a plus is two bars,
  // each the overlap of a width and a length limit.
  if (shape == "plus") return inside(std::min(std::max(std::abs(p.x) - 0.2f, std::abs(p.y) - 0.75f),
                                              std::max(std::abs(p.y) - 0.2f, std::abs(p.x) - 0.75f)));
  if (shape == "cross") {
    const glm::vec2 q((p.x + p.y) * 0.7071f, (p.x - p.y) * 0.7071f);
    return IconCoverage("plus", q);
  }
  if (shape == "square") return inside(std::max(std::abs(p.x), std::abs(p.y)) - 0.7f);
  if (shape == "triangle") return inside(std::max(-p.y - 0.6f, std::abs(p.x) * 1.7f + p.y - 0.8f));
  // Negating the second disc's distance inside max cuts that disc out of the first, which leaves
  // the crescent.
  if (shape == "moon") return inside(std::max(r - 0.75f, -(glm::length(p - glm::vec2(0.35f, 0.2f)) - 0.6f)));
  if (shape == "bolt") {
    const float zig = p.x - 0.3f * std::sin(p.y * 4.0f);
    return inside(std::max(std::abs(zig) - 0.18f, std::abs(p.y) - 0.85f));
  }
  return inside(r - 0.75f);  // circle, and anything unknown
}

}  // namespace

bool ParseHexColor(const std::string& text, Color& out) {
  std::string s = text;
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) return false;
  // Starts opaque, so six digits leave alpha at 1. The caller's out is written only after the
  // whole text has parsed.
  Color c(1.0f);
  for (size_t i = 0; i < s.size(); i += 2) {
    const std::string byte = s.substr(i, 2);
    // Checked before stoi, which would accept a sign or a space and throw when it finds no digits.
    // The casts matter because isxdigit is undefined for negative char values.
    if (!std::isxdigit(static_cast<unsigned char>(byte[0])) || !std::isxdigit(static_cast<unsigned char>(byte[1]))) return false;
    c[static_cast<int>(i / 2)] = static_cast<float>(std::stoi(byte, nullptr, 16)) / 255.0f;
  }
  out = c;
  return true;
}

std::shared_ptr<Texture> MakeSolidTexture(int w, int h, const Color& c) { return Texture::Solid(std::max(1, w), std::max(1, h), c); }

std::shared_ptr<Texture> MakeNoiseTexture(int w, int h, const Color& a, const Color& b, float scale, int seed) {
  auto t = New(w, h);
  // The noise period must be a whole number for opposite edges to meet, so a scale of 6.9 acts as
  // 6 and anything below 1 as 1.
  const int wrap = std::max(1, static_cast<int>(scale));
  Fill(*t, [&](float u, float v, int, int) {
    // Wrapping noise so the texture tiles.
    const float n = stb_perlin_noise3_wrap_nonpow2(u * wrap, v * wrap, static_cast<float>(seed) * 0.37f, wrap, wrap, 1024, 0);
    const float n2 = stb_perlin_noise3_wrap_nonpow2(u * wrap * 2, v * wrap * 2, seed * 0.37f + 5.1f, wrap * 2, wrap * 2, 1024, 0);
    // No noise gives an even mix of 0.5. The factor 1.4 stretches the contrast, so n = n2 = 0.5
    // gives 0.85, and the clamp catches what the stretch pushes out of range.
    const float k = std::clamp(0.5f + 0.5f * (n * 0.7f + n2 * 0.3f) * 1.4f, 0.0f, 1.0f);
    return glm::mix(a, b, k);
  });
  return t;
}

std::shared_ptr<Texture> MakeDirtTexture(int w, int h, const Color& base, int stage, int stages, int seed) {
  auto t = New(w, h);
  // stages is fixed first because it bounds stage. Stage 2 of 4 then gives amount 2/3 and 20
  // spots, and the dirtiest stage is stages - 1.
  stages = std::max(1, stages);
  stage = std::clamp(stage, 0, stages - 1);
  const float amount = stages > 1 ? static_cast<float>(stage) / (stages - 1) : 0.0f;
  const Color mud(0.36f, 0.25f, 0.14f, 1.0f);
  const int spots = stage * 10;
  struct Spot { glm::vec2 c; float r; };
  std::vector<Spot> list;
  // Each spot depends on the seed and its own index, not on the stage, so a later stage keeps the
  // earlier spots in place and adds ten more.
  for (int i = 0; i < spots; ++i)
    list.push_back({{Hash01(seed * 7919u + i * 3u), Hash01(seed * 104729u + i * 3u + 1)},
                    0.03f + 0.07f * Hash01(seed * 13u + i * 3u + 2)});
  Fill(*t, [&](float u, float v, int, int) {
    float dirt = 0;
    for (const auto& s : list) {
      glm::vec2 d = glm::abs(glm::vec2(u, v) - s.c);
      d = glm::min(d, 1.0f - d);  // tiles
      // The strongest spot wins instead of summing, so overlaps don't darken further. A spot is
      // full up to 60% of its radius and fades out at the rim.
      dirt = std::max(dirt, 1.0f - Smooth(s.r * 0.6f, s.r, glm::length(d)));
    }
    const float grime = amount * 0.25f * (0.5f + 0.5f * stb_perlin_noise3(u * 8, v * 8, seed * 0.1f, 0, 0, 0));
    Color c = glm::mix(base, mud, std::clamp(dirt * 0.85f + grime, 0.0f, 1.0f));
    // mud is opaque, so mixing would raise the alpha of a see-through base; the base's own alpha
    // is put back.
    c.a = base.a;
    return c;
  });
  return t;
}

std::shared_ptr<Texture> MakeStripesTexture(int w, int h, const Color& a, const Color& b, int count, bool vertical) {
  auto t = New(w, h);
  count = std::max(1, count);
  Fill(*t, [&](float u, float v, int, int) {
    const float x = (vertical ? u : v) * count;
    // count is the number of a and b pairs, so 4 gives 8 bands. With u = 0.3, x is 1.2 and the
    // band is 2, which is even and takes a.
    return (static_cast<int>(std::floor(x * 2)) % 2 == 0) ? a : b;
  });
  return t;
}

std::shared_ptr<Texture> MakeDotsTexture(int w, int h, const Color& background, const Color& dot, int count, float radius) {
  auto t = New(w, h);
  count = std::max(1, count);
  Fill(*t, [&](float u, float v, int, int) {
    // A staggered grid: odd rows shift half a cell.
    const float row = std::floor(v * count);
    const float shift = static_cast<int>(row) % 2 ? 0.5f : 0.0f;
    const glm::vec2 cell(std::fmod(u * count + shift, 1.0f), std::fmod(v * count, 1.0f));
    // The distance is measured in cells, so a radius of 0.5 reaches the cell's border whatever
    // count is.
    const float k = 1.0f - Smooth(radius * 0.85f, radius, glm::length(cell - glm::vec2(0.5f)));
    return glm::mix(background, dot, k);
  });
  return t;
}

std::shared_ptr<Texture> MakeIconTexture(int size, const std::string& shape, const Color& color, const Color& background) {
  auto t = New(size, size);
  t->repeat = false;
  Fill(*t, [&](float u, float v, int, int) {
    const float k = IconCoverage(shape, {u * 2 - 1, v * 2 - 1});
    return glm::mix(background, color, k);
  });
  return t;
}

std::shared_ptr<Texture> MakeFaceTexture(int size, const Color& skin, int stage, int stages) {
  // The fixed seed puts the dirt in the same places on each face; the features below are painted
  // over it.
  auto t = MakeDirtTexture(size, size, skin, stage, stages, 31);
  t->repeat = false;
  const Color eye(0.12f, 0.09f, 0.08f, 1), white(1, 1, 1, 1), cheek(0.95f, 0.55f, 0.55f, 1), mouth(0.75f, 0.3f, 0.32f, 1);
  // The face occupies the front of the head: u 0.15..0.35 around the sphere's +Z side.
  auto& px = t->pixels();
  (void)px;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const glm::vec2 p((x + 0.5f) / size, (y + 0.5f) / size);
      Color c = t->GetPixel(x, y);
      auto disc = [&](glm::vec2 centre, glm::vec2 r) { return glm::length((p - centre) / r); };
      // Order matters: the highlight must follow the eye it sits on. The cheek is blended at 60%,
      // so dirt beneath it still shows through.
      for (float ex : {0.42f, 0.58f}) {
        if (disc({ex, 0.56f}, {0.035f, 0.05f}) < 1) c = eye;
        if (disc({ex + 0.01f, 0.575f}, {0.01f, 0.014f}) < 1) c = white;
        if (disc({ex + (ex < 0.5f ? -0.03f : 0.03f), 0.46f}, {0.045f, 0.03f}) < 1) c = glm::mix(c, cheek, 0.6f);
      }
      const float m = disc({0.5f, 0.43f}, {0.07f, 0.04f});
      // Keeping just the lower half of the ellipse turns it into a smile.
      if (m < 1 && p.y < 0.43f) c = mouth;
      t->SetPixel(x, y, c);
    }
  t->Apply();
  return t;
}

}  // namespace mimbelu
