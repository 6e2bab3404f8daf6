/*
 * Sets the texture and tiling of one object's material, each on its own, so the two messages may
 * come in either order.
 */
#include "baby/cambiatex.h"

#include "engine/core/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace mimbelu {

MIMBELU_REFLECT(cambiatex) {
  r.Field("objeto", &cambiatex::objeto);
  r.Method("ponTextura", &cambiatex::ponTextura);
  r.Method("tile", &cambiatex::tile);
}

namespace {

// Null stands for a missing object, renderer or material alike, and both callers then do nothing.
std::shared_ptr<Material> MaterialOf(GameObject* go) {
  if (!go) return nullptr;
  auto* renderer = go->GetComponent<Renderer>();
  return renderer ? renderer->material() : nullptr;
}

}  // namespace

void cambiatex::ponTextura(std::shared_ptr<Texture> texture) {
  if (auto mat = MaterialOf(objeto.Get())) mat->SetTexture("_MainTex", std::move(texture));
}

void cambiatex::tile(glm::vec2 tiling) {
  if (auto mat = MaterialOf(objeto.Get())) mat->SetTextureScale("_MainTex", tiling);
}

}  // namespace mimbelu
