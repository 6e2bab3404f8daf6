// The rooms' furniture meshes: every name builds a sound, coloured mesh standing on the floor at
// room size, reachable by its resource path; the bath's water sits in its own slot at the water
// line; the tile texture draws grout between two alternating tile colours.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/procedural/RoomMeshes.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

TEST(RoomMeshes, EveryPieceIsASoundColouredMeshStandingOnTheFloor) {
  ASSERT_GE(RoomMeshNames().size(), 10u);
  for (const auto& name : RoomMeshNames()) {
    SCOPED_TRACE(name);
    auto m = MakeRoomMesh(name);
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->vertices.empty());
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    EXPECT_EQ(m->colors.size(), m->vertices.size()) << "drawn with a white material, the colours are the vertices'";
    size_t triangles = 0;
    for (const auto& sub : m->submeshes) {
      EXPECT_EQ(sub.size() % 3, 0u);
      triangles += sub.size() / 3;
      for (uint32_t i : sub) ASSERT_LT(i, m->vertices.size());
    }
    EXPECT_GT(triangles, 50u);
    for (const auto& n : m->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    const glm::vec3 lo = m->boundsMin(), hi = m->boundsMax();
    // Stands on its origin's floor (the towel rail hangs from its origin on a wall instead).
    if (name != "toallero") {
      EXPECT_NEAR(lo.y, 0.0f, 0.35f) << name;
    }
    // Room-sized: more than a toy, less than the 40-unit room.
    const glm::vec3 size = hi - lo;
    EXPECT_GT(std::max({size.x, size.y, size.z}), 2.5f);
    EXPECT_LT(std::max({size.x, size.y, size.z}), 40.0f);
  }
  EXPECT_EQ(MakeRoomMesh("no-such-piece"), nullptr);
}

TEST(RoomMeshes, PiecesLoadByPathAndTheBathWaterIsItsOwnSlotAtTheWaterLine) {
  auto cuna = Resources::Load<Mesh>("procedural/room/cuna");
  ASSERT_NE(cuna, nullptr);
  EXPECT_EQ(cuna->path, "procedural/room/cuna");
  auto banera = Resources::Load<Mesh>("procedural/room/banera");
  ASSERT_NE(banera, nullptr);
  ASSERT_EQ(banera->subMeshCount(), 2);
  ASSERT_FALSE(banera->submeshes[1].empty());
  float top = -1e9f;
  for (uint32_t i : banera->submeshes[1]) top = std::max(top, banera->vertices[i].y);
  EXPECT_NEAR(top, RoomHeights::kAguaBanera, 0.01f);
  // The water is above the tub's floor and below its rim.
  EXPECT_GT(RoomHeights::kAguaBanera, RoomHeights::kFondoBanera + 0.5f);
  EXPECT_LT(RoomHeights::kAguaBanera, banera->boundsMax().y);
}

TEST(RoomMeshes, TilesAlternateTwoColoursBetweenGroutLines) {
  const Color a(1, 1, 1, 1), b(0.5f, 0.7f, 0.9f, 1), grout(0.3f, 0.3f, 0.3f, 1);
  auto t = MakeTilesTexture(64, a, b, grout, 4);
  ASSERT_EQ(t->width(), 64);
  auto near = [](const Color& x, const Color& y) { return glm::length(x - y) < 0.02f; };
  // 16-pixel tiles: the middles of neighbours differ, diagonal ones match, the edges are grout.
  EXPECT_TRUE(near(t->GetPixel(8, 8), a));
  EXPECT_TRUE(near(t->GetPixel(24, 8), b));
  EXPECT_TRUE(near(t->GetPixel(24, 24), a));
  EXPECT_TRUE(near(t->GetPixel(16, 8), grout));
  EXPECT_TRUE(near(t->GetPixel(8, 0), grout));
  auto byPath = Resources::Load<Texture>("procedural/texture/tiles?a=ffffff&b=000000&grout=ff0000&count=2&size=32");
  ASSERT_NE(byPath, nullptr);
  EXPECT_TRUE(near(byPath->GetPixel(8, 8), Color(1, 1, 1, 1)));
  EXPECT_TRUE(near(byPath->GetPixel(24, 8), Color(0, 0, 0, 1)));
  EXPECT_TRUE(near(byPath->GetPixel(16, 8), Color(1, 0, 0, 1)));
}

}  // namespace
}  // namespace mimbelu
