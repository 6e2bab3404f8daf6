// A pet's own behaviour in a small scene built in code: a floor on the layer "Ground", the
// room's waypoint provider above it, and a pet (body, motor, animator, a sight and a reach
// volume watching for the tag "BebeColision") standing on the floor, with the baby as a box
// the test moves about.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "baby/WaypointManager.h"
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/CharacterMotor.h"
#include "interaction/EnemyAI.h"
#include "interaction/TriggerParent.h"

namespace mimbelu {
namespace {

constexpr float kPaso = 0.02f;  // one frame, one physics step
constexpr float kAltura = 1.0f; // the pet's origin above the floor (its box clears the floor)
// The baby's tag and the tag the pet's two volumes watch for come from this one string, so a
// renamed tag can't leave the volumes watching for something no object carries.
const std::string kBebe = "BebeColision";

using Mood = EnemyAI::type;

// Each test assembles its own scene from these helpers, usually in the order provider, pet, baby,
// and then steps it. Nothing advances between calls to Frames or Segundos, so fields, velocities
// and positions can be set by hand and the effect of an exact number of physics steps read back.
class PetAITest : public ::testing::Test {
protected:
  // What varies between one pet and the next; the defaults give a complete one. Tests fill it with
  // designated initializers, which must follow the order of declaration, so where a new field is
  // placed matters to the existing callers.
  struct Autor {
    std::string tag = "Enemy";
    bool vista = true, alcance = true;          // the bounds objects
    bool vistaVigila = true;                    // the sight object carries a TriggerParent
    std::vector<std::string> tagsAlcance{kBebe};
    // Runs on the EnemyAI before it is attached to the pet, so the values it sets are already
    // there when the component wakes. It also runs after the helper's own speed and delay and can
    // override both.
    std::function<void(EnemyAI&)> campos;
  };

  void SetUp() override {
    // The settings come first because the layer lookups here and in Volumen go by name. The fixed
    // seed makes the random waypoints and moods come out the same on each run, which the
    // statistical checks below lean on.
    ProjectSettings::Load(std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json");
    Random::InitState(15);
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    scene->time().fixedDeltaTime = kPaso;
    GameObject& suelo = scene->CreateObject("Suelo");
    suelo.layer = LayerMask::NameToLayer("Ground");
    // The floor box is 1 thick and centred at -0.5, so its top face lies at height 0 and kAltura
    // is a true height above the floor.
    suelo.transform().localPosition = {0, -0.5f, 0};
    suelo.AddComponent<BoxCollider>()->size = {80, 1, 80};
  }
  void TearDown() override { scene.reset(); }

  // Call this before Mascota when the pet should have a waypoint from the start: the roaming test
  // expects WaypointFixed to be true as soon as the pet has been created.
  void Proveedor(glm::vec3 centro = {0, 10, 0}, glm::vec3 tamanio = {20, 0, 20}) {
    GameObject& go = scene->CreateObject("Waypoints");
    go.transform().localPosition = centro;
    go.AddComponent<WaypointManager>()->tamanio = tamanio;
  }

  // The trigger sphere is made even when vigila is false; only the watcher is left out, and then
  // the result is null although the child object exists. The collider is added and marked as a
  // trigger before the TriggerParent, because a watcher created without a trigger volume logs an
  // error.
  TriggerParent* Volumen(GameObject& pet, const char* nombre, float radio, std::vector<std::string> tags, bool vigila = true) {
    GameObject& go = scene->CreateObject(nombre, &pet.transform());
    go.layer = LayerMask::NameToLayer("Ignore Raycast");
    auto* esfera = go.AddComponent<SphereCollider>();
    esfera->radius = radio;
    esfera->isTrigger = true;
    if (!vigila) return nullptr;
    auto* t = go.AddComponent<TriggerParent>();
    t->tagsToCheck = std::move(tags);
    return t;
  }

  EnemyAI* Mascota() { return Mascota(Autor{}); }
  // Builds the object with its body, motor and animator first, fills in the EnemyAI while it is
  // still detached, and only then attaches it and wakes the tree. Waking it earlier would let it
  // look for its bounds and report them missing before they were assigned. The scene owns the
  // result; the returned pointer lasts until the pet or the scene is destroyed.
  EnemyAI* Mascota(const Autor& a) {
    GameObject& go = scene->CreateObject("perrito");
    pet = &go;
    go.tag = a.tag;
    go.transform().localPosition = {0, kAltura, 0};
    rb = go.AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                      RigidbodyConstraints::FreezeRotationZ;
    go.AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 1.0f};
    motor = go.AddComponent<CharacterMotor>();
    an = go.AddComponent<Animator>();
    auto owned = std::make_unique<EnemyAI>();
    EnemyAI* ai = owned.get();
    if (a.vista) {
      vista = Volumen(go, "vista", 6.0f, {kBebe}, a.vistaVigila);
      // The child is looked up by name instead of through vista, since vista is null when the
      // watcher was left out while the bounds object must still be assigned. That is how the case
      // of sight bounds without a watcher comes about.
      ai->sightBounds = go.transform().Find("vista") ? &go.transform().Find("vista")->gameObject() : nullptr;
    }
    if (a.alcance) {
      // The centre is 1.0 above the floor and the radius 0.9, so the lowest point is at 0.1. This
      // matters for an empty tag list, which counts everything: a larger sphere would take in the
      // floor as well.
      alcance = Volumen(go, "alcance", 0.9f, a.tagsAlcance);  // clear of the floor
      ai->attackBounds = &go.transform().Find("alcance")->gameObject();
    }
    ai->speed = 2.0f;
    ai->delay = 1.0f;
    if (a.campos) a.campos(*ai);
    go.AddComponentDeferred(std::move(owned));
    scene->AwakeTree(go);
    return ai;
  }

  // The baby has a collider but no Rigidbody, so it neither falls nor gets pushed and moves only
  // when a test sets its position.
  GameObject& Bebe(glm::vec3 p) {
    GameObject& go = scene->CreateObject("ColisionUsuario");
    go.tag = kBebe;
    go.transform().localPosition = p;
    go.AddComponent<BoxCollider>()->size = {1, 1, 1};
    return go;
  }

  void Frames(int n) {
    // The frame time equals the fixed step set in SetUp, so n frames are n physics steps and the
    // expected velocities can be worked out by hand.
    for (int i = 0; i < n; ++i) scene->Frame(kPaso);
  }
  // Rounded, not truncated: 0.02 has no exact float value, and a quotient just under a whole
  // number would lose a frame.
  void Segundos(float s) { Frames(static_cast<int>(std::lround(s / kPaso))); }
  size_t Pendientes(const EnemyAI& ai, const std::string& metodo) const { return scene->PendingInvokes(ai, &metodo); }
  glm::vec3 Horizontal(glm::vec3 v) const { return {v.x, 0, v.z}; }

  // The scene owns every object. The pointers below are plain references to parts of the pet built
  // last, and they dangle once that pet is destroyed.
  std::unique_ptr<Scene> scene;
  GameObject* pet = nullptr;
  Rigidbody* rb = nullptr;
  CharacterMotor* motor = nullptr;
  Animator* an = nullptr;
  TriggerParent* vista = nullptr;
  TriggerParent* alcance = nullptr;
};

// ---- creation ------------------------------------------------------------------------------

TEST_F(PetAITest, CreationReportsEachMissingPieceOnceAndTagsThePet) {
  struct Case {
    const char* name;
    Autor autor;
    std::vector<std::string> warnings, errors;
  };
  const std::string sinTag = "'EnemyAI' script attached to object without 'Enemy' tag, it has been assign automatically";
  const std::string sinVista = "Assign a trigger with 'TriggerParent' script attached, to 'SightBounds' or enemy will not be able to see";
  const std::string sinAlcance = "Assign a trigger with 'TriggerParent' script attached, to 'AttackBounds' or enemy will not be able to attack";
  const std::string vistaSinVigia = "'TriggerParent' script needs attaching to enemy 'SightBounds'";
  const std::vector<Case> cases = {
      {"authored in full", {}, {}, {}},
      {"tagged otherwise", {.tag = "Untagged"}, {sinTag}, {}},
      {"no bounds at all", {.vista = false, .alcance = false}, {sinVista, sinAlcance}, {}},
      {"sight bounds without a watcher", {.vistaVigila = false}, {}, {vistaSinVigia}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The capture is opened before the pet is built and closes with the loop body, so each case
    // sees just the messages of its own creation.
    Log::Capture log;
    EnemyAI* ai = Mascota(c.autor);
    std::vector<std::string> warnings, errors;
    for (const LogLine& l : log.Lines()) {
      if (l.level == LogLevel::Warning) warnings.push_back(l.text);
      if (l.level == LogLevel::Error) errors.push_back(l.text);
    }
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(pet->tag, "Enemy");
    EXPECT_EQ(ai->characterMotor.Get(), motor);
    EXPECT_EQ(ai->rigid.Get(), rb);
    // With a sight object but no watcher, Volumen returned null, so vista is null here and the
    // same comparison covers that case too.
    EXPECT_EQ(ai->sightTrigger.Get(), c.autor.vista ? vista : nullptr);
    EXPECT_EQ(ai->attackTrigger.Get(), c.autor.alcance ? alcance : nullptr);
    scene->DestroyImmediate(pet);
    // Mascota sets these two only when it builds the volumes, so without this a later case could
    // still hold pointers into the pet just destroyed.
    vista = alcance = nullptr;
  }
}

TEST_F(PetAITest, AWatcherWithoutATriggerVolumeSaysSo) {
  struct Case {
    const char* name;
    bool collider, trigger;
    bool error;
  };
  for (const Case& c : std::vector<Case>{{"no collider", false, false, true}, {"a solid collider", true, false, true},
                                         {"a trigger", true, true, false}}) {
    SCOPED_TRACE(c.name);
    Log::Capture log;
    GameObject& go = scene->CreateObject("vista");
    if (c.collider) go.AddComponent<SphereCollider>()->isTrigger = c.trigger;
    go.AddComponent<TriggerParent>();
    EXPECT_EQ(log.Contains("'TriggerParent' script attached to object which does not have a trigger collider"), c.error);
  }
}

// ---- waypoint requests -------------------------------------------------------------------

TEST_F(PetAITest, EachPetKeepsExactlyOneWaypointRequestPendingWhileItRoams) {
  Proveedor();
  EnemyAI* ai = Mascota({.campos = [](EnemyAI& a) {
    a.speed = 4.0f;
    // With both ends of the range at 1000 s the next mood change lies far beyond the 180 s
    // simulated, so the mood can't switch midway. Other tests pin the mood in the same way.
    a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f;  // it keeps roaming
  }});
  EXPECT_TRUE(ai->WaypointFixed);
  EXPECT_EQ(Pendientes(*ai, "GetNextWP"), 1u);
  // Arrivals, the chain's own requests and the creation's second one: never more than one.
  int llegadas = 0;
  bool antes = false;
  for (int i = 0; i < static_cast<int>(180.0f / kPaso); ++i) {
    scene->Frame(kPaso);
    // The flag can stay true for many frames while the pet rests, so only the change from false to
    // true counts as an arrival.
    if (ai->arrived && !antes) ++llegadas;
    antes = ai->arrived;
    // An assertion, not an expectation: it ends the test at the first bad frame instead of
    // repeating the failure for up to 9000 of them.
    ASSERT_EQ(Pendientes(*ai, "GetNextWP"), 1u) << "at " << scene->time().time << " s";
  }
  EXPECT_GE(llegadas, 5);
  EXPECT_EQ(Pendientes(*ai, "CambioEstado"), 1u);
}

TEST_F(PetAITest, WithoutAProviderThePetStaysAndKeepsAskingOnce) {
  EnemyAI* ai = Mascota({.campos = [](EnemyAI& a) { a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f; }});
  const glm::vec3 desde = pet->transform().position();
  // Long enough for a request to come due and go unanswered; one must still be pending afterwards,
  // or the pet would stay idle for good if a provider turned up later.
  Segundos(40);
  EXPECT_FALSE(ai->WaypointFixed);
  EXPECT_EQ(Pendientes(*ai, "GetNextWP"), 1u);
  EXPECT_LT(glm::length(pet->transform().position() - desde), 1e-4f);
}

TEST_F(PetAITest, RoamingThePetWalksToItsWaypointAndRestsThere) {
  Proveedor({0, 10, 0}, {0.001f, 0, 0.001f});  // a single spot: the provider's own
  EnemyAI* ai = Mascota({.campos = [](EnemyAI& a) {
    a.delay = 100.0f;
    a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f;
  }});
  pet->transform().SetPosition({8, kAltura, 0});
  // Transform and body are both moved, so they agree on the starting place before the first
  // physics step.
  rb->SetPosition({8, kAltura, 0});
  Frames(1);
  EXPECT_TRUE(an->GetBool("Moving"));
  Segundos(6);
  EXPECT_TRUE(ai->arrived);
  EXPECT_FALSE(an->GetBool("Moving"));
  EXPECT_LT(glm::length(Horizontal(pet->transform().position())), EnemyAI::kDistanciaLlegada);
  // Facing the way it walked (towards -x).
  const glm::vec3 frente = pet->transform().rotation() * glm::vec3(0, 0, 1);
  // Forward is +z before rotation, so a pet facing exactly along -x gives -1 here. The bound of
  // -0.5 accepts a heading up to 60 degrees off.
  EXPECT_LT(frente.x, -0.5f);
}

// The mend: standing exactly on its waypoint there is no direction, and none is made up.
TEST_F(PetAITest, APetStandingOnItsWaypointKeepsItsPlaceAndRotation) {
  EnemyAI* ai = Mascota({.campos = [](EnemyAI& a) { a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f; }});
  const glm::quat giro = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
  rb->SetRotation(giro);
  // The waypoint is the pet's own position, so the vector towards it is zero and normalizing it
  // would give NaN in position and rotation. The scene has no provider, so no other waypoint
  // replaces this one.
  ai->currentWp = pet->transform().position();
  ai->WaypointFixed = true;
  ai->arrived = false;
  Frames(3);
  const glm::vec3 p = pet->transform().position();
  const glm::quat q = pet->transform().rotation();
  ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x));
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(q, giro)), 1.0f, 1e-4f);
  EXPECT_LT(glm::length(p - ai->currentWp), 1e-4f);
}

// ---- moods -------------------------------------------------------------------------------

TEST_F(PetAITest, MoodsAlternateEvenlyInOneChainAndRoamingClearsThePlay) {
  EnemyAI* ai = Mascota();
  Frames(1);  // Start schedules the first change
  constexpr int kCambios = 400;
  int buscando = 0;
  for (int i = 0; i < kCambios; ++i) {
    // Set again before each change, so that a roaming result shows the flag being cleared and not
    // merely left unset from earlier.
    an->SetBool("interactuando", true);
    ai->CambioEstado();
    if (ai->EstadoMascota == Mood::BuscandoBebe) ++buscando;
    else EXPECT_FALSE(an->GetBool("interactuando"));
  }
  // 400 even draws have a standard deviation of 0.025 in the share, so 0.08 is a little over three
  // of them: between 168 and 232 seeking moods pass.
  EXPECT_NEAR(buscando / static_cast<float>(kCambios), 0.5f, 0.08f);
  // Each direct call schedules the following change as well. One pending call after 400 shows that
  // the new request replaces the old one; otherwise the chains would multiply and moods would
  // change ever faster.
  EXPECT_EQ(Pendientes(*ai, "CambioEstado"), 1u);
  // The chain runs by itself every 5 to 15 s.
  int vistos = 0;
  Mood ultimo = ai->EstadoMascota;
  bool cambio = false;
  for (int i = 0; i < static_cast<int>(200.0f / kPaso); ++i) {
    scene->Frame(kPaso);
    cambio = cambio || ai->EstadoMascota != ultimo;
    ultimo = ai->EstadoMascota;
    // This counts frames spent seeking, not changes of mood. In 200 s at no more than 15 s apart
    // there is room for at least 13 changes.
    vistos += ai->EstadoMascota == Mood::BuscandoBebe;
  }
  EXPECT_TRUE(cambio);
  EXPECT_GT(vistos, 0);
  EXPECT_EQ(Pendientes(*ai, "CambioEstado"), 1u);
}

// ---- seeking -----------------------------------------------------------------------------

TEST_F(PetAITest, SeekingWithNothingInSightThePetOnlySlowsDown) {
  EnemyAI* ai = Mascota({.campos = [](EnemyAI& a) {
    a.EstadoMascota = Mood::BuscandoBebe;
    a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f;
  }});
  Bebe({20, kAltura, 0});  // far outside its sight
  Frames(1);
  rb->SetVelocity({3, 0, 0});
  float antes = 3.0f;
  // Each step takes 16 percent off, so 3 falls to roughly 0.016 after 30 frames. It is still above
  // zero, which is why the strict comparison can hold to the last round.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    const float v = glm::length(rb->velocity());
    EXPECT_LT(v, antes);
    antes = v;
  }
  EXPECT_FALSE(an->GetBool("Moving"));
  EXPECT_FALSE(ai->sightTrigger->colliding);
  // At rest it stays at rest.
  rb->SetVelocity({0, 0, 0});
  const glm::vec3 p = pet->transform().position();
  Frames(50);
  EXPECT_LT(glm::length(pet->transform().position() - p), 1e-5f);
}

TEST_F(PetAITest, SeekingThePetGoesForTheBabyAndStopsShortOfIt) {
  Mascota({.campos = [](EnemyAI& a) {
    a.EstadoMascota = Mood::BuscandoBebe;
    a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f;
  }});
  // The baby is 5 away in a straight line, inside the sight radius of 6. Its box starts at height
  // 3.5 while the reach volume ends at 1.9, so the pet can come in underneath without touching it
  // or starting to play.
  GameObject& bebe = Bebe({4, kAltura + 3.0f, 0});  // in sight, above it: the height does not count
  Segundos(3);
  EXPECT_TRUE(vista->colliding);
  EXPECT_TRUE(an->GetBool("Moving"));
  EXPECT_GT(pet->transform().position().x, 1.0f);
  // Once within the stop distance (measured across the floor) it pushes no more.
  Segundos(6);
  const float lejos = glm::length(Horizontal(bebe.transform().position() - pet->transform().position()));
  EXPECT_LT(lejos, 2.0f);
  // If the height counted, the distance would be at least 3, but the check above keeps this bound
  // below 2.5. So it also shows that the motor measures across the floor.
  EXPECT_LE(motor->DistanceToTarget, lejos + 0.5f);
}

TEST_F(PetAITest, MoveToStopsAtTheStopDistanceMeasuredAcrossTheFloor) {
  struct Case {
    const char* name;
    glm::vec3 destino;
    bool ignoreY;
    bool llega;
  };
  Mascota();
  const std::vector<Case> cases = {
      {"0.6 across, 5 up, height ignored", {0.6f, kAltura + 5, 0}, true, true},
      {"0.69 across", {0, kAltura, 0.69f}, true, true},
      {"0.71 across", {0, kAltura, 0.71f}, true, false},
      {"0.6 across, 5 up, height counted", {0.6f, kAltura + 5, 0}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The push is read as the body's whole velocity further down, so what the previous case left
    // has to be cleared first.
    rb->SetVelocity({0, 0, 0});
    Frames(1);
    const bool llega = motor->MoveTo(c.destino, 35.0f, 0.7f, c.ignoreY);
    EXPECT_EQ(llega, c.llega);
    glm::vec3 r = c.destino - rb->position();
    if (c.ignoreY) r.y = 0;
    // The distance is written whether or not the pet has arrived, and with the height included
    // only when ignoreY is false.
    EXPECT_NEAR(motor->DistanceToTarget, glm::length(r), 1e-4f);
    // Short of it: no push at all; otherwise acceleration x frame time along r (the body
    // cannot move vertically).
    glm::vec3 empuje = c.llega ? glm::vec3(0.0f) : glm::normalize(r) * 35.0f * kPaso;
    // The full push is 35 x 0.02 = 0.7. With the height counted, r is (0.6, 5, 0), about 5.04
    // long, so only some 0.083 of it points along x; the rest is vertical and the frozen Y axis
    // swallows it.
    empuje.y = 0;
    EXPECT_NEAR(glm::length(rb->velocity() - empuje), 0.0f, 1e-4f);
  }
}

TEST_F(PetAITest, AboveTheSpeedLimitAPhysicsStepDampsTwice) {
  struct Case {
    float vx;
    float esperado;  // 8 x 0.02 = 0.16 off per damping
  };
  Mascota({.campos = [](EnemyAI& a) {
    a.EstadoMascota = Mood::BuscandoBebe;  // nothing in sight: only the damping acts
    a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f;
  }});
  Frames(1);
  // Both dampings are taken from the speed at the start of the step: 20 ends at 20 x 0.68 = 13.6,
  // not at 20 x 0.84 x 0.84 = 14.1. The second depends on what the first leaves: 12.5 leaves 10.5
  // and is damped again, 11 leaves 9.24 and is not. The negative case shows that the size of the
  // speed decides, not its sign.
  for (const Case& c : std::vector<Case>{{20.0f, 20.0f * (1 - 0.32f)}, {12.5f, 12.5f * (1 - 0.32f)},
                                         {11.0f, 11.0f * (1 - 0.16f)},  // 9.24 after the first: once
                                         {5.0f, 5.0f * (1 - 0.16f)}, {-20.0f, -20.0f * (1 - 0.32f)}}) {
    SCOPED_TRACE(c.vx);
    rb->SetVelocity({c.vx, 0, 0});
    Frames(1);  // one physics step
    EXPECT_NEAR(rb->velocity().x, c.esperado, 1e-3f);
    // The motor's record holds the speed from before the damping, so it equals the value set and
    // not the one left on the body.
    EXPECT_NEAR(motor->currentSpeed.x, c.vx, 1e-3f);
  }
}

// ---- playing -----------------------------------------------------------------------------

TEST_F(PetAITest, ThePlayStartsWhenTheBabyComesIntoReach) {
  struct Case {
    const char* name;
    std::vector<std::string> tags;
    // With the tag listed, the baby's leaving ends the contact and the play. With an empty list
    // the contact stays on after it has gone, and the play flag with it.
    bool sigueJugando;  // after the baby left again
  };
  for (const Case& c : std::vector<Case>{{"reach counts the baby", {kBebe}, false},
                                         {"reach counts everything", {}, true}}) {
    SCOPED_TRACE(c.name);
    EnemyAI* ai = Mascota({.tagsAlcance = c.tags, .campos = [](EnemyAI& a) {
      a.EstadoMascota = Mood::BuscandoBebe;
      a.chase = false;  // it stays put
      a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f;
    }});
    GameObject& bebe = Bebe({30, kAltura, 0});
    Frames(3);
    EXPECT_EQ(ai->jugadas, 0);
    EXPECT_FALSE(an->GetBool("interactuando"));
    // The baby's box now spans x 0.5 to 1.5: it enters the reach sphere of 0.9 but stays clear of
    // the pet's own box, which ends at 0.3, so no collision pushes the pet.
    bebe.transform().SetPosition({1.0f, kAltura, 0});
    Frames(1);
    EXPECT_EQ(ai->jugadas, 1);  // "interactua" fired once
    EXPECT_FALSE(alcance->collided);  // cleared at the end of the frame
    Frames(5);
    // The count goes up on entry only; five more frames of contact keep the flag on but don't
    // start the play again.
    EXPECT_EQ(ai->jugadas, 1);
    EXPECT_TRUE(alcance->colliding);
    EXPECT_TRUE(an->GetBool("interactuando"));
    bebe.transform().SetPosition({30, kAltura, 0});
    Frames(5);
    EXPECT_EQ(an->GetBool("interactuando"), c.sigueJugando);
    EXPECT_EQ(alcance->colliding, c.sigueJugando);
    scene->DestroyImmediate(pet);
    scene->DestroyImmediate(&bebe);
  }
}

TEST_F(PetAITest, TheWatcherTracksWhatCountsAndForgetsEntriesAtTheEndOfTheFrame) {
  Mascota({.campos = [](EnemyAI& a) { a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f; }});
  GameObject& piedra = scene->CreateObject("piedra");
  piedra.transform().localPosition = {30, kAltura, 0};
  piedra.AddComponent<BoxCollider>();
  Frames(2);
  // Something that does not count is seen entering, but is neither counted nor kept.
  piedra.transform().SetPosition({1, kAltura, 0});
  Frames(1);
  EXPECT_FALSE(alcance->collided);
  EXPECT_FALSE(alcance->colliding);
  EXPECT_EQ(alcance->hitObject.Get(), &piedra);  // seen entering all the same
  GameObject& bebe = Bebe({0, kAltura, 1.0f});
  // The rock, which doesn't count, was still recorded after its frame. The baby's entry does count
  // and is wiped when the frame ends, so the record reads null here; with the baby still inside,
  // the next frame fills it in again.
  Frames(1);
  EXPECT_EQ(alcance->hitObject.Get(), nullptr);  // its entry is forgotten at the end of the frame
  Frames(1);
  EXPECT_TRUE(alcance->colliding);
  EXPECT_EQ(alcance->hitObject.Get(), &bebe);
  bebe.transform().SetPosition({0, kAltura, 30});
  Frames(2);
  EXPECT_FALSE(alcance->colliding);
  EXPECT_EQ(alcance->hitObject.Get(), nullptr);
}

// ---- scratching post ---------------------------------------------------------------------

TEST_F(PetAITest, WhileAScratchingPostStatePlaysThePetNeitherChasesNorSteps) {
  std::vector<std::string> errors;
  // The states have no transitions between them, so the animator stays in whichever one Play
  // selects for the whole measurement.
  auto controlador = AnimatorController::FromText(
      R"({"layers": [{"name": "Base", "default": "Idle", "states": [
          {"name": "Idle"}, {"name": "A_nail_pole_idle"}, {"name": "A_nail_pole_end"}]}]})",
      "mascota.json", &errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  struct Case {
    const char* state;
    Mood mood;
    bool quieta;
  };
  Proveedor();
  for (const Case& c : std::vector<Case>{{"Idle", Mood::Pululando, false},
                                         {"A_nail_pole_idle", Mood::Pululando, true},
                                         {"A_nail_pole_end", Mood::Pululando, true},
                                         {"Idle", Mood::BuscandoBebe, false},
                                         {"A_nail_pole_idle", Mood::BuscandoBebe, true}}) {
    SCOPED_TRACE(std::string(c.state) + (c.mood == Mood::Pululando ? " roaming" : " seeking"));
    // The lambda captures by reference because it reads the case's mood; Mascota runs it before
    // returning, so the reference is still valid.
    EnemyAI* ai = Mascota({.campos = [&](EnemyAI& a) {
      a.EstadoMascota = c.mood;
      a.RangoEstadoMin = a.RangoEstadoMax = 1000.0f;
      // Roaming, only the direct step moves it: no velocity push towards the waypoint.
      if (c.mood == Mood::Pululando) a.acceleration = 0.0f;
    }});
    an->SetController(controlador);
    GameObject& bebe = Bebe({4, kAltura, 0});
    ai->currentWp = {0, 0, 8};
    ai->WaypointFixed = true;
    Frames(1);
    an->Play(c.state);
    Frames(1);
    // Set a second time because the provider may have handed out another waypoint in the two
    // frames since. The pet then has a known place to walk to, well away from where it stands.
    ai->currentWp = {0, 0, 8};
    // Taken after a frame with the chosen state already playing, so movement from before the state
    // took hold isn't counted.
    const glm::vec3 p = pet->transform().position();
    Frames(10);
    EXPECT_EQ(ai->mover, !c.quieta);
    const float movido = glm::length(pet->transform().position() - p);
    if (c.quieta) EXPECT_LT(movido, 1e-4f);
    else EXPECT_GT(movido, 0.05f);
    scene->DestroyImmediate(pet);
    scene->DestroyImmediate(&bebe);
  }
}

}  // namespace
}  // namespace mimbelu
