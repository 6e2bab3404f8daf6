// The diaper change: the three-second sequence, its reward, the height the baby comes back to,
// and a change cut off halfway.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "support/BebeFixture.h"

namespace mimbelu {
namespace {

class BebePanialTest : public BebeTest {
protected:
  static constexpr const char* kPrint = "procedural/texture/dots?a=ffffffff&b=ff0000ff&count=3&radius=0.2&size=16";

  std::shared_ptr<InterfazBaseItem> Diaper() {
    return Item("panialtest", Msg::CambiateElPanial, [](InterfazBaseItem& i) {
      i.RutaGeometriaParaBebeAux1.clear();
      i.TexturaParaElPanial = kPrint;
      i.TileXParaElPanial = 4;
      i.TileYParaElPanial = 2;
      i.satura = true;
      i.limite = 2;
      i.horaslimite = 8;
      i.felicidad = 4;
      i.aportaEstrellasAlUsarse = 3;
    });
  }
  std::shared_ptr<Material> Print() const { return diaper->mesh2Att->GetComponent<Renderer>()->material(); }
  float DiaperX() const { return diaper->transform().localPosition.x; }
};

TEST_F(BebePanialTest, ASoiledDiaperIsChangedInThreeSecondsAndPaid) {
  auto item = Diaper();
  cv->panialSucio = true;
  cv->felicidad = 50.0f;
  const float y0 = Height(), x0 = DiaperX();
  Apply(item);
  EXPECT_TRUE(Busy());
  EXPECT_TRUE(cuerpo->IsTriggerSet("TeEstanCambiandoPanial"));
  EXPECT_TRUE(cara->IsTriggerSet("TeEstanCambiandoPanial"));
  EXPECT_FLOAT_EQ(cv->felicidad, 54.0f) << "a soiled diaper pays";

  // Checked just before and after each step of the sequence.
  Run(0.46);
  EXPECT_FALSE(CensorOn());
  EXPECT_LT(Height(), y0 + 10);
  Run(0.08);  // 0.54 s: lifted, diaper open, censor on
  EXPECT_NEAR(Height(), y0 + 10, 1e-3);
  EXPECT_TRUE(CensorOn());
  EXPECT_EQ(diaper->Estado, Panial::state::Quitado);
  EXPECT_EQ(Preferences::GetString("texturapanial"), "panialtest");
  EXPECT_NEAR(DiaperX(), x0, 1e-3) << "the diaper waits half a second before sliding";
  Run(0.92);  // 1.46 s: sliding out
  EXPECT_GT(DiaperX(), x0 + 150);
  EXPECT_TRUE(cv->panialSucio);
  Run(0.1);  // 1.56 s: the new one is on and comes back
  EXPECT_FALSE(cv->panialSucio);
  EXPECT_EQ(diaper->Estado, Panial::state::Puesto);
  ASSERT_TRUE(Print()->mainTexture());
  EXPECT_EQ(Print()->GetTextureScale("_MainTex"), glm::vec2(4, 2));
  Run(0.9);  // 2.46 s
  EXPECT_TRUE(CensorOn());
  EXPECT_NEAR(DiaperX(), x0, 1e-3);
  EXPECT_NEAR(Height(), y0 + 10, 1e-3);
  Run(0.1);  // 2.56 s: the censor is gone, the baby comes down
  EXPECT_FALSE(CensorOn());
  EXPECT_LT(Height(), y0 + 10);
  Run(0.4);  // 2.96 s
  EXPECT_GT(Height(), y0);
  Run(0.1);
  EXPECT_NEAR(Height(), y0, 1e-3);
}

TEST_F(BebePanialTest, ACleanDiaperIsChangedWithoutPay) {
  auto item = Diaper();
  item->TexturaParaElPanial.clear();
  cv->panialSucio = false;
  cv->felicidad = 50.0f;
  Print()->SetTexture("_MainTex", Resources::Load<Texture>(kPrint));
  Apply(item);
  EXPECT_FLOAT_EQ(cv->felicidad, 50.0f);
  Run(3.1);
  EXPECT_EQ(Print()->mainTexture(), nullptr) << "no print: the main texture is cleared";
  EXPECT_EQ(Preferences::GetString("texturapanial"), "panialtest");
  EXPECT_FALSE(CensorOn());
}

TEST_F(BebePanialTest, TheBabyComesDownToTheHeightItStartedFrom) {
  auto item = Diaper();
  const float y0 = Height();
  Apply(item);
  Run(0.26);
  bebe->EjecutaComandoCambiarpanial();  // a second change during the lift
  Run(4.0);
  EXPECT_NEAR(Height(), y0, 1e-3);
  EXPECT_FALSE(CensorOn());
}

TEST_F(BebePanialTest, NoLoweringOnceTheBabyLeftTheRoom) {
  auto item = Diaper();
  Apply(item);
  Run(1.0);
  bebe->transicion = true;  // flying to another room
  bebe->transform().SetPosition({0, 50, 0});
  Run(3.0);
  EXPECT_NEAR(Height(), 50, 1e-3);
  EXPECT_FALSE(CensorOn());
}

TEST_F(BebePanialTest, AChangeCutOffIsFinishedWhenTheDiaperIsShownAgain) {
  const struct {
    const char* name;
    double corte;
    bool porVisible;
  } cases[] = {{"while sliding out", 1.2, false}, {"in the pause before the censor goes", 2.2, false},
               {"shown by the wardrobe", 1.2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    auto item = Diaper();
    cv->panialSucio = true;
    const float y0 = Height(), x0 = DiaperX();
    Apply(item);
    Run(c.corte);
    diaper->gameObject().SetActive(false);
    Run(3.0);
    EXPECT_TRUE(CensorOn()) << "cut off, nothing goes on";
    if (c.porVisible) {
      diaper->gameObject().SetActive(true);  // the wardrobe shows the parts and the diaper
      diaper->visible();
    } else {
      diaper->gameObject().SetActive(true);
    }
    EXPECT_FALSE(CensorOn());
    EXPECT_EQ(diaper->Estado, Panial::state::Puesto);
    EXPECT_NEAR(DiaperX(), x0, 1e-3);
    EXPECT_FALSE(cv->panialSucio);
    Run(0.6);
    EXPECT_NEAR(Height(), y0, 1e-3);
  }
}

TEST_F(BebePanialTest, TheGameClosesSafelyMidChange) {
  auto item = Diaper();
  Apply(item);
  Run(1.2);
  EXPECT_TRUE(CensorOn());
  g.reset();  // the scene goes with the slide under way: no callback may reach the dead diaper
}

TEST_F(BebePanialTest, AChangeWithoutAnItemDoesNothing) {
  ASSERT_EQ(bebe->CurrentComandoItem, nullptr);
  const float y0 = Height();
  bebe->EjecutaComandoCambiarpanial();
  EXPECT_FALSE(cuerpo->IsTriggerSet("TeEstanCambiandoPanial"));
  Run(1.0);
  EXPECT_NEAR(Height(), y0, 1e-6);
  EXPECT_EQ(diaper->Estado, Panial::state::Puesto);
  EXPECT_FALSE(CensorOn());
}

}  // namespace
}  // namespace mimbelu
