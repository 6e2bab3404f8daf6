// Skinned garments: binding to the baby's skeleton by bone name, and following its fatness.
#include <string>
#include <vector>

#include "WardrobeFixture.h"
#include "baby/Ropa.h"
#include "engine/core/Log.h"

namespace mimbelu {
namespace {

using WardrobeGarment = WardrobeTest;

// Dresses the baby through the clothes manager and inspects the garment's skinned renderer, first
// its bones, then blend shape 0, which carries the fatness. Skin dereferences without a check, so
// the garment must already be on and have that renderer.
SkinnedMeshRenderer& Skin(const Ref<GameObject>& garment) { return *garment->GetComponent<SkinnedMeshRenderer>(); }

TEST_F(WardrobeGarment, AGarmentBindsToTheBabysBonesByName) {
  Build();
  cm->PontePrendas(item("camisetarayas"));
  scene->Frame(0.02f);  // Start maps the bones
  SkinnedMeshRenderer& skin = Skin(cm->CurrentCamisetaAtt);
  ASSERT_EQ(skin.bones.size(), 2u);
  EXPECT_EQ(skin.bones[0].Get(), bodyBones[0]);
  EXPECT_EQ(skin.bones[1].Get(), bodyBones[1]);
  EXPECT_EQ(skin.rootBone.Get(), bodyBones[0]) << "the pelvis is the root bone";
}

TEST_F(WardrobeGarment, AMissingBoneIsLoggedAndTheBonesMappedBeforeItAreKept) {
  Build();
  Log::Capture log;
  cm->PontePrendas(item("pantalonvaquero"));
  scene->Frame(0.02f);
  SkinnedMeshRenderer& skin = Skin(cm->CurrentPantalonesAtt);
  // The array keeps its full length of three. Slot 0 is mapped, "cola" fails at slot 1, and slot 2
  // is never tried.
  ASSERT_EQ(skin.bones.size(), 3u);
  EXPECT_EQ(skin.bones[0].Get(), bodyBones[0]);
  EXPECT_FALSE(skin.bones[1]);
  EXPECT_FALSE(skin.bones[2]) << "mapping stops at the first missing bone";
  EXPECT_TRUE(log.Contains("Unable to map bone \"cola\" to target skeleton."));
}

TEST_F(WardrobeGarment, ShirtAndTrousersFollowTheFatnessAndZeroOrLessLeavesIt) {
  Build();
  cm->PontePrendas(item("pijama"));
  struct Step { float gordura; float expected; };
  // Order matters, as each step inherits the last weight: 0 and -30 both leave the 75 set before
  // them, then 10 replaces it.
  const std::vector<Step> steps = {{40, 40}, {75, 75}, {0, 75}, {-30, 75}, {10, 10}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.gordura);
    ClothsManager::SetGordura(s.gordura);
    EXPECT_FLOAT_EQ(Skin(cm->CurrentCamisetaAtt).GetBlendShapeWeight(0), s.expected);
    EXPECT_FLOAT_EQ(Skin(cm->CurrentPantalonesAtt).GetBlendShapeWeight(0), s.expected);
  }
}

TEST_F(WardrobeGarment, AGarmentPutOnLaterHasTheBabysShapeAtOnce) {
  Build();
  // Set while the shirt is not yet on, so the weight must be applied during dressing.
  ClothsManager::SetGordura(60);
  cm->PontePrendas(item("camisetarayas"));
  EXPECT_FLOAT_EQ(Skin(cm->CurrentCamisetaAtt).GetBlendShapeWeight(0), 60);
  // After a restart too, once the vitals have passed the fatness on.
  Build();
  ClothsManager::SetGordura(60);
  // No item is passed this time: the shirt has to come back from what was remembered before the
  // second Build.
  cm->VolverAVestirBebe();
  EXPECT_FLOAT_EQ(Skin(cm->CurrentCamisetaAtt).GetBlendShapeWeight(0), 60);
}

}  // namespace
}  // namespace mimbelu
