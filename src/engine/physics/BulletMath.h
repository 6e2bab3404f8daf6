#pragma once
// Conversions between GLM and Bullet types (physics sources only).
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace mimbelu {

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

// Bullet objects carry what they stand for in their user index and pointer.
enum BulletTag { kTagNone = 0, kTagCollider = 1, kTagBody = 2 };

// Clips the ray segment [0, maxDistance] to a box; false when it misses the box.
inline bool ClipToBox(const glm::vec3& o, const glm::vec3& d, float maxDistance, const btVector3& bmin,
                      const btVector3& bmax, float& t0, float& t1) {
  t0 = 0;
  t1 = maxDistance;
  // Bullet misses a ray that starts within a shape's collision margin: keep the start well out.
  const float pad = 1.0f + 0.01f * (bmax - bmin).length();
  for (int i = 0; i < 3; ++i) {
    const float lo = bmin[i] - pad, hi = bmax[i] + pad;
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < lo || o[i] > hi) return false;
      continue;
    }
    float a = (lo - o[i]) / d[i], b = (hi - o[i]) / d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace mimbelu
