// The interface manager in the real main scene with its authored layout: the reward particle
// lands where the player's pointer is on screen at any screen size, and a language change
// refills the scenario bar without showing it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "interaction/UserManager.h"
#include "localization/LocalizationManager.h"
#include "support/GameFixture.h"
#include "ui/InterfaceManager.h"

namespace mimbelu {
namespace {

class InterfaceInGame : public ::testing::Test {
protected:
  void SetUp() override {
    Screen::SetSize(1366, 768);
    ASSERT_TRUE(g.Boot());
    g.scene().Run(1.5, 0.02f);
    ui = InterfaceManager::instance;
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->canvaspadre && ui->Particula && ui->BarraEscenariosObjeto) << "the layout binds them";
  }
  void TearDown() override { Screen::SetSize(1366, 768); }
  void Resize(int w, int h) {
    Screen::SetSize(w, h);
    for (Canvas* c : g.scene().FindObjectsOfType<Canvas>()) c->ApplyScreen(w, h);
    g.scene().Frame(0.02f);
  }

  GameFixture g{"interface_in_game"};
  InterfaceManager* ui = nullptr;
};

TEST_F(InterfaceInGame, TheRewardParticleStartsUnderThePointerAtAnyScreenSize) {
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const struct {
    int w, h;
  } screens[] = {{1366, 768}, {1920, 1080}, {1024, 768}};
  for (const auto& s : screens) {
    Resize(s.w, s.h);
    const glm::vec3 want = cam->WorldToScreenPoint(UserManager::GetPosition());
    ASSERT_GT(want.z, 0) << "the pointer marker stands in front of the camera";
    RectTransform& holder = *ui->canvaspadre;
    const size_t before = holder.childCount();
    InterfaceManager::EmiteParticulas(10);
    ASSERT_EQ(holder.childCount(), before + 1) << s.w << "x" << s.h << ": one particle per call";
    auto* p = dynamic_cast<RectTransform*>(holder.GetChild(holder.childCount() - 1));
    ASSERT_NE(p, nullptr);
    p->Sync();
    // The particle's pivot, in screen pixels (the interface's world space), is the pointer's point.
    const glm::vec3 at = p->position();
    EXPECT_NEAR(at.x, want.x, 1.0f) << s.w << "x" << s.h;
    EXPECT_NEAR(at.y, want.y, 1.0f) << s.w << "x" << s.h;
    g.scene().Destroy(&p->gameObject());
    g.scene().Frame(0.02f);
  }
}

TEST_F(InterfaceInGame, ALanguageChangeRefillsTheScenarioBarAndLeavesItAsItWas) {
  ASSERT_FALSE(ui->BarraEscenariosObjeto->activeSelf());
  ui->BottonBarIds.clear();
  LocalizationManager::instance->SetCurrentID(7);
  EXPECT_FALSE(ui->BottonBarIds.empty()) << "the scenario bar was refilled";
  EXPECT_FALSE(ui->BarraEscenariosObjeto->activeSelf()) << "a hidden scenario bar stays hidden";

  ui->SacaBarraEscenarios();
  g.scene().Run(0.6, 0.02f);
  ui->BottonBarIds.clear();
  LocalizationManager::instance->SetCurrentID(0);
  EXPECT_FALSE(ui->BottonBarIds.empty());
  EXPECT_TRUE(ui->BarraEscenariosObjeto->activeSelf()) << "a shown scenario bar stays shown";
}

}  // namespace
}  // namespace mimbelu
