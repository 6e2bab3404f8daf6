// The state machine: transitions on each kind of condition, exit time, the any-state, triggers,
// cross-fades, Play, state behaviours, animation events, override controllers, the pose.
// (The shared rig lives in tests/support/AnimFixture.cpp.)
#include "support/AnimFixture.h"

#include <functional>
#include <fmt/format.h>

#include "engine/anim/AnimatorOverrideController.h"

#include "engine/anim/StateBehaviourReflect.h"
#include "engine/core/Reflect.h"

namespace mimbelu {
namespace {

using animtest::Calls;
using animtest::CallsStartingWith;

// An inline clip holding "Cadera" at x, `length` seconds long.
std::string HoldX(float x, float length = 1, bool loop = false, const std::string& extra = "") {
  // Doubled braces are fmt's escape for literal ones. The single key at t 0 holds x for the whole
  // clip, so the bone's position tells which state is posing it. `extra` is pasted right before
  // the closing brace and must bring its own leading comma, as in `, "events": [...]`.
  return fmt::format(R"({{"length": {}, "loop": {}, "tracks": [{{"path": "Cadera", "property": "position",
                         "keys": [{{"t": 0, "v": [{}, 0, 0]}}]}}]{}}})",
                     length, loop ? "true" : "false", x, extra);
}

// States A and B (with recording behaviours), parameter `param`, one transition A -> B.
std::string TwoStates(const std::string& param, const std::string& transition, const std::string& more = "") {
  // The arguments follow the order of the slots, not of the parameters: `more` goes in before
  // `transition`. `more` lands right after state B, so it must start with a comma, while
  // `transition` may hold several objects separated by commas. No "default" is written, so the
  // tests count on A, the first state, being the one started in. Both clips loop, A at x 0 and B
  // at x 10.
  return fmt::format(R"({{"parameters": [{}],
    "layers": [{{"name": "Base", "states": [
        {{"name": "A", "clip": {}, "behaviours": [{{"class": "RecordingBehaviour"}}]}},
        {{"name": "B", "clip": {}, "behaviours": [{{"class": "RecordingBehaviour"}}]}}
        {}],
      "transitions": [{}]}}]}})",
                     param, HoldX(0, 1, true), HoldX(10, 1, true), more, transition);
}

// The rig supplies the scene, the animator `an` on `bebe`, and the bones `cadera` and `cabeza`.
// Start() already plays one frame, of 0.1 s unless a step is passed, and the times in these tests
// count it: Start() and then Frames(6) make 0.7 s.
class AnimatorTest : public animtest::Rig {};

TEST_F(AnimatorTest, TransitionsOnEachKindOfCondition) {
  // One row is one state machine: `parameter` and `condition` are pasted into the JSON as they
  // stand, and both must use the name "p", which is also the one `set` writes to.
  struct Case {
    const char* name;
    const char* parameter;
    const char* condition;
    // Runs after the check that nothing has fired yet. An empty lambda means that the row is about
    // the default value itself.
    std::function<void(Animator&)> set;
    bool fires;
  };
  // The defaults are picked so that no condition holds at the start: the "less" rows begin at 1 or
  // 5, above their limits of 0.5 and 3, and the "notEqual" rows begin at the compared value 3. The
  // "equal" rows pin down that greater and less are strict: 0.5 is not greater than 0.5.
  const Case cases[] = {
      {"float greater, above", R"({"name": "p", "type": "float"})", R"({"parameter": "p", "mode": "greater", "value": 0.5})",
       [](Animator& a) { a.SetFloat("p", 0.6f); }, true},
      {"float greater, equal", R"({"name": "p", "type": "float"})", R"({"parameter": "p", "mode": "greater", "value": 0.5})",
       [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
      {"float less, below", R"({"name": "p", "type": "float", "default": 1})", R"({"parameter": "p", "mode": "less", "value": 0.5})",
       [](Animator& a) { a.SetFloat("p", 0.4f); }, true},
      {"float less, default above", R"({"name": "p", "type": "float", "default": 1})", R"({"parameter": "p", "mode": "less", "value": 0.5})",
       [](Animator&) {}, false},
      {"int equals, same", R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "equals", "value": 3})",
       [](Animator& a) { a.SetInteger("p", 3); }, true},
      {"int equals, other", R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "equals", "value": 3})",
       [](Animator& a) { a.SetInteger("p", 2); }, false},
      {"int notEqual, other", R"({"name": "p", "type": "int", "default": 3})", R"({"parameter": "p", "mode": "notEqual", "value": 3})",
       [](Animator& a) { a.SetInteger("p", 2); }, true},
      {"int notEqual, same", R"({"name": "p", "type": "int", "default": 3})", R"({"parameter": "p", "mode": "notEqual", "value": 3})",
       [](Animator&) {}, false},
      {"int greater, above", R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "greater", "value": 3})",
       [](Animator& a) { a.SetInteger("p", 4); }, true},
      {"int greater, equal", R"({"name": "p", "type": "int"})", R"({"parameter": "p", "mode": "greater", "value": 3})",
       [](Animator& a) { a.SetInteger("p", 3); }, false},
      {"int less, below", R"({"name": "p", "type": "int", "default": 5})", R"({"parameter": "p", "mode": "less", "value": 3})",
       [](Animator& a) { a.SetInteger("p", 2); }, true},
      {"int less, equal", R"({"name": "p", "type": "int", "default": 5})", R"({"parameter": "p", "mode": "less", "value": 3})",
       [](Animator& a) { a.SetInteger("p", 3); }, false},
      {"bool true, set", R"({"name": "p", "type": "bool"})", R"({"parameter": "p", "mode": "true"})",
       [](Animator& a) { a.SetBool("p", true); }, true},
      {"bool true, unset", R"({"name": "p", "type": "bool"})", R"({"parameter": "p", "mode": "true"})",
       [](Animator&) {}, false},
      {"bool false, cleared", R"({"name": "p", "type": "bool", "default": true})", R"({"parameter": "p", "mode": "false"})",
       [](Animator& a) { a.SetBool("p", false); }, true},
      {"bool false, still set", R"({"name": "p", "type": "bool", "default": true})", R"({"parameter": "p", "mode": "false"})",
       [](Animator&) {}, false},
      {"trigger, fired", R"({"name": "p", "type": "trigger"})", R"({"parameter": "p", "mode": "trigger"})",
       [](Animator& a) { a.SetTrigger("p"); }, true},
      {"trigger, fired and reset", R"({"name": "p", "type": "trigger"})", R"({"parameter": "p", "mode": "trigger"})",
       [](Animator& a) { a.SetTrigger("p"); a.ResetTrigger("p"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The transition has neither a duration nor an exit time, so its condition alone decides and
    // the switch is complete within one frame.
    Start(TwoStates(c.parameter, fmt::format(R"({{"from": "A", "to": "B", "conditions": [{}]}})", c.condition)));
    ASSERT_EQ(an->GetCurrentStateName(), "A");
    // With the frame inside Start() this gives the transition three chances to fire too early, for
    // example on a default misread as 0 in a "less" row.
    Frames(2);
    EXPECT_EQ(an->GetCurrentStateName(), "A") << "fired before the parameter changed";
    c.set(*an);
    // A single frame has to do both: take the transition and write B's pose. That is why the state
    // name and the bone are both checked, x 10 for B and 0 for A.
    Frames(1);
    EXPECT_EQ(an->GetCurrentStateName(), c.fires ? "B" : "A");
    EXPECT_NEAR(cadera->localPosition.x, c.fires ? 10.0f : 0.0f, 1e-5f);
    // Drops this row's machine, so the next one, whose "p" may be of another type, does not start
    // on top of it.
    an->SetController(nullptr);
  }
}

TEST_F(AnimatorTest, ConditionsOfATransitionMustAllHold) {
  // "y" has no default and starts at 0, which keeps the second condition false until the test sets
  // it.
  Start(TwoStates(R"({"name": "x", "type": "bool"}, {"name": "y", "type": "float"})",
                  R"({"from": "A", "to": "B", "conditions": [{"parameter": "x", "mode": "true"},
                                                             {"parameter": "y", "mode": "greater", "value": 1}]})"));
  // Only the first of the two conditions holds now; if one were enough, the next frame would
  // already be in B.
  an->SetBool("x", true);
  Frames(1);
  EXPECT_TRUE(an->IsInState("A"));
  an->SetFloat("y", 2);
  Frames(1);
  EXPECT_TRUE(an->IsInState("B"));
}

// The transition has no conditions, so the exit time alone fires it. The 0.25 s step also goes to
// Start(), whose frame counts towards the total, and such steps add up exactly in floating point,
// so the mark is met without rounding.
TEST_F(AnimatorTest, ExitTimeLeavesAfterThatShareOfTheClip) {
  // A's clip lasts 2 s: exit time 0.75 is reached 1.5 s in.
  Start(fmt::format(R"({{"layers": [{{"states": [{{"name": "A", "clip": {}}}, {{"name": "B", "clip": {}}}],
                        "transitions": [{{"from": "A", "to": "B", "exitTime": 0.75}}]}}]}})",
                    HoldX(0, 2), HoldX(10, 2)),
        0.25f);
  Frames(4, 0.25f);  // 1.25 s
  EXPECT_TRUE(an->IsInState("A"));
  // Normalized time is the share of the clip played: 1.25 s of 2 s is 0.625. One more step gives
  // 1.5 / 2 = 0.75, exactly the exit time, and reaching the mark is enough.
  EXPECT_NEAR(an->GetNormalizedTime(), 0.625f, 1e-5f);
  Frames(1, 0.25f);  // 1.5 s
  EXPECT_TRUE(an->IsInState("B"));
}

// An exit time below 1 is a mark to be crossed in a pass of the clip, not a "later than" test. If
// it only asked whether 0.5 had gone by, the transition would fire in the first frame after "go"
// is set, at 0.8 s.
TEST_F(AnimatorTest, ExitTimeBelowOneWaitsForTheNextPassWhenItsConditionComesLate) {
  Start(TwoStates(R"({"name": "go", "type": "bool"})",
                  R"({"from": "A", "to": "B", "exitTime": 0.5, "conditions": [{"parameter": "go", "mode": "true"}]})"));
  Frames(6);  // 0.7 s into the looping 1 s clip: the 0.5 mark has gone by
  an->SetBool("go", true);
  // The condition holds through all seven frames, across the wrap at 1 s too, and still nothing
  // fires, because none of them crosses a 0.5 mark.
  Frames(7);  // 1.4 s
  EXPECT_TRUE(an->IsInState("A"));
  Frames(1);  // 1.5 s: the next pass over the mark
  EXPECT_TRUE(an->IsInState("B"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButNotItsOwnDestination) {
  // "b" is never set, so the A -> B transition stays quiet and B is reached only through Play()
  // below. The trigger is used by the any-state transition alone.
  const std::string json = TwoStates(R"({"name": "susto", "type": "trigger"}, {"name": "b", "type": "bool"})",
                                     R"({"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "true"}]},
                                        {"from": "any", "to": "C", "conditions": [{"parameter": "susto", "mode": "trigger"}]})",
                                     fmt::format(R"(, {{"name": "C", "clip": {}}})", HoldX(20, 1, true)));
  Start(json);
  an->SetTrigger("susto");
  Frames(1);
  EXPECT_TRUE(an->IsInState("C"));  // from A
  // Lets C's clip move on, so that a restart would show up as a normalized time smaller than
  // `before`.
  Frames(3);
  const float before = an->GetNormalizedTime();
  an->SetTrigger("susto");
  Frames(1);
  EXPECT_TRUE(an->IsInState("C"));
  EXPECT_GT(an->GetNormalizedTime(), before) << "C restarted itself";
  EXPECT_TRUE(an->IsTriggerSet("susto")) << "a trigger that fired nothing stays set";

  // The trigger is still set from the attempt above and would take B straight to C in the next
  // frame, before the test sets it again.
  an->ResetTrigger("susto");
  an->Play("B");
  Frames(1);
  an->SetTrigger("susto");
  Frames(1);
  EXPECT_TRUE(an->IsInState("C"));  // from B as well
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
  // B goes back to A on the same trigger: a trigger left set would bounce straight back.
  Start(TwoStates(R"({"name": "t", "type": "trigger"})",
                  R"({"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "trigger"}]},
                     {"from": "B", "to": "A", "conditions": [{"parameter": "t", "mode": "trigger"}]})"));
  // The one SetTrigger() call must pay for one transition only. Were the trigger still set, the B
  // -> A transition would take it in the next frame; the three further frames below give it room
  // to do so.
  an->SetTrigger("t");
  Frames(1);
  EXPECT_TRUE(an->IsInState("B"));
  EXPECT_FALSE(an->IsTriggerSet("t"));
  Frames(3);
  EXPECT_TRUE(an->IsInState("B"));
}

TEST_F(AnimatorTest, CrossFadeBlendsThePosesAndExitsTheSourceAtItsEnd) {
  // The fade lasts 0.4 s, four frames of 0.1 s. B's weight is 0 in the frame that starts it, then
  // 0.25, 0.5, 0.75 and 1, which puts the bone at x 0, 2.5, 5, 7.5 and 10.
  Start(TwoStates(R"({"name": "t", "type": "trigger"})",
                  R"({"from": "A", "to": "B", "duration": 0.4, "conditions": [{"parameter": "t", "mode": "trigger"}]})"));
  // Forgets the "Enter A" recorded during Start(), so the lists below hold only what the fade
  // causes.
  Calls().clear();
  an->SetTrigger("t");
  Frames(1);  // the fade begins: B entered, A still current
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Enter B"}));
  EXPECT_TRUE(an->IsInTransition());
  // During a fade the source remains the current state and the destination is the next one. Code
  // that asks for the current state sees B only once the fade is over.
  EXPECT_EQ(an->GetCurrentStateName(), "A");
  EXPECT_EQ(an->GetNextStateName(), "B");
  EXPECT_NEAR(cadera->localPosition.x, 0.0f, 1e-4f);
  Frames(1);
  EXPECT_NEAR(cadera->localPosition.x, 2.5f, 1e-4f);  // a quarter of the way
  Frames(2);
  EXPECT_NEAR(cadera->localPosition.x, 7.5f, 1e-4f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Enter B"}));
  // The fourth frame after the start of the fade brings the weight to 1. Only now does A get its
  // exit callback, so between "Enter B" and "Exit A" both states are active.
  Frames(1);
  EXPECT_FALSE(an->IsInTransition());
  EXPECT_EQ(an->GetCurrentStateName(), "B");
  EXPECT_NEAR(cadera->localPosition.x, 10.0f, 1e-4f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Enter B", "Exit A"}));
}

TEST_F(AnimatorTest, BehaviourCallbacksFollowTheStatesEnteredAndLeft) {
  // "default" names the starting state. Only Idle's behaviour logs its updates, so the lists below
  // show no update lines for Comer. The labels tell Comer's two behaviours apart and show that
  // they are called in the order the JSON lists them.
  Start(fmt::format(R"({{"parameters": [{{"name": "comer", "type": "trigger"}}],
    "layers": [{{"default": "Idle", "states": [
      {{"name": "Idle", "clip": {}, "behaviours": [{{"class": "RecordingBehaviour", "fields": {{"logUpdates": true}}}}]}},
      {{"name": "Comer", "clip": {}, "behaviours": [{{"class": "RecordingBehaviour", "fields": {{"label": "avisa"}}}},
                                                  {{"class": "RecordingBehaviour", "fields": {{"label": "suena"}}}}]}}],
      "transitions": [{{"from": "Idle", "to": "Comer", "conditions": [{{"parameter": "comer", "mode": "trigger"}}]}},
                      {{"from": "Comer", "to": "Idle", "exitTime": 1}}]}}]}})",
                    HoldX(0, 1, true), HoldX(5, 0.5)));
  // The default state is entered at the first evaluation, and updated at every one.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Enter Idle", "Update Idle"}));
  Frames(1);
  an->SetTrigger("comer");
  Frames(1);
  // Three updates for Idle: the frame in Start(), the quiet one, and the one that takes the
  // trigger. In that last frame Idle is still updated before it is left, and its exit comes before
  // Comer's entries.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Enter Idle", "Update Idle", "Update Idle", "Update Idle", "Exit Idle",
                                               "Enter Comer [avisa]", "Enter Comer [suena]"}));
  Calls().clear();
  // Comer was entered at its time 0, so five frames of 0.1 s bring its 0.5 s clip to normalized
  // time 1, the exit time of the way back.
  Frames(5);  // Comer's clip (0.5 s) ends: back to Idle through the exit time
  EXPECT_TRUE(an->IsInState("Idle"));
  EXPECT_EQ(CallsStartingWith("Exit"), (std::vector<std::string>{"Exit Comer [avisa]", "Exit Comer [suena]"}));

  // Play() switches at once; its callbacks come with the next evaluation.
  Calls().clear();
  an->Play("Comer");
  EXPECT_TRUE(an->IsInState("Comer"));
  EXPECT_TRUE(Calls().empty());
  Frames(1);
  // The prefix "E" matches both "Enter" and "Exit" lines and leaves out Idle's updates. The exit
  // of the state left by Play() still comes first, although the switch itself was made before this
  // frame.
  EXPECT_EQ(CallsStartingWith("E"), (std::vector<std::string>{"Exit Idle", "Enter Comer [avisa]", "Enter Comer [suena]"}));
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehaviours) {
  // A behaviour that counts its own entries: two animators on one controller keep two counts.
  auto c = Controller(TwoStates(R"({"name": "t", "type": "trigger"})",
                                R"({"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "trigger"}]})"));
  // The second animator sits on an object of its own with none of the clip's bones under it; only
  // its state matters here.
  Animator* other = scene.CreateObject("Otro").AddComponent<Animator>();
  an->SetController(c);
  other->SetController(c);
  Frames(1);
  // The trigger goes to one animator only. The current state and the parameter values belong to
  // the animator and not to the controller both use, so `other` has to remain in A.
  an->SetTrigger("t");
  Frames(1);
  EXPECT_TRUE(an->IsInState("B"));
  EXPECT_TRUE(other->IsInState("A"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndTime) {
  Start(TwoStates(R"({"name": "t", "type": "trigger"})",
                  R"({"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "trigger"}]})"));
  // The arguments are state, layer and normalized time: 0.5 starts B halfway through its 1 s clip.
  // State and time can be read back at once, without a frame in between.
  an->Play("B", 0, 0.5f);
  EXPECT_EQ(an->GetCurrentStateName(0), "B");
  EXPECT_NEAR(an->GetNormalizedTime(), 0.5f, 1e-6f);
  // One frame adds 0.1 s of a 1 s clip, so the time goes on from 0.5 to 0.6 rather than from the
  // start.
  Frames(1);
  EXPECT_NEAR(an->GetNormalizedTime(), 0.6f, 1e-5f);
  EXPECT_NEAR(cadera->localPosition.x, 10.0f, 1e-5f);

  Log::Capture log;
  // An unknown state leaves the current one alone. The call is made twice to show that a name is
  // warned about once and not at each call.
  an->Play("Nadie");
  an->Play("Nadie");
  EXPECT_EQ(an->GetCurrentStateName(), "B");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  // The controller has only layer 0; asking for a layer that is not there gives an empty name.
  EXPECT_EQ(an->GetCurrentStateName(3), "");
}

TEST_F(AnimatorTest, DeclaredParametersRefuseUnknownNamesAndTypes) {
  Start(R"({"parameters": [{"name": "Salud", "type": "float", "default": 100}, {"name": "Comer", "type": "trigger"}],
            "layers": [{"states": [{"name": "Idle"}]}]})");
  // Declaring parameters makes the animator strict. With no controller it takes undeclared names,
  // as AnotherControllerStartsOverAndPutsTheBonesBack checks at its end.
  EXPECT_FALSE(an->acceptUndeclared);
  EXPECT_FLOAT_EQ(an->GetFloat("Salud"), 100);
  Log::Capture log;
  // Three refused calls give two warnings: "Nadie" twice counts once, and "Salud" once for being
  // set as a bool although declared a float. The refused value is dropped, so "Salud" keeps its
  // 100.
  an->SetFloat("Nadie", 1);
  an->SetFloat("Nadie", 2);
  an->SetBool("Salud", true);
  EXPECT_FALSE(an->HasParameter("Nadie"));
  EXPECT_FLOAT_EQ(an->GetFloat("Salud"), 100);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);  // one per name
  // The text form writes a whole float without decimals, shows a trigger that is not set as
  // "false", and tells an undeclared name apart with "absent".
  EXPECT_EQ(an->ParameterText("Salud"), "100");
  EXPECT_EQ(an->ParameterText("Comer"), "false");
  EXPECT_EQ(an->ParameterText("Nadie"), "absent");
}

TEST_F(AnimatorTest, AnimationEventsCallMethodsOncePerPass) {
  // Looping 1 s clip: "Empieza" at 0, "Grita" at 0.5 with a string, "Cuenta" at 0.75 with an int.
  const std::string clip = HoldX(0, 1, true, R"(, "events": [{"time": 0, "function": "Empieza"},
      {"time": 0.5, "function": "Grita", "string": "lloro"}, {"time": 0.75, "function": "Cuenta", "int": 3},
      {"time": 0.8, "function": "Mide", "float": 1.5}])");
  Start(fmt::format(R"({{"layers": [{{"states": [{{"name": "A", "clip": {}}}]}}]}})", clip));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Empieza"}));  // [0, 0.1]: the first pass includes its start
  // The windows played include their end, so the frame that arrives at 0.5 fires "Grita". The
  // following window starts just after 0.5 and must not fire it again.
  Frames(4);  // up to 0.5
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Empieza", "Grita(lloro)"}));
  Frames(1);
  EXPECT_EQ(Calls().size(), 2u) << "an event fires once per pass";
  // One long frame from 0.6 to 1.3 skips over 0.75, 0.8 and the wrap to the next pass.
  an->speed = 0.7f / 0.1f;
  // A speed of 7 turns the 0.1 s frame into 0.7 s of clip time. The events must come in the order
  // they are passed, 0.75 and 0.8 first, and then the one at 0 of the next pass, which shows that
  // the wrap at 1 s is played through and not jumped over.
  Frames(1);
  an->speed = 1;
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Empieza", "Grita(lloro)", "Cuenta(3)", "Mide(1.5)", "Empieza"}));
}

TEST_F(AnimatorTest, AnEventAtTheStartOfAStateFiresWhenATransitionEntersIt) {
  const std::string b = HoldX(10, 1, false, R"(, "events": [{"time": 0, "function": "Empieza"}])");
  Start(fmt::format(R"({{"parameters": [{{"name": "t", "type": "trigger"}}],
      "layers": [{{"states": [{{"name": "A", "clip": {}}}, {{"name": "B", "clip": {}}}],
        "transitions": [{{"from": "A", "to": "B", "conditions": [{{"parameter": "t", "mode": "trigger"}}]}}]}}]}})",
                    HoldX(0, 1, true), b));
  an->SetTrigger("t");
  // The frame that takes the transition leaves B at its time 0 without playing any of it, so the
  // event at 0 is still due.
  Frames(1);
  EXPECT_TRUE(an->IsInState("B"));
  EXPECT_TRUE(Calls().empty());
  scene.Frame(0);  // a frame of no time plays nothing, and keeps the start for later
  EXPECT_TRUE(Calls().empty());
  // The first frame that lasts plays B from 0 to 0.1 and includes the start. The other two show
  // that the event is not repeated.
  Frames(3);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Empieza"}));
}

TEST_F(AnimatorTest, AnEventNobodyTakesIsAnErrorLine) {
  // 0.05 lies within the first 0.1 s, so the event already comes due in the frame that Start()
  // plays.
  const std::string clip = HoldX(0, 1, false, R"(, "events": [{"time": 0.05, "function": "NoExiste"}])");
  // Has to be opened before Start(), since the error line is written during that call.
  Log::Capture log;
  Start(fmt::format(R"({{"layers": [{{"states": [{{"name": "A", "clip": {}}}]}}]}})", clip));
  EXPECT_TRUE(log.Contains("NoExiste"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(AnimatorTest, EventsOfANonLoopingClipFireOnceEvenWhenTheStateLingers) {
  const std::string clip = HoldX(0, 0.5, false, R"(, "events": [{"time": 0.5, "function": "Empieza"}])");
  Start(fmt::format(R"({{"layers": [{{"states": [{{"name": "A", "clip": {}}}]}}]}})", clip));
  // Together with Start() this is 2.1 s on a 0.5 s clip. The event lies on the very end, where the
  // time of a clip that does not loop stays, so a window that kept including its end would fire it
  // in each further frame.
  Frames(20);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Empieza"}));
}

TEST_F(AnimatorTest, PoseIsWrittenBeforeLateUpdateAndBonesReturnToRest) {
  // A animates the head's scale; B does not touch the head. A LateUpdate overrides the scale.
  struct HeadScaler : Component {
    // Not owned, and used by both callbacks without a check, so it must be set before the
    // component's first frame.
    Transform* head = nullptr;
    // What Update() finds on the head before the animator poses it in the same frame.
    float seenInUpdate = 0;
    void Update() override { seenInUpdate = head->localScale.x; }
    void LateUpdate() override { head->localScale = glm::vec3(3.0f); }
  };
  // Set before the controller arrives, so that 1 is the rest scale the bone returns to at the end.
  cabeza->localScale = glm::vec3(1.0f);
  Start(fmt::format(R"({{"parameters": [{{"name": "t", "type": "trigger"}}],
      "layers": [{{"states": [
        {{"name": "A", "clip": {{"length": 1, "loop": true, "tracks": [{{"path": "Cadera/Cabeza", "property": "scale",
                                 "keys": [{{"t": 0, "v": [2, 2, 2]}}]}}]}}}},
        {{"name": "B", "clip": {}}}],
      "transitions": [{{"from": "A", "to": "B", "conditions": [{{"parameter": "t", "mode": "trigger"}}]}}]}}]}})",
                    HoldX(4)));
  EXPECT_FLOAT_EQ(cabeza->localScale.x, 2.0f);
  auto* scaler = static_cast<HeadScaler*>(bebe->AddComponentDeferred(std::make_unique<HeadScaler>()));
  // Filled in between adding the component and waking it, as the first frame already reads it.
  scaler->head = cabeza;
  scene.AwakeTree(*bebe);
  Frames(1);
  // The frame wrote A's 2 first and the LateUpdate then put 3 over it. In the opposite order the
  // head would end at 2.
  EXPECT_FLOAT_EQ(cabeza->localScale.x, 3.0f);  // LateUpdate has the last word
  Frames(1);
  // Update() sees the 3 left over from the previous frame and not A's 2, so the pose is written
  // after Update() and before LateUpdate().
  EXPECT_FLOAT_EQ(scaler->seenInUpdate, 3.0f);
  // With the scaler still running, its 3 would hide what the animator does with the head once B is
  // entered.
  scaler->SetEnabled(false);
  an->SetTrigger("t");
  Frames(1);
  EXPECT_TRUE(an->IsInState("B"));
  // B has no track for the head. Without the return to rest the bone would keep whatever was last
  // written to it, 2 or 3 instead of 1.
  EXPECT_FLOAT_EQ(cabeza->localScale.x, 1.0f) << "the head goes back to its rest scale";
  EXPECT_FLOAT_EQ(cadera->localPosition.x, 4.0f);
}

TEST_F(AnimatorTest, UpperLayerOverridesTheBonesItAnimatesByItsWeight) {
  Start(fmt::format(R"({{"layers": [
      {{"states": [{{"name": "Base", "clip": {}}}]}},
      {{"name": "Cara", "weight": 0.5, "states": [{{"name": "Sonrie", "clip": {}}}]}}]}})",
                    HoldX(2, 1, true), HoldX(6, 1, true)));
  // The upper layer is mixed over the lower one by its weight: 2 + 0.5 * (6 - 2) = 4. At full
  // weight below, only its own 6 is left.
  EXPECT_NEAR(cadera->localPosition.x, 4.0f, 1e-5f);
  EXPECT_EQ(an->GetCurrentStateName(1), "Sonrie");
  EXPECT_EQ(an->GetLayerIndex("Cara"), 1);
  an->SetLayerWeight(1, 1);
  Frames(1);
  EXPECT_NEAR(cadera->localPosition.x, 6.0f, 1e-5f);
}

TEST_F(AnimatorTest, OverrideOfAnOverrideReplacesSlotsOutermostFirst) {
  // The clips' names "idle" and "customanimation" are the slots an override replaces; they are
  // separate from the state names "Idle" and "Custom". The only transition leads to Custom, so the
  // way back needs Play().
  auto base = Controller(fmt::format(R"({{"parameters": [{{"name": "custom", "type": "bool"}}],
      "layers": [{{"states": [{{"name": "Idle", "clip": {}}}, {{"name": "Custom", "clip": {}}}],
        "transitions": [{{"from": "Idle", "to": "Custom", "conditions": [{{"parameter": "custom", "mode": "true"}}]}}]}}]}})",
                                     HoldX(0, 1, true, R"(, "name": "idle")"),
                                     HoldX(1, 1, true, R"(, "name": "customanimation")")));
  // Makes a replacement clip whose x shows in the bone which override supplied it: 5 and 2 come
  // from `first`, 3 from `second`, and 7 from the later change to `first`.
  auto clipAt = [](float x) {
    auto c = AnimationClip::FromText(HoldX(x, 1, true), "");
    return c;
  };
  an->SetController(base);
  Frames(1);
  EXPECT_NEAR(cadera->localPosition.x, 0.0f, 1e-5f);

  auto first = std::make_shared<AnimatorOverrideController>(base);
  first->SetClip("idle", clipAt(5));
  first->SetClip("customanimation", clipAt(2));
  an->SetController(first);
  Frames(1);
  EXPECT_NEAR(cadera->localPosition.x, 5.0f, 1e-5f);

  // No frame runs between this and the swap to `second`, so the transition to Custom can only be
  // taken if the value survives the change of controller.
  an->SetBool("custom", true);
  // controller() gives back `first` here, so the chain is second -> first -> base. Wrapping `base`
  // instead would lose the replacement for "idle".
  auto second = std::make_shared<AnimatorOverrideController>(an->controller());
  second->name = "newname";
  second->SetClip("customanimation", clipAt(3));
  an->SetController(second);
  EXPECT_TRUE(an->GetBool("custom")) << "same state machine underneath: parameters stay";
  Frames(1);
  EXPECT_TRUE(an->IsInState("Custom"));
  EXPECT_NEAR(cadera->localPosition.x, 3.0f, 1e-5f);  // the outer override's clip
  an->Play("Idle");
  // Cleared before the next frame, or the transition would lead from Idle straight back to Custom.
  an->SetBool("custom", false);
  Frames(1);
  // `second` has nothing in the "idle" slot, so the search goes on to `first`, whose 5 is used
  // before the 0 of the base clip.
  EXPECT_NEAR(cadera->localPosition.x, 5.0f, 1e-5f);  // the inner override shows through

  // A slot changed after the override was installed takes effect at the next frame.
  first->SetClip("idle", clipAt(7));
  Frames(1);
  EXPECT_NEAR(cadera->localPosition.x, 7.0f, 1e-5f);
  // An override cannot end up wrapping itself.
  first->SetRuntimeAnimatorController(second);
  // `second` already wraps `first`, so accepting it would close the circle first -> second ->
  // first and a clip search would have no end. The call is refused and `first` keeps the base it
  // had.
  EXPECT_EQ(first->runtimeAnimatorController(), base);
}

TEST_F(AnimatorTest, AnotherControllerStartsOverAndPutsTheBonesBack) {
  // A rest position that neither clip uses (they hold 0 and 10), so a bone put back to rest cannot
  // be mistaken for a posed one.
  cadera->localPosition = glm::vec3(-1, 0, 0);
  Start(TwoStates(R"({"name": "t", "type": "trigger"}, {"name": "keep", "type": "float"})",
                  R"({"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "trigger"}]})"));
  an->SetFloat("keep", 4);
  an->Play("B");
  Frames(1);
  EXPECT_NEAR(cadera->localPosition.x, 10.0f, 1e-5f);
  // The new controller declares "keep" again with the same type and reuses "t" as a bool, to show
  // that values are not carried over by name. "Solo" has no clip, so nothing poses the bone.
  an->SetController(Controller(R"({"parameters": [{"name": "keep", "type": "float"}, {"name": "t", "type": "bool"}],
                                   "layers": [{"states": [{"name": "Solo"}]}]})"));
  // No frame runs between the change and these checks: SetController() itself picks the starting
  // state and puts the bones back.
  EXPECT_EQ(an->GetCurrentStateName(), "Solo");
  EXPECT_NEAR(cadera->localPosition.x, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(an->GetFloat("keep"), 0);  // a new state machine starts from its own defaults
  EXPECT_EQ(an->ParameterText("t"), "false");
  // With no controller there is no state, hence the empty name, and undeclared parameters are
  // accepted again.
  an->SetController(nullptr);
  EXPECT_TRUE(an->acceptUndeclared);
  EXPECT_EQ(an->GetCurrentStateName(), "");
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
  Start(TwoStates(R"({"name": "t", "type": "trigger"})",
                  R"({"from": "A", "to": "B", "conditions": [{"parameter": "t", "mode": "trigger"}]})"));
  an->SetEnabled(false);
  // Parameters can be written while the animator is disabled. The trigger is kept through the
  // three frames and fires in the first one after it is enabled.
  an->SetTrigger("t");
  Frames(3);
  EXPECT_TRUE(an->IsInState("A"));
  an->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(an->IsInState("B"));
}

TEST_F(AnimatorTest, ACallbackThatDestroysTheAnimatorEndsThePass) {
  Log::Capture log;
  // The behaviour labelled "destroy" removes the animator from within its own enter callback,
  // while the list of behaviours is still being gone through. The one labelled "after" must then
  // not be called.
  Start(R"({"layers": [{"states": [{"name": "A", "behaviours": [
      {"class": "RecordingBehaviour", "fields": {"label": "destroy"}},
      {"class": "RecordingBehaviour", "fields": {"label": "after"}}]}]}]})");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Enter A [destroy]"}));
  // Asked of `bebe` because the animator is already gone when Start() returns; `an` must not be
  // used from here on.
  EXPECT_EQ(bebe->GetComponent<Animator>(), nullptr);
  // Frames without the animator, to show that the scene holds nothing on to it that would still be
  // run or log an error.
  Frames(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace mimbelu
