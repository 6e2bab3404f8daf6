// The band indicator beside the baby: exactly one child per value shown, none for a negative one.
#include <gtest/gtest.h>

#include <string>

#include "baby/Babystate.h"
#include "engine/core/Scene.h"

namespace mimbelu {
namespace {

TEST(BabystateTest, OneChildPerBand) {
  Scene scene;
  scene.MakeActive();
  GameObject& root = scene.CreateObject("indicador");
  GameObject* feliz[5];
  GameObject* clean[5];
  for (int i = 0; i < 5; ++i) {
    feliz[i] = &scene.CreateObject("feliz" + std::to_string(i + 1), &root.transform());
    clean[i] = &scene.CreateObject("clean" + std::to_string(i + 1), &root.transform());
  }
  auto* b = root.AddComponent<Babystate>();
  const struct {
    int happyness, feliz;  // the child shown, 1 to 5; 0 for none
    int clean, limpio;
  } cases[] = {{80, 5, 79, 4}, {79, 4, 80, 5}, {0, 1, -1, 0}, {-1, 0, 0, 1},
               {19, 1, 20, 2}, {20, 2, 19, 1}, {59, 3, 60, 4}, {250, 5, 40, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.happyness);
    b->happyness = c.happyness;
    b->clean = c.clean;
    scene.Frame(0.02f);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(feliz[i]->activeSelf(), i + 1 == c.feliz) << "feliz" << i + 1;
      EXPECT_EQ(clean[i]->activeSelf(), i + 1 == c.limpio) << "clean" << i + 1;
    }
  }
}

}  // namespace
}  // namespace mimbelu
