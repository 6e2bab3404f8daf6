// The draggable toys in a small room of their own: a ball from the game's toy prefab on a floor
// ("Ground"), the drag surface (layer 18) above it reaching past the floor's edge, and a camera
// looking down at it. A finger picks the toy, drags it and lets it go; one thing is dragged at a
// time; a frame of no time keeps the toy's speed; and the toy counters click on the Inventory.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "catalogue/Inventory.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "interaction/Juguetes.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/ObjetoArrastrable.h"

namespace mimbelu {
namespace {

constexpr float kSuperficie = 1.5f;               // top of the drag surface
constexpr glm::vec3 kReposo{0, 0.9f, 0};          // the ball's middle, resting on the floor
constexpr glm::vec3 kMasAlla{0, kSuperficie, -30};  // over the drag surface, past the floor

class ToysTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectSettings::Load(std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json");
    AssetsDir::Set(MIMBELU_ASSETS_DIR);
    Screen::SetSize(800, 600);
    Input::Reset();
    // Keep the toy components linked in.
    ObjetoArrastrable::StaticClass();
    coche::StaticClass();
    osito::StaticClass();
    scene.MakeActive();
    arrastrables = LayerMask::NameToLayer("Arrastrables");
    colision = LayerMask::NameToLayer("ColisionEscenario");
    Physics::IgnoreLayerCollision(arrastrables, colision, false);

    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 25, 25});
    cam.transform().LookAt({0, 0, 0});
    camara = cam.AddComponent<Camera>();
    Caja("Tierra", LayerMask::NameToLayer("Ground"), {0, -0.5f, 0}, {40, 1, 40});
    Caja("SueloGateo", 18, {0, kSuperficie - 0.05f, -20}, {40, 0.1f, 80}, /*trigger=*/true);
    pelota = Juguete("prefabs/juguetes/pelota", kReposo);
    Frames(5);
  }

  void TearDown() override {
    Input::Reset();
    Physics::IgnoreLayerCollision(arrastrables, colision, false);
  }

  void Caja(const char* nombre, int capa, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
    GameObject& go = scene.CreateObject(nombre);
    go.layer = capa;
    go.transform().SetPosition(pos);
    auto* c = go.AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
  }

  ObjetoArrastrable* Juguete(const char* ruta, glm::vec3 pos) {
    auto tpl = Resources::Load<Prefab>(ruta);
    EXPECT_TRUE(tpl) << ruta;
    if (!tpl) return nullptr;
    GameObject* go = Instantiate(*tpl);
    go->transform().SetPosition(pos);
    return go->GetComponent<ObjetoArrastrable>();
  }

  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) scene.Frame(dt);
  }
  // One frame with a finger at `p` in `fase`.
  void Finger(glm::vec3 world, TouchPhase fase, float dt = 0.02f) {
    Input::BeginFrame();
    Touch t;
    const glm::vec3 s = camara->WorldToScreenPoint(world);
    t.position = {s.x, s.y};
    t.phase = fase;
    Input::SetTouches({t});
    scene.Frame(dt);
  }
  void NoFinger(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Input::BeginFrame();
      Input::SetTouches({});
      scene.Frame(0.02f);
    }
  }
  // Puts a finger on the toy and moves it to `hasta` over `frames` frames, keeping it down.
  void PickAndDragTo(ObjetoArrastrable& toy, glm::vec3 hasta, int frames = 40) {
    Finger(toy.transform().position(), TouchPhase::Began);
    for (int i = 0; i < frames; ++i) Finger(hasta, TouchPhase::Moved);
  }
  Rigidbody& Body(ObjetoArrastrable& toy) { return *toy.gameObject().GetComponent<Rigidbody>(); }
  Animator& Controller(ObjetoArrastrable& toy) { return *toy.gameObject().GetComponent<Animator>(); }

  Scene scene;
  Camera* camara = nullptr;
  ObjetoArrastrable* pelota = nullptr;
  int arrastrables = -1, colision = -1;
};

TEST_F(ToysTest, AToyMakesDraggablesPassThroughTheRoomCollision) {
  ASSERT_NE(pelota, nullptr);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(arrastrables, colision));
  EXPECT_EQ(pelota->gameObject().layer, arrastrables);
  EXPECT_EQ(pelota->rb.Get(), &Body(*pelota));
  // It came to rest on the floor.
  EXPECT_NEAR(pelota->transform().position().y, kReposo.y, 0.05f);
  EXPECT_LT(glm::length(pelota->Velocidad), 0.02f);
}

TEST_F(ToysTest, AFingerPicksDragsAndPutsDownTheToy) {
  Log::Capture log;
  const glm::vec3 hasta{6, kSuperficie, 4};
  PickAndDragTo(*pelota, hasta);
  EXPECT_TRUE(log.Contains("pick:"));
  EXPECT_TRUE(pelota->moviendo);
  EXPECT_TRUE(Body(*pelota).isKinematic);
  EXPECT_FALSE(Body(*pelota).detectCollisions);
  EXPECT_EQ(Controller(*pelota).GetCurrentStateName(), "Llevado");  // the pick's wobble is over
  EXPECT_LT(glm::distance(pelota->transform().position(), hasta), 0.05f);

  Finger(hasta, TouchPhase::Ended);
  EXPECT_FALSE(pelota->moviendo);
  EXPECT_FALSE(Body(*pelota).isKinematic);
  EXPECT_TRUE(Body(*pelota).detectCollisions);
  NoFinger(60);
  EXPECT_EQ(Controller(*pelota).GetCurrentStateName(), "Reposo");  // landed and settled
  EXPECT_NEAR(pelota->transform().position().y, kReposo.y, 0.05f);
  EXPECT_NEAR(pelota->transform().position().x, hasta.x, 0.3f);
  EXPECT_NEAR(pelota->transform().position().z, hasta.z, 0.3f);
}

TEST_F(ToysTest, AToyLetGoWhileMovingFliesWithItsLastVelocity) {
  // The finger sweeps across the floor and lifts mid-sweep.
  Finger(pelota->transform().position(), TouchPhase::Began);
  for (int i = 1; i <= 20; ++i) Finger({0.6f * static_cast<float>(i), kSuperficie, 0}, TouchPhase::Moved);
  const glm::vec3 ultima = pelota->Velocidad;
  ASSERT_GT(ultima.x, 5.0f);
  Finger({12.6f, kSuperficie, 0}, TouchPhase::Ended);
  const glm::vec3 lanzada = Body(*pelota).velocity();
  // The release frame measured one more step of the same sweep.
  EXPECT_GT(lanzada.x, 0.5f * ultima.x);
  EXPECT_LT(std::abs(lanzada.z), 1.0f);
  const float x0 = pelota->transform().position().x;
  NoFinger(10);
  EXPECT_GT(pelota->transform().position().x, x0 + 1.0f);
}

TEST_F(ToysTest, AToyLetGoOverNoGroundStaysInTheAirToBePickedAgain) {
  PickAndDragTo(*pelota, kMasAlla, 120);
  ASSERT_LT(glm::distance(pelota->transform().position(), kMasAlla), 0.05f);
  Finger(kMasAlla, TouchPhase::Ended);
  NoFinger(50);
  EXPECT_FALSE(pelota->moviendo);
  EXPECT_TRUE(Body(*pelota).isKinematic);
  EXPECT_LT(glm::distance(pelota->transform().position(), kMasAlla), 0.05f);
  Finger(kMasAlla, TouchPhase::Began);
  EXPECT_TRUE(pelota->moviendo);
}

// A project without the layer "Ground": the toy let go finds no ground and stays where it was let
// go, and the log names the missing layer (once a run, however often toys are let go).
TEST_F(ToysTest, WithoutTheGroundLayerALetGoToyStaysKinematic) {
  const int suelo = LayerMask::NameToLayer("Ground");
  ASSERT_GE(suelo, 0);
  const std::string nombre = ProjectSettings::Get().layerNames[static_cast<size_t>(suelo)];
  ProjectSettings::Get().layerNames[static_cast<size_t>(suelo)].clear();
  Log::Capture log;
  const glm::vec3 hasta{4, kSuperficie, 2};
  for (int vez = 0; vez < 2; ++vez) {
    PickAndDragTo(*pelota, hasta);
    Finger(hasta, TouchPhase::Ended);
    NoFinger(20);
    EXPECT_FALSE(pelota->moviendo);
    EXPECT_TRUE(Body(*pelota).isKinematic);
    EXPECT_LT(glm::distance(pelota->transform().position(), hasta), 0.05f);
  }
  int lineas = 0;
  for (const LogLine& l : log.Lines()) lineas += l.text.find("no layer \"Ground\"") != std::string::npos;
  EXPECT_LE(lineas, 1);
  ProjectSettings::Get().layerNames[static_cast<size_t>(suelo)] = nombre;
}

TEST_F(ToysTest, OnlyOneThingIsDraggedAtATime) {
  ObjetoArrastrable* cubo = Juguete("prefabs/juguetes/cubo_rojo", {5, 0.55f, 5});
  ASSERT_NE(cubo, nullptr);
  GameObject& perro = scene.CreateObject("perro");
  auto* mascota = perro.AddComponent<MascotaArrastrable>();
  Frames(5);
  struct {
    const char* what;
    bool* moviendo;
  } cases[] = {{"another toy", &cubo->moviendo}, {"a pet", &mascota->moviendo}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    *c.moviendo = true;
    Finger(pelota->transform().position(), TouchPhase::Began);
    EXPECT_FALSE(pelota->moviendo);
    EXPECT_FALSE(Body(*pelota).isKinematic);
    NoFinger();
    *c.moviendo = false;
  }
  // The block, dragged meanwhile, followed the finger over the ball: put it back.
  Body(*cubo).SetPosition({5, 0.55f, 5});
  Body(*cubo).SetVelocity({0, 0, 0});
  Body(*cubo).SetAngularVelocity({0, 0, 0});
  Frames(5);
  // A pet taken from the item bar hangs on the pointer: that counts as dragging it too.
  mascota->SeLleva();
  Finger(pelota->transform().position(), TouchPhase::Began);
  EXPECT_FALSE(pelota->moviendo);
  NoFinger();
  mascota->Sueltalo();
  ASSERT_FALSE(mascota->Arrastrada());
  Finger(pelota->transform().position(), TouchPhase::Began);
  EXPECT_TRUE(pelota->moviendo);
  // And while the ball is held, the block is not picked.
  cubo->EmpiezaAmover();
  EXPECT_FALSE(cubo->moviendo);
}

TEST_F(ToysTest, AFrameOfNoTimeKeepsTheToysSpeed) {
  Finger(pelota->transform().position(), TouchPhase::Began);
  for (int i = 1; i <= 10; ++i) Finger({0.5f * static_cast<float>(i), kSuperficie, 0}, TouchPhase::Moved);
  const glm::vec3 antes = pelota->Velocidad;
  ASSERT_GT(glm::length(antes), 1.0f);
  Finger({5.5f, kSuperficie, 0}, TouchPhase::Moved, 0.0f);
  EXPECT_EQ(pelota->Velocidad, antes);
  Finger({5.5f, kSuperficie, 0}, TouchPhase::Ended, 0.0f);
  const glm::vec3 v = Body(*pelota).velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_LT(glm::distance(v, antes), 1e-3f);
}

TEST_F(ToysTest, TheToyCountersClickOnTheInventory) {
  ObjetoArrastrable* coch = Juguete("prefabs/juguetes/coche", {-6, 0.9f, 0});
  ObjetoArrastrable* osit = Juguete("prefabs/juguetes/osito", {6, 1.3f, 0});
  ASSERT_TRUE(coch && osit);
  auto* c = coch->gameObject().GetComponent<coche>();
  auto* o = osit->gameObject().GetComponent<osito>();
  ASSERT_TRUE(c && o);
  // Without an "Inventory" object a click counts nothing, with one line however often it comes.
  {
    Log::Capture log;
    c->OnMouseUpAsButton();
    c->OnMouseUpAsButton();
    int lineas = 0;
    for (const LogLine& l : log.Lines()) lineas += l.text.find("no object \"Inventory\"") != std::string::npos;
    EXPECT_EQ(lineas, 1);
  }
  auto* inv = scene.CreateObject("Inventory").AddComponent<Inventory>();
  Frames(3);
  // A tap on the car through the engine's pointer-over-collider click.
  Finger(coch->transform().position(), TouchPhase::Began);
  Finger(coch->transform().position(), TouchPhase::Ended);
  EXPECT_EQ(inv->coche, 4);
  o->OnMouseUpAsButton();
  EXPECT_EQ(inv->osito, 6);
  EXPECT_EQ(inv->coins, 1995);
  // Only the OnClick trigger acts, and only while enabled.
  c->trigger = TriggerJuguete::OnPress;
  c->OnMouseUpAsButton();
  EXPECT_EQ(inv->coche, 4);
  o->SetEnabled(false);
  o->OnMouseUpAsButton();
  EXPECT_EQ(inv->osito, 6);
  EXPECT_EQ(inv->coins, 1995);
}

}  // namespace
}  // namespace mimbelu
