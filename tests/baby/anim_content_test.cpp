// The baby's animation content as the game drives it: every parameter the code sets exists on
// both controllers with its type, the room poses sit on layer 0, every command has a state that
// returns to its layer's idle state, only command states end a command, the clips' events all
// reach a receiver on the animated object, and the commands move the skeleton for as long as
// their routines keep the baby busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "audio/ControDeSonidos.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "support/Files.h"
#include "support/GameFixture.h"

namespace mimbelu {
namespace {

using T = AnimatorParameterType;

// Every parameter the game's code sets on the baby's controllers (body and face alike: the
// face ignores the body-only ones, but a name missing from either one is a warning per run).
struct ParameterUse {
  const char* name;
  T type;
};
const ParameterUse kSetByCode[] = {
    {"Cansancio", T::Float}, {"Salud", T::Float}, {"Felicidad", T::Float}, {"random", T::Float},
    {"VelocidadUsuario", T::Float}, {"SobreBebe", T::Bool}, {"TeEstanLimpiando", T::Bool},
    {"TeEstanHaciendoCosquillas", T::Bool}, {"TeEstanTocando", T::Bool}, {"TeEstanTocandoPeluche", T::Bool},
    {"Tumbado", T::Bool}, {"SemiSentado", T::Bool}, {"Sentado", T::Bool}, {"MedioAcuatico", T::Bool},
    {"DePie", T::Bool}, {"gateando", T::Bool}, {"Volando", T::Trigger}, {"TeEstanDandoUnBibe", T::Trigger},
    {"TeEstanDandoUnPotito", T::Trigger}, {"Comer", T::Trigger}, {"Medicina", T::Trigger},
    {"EstasJugandoConAlgo", T::Trigger}, {"JuegaLoco", T::Trigger}, {"Saturado", T::Trigger},
    {"Susto", T::Trigger}, {"Burla", T::Trigger}, {"TeEstanCambiandoPanial", T::Trigger},
    {"RopaNueva", T::Trigger}, {"ChupeteNuevo", T::Trigger}, {"Chupete", T::Bool}, {"PlayCustom", T::Trigger},
    {"arrastrado", T::Trigger}, {"activado", T::Trigger}, {"rotando", T::Bool}, {"Velocidad", T::Float},
    {"VelocidadRotacion", T::Float},
};

const char* const kPoseStates[] = {"ESTADO TUMBADO", "ESTADO HOSPITAL", "ESTADO SENTADO",
                                   "ESTADO BAÑERA",  "ESTADO SUELO",    "ESTADO GATEANDO"};

// The command triggers and how long the routine each one's state starts keeps the baby busy
// (0: no routine; the state's own end is the command's end).
struct Command {
  const char* trigger;
  float seconds;
  bool endsTheCommand;  // carries AvisaAlSalir on the body
};
const Command kCommands[] = {
    {"TeEstanDandoUnBibe", 6.5f, true}, {"TeEstanDandoUnPotito", 28.4f, true}, {"Comer", 4.1f, true},
    {"Medicina", 6.5f, true},           {"EstasJugandoConAlgo", 22.1f, true},  {"JuegaLoco", 6.5f, true},
    {"Susto", 0.5f, true},              {"Saturado", 0, true},                 {"TeEstanCambiandoPanial", 0, true},
    {"PlayCustom", 0, true},
    // Mockery leaves the baby in standby, so a command started during it must survive its end.
    {"Burla", 0, false},
};

std::shared_ptr<AnimatorController> LoadChecked(const std::string& file) {
  const std::string text = testing::Slurp(std::string(MIMBELU_ASSETS_DIR) + "/" + file);
  EXPECT_FALSE(text.empty()) << file;
  std::vector<std::string> errors;
  auto c = AnimatorController::FromText(text, file, &errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  EXPECT_TRUE(c) << file;
  return c;
}

struct Found {
  int layer = -1;
  int state = -1;
};

// The state an any-state transition on `trigger` leads to.
Found CommandState(const AnimatorController& c, const std::string& trigger) {
  for (size_t l = 0; l < c.layers.size(); ++l)
    for (const auto& t : c.layers[l].anyStateTransitions)
      for (const auto& cond : t.conditions)
        if (cond.mode == ConditionMode::Trigger && cond.parameter == trigger) return {static_cast<int>(l), t.destination};
  return {};
}

// Follows the transitions that fire on their own (exit time, no condition) from `state`; true
// when they reach the layer's idle state.
bool ReturnsToIdle(const AnimatorLayer& layer, int state, std::string& path) {
  std::set<int> seen;
  while (state != layer.defaultState) {
    if (!seen.insert(state).second) return false;
    path += layer.states[static_cast<size_t>(state)].name + " -> ";
    const AnimatorTransition* next = nullptr;
    for (const auto& t : layer.states[static_cast<size_t>(state)].transitions)
      if (t.hasExitTime && t.conditions.empty()) next = &t;
    if (!next) return false;
    state = next->destination;
  }
  path += layer.states[static_cast<size_t>(state)].name;
  return true;
}

bool HasBehaviour(const AnimatorState& s, const std::string& cls) {
  return std::any_of(s.behaviours.begin(), s.behaviours.end(),
                     [&](const auto& b) { return b->behaviourClass().name == cls; });
}

class BabyControllers : public ::testing::Test {
protected:
  void SetUp() override {
    body = LoadChecked("anim/bebe_cuerpo.json");
    face = LoadChecked("anim/bebe_cara.json");
    ASSERT_TRUE(body && face);
  }
  std::shared_ptr<AnimatorController> body, face;
};

TEST_F(BabyControllers, DeclareEveryParameterTheGameSetsWithItsType) {
  for (const auto* c : {body.get(), face.get()}) {
    for (const auto& p : kSetByCode) {
      const auto* def = c->FindParameter(p.name);
      ASSERT_NE(def, nullptr) << c->name << " lacks \"" << p.name << "\"";
      EXPECT_EQ(def->initial.type, p.type) << c->name << ": " << p.name;
    }
  }
}

TEST_F(BabyControllers, PlayTheSixRoomPosesOnTheBaseLayer) {
  for (const auto* c : {body.get(), face.get()}) {
    ASSERT_FALSE(c->layers.empty());
    for (const char* s : kPoseStates) EXPECT_GE(c->layers[0].FindState(s), 0) << c->name << ": " << s;
  }
}

TEST_F(BabyControllers, EveryCommandStateLeadsBackToIdle) {
  for (const auto* c : {body.get(), face.get()}) {
    for (const auto& cmd : kCommands) {
      const Found f = CommandState(*c, cmd.trigger);
      ASSERT_GE(f.state, 0) << c->name << ": nothing plays \"" << cmd.trigger << "\"";
      const AnimatorLayer& layer = c->layers[static_cast<size_t>(f.layer)];
      std::string path;
      EXPECT_TRUE(ReturnsToIdle(layer, f.state, path)) << c->name << ": " << cmd.trigger << " stuck at " << path;
    }
    // The rest of the vocabulary plays something too.
    for (const char* trigger : {"Volando", "RopaNueva", "ChupeteNuevo"})
      EXPECT_GE(CommandState(*c, trigger).state, 0) << c->name << ": " << trigger;
  }
  EXPECT_GE(CommandState(*body, "arrastrado").state, 0);
}

TEST_F(BabyControllers, OnlyTheBodysCommandStatesEndACommand) {
  std::set<std::pair<int, int>> enders;
  for (const auto& cmd : kCommands) {
    const Found f = CommandState(*body, cmd.trigger);
    ASSERT_GE(f.state, 0);
    const auto& s = body->layers[static_cast<size_t>(f.layer)].states[static_cast<size_t>(f.state)];
    EXPECT_EQ(HasBehaviour(s, "AvisaAlSalir"), cmd.endsTheCommand) << s.name;
    if (cmd.endsTheCommand) enders.insert({f.layer, f.state});
  }
  // Leaving a pose, a mood or a look at new clothes must not end a command that is running,
  // and the face (which plays every command in step) leaves that call to the body.
  for (const auto* c : {body.get(), face.get()}) {
    for (size_t l = 0; l < c->layers.size(); ++l) {
      for (size_t s = 0; s < c->layers[l].states.size(); ++s) {
        if (c == body.get() && enders.count({static_cast<int>(l), static_cast<int>(s)})) continue;
        EXPECT_FALSE(HasBehaviour(c->layers[l].states[s], "AvisaAlSalir")) << c->name << ": " << c->layers[l].states[s].name;
      }
    }
  }
}

TEST_F(BabyControllers, CustomClipsFillTheCustomSlot) {
  for (const auto* c : {body.get(), face.get()}) {
    const Found f = CommandState(*c, "PlayCustom");
    ASSERT_GE(f.state, 0);
    EXPECT_EQ(c->layers[static_cast<size_t>(f.layer)].states[static_cast<size_t>(f.state)].slot, "customanimation");
  }
  for (const char* clip : {"anim/clips/bebe_bailar", "anim/clips/bebe_soplar_velas", "anim/clips/cara_cantar",
                           "anim/clips/cara_soplar_velas"}) {
    const std::string file = std::string(clip) + ".json";
    std::vector<std::string> errors;
    const auto a = AnimationClip::FromText(testing::Slurp(std::string(MIMBELU_ASSETS_DIR) + "/" + file), file, &errors);
    ASSERT_TRUE(a) << clip;
    for (const auto& e : errors) ADD_FAILURE() << e;
    EXPECT_GT(a->length, 1.0f) << clip;
    EXPECT_FALSE(a->tracks.empty()) << clip;
  }
}

// ---- in the game ----------------------------------------------------------------------------

struct Baby {
  GameObject* geometria = nullptr;
  GameObject* cara = nullptr;
  Animator* body = nullptr;
  Animator* face = nullptr;
  Transform* Bone(const char* path) const { return geometria->transform().Find(path); }
};

Baby FindBaby(Scene& scene) {
  Baby b;
  b.geometria = scene.FindWithTag("BebeGeometria");
  if (!b.geometria) return b;
  b.body = b.geometria->GetComponent<Animator>();
  if (Transform* t = b.geometria->transform().Find("pelvis/head/cara")) {
    b.cara = &t->gameObject();
    b.face = b.cara->GetComponent<Animator>();
  }
  return b;
}

std::vector<const AnimationClip*> ClipsOf(const AnimatorController& c) {
  std::vector<const AnimationClip*> out;
  for (const auto& l : c.layers)
    for (const auto& s : l.states)
      if (s.clip) out.push_back(s.clip.get());
  return out;
}

TEST(BabyAnimationInGame, EveryClipEventReachesAReceiver) {
  GameFixture g("anim_events");
  ASSERT_TRUE(g.Boot());
  const Baby b = FindBaby(g.scene());
  ASSERT_TRUE(b.body && b.face);
  ASSERT_TRUE(b.body->controller() && b.face->controller());
  EXPECT_EQ(b.body->controller()->name, "bebe_cuerpo");
  EXPECT_EQ(b.face->controller()->name, "bebe_cara");

  std::set<std::string> sounds;
  for (const auto& s : ControDeSonidos::Sounds()) sounds.insert(std::string(s.sonido));
  auto check = [&](const GameObject& go, const std::vector<const AnimationClip*>& clips) {
    for (const AnimationClip* clip : clips) {
      for (const auto& e : clip->events) {
        const bool hasArg = !std::holds_alternative<std::monostate>(e.argument);
        const bool received = std::any_of(go.components().begin(), go.components().end(), [&](const auto& c) {
          return c->GetClass().FindMethod(e.function, hasArg ? 1 : 0) != nullptr;
        });
        EXPECT_TRUE(received) << clip->name << ": nothing on " << go.name << " takes " << e.function;
        if (e.function == "suena" || e.function == "suenaEfecto") {
          const auto* name = std::get_if<std::string>(&e.argument);
          EXPECT_TRUE(name && sounds.count(*name)) << clip->name << ": " << e.function << " with no sound name";
        }
      }
    }
  };
  auto bodyClips = ClipsOf(*b.body->controller()->definition());
  std::vector<std::shared_ptr<AnimationClip>> custom;
  for (const char* path : {"anim/clips/bebe_bailar", "anim/clips/bebe_soplar_velas"}) {
    custom.push_back(Resources::Load<AnimationClip>(path));
    ASSERT_TRUE(custom.back()) << path;
    bodyClips.push_back(custom.back().get());
  }
  check(*b.geometria, bodyClips);
  auto faceClips = ClipsOf(*b.face->controller()->definition());
  for (const char* path : {"anim/clips/cara_cantar", "anim/clips/cara_soplar_velas"}) {
    custom.push_back(Resources::Load<AnimationClip>(path));
    ASSERT_TRUE(custom.back()) << path;
    faceClips.push_back(custom.back().get());
  }
  check(*b.cara, faceClips);
}

float Degrees(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.0f, std::fabs(glm::dot(a, b)));
  return glm::degrees(2.0f * std::acos(d));
}

// Each command, fired on both controllers: the command state plays for as long as its routine
// keeps the baby busy (so the end of the state and the routine set standby together), and the
// skeleton moves as the command says while it plays.
TEST(BabyAnimationInGame, CommandsMoveTheBabyForTheirRoutinesTime) {
  GameFixture g("anim_commands");
  ASSERT_TRUE(g.Boot());
  Scene& scene = g.scene();
  const Baby b = FindBaby(scene);
  ASSERT_TRUE(b.body && b.face);
  const int layer = b.body->GetLayerIndex("Comandos");
  ASSERT_GE(layer, 0);
  Transform* hand = b.Bone("pelvis/spine/Arm.L/Aux1");
  Transform* mouth = b.Bone("pelvis/head/chupeteposition");
  Transform* head = b.Bone("pelvis/head");
  Transform* spine = b.Bone("pelvis/spine");
  Transform* arm = b.Bone("pelvis/spine/Arm.L");
  ASSERT_TRUE(hand && mouth && head && spine && arm);
  constexpr float dt = 0.05f;
  scene.Run(1.0, dt);
  // The fresh baby's mood (a layer below the commands) would move the same bones: keep it still.
  // (the fresh game's baby is unhappy and cries with its hands at its eyes).
  b.body->SetLayerWeight(b.body->GetLayerIndex("Animo"), 0);
  scene.Frame(dt);

  // What each command visibly does, measured over the state's first seconds against the rest.
  struct Motion {
    const char* trigger;
    float lookFor;  // seconds
    std::function<float()> sample;
    std::function<bool(float rest, float lo, float hi)> shows;
    const char* what;
  };
  const glm::quat none(1, 0, 0, 0);
  auto handToMouth = [&] { return glm::distance(hand->position(), mouth->position()); };
  auto headAngle = [&] { return Degrees(head->localRotation, none); };
  auto armAngle = [&] { return Degrees(arm->localRotation, none); };
  auto spineAngle = [&] { return Degrees(spine->localRotation, none); };
  const Motion motions[] = {
      {"TeEstanDandoUnBibe", 3.0f, handToMouth, [](float r, float lo, float) { return lo < 0.5f * r; }, "the hand to the mouth"},
      {"Comer", 3.0f, headAngle, [](float, float lo, float hi) { return hi - lo > 5.0f; }, "chewing"},
      {"EstasJugandoConAlgo", 3.0f, armAngle, [](float, float lo, float hi) { return hi - lo > 40.0f; }, "the toy shaken"},
      {"Susto", 0.3f, armAngle, [](float r, float, float hi) { return hi - r > 45.0f; }, "a jolt"},
      {"Burla", 1.5f, spineAngle, [](float r, float, float hi) { return hi - r > 30.0f; }, "turning away"},
  };
  for (const auto& m : motions) {
    SCOPED_TRACE(m.trigger);
    ASSERT_EQ(b.body->GetCurrentStateName(layer), "Esperando");
    const float rest = m.sample();
    float lo = rest, hi = rest;
    b.body->SetTrigger(m.trigger);
    b.face->SetTrigger(m.trigger);
    for (float t = 0; t < m.lookFor; t += dt) {
      scene.Frame(dt);
      lo = std::min(lo, m.sample());
      hi = std::max(hi, m.sample());
    }
    EXPECT_TRUE(m.shows(rest, lo, hi)) << m.what << ": rest " << rest << ", range " << lo << " .. " << hi;
    for (int i = 0; i < 1000 && b.body->GetCurrentStateName(layer) != "Esperando"; ++i) scene.Frame(dt);
  }

  for (const auto& cmd : kCommands) {
    if (cmd.seconds <= 0) continue;
    SCOPED_TRACE(cmd.trigger);
    ASSERT_EQ(b.body->GetCurrentStateName(layer), "Esperando");
    b.body->SetTrigger(cmd.trigger);
    b.face->SetTrigger(cmd.trigger);
    scene.Frame(dt);  // the transition into the command state starts
    const std::string state = b.body->GetNextStateName(layer);
    ASSERT_FALSE(state.empty());
    EXPECT_EQ(b.face->GetNextStateName(layer), state);
    float playing = 0;
    while (playing < 60 && (b.body->GetCurrentStateName(layer) == state || b.body->GetNextStateName(layer) == state)) {
      scene.Frame(dt);
      playing += dt;
    }
    EXPECT_NEAR(playing, cmd.seconds, 2 * dt) << state;
    for (int i = 0; i < 200 && b.body->GetCurrentStateName(layer) != "Esperando"; ++i) scene.Frame(dt);
  }
}

// The fresh baby is unhappy and cries; on all fours it stops crying with its head (the crying
// pose would turn a crawling baby's face to the floor), and cries again once upright.
TEST(BabyAnimationInGame, ACrawlingBabyShowsNoMood) {
  GameFixture g("anim_crawl");
  ASSERT_TRUE(g.Boot());
  Scene& scene = g.scene();
  const Baby b = FindBaby(scene);
  ASSERT_TRUE(b.body && b.face);
  const int mood = b.body->GetLayerIndex("Animo");
  ASSERT_GE(mood, 0);
  scene.Run(1.0, 0.05f);
  ASSERT_EQ(b.body->GetCurrentStateName(mood), "Llora") << "Felicidad " << b.body->GetFloat("Felicidad");
  for (Animator* a : {b.body, b.face}) {
    for (const char* pose : {"Tumbado", "SemiSentado", "Sentado", "MedioAcuatico", "DePie"}) a->SetBool(pose, false);
    a->SetBool("gateando", true);
  }
  scene.Run(1.0, 0.05f);
  EXPECT_EQ(b.body->GetCurrentStateName(0), "ESTADO GATEANDO");
  EXPECT_EQ(b.body->GetCurrentStateName(mood), "Neutro");
  EXPECT_EQ(b.face->GetCurrentStateName(mood), "Neutro");
  for (Animator* a : {b.body, b.face}) {
    a->SetBool("gateando", false);
    a->SetBool("Sentado", true);
  }
  scene.Run(1.0, 0.05f);
  EXPECT_EQ(b.body->GetCurrentStateName(0), "ESTADO SENTADO");
  EXPECT_EQ(b.body->GetCurrentStateName(mood), "Llora");
}

// An item's own clip played through the custom slot moves the baby and ends back in idle.
TEST(BabyAnimationInGame, ACustomClipPlaysThroughItsSlot) {
  GameFixture g("anim_custom");
  ASSERT_TRUE(g.Boot());
  Scene& scene = g.scene();
  const Baby b = FindBaby(scene);
  ASSERT_TRUE(b.body);
  const int layer = b.body->GetLayerIndex("Comandos");
  Transform* hand = b.Bone("pelvis/spine/Arm.R/Aux2");
  ASSERT_TRUE(hand);
  scene.Run(0.5, 0.05f);
  b.body->SetLayerWeight(b.body->GetLayerIndex("Animo"), 0);  // the fresh baby cries: arms at its eyes
  scene.Frame(0.05f);
  auto clip = Resources::Load<AnimationClip>("anim/clips/bebe_bailar");
  ASSERT_TRUE(clip);
  auto ov = std::make_shared<AnimatorOverrideController>(b.body->controller());
  ov->name = "newname";
  ov->SetClip("customanimation", clip);
  b.body->SetController(ov);
  const float rest = hand->position().y;
  float hi = rest;
  b.body->SetTrigger("PlayCustom");
  float t = 0;
  for (; t < 10 && (t < 0.5f || b.body->GetCurrentStateName(layer) != "Esperando"); t += 0.05f) {
    scene.Frame(0.05f);
    hi = std::max(hi, hand->position().y);
  }
  EXPECT_GT(hi - rest, 1.0f) << "the dance raises the arms";
  EXPECT_NEAR(t, clip->length, 0.5f);
  EXPECT_EQ(b.body->GetCurrentStateName(layer), "Esperando");
}

}  // namespace
}  // namespace mimbelu
