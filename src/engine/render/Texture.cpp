/*
 * Stores an image as four bytes per pixel and converts to and from float colours. Resize and Apply
 * raise the version that tells the renderer to upload; SetPixel does not, so a batch of edits
 * needs one Apply at the end.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace mimbelu {
namespace {
// Clamping first keeps the result within a byte: 0.5 gives 127.5, rounded to 128, and 1.7 gives
// 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height) { Resize(width, height); }

std::shared_ptr<Texture> Texture::Solid(int width, int height, const Color& c) {
  auto t = std::make_shared<Texture>(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) t->SetPixel(x, y, c);
  return t;
}

std::shared_ptr<Texture> Texture::Clone() const {
  auto t = std::make_shared<Texture>();
  t->path = path;
  t->repeat = repeat;
  t->filter = filter;
  t->width_ = width_;
  t->height_ = height_;
  t->pixels_ = pixels_;
  return t;
}

void Texture::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
  Apply();
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0.0f);
  // Byte offset of the pixel: x = 1, y = 2 in a width of 4 gives (2 * 4 + 1) * 4 = 36.
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  return Color(pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f);
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

}  // namespace mimbelu
