#include "engine/render/DisplayCopy.h"

#include <algorithm>
#include <limits>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Prefab.h"

namespace mimbelu {

bool KeptForDisplay(const ClassInfo& cls, const std::vector<std::string>& extra) {
  // By class name along the base chain: the animator lives on the same floor as the renderer.
  static const char* const kDraws[] = {"Renderer", "MeshFilter", "Animator", "ParticleSystem"};
  for (const ClassInfo* k = &cls; k; k = k->base)
    for (const char* name : kDraws)
      if (k->name == name) return true;
  return std::find(extra.begin(), extra.end(), cls.name) != extra.end();
}

GameObject* InstantiateForDisplay(const Prefab& prefab, Transform& holder, int layer,
                                  const std::vector<std::string>& extra) {
  const ComponentFilter keep = [&extra](const ClassInfo& cls) { return KeptForDisplay(cls, extra); };
  GameObject* copy = Instantiate(prefab, holder.position(), holder.rotation(), &holder, keep);
  if (!copy) return nullptr;
  if (layer >= 0) copy->SetLayerRecursively(layer);
  return copy;
}

bool FitForDisplay(GameObject& copy, const Transform& holder, float size) {
  const glm::mat4 toHolder = holder.worldToLocalMatrix();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  bool any = false;
  for (Renderer* r : copy.GetComponentsInChildren<Renderer>(true)) {
    const auto mesh = r->DrawnMesh();
    if (!mesh) continue;
    const glm::mat4 m = toHolder * r->transform().localToWorldMatrix();
    for (const auto& v : mesh->vertices) {
      const glm::vec3 p(m * glm::vec4(v, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
      any = true;
    }
  }
  if (!any) return false;
  const glm::vec3 extent = hi - lo;
  const float largest = std::max({extent.x, extent.y, extent.z});
  if (largest <= 1e-5f || size <= 0) return false;
  // The copy hangs straight under the holder: scaling its own transform scales the bounds about
  // the holder's origin, so the centre moves by the same factor.
  const float k = size / largest;
  Transform& t = copy.transform();
  const glm::vec3 centre = (lo + hi) * 0.5f;
  t.localScale *= k;
  t.localPosition = (t.localPosition - centre) * k;
  return true;
}

}  // namespace mimbelu
