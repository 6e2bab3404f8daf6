// The camera components in a small room: a target at chest height, the main camera 10 units
// off on the side the orbit's arc allows (+X), a camera under it drawing carried items, and
// fingers driven through whole frames.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"
#include "interaction/ControladorCamara.h"
#include "interaction/Gestures.h"
#include "interaction/OrbitCamera3.h"
#include "interaction/SmoothCameraOrbitH.h"

namespace mimbelu {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const glm::vec2 kCentro{683, 384};
const glm::vec3 kObjetivo{0, 2, 0};

Touch Dedo(int id, glm::vec2 p, TouchPhase phase, glm::vec2 delta = {0, 0}) {
  Touch t;
  t.fingerId = id;
  t.position = p;
  t.deltaPosition = delta;
  t.phase = phase;
  return t;
}

// The interface fixture's scene and screen canvas (empty until a test puts a panel on it).
class CameraScene : public testing::UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    objetivo = &scene->CreateObject("targetcamara");
    objetivo->transform().SetPosition(kObjetivo);
  }
  // A panel that catches the pointer, over a part of the screen given by its anchors.
  GameObject& Panel(const char* nombre, glm::vec2 aMin, glm::vec2 aMax) {
    GameObject& go = Rect(nombre, nullptr, aMin, aMax, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject();
    go.AddComponent<Image>();
    return go;
  }
  void Frame(std::vector<Touch> touches = {}) {
    Input::BeginFrame();
    Input::SetTouches(std::move(touches));
    scene->Frame(kDt);
  }
  // One finger put down at the centre, moved `frames` times by `paso` pixels, then lifted.
  void Arrastra(glm::vec2 paso, int frames) {
    glm::vec2 p = kCentro;
    Frame({Dedo(0, p, TouchPhase::Began)});
    for (int i = 0; i < frames; ++i) {
      p += paso;
      Frame({Dedo(0, p, TouchPhase::Moved, paso)});
    }
    Frame({Dedo(0, p, TouchPhase::Ended)});
  }

  GameObject* objetivo = nullptr;
};

class OrbitCameraTest : public CameraScene {
protected:
  void SetUp() override {
    CameraScene::SetUp();
    GameObject& go = scene->CreateObject("Main Camera");
    go.tag = "MainCamera";
    go.transform().SetPosition(kObjetivo + glm::vec3(10, 0, 0));
    go.transform().LookAt(kObjetivo);
    camara = &go;
    cam = go.AddComponent<Camera>();
    cam->fieldOfView = 35;
    camaraTop = scene->CreateObject("Camara Top", &go.transform()).AddComponent<Camera>();
    camaraTop->fieldOfView = 35;
    orbita = go.AddComponent<OrbitCamera3>();
    orbita->target = &objetivo->transform();
    orbita->usuariorotacamara = true;  // as the pointer controller leaves it
    Frame();
  }
  glm::vec3 Desde() const { return camara->transform().position() - objetivo->transform().position(); }
  // Elevation of the camera above the target and its yaw round it, in degrees.
  float Elevacion() const { return glm::degrees(std::asin(Desde().y / glm::length(Desde()))); }
  float Rumbo() const { return glm::degrees(std::atan2(Desde().x, Desde().z)); }
  float Distancia() const { return glm::length(Desde()); }
  // How far (degrees) the camera's gaze is from the direction towards `p`.
  float DesvioMirada(glm::vec3 p) const {
    const glm::vec3 a = glm::normalize(p - camara->transform().position());
    return glm::degrees(std::acos(std::clamp(glm::dot(a, camara->transform().forward()), -1.0f, 1.0f)));
  }
  void Pellizca(float paso, int frames) {
    float gap = 200;
    Frame({Dedo(0, kCentro + glm::vec2(gap / 2, 0), TouchPhase::Began), Dedo(1, kCentro - glm::vec2(gap / 2, 0), TouchPhase::Began)});
    for (int i = 0; i < frames; ++i) {
      gap += paso;
      Frame({Dedo(0, kCentro + glm::vec2(gap / 2, 0), TouchPhase::Moved, {paso / 2, 0}),
             Dedo(1, kCentro - glm::vec2(gap / 2, 0), TouchPhase::Moved, {-paso / 2, 0})});
    }
    Frame({Dedo(0, kCentro + glm::vec2(gap / 2, 0), TouchPhase::Ended), Dedo(1, kCentro - glm::vec2(gap / 2, 0), TouchPhase::Ended)});
  }

  GameObject* camara = nullptr;
  Camera* cam = nullptr;
  Camera* camaraTop = nullptr;
  OrbitCamera3* orbita = nullptr;
};

TEST_F(OrbitCameraTest, AShortDragSwingsTheCameraRoundTheTargetAtItsDistance) {
  const glm::vec3 antes = camara->transform().position();
  Arrastra({6, 3}, 5);
  EXPECT_GT(glm::distance(antes, camara->transform().position()), 0.3f) << "the camera moved";
  EXPECT_NEAR(Distancia(), 10.0f, 1e-3f);
  EXPECT_NEAR(orbita->currentDistance, 10.0f, 1e-3f);
  EXPECT_NEAR(Rumbo(), orbita->AnguloHorizontal + 180.0f, 0.05f);
  EXPECT_NEAR(Elevacion(), orbita->AnguloVertical, 0.05f);
  EXPECT_LT(DesvioMirada(kObjetivo), 0.1f) << "it looks at the target";
  // Sideways and up and down are the two finger axes; each moves its own angle.
  const float rumbo = Rumbo(), elevacion = Elevacion();
  Arrastra({8, 0}, 3);
  EXPECT_NE(Rumbo(), rumbo);
  EXPECT_NEAR(Elevacion(), elevacion, 0.05f);
  Arrastra({0, -8}, 3);
  EXPECT_NE(Elevacion(), elevacion);
}

TEST_F(OrbitCameraTest, DraggingFarStopsAtTheArcAndAtTheVerticalLimits) {
  struct Case {
    float tope;          // the room's lower limit
    float bajoEsperado;  // where dragging down stops
  };
  // A lower limit above the top limit would lift the camera past it: the top limit holds.
  const Case cases[] = {{0, 0}, {25, 25}, {-10, 0}, {95, 80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tope);
    orbita->AnguloTopeVerticalBajo = c.tope;
    for (const float dy : {-1.0f, 1.0f}) {
      Arrastra({0, 40 * dy}, 60);
      // Which finger direction lifts the camera is the orbit's business; the two ends are ours.
      const float e = Elevacion();
      EXPECT_TRUE(std::abs(e - 80.0f) < 0.05f || std::abs(e - c.bajoEsperado) < 0.05f) << e;
      EXPECT_NEAR(e, orbita->AnguloVertical, 0.05f);
      EXPECT_NEAR(Distancia(), 10.0f, 1e-3f);
    }
    Arrastra({0, 40}, 60);
    const float unExtremo = Elevacion();
    Arrastra({0, -40}, 60);
    const float otroExtremo = Elevacion();
    EXPECT_NEAR(std::max(unExtremo, otroExtremo), 80.0f, 0.05f);
    EXPECT_NEAR(std::min(unExtremo, otroExtremo), c.bajoEsperado, 0.05f);
  }
  for (const float dx : {-1.0f, 1.0f}) {
    Arrastra({60 * dx, 0}, 60);
    const float r = Rumbo();
    EXPECT_TRUE(std::abs(r - 60.0f) < 0.05f || std::abs(r - 120.0f) < 0.05f) << r;
    EXPECT_NEAR(r, orbita->AnguloHorizontal + 180.0f, 0.05f);
  }
  Arrastra({60, 0}, 60);
  const float r1 = Rumbo();
  Arrastra({-60, 0}, 60);
  EXPECT_NEAR(std::abs(r1 - Rumbo()), 60.0f, 0.1f) << "a 60-degree arc";
}

TEST_F(OrbitCameraTest, TheGazeEasesTowardsAMovedTargetWithoutOvershooting) {
  objetivo->transform().SetPosition(kObjetivo + glm::vec3(0, 0, 3));
  Frame();
  const float z1 = orbita->current.z;
  EXPECT_GT(z1, 0.0f);
  EXPECT_LT(z1, 1.5f) << "smoothed over 0.3 s, not jumping";
  float anterior = z1;
  for (int i = 0; i < 120; ++i) {
    Frame();
    EXPECT_GE(orbita->current.z, anterior - 1e-5f);
    EXPECT_LE(orbita->current.z, 3.0f + 1e-4f);
    anterior = orbita->current.z;
  }
  EXPECT_NEAR(orbita->current.z, 3.0f, 0.01f);
  EXPECT_LT(DesvioMirada(orbita->current), 0.1f);
  EXPECT_EQ(camara->transform().position(), kObjetivo + glm::vec3(10, 0, 0)) << "following turns, it does not move";
}

TEST_F(OrbitCameraTest, PinchingZoomsByTheStepWithinSeventeenAndThirtyFiveDegrees) {
  Pellizca(10, 1);
  EXPECT_NEAR(cam->fieldOfView, 35.0f - 0.4f, 1e-4f) << "fingers opening zoom in by one step a frame";
  Pellizca(10, 200);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 17.0f);
  EXPECT_FLOAT_EQ(camaraTop->fieldOfView, 17.0f) << "carried items stay under the finger";
  Pellizca(-0.5f, 3);
  EXPECT_NEAR(cam->fieldOfView, 17.0f + 1.2f, 1e-4f);
  Pellizca(-0.5f, 300);
  EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);
  // Two fingers of which one stands still are no pinch.
  Frame({Dedo(0, kCentro, TouchPhase::Began), Dedo(1, kCentro + glm::vec2(100, 0), TouchPhase::Began)});
  Frame({Dedo(0, kCentro, TouchPhase::Stationary), Dedo(1, kCentro + glm::vec2(80, 0), TouchPhase::Moved, {-20, 0})});
  EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);
}

TEST_F(OrbitCameraTest, SwitchedOffPausedOrOverTheInterfaceTheCameraNeitherOrbitsNorFollows) {
  enum class Motivo { SinRotacion, Pausa, Interfaz, Bloqueador };
  for (const Motivo m : {Motivo::SinRotacion, Motivo::Pausa, Motivo::Interfaz, Motivo::Bloqueador}) {
    SCOPED_TRACE(static_cast<int>(m));
    GameObject* extra = nullptr;
    switch (m) {
      case Motivo::SinRotacion: orbita->usuariorotacamara = false; break;
      case Motivo::Pausa: CallMethod(*orbita, "para", {}); break;
      case Motivo::Interfaz:
        // A panel under the whole screen, as the pointer over a bar would be.
        extra = &Panel("Panel", {0, 0}, {1, 1});
        break;
      case Motivo::Bloqueador: {
        // A camera blocker between the camera and everything.
        extra = &scene->CreateObject("Bloqueador");
        extra->layer = OrbitCamera3::kCapaBloqueaCamara;
        extra->transform().SetPosition(kObjetivo + glm::vec3(6, 0, 0));
        extra->AddComponent<BoxCollider>()->size = {0.2f, 40, 40};
        break;
      }
    }
    const glm::vec3 pos = camara->transform().position();
    const glm::quat rot = camara->transform().rotation();
    const glm::vec3 gaze = orbita->current;
    objetivo->transform().SetPosition(kObjetivo + glm::vec3(0, 1, 2));
    Arrastra({10, 10}, 10);
    Pellizca(10, 5);
    EXPECT_EQ(camara->transform().position(), pos);
    EXPECT_EQ(camara->transform().rotation(), rot);
    EXPECT_EQ(orbita->current, gaze) << "the gaze does not follow the target";
    EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);
    EXPECT_EQ(orbita->usuariosobreinterfaz, m == Motivo::Interfaz);
    if (m == Motivo::Bloqueador) {
      Frame();
      EXPECT_NE(orbita->current, gaze) << "with no finger down a blocker under the pointer stops nothing";
    }

    // Back on: the camera follows and orbits again.
    orbita->usuariorotacamara = true;
    CallMethod(*orbita, "continua", {});
    if (extra) scene->DestroyImmediate(extra);
    Frame();
    EXPECT_FALSE(orbita->usuariosobreinterfaz);
    EXPECT_NE(orbita->current, gaze);
    Arrastra({10, 10}, 10);
    EXPECT_NE(camara->transform().position(), pos);
    objetivo->transform().SetPosition(kObjetivo);
    camara->transform().SetPosition(pos);
    camara->transform().SetRotation(rot);
    orbita->current = gaze;
    orbita->velocity = glm::vec3(0);
  }
}

TEST_F(OrbitCameraTest, AFingerComingOffABarOrLeftFromAPinchSwingsOnlyByItsOwnMotion) {
  // A bar over the left third of the screen.
  GameObject& barra = Panel("Barra", {0, 0}, {0.33f, 1});
  // Far to the right, the last drag ended.
  Arrastra({2, 0}, 5);
  const glm::vec3 antes = camara->transform().position();
  const float rumbo = Rumbo();

  // A finger lands on the bar, scrolls it, and comes off it onto the room in small steps.
  glm::vec2 p{200, 384};
  Frame({Dedo(0, p, TouchPhase::Began)});
  for (int i = 0; i < 54; ++i) {
    p += glm::vec2(5, 0);
    Frame({Dedo(0, p, TouchPhase::Moved, {5, 0})});
  }
  Frame({Dedo(0, p, TouchPhase::Ended)});
  // Off the bar (x 451) it travelled to x 470: a few degrees, not the leap of the 240 pixels
  // from where the last drag ended.
  EXPECT_NE(camara->transform().position(), antes);
  EXPECT_LT(std::abs(Rumbo() - rumbo), 6.0f);

  // Two fingers pinch, one lifts, the other goes on: no leap either.
  scene->DestroyImmediate(&barra);
  const float rumbo2 = Rumbo();
  const glm::vec2 a{900, 384}, b{500, 384};
  Frame({Dedo(0, a, TouchPhase::Began), Dedo(1, b, TouchPhase::Began)});
  Frame({Dedo(0, a + glm::vec2(5, 0), TouchPhase::Moved, {5, 0}), Dedo(1, b - glm::vec2(5, 0), TouchPhase::Moved, {-5, 0})});
  Frame({Dedo(1, b - glm::vec2(5, 0), TouchPhase::Ended)});
  Frame({Dedo(0, a + glm::vec2(10, 0), TouchPhase::Moved, {5, 0})});
  Frame({Dedo(0, a + glm::vec2(15, 0), TouchPhase::Moved, {5, 0})});
  EXPECT_LT(std::abs(Rumbo() - rumbo2), 2.0f);
  EXPECT_NE(Rumbo(), rumbo2) << "the finger left on the screen still drags";
}

TEST_F(OrbitCameraTest, WhileAToyOrAPetIsDraggedTheCameraStaysEvenWithTwoFingers) {
  for (const char* clase : {"ObjetoArrastrable", "MascotaArrastrable"}) {
    SCOPED_TRACE(clase);
    const ClassInfo* cls = ClassRegistry::Find(clase);
    ASSERT_NE(cls, nullptr);
    GameObject& cosa = scene->CreateObject(clase);
    Component* c = cosa.AddComponent(*cls);
    ASSERT_NE(c, nullptr);
    const FieldInfo* moviendo = cls->FindField("moviendo");
    ASSERT_NE(moviendo, nullptr);
    const glm::vec3 pos = camara->transform().position();
    // Lifting the finger drops it, so it is picked up again before each gesture.
    moviendo->fromValue(*c, Value{true});
    Arrastra({10, 10}, 10);
    moviendo->fromValue(*c, Value{true});
    Pellizca(10, 5);
    EXPECT_EQ(camara->transform().position(), pos);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 35.0f);
    // Dropped: the camera is the finger's again.
    moviendo->fromValue(*c, Value{false});
    Arrastra({10, 10}, 10);
    EXPECT_NE(camara->transform().position(), pos);
    scene->DestroyImmediate(&cosa);
    Pellizca(-10, 5);
  }
}

TEST_F(OrbitCameraTest, WithoutATargetTheCameraStaysPutAndStillZooms) {
  orbita->target = nullptr;
  const glm::vec3 pos = camara->transform().position();
  const glm::quat rot = camara->transform().rotation();
  Arrastra({10, 10}, 10);
  CallMethod(*orbita, "MoverOrbita", {});
  EXPECT_EQ(camara->transform().position(), pos);
  EXPECT_EQ(camara->transform().rotation(), rot);
  Pellizca(10, 5);
  EXPECT_NEAR(cam->fieldOfView, 35.0f - 5 * 0.4f, 1e-4f);
  // A target handed over later is taken as it stands: the gaze starts on it, not at the origin.
  objetivo->transform().SetPosition({0, 5, 0});
  orbita->target = &objetivo->transform();
  Frame();
  EXPECT_EQ(orbita->current, glm::vec3(0, 5, 0));
  EXPECT_NEAR(orbita->currentDistance, glm::distance(pos, glm::vec3(0, 5, 0)), 1e-3f);
}

TEST_F(OrbitCameraTest, ACameraStandingOnItsTargetKeepsItsRotation) {
  camara->transform().SetPosition(kObjetivo);
  const glm::quat rot = camara->transform().rotation();
  orbita->AnguloHorizontal = -90;
  orbita->AnguloVertical = 10;
  Arrastra({10, 10}, 10);
  EXPECT_EQ(camara->transform().rotation(), rot);
  EXPECT_EQ(camara->transform().position(), kObjetivo);
  EXPECT_EQ(orbita->AnguloHorizontal, -90) << "no angles read from a direction that is not there";
  EXPECT_EQ(orbita->AnguloVertical, 10);
}

TEST_F(OrbitCameraTest, StartTakesTheTargetAndFreezesTheBodysRotation) {
  GameObject& go = scene->CreateObject("Otra camara");
  go.transform().SetPosition({0, 2, -7});
  auto* rb = go.AddComponent<Rigidbody>();
  rb->isKinematic = true;
  auto* otra = go.AddComponent<OrbitCamera3>();
  otra->target = &objetivo->transform();
  Frame();
  EXPECT_EQ(rb->constraints & RigidbodyConstraints::FreezeRotation, RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(otra->current, kObjetivo);
  EXPECT_NEAR(otra->currentDistance, 7.0f, 1e-4f);
  EXPECT_EQ(OrbitCamera3::Main(), orbita) << "the main one is on the object tagged MainCamera";
}

// ---- the smaller camera components ---------------------------------------------------------

TEST_F(CameraScene, TheFreeOrbitMakesATargetTurnsWithTheMouseAndZoomsWithinItsRange) {
  GameObject& go = scene->CreateObject("Camara libre");
  go.transform().SetPosition({0, 0, -5});
  auto* libre = go.AddComponent<SmoothCameraOrbitH>();
  Frame();
  GameObject* hecho = scene->Find("Cam Target");
  ASSERT_NE(hecho, nullptr);
  EXPECT_NEAR(glm::distance(hecho->transform().position(), glm::vec3(0, 0, 0)), 0.0f, 1e-4f)
      << "distance 5 in front of the camera";
  EXPECT_FLOAT_EQ(libre->currentDistance, 5.0f);

  // Dragging up with the left button, far: the pitch stops at the upper limit.
  Input::BeginFrame();
  Input::SetMousePosition({600, 300});
  for (int i = 0; i < 200; ++i) {
    Input::BeginFrame();
    Input::SetMouseButton(0, true);
    Input::SetMousePosition({600.0f + i, 300.0f - 10.0f * i});
    scene->Frame(kDt);
  }
  EXPECT_FLOAT_EQ(libre->yDeg, 80.0f);
  EXPECT_GT(libre->xDeg, 0.0f);
  EXPECT_NEAR(glm::distance(go.transform().position(), hecho->transform().position()), libre->currentDistance, 1e-3f);
  Input::SetMouseButton(0, false);

  // The wheel: far out stops at the largest distance, far in at the smallest.
  for (const float pasos : {-5.0f, 5.0f}) {
    for (int i = 0; i < 600; ++i) {
      Input::BeginFrame();
      Input::AddScroll(pasos);
      scene->Frame(kDt);
    }
    EXPECT_FLOAT_EQ(libre->desiredDistance, pasos < 0 ? libre->maxDistance : libre->minDistance);
    EXPECT_NEAR(libre->currentDistance, libre->desiredDistance, 0.01f);
  }
  // The middle button zooms only with left Alt and left Control held.
  const float antes = libre->desiredDistance;
  for (const bool modificadores : {false, true}) {
    Input::SetKey(Key::LeftAlt, modificadores);
    Input::SetKey(Key::LeftControl, modificadores);
    Input::SetMouseButton(2, true);
    for (int i = 0; i < 30; ++i) {
      Input::BeginFrame();
      Input::SetMousePosition({600.0f, 300.0f - 20.0f * i});
      scene->Frame(kDt);
    }
    Input::SetMouseButton(2, false);
    if (modificadores) EXPECT_GT(libre->desiredDistance, antes);
    else EXPECT_FLOAT_EQ(libre->desiredDistance, antes);
  }
}

TEST(SmoothCameraOrbitHTest, AnglesWrapOnceThenClamp) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{-370, -10}, {370, 10}, {100, 80}, {-100, -80}, {45, 45}, {-725, -80}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SmoothCameraOrbitH::ClampAngle(c.in, -80, 80), c.out) << c.in;
}

TEST_F(CameraScene, OneFingerPansTheCameraAgainstItsMotion) {
  GameObject& go = scene->CreateObject("Camara");
  go.transform().SetEulerAngles({0, 90, 0});  // its right is the world's -Z
  auto* cam = go.AddComponent<Camera>();
  auto* gestos = scene->CreateObject("Gestos").AddComponent<Gestures>();
  gestos->mainCamera = cam;
  Frame({Dedo(0, kCentro, TouchPhase::Began)});
  Frame({Dedo(0, kCentro + glm::vec2(10, 20), TouchPhase::Moved, {10, 20})});
  const glm::vec3 p = go.transform().position();
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_NEAR(p.y, -2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 1.0f, 1e-5f);
  Frame({Dedo(0, kCentro + glm::vec2(10, 20), TouchPhase::Stationary)});
  Frame({Dedo(0, kCentro, TouchPhase::Moved, {-10, -20}), Dedo(1, kCentro, TouchPhase::Moved, {5, 5})});
  EXPECT_EQ(go.transform().position(), p) << "still, or two fingers: no pan";
}

TEST_F(CameraScene, TheTiltSliderAtTheRightEdgeRollsTheCamera) {
  GameObject& go = scene->CreateObject("Camara");
  auto* tilt = go.AddComponent<ControladorCamara>();
  // Press near the top of the strip (16 px wide at the right edge, 80 px in from top and bottom).
  auto Raton = [&](glm::vec2 p, bool pulsado, int frames) {
    for (int i = 0; i < frames; ++i) {
      Input::BeginFrame();
      Input::SetMousePosition(p);
      Input::SetMouseButton(0, pulsado);
      scene->Frame(kDt);
    }
  };
  Raton({1358, 768 - 90}, false, 2);
  Raton({1358, 768 - 90}, true, 3);
  EXPECT_GT(tilt->tiltAngle, 13.0f);
  EXPECT_LE(tilt->tiltAngle, 15.0f);
  Raton({1358, 90}, true, 3);  // dragged to the foot
  EXPECT_LT(tilt->tiltAngle, -13.0f);
  EXPECT_GE(tilt->tiltAngle, -15.0f);
  Raton({1358, 90}, false, 1);
  const float roll = tilt->tiltAngle;
  Raton({600, 400}, false, 300);
  EXPECT_NEAR(tilt->tiltAngle, roll, 1e-5f) << "off the strip the slider stays";
  const glm::vec3 e = go.transform().eulerAngles();
  EXPECT_NEAR(e.z - 360.0f, roll, 0.05f) << "the roll eased to the slider's angle";
  EXPECT_NEAR(e.x, 0.0f, 0.05f);
  // Left of the strip a press does nothing to it.
  Raton({1300, 384}, true, 3);
  EXPECT_NEAR(tilt->tiltAngle, roll, 1e-5f);
}

}  // namespace
}  // namespace mimbelu
