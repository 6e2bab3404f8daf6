// Physics over Bullet: ray casts (masks, lengths, triggers, scale, moved colliders), bodies
// (falling, kinematic, constraints, force modes), trigger and collision callbacks, the layer
// collision matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace mimbelu {

namespace {

// Records every physics callback its object receives, as "Enter:<other object>".
class Probe : public Component {
  MIMBELU_COMPONENT(Probe, Component)
  std::vector<std::string> events;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& o) override { events.push_back("TriggerEnter:" + o.gameObject().name); }
  void OnTriggerStay(Collider& o) override { events.push_back("TriggerStay:" + o.gameObject().name); }
  void OnTriggerExit(Collider& o) override { events.push_back("TriggerExit:" + o.gameObject().name); }
  void OnCollisionEnter(const Collision& c) override {
    events.push_back("CollisionEnter:" + c.gameObject()->name);
    collisions.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override { events.push_back("CollisionStay:" + c.gameObject()->name); }
  void OnCollisionExit(const Collision& c) override { events.push_back("CollisionExit:" + c.gameObject()->name); }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// A trigger watcher with tag filtering, the way the pets' sight and reach volumes use one.
class TagWatcher : public Component {
  MIMBELU_COMPONENT(TagWatcher, Component)
  std::vector<std::string> tagsToCheck;
  bool collided = false;
  bool colliding = false;
  Ref<GameObject> hitObject;
  bool Counts(const GameObject& g) const {
    return tagsToCheck.empty() || std::find(tagsToCheck.begin(), tagsToCheck.end(), g.tag) != tagsToCheck.end();
  }
  void OnTriggerEnter(Collider& o) override {
    if (Counts(o.gameObject())) collided = true;
    hitObject = &o.gameObject();
  }
  void OnTriggerStay(Collider& o) override {
    if (Counts(o.gameObject())) colliding = true, hitObject = &o.gameObject();
  }
  void OnTriggerExit(Collider& o) override {
    if (!tagsToCheck.empty() && Counts(o.gameObject())) colliding = false, hitObject = nullptr;
  }
};

}  // namespace

MIMBELU_REFLECT(Probe) {}
MIMBELU_REFLECT(TagWatcher) {}

namespace {

int g_ground = -1, g_pick = -1, g_drag = -1, g_room = -1;

// The content's layer names, from the project file when there is one; otherwise free slots.
void EnsureLayers() {
  const std::filesystem::path project = std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json";
  if (std::filesystem::exists(project)) ProjectSettings::Load(project);
  int next = 20;
  auto ensure = [&](const char* name) {
    int n = LayerMask::NameToLayer(name);
    if (n >= 0) return n;
    while (!ProjectSettings::Get().layerNames[next].empty()) ++next;
    ProjectSettings::Get().layerNames[next] = name;
    return next;
  };
  g_ground = ensure("Ground");
  g_pick = ensure("ColisionUsuario");
  g_drag = ensure("Arrastrables");
  g_room = ensure("ColisionEscenario");
}

class PhysicsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { EnsureLayers(); }
  void SetUp() override { scene.time().fixedDeltaTime = 0.02f; }

  GameObject& Object(const std::string& name, glm::vec3 pos, int layer = 0, Transform* parent = nullptr) {
    GameObject& go = scene.CreateObject(name, parent);
    go.layer = layer;
    if (parent) go.transform().localPosition = pos;
    else go.transform().SetPosition(pos);
    return go;
  }
  GameObject& Box(const std::string& name, glm::vec3 pos, glm::vec3 size, int layer = 0) {
    GameObject& go = Object(name, pos, layer);
    go.AddComponent<BoxCollider>()->size = size;
    return go;
  }
  GameObject& Ball(const std::string& name, glm::vec3 pos, float radius, int layer = 0, bool trigger = false) {
    GameObject& go = Object(name, pos, layer);
    auto* s = go.AddComponent<SphereCollider>();
    s->radius = radius;
    s->isTrigger = trigger;
    return go;
  }
  Rigidbody* Body(GameObject& go, bool kinematic = false, float mass = 1) {
    auto* rb = go.AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->mass = mass;
    return rb;
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) scene.Frame(0.02f);
  }

  Scene scene;
};

// ---- ray casts -------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastHonoursMasksLengthsAndTriggers) {
  // Along +Z from (0, 1, -5): the baby (9), a room wall (8), the pick trigger, the crawl floor (18).
  Ball("Bebe", {0, 1, 0}, 0.5f, 9);
  Box("Pared", {0, 1, 5}, {4, 4, 1}, 8);
  Ball("Pick", {0, 1, 10}, 1.0f, g_pick, /*trigger=*/true);
  Box("Suelo18", {0, 1, 20}, {4, 4, 1}, 18);
  const Ray ray{{0, 1, -5}, {0, 0, 1}};
  const auto Q = QueryTriggerInteraction::UseGlobal;
  struct Case {
    const char* what;
    uint32_t mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* expected;  // null: no hit
    float distance;
  };
  const Case cases[] = {
      {"every layer: the nearest", LayerMask::Everything, Physics::Infinity, Q, "Bebe", 4.5f},
      {"the baby's layer", LayerMask::Bit(9), 1000, Q, "Bebe", 4.5f},
      {"room surfaces only", LayerMask::Bit(8), 1000, Q, "Pared", 9.5f},
      {"too short for the wall", LayerMask::Bit(8), 9.4f, Q, nullptr, 0},
      {"just long enough", LayerMask::Bit(8), 9.6f, Q, "Pared", 9.5f},
      {"two layers, short", LayerMask::Bit(8) | LayerMask::Bit(9), 4.0f, Q, nullptr, 0},
      {"crawl floor", LayerMask::Bit(18), 1000, Q, "Suelo18", 24.5f},
      {"named layer, trigger hit", LayerMask::GetMask({"ColisionUsuario"}), 10000, Q, "Pick", 14.0f},
      {"triggers ignored", LayerMask::GetMask({"ColisionUsuario"}), 10000, QueryTriggerInteraction::Ignore, nullptr, 0},
      {"a layer nothing is on", LayerMask::Bit(10), 1000, Q, nullptr, 0},
      {"empty mask", 0u, 1000, Q, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool got = Physics::Raycast(ray, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.gameObject()->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, -5 + c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }

  const std::vector<RaycastHit> all = Physics::RaycastAll(ray, 1000);
  std::vector<std::string> names;
  for (const RaycastHit& h : all) names.push_back(h.gameObject()->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Bebe", "Pared", "Pick", "Suelo18"}));
  EXPECT_EQ(Physics::RaycastAll(ray, 10, LayerMask::Bit(8) | LayerMask::Bit(18)).size(), 1u);
}

TEST_F(PhysicsTest, LongDownwardRayFindsTheGroundPrecisely) {
  Box("Suelo", {0, -0.5f, 0}, {40, 1, 40}, g_ground);  // top face at y = 0
  Box("Mesa", {5, 0.5f, 5}, {1, 1, 1}, 8);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(3, 100, 3), glm::vec3(0, -1, 0), hit, 10000, LayerMask::GetMask({"Ground"})));
  EXPECT_EQ(hit.gameObject()->name, "Suelo");
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 100.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
  // The table is not on the ground layer: the ray over it still reaches the floor.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(5, 100, 5), glm::vec3(0, -1, 0), hit, 10000, LayerMask::GetMask({"Ground"})));
  EXPECT_EQ(hit.gameObject()->name, "Suelo");
  // A ray starting below the floor and pointing down finds nothing.
  EXPECT_FALSE(Physics::Raycast(Ray{{3, -2, 3}, {0, -1, 0}}, 10000));
}

TEST_F(PhysicsTest, ShapesFollowScaleAndCollidersMovedByCode) {
  GameObject& ball = Ball("Bola", {0, 0, 10}, 0.5f);
  ball.transform().localScale = glm::vec3(2, 1, 1);  // a sphere takes the largest axis
  Physics::SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

  GameObject& wall = Box("Pared", {0, 0, 20}, {1, 1, 1}, 8);
  wall.transform().localScale = glm::vec3(1, 1, 4);  // 4 deep: front face at z = 18
  ball.SetActive(false);
  wall.transform().SetPosition({0, 0, 30});
  Step();  // the world picks up the move at the next frame
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Pared");
  EXPECT_NEAR(hit.distance, 28.0f, 1e-3f);

  // A collider's own ray test needs no sync and ignores masks.
  wall.transform().SetPosition({0, 0, 40});
  ASSERT_TRUE(wall.GetComponent<Collider>()->Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 50000));
  EXPECT_NEAR(hit.distance, 38.0f, 1e-3f);
  EXPECT_FALSE(wall.GetComponent<Collider>()->Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 37));
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheBodyAbove) {
  GameObject& pet = Object("Gato", {0, 0, 10});
  Rigidbody* rb = Body(pet, /*kinematic=*/true);
  GameObject& head = Object("Cabeza", {0, 0, -1}, 9, &pet.transform());
  head.AddComponent<SphereCollider>()->radius = 0.5f;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100, LayerMask::Bit(9)));
  EXPECT_EQ(hit.gameObject()->name, "Cabeza");
  EXPECT_EQ(hit.rigidbody.Get(), rb);
  // The body moves; its child collider goes with it.
  pet.transform().SetPosition({0, 0, 20});
  Step();
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100, LayerMask::Bit(9)));
  EXPECT_NEAR(hit.distance, 18.5f, 1e-3f);
  // Without its body the collider stays where it is, as a static one.
  rb->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit, 100, LayerMask::Bit(9)));
  EXPECT_EQ(hit.rigidbody.Get(), nullptr);
  EXPECT_NEAR(hit.distance, 18.5f, 1e-3f);
}

TEST_F(PhysicsTest, ReparentedColliderChangesBody) {
  // A toy picked up by the pet goes under the pet's body, then is dropped back into the room.
  GameObject& pet = Object("Gato", {0, 0, 10});
  Rigidbody* petBody = Body(pet, /*kinematic=*/true);
  GameObject& other = Object("Perro", {5, 0, 10});
  Rigidbody* otherBody = Body(other, /*kinematic=*/true);
  GameObject& toy = Ball("Pelota", {0, 0, 20}, 0.5f, 9);
  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  auto Cast = [&](Rigidbody* expectedBody, float expectedDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100, LayerMask::Bit(9)));
    EXPECT_EQ(hit.gameObject(), &toy);
    EXPECT_EQ(hit.rigidbody.Get(), expectedBody);
    EXPECT_NEAR(hit.distance, expectedDistance, 1e-3f);
  };
  Cast(nullptr, 19.5f);

  toy.transform().SetParent(&pet.transform(), false);
  toy.transform().localPosition = {0, 0, -1};
  Step();
  Cast(petBody, 8.5f);
  pet.transform().SetPosition({0, 0, 30});
  Step();
  Cast(petBody, 28.5f);

  // Under a child of the other body: a change two levels up counts too.
  GameObject& mouth = Object("Boca", {-5, 0, 0}, 0, &other.transform());
  toy.transform().SetParent(&mouth.transform(), true);
  Step();
  Cast(otherBody, 28.5f);

  toy.transform().SetParent(nullptr, true);
  Step();
  Cast(nullptr, 28.5f);
  other.transform().SetPosition({0, 0, 50});
  pet.transform().SetPosition({0, 0, 60});
  Step();
  Cast(nullptr, 28.5f);  // static again: no body takes it along
}

// ---- bodies ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, ThrownBodyLandsOnTheFloor) {
  GameObject& floor = Box("Suelo", {0, -0.5f, 0}, {40, 1, 40}, g_ground);
  auto* floorProbe = floor.AddComponent<Probe>();
  GameObject& toy = Ball("Pelota", {0, 2, 0}, 0.25f, g_drag);
  auto* toyProbe = toy.AddComponent<Probe>();
  Rigidbody* rb = Body(toy);
  rb->drag = 0.5f;
  rb->angularDrag = 2.0f;
  rb->SetVelocity({2, 3, 0});
  Step(10);
  EXPECT_GT(toy.transform().position().y, 2.0f);  // still rising
  scene.Run(4.0, 0.02f);
  EXPECT_NEAR(toy.transform().position().y, 0.25f, 0.02f);
  EXPECT_GT(toy.transform().position().x, 1.0f);
  EXPECT_LT(glm::length(rb->velocity()), 0.5f);
  // One landing, then touching all the while it rolls to a stop: no exit and enter again.
  EXPECT_EQ(toyProbe->Count("CollisionEnter:Suelo"), 1);
  EXPECT_EQ(toyProbe->Count("CollisionExit:Suelo"), 0);
  EXPECT_EQ(toyProbe->events.back(), "CollisionStay:Suelo");
  EXPECT_EQ(floorProbe->Count("CollisionEnter:Pelota"), 1);
  EXPECT_EQ(floorProbe->Count("CollisionExit:Pelota"), 0);
  ASSERT_FALSE(toyProbe->collisions.empty());
  const Collision& c = toyProbe->collisions.front();
  EXPECT_EQ(c.collider, floor.GetComponent<Collider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_GT(c.relativeVelocity.y, 3.0f);  // the floor "comes up" at the falling ball
  ASSERT_FALSE(c.contacts.empty());
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 0.05f);
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
  // Thrown up again, it leaves the floor: one exit on each side.
  rb->SetVelocity({0, 5, 0});
  Step(5);
  EXPECT_EQ(toyProbe->Count("CollisionExit:Suelo"), 1);
  EXPECT_EQ(floorProbe->Count("CollisionExit:Pelota"), 1);
  EXPECT_EQ(toyProbe->events.back(), "CollisionExit:Suelo");
}

TEST_F(PhysicsTest, KinematicBodyDoesNotFallUntilMadeDynamic) {
  Box("Suelo", {0, -0.5f, 0}, {40, 1, 40}, g_ground);
  GameObject& pet = Box("Gato", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
  Rigidbody* rb = Body(pet, /*kinematic=*/true);
  scene.Run(1.0, 0.02f);
  EXPECT_FLOAT_EQ(pet.transform().position().y, 3.0f);
  // Moved by code or by MovePosition, it goes exactly there.
  pet.transform().SetPosition({1, 3, 0});
  Step();
  EXPECT_NEAR(rb->position().x, 1.0f, 1e-5f);
  rb->MovePosition({2, 3, 0});
  Step();
  EXPECT_NEAR(pet.transform().position().x, 2.0f, 1e-5f);
  // Switched to dynamic at run time (a dropped toy), it falls onto the floor.
  rb->isKinematic = false;
  scene.Run(2.0, 0.02f);
  EXPECT_NEAR(pet.transform().position().y, 0.25f, 0.02f);
}

TEST_F(PhysicsTest, DraggedToyReleasedFliesWithTheVelocityItIsGiven) {
  // Dragging: kinematic, no collisions, moved by hand every frame. Releasing: dynamic,
  // collisions on and, for a throw, the velocity of the last frame written in the same frame.
  Box("Suelo", {0, -0.5f, 0}, {40, 1, 40}, g_ground);
  struct Case {
    const char* what;
    bool thrown;
  };
  for (const Case c : {Case{"thrown", true}, Case{"let go", false}}) {
    SCOPED_TRACE(c.what);
    GameObject& toy = Ball("Pelota", {0, 2, 0}, 0.25f, g_drag);
    Rigidbody* rb = Body(toy, /*kinematic=*/true);
    rb->detectCollisions = false;
    for (int i = 1; i <= 10; ++i) {
      toy.transform().SetPosition({0.1f * i, 2, 0});  // 5 units per second along x
      Step();
    }
    rb->isKinematic = false;
    rb->detectCollisions = true;
    if (c.thrown) rb->SetVelocity({4, 0, 0});
    Step();
    EXPECT_NEAR(rb->velocity().x, c.thrown ? 4.0f : 0.0f, 1e-3f);
    EXPECT_NEAR(toy.transform().position().x, c.thrown ? 1.0f + 4 * 0.02f : 1.0f, 1e-3f);
    EXPECT_LT(rb->velocity().y, 0.0f);  // falling
    scene.Run(2.0, 0.02f);
    EXPECT_NEAR(toy.transform().position().y, 0.25f, 0.02f);  // collides with the floor again
    scene.DestroyImmediate(&toy);
  }
}

TEST_F(PhysicsTest, FreezePositionYKeepsTheHeight) {
  GameObject& pet = Ball("Gato", {0, 3, 0}, 0.3f);
  Rigidbody* rb = Body(pet);
  rb->constraints |= RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  rb->SetVelocity({1, 5, 0});
  scene.Run(1.0, 0.02f);
  EXPECT_NEAR(pet.transform().position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(pet.transform().position().x, 1.0f, 0.05f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-5f);
  // Lifting the constraint lets gravity act again.
  rb->constraints = RigidbodyConstraints::None;
  scene.Run(0.5, 0.02f);
  EXPECT_LT(pet.transform().position().y, 2.0f);
}

TEST_F(PhysicsTest, ForceModesScaleWithMassOrNot) {
  struct Case {
    ForceMode mode;
    float mass;
    float expected;  // x velocity after one step of 0.02 s
  };
  const Case cases[] = {
      {ForceMode::VelocityChange, 1, 3.0f}, {ForceMode::VelocityChange, 10, 3.0f},
      {ForceMode::Impulse, 1, 3.0f},        {ForceMode::Impulse, 10, 0.3f},
      {ForceMode::Force, 1, 0.06f},         {ForceMode::Force, 10, 0.006f},
      {ForceMode::Acceleration, 1, 0.06f},  {ForceMode::Acceleration, 10, 0.06f},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " mass " << c.mass);
    GameObject& go = Ball("Cosa", {x += 10, 0, 0}, 0.5f);
    Rigidbody* rb = Body(go, false, c.mass);
    rb->useGravity = false;
    Step();  // settle the body's settings before pushing
    rb->AddForce({3, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expected, c.expected * 0.01f);
  }
}

// ---- triggers --------------------------------------------------------------------------------

class TriggerTest : public PhysicsTest {
protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    GameObject& zone = Box("Vista", {0, 0, 0}, {2, 2, 2});
    zone.GetComponent<Collider>()->isTrigger = true;
    watcher = zone.AddComponent<TagWatcher>();
    watcher->tagsToCheck = {"Bebe"};
    zoneProbe = zone.AddComponent<Probe>();
    baby = &Ball("Bebe", {-5, 0, 0}, 0.3f, 9);
    baby->tag = "Bebe";
    babyProbe = baby->AddComponent<Probe>();
    babyBody = Body(*baby, /*kinematic=*/true);
  }
  // Moves the baby and runs the step that notices (Enter) and the one after it (Stay).
  void MoveBaby(glm::vec3 p) {
    baby->transform().SetPosition(p);
    Step(2);
  }
  TagWatcher* watcher = nullptr;
  Probe* zoneProbe = nullptr;
  GameObject* baby = nullptr;
  Probe* babyProbe = nullptr;
  Rigidbody* babyBody = nullptr;
};

TEST_F(TriggerTest, EnterStayExitReachBothObjects) {
  Step();
  EXPECT_TRUE(zoneProbe->events.empty());
  baby->transform().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(zoneProbe->events, (std::vector<std::string>{"TriggerEnter:Bebe"}));
  EXPECT_EQ(babyProbe->events, (std::vector<std::string>{"TriggerEnter:Vista"}));
  EXPECT_TRUE(watcher->collided);
  EXPECT_FALSE(watcher->colliding);  // staying starts with the next step
  EXPECT_EQ(watcher->hitObject.Get(), baby);
  Step(3);
  EXPECT_EQ(zoneProbe->Count("TriggerStay:Bebe"), 3);
  EXPECT_EQ(babyProbe->Count("TriggerStay:Vista"), 3);
  EXPECT_TRUE(watcher->colliding);
  MoveBaby({5, 0, 0});
  EXPECT_EQ(zoneProbe->Count("TriggerExit:Bebe"), 1);
  EXPECT_EQ(babyProbe->Count("TriggerExit:Vista"), 1);
  EXPECT_FALSE(watcher->colliding);
  EXPECT_EQ(watcher->hitObject.Get(), nullptr);
  EXPECT_EQ(zoneProbe->Count("TriggerEnter:Bebe"), 1);
  // No collision callbacks come from a trigger.
  EXPECT_EQ(std::count_if(zoneProbe->events.begin(), zoneProbe->events.end(),
                          [](const std::string& e) { return e.rfind("Collision", 0) == 0; }),
            0);
}

TEST_F(TriggerTest, TagFilteringIsTheWatchersChoice) {
  GameObject& ball = Ball("Pelota", {-5, 0, 0}, 0.3f);
  Body(ball, true);
  ball.transform().SetPosition({0.5f, 0, 0});
  Step(2);
  // Every object is reported; only the watched tag counts.
  EXPECT_EQ(zoneProbe->Count("TriggerEnter:Pelota"), 1);
  EXPECT_FALSE(watcher->collided);
  EXPECT_FALSE(watcher->colliding);
  EXPECT_EQ(watcher->hitObject.Get(), &ball);  // entering sets it whatever the tag
  MoveBaby({0, 0, 0});
  EXPECT_TRUE(watcher->collided);
  EXPECT_TRUE(watcher->colliding);
}

TEST_F(TriggerTest, ExitWhenTheOtherLeavesTheWorld) {
  struct Case {
    const char* how;
    bool babyHearsExit;  // the baby's own object still active afterwards
  };
  const Case cases[] = {{"deactivate", false}, {"destroy", false}, {"disable collider", true}, {"disable body", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    baby->SetActive(true);
    MoveBaby({0, 0, 0});
    ASSERT_TRUE(watcher->colliding);
    zoneProbe->events.clear();
    babyProbe->events.clear();
    const std::string how = c.how;
    if (how == "deactivate") baby->SetActive(false);
    if (how == "destroy") scene.DestroyImmediate(baby);
    if (how == "disable collider") baby->GetComponent<Collider>()->SetEnabled(false);
    if (how == "disable body") babyBody->SetEnabled(false);
    if (how != "disable body") {
      // The exit comes at once, not at the next step.
      EXPECT_EQ(zoneProbe->events, (std::vector<std::string>{"TriggerExit:Bebe"}));
      EXPECT_FALSE(watcher->colliding);
    }
    Step(2);
    EXPECT_EQ(zoneProbe->Count("TriggerExit:Bebe"), 1);
    EXPECT_EQ(zoneProbe->Count("TriggerStay:Bebe"), 0);
    if (how != "destroy") {
      EXPECT_EQ(babyProbe->Count("TriggerExit:Vista"), c.babyHearsExit ? 1 : 0);
    }
    // Restore a fresh baby for the next case.
    if (how == "destroy") {
      baby = &Ball("Bebe", {-5, 0, 0}, 0.3f, 9);
      baby->tag = "Bebe";
      babyProbe = baby->AddComponent<Probe>();
      babyBody = Body(*baby, true);
    }
    baby->GetComponent<Collider>()->SetEnabled(true);
    babyBody->SetEnabled(true);
    baby->SetActive(true);
    MoveBaby({-5, 0, 0});
  }
}

TEST_F(TriggerTest, TriggersNeedABodyOnOneSide) {
  // A collider without a body sitting in the trigger produces nothing.
  Box("Caja", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Step(3);
  EXPECT_EQ(zoneProbe->Count("TriggerEnter:Caja"), 0);
  // The baby's body with detection off is not seen either.
  babyBody->detectCollisions = false;
  MoveBaby({0, 0, 0});
  Step();
  EXPECT_EQ(zoneProbe->Count("TriggerEnter:Bebe"), 0);
  babyBody->detectCollisions = true;
  Step();
  EXPECT_EQ(zoneProbe->Count("TriggerEnter:Bebe"), 1);
}

// ---- layer matrix ----------------------------------------------------------------------------

TEST_F(PhysicsTest, LayerMatrixLetsIgnoredLayersPassThrough) {
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(g_drag, g_room));
  Physics::IgnoreLayerCollision(g_drag, g_room);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(g_room, g_drag));  // symmetric
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(g_drag, g_ground));

  Box("Mueble", {0, -0.5f, 0}, {40, 1, 40}, g_room);
  Box("Suelo", {0, -5.5f, 0}, {40, 1, 40}, g_ground);
  GameObject& toy = Ball("Juguete", {0, 1, 0}, 0.25f, g_drag);
  Body(toy);
  GameObject& other = Ball("Otro", {5, 1, 0}, 0.25f, 0);
  Body(other);
  scene.Run(2.0, 0.02f);
  EXPECT_NEAR(other.transform().position().y, 0.25f, 0.02f);   // stands on the furniture
  EXPECT_NEAR(toy.transform().position().y, -4.75f, 0.02f);    // fell through onto the floor
  // Ray casts are not affected by the matrix.
  EXPECT_TRUE(Physics::Raycast(Ray{{0, 3, 0}, {0, -1, 0}}, 10, LayerMask::Bit(g_room)));

  Physics::IgnoreLayerCollision(g_drag, g_room, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(g_drag, g_room));
  toy.transform().SetPosition({0, 1, 0});
  scene.Run(2.0, 0.02f);
  EXPECT_NEAR(toy.transform().position().y, 0.25f, 0.02f);
}

}  // namespace
}  // namespace mimbelu
