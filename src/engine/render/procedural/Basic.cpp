/*
 * Generates spheres and boxes as indexed meshes and offers both as resource paths. MakeSphere and
 * MakeBox fill positions, normals and UVs first, gather their triangles in one flat list, then
 * hand that list to SplitIntoBands and lastly call AddBlendShapes. That order matters: bands are
 * chosen from vertex heights and shapes are offsets along the normals, so both need finished
 * vertices. Registration happens while the globals here are initialised.
 */
#include "engine/render/procedural/Basic.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

// Deals triangles to sub-meshes by the height of their centre.
void SplitIntoBands(Mesh& m, const std::vector<uint32_t>& tris, int submeshes, float minY, float maxY) {
  submeshes = std::max(1, submeshes);
  m.submeshes.assign(static_cast<size_t>(submeshes), {});
  const float span = std::max(maxY - minY, 1e-6f);
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const float y = (m.vertices[tris[t]].y + m.vertices[tris[t + 1]].y + m.vertices[tris[t + 2]].y) / 3.0f;
    // A centre halfway up a shape with 7 sub-meshes gives 0.5 * 7 = 3.5, so band 3. A centre
    // exactly at maxY would give 7, one past the end, hence the clamp.
    const int band = std::clamp(static_cast<int>((y - minY) / span * static_cast<float>(submeshes)), 0, submeshes - 1);
    auto& list = m.submeshes[static_cast<size_t>(band)];
    list.insert(list.end(), {tris[t], tris[t + 1], tris[t + 2]});
  }
}

// Offsets are in mesh units, not a share of the radius: 0.25 takes a sphere of radius 0.5 to 0.75,
// and -0.2 takes it to 0.3.
void AddBlendShapes(Mesh& m, int count) {
  for (int i = 0; i < count; ++i) {
    BlendShape b;
    b.name = i % 2 == 0 ? "gordo" : "flaco";
    const float amount = i % 2 == 0 ? 0.25f : -0.2f;
    b.deltaPositions.reserve(m.vertices.size());
    for (const auto& n : m.normals) b.deltaPositions.push_back(n * amount);
    m.blendShapes.push_back(std::move(b));
  }
}

// The value itself is not read here; its initialiser is what registers the two generators, so
// RegisterGenerator has to work during static initialisation.
const bool kRegistered = [] {
  auto shapeFrom = [](const GeneratorArgs& a) {
    ProceduralShape s;
    s.segments = a.Int("segments", s.segments);
    // An explicit radius wins; otherwise half of size is used, so size=1 gives 0.5.
    s.radius = a.Float("radius", a.Float("size", 1.0f) * 0.5f);
    s.submeshes = a.Int("submeshes", s.submeshes);
    s.blendShapes = a.Int("blendshapes", s.blendShapes);
    return s;
  };
  Resources::RegisterGenerator("procedural/sphere", [shapeFrom](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    return MakeSphere(shapeFrom(a));
  });
  Resources::RegisterGenerator("procedural/box", [shapeFrom](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    return MakeBox(shapeFrom(a));
  });
  return true;
}();

}  // namespace

std::shared_ptr<Mesh> MakeSphere(const ProceduralShape& shape) {
  auto m = std::make_shared<Mesh>();
  const int rings = std::max(3, shape.segments);
  const int sectors = std::max(3, shape.segments);
  const float pi = 3.14159265358979f;
  for (int r = 0; r <= rings; ++r) {
    const float phi = pi * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom
    // The last sector repeats the first position with u = 1, so the texture does not run backwards
    // across the seam; 12 segments give 13 * 13 vertices.
    for (int s = 0; s <= sectors; ++s) {
      const float theta = 2.0f * pi * static_cast<float>(s) / static_cast<float>(sectors);
      const glm::vec3 n{std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta)};
      m->vertices.push_back(n * shape.radius);
      m->normals.push_back(n);
      m->uv.push_back({static_cast<float>(s) / static_cast<float>(sectors), static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  std::vector<uint32_t> tris;
  const uint32_t row = static_cast<uint32_t>(sectors + 1);
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(sectors); ++s) {
      const uint32_t a = r * row + s, b = a + row;
      // Clockwise seen from outside, for the left-handed convention.
      tris.insert(tris.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  SplitIntoBands(*m, tris, shape.submeshes, -shape.radius, shape.radius);
  AddBlendShapes(*m, shape.blendShapes);
  return m;
}

std::shared_ptr<Mesh> MakeBox(const ProceduralShape& shape) {
  auto m = std::make_shared<Mesh>();
  const float h = shape.radius;
  const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  std::vector<uint32_t> tris;
  for (const glm::vec3& n : normals) {
    // Two axes spanning the face.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // Y is parallel to the top and bottom normals, where this cross product would be zero, so
    // those two faces start from X instead.
    const glm::vec3 v = glm::cross(n, u);
    const uint32_t base = static_cast<uint32_t>(m->vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      m->vertices.push_back((n + u * c[0] + v * c[1]) * h);
      m->normals.push_back(n);
      m->uv.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
    }
    tris.insert(tris.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  SplitIntoBands(*m, tris, shape.submeshes, -h, h);
  AddBlendShapes(*m, shape.blendShapes);
  return m;
}

}  // namespace mimbelu
