// The runner's `find` command against a scene of our own: tags before names, active objects
// before inactive ones, paths, and what it prints.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "support/FakeScenarioContext.h"

namespace mimbelu {
namespace {

TEST(FindCommandTest, FindsByTagNameOrPathAndSaysWhereAndWhetherActive) {
  Scene scene;
  GameObject& room = scene.CreateObject("Habitacion");
  room.transform().SetPosition({0, 0, 10});
  GameObject& baby = scene.CreateObject("Bebe", &room.transform());
  baby.tag = "Bebe";
  baby.transform().localPosition = {1, 0.5f, 0};
  // An inactive object with the same tag, created first, loses to the active one.
  GameObject& old = scene.CreateObject("BebeViejo");
  old.tag = "Bebe";
  old.SetActive(false);
  GameObject& panel = scene.CreateObject("PanelAjustes", &room.transform());
  panel.tag = "Panel";
  panel.SetActive(false);
  GameObject& hidden = scene.CreateObject("Oculto", &panel.transform());
  hidden.transform().localPosition = {0, 2, 0};

  struct Case {
    const char* what;
    const char* expected;
  };
  const Case cases[] = {
      {"Bebe", "Habitacion/Bebe active tag=Bebe position=(1, 0.5, 10)"},
      {"Habitacion", "Habitacion active tag=Untagged position=(0, 0, 10)"},
      {"Habitacion/Bebe", "Habitacion/Bebe active tag=Bebe position=(1, 0.5, 10)"},
      {"Panel", "Habitacion/PanelAjustes inactive tag=Panel position=(0, 0, 10)"},
      {"BebeViejo", "BebeViejo inactive tag=Bebe position=(0, 0, 0)"},
      // Inactive because its parent is: the answer is about the hierarchy.
      {"Oculto", "Habitacion/PanelAjustes/Oculto inactive tag=Untagged position=(0, 2, 10)"},
      {"/Habitacion/PanelAjustes/Oculto", "Habitacion/PanelAjustes/Oculto inactive tag=Untagged position=(0, 2, 10)"},
      {"Nadie", "absent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(testing_support::RunCommand(&scene, "find", {c.what}), c.expected);
  }

  // Once the active baby is gone, the inactive one with the tag answers.
  scene.DestroyImmediate(&baby);
  EXPECT_EQ(testing_support::RunCommand(&scene, "find", {"Bebe"}), "BebeViejo inactive tag=Bebe position=(0, 0, 0)");
  EXPECT_EQ(testing_support::RunCommand(&scene, "find", {}).rfind("fail: usage", 0), 0u);
  EXPECT_EQ(testing_support::RunCommand(&scene, "find", {"a", "b"}).rfind("fail: usage", 0), 0u);
}

}  // namespace
}  // namespace mimbelu
