/*
 * Builds basic solids as indexed triangle meshes and merges them into larger ones. The curved
 * shapes and the plane hand Grid a surface function, boxes reach it through Quad, and a cylinder
 * closes its side with two Discs; each call appends to the mesh's sub-mesh 0. MeshBuilder then
 * bakes a placement into every part it copies, offsets the part's indices and sorts them by slot,
 * and Build assembles the result. AddNormalShape comes last, since its deltas match the vertices
 * present when it runs. It alone calls Apply here; code that edits a generator's result, such as
 * MakeCone, calls it itself.
 */
#include "engine/render/procedural/MeshGenerators.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace mimbelu {
namespace {

constexpr float kPi = glm::pi<float>();

// Grid and Disc append to submeshes[0] without checking, so that entry has to exist before either
// runs.
std::shared_ptr<Mesh> NewMesh() {
  auto m = std::make_shared<Mesh>();
  m->submeshes.resize(1);
  return m;
}

// A (cols+1) × (rows+1) vertex grid over u, v in 0..1, from a surface function.
void Grid(Mesh& m, int cols, int rows, const std::function<void(float u, float v, glm::vec3& p, glm::vec3& n)>& surface) {
  // Taken before anything is appended, so several grids can share one mesh and still index their
  // own vertices.
  const uint32_t base = static_cast<uint32_t>(m.vertices.size());
  // Both loops include their end value: a closed surface gets coincident vertices at u = 0 and u =
  // 1, which lets the texture coordinate reach 1 instead of jumping back. With 24 × 16 cells that
  // makes 25 × 17 = 425 vertices.
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
      glm::vec3 p, n;
      surface(u, v, p, n);
      m.vertices.push_back(p);
      // Normalizing a zero-length normal would divide by zero, so a degenerate one becomes
      // straight up.
      m.normals.push_back(glm::length(n) > 1e-8f ? glm::normalize(n) : glm::vec3(0, 1, 0));
      m.uv.emplace_back(u, v);
    }
  auto& tri = m.submeshes[0];
  const uint32_t stride = static_cast<uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const uint32_t i = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
      // Counter-clockwise seen from the side cross(dv, du) points to. Each surface function must
      // therefore run u and v so that this side is the outer one; reversing just one of them turns
      // the faces inside out.
      tri.insert(tri.end(), {i, i + stride, i + 1, i + 1, i + stride, i + stride + 1});
    }
}

void Quad(Mesh& m, glm::vec3 origin, glm::vec3 du, glm::vec3 dv, int divisions) {
  const glm::vec3 n = glm::normalize(glm::cross(dv, du));
  Grid(m, divisions, divisions, [&](float u, float v, glm::vec3& p, glm::vec3& nn) {
    p = origin + du * u + dv * v;
    nn = n;
  });
}

// The centre vertex is followed by segments + 1 rim vertices, the last repeating the first. The
// angle runs from +X to +Z, so an upward face needs its rim pair swapped.
void Disc(Mesh& m, float radius, float y, int segments, bool up) {
  const uint32_t centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.emplace_back(0, y, 0);
  m.normals.emplace_back(0, up ? 1 : -1, 0);
  m.uv.emplace_back(0.5f, 0.5f);
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * i / segments;
    m.vertices.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    m.normals.emplace_back(0, up ? 1 : -1, 0);
    m.uv.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
    m.submeshes[0].insert(m.submeshes[0].end(), {centre, up ? a + 1 : a, up ? a : a + 1});
  }
}

}  // namespace

// Theta falls from pi to 0 as v rises, putting row 0 at the bottom pole, which keeps Grid's
// winding outward. The radii must be non-zero because the normal divides by them: with radii (2,
// 1, 1) the normal leans towards the short axes.
std::shared_ptr<Mesh> MakeEllipsoid(glm::vec3 radii, int segments, int rings) {
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  auto m = NewMesh();
  Grid(*m, segments, rings, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
    const float phi = 2 * kPi * u, theta = kPi * (1 - v);
    const glm::vec3 s(std::cos(phi) * std::sin(theta), std::cos(theta), std::sin(phi) * std::sin(theta));
    p = s * radii;
    n = s / radii;  // the gradient of the implicit surface
  });
  return m;
}

std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments) {
  segments = std::max(3, segments);
  // A height below twice the radius leaves no straight part, and the result is a full sphere of
  // that radius, taller than asked.
  const float half = std::max(0.0f, height * 0.5f - radius);
  const int k = std::max(2, segments / 4);
  const int rows = 2 * k + 1;
  auto m = NewMesh();
  // Pole to pole: the lower half sphere, one band of straight side, the upper half sphere.
  Grid(*m, segments, rows, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
    const float phi = 2 * kPi * u;
    // Grid passes only v, so the row number is recovered by rounding. With 20 segments k is 5 and
    // there are 12 vertex rows: 0 to 5 form the lower half, 6 to 11 the upper. Rows 5 and 6 both
    // lie on the equator (theta = pi/2), and the gap between them is the straight band.
    const int r = static_cast<int>(std::lround(v * rows));
    const bool lower = r <= k;
    const float theta = lower ? kPi - 0.5f * kPi * r / k : 0.5f * kPi - 0.5f * kPi * (r - k - 1) / k;
    const glm::vec3 s(std::cos(phi) * std::sin(theta), std::cos(theta), std::sin(phi) * std::sin(theta));
    p = s * radius + glm::vec3(0, lower ? -half : half, 0);
    n = s;
  });
  return m;
}

std::shared_ptr<Mesh> MakeBox(glm::vec3 size) {
  auto m = NewMesh();
  const glm::vec3 h = size * 0.5f;
  // Each face starts at a corner chosen so that cross(dv, du) points out of the box; here +Y × +X
  // gives -Z. Faces share no vertices, which keeps the edges sharp.
  Quad(*m, {-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, size.y, 0}, 1);         // -Z
  Quad(*m, {h.x, -h.y, h.z}, {-size.x, 0, 0}, {0, size.y, 0}, 1);          // +Z
  Quad(*m, {h.x, -h.y, -h.z}, {0, 0, size.z}, {0, size.y, 0}, 1);          // +X
  Quad(*m, {-h.x, -h.y, h.z}, {0, 0, -size.z}, {0, size.y, 0}, 1);         // -X
  Quad(*m, {-h.x, h.y, -h.z}, {size.x, 0, 0}, {0, 0, size.z}, 1);          // +Y
  Quad(*m, {-h.x, -h.y, h.z}, {size.x, 0, 0}, {0, 0, -size.z}, 1);         // -Y
  // Quad's normal is cross(dv, du); fix the ones that came out inward.
  for (size_t i = 0; i < m->vertices.size(); ++i)
    if (glm::dot(m->normals[i], m->vertices[i]) < 0) m->normals[i] = -m->normals[i];
  return m;
}

std::shared_ptr<Mesh> MakeRoundedBox(glm::vec3 size, float radius, int segments) {
  const glm::vec3 h = size * 0.5f;
  // A radius beyond the smallest half extent would make the inner box negative and break the clamp
  // below.
  radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  const glm::vec3 inner = h - glm::vec3(radius);
  auto m = MakeBox(size);
  // Rebuild the box finely, then pull every point onto the rounded surface around the inner box.
  auto fine = NewMesh();
  const int d = std::max(2, segments * 2 + 1);
  Quad(*fine, {-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, size.y, 0}, d);
  Quad(*fine, {h.x, -h.y, h.z}, {-size.x, 0, 0}, {0, size.y, 0}, d);
  Quad(*fine, {h.x, -h.y, -h.z}, {0, 0, size.z}, {0, size.y, 0}, d);
  Quad(*fine, {-h.x, -h.y, h.z}, {0, 0, -size.z}, {0, size.y, 0}, d);
  Quad(*fine, {-h.x, h.y, -h.z}, {size.x, 0, 0}, {0, 0, size.z}, d);
  Quad(*fine, {-h.x, -h.y, h.z}, {size.x, 0, 0}, {0, 0, -size.z}, d);
  for (size_t i = 0; i < fine->vertices.size(); ++i) {
    const glm::vec3 p = fine->vertices[i];
    // The nearest point of the inner box. Mid-face the offset is already radius long, so the point
    // stays put; near edges and corners it is longer and gets shortened. With half size 1 and
    // radius 0.25, corner (1, 1, 1) clamps to 0.75 per axis and ends near 0.894.
    const glm::vec3 c = glm::clamp(p, -inner, inner);
    const glm::vec3 off = p - c;
    if (radius > 0 && glm::length(off) > 1e-6f) {
      const glm::vec3 n = glm::normalize(off);
      fine->vertices[i] = c + n * radius;
      fine->normals[i] = n;
    } else if (glm::dot(fine->normals[i], p) < 0) {
      fine->normals[i] = -fine->normals[i];
    }
  }
  (void)m;
  return fine;
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
  segments = std::max(3, segments);
  auto m = NewMesh();
  const float h = height * 0.5f;
  Grid(*m, segments, 1, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
    const float a = 2 * kPi * u;
    n = {std::cos(a), 0, std::sin(a)};
    p = n * radius + glm::vec3(0, -h + v * height, 0);
  });
  // The caps bring their own rim vertices, since the side's normals point outwards and the caps'
  // along Y.
  Disc(*m, radius, h, segments, true);
  Disc(*m, radius, -h, segments, false);
  return m;
}

// The radius reaches the middle of the tube, so the outer edge lies at radius + tube.
std::shared_ptr<Mesh> MakeTorus(float radius, float tube, int segments, int sides) {
  auto m = NewMesh();
  Grid(*m, std::max(3, segments), std::max(3, sides), [&](float u, float v, glm::vec3& p, glm::vec3& n) {
    const float a = 2 * kPi * u, b = 2 * kPi * v;
    const glm::vec3 ring(std::cos(a), 0, std::sin(a));
    n = ring * std::cos(b) + glm::vec3(0, std::sin(b), 0);
    p = ring * radius + n * tube;
  });
  return m;
}

std::shared_ptr<Mesh> MakePlane(glm::vec2 size, int divisions, float uvScale) {
  auto m = NewMesh();
  divisions = std::max(1, divisions);
  Grid(*m, divisions, divisions, [&](float u, float v, glm::vec3& p, glm::vec3& n) {
    p = {(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y};
    n = {0, 1, 0};
  });
  // Scaling after Grid makes the coordinates run from 0 to uvScale.
  for (auto& t : m->uv) t *= uvScale;
  return m;
}

void MeshBuilder::Add(const Mesh& part, const glm::mat4& placement, int slot, int bone, const glm::vec4& color) {
  const uint32_t base = static_cast<uint32_t>(mesh_.vertices.size());
  // The inverse transpose keeps normals perpendicular under uneven scaling; it needs a placement
  // that flattens no axis.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(placement)));
  for (size_t i = 0; i < part.vertices.size(); ++i) {
    mesh_.vertices.push_back(glm::vec3(placement * glm::vec4(part.vertices[i], 1.0f)));
    const glm::vec3 n = i < part.normals.size() ? nm * part.normals[i] : glm::vec3(0, 1, 0);
    mesh_.normals.push_back(glm::length(n) > 1e-8f ? glm::normalize(n) : n);
    mesh_.uv.push_back(i < part.uv.size() ? part.uv[i] : glm::vec2(0.0f));
    mesh_.colors.push_back(color);
    bones_.push_back(bone);
  }
  if (bone >= 0) anyBone_ = true;
  slot = std::max(0, slot);
  if (slots_.size() <= static_cast<size_t>(slot)) slots_.resize(static_cast<size_t>(slot) + 1);
  // All the part's sub-meshes merge into the one slot, with their winding unchanged.
  for (const auto& sub : part.submeshes)
    for (uint32_t i : sub) slots_[static_cast<size_t>(slot)].push_back(base + i);
}

std::shared_ptr<Mesh> MeshBuilder::Build(int slots) const {
  auto m = std::make_shared<Mesh>(mesh_);
  m->submeshes = slots_;
  // Never drops a used slot: asking for 2 when a part sits in slot 3 still gives 4.
  m->submeshes.resize(static_cast<size_t>(std::max(slots, static_cast<int>(slots_.size()))));
  if (anyBone_) {
    m->boneWeights.resize(m->vertices.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
      // Once one part names a bone every vertex needs a weight, so parts added with -1 follow bone
      // 0.
      m->boneWeights[i].bone = {std::max(0, bones_[i]), 0, 0, 0};
      m->boneWeights[i].weight = {1, 0, 0, 0};
    }
  }
  return m;
}

void AddNormalShape(Mesh& mesh, const std::string& name, float amount,
                    const std::function<float(int, const glm::vec3&)>& weight) {
  BlendShape s;
  s.name = name;
  s.deltaPositions.resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f);
    // An amount of 0.08 with weight 0.5 moves the vertex 0.04 along its normal; a vertex without a
    // normal stays still.
    s.deltaPositions[i] = n * amount * weight(static_cast<int>(i), mesh.vertices[i]);
  }
  mesh.blendShapes.push_back(std::move(s));
  mesh.Apply();
}

}  // namespace mimbelu
