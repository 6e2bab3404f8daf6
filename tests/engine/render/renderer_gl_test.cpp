// The forward renderer under a real GL context: cameras, layers, the "top" layer, render
// textures, materials (dirt overlay, transparency), blend shapes, skinning, the 2D lists and
// screen capture.
#include "RenderFixture.h"

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/Shaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include <epoxy/gl.h>
#include "engine/render/procedural/MeshGenerators.h"
#include "engine/render/procedural/TextureGenerators.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace mimbelu {

// Captures the way the share button does: from a routine, once the frame is finished.
class CapturaAlFinal : public Component {
  MIMBELU_COMPONENT(CapturaAlFinal, Component)
public:
  std::shared_ptr<Texture> captured;
  int frameAsked = -1, frameGot = -1;
  Routine Captura() {
    co_await WaitForEndOfFrame{};
    frameAsked = Time::frameCount();
    ScreenCapture::Request([this](std::shared_ptr<Texture> t) {
      captured = t;
      frameGot = Time::frameCount();
    });
  }
};
MIMBELU_REFLECT(CapturaAlFinal) {}

namespace {

const glm::ivec4 kBlue{0, 0, 255, 255};

class RendererTest : public RenderFixture {
protected:
  void SetUp() override {
    ProjectSettings::Get().layerNames[13] = "top";  // the game's numbers
    ProjectSettings::Get().layerNames[14] = "rendertienda";
    RenderFixture::SetUp();
  }
};

TEST_F(RendererTest, ClearsToTheCameraColourAndDrawsMeshesInTheMiddle) {
  auto t = Frame();
  EXPECT_EQ(At(*t, 10, 10), kBlue);
  Object("cubo", MakeBox(glm::vec3(1.0f)), Flat({1, 0, 0, 1}));
  t = Frame();
  EXPECT_EQ(At(*t, kW / 2, kH / 2), glm::ivec4(255, 0, 0, 255));
  EXPECT_EQ(At(*t, 5, 5), kBlue);
  EXPECT_EQ(renderer->lastFrame().drawCalls, 1);
  EXPECT_EQ(renderer->lastFrame().triangles, 12);
}

TEST_F(RendererTest, CullingMaskLeavesOutLayersAndTheCamerasDrawByDepth) {
  auto& cubo = Object("cubo", MakeBox(glm::vec3(1.0f)), Flat({1, 0, 0, 1}));
  cubo.layer = 5;
  camera->cullingMask = ~LayerMask::Bit(5);
  EXPECT_EQ(At(*Frame(), kW / 2, kH / 2), kBlue);
  // A second camera with a higher depth that only sees layer 5 draws it over the first.
  auto& go = scene->CreateObject("second");
  go.transform().localPosition = {0, 0, -3};
  auto* second = go.AddComponent<Camera>();
  second->depth = 1;
  second->clearFlags = CameraClear::Depth;
  second->cullingMask = LayerMask::Bit(5);
  EXPECT_EQ(At(*Frame(), kW / 2, kH / 2), glm::ivec4(255, 0, 0, 255));
  second->depth = -1;  // now drawn first, then cleared by the main camera
  EXPECT_EQ(At(*Frame(), kW / 2, kH / 2), kBlue);
}

TEST_F(RendererTest, TopLayerIsDrawnOverTheScene) {
  Object("pared", MakeBox({4, 4, 0.1f}), Flat({0, 1, 0, 1}), {0, 0, 0});
  auto& detras = Object("detras", MakeBox(glm::vec3(0.5f)), Flat({1, 1, 0, 1}), {0, 0, 1});
  EXPECT_EQ(At(*Frame(), kW / 2, kH / 2), glm::ivec4(0, 255, 0, 255));  // hidden behind the wall
  detras.layer = 13;
  EXPECT_EQ(At(*Frame(), kW / 2, kH / 2), glm::ivec4(255, 255, 0, 255));
}

TEST_F(RendererTest, ACameraRendersALayerIntoATextureThatTheInterfaceShows) {
  auto rt = std::make_shared<RenderTexture>(64, 64);
  auto& tienda = Object("articulo", MakeBox(glm::vec3(1.0f)), Flat({1, 0, 1, 1}), {10, 0, 0});
  tienda.layer = 14;
  camera->cullingMask = ~LayerMask::Bit(14);
  auto& go = scene->CreateObject("shop camera");
  go.transform().localPosition = {10, 0, -3};
  auto* shop = go.AddComponent<Camera>();
  shop->cullingMask = LayerMask::Bit(14);
  shop->targetTexture = rt;
  shop->backgroundColor = {0, 0, 0, 1};
  // The interface draws the texture over the bottom-left corner of the screen.
  DrawList2D list;
  const glm::vec2 corners[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  list.AddQuad(corners, uvs, glm::vec4(1.0f), rt, {0, 0, 0, 0});
  scene->System<Overlay2D>().lists.push_back(&list);
  auto t = Frame();
  EXPECT_EQ(At(*t, 50, 50), glm::ivec4(255, 0, 255, 255));  // the article, seen through the texture
  EXPECT_EQ(At(*t, 5, 5), glm::ivec4(0, 0, 0, 255));        // the texture's own background
  EXPECT_EQ(At(*t, kW / 2, kH / 2), kBlue);                  // not on the main camera
  renderer->ReadBack(*rt);
  EXPECT_EQ(rt->GetPixel(32, 32), Color(1, 0, 1, 1));

  // The same texture as the sprite of an interface Image stretched over the whole canvas.
  scene->System<Overlay2D>().lists.clear();
  auto& canvas = scene->CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& vista = scene->CreateObject("vista", &canvas.transform());
  auto* image = vista.AddComponent<Image>();
  auto* rect = vista.GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  image->sprite = rt;
  t = Frame();
  EXPECT_EQ(At(*t, kW / 2, kH / 2), glm::ivec4(255, 0, 255, 255));
  EXPECT_EQ(At(*t, 2, 2), glm::ivec4(0, 0, 0, 255));
}

TEST_F(RendererTest, InterfaceListsDrawInSortOrderInsideTheirClipRectangles) {
  DrawList2D under, over;
  under.sortOrder = 0;
  over.sortOrder = 5;
  const glm::vec2 full[4] = {{0, 0}, {kW, 0}, {kW, kH}, {0, kH}};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  under.AddQuad(full, uvs, {1, 0, 0, 1}, nullptr, {0, 0, 0, 0});
  over.AddQuad(full, uvs, {0, 1, 0, 1}, nullptr, {10, 10, 50, 40});  // clipped to a small box
  auto& overlay = scene->System<Overlay2D>();
  overlay.lists = {&over, &under};  // registration order does not matter
  auto t = Frame();
  EXPECT_EQ(At(*t, 20, 20), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(At(*t, 100, 100), glm::ivec4(255, 0, 0, 255));
  EXPECT_TRUE(overlay.lists.empty());  // handed over for one frame only
}

TEST_F(RendererTest, MainTextureScaleRepeatsTheTexture) {
  // Left half red, right half green; drawn without filtering so the halves stay sharp.
  auto tex = MakeStripesTexture(4, 4, {1, 0, 0, 1}, {0, 1, 0, 1}, 1, true);
  tex->filter = false;
  tex->repeat = true;
  auto mat = Flat({1, 1, 1, 1});
  mat->SetTexture("_MainTex", tex);
  Object("cubo", MakeBox(glm::vec3(1.0f)), mat);
  auto t = Frame();
  int x0 = -1, x1 = -1;  // the front face's extent along the middle row
  for (int x = 0; x < kW; ++x)
    if (At(*t, x, kH / 2) != kBlue) {
      if (x0 < 0) x0 = x;
      x1 = x;
    }
  ASSERT_GT(x1 - x0, 40);
  const int w = x1 - x0, a = x0 + w / 8, b = x0 + 3 * w / 8;
  EXPECT_EQ(At(*t, a, kH / 2), At(*t, b, kH / 2));  // one half of the texture
  mat->SetTextureScale("_MainTex", {2, 1});
  t = Frame();
  const glm::ivec4 pa = At(*t, a, kH / 2), pb = At(*t, b, kH / 2);
  EXPECT_NE(pa, pb);  // twice across the face: both halves within the same quarter span
  EXPECT_EQ(pa.r + pb.r, 255);
  EXPECT_EQ(pa.g + pb.g, 255);
}

TEST_F(RendererTest, DirtOverlayTransparencyAndHiddenParts) {
  auto mat = Flat({1, 1, 1, 1});
  auto& cubo = Object("cubo", MakeBox(glm::vec3(1.0f)), mat);
  (void)cubo;
  const auto clean = At(*Frame(), kW / 2, kH / 2);
  mat->SetTexture("_BlendTex", Texture::Solid(2, 2, {0.4f, 0.2f, 0.0f, 1}));
  mat->SetFloat("_Blend", 1.0f);
  const auto dirty = At(*Frame(), kW / 2, kH / 2);
  EXPECT_EQ(clean, glm::ivec4(255, 255, 255, 255));
  EXPECT_NEAR(dirty.r, 102, 2);
  EXPECT_NEAR(dirty.g, 51, 2);

  auto hidden = Flat({1, 1, 1, 0});
  hidden->blend = BlendMode::Transparent;
  cubo.GetComponent<MeshRenderer>()->sharedMaterials = {hidden};
  EXPECT_EQ(At(*Frame(), kW / 2, kH / 2), kBlue);
  EXPECT_EQ(renderer->lastFrame().drawCalls, 0);
  // Half-transparent, on a single quad facing the camera: half red, half the blue behind.
  auto glass = Flat({1, 0, 0, 0.5f});
  glass->blend = BlendMode::Transparent;
  cubo.GetComponent<MeshRenderer>()->sharedMaterials = {glass};
  cubo.GetComponent<MeshFilter>()->sharedMesh = MakePlane({2, 2});
  cubo.transform().SetLocalEulerAngles({-90, 0, 0});
  const auto mixed = At(*Frame(), kW / 2, kH / 2);
  EXPECT_NEAR(mixed.r, 128, 3);
  EXPECT_NEAR(mixed.b, 128, 3);
}

TEST_F(RendererTest, LightingFollowsTheLightAndTheAmbientColours) {
  Object("bola", MakeEllipsoid(glm::vec3(1.0f)), Flat({1, 1, 1, 1}, "standard"));
  RenderSettings::ambientMode = AmbientMode::Flat;
  RenderSettings::ambientSkyColor = {0.2f, 0.2f, 0.2f, 1};
  scene->Find("Light")->GetComponent<Light>()->intensity = 0;
  const auto dark = At(*Frame(), kW / 2, kH / 2);
  EXPECT_NEAR(dark.r, 51, 3);
  scene->Find("Light")->GetComponent<Light>()->intensity = 1;
  const auto lit = At(*Frame(), kW / 2, kH / 2);
  EXPECT_GT(lit.r, dark.r + 60);
  RenderSettings::ambientSkyColor = {0.2f, 0.0f, 0.0f, 1};
  scene->Find("Light")->GetComponent<Light>()->intensity = 0;
  const auto red = At(*Frame(), kW / 2, kH / 2);
  EXPECT_NEAR(red.r, 51, 3);
  EXPECT_EQ(red.g, 0);
}

TEST_F(RendererTest, BlendShapesAndBonesMoveTheDrawnSurface) {
  auto mesh = MakeEllipsoid(glm::vec3(0.2f));
  mesh->boneWeights.assign(mesh->vertices.size(), BoneWeight{});
  mesh->bindPoses = {glm::mat4(1.0f)};
  AddNormalShape(*mesh, "gordo", 1.0f, [](int, const glm::vec3&) { return 1.0f; });
  auto& go = scene->CreateObject("piel");
  go.transform().localPosition = {0.8f, 0, 0};
  auto* smr = go.AddComponent<SkinnedMeshRenderer>();
  smr->sharedMesh = mesh;
  smr->sharedMaterials = {Flat({1, 1, 1, 1})};
  // Without bones the mesh sits on its own transform, right of the centre.
  auto t = Frame();
  EXPECT_EQ(At(*t, kW / 2, kH / 2), kBlue);
  smr->SetBlendShapeWeight(0, 100);  // radius 0.2 + 1 around x = 0.8: covers the centre
  t = Frame();
  EXPECT_EQ(At(*t, kW / 2, kH / 2), glm::ivec4(255, 255, 255, 255));
  smr->SetBlendShapeWeight(0, 0);
  // Bound to a bone at the centre, it follows the bone instead.
  auto& bone = scene->CreateObject("bone");
  smr->bones = {Ref<Transform>(&bone.transform())};
  t = Frame();
  EXPECT_EQ(At(*t, kW / 2, kH / 2), glm::ivec4(255, 255, 255, 255));
  bone.transform().localPosition = {0, 2, 0};
  t = Frame();
  EXPECT_EQ(At(*t, kW / 2, kH / 2), kBlue);
  EXPECT_GT(renderer->lastFrame().skinnedVertices, 0);
}

TEST_F(RendererTest, ParticlesAreCameraFacingQuads) {
  auto& go = scene->CreateObject("estrellas");
  auto* ps = go.AddComponent<ParticleSystem>();
  ps->rateOverTime = 0;
  ps->startSpeed = 0;
  ps->startSize = ps->endSize = 1.0f;
  ps->startColor = ps->endColor = {1, 1, 0, 1};
  ps->startLifetime = 10;
  ps->Emit(1);
  auto t = Frame();
  EXPECT_EQ(At(*t, kW / 2, kH / 2), glm::ivec4(255, 255, 0, 255));
  ps->SetEmission(false);
  ps->Clear();
  EXPECT_EQ(At(*Frame(), kW / 2, kH / 2), kBlue);
}

TEST_F(RendererTest, ScreenCaptureSavesTheFinishedFrame) {
  Object("cubo", MakeBox(glm::vec3(1.0f)), Flat({1, 0, 0, 1}));
  std::shared_ptr<Texture> captured;
  ScreenCapture::Request([&](std::shared_ptr<Texture> t) { captured = t; });
  scene->Frame(1.0f / 30);
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->width(), kW);
  EXPECT_EQ(At(*captured, kW / 2, kH / 2), glm::ivec4(255, 0, 0, 255));
  const auto dir = std::filesystem::temp_directory_path() / "mimbelu_capture_test";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(ScreenCapture::SaveImage(*captured, dir / "frame.png"));
  EXPECT_TRUE(ScreenCapture::SaveImage(*captured, dir / "frame.jpg"));
  EXPECT_GT(std::filesystem::file_size(dir / "frame.png"), 100u);
  EXPECT_GT(std::filesystem::file_size(dir / "frame.jpg"), 100u);
  std::filesystem::remove_all(dir);

  // Asked for at the end of a frame, the capture is that same frame with the interface on it.
  DrawList2D list;
  const glm::vec2 corners[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  list.AddQuad(corners, uvs, glm::vec4(0, 1, 0, 1), nullptr, {0, 0, 0, 0});
  scene->System<Overlay2D>().lists.push_back(&list);
  auto* share = scene->CreateObject("compartir").AddComponent<CapturaAlFinal>();
  share->StartRoutine(share->Captura());
  scene->Frame(1.0f / 30);
  ASSERT_TRUE(share->captured);
  EXPECT_EQ(share->frameGot, share->frameAsked);
  EXPECT_EQ(At(*share->captured, 20, 20), glm::ivec4(0, 255, 0, 255));
  EXPECT_EQ(At(*share->captured, kW / 2, kH / 2), glm::ivec4(255, 0, 0, 255));
}

TEST_F(RendererTest, ShadersAlsoCompileAsGlslEs300) {
  // Desktop contexts with ES3 compatibility take "#version 300 es" sources: the phone's dialect.
  if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) GTEST_SKIP() << "no ES3 compatibility";
  std::string error;
  const unsigned mesh = gl::CompileProgram(gl::kMeshVertex, gl::kMeshFragment, gl::GlslDialect::Es300, error);
  EXPECT_NE(mesh, 0u) << error;
  const unsigned overlay = gl::CompileProgram(gl::kOverlayVertex, gl::kOverlayFragment, gl::GlslDialect::Es300, error);
  EXPECT_NE(overlay, 0u) << error;
  glDeleteProgram(mesh);
  glDeleteProgram(overlay);
}

}  // namespace
}  // namespace mimbelu
