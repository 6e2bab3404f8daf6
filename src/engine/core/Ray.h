#pragma once
// Ray: a half-line in world space, shared by the camera (screen points to rays) and every
// query that casts one (physics, particles, UI picking).
//
//   Ray r{origin, glm::normalize(target - origin)};
//   glm::vec3 p = r.GetPoint(2.5f);   // 2.5 units along it
#include <glm/vec3.hpp>

namespace mimbelu {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace mimbelu
