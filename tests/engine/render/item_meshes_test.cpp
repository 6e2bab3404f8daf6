#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/procedural/ItemMeshes.h"
#include "engine/render/procedural/MeshGenerators.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

// Every item mesh is drawable: arrays of one length, triangles in range, finite unit normals,
// and colours in 0..1 (the white material shows them as they are).
TEST(ItemMeshes, EveryItemIsAWellFormedColouredMesh) {
  ASSERT_GE(ItemMeshNames().size(), 38u);
  for (const auto& name : ItemMeshNames()) {
    SCOPED_TRACE(name);
    auto m = MakeItemMesh(name);
    ASSERT_NE(m, nullptr);
    const size_t n = m->vertices.size();
    ASSERT_GT(n, 50u);
    ASSERT_EQ(m->normals.size(), n);
    ASSERT_EQ(m->uv.size(), n);
    ASSERT_EQ(m->colors.size(), n);
    size_t triangles = 0;
    for (const auto& sub : m->submeshes) {
      EXPECT_EQ(sub.size() % 3, 0u);
      triangles += sub.size() / 3;
      for (uint32_t i : sub) ASSERT_LT(i, n);
    }
    EXPECT_GT(triangles, 50u);
    EXPECT_FALSE(m->submeshes[0].empty());
    for (size_t i = 0; i < n; ++i) {
      ASSERT_TRUE(std::isfinite(m->vertices[i].x) && std::isfinite(m->vertices[i].y) && std::isfinite(m->vertices[i].z)) << i;
      ASSERT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-3f) << i;
      for (int c = 0; c < 4; ++c) ASSERT_TRUE(m->colors[i][c] >= 0.0f && m->colors[i][c] <= 1.0f) << i;
    }
  }
  EXPECT_EQ(MakeItemMesh("dragon"), nullptr);
}

TEST(ItemMeshes, LoadByResourcePath) {
  RegisterProceduralAssets();
  for (const auto& name : ItemMeshNames()) {
    SCOPED_TRACE(name);
    auto m = Resources::Load<Mesh>("procedural/item/" + name);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->vertices.size(), MakeItemMesh(name)->vertices.size());
    EXPECT_EQ(m->path, "procedural/item/" + name);
  }
  std::string error;
  EXPECT_EQ(Resources::TryLoad(typeid(Mesh), "procedural/item/dragon", error), nullptr);
}

// Sizes in world units with the baby about 5 tall: things a baby holds are about a unit, a
// bottle a little taller; head items are drawn round a head of radius 1.
TEST(ItemMeshes, SizesReadRightBesideTheBaby) {
  struct Case {
    const char* name;
    float minHeight, maxHeight, maxWidth;
  };
  const Case cases[] = {
      {"biberon", 1.3f, 1.7f, 0.8f},  {"potito", 0.55f, 0.8f, 0.8f}, {"galleta", 0.7f, 1.0f, 1.0f},
      {"pelota", 0.8f, 1.0f, 1.0f},    {"osito", 1.1f, 1.6f, 1.0f},   {"mano", 1.4f, 2.2f, 1.2f},
      {"esponja", 0.4f, 0.6f, 1.1f},   {"chupete", 0.3f, 0.6f, 0.7f}, {"gafas_sol", 0.3f, 0.6f, 2.3f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto m = MakeItemMesh(k.name);
    const glm::vec3 size = m->boundsMax() - m->boundsMin();
    EXPECT_GE(size.y, k.minHeight);
    EXPECT_LE(size.y, k.maxHeight);
    EXPECT_LE(size.x, k.maxWidth);
  }
}

// Lathed bodies face outwards (lighting and the double-sided flip both rely on it): on the
// bottle's straight wall every normal points away from the axis.
TEST(ItemMeshes, LathedWallsFaceOutwards) {
  auto m = MakeItemMesh("biberon");
  int checked = 0;
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    const glm::vec3 p = m->vertices[i];
    const glm::vec2 radial(p.x, p.z);
    if (glm::length(radial) < 0.285f || glm::length(radial) > 0.295f || p.y < -0.55f || p.y > 0.1f) continue;
    EXPECT_GT(glm::dot(glm::normalize(radial), glm::vec2(m->normals[i].x, m->normals[i].z)), 0.9f) << i;
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

// What the wardrobe relies on: a hat clears the head, glasses sit in front of the face with
// their frame white in slot 0 (the colour sent to them tints it exactly) and lenses in slot 1,
// a dummy's teat tip is at the mouth with the shield outside it.
TEST(ItemMeshes, WornItemsFitTheHead) {
  for (const char* hat : {"gorro_lana", "coronita"}) {
    SCOPED_TRACE(hat);
    auto m = MakeItemMesh(hat);
    float nearest = 1e9f;
    for (const auto& v : m->vertices) nearest = std::min(nearest, glm::length(v));
    EXPECT_GE(nearest, 0.98f);  // nothing inside the head of radius 1
    EXPECT_GT(m->boundsMax().y, 1.0f);
  }
  for (const char* glasses : {"gafas_sol", "gafas_corazon"}) {
    SCOPED_TRACE(glasses);
    auto m = MakeItemMesh(glasses);
    ASSERT_EQ(m->submeshes.size(), 2u);
    ASSERT_FALSE(m->submeshes[1].empty());
    for (uint32_t i : m->submeshes[1]) ASSERT_GT(m->vertices[i].z, 0.95f);
    for (uint32_t i : m->submeshes[0]) ASSERT_EQ(m->colors[i], glm::vec4(1.0f));
    // Two lenses, one in front of each eye.
    float left = 0, right = 0;
    for (uint32_t i : m->submeshes[1]) (m->vertices[i].x > 0 ? right : left) += 1;
    EXPECT_EQ(left, right);
  }
  for (const char* dummy : {"chupete", "chupete_estrella"}) {
    SCOPED_TRACE(dummy);
    auto m = MakeItemMesh(dummy);
    EXPECT_NEAR(m->boundsMin().z, 0.0f, 0.01f);
    EXPECT_GT(m->boundsMax().z, 0.3f);
  }
}

// The parts drawn unlit (flames, the night light's glow, the shower's water) are in slot 1.
TEST(ItemMeshes, GlowingPartsHaveTheirOwnSlot) {
  for (const char* name : {"tarta", "lamparita", "ducha"}) {
    SCOPED_TRACE(name);
    auto m = MakeItemMesh(name);
    ASSERT_EQ(m->submeshes.size(), 2u);
    EXPECT_FALSE(m->submeshes[1].empty());
  }
}

}  // namespace
}  // namespace mimbelu
