#pragma once
// Texture: RGBA8 pixels on the CPU side; the renderer uploads them when `version` changes.
//   auto t = Texture::Solid(4, 4, {1, 0, 0, 1});
//   t->SetPixel(0, 0, {0, 1, 0, 1}); t->Apply();
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace mimbelu {

class Texture : public Asset {
public:
  Texture() = default;
  Texture(int width, int height);
  static std::shared_ptr<Texture> Solid(int width, int height, const Color& c);
  // A copy to paint on without touching the original (pixels, size, wrap, filter and resource
  // path); it gets its own upload.
  std::shared_ptr<Texture> Clone() const;

  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<uint8_t>& pixels() { return pixels_; }  // RGBA8, rows bottom-up
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  void Resize(int width, int height);
  // Marks the pixels changed so the renderer uploads them again.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  bool repeat = true;   // wrap mode: repeat (true) or clamp
  bool filter = true;   // bilinear (true) or nearest

  // Renderer-owned handle of the uploaded copy.
  mutable uint32_t gpuHandle = 0;
  mutable uint64_t gpuVersion = 0;

private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

}  // namespace mimbelu
