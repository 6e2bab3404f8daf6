// The pointer-over-collider callbacks: which object the pointer is over (cameras by depth, their
// culling masks and viewports, the nearest collider), and the order of enter, over, exit, down,
// up and up-as-button, all before the frame's Update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MouseEvents.h"
#include "engine/render/Camera.h"

namespace mimbelu {
namespace {

std::vector<std::string> g_calls;

class MouseProbe : public Component {
  MIMBELU_COMPONENT(MouseProbe, Component)
  void OnMouseEnter() override { g_calls.push_back(name() + ".Enter"); }
  void OnMouseOver() override { g_calls.push_back(name() + ".Over"); }
  void OnMouseExit() override { g_calls.push_back(name() + ".Exit"); }
  void OnMouseDown() override { g_calls.push_back(name() + ".Down"); }
  void OnMouseUp() override { g_calls.push_back(name() + ".Up"); }
  void OnMouseUpAsButton() override { g_calls.push_back(name() + ".Button"); }
  void Update() override { g_calls.push_back(name() + ".Update"); }
  std::string name() const { return gameObject().name; }
};

MIMBELU_REFLECT(MouseProbe) {}

class MouseEventsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Screen::SetSize(800, 600);
    Input::Reset();
    g_calls.clear();
  }
  void TearDown() override { Input::Reset(); }

  Camera& MakeCamera(const char* name, glm::vec3 pos, float depth, uint32_t mask) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(pos);
    auto* cam = go.AddComponent<Camera>();
    cam->depth = depth;
    cam->cullingMask = mask;
    return *cam;
  }
  // A 2x2x1 box facing the camera along +Z, with a probe.
  GameObject& MakeBox(const char* name, glm::vec3 pos, int layer = 0) {
    GameObject& go = scene.CreateObject(name);
    go.layer = layer;
    go.transform().SetPosition(pos);
    go.AddComponent<BoxCollider>()->size = {2, 2, 1};
    go.AddComponent<MouseProbe>();
    return go;
  }
  // One frame with the mouse at p (button held or not); returns the calls it made.
  std::vector<std::string> Frame(glm::vec2 p, bool button = false) {
    Input::BeginFrame();
    Input::SetMousePosition(p);
    Input::SetMouseButton(0, button);
    g_calls.clear();
    scene.Frame(0.02f);
    return g_calls;
  }
  using Calls = std::vector<std::string>;
  Scene scene;
};

TEST_F(MouseEventsTest, EnterOverExitComeBeforeUpdate) {
  MakeCamera("cam", {0, 0, -10}, 0, 0xFFFFFFFFu);
  MakeBox("A", {0, 0, 0});
  const glm::vec2 centre(400, 300), away(10, 10);
  Frame(away);  // starts everything
  EXPECT_EQ(Frame(centre), (Calls{"A.Enter", "A.Over", "A.Update"}));
  EXPECT_EQ(Frame(centre), (Calls{"A.Over", "A.Update"}));
  EXPECT_EQ(Frame(away), (Calls{"A.Exit", "A.Update"}));
  EXPECT_EQ(Frame(away), (Calls{"A.Update"}));
  EXPECT_EQ(scene.System<MouseEvents>().hovered(), nullptr);
}

TEST_F(MouseEventsTest, MovingFromOneColliderToAnotherExitsBeforeEntering) {
  MakeCamera("cam", {0, 0, -10}, 0, 0xFFFFFFFFu);
  MakeBox("A", {-3, 0, 0});
  MakeBox("B", {3, 0, 0});
  Camera& cam = *scene.FindObjectOfType<Camera>();
  const glm::vec2 a(cam.WorldToScreenPoint({-3, 0, 0})), b(cam.WorldToScreenPoint({3, 0, 0}));
  Frame(a);
  const Calls calls = Frame(b);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ((Calls{calls[0], calls[1], calls[2]}), (Calls{"A.Exit", "B.Enter", "B.Over"}));
}

TEST_F(MouseEventsTest, APressReleasedOverTheSameObjectIsAButtonPress) {
  MakeCamera("cam", {0, 0, -10}, 0, 0xFFFFFFFFu);
  MakeBox("A", {0, 0, 0});
  const glm::vec2 centre(400, 300), away(10, 10);
  Frame(centre);
  EXPECT_EQ(Frame(centre, true), (Calls{"A.Over", "A.Down", "A.Update"}));
  EXPECT_EQ(Frame(centre, true), (Calls{"A.Over", "A.Update"}));
  EXPECT_EQ(Frame(centre, false), (Calls{"A.Over", "A.Up", "A.Button", "A.Update"}));
  // Pressed over it, released elsewhere: the object still hears the release, but no button.
  Frame(centre, true);
  Frame(away, true);
  EXPECT_EQ(Frame(away, false), (Calls{"A.Up", "A.Update"}));
  // Pressed elsewhere and released over it: nothing but the hover.
  Frame(away, true);
  Frame(centre, true);
  EXPECT_EQ(Frame(centre, false), (Calls{"A.Over", "A.Update"}));
}

TEST_F(MouseEventsTest, AFingerIsThePrimaryPointerToo) {
  MakeCamera("cam", {0, 0, -10}, 0, 0xFFFFFFFFu);
  MakeBox("A", {0, 0, 0});
  Frame({10, 10});
  auto finger = [&](TouchPhase phase) {
    Input::BeginFrame();
    Touch t;
    t.position = {400, 300};
    t.phase = phase;
    Input::SetTouches({t});
    g_calls.clear();
    scene.Frame(0.02f);
    return g_calls;
  };
  EXPECT_EQ(finger(TouchPhase::Began), (Calls{"A.Enter", "A.Over", "A.Down", "A.Update"}));
  EXPECT_EQ(finger(TouchPhase::Ended), (Calls{"A.Over", "A.Up", "A.Button", "A.Update"}));
}

TEST_F(MouseEventsTest, TheHighestCameraThatHitsWinsAgainstItsCullingMask) {
  // Two worlds side by side: the low camera sees A (layer 0), the high one looks at B (layer 5)
  // elsewhere. The nearest collider along one camera's ray is its answer.
  MakeCamera("low", {0, 0, -10}, 0, LayerMask::Bit(0));
  Camera& high = MakeCamera("high", {100, 0, -10}, 3, LayerMask::Bit(5));
  MakeBox("A", {0, 0, 0});
  MakeBox("Near", {0, 0, -2});
  GameObject& b = MakeBox("B", {100, 0, 0}, 5);
  const glm::vec2 centre(400, 300);
  Frame(centre);
  EXPECT_EQ(scene.System<MouseEvents>().hovered(), &b) << "the higher depth casts first";
  b.SetActive(false);
  Frame(centre);
  EXPECT_EQ(scene.System<MouseEvents>().hovered()->name, "Near") << "then the next camera, nearest hit";
  b.SetActive(true);
  high.cullingMask = LayerMask::Bit(0);  // the high camera no longer sees layer 5
  Frame(centre);
  EXPECT_EQ(scene.System<MouseEvents>().hovered()->name, "Near");
  high.SetEnabled(false);
  high.cullingMask = LayerMask::Bit(5);
  Frame(centre);
  EXPECT_EQ(scene.System<MouseEvents>().hovered()->name, "Near") << "a disabled camera casts nothing";
}

TEST_F(MouseEventsTest, ACameraMadeLaterJoinsWithinAFewFrames) {
  MakeCamera("low", {0, 0, -10}, 0, LayerMask::Bit(0));
  MakeBox("A", {0, 0, 0});
  GameObject& b = MakeBox("B", {100, 0, 0}, 5);
  const glm::vec2 centre(400, 300);
  Frame(centre);
  EXPECT_EQ(scene.System<MouseEvents>().hovered()->name, "A");
  MakeCamera("high", {100, 0, -10}, 3, LayerMask::Bit(5));
  int frames = 0;
  while (scene.System<MouseEvents>().hovered() != &b && frames < 100) Frame(centre), ++frames;
  EXPECT_LE(frames, 16);
  // A camera that goes away is dropped at once.
  scene.DestroyImmediate(scene.Find("high"));
  Frame(centre);
  EXPECT_EQ(scene.System<MouseEvents>().hovered()->name, "A");
}

TEST_F(MouseEventsTest, IgnoreRaycastViewportsAndTextureCamerasAreSkipped) {
  Camera& cam = MakeCamera("cam", {0, 0, -10}, 0, 0xFFFFFFFFu);
  MakeBox("Hidden", {0, 0, -2}, 2);  // "Ignore Raycast" in front of A
  MakeBox("A", {0, 0, 0});
  const glm::vec2 centre(400, 300);
  Frame(centre);
  EXPECT_EQ(scene.System<MouseEvents>().hovered()->name, "A");
  cam.rect = {0.6f, 0, 0.4f, 1};  // the camera draws in the right part only
  Frame(centre);
  EXPECT_EQ(scene.System<MouseEvents>().hovered(), nullptr);
  cam.rect = {0, 0, 1, 1};
  cam.targetTexture = std::make_shared<RenderTexture>(64, 64);
  Frame(centre);
  EXPECT_EQ(scene.System<MouseEvents>().hovered(), nullptr);
}

TEST_F(MouseEventsTest, DisabledComponentsAndDestroyedObjectsHearNothing) {
  MakeCamera("cam", {0, 0, -10}, 0, 0xFFFFFFFFu);
  GameObject& a = MakeBox("A", {0, 0, 0});
  const glm::vec2 centre(400, 300);
  Frame(centre);
  a.GetComponent<MouseProbe>()->SetEnabled(false);
  EXPECT_EQ(Frame(centre), Calls{});
  a.GetComponent<MouseProbe>()->SetEnabled(true);
  Frame(centre, true);
  scene.Destroy(&a);
  Frame(centre, true);
  EXPECT_EQ(Frame(centre, false), Calls{}) << "no release for an object that is gone";
  EXPECT_EQ(scene.System<MouseEvents>().pressed(), nullptr);
}

}  // namespace
}  // namespace mimbelu
