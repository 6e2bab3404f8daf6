#include "engine/ui/RawImage.h"

#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(RawImage) { r.Field("texture", &RawImage::texture); }

void RawImage::Populate(UIQuads& q, const Rect& rect) {
  // The texture stands in for the sprite, so the image's stretching and aspect rules apply.
  if (texture) sprite = texture;
  Image::Populate(q, rect);
}

}  // namespace mimbelu
