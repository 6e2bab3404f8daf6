/*
 * Registers the renderer components' fields for reflection and manages their materials and
 * blend-shape weights. A renderer's private material copies replace the authored ones inside
 * sharedMaterials itself, and instances_ remembers which pointers are copies, so a repeated call
 * does not clone again.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(Renderer) {
  r.Field("materials", &Renderer::sharedMaterials);
  r.Field("castShadows", &Renderer::castShadows);
}
MIMBELU_REFLECT(MeshFilter) { r.Field("mesh", &MeshFilter::sharedMesh); }
MIMBELU_REFLECT(MeshRenderer) {}

MIMBELU_REFLECT(SkinnedMeshRenderer) {
  r.Field("mesh", &SkinnedMeshRenderer::sharedMesh);
  r.Field("bones", &SkinnedMeshRenderer::bones);
  r.Field("rootBone", &SkinnedMeshRenderer::rootBone);
  r.Field("blendShapeWeights", &SkinnedMeshRenderer::weights_);
  r.Method("SetBlendShapeWeight", &SkinnedMeshRenderer::SetBlendShapeWeight);
  r.Method("GetBlendShapeWeight", &SkinnedMeshRenderer::GetBlendShapeWeight);
}

std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (auto& m : sharedMaterials) {
    // Empty slots stay empty. A material used in two slots is cloned twice, so the slots can then
    // change separately.
    if (!m || instances_.count(m.get())) continue;
    m = m->Clone();
    instances_.insert(m.get());
  }
  return sharedMaterials;
}

std::shared_ptr<Material> Renderer::material() {
  if (sharedMaterials.empty()) return nullptr;
  auto& m = sharedMaterials[0];
  // Clones slot 0 alone; the other slots keep sharing their authored materials.
  if (m && !instances_.count(m.get())) {
    m = m->Clone();
    instances_.insert(m.get());
  }
  return m;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) { sharedMaterials = std::move(list); }

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty()) sharedMaterials.resize(1);
  sharedMaterials[0] = std::move(m);
}

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
  const auto* f = GetComponent<MeshFilter>();
  return f ? f->sharedMesh : nullptr;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || (sharedMesh && index >= sharedMesh->blendShapeCount())) return;
  // Grows on demand with zeros: setting index 3 on an empty list makes four entries, 0 to 2 at
  // zero. Without a mesh there is no upper limit to check.
  if (static_cast<size_t>(index) >= weights_.size()) weights_.resize(static_cast<size_t>(index) + 1, 0.0f);
  weights_[static_cast<size_t>(index)] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  return index >= 0 && static_cast<size_t>(index) < weights_.size() ? weights_[static_cast<size_t>(index)] : 0.0f;
}

}  // namespace mimbelu
