/*
 * Drives SceneLoad over small prefabs written to a temporary assets directory, first by calling
 * StepPiece directly and then through LoadSceneAsync and Scene::Frame. A test component and a test
 * texture generator record wakes and runs in globals, which show when each piece of work happened.
 * Build scenes, pacing, the settled load, the active scene and the asset cache are also shared
 * state, so the fixture resets what it can and tests collect settled loads with TakeSettled. The
 * finished scene leaves a load through TakeScene, which gives it up once.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneHandover.h"
#include "engine/core/StaticState.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneLoad.h"

namespace mimbelu {

namespace {
// Class-wide state a loaded scene records when it wakes, as a manager's `instance` would.
int g_awakeManagers = 0;
// Generator runs by path: a preloaded asset is made once, never again by the field naming it.
std::map<std::string, int>& Made() {
  static std::map<std::string, int> made;
  return made;
}
}  // namespace

// Runs as part of scene teardown, so the count also tells whose teardown reset it: it must survive
// the old scene's end after a handover and drop to 0 with the new scene's.
MIMBELU_STATIC_RESET(SceneLoadTestManagers) { g_awakeManagers = 0; }

class SceneLoadTestPart : public Component {
  MIMBELU_COMPONENT(SceneLoadTestPart, Component)
  std::shared_ptr<Texture> textura;
  std::vector<std::shared_ptr<Texture>> texturas;
  Ref<GameObject> vecino;
  int awakes = 0, enables = 0;
  bool vecinoEnAwake = false;
  void Awake() override {
    ++awakes;
    ++g_awakeManagers;
    // Records whether the reference was already resolved at wake time, which a check made after
    // loading could not tell.
    vecinoEnAwake = vecino != nullptr;
  }
  void OnEnable() override { ++enables; }
};

// These names are the JSON keys used in kEscena, so renaming one means changing the prefab text
// too.
MIMBELU_REFLECT(SceneLoadTestPart) {
  r.Field("textura", &SceneLoadTestPart::textura);
  r.Field("texturas", &SceneLoadTestPart::texturas);
  r.Field("vecino", &SceneLoadTestPart::vecino);
}

namespace {

// The constant exists for its initialiser, which registers the generator during static
// initialisation, before a test can ask for a texture.
const bool kTestGenerator = [] {
  Resources::RegisterGenerator("test/tinte", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    // The path counted here includes the arguments, so c=1 and c=2 are separate entries. The
    // pixels ignore c, and the tests therefore compare textures by pointer.
    ++Made()[a.path];
    return Texture::Solid(2, 2, Color(1.0f));
  });
  return true;
}();

// Two objects, three components (the root's, A's and B's) naming three textures, one of them
// twice; B points at A.
constexpr const char* kEscena = R"({
  "name": "Escena",
  "components": [{"type": "SceneLoadTestPart", "textura": "test/tinte?c=1"}],
  "children": [
    {"name": "A", "components": [{"type": "SceneLoadTestPart",
      "texturas": ["test/tinte?c=2", "test/tinte?c=3", "test/tinte?c=1"]}]},
    {"name": "B", "active": false, "components": [{"type": "SceneLoadTestPart", "vecino": "A",
      "textura": {"generator": "test/tinte?c=3"}}]}
  ]
})";
// The fields hold five texture names but only three distinct paths, since c=1 and c=3 each appear
// twice; the total is 8.
constexpr size_t kPieces = 1 + 3 + 3 + 1;  // the prefab, three textures, three components, waking

class SceneLoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    dir_ = std::filesystem::temp_directory_path() / ("mimbelu_scene_load_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "prefabs");
    Write("prefabs/escena.json", kEscena);
    // Cut off in mid-object so that parsing fails, whereas the list below is valid JSON of the
    // wrong kind.
    Write("prefabs/rota.json", "{\"name\": \"Rota\", ");
    Write("prefabs/lista.json", "[1, 2]");
    Write("prefabs/pantalla.json", R"({"name": "Pantalla"})");
    AssetsDir::Set(dir_);
    Resources::ClearCache();
    Made().clear();
    g_awakeManagers = 0;
    SceneLoad::SetPacing({});
  }
  void TearDown() override {
    Resources::ClearCache();
    SceneLoad::SetBuildScenes({});
    SceneLoad::SetPacing({});
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // reads it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }

  std::filesystem::path dir_;
};

TEST_F(SceneLoadTest, ProgressRisesPieceByPieceAndTheSceneIsWhatInstantiateBuilds) {
  Log::Capture log;
  Scene running;  // the loading screen's scene: lookups stay on it while pieces run
  SceneLoad load("prefabs/escena");
  EXPECT_EQ(load.progress(), 0.0f);
  EXPECT_EQ(load.piecesKnown(), 1u);

  std::vector<float> seen{load.progress()};
  std::vector<size_t> made;  // textures made after each piece
  // StepPiece returns false for the piece that finishes the load. Of the eight pieces, seven enter
  // the body, so `made` gets seven entries, and the last progress value has to be pushed after the
  // loop.
  while (load.StepPiece()) {
    seen.push_back(load.progress());
    made.push_back(Made().size());
    EXPECT_EQ(load.piecesKnown(), kPieces) << "all the work is known after the first piece";
    EXPECT_EQ(Scene::Active(), &running);
    EXPECT_EQ(g_awakeManagers, 0) << "nothing wakes before the last piece";
  }
  seen.push_back(load.progress());
  ASSERT_TRUE(load.isDone());
  ASSERT_FALSE(load.failed());
  EXPECT_EQ(load.piecesDone(), kPieces);
  EXPECT_EQ(seen.front(), 0.0f);
  EXPECT_EQ(seen.back(), 1.0f);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "piece " << i;
  // Component by component, each texture is made by a piece of its own before the fields that
  // name it are set (the prefab, c=1, the root's fields, c=2, c=3, A's fields, B's fields), and
  // only once although the fields name them five times.
  EXPECT_EQ(made, (std::vector<size_t>{0, 1, 1, 2, 3, 3, 3}));
  EXPECT_EQ(Made(), (std::map<std::string, int>{{"test/tinte?c=1", 1}, {"test/tinte?c=2", 1}, {"test/tinte?c=3", 1}}));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  std::unique_ptr<Scene> built = load.TakeScene();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(load.TakeScene(), nullptr) << "once";
  GameObject* root = built->Find("Escena");
  ASSERT_NE(root, nullptr);
  auto* raiz = root->GetComponent<SceneLoadTestPart>();
  auto* a = root->transform().Find("A")->gameObject().GetComponent<SceneLoadTestPart>();
  auto* b = root->transform().Find("B")->gameObject().GetComponent<SceneLoadTestPart>();
  ASSERT_TRUE(raiz && a && b);
  EXPECT_EQ(raiz->textura, Resources::Load<Texture>("test/tinte?c=1"));
  ASSERT_EQ(a->texturas.size(), 3u);
  EXPECT_EQ(a->texturas[2], raiz->textura);
  EXPECT_EQ(b->textura, a->texturas[1]);
  // The prefab names its neighbour as the text "A"; the reference must resolve to the object in
  // the newly built scene.
  EXPECT_EQ(b->vecino.Get(), &a->gameObject());
  EXPECT_TRUE(b->vecinoEnAwake) << "fields are all set before anything wakes";
  EXPECT_EQ(raiz->awakes + a->awakes + b->awakes, 3);
  // Awake reaches all three components, B's included, but OnEnable only the root's and A's: 1 + 1
  // + 0.
  EXPECT_EQ(raiz->enables + a->enables + b->enables, 2) << "B is inactive";
  EXPECT_EQ(Made().size(), 3u);
}

TEST_F(SceneLoadTest, ABrokenPrefabFailsWithOneLineAndBuildsNothing) {
  struct Case {
    const char* prefab;
    const char* inLine;
  };
  const Case cases[] = {
      {"prefabs/no_esta", "prefabs/no_esta"},
      {"prefabs/rota", "malformed JSON"},
      {"prefabs/lista", "a prefab is a JSON object"},
      {"", "without a prefab path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefab);
    Log::Capture log;
    Scene running;
    SceneLoad load(c.prefab);
    // The first piece reads the prefab, so each of these cases fails there. A failed load counts
    // as done, keeps its progress at 0 and has no scene to take.
    EXPECT_FALSE(load.StepPiece());
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(load.failed());
    EXPECT_EQ(load.progress(), 0.0f);
    EXPECT_EQ(load.TakeScene(), nullptr);
    // Stepping a failed load again must do nothing; the count below would show a second error
    // line.
    EXPECT_FALSE(load.StepPiece());
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find(c.inLine), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(load.error(), log.Lines()[0].text);
  }
}

TEST_F(SceneLoadTest, TheRunningSceneLoadsAfterDrawingAndSettlesOnceTheFullBarWasShown) {
  SceneLoad::SetBuildScenes({"prefabs/pantalla", "prefabs/escena"});
  SceneLoad::SetPacing({.piecesPerFrame = 3});
  auto running = std::make_unique<Scene>();
  running->MakeActive();
  auto load = SceneLoad::LoadSceneAsync(1);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->prefab(), "prefabs/escena");

  std::vector<size_t> done;
  int frames = 0;
  std::shared_ptr<SceneLoad> settled;
  // The frame limit turns a load that never settles into a failed test instead of an endless loop.
  while (!settled && frames < 20) {
    running->Frame(0.02f);
    ++frames;
    done.push_back(load->piecesDone());
    settled = SceneLoad::TakeSettled();
  }
  // Eight pieces, three a frame from the frame after the one that asked (its screen is drawn
  // before any work): done after the fourth frame, settled after the fifth.
  EXPECT_EQ(done, (std::vector<size_t>{0, 3, 6, 8, 8}));
  ASSERT_EQ(settled, load);
  EXPECT_EQ(SceneLoad::TakeSettled(), nullptr) << "once";

  std::unique_ptr<Scene> next = settled->TakeScene();
  ASSERT_NE(next, nullptr);
  // Waking is the load's last piece, so the three components are already awake before the scene is
  // handed over.
  EXPECT_EQ(g_awakeManagers, 3);
  Scene& main = *next;
  HandOverScene(std::move(running), main);
  EXPECT_EQ(Scene::Active(), &main);
  EXPECT_EQ(g_awakeManagers, 3) << "the leaving scene's teardown leaves the new scene's state alone";
  // Loading and handover must not advance the new scene's time: its first frame is the one run
  // below.
  EXPECT_EQ(main.time().frameCount, 0);
  main.Frame(0.02f);
  next.reset();
  EXPECT_EQ(g_awakeManagers, 0) << "the new scene's own teardown resets it as always";
}

TEST_F(SceneLoadTest, AnUnknownSceneOrNoRunningSceneSettlesAsFailedAtOnce) {
  SceneLoad::SetBuildScenes({"prefabs/pantalla", "prefabs/escena"});
  // Two build scenes make 0 and 1 the valid indices, so these are one past the end and one below
  // the start.
  for (const int index : {2, -1}) {
    Log::Capture log;
    Scene running;
    auto load = SceneLoad::LoadSceneAsync(index);
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(load->failed());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Even a refused request returns a load object and settles it. Taking it here also leaves
    // nothing behind for the next round.
    EXPECT_EQ(SceneLoad::TakeSettled(), load);
  }
  // Both scenes from the loop are gone by now, so the valid index 1 below can fail only because no
  // scene is running.
  ASSERT_EQ(Scene::Active(), nullptr);
  Log::Capture log;
  auto load = SceneLoad::LoadSceneAsync(1);
  EXPECT_TRUE(load->failed());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(SceneLoad::TakeSettled(), load);
}

TEST_F(SceneLoadTest, ALoadingSceneTornDownMidLoadTakesTheHalfBuiltSceneWithItAndRunsNoneOfItsCode) {
  SceneLoad::SetBuildScenes({"prefabs/pantalla", "prefabs/escena"});
  SceneLoad::SetPacing({.piecesPerFrame = 2});
  // A weak pointer lets the test watch the load without keeping it alive; the running scene's end
  // must be enough to destroy it.
  std::weak_ptr<SceneLoad> watch;
  {
    auto running = std::make_unique<Scene>();
    running->MakeActive();
    watch = SceneLoad::LoadSceneAsync(1);
    for (int i = 0; i < 3; ++i) running->Frame(0.02f);
    ASSERT_FALSE(watch.expired());
    // The first frame does no loading and the next two do two pieces each, 0 + 2 + 2, which stops
    // the load halfway through its eight.
    EXPECT_EQ(watch.lock()->piecesDone(), 4u);
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(g_awakeManagers, 0);
  EXPECT_EQ(SceneLoad::TakeSettled(), nullptr);
}

}  // namespace
}  // namespace mimbelu
