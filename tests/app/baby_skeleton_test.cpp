// The baby's skeleton as authored: a garment mesh binds to the body's bones by name alone, the
// way the wardrobe dresses the baby, and ends up with the body's own bone list.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "support/GameFixture.h"

namespace mimbelu {
namespace {

TEST(BabySkeletonTest, GarmentsBindToTheBodysBonesByName) {
  GameFixture g("skeleton");
  {
    ASSERT_TRUE(g.Boot());
    GameObject* malla = g.scene().FindWithTag("mallabebe");
    ASSERT_NE(malla, nullptr);
    const auto* piel = malla->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(piel && piel->sharedMesh);
    ASSERT_EQ(piel->bones.size(), piel->sharedMesh->bindPoses.size());
    std::map<std::string, Transform*> byName;
    for (const auto& b : piel->bones) {
      ASSERT_TRUE(b);
      byName[b->gameObject().name] = b.Get();
    }
    EXPECT_EQ(piel->sharedMesh->boneNames.size(), piel->bones.size());
    for (size_t i = 0; i < piel->sharedMesh->boneNames.size(); ++i)
      EXPECT_EQ(piel->sharedMesh->boneNames[i], piel->bones[i]->gameObject().name) << "bone " << i;

    for (const char* part : {"body", "legs", "arms"}) {
      const auto ropa = Resources::Load<Mesh>(std::string("procedural/bebe/ropa?part=") + part);
      ASSERT_TRUE(ropa) << part;
      std::vector<Ref<Transform>> bound;
      for (const auto& name : ropa->boneNames) {
        const auto it = byName.find(name);
        ASSERT_NE(it, byName.end()) << part << ": no bone \"" << name << "\" in the baby";
        bound.emplace_back(it->second);
      }
      EXPECT_EQ(bound, piel->bones) << part;
      EXPECT_FALSE(ropa->boneWeights.empty()) << part;
    }
  }
}

}  // namespace
}  // namespace mimbelu
