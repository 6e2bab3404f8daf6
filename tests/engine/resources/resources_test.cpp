/*
 * Exercises the static Resources interface against the fixture assets: path normalisation, loading
 * and caching of prefabs, generator-made meshes and inline JSON definitions. The cache is shared
 * by the whole process, so the fixture empties it around each test, and pointer equality within a
 * test then shows whether two requests met the same cached asset. Refusals are checked through a
 * null result together with the captured log lines or the error string.
 */
#include <memory>
#include <string>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
  void SetUp() override {
    AssetsDir::Set(MIMBELU_FIXTURES_DIR);
    Resources::ClearCache();
  }
  void TearDown() override { Resources::ClearCache(); }
};

TEST_F(ResourcesTest, NormalisesPaths) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"prefabs/cuna", "prefabs/cuna"},
      {"prefabs//cuna", "prefabs/cuna"},
      {"./prefabs/./cuna/", "prefabs/cuna"},
      {"prefabs\\cuna", "prefabs/cuna"},
      {"procedural/sphere?segments=16", "procedural/sphere?segments=16"},
  };
  for (const auto& c : cases) {
    std::string out, err;
    EXPECT_TRUE(Resources::NormalizePath(c.in, out, err)) << c.in << ": " << err;
    EXPECT_EQ(out, c.out);
  }
}

TEST_F(ResourcesTest, RefusesAbsolutePathsAndParentSteps) {
  for (const char* bad : {"/etc/passwd", "\\windows", "C:/x", "~/x", "../tests/fixtures/prefabs/cuna",
                          "prefabs/../../cuna", "prefabs/..", "."}) {
    SCOPED_TRACE(bad);
    std::string out, err;
    EXPECT_FALSE(Resources::NormalizePath(bad, out, err));
    // The capture opens after NormalizePath has run, so the single error counted below belongs to
    // Load alone.
    Log::Capture log;
    EXPECT_FALSE(Resources::Load<Prefab>(bad));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  // A path that escapes is refused even when the file exists there.
  Log::Capture log;
  // Lexically this resolves back to prefabs/cuna inside assets/, yet it is still refused: a parent
  // step is rejected wherever it would end up.
  EXPECT_FALSE(Resources::Load<Prefab>("prefabs/../prefabs/cuna"));
  EXPECT_TRUE(log.Contains("leaves assets/"));
}

TEST_F(ResourcesTest, EmptyPathLoadsNothingSilently) {
  Log::Capture log;
  EXPECT_FALSE(Resources::Load<Prefab>(""));
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ResourcesTest, MissingResourceGivesOneErrorLine) {
  Log::Capture log;
  EXPECT_FALSE(Resources::Load<Prefab>("prefabs/no_hay"));
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(log.Lines()[0].text, "Prefab \"prefabs/no_hay\" not found under assets/");
}

TEST_F(ResourcesTest, CachesByTypeAndFileWithOrWithoutExtension) {
  auto a = Resources::Load<Prefab>("prefabs/sonajero");
  auto b = Resources::Load<Prefab>("prefabs/sonajero.json");
  // All three spellings reduce to one cache entry, and the asset's own path is the normalised form
  // without the extension.
  auto c = Resources::Load<Prefab>("./prefabs//sonajero");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_EQ(a->path, "prefabs/sonajero");
  Resources::ClearCache();
  // `a` still holds the old prefab, so its address cannot be reused and a different pointer proves
  // a fresh load.
  EXPECT_NE(Resources::Load<Prefab>("prefabs/sonajero"), a);
}

TEST_F(ResourcesTest, GeneratorsMakeProceduralAssetsByPathAndTheTypeIsChecked) {
  int calls = 0;
  Resources::RegisterGenerator("procedural/test-quad", [&calls](const GeneratorArgs& args) {
    ++calls;
    auto m = std::make_shared<Mesh>();
    const float s = args.Float("size", 1);
    m->vertices = {{0, 0, 0}, {s, 0, 0}, {0, s, 0}};
    m->submeshes = {{0, 1, 2}};
    // The loop starts at 1, so copies=3 appends two vertices to the three above, giving the five
    // expected below; the default of 1 appends none.
    for (int i = 1; i < args.Int("copies", 1); ++i) m->vertices.push_back({0, 0, 0});
    return m;
  });
  auto m = Resources::Load<Mesh>("procedural/test-quad?size=2&copies=3");
  ASSERT_TRUE(m);
  EXPECT_FLOAT_EQ(m->vertices[1].x, 2);
  EXPECT_EQ(m->vertices.size(), 5u);
  EXPECT_EQ(m->path, "procedural/test-quad?size=2&copies=3");
  // The path with its arguments is the cache key, so the repeat returns the same mesh and the
  // generator's count stays at 1.
  EXPECT_EQ(Resources::Load<Mesh>("procedural/test-quad?size=2&copies=3"), m);
  EXPECT_EQ(calls, 1);
  EXPECT_NE(Resources::Load<Mesh>("procedural/test-quad"), m);  // other arguments, other asset

  Log::Capture log;
  EXPECT_FALSE(Resources::Load<Texture>("procedural/test-quad"));
  EXPECT_TRUE(log.Contains("makes Mesh, not Texture"));
  // The arguments are split off before the generator is looked up, which is why the message names
  // the path without "?x=1".
  EXPECT_FALSE(Resources::Load<Mesh>("procedural/nadie?x=1"));
  EXPECT_TRUE(log.Contains("no generator named \"procedural/nadie\""));
}

TEST_F(ResourcesTest, InlineDefinitionsOfEachBuiltInType) {
  std::string err;
  auto mesh = std::dynamic_pointer_cast<Mesh>(Resources::LoadInline(
      typeid(Mesh), nlohmann::json::parse(R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})"), err));
  ASSERT_TRUE(mesh) << err;
  // The definition gives no normals, so loading has to fill in one per vertex.
  EXPECT_EQ(mesh->normals.size(), 3u);

  EXPECT_FALSE(Resources::LoadInline(
      typeid(Mesh), nlohmann::json::parse(R"({"vertices": [[0,0,0]], "triangles": [0,1,2]})"), err));
  // Entry 0 names vertex 0, which exists; entry 1 is the first to name a missing one, so the error
  // points at that position in the array.
  EXPECT_EQ(err, "/triangles/1: vertex 1 does not exist (1 vertices)");

  auto mat = std::dynamic_pointer_cast<Material>(Resources::LoadInline(
      typeid(Material), nlohmann::json::parse(R"({"textures": {"_Dirt": {"solid": [0,0,0,1]}}})"), err));
  ASSERT_TRUE(mat) << err;
  EXPECT_EQ(mat->GetTexture("_Dirt")->GetPixel(0, 0), Color(0, 0, 0, 1));

  EXPECT_FALSE(Resources::LoadInline(typeid(Material), nlohmann::json::parse(R"({"colour": [1,1,1]})"), err));
  EXPECT_EQ(err, "/colour: unknown key");
}

}  // namespace
}  // namespace mimbelu
