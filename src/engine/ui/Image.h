#pragma once
// Image: a sprite (any Texture: a file, an inline solid colour, or a procedural icon such as
// "procedural/icon?shape=star") tinted by `color`; with no sprite, a plain coloured rectangle.
//
//   {"type": "Image", "sprite": "procedural/icon?shape=heart", "color": [1, 0.3, 0.4, 1]}
//   image->sprite = Resources::Load<Texture>(record.iconitoSprite);
// Types ("imageType" in prefabs): Simple stretches the sprite (optionally keeping its aspect), Sliced keeps `border`
// pixels of each edge unstretched (panels with rounded corners), Filled shows `fillAmount` of it
// horizontally or vertically from `fillOrigin`.
#include <memory>
#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"

namespace mimbelu {

class Image : public Graphic {
  MIMBELU_COMPONENT(Image, Graphic)

  enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1 };

  std::shared_ptr<Texture> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  glm::vec4 border{0.0f};          // left, bottom, right, top, in sprite pixels (Sliced)
  float pixelsPerUnit = 1.0f;      // sprite pixels per canvas unit (Sliced borders)
  glm::vec4 uvRect{0, 0, 1, 1};    // x, y, width, height of the sprite part shown
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;              // 0 left/bottom, 1 right/top
  float fillAmount = 1.0f;

  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();
  void Populate(UIQuads& quads, const Rect& rect) override;
};

}  // namespace mimbelu
