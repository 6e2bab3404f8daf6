#include "engine/core/SceneQueries.h"

namespace mimbelu {

namespace {
// Constant-initialised, so a registration from another file's static initialiser always lands.
SceneQueries::RaycastFn g_raycast = nullptr;
}  // namespace

bool SceneQueries::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, SurfaceHit& hit) {
  return g_raycast && g_raycast(ray, maxDistance, layerMask, hit);
}

void SceneQueries::SetRaycast(RaycastFn cast) { g_raycast = cast; }
SceneQueries::RaycastFn SceneQueries::GetRaycast() { return g_raycast; }

}  // namespace mimbelu
