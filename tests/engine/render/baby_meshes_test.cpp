// The baby's generated meshes: garment shells over the regions a garment names, each lifted off
// the skin by its own amount; the diaper's three parts; bad generator arguments refused.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/procedural/BabyMeshes.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

float Radius(const Mesh& m, const glm::vec3& centre) {
  float r = 0;
  for (const auto& v : m.vertices) r = std::max(r, glm::distance(v, centre));
  return r;
}

TEST(BabyMeshesTest, GarmentsCoverTheRegionsTheyName) {
  const auto body = MakeBabyBody();
  ASSERT_TRUE(body);
  // The body stands on y = 0 and reaches the neck; the head ball sits on top of it.
  EXPECT_NEAR(body->boundsMin().y, 0.0f, 0.1f);
  EXPECT_GT(body->boundsMax().y, 0.6f * kBabyHeight);

  const auto shirt = MakeBabyGarment("torso,upperarms", 0.08f);
  const auto torso = MakeBabyGarment("torso", 0.08f);
  const auto body2 = MakeBabyGarment("body", 0.08f);
  const auto hips = MakeBabyGarment("hips", 0.08f);
  ASSERT_TRUE(shirt && torso && body2 && hips);
  EXPECT_GT(shirt->vertices.size(), torso->vertices.size());
  EXPECT_EQ(body2->vertices.size(), torso->vertices.size() + hips->vertices.size());
  EXPECT_EQ(shirt->boneNames.size(), kBabyBones.size());
  EXPECT_EQ(shirt->bindPoses.size(), kBabyBones.size());
  EXPECT_EQ(shirt->boneWeights.size(), shirt->vertices.size());
  ASSERT_EQ(shirt->blendShapeCount(), 2);
  EXPECT_EQ(shirt->blendShapes[0].name, "gordo");

  // A region's own lift beats the garment's: "hips:0.3" stands further off than "hips".
  const glm::vec3 hipCentre = kBabyBones[0].rest - glm::vec3(0, 0.06f, 0);
  const auto loose = MakeBabyGarment("hips:0.3", 0.08f);
  ASSERT_TRUE(loose);
  EXPECT_NEAR(Radius(*loose, hipCentre) - Radius(*hips, hipCentre), 0.22f, 0.03f);
}

TEST(BabyMeshesTest, UnknownRegionsAndBadLiftsAreRefused) {
  for (const char* bad : {"", "tail", "torso,", "torso,,hips", "hips:", "hips:abc", "hips:0.1x", "hips:nan"}) {
    EXPECT_EQ(MakeBabyGarment(bad, 0.08f), nullptr) << bad;
  }
  Log::Capture log;
  EXPECT_EQ(Resources::Load<Mesh>("procedural/bebe/ropa?part=tail"), nullptr);
  EXPECT_TRUE(log.Contains("tail"));
}

TEST(BabyMeshesTest, TheDiaperHasThreePartsAndThePrintedFrontIsMappedFlat) {
  for (int part : {1, 2, 3}) {
    const auto m = MakeDiaperPart(part);
    ASSERT_TRUE(m) << part;
    ASSERT_FALSE(m->submeshes.empty());
    EXPECT_FALSE(m->submeshes[0].empty()) << part;
  }
  EXPECT_EQ(MakeDiaperPart(0), nullptr);
  EXPECT_EQ(MakeDiaperPart(4), nullptr);
  // Every vertex the front's triangles use lies on the front and maps into the print once.
  const auto front = MakeDiaperPart(2);
  for (uint32_t i : front->submeshes[0]) {
    EXPECT_GT(front->vertices[i].z, 0.0f);
    EXPECT_GE(front->uv[i].x, -0.001f);
    EXPECT_LE(front->uv[i].x, 1.001f);
    EXPECT_GE(front->uv[i].y, -0.001f);
    EXPECT_LE(front->uv[i].y, 1.001f);
  }
  // In the hip node's hundredths the diaper spans about two body units.
  const auto back = MakeDiaperPart(1);
  EXPECT_GT(back->boundsMax().x - back->boundsMin().x, 150.0f);
  EXPECT_LT(back->boundsMax().x - back->boundsMin().x, 250.0f);
}

}  // namespace
}  // namespace mimbelu
