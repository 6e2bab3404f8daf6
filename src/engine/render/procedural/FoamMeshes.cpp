/*
 * Builds soap foam by scattering 14 spheres over a disc and merging them into one vertex-coloured
 * mesh with a single sub-mesh. A small number generator seeded from the argument supplies
 * positions and sizes, so the same seed and radius reproduce the same heap. RegisterFoamMeshes
 * exposes this as a resource path.
 */
#include "engine/render/procedural/FoamMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/procedural/MeshGenerators.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

std::shared_ptr<Mesh> MakeFoamMesh(float radius, uint32_t seed) {
  radius = std::clamp(radius, 0.05f, 10.0f);
  uint32_t s = seed * 2654435761u + 12345u;
  auto next = [&s] {  // 0..1
    // Unsigned wrap-around is part of the sequence; the top 24 bits fit a float exactly, so the
    // result stays below 1.
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1 << 24);
  };
  auto m = std::make_shared<Mesh>();
  m->submeshes.resize(1);
  constexpr int kBubbles = 14;
  for (int b = 0; b < kBubbles; ++b) {
    // Big bubbles in the middle, small ones towards the rim, as foam heaps up.
    const float d = std::sqrt(next()) * radius * 0.85f;
    const float a = next() * 6.2831853f;
    // At the centre this is 0.29 to 0.5 of the patch radius; at the rim (d = 0.85 radius) it is
    // 0.14 to 0.24.
    const float r = radius * (0.42f - 0.26f * d / radius) * (0.7f + 0.5f * next());
    const glm::vec3 c(d * std::cos(a), d * std::sin(a), r * 0.35f * (1.0f - d / radius));
    // The smallest bubbles catch a faint blue, the big ones stay soapy white.
    const float tint = std::clamp(r / (radius * 0.45f), 0.0f, 1.0f);
    const glm::vec4 colour(0.9f + 0.1f * tint, 0.94f + 0.06f * tint, 1.0f, 1.0f);
    auto ball = MakeEllipsoid(glm::vec3(r), 12, 8);
    const uint32_t base = static_cast<uint32_t>(m->vertices.size());
    for (size_t i = 0; i < ball->vertices.size(); ++i) {
      m->vertices.push_back(c + ball->vertices[i]);
      m->normals.push_back(i < ball->normals.size() ? ball->normals[i] : glm::vec3(0, 0, 1));
      m->uv.push_back(i < ball->uv.size() ? ball->uv[i] : glm::vec2(0.0f));
      m->colors.push_back(colour);
    }
    for (const auto& sub : ball->submeshes)
      for (uint32_t i : sub) m->submeshes[0].push_back(base + i);
  }
  m->Apply();
  return m;
}

void RegisterFoamMeshes() {
  Resources::RegisterGenerator("procedural/espuma", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    // Negative seeds become 0 before the cast, which would otherwise turn them into huge unsigned
    // values.
    auto m = MakeFoamMesh(a.Float("radius", 0.5f), static_cast<uint32_t>(std::max(0, a.Int("seed", 1))));
    m->path = a.path;
    return m;
  });
}

}  // namespace mimbelu
