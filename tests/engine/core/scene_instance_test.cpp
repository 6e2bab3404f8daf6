// The single live component of a class: which of two counts under each rule, what destroying
// them does, and the reset with the scene.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

namespace {

template <class Self, InstanceRule Rule>
class Managed : public Component, public SceneInstance<Self, Rule> {
public:
  void Awake() override { this->ClaimInstance(static_cast<Self*>(this)); }
  void OnDestroy() override { this->ReleaseInstance(static_cast<Self*>(this)); }
};

class FirstManager : public Managed<FirstManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(FirstManager, Component)
};

class LastManager : public Managed<LastManager, InstanceRule::LastWins> {
  MIMBELU_COMPONENT(LastManager, Component)
};

}  // namespace

MIMBELU_REFLECT(FirstManager) {}
MIMBELU_REFLECT(LastManager) {}

namespace {

// Managers A and B are created, one of them is destroyed, then C is created; each expectation
// names the recorded one at that point ('-' for none).
struct Steps {
  char afterTwo, destroyed, afterDestroy, afterThird;
};

template <class M>
void Check(const Steps& s) {
  auto scene = std::make_unique<Scene>();
  scene->MakeActive();
  std::map<char, M*> by{{'-', nullptr}};
  by['A'] = scene->CreateObject("A").AddComponent<M>();
  by['B'] = scene->CreateObject("B").AddComponent<M>();
  EXPECT_EQ(M::instance, by[s.afterTwo]);
  EXPECT_TRUE(M::created);
  EXPECT_TRUE(by['A']->IsAlive() && by['B']->IsAlive());  // the one not recorded is not removed

  scene->Destroy(&by[s.destroyed]->gameObject());
  scene->Frame(0);
  EXPECT_EQ(M::instance, by[s.afterDestroy]);
  EXPECT_EQ(M::created, s.afterDestroy != '-');

  by['C'] = scene->CreateObject("C").AddComponent<M>();
  EXPECT_EQ(M::instance, by[s.afterThird]);
  scene.reset();
  EXPECT_EQ(M::instance, nullptr);
  EXPECT_FALSE(M::created);
}

TEST(SceneInstance, FirstWinsAndLastWins) {
  struct Case {
    const char* what;
    void (*check)(const Steps&);
    Steps steps;
  };
  // Destroying the recorded one clears it; a live other one is not promoted.
  const Case cases[] = {
      {"first wins, the second destroyed", &Check<FirstManager>, {'A', 'B', 'A', 'A'}},
      {"first wins, the first destroyed", &Check<FirstManager>, {'A', 'A', '-', 'C'}},
      {"last wins, the first destroyed", &Check<LastManager>, {'B', 'A', 'B', 'C'}},
      {"last wins, the last destroyed", &Check<LastManager>, {'B', 'B', '-', 'C'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(c.steps);
  }
}

}  // namespace
}  // namespace mimbelu
