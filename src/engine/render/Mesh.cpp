/*
 * Finds blend shapes by name and derives normals and bounds from the vertex and index lists by
 * plain scans, with nothing cached between calls.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

namespace mimbelu {

int Mesh::GetBlendShapeIndex(const std::string& n) const {
  for (size_t i = 0; i < blendShapes.size(); ++i)
    if (blendShapes[i].name == n) return static_cast<int>(i);
  return -1;
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), glm::vec3(0.0f));
  for (const auto& sub : submeshes)
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
      if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
      // The cross product is left unnormalised: its length is twice the triangle's area, so large
      // triangles weigh more in the shared normal.
      const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  // Vertices that no valid triangle uses, or whose sums cancel out, get straight up, since
  // normalising a zero vector gives NaN.
  for (auto& n : normals) n = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
  Apply();
}

glm::vec3 Mesh::boundsMin() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 m = vertices[0];
  for (const auto& v : vertices) m = glm::min(m, v);
  return m;
}

glm::vec3 Mesh::boundsMax() const {
  if (vertices.empty()) return glm::vec3(0.0f);
  glm::vec3 m = vertices[0];
  for (const auto& v : vertices) m = glm::max(m, v);
  return m;
}

}  // namespace mimbelu
