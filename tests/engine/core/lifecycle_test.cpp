// The engine's object model: lifecycle order, destruction, weak references, delayed calls,
// routines, messages and teardown.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"

namespace mimbelu {

namespace {
// Every Probe callback appends "id.Callback" here, so a test builds a small scene, drives it with
// AwakeTree, Frame or Run, and compares the text with the exact order it expects. The vector is
// shared by the tests in this process: SceneTest::SetUp empties it before each test of that
// fixture, and tests clear it again midway to look at one phase alone. Probes write their id at
// the time of the call, so the id has to be set before the object is awakened. Component kinds
// further down act on the scene from inside a callback, and the same record shows which callbacks
// still ran around them.
std::vector<std::string> g_calls;

// Logs its lifecycle callbacks under its id and counts calls made by name in hits. The default id
// "p" shows up in the log when a callback runs before the id is set.
class Probe : public Component {
  MIMBELU_COMPONENT(Probe, Component)
  std::string id = "p";
  int hits = 0;
  float last = 0;
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
  void Hit() { ++hits; }
  void HitWith(float v) { ++hits; last = v; }
  void Throw() { throw std::runtime_error("boom"); }

  // Logs before its first wait, so the record shows whether StartRoutine ran the body at once. The
  // end line appears only if the routine is resumed after the wait, which makes its absence proof
  // that the routine was stopped.
  Routine Waits(float seconds) {
    g_calls.push_back(id + ".routine-begin");
    co_await WaitForSeconds{seconds};
    g_calls.push_back(id + ".routine-end");
  }
  // Logs nothing before its first wait, so starting it leaves g_calls empty. Each later entry
  // marks the point in the frame at which that kind of wait resumed.
  Routine Frames() {
    co_await NextFrame{};
    g_calls.push_back(id + ".frame1");
    co_await WaitForEndOfFrame{};
    g_calls.push_back(id + ".endofframe");
  }
};

// A plain pointer that does not follow the Probe's lifetime. It goes back to null only through the
// ProbeInstance reset below, which the teardown test relies on.
Probe* g_instance = nullptr;
}  // namespace

// Invoke, SendMessage and CallMethod look methods up by these strings, so the names here must
// match the ones the tests pass.
MIMBELU_REFLECT(Probe) {
  r.Field("id", &Probe::id);
  r.Field("hits", &Probe::hits);
  r.Method("Hit", &Probe::Hit);
  r.Method("HitWith", &Probe::HitWith);
  r.Method("Throw", &Probe::Throw);
}

MIMBELU_STATIC_RESET(ProbeInstance) { g_instance = nullptr; }

namespace {
class LateOnly : public Component {
  MIMBELU_COMPONENT(LateOnly, Component)
  int late = 0;
  void LateUpdate() override { ++late; }
};

// Changes the scene from its Update, as content scripts do.
class MidPhaseActor : public Component {
  // The test arms these fields between frames and the next Update acts on them. The requests run
  // in a fixed order: disable, destroy now, destroy later, spawn, destroy self.
  MIMBELU_COMPONENT(MidPhaseActor, Component)
  Probe* disable = nullptr;
  Probe* destroyNow = nullptr;
  Probe* destroyLater = nullptr;
  bool spawn = false;
  bool destroySelf = false;
  void Update() override {
    // The exchange empties the field before the call, so the request fires once and no pointer to
    // a destroyed Probe stays behind for the next frame.
    if (disable) std::exchange(disable, nullptr)->SetEnabled(false);
    if (destroyNow) DestroyImmediate(&std::exchange(destroyNow, nullptr)->gameObject());
    if (destroyLater) Destroy(&std::exchange(destroyLater, nullptr)->gameObject());
    if (std::exchange(spawn, false)) {
      auto& go = scene().CreateObject("n");
      // The component is added deferred so that its id is in place before AwakeTree runs its
      // callbacks; otherwise they would log as "p" instead of "n".
      static_cast<Probe*>(go.AddComponentDeferred(std::make_unique<Probe>()))->id = "n";
      scene().AwakeTree(go);
    }
    // This has to stay the last statement: the call destroys the object that owns this component,
    // so no member may be touched after it.
    if (destroySelf) DestroyImmediate(&gameObject());
  }
};
}  // namespace

MIMBELU_REFLECT(LateOnly) {}
MIMBELU_REFLECT(MidPhaseActor) {}

class SceneTest : public ::testing::Test {
protected:
  void SetUp() override { g_calls.clear(); }
  // Leaves the new object not yet awakened. The caller can attach children first and then call
  // AwakeTree on the root, which is when the callbacks start.
  Probe* Make(Scene& s, const std::string& id, Transform* parent = nullptr) {
    auto& go = s.CreateObject(id, parent);
    go.AddComponentDeferred(std::make_unique<Probe>());
    auto* p = go.GetComponent<Probe>();
    p->id = id;
    return p;
  }
  // Keeps the entries that end in the suffix. The leading dot matters: ".Update" matches
  // "a.Update" but not "a.LateUpdate". The size test comes first because subtracting a longer
  // suffix from an unsigned size would wrap around.
  static std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& c : g_calls)
      if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(c);
    return out;
  }
};

TEST_F(SceneTest, AwakeTreeRunsAwakeThenOnEnableInHierarchyOrderAndStartBeforeFirstStep) {
  Scene s;
  Probe* a = Make(s, "a");
  Make(s, "b", &a->transform());
  s.AwakeTree(a->gameObject());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
  g_calls.clear();
  s.Frame(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate",
                                                "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(SceneTest, FixedStepsCatchUpWithGameTime) {
  Scene s;
  s.time().fixedDeltaTime = 0.02f;
  Probe* a = Make(s, "a");
  s.AwakeTree(a->gameObject());
  s.Frame(0.05f);  // 2 steps due (0.02, 0.04)
  EXPECT_EQ(Only(".FixedUpdate").size(), 2u);
  s.Frame(0.03f);  // at 0.08: steps 0.06 and 0.08
  EXPECT_EQ(Only(".FixedUpdate").size(), 4u);
  // Game time is now 0.081 and the next step is due at 0.10, so the count stays at 4.
  s.Frame(0.001f);
  EXPECT_EQ(Only(".FixedUpdate").size(), 4u);
}

TEST_F(SceneTest, InactiveObjectsGetNoUpdatesAndToggleEnableCallbacks) {
  Scene s;
  Probe* a = Make(s, "a");
  Probe* b = Make(s, "b", &a->transform());
  s.AwakeTree(a->gameObject());
  g_calls.clear();
  // Only a's own flag changes. b is inactive through its parent while its activeSelf stays true,
  // which is why switching a back on enables b as well.
  a->gameObject().SetActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnDisable", "b.OnDisable"}));
  EXPECT_FALSE(b->gameObject().activeInHierarchy());
  EXPECT_TRUE(b->gameObject().activeSelf());
  g_calls.clear();
  s.Frame(0.02f);
  EXPECT_TRUE(g_calls.empty());
  a->gameObject().SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnEnable", "b.OnEnable"}));
  // A disabled component keeps its object active but gets no Update.
  b->SetEnabled(false);
  g_calls.clear();
  s.Frame(0.02f);
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"a.Update"}));
}

TEST_F(SceneTest, DestroyTakesEffectAtEndOfFrameAndRefsReadNull) {
  Scene s;
  Probe* a = Make(s, "a");
  Probe* child = Make(s, "child", &a->transform());
  s.AwakeTree(a->gameObject());
  // The Refs are what may be read after the second frame; the raw pointers a and child dangle by
  // then.
  Ref<GameObject> ra(&a->gameObject());
  Ref<Probe> rc(child);
  s.Frame(0.02f);
  g_calls.clear();
  s.Destroy(&a->gameObject());
  EXPECT_TRUE(ra);  // still there until the frame ends
  EXPECT_EQ(s.Find("a"), &a->gameObject());
  s.Frame(0.02f);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);
  EXPECT_EQ(s.Find("a"), nullptr);
  // The object got its last frame, then children were torn down before their parent.
  EXPECT_EQ(Only(".OnDestroy"), (std::vector<std::string>{"child.OnDestroy", "a.OnDestroy"}));
  EXPECT_EQ(Only(".OnDisable"), (std::vector<std::string>{"child.OnDisable", "a.OnDisable"}));
}

TEST_F(SceneTest, DelayedDestroyAndDestroyImmediate) {
  Scene s;
  Probe* a = Make(s, "a");
  Probe* b = Make(s, "b");
  s.AwakeTree(a->gameObject());
  s.AwakeTree(b->gameObject());
  Ref<Probe> ra(a), rb(b);
  // Due at 0.1 s: the object is still there after 0.08 s of frames and gone after 0.12 s.
  s.Destroy(&a->gameObject(), 0.1f);
  s.DestroyImmediate(b);  // the component only
  EXPECT_FALSE(rb);
  EXPECT_EQ(s.Find("b")->GetComponent<Probe>(), nullptr);
  s.Run(0.08, 0.02f);
  EXPECT_TRUE(ra);
  s.Run(0.04, 0.02f);
  EXPECT_FALSE(ra);
}

TEST_F(SceneTest, InvokeRunsByNameEvenWhenDisabledAndDiesWithItsOwner) {
  Scene s;
  Probe* a = Make(s, "a");
  s.AwakeTree(a->gameObject());
  // Two calls with the same name are pending at once. By 0.12 s only the first has run, so
  // IsInvoking is still true for the second. Cancelling removes that one, and hits stays at 1
  // although time runs on to 0.42 s, past its 0.3 s.
  a->Invoke("Hit", 0.1f);
  a->Invoke("Hit", 0.3f);
  a->SetEnabled(false);
  s.Run(0.12, 0.02f);
  EXPECT_EQ(a->hits, 1);
  EXPECT_TRUE(a->IsInvoking("Hit"));
  a->CancelInvoke("Hit");
  EXPECT_FALSE(a->IsInvoking("Hit"));
  s.Run(0.3, 0.02f);
  EXPECT_EQ(a->hits, 1);

  Probe* b = Make(s, "b");
  s.AwakeTree(b->gameObject());
  b->Invoke("Hit", 0.05f);
  // The object goes at the end of the first 0.02 s frame, before the call due after 0.05 s.
  s.Destroy(&b->gameObject());
  s.Run(0.1, 0.02f);  // nothing runs on a destroyed owner, nothing crashes
  EXPECT_FALSE(a->IsInvoking("Hit"));
}

TEST_F(SceneTest, InvokeOfAnUnknownMethodIsLoggedNotFatal) {
  Scene s;
  Probe* a = Make(s, "a");
  s.AwakeTree(a->gameObject());
  Log::Capture log;
  a->Invoke("NoSuchMethod", 0);
  s.Frame(0.02f);
  EXPECT_TRUE(log.Contains("NoSuchMethod"));
}

TEST_F(SceneTest, RoutinesWaitGameTimeAndStopWithTheirOwner) {
  Scene s;
  Probe* a = Make(s, "a");
  s.AwakeTree(a->gameObject());
  // The wait ends at 0.5 s: not reached after 0.48 s, passed after 0.52 s.
  a->StartRoutine(a->Waits(0.5f));
  EXPECT_EQ(g_calls.back(), "a.routine-begin");  // ran at once up to its first wait
  s.Run(0.48, 0.02f);
  EXPECT_TRUE(Only(".routine-end").empty());
  s.Run(0.04, 0.02f);
  EXPECT_EQ(Only(".routine-end").size(), 1u);

  // Stopped by deactivation, and by destruction.
  a->StartRoutine(a->Waits(0.1f));
  // Deactivating drops the waiting routine and reactivating does not bring it back, so the end
  // count stays at 1 even though 0.2 s covers the 0.1 s wait.
  a->gameObject().SetActive(false);
  a->gameObject().SetActive(true);
  s.Run(0.2, 0.02f);
  EXPECT_EQ(Only(".routine-end").size(), 1u);
  a->StartRoutine(a->Waits(0.1f));
  s.Destroy(&a->gameObject());
  s.Run(0.2, 0.02f);
  EXPECT_EQ(Only(".routine-end").size(), 1u);
  EXPECT_EQ(s.PendingRoutines(), 0u);
}

TEST_F(SceneTest, RoutineNextFrameAndEndOfFrame) {
  Scene s;
  Probe* a = Make(s, "a");
  s.AwakeTree(a->gameObject());
  s.Frame(0.02f);
  g_calls.clear();
  a->StartRoutine(a->Frames());
  EXPECT_TRUE(g_calls.empty());
  s.Frame(0.02f);
  // Resumed after Update, then again at the end of the same frame (after LateUpdate).
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.frame1", "a.LateUpdate", "a.endofframe"}));
}

TEST_F(SceneTest, SendMessageReachesEveryComponentWithTheMethod) {
  Scene s;
  auto& go = s.CreateObject("x");
  auto* p1 = go.AddComponent<Probe>();
  auto* p2 = go.AddComponent<Probe>();
  // Both Probes sit on the same object and each receives both messages, so each ends with 2 hits.
  go.SendMessage("Hit");
  go.SendMessage("HitWith", Value(2.5f));
  EXPECT_EQ(p1->hits, 2);
  EXPECT_EQ(p2->hits, 2);
  EXPECT_FLOAT_EQ(p2->last, 2.5f);
  go.SetActive(false);
  go.SendMessage("Hit");
  EXPECT_EQ(p1->hits, 2);  // inactive objects receive nothing
  go.SetActive(true);
  Log::Capture log;
  // With the last argument true, a message that no component handles logs one error.
  go.SendMessage("Nobody", Value{}, true);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SceneTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  // Reports the base class's info because it registers none of its own.
  class Thrower : public Component {
  public:
    void Update() override { throw std::runtime_error("update failed"); }
    const ClassInfo& GetClass() const override { return Component::StaticClass(); }
  };
  Scene s;
  auto& go = s.CreateObject("t");
  // Created before the "after" Probe, whose Update must still run in the frame where this one
  // throws.
  go.AddComponent<Thrower>();
  Probe* after = Make(s, "after");
  s.AwakeTree(after->gameObject());
  Log::Capture log;
  g_calls.clear();
  s.Frame(0.02f);
  EXPECT_TRUE(log.Contains("update failed"));
  EXPECT_FALSE(Only("after.Update").empty());
  Value r;
  // The call returns true although the method throws: the method was found, and its exception ends
  // up in the log instead of reaching the caller.
  EXPECT_TRUE(CallMethod(*after, "Throw", {}, &r));
  EXPECT_TRUE(log.Contains("boom"));
}

// A component that destroys an object (its own or another) from Awake or OnEnable, while
// AwakeTree is still walking the tree.
class Destroyer : public Component {
public:
  GameObject* target = nullptr;
  bool inAwake = true;
  bool immediate = true;
  void Awake() override { if (inAwake) Hit(); }
  void OnEnable() override { if (!inAwake) Hit(); }
  void Hit() {
    // The target is copied and the field cleared before destroying, because an immediate destroy
    // of the own object also takes this component away; nothing reads a member after it.
    GameObject* t = target;
    target = nullptr;  // once
    if (!t) return;
    if (immediate) DestroyImmediate(t);
    else Destroy(t);
  }
};

TEST_F(SceneTest, DestroyingAnObjectFromAwakeOrOnEnableDuringAwakeTree) {
  struct Case {
    const char* name;
    bool inAwake;
    bool immediate;
    bool own;  // the destroyer's own object, or its sibling
    std::vector<std::string> calls;
  };
  // The Destroyer is added to x ahead of x's Probe, so it acts first within x. In the first case x
  // is gone before its Probe awakens, and the Probe logs nothing, not even OnDestroy. In the
  // second the Probe has awakened but was not yet enabled, so it logs OnDestroy without OnEnable
  // or OnDisable.
  const std::vector<Case> cases = {
      {"own object, immediately, in Awake", true, true, true, {"y.Awake", "y.OnEnable"}},
      {"own object, immediately, in OnEnable", false, true, true, {"x.Awake", "y.Awake", "x.OnDestroy", "y.OnEnable"}},
      {"own object, at frame end, in Awake", true, false, true, {"x.Awake", "y.Awake", "x.OnEnable", "y.OnEnable"}},
      {"another object, immediately, in Awake", true, true, false, {"x.Awake", "x.OnEnable"}},
      {"another object, immediately, in OnEnable", false, true, false, {"x.Awake", "y.Awake", "y.OnDestroy", "x.OnEnable"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    g_calls.clear();
    Scene s;
    GameObject& root = s.CreateObject("root");
    GameObject& x = s.CreateObject("x", &root.transform());
    GameObject& y = s.CreateObject("y", &root.transform());
    auto* d = static_cast<Destroyer*>(x.AddComponentDeferred(std::make_unique<Destroyer>()));
    for (GameObject* go : {&x, &y})
      static_cast<Probe*>(go->AddComponentDeferred(std::make_unique<Probe>()))->id = go->name;
    d->inAwake = k.inAwake;
    d->immediate = k.immediate;
    d->target = k.own ? &x : &y;
    Ref<GameObject> gone = k.own ? &x : &y;
    s.AwakeTree(root);
    EXPECT_EQ(g_calls, k.calls);
    // The frame-end case needs this frame for its destroy to take effect; the immediate cases are
    // already done.
    s.Frame(0.02f);
    EXPECT_FALSE(gone) << "the object is destroyed";
    EXPECT_EQ(s.Find("root/" + std::string(k.own ? "y" : "x")) != nullptr, true) << "its sibling lives on";
  }
}

TEST_F(SceneTest, UpdateListsFollowComponentsAddedDisabledAndDestroyedMidPhase) {
  Scene s;
  Probe* a = Make(s, "a");
  s.AwakeTree(a->gameObject());
  auto* late = a->gameObject().AddComponent<LateOnly>();
  auto& actor = s.CreateObject("actor").AddComponent<MidPhaseActor>()->gameObject();
  auto* act = actor.GetComponent<MidPhaseActor>();
  Probe* b = Make(s, "b");  // after the actor in creation order
  Probe* c = Make(s, "c");
  s.AwakeTree(b->gameObject());
  s.AwakeTree(c->gameObject());
  s.Frame(0.02f);
  EXPECT_EQ(late->late, 1) << "a class overriding only LateUpdate gets it";

  // The actor's Update runs before b's and c's: it disables b, destroys c at once, and adds a
  // new object, which starts and updates from the next frame on.
  act->disable = b;
  act->destroyNow = c;
  act->spawn = true;
  g_calls.clear();
  s.Frame(0.02f);
  // a comes before the actor and has already updated. b and c would have come after it but are
  // disabled and destroyed by then, and n waits for the next frame.
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"a.Update"}));
  EXPECT_EQ(Only(".LateUpdate"), (std::vector<std::string>{"a.LateUpdate"}));
  g_calls.clear();
  // b returns to its old place between a and n rather than at the end of the list, and it gets no
  // second Start.
  b->SetEnabled(true);
  s.Frame(0.02f);
  EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"n.Start"}));
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"a.Update", "b.Update", "n.Update"}));

  // Destroyed at frame end: still updated in that frame, then never again.
  act->destroyLater = b;
  g_calls.clear();
  s.Frame(0.02f);
  s.Frame(0.02f);
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"a.Update", "b.Update", "n.Update", "a.Update", "n.Update"}));

  // A component destroying its own object from its Update; the list goes on after it.
  act->destroySelf = true;
  g_calls.clear();
  s.Frame(0.02f);
  s.Frame(0.02f);
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"a.Update", "n.Update", "a.Update", "n.Update"}));
  EXPECT_EQ(s.Find("actor"), nullptr);
  // One LateUpdate for each of the seven frames run since the component was added: whatever the
  // actor did, no frame skipped or repeated it.
  EXPECT_EQ(late->late, 7);
}

// Systems created during a phase join from the next phase on; the others keep their order.
TEST(SceneSystemTest, ASystemCreatedDuringAPhaseJoinsFromTheNextPhase) {
  // Static so that the local structs below can reach it, since a local class cannot use the
  // function's ordinary variables. It therefore outlives the test body and is cleared at the
  // start.
  static std::vector<std::string> calls;
  calls.clear();
  struct Late : SceneSystem {
    int order() const override { return -1; }  // sorts first once it has joined
    void PreUpdate(float) override { calls.push_back("late.PreUpdate"); }
    void Tweens(float) override { calls.push_back("late.Tweens"); }
  };
  struct Maker : SceneSystem {
    bool made = false;
    void PreUpdate(float) override {
      calls.push_back("maker.PreUpdate");
      // Creates the new system while the scene is still running PreUpdate. Late misses that phase
      // but takes part in Tweens of the same frame, where its order of -1 puts it ahead of Maker.
      if (!made) { made = true; scene().System<Late>(); }
    }
    void Tweens(float) override { calls.push_back("maker.Tweens"); }
  };
  Scene s;
  s.System<Maker>();
  s.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"maker.PreUpdate", "late.Tweens", "maker.Tweens"}));
  EXPECT_NE(s.FindSystem<Late>(), nullptr);
}

TEST_F(SceneTest, FindsByTagNameAndPathSeeActiveObjectsOnly) {
  Scene s;
  auto& root = s.CreateObject("Root");
  auto& kid = s.CreateObject("Kid", &root.transform());
  kid.tag = "Bebe";
  auto& other = s.CreateObject("Other");
  other.tag = "Bebe";
  EXPECT_EQ(s.FindWithTag("Bebe"), &kid);
  EXPECT_EQ(s.FindAllWithTag("Bebe").size(), 2u);
  EXPECT_EQ(s.Find("Root/Kid"), &kid);
  EXPECT_EQ(s.Find("/Root/Kid"), &kid);
  EXPECT_EQ(s.Find("Kid"), &kid);
  // Kid's own flag is untouched, but its inactive parent hides it from lookups by tag and by path,
  // so the tag search moves on to Other.
  root.SetActive(false);
  EXPECT_EQ(s.FindWithTag("Bebe"), &other);
  EXPECT_EQ(s.Find("Root/Kid"), nullptr);
}

TEST_F(SceneTest, TeardownDestroysEverythingAndResetsClassWideState) {
  {
    // The inner block ends the scene's life before the checks, so they see what its destructor
    // left behind.
    Scene s;
    Probe* a = Make(s, "a");
    s.AwakeTree(a->gameObject());
    g_instance = a;
    EXPECT_EQ(Scene::Active(), &s);
  }
  EXPECT_EQ(g_instance, nullptr);
  EXPECT_EQ(Scene::Active(), nullptr);
  EXPECT_EQ(Only(".OnDestroy"), (std::vector<std::string>{"a.OnDestroy"}));
}

}  // namespace mimbelu

namespace mimbelu {
namespace {
class Timed : public Component {
  MIMBELU_COMPONENT(Timed, Component)
  int done = 0;
  Routine Espera(float s) {
    co_await WaitForSeconds{s};
    ++done;
  }
};
}  // namespace
// Espera returns a Routine. Registered here, it can be started by a message, with the wait passed
// as the message's value.
MIMBELU_REFLECT(Timed) { r.Method("Espera", &Timed::Espera); }

TEST(RoutineByNameTest, AMessageNamingARoutineStartsIt) {
  Scene s;
  auto& go = s.CreateObject("t");
  auto* t = go.AddComponent<Timed>();
  go.SendMessage("Espera", Value(0.1f));
  // The wait is 0.1 s: not over at 0.06 s, over at 0.12 s.
  s.Run(0.06, 0.02f);
  EXPECT_EQ(t->done, 0);
  s.Run(0.06, 0.02f);
  EXPECT_EQ(t->done, 1);
}
}  // namespace mimbelu
