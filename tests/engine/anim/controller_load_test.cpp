// Loading controllers, overrides and clips: bad content reported with file and JSON path and
// skipped, resource paths, the shared cache, prefabs that name a controller, the sample.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/AnimFixture.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Project.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

// One good skeleton with a hole: `piece` lands where a case needs it.
std::string Skeleton(const std::string& params, const std::string& states, const std::string& transitions) {
  // Each piece is spliced in behind an existing element, so a non-empty one must start with its
  // own comma. That also fixes the indices the cases expect: an added parameter is /parameters/1,
  // an added state /layers/0/states/2 and an added transition /layers/0/transitions/1. With three
  // empty pieces the text is valid as it stands.
  return R"({"parameters": [{"name": "ok", "type": "bool"})" + params + R"(],
             "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Comer"})" + states + R"(],
                         "transitions": [{"from": "Idle", "to": "Comer", "conditions": [{"parameter": "ok", "mode": "true"}]})" +
         transitions + "]}]}";
}

TEST(ControllerLoadTest, EachBadPieceIsOneErrorLineAndTheRestLoads) {
  const struct {
    const char* what;
    std::string json;
    // Matched as a substring of the error, so a case may give the JSON path alone or add the file
    // name before it and the message after it.
    const char* path;
  } cases[] = {
      {"transition to an unknown state", Skeleton("", "", R"(, {"from": "Comer", "to": "Dormir", "exitTime": 1})"),
       "bebe.json: /layers/0/transitions/1/to: unknown state \"Dormir\""},
      {"transition from an unknown state", Skeleton("", "", R"(, {"from": "Dormir", "to": "Idle", "exitTime": 1})"),
       "/layers/0/transitions/1/from:"},
      {"condition on an unknown parameter",
       Skeleton("", "", R"(, {"from": "Comer", "to": "Idle", "conditions": [{"parameter": "hambre", "mode": "true"}]})"),
       "/layers/0/transitions/1/conditions/0/parameter: unknown parameter \"hambre\""},
      {"mode that does not fit the parameter",
       Skeleton("", "", R"(, {"from": "Comer", "to": "Idle", "conditions": [{"parameter": "ok", "mode": "greater", "value": 1}]})"),
       "/layers/0/transitions/1/conditions/0/mode:"},
      {"numeric condition without a value",
       Skeleton(R"(, {"name": "n", "type": "int"})", "", R"(, {"from": "Comer", "to": "Idle", "conditions": [{"parameter": "n", "mode": "equals"}]})"),
       "/layers/0/transitions/1/conditions/0/value:"},
      {"transition with neither exit time nor conditions", Skeleton("", "", R"(, {"from": "Comer", "to": "Idle"})"),
       "/layers/0/transitions/1: a transition needs"},
      {"negative cross-fade", Skeleton("", "", R"(, {"from": "Comer", "to": "Idle", "exitTime": 1, "duration": -1})"),
       "/layers/0/transitions/1:"},
      {"default of the wrong type", Skeleton(R"(, {"name": "Salud", "type": "float", "default": "mucha"})", "", ""),
       "/parameters/1/default: expected a number"},
      {"unknown parameter type", Skeleton(R"(, {"name": "Salud", "type": "double"})", "", ""), "/parameters/1/type:"},
      {"parameter declared twice", Skeleton(R"(, {"name": "ok", "type": "float"})", "", ""), "/parameters/1/name:"},
      {"state declared twice", Skeleton("", R"(, {"name": "Idle"})", ""), "/layers/0/states/2/name:"},
      {"state speed of the wrong type", Skeleton("", R"(, {"name": "Rapido", "speed": "mucha"})", ""),
       "/layers/0/states/2/speed:"},
      {"speed parameter that is not a float", Skeleton("", R"(, {"name": "Gatea", "speedParameter": "ok"})", ""),
       "/layers/0/states/2/speedParameter:"},
      {"unknown behaviour class", Skeleton("", R"(, {"name": "X", "behaviours": [{"class": "NoSeQuien"}]})", ""),
       "/layers/0/states/2/behaviours/0/class: unknown state behaviour \"NoSeQuien\""},
      {"behaviour field that does not exist",
       Skeleton("", R"(, {"name": "X", "behaviours": [{"class": "RecordingBehaviour", "fields": {"volumen": 1}}]})", ""),
       "/layers/0/states/2/behaviours/0/fields/volumen:"},
      {"behaviour field of the wrong type",
       Skeleton("", R"(, {"name": "X", "behaviours": [{"class": "RecordingBehaviour", "fields": {"label": 3}}]})", ""),
       "/layers/0/states/2/behaviours/0/fields/label: expected a string"},
      {"clip by path with no resource loader", Skeleton("", R"(, {"name": "X", "clip": "anim/clips/nada"})", ""),
       "/layers/0/states/2/clip:"},
      {"bad inline clip key", Skeleton("", R"(, {"name": "X", "clip": {"tracks": [{"path": "", "property": "scale", "keys": [{"t": 0, "v": 1}]}]}})", ""),
       "/layers/0/states/2/clip/tracks/0/keys/0/v:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> errors;
    // Made anew for each case and before the load, so the count below belongs to this case alone.
    Log::Capture log;
    auto ctl = AnimatorController::FromText(c.json, "anim/bebe.json", &errors);
    ASSERT_NE(ctl, nullptr);
    // Exactly one: a bad piece must neither pass unnoticed nor set off follow-up errors in the
    // pieces around it.
    ASSERT_EQ(errors.size(), 1u) << errors.front() << (errors.size() > 1 ? " / " + errors[1] : "");
    EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
    // The same error goes to the caller's list and to the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // The good skeleton around the bad piece is all there.
    ASSERT_EQ(ctl->layers.size(), 1u);
    EXPECT_GE(ctl->layers[0].FindState("Comer"), 0);
    // The JSON lists transitions per layer, but they are stored on the state they leave. State 0
    // is Idle, and no case adds a transition from it, so the count stays 1 even where the extra
    // transition is dropped.
    EXPECT_EQ(ctl->layers[0].states[0].transitions.size(), 1u);
    EXPECT_NE(ctl->FindParameter("ok"), nullptr);
  }
}

TEST(ControllerLoadTest, UnknownDefaultFallsBackToTheFirstState) {
  std::vector<std::string> errors;
  // Neither state is called Nadie, so the default stays at index 0, which is A. The layer has no
  // name, and that adds no second error.
  auto ctl = AnimatorController::FromText(R"({"layers": [{"default": "Nadie", "states": [{"name": "A"}, {"name": "B"}]}]})",
                                          "anim/x.json", &errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/layers/0/default"), std::string::npos);
  EXPECT_EQ(ctl->layers[0].defaultState, 0);
}

TEST(ControllerLoadTest, MalformedOrNonObjectJsonLoadsNothing) {
  // The first and third texts do not parse. The second and fourth are valid JSON whose root is not
  // an object. Both kinds must end in a null controller.
  for (const char* text : {"{\"layers\": [", "[1, 2]", "", "null"}) {
    SCOPED_TRACE(text);
    Log::Capture log;
    std::vector<std::string> errors;
    EXPECT_EQ(AnimatorController::FromText(text, "anim/roto.json", &errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("anim/roto.json: ", 0), 0u) << errors[0];
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

class ControllerResourcesTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "anim_assets_XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so the string holds the real directory name only
    // after this call and is copied to root_ afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Has to be read before the next line replaces it, because TearDown restores this value.
    previous_ = AssetsDir::Get();
    AssetsDir::Set(root_);
    // Assets cached under the former root would otherwise answer for files of the same path here.
    Resources::ClearCache();
    // Over its one second the clip moves Cadera's x from 1 to 3, so x = 1 + 2t. The playback tests
    // below take their numbers from this: 1.5 at 0.25 s and 2 at 0.5 s.
    Write("anim/clips/mece.json", R"({"length": 1, "loop": true, "tracks": [{"path": "Cadera", "property": "position",
                                     "keys": [{"t": 0, "v": [1, 0, 0]}, {"t": 1, "v": [3, 0, 0]}]}]})");
  }
  void TearDown() override {
    Resources::ClearCache();
    AssetsDir::Set(previous_);
    std::error_code ec;
    // The error_code overload does not throw on a filesystem error, so a failed cleanup does not
    // fail the test.
    fs::remove_all(root_, ec);
  }
  void Write(const std::string& rel, const std::string& text) {
    // An ofstream does not create directories, so the parent has to exist first.
    fs::create_directories((root_ / rel).parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on file before a
    // loader opens it.
    std::ofstream(root_ / rel) << text;
  }
  fs::path root_, previous_;
};

TEST_F(ControllerResourcesTest, ClipsLoadByPathAndAMissingOneIsReported) {
  Write("anim/bebe.json", R"({"layers": [{"states": [{"name": "Mece", "clip": "anim/clips/mece"},
                                                      {"name": "Falta", "clip": "anim/clips/falta"}]}]})");
  Log::Capture log;
  // Resource paths carry no extension: anim/bebe is read from anim/bebe.json, and errors name the
  // full file.
  auto ctl = Resources::Load<AnimatorController>("anim/bebe");
  ASSERT_NE(ctl, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("anim/bebe.json: /layers/0/states/1/clip: clip \"anim/clips/falta\" did not load"));
  ASSERT_NE(ctl->layers[0].states[0].clip, nullptr);
  // Compares pointers: the state holds the cached clip itself, not a copy of it.
  EXPECT_EQ(ctl->layers[0].states[0].clip, Resources::Load<AnimationClip>("anim/clips/mece"));
  // The JSON gives no slot, so the state takes the last part of the clip's path.
  EXPECT_EQ(ctl->layers[0].states[0].slot, "mece");
  EXPECT_EQ(ctl->layers[0].states[1].clip, nullptr);
  // One file, one asset, whichever type asks for it.
  EXPECT_EQ(std::static_pointer_cast<RuntimeAnimatorController>(ctl), Resources::Load<RuntimeAnimatorController>("anim/bebe"));
}

TEST_F(ControllerResourcesTest, OverrideFilesWrapAControllerAndRefuseToWrapThemselves) {
  Write("anim/bebe.json", R"({"layers": [{"states": [{"name": "Custom", "slot": "customanimation"}]}]})");
  Write("anim/bebe_fiesta.json", R"({"override": "anim/bebe", "clips": {"customanimation": "anim/clips/mece"}})");
  // Names itself as the controller to wrap, which would recurse without end if it were followed.
  Write("anim/bucle.json", R"({"override": "anim/bucle"})");
  auto ov = Resources::Load<AnimatorOverrideController>("anim/bebe_fiesta");
  ASSERT_NE(ov, nullptr);
  // The override points at the cached controller, so both share one definition.
  EXPECT_EQ(ov->definition(), Resources::Load<AnimatorController>("anim/bebe").get());
  EXPECT_EQ(ov->GetClip("customanimation"), Resources::Load<AnimationClip>("anim/clips/mece"));

  Log::Capture log;
  auto loop = Resources::Load<RuntimeAnimatorController>("anim/bucle");
  ASSERT_NE(loop, nullptr);
  // A refused override still loads as an object, but it has no definition. Code that holds one
  // must check definition() as well as the pointer.
  EXPECT_EQ(loop->definition(), nullptr);
  EXPECT_TRUE(log.Contains("anim/bucle.json: /override:"));

  // An Animator on the override plays the slot's clip.
  Scene scene;
  GameObject& go = scene.CreateObject("Bebe");
  Transform& cadera = scene.CreateObject("Cadera", &go.transform()).transform();
  auto* an = go.AddComponent<Animator>();
  an->SetController(ov);
  // Three steps of a sixth of a second make 0.5 s, where the clip gives 1 + 2 * 0.5 = 2. Getting
  // there in several frames also shows that time adds up between them.
  scene.Frame(0.5f / 3);
  scene.Frame(0.5f / 3);
  scene.Frame(0.5f / 3);
  EXPECT_NEAR(cadera.localPosition.x, 2.0f, 1e-4f);
}

TEST_F(ControllerResourcesTest, MalformedFileIsOneErrorLine) {
  // The array is closed by a brace, so the text does not parse.
  Write("anim/roto.json", "{\"layers\": [}");
  Log::Capture log;
  EXPECT_EQ(Resources::Load<RuntimeAnimatorController>("anim/roto"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("anim/roto.json"));
}

TEST_F(ControllerResourcesTest, PrefabFieldNamesTheControllerByPath) {
  Write("anim/bebe.json", R"({"parameters": [{"name": "Salud", "type": "float", "default": 100}],
                              "layers": [{"states": [{"name": "Mece", "clip": "anim/clips/mece"}]}]})");
  Write("prefabs/bebe.json", R"({"name": "Bebe", "components": [{"type": "Animator", "controller": "anim/bebe"}],
                                 "children": [{"name": "Cadera"}]})");
  auto tpl = Resources::Load<Prefab>("prefabs/bebe");
  ASSERT_NE(tpl, nullptr);
  // Instantiate is given no scene, yet the frame below animates the new object, so the scene has
  // to exist before that call.
  Scene scene;
  GameObject* go = Instantiate(*tpl);
  ASSERT_NE(go, nullptr);
  auto* an = go->GetComponent<Animator>();
  ASSERT_NE(an, nullptr);
  EXPECT_EQ(an->controller(), Resources::Load<RuntimeAnimatorController>("anim/bebe"));
  // Parameter defaults can be read before the first frame has run.
  EXPECT_FLOAT_EQ(an->GetFloat("Salud"), 100);
  scene.Frame(0.25f);
  EXPECT_EQ(an->GetCurrentStateName(), "Mece");
  // After 0.25 s the clip gives 1 + 2 * 0.25 = 1.5.
  EXPECT_NEAR(go->transform().Find("Cadera")->localPosition.x, 1.5f, 1e-4f);
}

TEST(SampleControllerTest, TheSampleInAssetsLoadsCleanAndPlays) {
  // Forces a real load inside this test, so that its errors reach the capture below. A cached
  // controller would log nothing.
  Resources::ClearCache();
  Log::Capture log;
  auto ctl = Resources::Load<AnimatorController>("anim/sample");
  ASSERT_NE(ctl, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
  Scene scene;
  GameObject& go = scene.CreateObject("Sample");
  // Parents come before their children, because the parent of Cadera/Cabeza is looked up among the
  // objects already made.
  for (const char* bone : {"Cadera", "Cadera/Cabeza", "Brazo"}) {
    const std::string path = bone;
    const auto slash = path.rfind('/');
    Transform* parent = slash == std::string::npos ? &go.transform() : go.transform().Find(path.substr(0, slash));
    // Cadera/Cabeza splits at the slash into parent Cadera and name Cabeza. A path without a slash
    // is used whole and goes under the root.
    scene.CreateObject(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
  }
  auto* an = go.AddComponent<Animator>();
  an->SetController(ctl);
  scene.Run(1.0, 0.05f);
  EXPECT_FALSE(an->GetCurrentStateName().empty());
  an->SetTrigger("Saluda");
  scene.Run(3.0, 0.05f);
  // The capture has been open since before the load, so this covers loading, a second of play and
  // the three seconds after the trigger.
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Lines().empty() ? "" : log.Lines().back().text);
  Resources::ClearCache();
}

}  // namespace
}  // namespace mimbelu
