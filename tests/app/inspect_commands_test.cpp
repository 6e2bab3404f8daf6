// The runner's inspection commands (screen, pose, children, material, controller, pending, log)
// and the pointer commands move and hover, in-process against a scene of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/FakeScenarioContext.h"

namespace mimbelu {
namespace {

// The runner's frames, with the debug log collected as the runner collects it.
class LoggedRunnerContext : public testing_support::RunnerLikeContext {
public:
  using testing_support::RunnerLikeContext::RunnerLikeContext;
  // Handing out a capture is what lets the log command run here. The capture belongs to the
  // context, so lines logged before the context was made are not in it.
  Log::Capture* logLines() override { return &lines; }
  Log::Capture lines;
};

// Runs one command in a context of its own and folds the outcome into one string: the first
// failure, prefixed with "fail: ", wins over the first result, and with neither it is empty.
// Nothing kept in the context lasts to the next call, so a finger held by press has to live
// outside it for a later move to find it.
std::string RunCommand(Scene* scene, const std::string& name, const std::vector<std::string>& args) {
  const ScenarioCommand* cmd = ScenarioCommands::Find(name);
  EXPECT_NE(cmd, nullptr) << name;
  // EXPECT_NE does not stop the function, and a fatal ASSERT cannot be used in one that returns a
  // string, so this return keeps the null pointer from being called.
  if (!cmd) return "no such command";
  LoggedRunnerContext ctx(scene);
  cmd->run(ctx, args);
  if (!ctx.failures.empty()) return "fail: " + ctx.failures.front();
  return ctx.results.empty() ? "" : ctx.results.front();
}

// Records what the primary pointer did in each frame.
class PointerProbe : public Component {
  MIMBELU_COMPONENT(PointerProbe, Component)
  struct Seen {
    glm::vec2 position;
    bool held, down, up;
    int touches;
    TouchPhase phase;
  };
  // One entry per Update, so the size also tells how many frames a command ran.
  std::vector<Seen> frames;
  void Update() override {
    // Touch 0 is read only when there is a touch; otherwise Canceled fills the field, and touches
    // == 0 is the value to trust.
    frames.push_back({Input::pointerPosition(), Input::GetPointer(), Input::GetPointerDown(), Input::GetPointerUp(),
                      Input::touchCount(), Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled});
  }
};

class Temporizador : public Component {
  MIMBELU_COMPONENT(Temporizador, Component)
  int golpes = 0;
  void Golpe() { ++golpes; }
  void Otro() {}
};

MIMBELU_REFLECT(PointerProbe) {}
MIMBELU_REFLECT(Temporizador) {
  // Invoke is given its method as a string, so these names must match the ones the pending test
  // passes.
  r.Method("Golpe", &Temporizador::Golpe);
  r.Method("Otro", &Temporizador::Otro);
}

class InspectCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectSettings::Load(std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json");
    // The expected pixels depend on this size: its middle is (683, 384), where an object straight
    // ahead of the camera lands.
    Screen::SetSize(1366, 768);
    Input::Reset();
    // The camera at the origin looking along +Z.
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<Camera>()->fieldOfView = 60;
    room = &scene.CreateObject("Habitacion");
    baby = &scene.CreateObject("Bebe", &room->transform());
    baby->tag = "Bebe";
    baby->layer = LayerMask::NameToLayer("Bebe");
    // Five units straight ahead of the camera, which gives the "683 384 depth=5" of the tests.
    baby->transform().SetPosition({0, 0, 5});
  }
  // Input is static and outlives the fixture, so a finger still down when a test stops early must
  // not reach the next one.
  void TearDown() override { Input::Reset(); }
  std::string Run(const std::string& name, const std::vector<std::string>& args) {
    return RunCommand(&scene, name, args);
  }

  Scene scene;
  GameObject* room = nullptr;
  GameObject* baby = nullptr;
};

TEST_F(InspectCommandsTest, ScreenAndPoseSayWhereAnObjectIs) {
  GameObject& behind = scene.CreateObject("Detras");
  behind.transform().SetPosition({0, 0, -5});
  GameObject& right = scene.CreateObject("Derecha");
  // With 60 degrees taken as the vertical angle, the view at depth 5 reaches about 5.1 units to
  // each side, so x = 10 falls outside it, near pixel 2013.
  right.transform().SetPosition({10, 0, 5});
  room->transform().localScale = {2, 2, 2};
  // Doubling the room's scale has just pushed its child out to z = 10, so the baby is put back at
  // 5. Its own scale stays untouched: the (2, 2, 2) that pose prints for it comes from the room.
  baby->transform().SetPosition({0, 0, 5});
  baby->transform().SetEulerAngles({0, 90, 0});
  struct Case { const char* command; const char* what; const char* expected; };
  const Case cases[] = {
      {"screen", "Bebe", "683 384 depth=5"},
      {"screen", "Habitacion/Bebe", "683 384 depth=5"},
      {"screen", "Detras", "behind"},
      {"screen", "Nadie", "fail: no object Nadie (by tag, name or path)"},
      {"pose", "Bebe", "position=(0, 0, 5) euler=(0, 90, 0) scale=(2, 2, 2) layer=Bebe"},
      {"pose", "Habitacion", "position=(0, 0, 0) euler=(0, 0, 0) scale=(2, 2, 2) layer=Default"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.command, {c.what}), c.expected) << c.command << " " << c.what;
  // Far off to the right: past the edge of the view, still in front.
  const std::string r = Run("screen", {"Derecha"});
  // Everything from the first space on is compared exactly; the x before it is a long projected
  // number, checked by range below.
  EXPECT_EQ(r.substr(r.find(' ')), " 384 depth=5");
  // stof reads the leading number and stops at the space.
  EXPECT_GT(std::stof(r), 1366.0f);
  // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
  // rest of the usage text free.
  EXPECT_EQ(Run("screen", {}).rfind("fail: usage", 0), 0u);
  EXPECT_EQ(Run("pose", {"a", "b"}).rfind("fail: usage", 0), 0u);
  // Kept for last, since screen cannot project anything once the camera is off.
  scene.FindWithTag("MainCamera")->SetActive(false);
  EXPECT_EQ(Run("screen", {"Bebe"}), "fail: the scene has no main camera");
}

TEST_F(InspectCommandsTest, ChildrenInOrderWithTheirOwnSwitch) {
  scene.CreateObject("Camiseta", &baby->transform());
  scene.CreateObject("Pijama", &baby->transform()).SetActive(false);
  GameObject& gafas = scene.CreateObject("Gafas", &baby->transform());
  // A grandchild of the baby, which must not turn up in the baby's list.
  scene.CreateObject("Lente", &gafas.transform());
  EXPECT_EQ(Run("children", {"Bebe"}), "Camiseta (active), Pijama (inactive), Gafas (active)");
  // Now nothing under the room is active in the hierarchy, yet the path must still find the baby.
  room->SetActive(false);
  EXPECT_EQ(Run("children", {"Habitacion/Bebe"}), "Camiseta (active), Pijama (inactive), Gafas (active)")
      << "each child's own switch, not the hierarchy's";
  EXPECT_EQ(Run("children", {"Lente"}), "none");
}

TEST_F(InspectCommandsTest, MaterialPropertiesAsTexturesColoursNumbersOrNone) {
  GameObject& malla = scene.CreateObject("Malla", &baby->transform());
  auto* r = malla.AddComponent<MeshRenderer>();
  auto m = std::make_shared<Material>();
  auto tex = Texture::Solid(2, 2, {1, 1, 1, 1});
  tex->path = "textures/panial_sucio";
  m->SetTexture("_MainTex", tex);
  m->SetTextureScale("_MainTex", {2, 0.5f});
  // A property set to a null texture still prints its scale, unlike a property the material lacks,
  // which prints a bare "none".
  m->SetTexture("_Detalle", nullptr);
  m->SetColor("_Color", {1, 0.5f, 0.25f, 1});
  m->SetFloat("_Glossiness", 0.3f);
  // Slot 1 exists but is empty and answers "none"; slot 2 is past the end and fails.
  r->sharedMaterials = {m, nullptr};
  struct Case { std::vector<std::string> args; const char* expected; };
  const Case cases[] = {
      {{"Malla", "0", "_MainTex"}, "textures/panial_sucio scale=(2, 0.5)"},
      {{"Bebe", "0", "_MainTex"}, "textures/panial_sucio scale=(2, 0.5)"},  // the renderer below it
      {{"Malla", "0", "_Detalle"}, "none scale=(1, 1)"},
      {{"Malla", "0", "_Color"}, "(1, 0.5, 0.25, 1)"},
      {{"Malla", "0", "_Glossiness"}, "0.3"},
      {{"Malla", "0", "_Nada"}, "none"},
      {{"Malla", "1", "_MainTex"}, "none"},
      {{"Malla", "2", "_MainTex"}, "fail: Malla has 2 material slot(s)"},
      {{"Malla", "-1", "_MainTex"}, "fail: slot is a whole number from 0"},
      {{"Main Camera", "0", "_MainTex"}, "fail: Main Camera has no renderer"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run("material", c.args), c.expected) << c.args[0] << " " << c.args[2];
  // A run-time copy (the clone a painter draws on) shows as the same resource.
  r->materials()[0]->SetTexture("_MainTex", tex->Clone());
  // The clone must still carry its source's path, and swapping the texture must leave the
  // property's scale alone.
  EXPECT_EQ(Run("material", {"Malla", "0", "_MainTex"}), "textures/panial_sucio scale=(2, 0.5)");
}

TEST_F(InspectCommandsTest, ControllerShowsTheChainOutermostFirstWithItsSlots) {
  auto* a = baby->AddComponent<Animator>();
  // An Animator without a controller answers "none"; an object with no Animator on or below it
  // fails instead.
  EXPECT_EQ(Run("controller", {"Bebe"}), "none");
  auto base = std::make_shared<AnimatorController>();
  base->name = "BebeCuerpo";
  a->SetController(base);
  EXPECT_EQ(Run("controller", {"Bebe"}), "BebeCuerpo");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "soplavelas";
  auto inner = std::make_shared<AnimatorOverrideController>(base);
  inner->name = "newname";
  inner->SetClip("customanimation", clip);
  // A slot set to null is left out of the printed list, so "comer" does not appear.
  inner->SetClip("comer", nullptr);
  // Left without a name or clips, to show the "(unnamed)" and "[]" forms.
  auto outer = std::make_shared<AnimatorOverrideController>(inner);
  a->SetController(outer);
  EXPECT_EQ(Run("controller", {"Bebe"}), "(unnamed) [] > newname [customanimation=soplavelas] > BebeCuerpo");
  EXPECT_EQ(Run("controller", {"Habitacion"}), "(unnamed) [] > newname [customanimation=soplavelas] > BebeCuerpo")
      << "the animator below the object";
  EXPECT_EQ(Run("controller", {"Main Camera"}), "fail: Main Camera has no Animator");
}

TEST_F(InspectCommandsTest, PendingCountsDelayedCallsOfTheObjectsComponents) {
  auto* t1 = baby->AddComponent<Temporizador>();
  auto* t2 = baby->AddComponent<Temporizador>();
  // On the parent, so its call must stay out of the baby's counts.
  auto* elsewhere = room->AddComponent<Temporizador>();
  t1->Invoke("Golpe", 0.15f);
  t2->Invoke("Golpe", 1.0f);
  t2->Invoke("Otro", 1.0f);
  elsewhere->Invoke("Golpe", 1.0f);
  // One call on t1 and two on t2, summed over both components of the same type.
  EXPECT_EQ(Run("pending", {"Bebe"}), "3");
  EXPECT_EQ(Run("pending", {"Bebe", "Golpe"}), "2");
  EXPECT_EQ(Run("pending", {"Bebe", "Nada"}), "0");
  scene.Frame(0.1f);
  // Time reaches 0.2, past the 0.15 of t1's call but well short of the calls set for 1.0.
  scene.Frame(0.1f);
  EXPECT_EQ(t1->golpes, 1);
  EXPECT_EQ(Run("pending", {"Bebe", "Golpe"}), "1") << "a call that ran is no longer pending";
  t2->CancelInvoke("Otro");
  EXPECT_EQ(Run("pending", {"Bebe"}), "1");
  EXPECT_EQ(Run("pending", {}).rfind("fail: usage", 0), 0u);
}

TEST_F(InspectCommandsTest, MoveKeepsTheFingerDownAndHoverUsesOnlyTheMouse) {
  auto* probe = scene.CreateObject("Sonda").AddComponent<PointerProbe>();
  EXPECT_EQ(Run("move", {"700", "384"}), "fail: no finger is down (use press)");
  // A world object is pressed where the main camera draws it.
  EXPECT_EQ(Run("press", {"Bebe"}), "nothing");
  // The refused move ran no frame and press ran exactly one.
  ASSERT_EQ(probe->frames.size(), 1u);
  EXPECT_EQ(probe->frames[0].position, glm::vec2(683, 384));
  EXPECT_TRUE(probe->frames[0].down);
  EXPECT_EQ(Run("move", {"783", "384", "4"}), "nothing");
  ASSERT_EQ(probe->frames.size(), 5u);
  // Frame 0 is the press. The 100 pixels to x = 783 are split over 4 steps, so x goes 708, 733,
  // 758, 783.
  for (size_t i = 1; i < 5; ++i) {
    SCOPED_TRACE(i);
    const auto& f = probe->frames[i];
    EXPECT_EQ(f.position, glm::vec2(683 + 25.0f * i, 384));
    EXPECT_EQ(f.phase, TouchPhase::Moved);
    EXPECT_TRUE(f.held);
    EXPECT_FALSE(f.up || f.down);
  }
  EXPECT_EQ(Run("hover", {"10", "10"}), "fail: a finger is down (use release first)");
  // Back along the same line in one step, then the held finger lifts where it is.
  Run("move", {"683", "384", "1"});
  EXPECT_EQ(probe->frames.back().position, glm::vec2(683, 384));
  EXPECT_EQ(Run("release", {}), "released");
  EXPECT_TRUE(probe->frames.back().up);

  // Cleared so that the count below is of hover's frames alone.
  probe->frames.clear();
  EXPECT_EQ(Run("hover", {"100", "200", "3"}), "nothing");
  ASSERT_EQ(probe->frames.size(), 3u);
  for (const auto& f : probe->frames) {
    EXPECT_EQ(f.position, glm::vec2(100, 200));
    EXPECT_EQ(f.touches, 0);
    EXPECT_FALSE(f.held || f.down || f.up);
  }
  EXPECT_FALSE(Input::GetMouseButton(0));
  struct Case { std::vector<std::string> args; };
  // Too few arguments, zero frames, a coordinate that is not a number, and too many arguments.
  for (const Case& c : {Case{{"1"}}, Case{{"1", "2", "0"}}, Case{{"x", "2"}}, Case{{"1", "2", "3", "4"}}})
    EXPECT_EQ(Run("hover", c.args).rfind("fail: usage", 0), 0u) << c.args.size();
  EXPECT_EQ(Run("press", {"Nadie"}), "fail: no object Nadie");
}

TEST_F(InspectCommandsTest, LogCountsMatchingLinesSinceTheLastLogCommand) {
  const ScenarioCommand* log = ScenarioCommands::Find("log");
  ASSERT_NE(log, nullptr);
  // One context serves all the runs, because the count restarts from the previous log command and
  // the capture must exist before the first message.
  LoggedRunnerContext ctx(&scene);
  Log::Message("Mensajepara user manager");
  Log::Warning("otra cosa");
  Log::Error("Mensajepara user manager", baby);  // the object it names is not part of the text
  // The arguments are joined with a space into one text, which matches the message and the error:
  // 2.
  log->run(ctx, {"Mensajepara", "user"});
  Log::Message("Mensajepara user manager");
  log->run(ctx, {"Mensajepara user"});
  log->run(ctx, {"Mensajepara"});
  // "otra cosa" came before the first log command, which moved the starting point past every line,
  // matching or not, so this counts 0.
  log->run(ctx, {"otra"});
  log->run(ctx, {});
  EXPECT_EQ(ctx.results, (std::vector<std::string>{"2", "1", "0", "0"}));
  ASSERT_EQ(ctx.failures.size(), 1u);
  EXPECT_EQ(ctx.failures[0].rfind("usage", 0), 0u);
  // The shared helper's context offers no capture, so the command must refuse instead of counting
  // 0.
  EXPECT_EQ(testing_support::RunCommand(&scene, "log", {"x"}), "fail: this runner does not collect the debug log");
}

TEST(InspectCommandsHelpTest, EveryCommandIsListed) {
  const std::string help = ScenarioCommands::HelpText();
  for (const char* usage : {"move <path|x y> [steps]", "hover <x y> [frames]", "screen <object>", "pose <object>",
                            "children <object>", "material <object> <slot> <property>", "controller <object>",
                            "pending <object> [method]", "log <text>"})
    EXPECT_NE(help.find(usage), std::string::npos) << usage;
}

}  // namespace
}  // namespace mimbelu
