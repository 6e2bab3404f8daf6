// The baby's size in the shipped main scene: it grows with the food that fitted into the
// stomach, and a fully grown baby shows its final size (the scene authors the newborn's 0.75).
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "app/Game.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Clock.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

TEST(BabyGrowth, TheMainSceneShowsTheSizeTheFoodGives) {
  struct Case { float alimentacion; float scale; };
  const Case cases[] = {{0, 0.75f}, {54750, 1.125f}, {109500, 1.5f}, {400000, 1.5f}};
  const auto dir = std::filesystem::temp_directory_path() / ("mimbelu_baby_growth_" + std::to_string(::getpid()));
  WallClock::Set(std::make_shared<FakeClock>(DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alimentacion);
    std::filesystem::remove_all(dir);
    Game game({.dataDir = dir, .logToFile = false});
    ASSERT_TRUE(game.Open());
    Preferences::SetFloat("AlimentacionEfectivavalue", c.alimentacion);
    ASSERT_TRUE(game.Start());
    game.scene()->Frame(0);
    game.scene()->Run(0.1, 0.02f);
    ControlVariables* v = ControlVariables::instance;
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->transform().localScale.x, c.scale, 1e-5);
    EXPECT_EQ(v->transform().localScale, glm::vec3(v->transform().localScale.x));
    game.Stop();
    game.Close();
  }
  WallClock::Set(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace mimbelu
