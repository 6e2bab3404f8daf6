// The runner's `anim` and `state` commands against a scene of our own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AnimFixture.h"
#include "support/FakeScenarioContext.h"

namespace mimbelu {
namespace {

// Runs the commands by name on the rig's scene and compares their text answers. The test builds a
// two-layer animator on a child object and addresses it both through the tagged parent and by the
// child's own name, then walks through readings, a running transition and refusals.
class AnimCommandsTest : public animtest::Rig {
protected:
  std::string Run(const std::string& name, const std::vector<std::string>& args) {
    return testing_support::RunCommand(&scene, name, args);
  }
};

TEST_F(AnimCommandsTest, ReadParametersAndStatesByNameOrTag) {
  // The animator sits on a child, as the baby's do on their meshes.
  bebe->tag = "Bebe";
  GameObject& cuerpo = scene.CreateObject("Cuerpo", &bebe->transform());
  Animator* body = cuerpo.AddComponent<Animator>();
  DestroyImmediate(an);
  body->SetController(Controller(R"({"parameters": [{"name": "Salud", "type": "float", "default": 80},
      {"name": "t", "type": "trigger"}], "layers": [{"name": "Base", "states": [{"name": "ESTADO TUMBADO"}, {"name": "Come"}],
      "transitions": [{"from": "ESTADO TUMBADO", "to": "Come", "duration": 1, "conditions": [{"parameter": "t", "mode": "trigger"}]}]},
      {"name": "Cara", "states": []}]})"));
  scene.Frame(0.1f);
  EXPECT_EQ(Run("anim", {"Bebe", "Salud"}), "80");
  // An unknown parameter is an answer, not a failure, so a script can test for it.
  EXPECT_EQ(Run("anim", {"Cuerpo", "Nada"}), "absent");
  EXPECT_EQ(Run("state", {"Bebe", "0"}), "ESTADO TUMBADO");
  EXPECT_EQ(Run("state", {"Bebe", "Cara"}), "none");
  body->SetTrigger("t");
  // The transition lasts 1 and this frame advances 0.1, so it is still under way and both state
  // names are printed.
  scene.Frame(0.1f);
  EXPECT_EQ(Run("state", {"Bebe", "Base"}), "ESTADO TUMBADO -> Come");
  // The layers are numbered 0 and 1, so 2 is the first number out of range.
  EXPECT_EQ(Run("state", {"Bebe", "2"}).rfind("fail: no layer 2", 0), 0u);
  EXPECT_EQ(Run("anim", {"Nadie", "Salud"}).rfind("fail:", 0), 0u);
  EXPECT_EQ(Run("anim", {"Bebe"}).rfind("fail: usage", 0), 0u);
  EXPECT_EQ(Run("anim", {"Brazo", "Salud"}), "fail: Brazo has no Animator");
}

}  // namespace
}  // namespace mimbelu
