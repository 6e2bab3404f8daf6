// Render textures named in authored content: a camera and an image that name the same path
// ("rendertexture?name=tienda&width=512&height=512") share one texture through the resource
// cache, so the camera draws what the image shows. The name only tells textures apart.
#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

const bool kRegistered = [] {
  Resources::RegisterGenerator("rendertexture", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    const int w = std::clamp(a.Int("width", 512), 16, 2048), h = std::clamp(a.Int("height", 512), 16, 2048);
    auto t = std::make_shared<RenderTexture>(w, h);
    t->repeat = false;
    return t;
  });
  return true;
}();

}  // namespace
}  // namespace mimbelu
