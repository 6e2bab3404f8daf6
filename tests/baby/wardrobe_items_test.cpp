// Head, eyes and dummy: anchors, the dummy's glide, and what a missing anchor leaves alone.
#include <functional>
#include <string>
#include <vector>
#include <glm/geometric.hpp>

#include "WardrobeFixture.h"
#include "baby/Chupete.h"
#include "baby/cambiatex.h"
#include "engine/core/Reflect.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace mimbelu {
namespace {

using WardrobeItems = WardrobeTest;

constexpr float kFrame = 1.0f / 60.0f;

// The first half dresses the baby by direct calls. The second half starts over with a new Build
// and has just the stored ids to dress from, so it also proves that the two keys checked in
// between are enough.
TEST_F(WardrobeItems, HeadAndEyesItemsHangFromTheHeadAndGlassesTakeTheirColour) {
  Build();
  cm->PonEnCabeza(item("gorro"));
  cm->PonEnOjos(item("gafas"));
  ASSERT_TRUE(cm->CurrentPuestoEnCabezaAtt);
  ASSERT_TRUE(cm->CurrentPuestoEnOjosAtt);
  EXPECT_EQ(cm->CurrentPuestoEnCabezaAtt->transform().parent(), head);
  EXPECT_EQ(cm->CurrentPuestoEnOjosAtt->transform().parent(), head);
  EXPECT_EQ(cm->CurrentPuestoEnOjosAtt->transform().localPosition, glm::vec3(0.0f));
  EXPECT_EQ(cm->CurrentPuestoEnOjosAtt->transform().localScale, glm::vec3(1.0f));
  // The tint goes on the first MeshRenderer found under the glasses. The null check is an ASSERT
  // because the next line dereferences the result.
  auto* montura = cm->CurrentPuestoEnOjosAtt->GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(montura, nullptr);
  EXPECT_EQ(montura->material()->GetColor("_Color"), item("gafas").colorOjos);
  EXPECT_EQ(Preferences::GetString("puestoencabeza"), "gorro");
  EXPECT_EQ(Preferences::GetString("puestoenojos"), "gafas");

  Build();
  cm->VolverAVestirBebe();
  ASSERT_TRUE(cm->CurrentPuestoEnOjosAtt);
  EXPECT_EQ(cm->CurrentPuestoEnOjosAtt->transform().parent(), head);
  EXPECT_TRUE(cm->CurrentPuestoEnCabezaAtt);
}

// The three slots are filled first, since clearing an empty slot would prove nothing. Garments
// follow another rule: there the same "roto" item leaves the worn shirt and its key alone.
TEST_F(WardrobeItems, AMissingTemplateEmptiesTheSlotAndForgetsIt) {
  Build();
  cm->PonEnCabeza(item("gorro"));
  cm->PonEnOjos(item("gafas"));
  cm->PonChupete(item("chupete"));
  cm->PonEnCabeza(item("roto"));
  cm->PonEnOjos(item("roto"));
  cm->PonChupete(item("roto"));
  EXPECT_FALSE(cm->CurrentPuestoEnCabezaAtt);
  EXPECT_FALSE(cm->CurrentPuestoEnOjosAtt);
  EXPECT_FALSE(cm->CurrentChupeteAtt);
  // HasKey is asked instead of reading the value, because a key left behind with an empty string
  // would still count as stored.
  for (const char* key : {"puestoencabeza", "puestoenojos", "puestoenchupete"}) EXPECT_FALSE(Preferences::HasKey(key)) << key;
}

TEST_F(WardrobeItems, ANewDummyFliesFromTheStartingPointAndThenSitsExactlyOnTheMouth) {
  Build();
  cm->PonChupete(item("chupete"));
  ASSERT_TRUE(cm->CurrentChupeteAtt);
  Transform& dummy = cm->CurrentChupeteAtt->transform();
  EXPECT_EQ(dummy.parent(), nullptr) << "a flying dummy is not parented";
  EXPECT_LT(glm::distance(dummy.position(), glm::vec3(1.5f, 5.5f, 3.0f)), 1e-4f);
  EXPECT_EQ(Preferences::GetString("puestoenchupete"), "chupete");

  // The two runs bracket the end of the glide: after 0.15 s the dummy must still be short of the
  // mouth, after 0.15 + 0.25 = 0.40 s it must be there. A smoothing time outside that range breaks
  // this test.
  scene->Run(0.15, kFrame);
  const float halfway = glm::distance(dummy.position(), mouth->position());
  EXPECT_GT(halfway, 0.0f) << "still gliding";
  scene->Run(0.25, kFrame);
  // Equality without a tolerance is meant: a smoothed approach merely gets closer, so the final
  // step has to set the mouth's position outright.
  EXPECT_EQ(dummy.position(), mouth->position()) << "arrived exactly once its smoothing time ran out";
  // The mouth moves: the dummy follows it exactly from the next frame on.
  head->localPosition += glm::vec3(0.5f, 0.25f, 0);
  scene->Frame(kFrame);
  EXPECT_EQ(dummy.position(), mouth->position());
}

TEST_F(WardrobeItems, ASmoothingTimeOfZeroArrivesOnTheFirstFrame) {
  Build();
  GameObject& go = scene->CreateObject("dummy");
  // A place well away from the mouth, so that arriving within one frame can be seen.
  go.transform().localPosition = {9, 9, 9};
  auto* chupete = go.AddComponent<Chupete>();
  chupete->smoothTime = 0;
  chupete->SetTarget(mouth);
  scene->Frame(kFrame);
  EXPECT_EQ(go.transform().position(), mouth->position());
  // A comparison with zero also fails on NaN, which a smoothing time of zero could otherwise let
  // into the velocity unnoticed.
  EXPECT_EQ(chupete->velocity, glm::vec3(0.0f));
}

TEST_F(WardrobeItems, ARestoredDummyIsBornAtTheMouth) {
  Build();
  cm->PonChupete(item("chupete"));
  // The new Build drops the dummy in flight and keeps its key. The restored one is parented to the
  // mouth at once, whereas a newly chosen one flies without a parent.
  Build();
  cm->RecuerdaEnChupete();
  ASSERT_TRUE(cm->CurrentChupeteAtt);
  EXPECT_EQ(cm->CurrentChupeteAtt->transform().parent(), mouth);
  EXPECT_EQ(cm->CurrentChupeteAtt->transform().localPosition, glm::vec3(0.0f));
  cm->QuitaChupete();
  EXPECT_FALSE(cm->CurrentChupeteAtt);
  EXPECT_FALSE(Preferences::HasKey("puestoenchupete"));
}

TEST_F(WardrobeItems, WithoutAStartingPointANewDummyStartsAtTheMouth) {
  Build({.salida = false});
  cm->PonChupete(item("chupete"));
  ASSERT_TRUE(cm->CurrentChupeteAtt);
  // No frame has run yet, so this is the place of birth and not the end of a glide.
  EXPECT_LT(glm::distance(cm->CurrentChupeteAtt->transform().position(), mouth->position()), 1e-4f);
}

// Without its anchor an operation must leave the worn item and its key as they were.
TEST_F(WardrobeItems, AMissingAnchorSkipsTheOperationBeforeTouchingTheWornItem) {
  // The member pointer lets one loop read three different slots. The put functions capture this,
  // so they use the cm of the Build made for their own case.
  struct Case {
    const char* name;
    Anchors missing;
    const char* key;
    std::function<void()> put;
    Ref<GameObject> ClothsManager::*slot;
  };
  const std::vector<Case> cases = {
      {"head", {.cabeza = false}, "puestoencabeza",
       [this] { cm->PonEnCabeza(item("gorro")); }, &ClothsManager::CurrentPuestoEnCabezaAtt},
      {"eyes", {.cabeza = false}, "puestoenojos",
       [this] { cm->PonEnOjos(item("gafas")); }, &ClothsManager::CurrentPuestoEnOjosAtt},
      {"new dummy", {.boca = false}, "puestoenchupete",
       [this] { cm->PonChupete(item("chupete")); }, &ClothsManager::CurrentChupeteAtt},
      {"restored dummy", {.boca = false}, "puestoenchupete",
       [this] { cm->PonChupeteYa(item("chupete")); }, &ClothsManager::CurrentChupeteAtt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::ResetInMemory();
    Preferences::SetString(c.key, "worn");
    Build(c.missing);
    GameObject& worn = scene->CreateObject("worn");
    (cm->*c.slot) = &worn;
    // Capturing starts after Build, so the "anchor" line has to come from the operation or the
    // frame after it.
    Log::Capture log;
    c.put();
    // A destroyed object empties its Ref by the next frame; without this frame a wrongly destroyed
    // item could still look worn.
    scene->Frame(kFrame);
    EXPECT_EQ((cm->*c.slot).Get(), &worn);
    EXPECT_EQ(Preferences::GetString(c.key), "worn");
    EXPECT_TRUE(log.Contains("anchor"));
  }
}

}  // namespace
}  // namespace mimbelu

namespace mimbelu {
namespace {

// The shop's diaper preview takes the print and its tiling by name.
TEST_F(WardrobeItems, TheDiaperPreviewTakesThePrintAndTilingByName) {
  Build();
  GameObject& preview = scene->CreateObject("preview");
  GameObject& modelo = scene->CreateObject("modelo", &preview.transform());
  modelo.AddComponent<MeshRenderer>()->sharedMaterials = {std::make_shared<Material>()};
  preview.AddComponent<cambiatex>()->objeto = &modelo;
  auto print = Texture::Solid(2, 2, Color(0, 1, 0, 1));
  // The last argument demands a receiver, so a renamed method is not passed over in silence.
  preview.SendMessage("ponTextura", ToValue(print), true);
  preview.SendMessage("tile", Value(glm::vec2(3, 1)), true);
  auto mat = modelo.GetComponent<MeshRenderer>()->material();
  // The very texture that was sent must arrive, unlike the worn diaper, which gets a copy.
  EXPECT_EQ(mat->GetTexture("_MainTex"), print);
  EXPECT_EQ(mat->GetTextureScale("_MainTex"), glm::vec2(3, 1));
}

}  // namespace
}  // namespace mimbelu
