#pragma once
// SceneQueries: ray casts into the active scene's collision world for modules below physics.
//
//   SurfaceHit hit;
//   if (SceneQueries::Raycast(Ray{from, dir}, length, layerMask, hit)) Land(hit.point, *hit.gameObject);
//
// The engine's modules depend one way: physics sits above render and reads its meshes (a
// MeshCollider takes the triangles of its MeshFilter's mesh), and render never includes
// physics. Where render must ask the collision world (particles that die on a surface), it asks
// here; physics registers the cast when it is linked in, as the component registry is filled.
// With nothing registered every cast misses.
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Ray.h"

namespace mimbelu {

class GameObject;

struct SurfaceHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;
  GameObject* gameObject = nullptr;  // the object of the collider hit; valid during the frame
};

class SceneQueries {
public:
  // The nearest surface along the ray within maxDistance, on the mask's layers; trigger
  // volumes are not surfaces and are passed through.
  using RaycastFn = bool (*)(const Ray& ray, float maxDistance, uint32_t layerMask, SurfaceHit& hit);

  static bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, SurfaceHit& hit);
  // The collision module's cast; nullptr leaves none (every cast misses).
  static void SetRaycast(RaycastFn cast);
  static RaycastFn GetRaycast();
};

}  // namespace mimbelu
