#pragma once
// RawImage: an image that shows any texture as it is, typically a render texture a camera draws
// into (the shop's 3D preview). Content binds both ends by the same resource path:
//   {"type": "RawImage", "texture": "rendertexture?name=tienda&width=512&height=512"}
//   {"type": "Camera", "cullingMask": 16384, "targetTexture": "rendertexture?name=tienda&width=512&height=512"}
// Without a texture it is a plain rectangle of `color`, like an Image without a sprite.
#include <memory>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

namespace mimbelu {

class RawImage : public Image {
  MIMBELU_COMPONENT(RawImage, Image)

  std::shared_ptr<RenderTexture> texture;

  void Populate(UIQuads& quads, const Rect& rect) override;
};

}  // namespace mimbelu
