/*
 * Checks the easing curves and the tweens that use them to move, turn and scale scene objects or
 * feed values to a callback. A test starts tweens on an object, adds options such as an ease, a
 * delay or a completion callback to the returned handle, then runs the scene in fixed steps.
 * Nothing advances between runs, so positions and callback counts can be checked at known times.
 * Cancelling a tween or destroying its object partway must stop both its changes and its
 * callbacks.
 */
#include <cmath>
#include <vector>
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace mimbelu {
namespace {

// Compares axis by axis, so every component must be within eps on its own; this is not a distance.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST(EaseTest, CurvesHaveTheirShape) {
  const struct {
    // The expected values come from the formulas: OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375. The
    // Back curves leave 0..1 on purpose, dipping to -0.0877 or rising to 1.0877, so results must
    // not be clamped, only the input.
    Ease ease;
    float at25, at50, at75;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.5f, 0.75f},
      {Ease::InSine, 1 - std::cos(0.25f * 3.14159265f / 2), 1 - std::sqrt(0.5f), 1 - std::cos(0.75f * 3.14159265f / 2)},
      {Ease::OutSine, std::sin(0.25f * 3.14159265f / 2), std::sqrt(0.5f), std::sin(0.75f * 3.14159265f / 2)},
      {Ease::InOutSine, (1 - std::sqrt(0.5f)) / 2, 0.5f, (1 + std::sqrt(0.5f)) / 2},
      {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
      {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
      {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
      {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
      {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
      {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
      {Ease::InBack, -0.0641f, -0.0877f, 0.1825f},
      {Ease::OutBack, 0.8175f, 1.0877f, 1.0641f},
      {Ease::OutBounce, 0.4727f, 0.7656f, 0.9727f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at25, 1e-3f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at50, 1e-3f);
    EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.at75, 1e-3f);
    // Outside 0..1 the progress is clamped.
    EXPECT_NEAR(Evaluate(c.ease, -1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(c.ease, 2.0f), 1.0f, 1e-6f);
  }
  // A value outside the enum behaves as linear and returns the progress unchanged.
  EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(99), 0.3f), 0.3f);
}

class TweenTest : public ::testing::Test {
protected:
  // Must stay declared before go, because members are initialised in declaration order and go is
  // created from this scene.
  Scene scene;
  GameObject& go = scene.CreateObject("Bebe");
};

TEST_F(TweenTest, MoveFollowsTheCurveAndEndsExactlyOnTarget) {
  go.transform().SetPosition({0, 0, 0});
  Tween::Move(go, {10, 0, 0}, 1.0f).Ease(Ease::InOutSine);
  scene.Run(0.25, 0.05f);
  EXPECT_NEAR(go.transform().position().x, 10 * Evaluate(Ease::InOutSine, 0.25f), 1e-3f);
  // Brings the total to 1.05 s, past the 1 s duration, so the last step would overshoot unless the
  // tween stops at its target.
  scene.Run(0.8, 0.05f);
  EXPECT_TRUE(Near(go.transform().position(), {10, 0, 0}, 1e-6f));
  EXPECT_FALSE(Tween::IsTweening(go));
}

TEST_F(TweenTest, CompletionRunsExactlyOnce) {
  int calls = 0;
  Tween::MoveLocalX(go, 5, 0.5f).OnComplete([&] { ++calls; });
  EXPECT_TRUE(Tween::IsTweening(go));
  // Nine steps of 0.05 s leave the tween one step short of its end, so the callback must not have
  // run yet.
  scene.Run(0.45, 0.05f);
  EXPECT_EQ(calls, 0);
  scene.Run(2.0, 0.05f);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(go.transform().localPosition.x, 5);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTakesTheStartValueWhenItEnds) {
  Tween::MoveY(go, 10, 1.0f).Delay(0.5f);
  scene.Run(0.4, 0.1f);
  EXPECT_FLOAT_EQ(go.transform().position().y, 0);
  go.transform().localPosition.y = 4;  // moved during the delay: the tween starts from here
  scene.Run(0.2, 0.1f);                // 0.1 s into the tween
  // With no ease chosen the tween is linear: 4 + (10 - 4) * 0.1 = 4.6. A start value taken when
  // the tween was created, 0, would give 1 instead.
  EXPECT_NEAR(go.transform().position().y, 4 + 6 * 0.1f, 1e-3f);
  scene.Run(1.0, 0.1f);
  EXPECT_FLOAT_EQ(go.transform().position().y, 10);
}

// Both tweens write to the same position vector in the same frames. If either wrote all three
// axes, it would undo the other's progress.
TEST_F(TweenTest, SingleAxisTweensLeaveTheOtherAxesToOthers) {
  Tween::MoveLocalX(go, 2, 1.0f);
  Tween::MoveLocalZ(go, -3, 0.5f);
  scene.Run(1.1, 0.1f);
  EXPECT_TRUE(Near(go.transform().localPosition, {2, 0, -3}));
}

TEST_F(TweenTest, RotateYTurnsTheShortWayKeepingPitch) {
  go.transform().SetLocalEulerAngles({10, 170, 0});
  Tween::RotateY(go, -170, 1.0f);  // 20 degrees through 180, not 340 back
  scene.Run(0.5, 0.1f);
  const float yaw = go.transform().localEulerAngles().y;
  // Halfway the yaw is 170 + 10 = 180, which may be reported as 180 or -180, hence the absolute
  // value. The long way round would pass through 0.
  EXPECT_NEAR(std::abs(yaw), 180.0f, 0.5f);
  scene.Run(0.6, 0.1f);
  const glm::quat want = Transform::Euler({10, -170, 0});
  // A quaternion and its negative describe the same rotation, so a dot product of 1 or -1 both
  // count as equal.
  EXPECT_NEAR(std::abs(glm::dot(go.transform().localRotation, want)), 1.0f, 1e-5f)
      << go.transform().localEulerAngles().x << " " << go.transform().localEulerAngles().y;
}

TEST_F(TweenTest, ScaleAndValueTweensReportEveryStep) {
  Tween::Scale(go, {2, 2, 2}, 0.2f);
  std::vector<glm::vec2> steps;
  Tween::Value(go, glm::vec2(-100, 5), glm::vec2(0, 5), 0.2f, [&](glm::vec2 v) { steps.push_back(v); })
      .Ease(Ease::InOutQuad);
  float last = -1;
  Tween::Value(go, 0.0f, 1.0f, 0.2f, [&](float v) { last = v; });
  scene.Run(0.3, 0.05f);
  EXPECT_TRUE(Near(go.transform().localScale, {2, 2, 2}));
  // 0.2 s in steps of 0.05 s makes four reports. The start value is not reported, and the two
  // frames left in the run add nothing.
  ASSERT_EQ(steps.size(), 4u);
  // A quarter of the way InOutQuad is 0.125, so the first report is -100 + 12.5 = -87.5.
  EXPECT_NEAR(steps[0].x, -100 + 100 * Evaluate(Ease::InOutQuad, 0.25f), 1e-3f);
  EXPECT_EQ(steps.back(), glm::vec2(0, 5));
  EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST_F(TweenTest, CancelAllDropsEveryTweenOfTheObjectWithoutCallbacks) {
  GameObject& other = scene.CreateObject("Otro");
  int calls = 0;
  Tween::MoveX(go, 5, 1.0f).OnComplete([&] { ++calls; });
  Tween::RotateY(go, 90, 1.0f).OnComplete([&] { ++calls; });
  Tween::MoveX(other, 5, 1.0f).OnComplete([&] { ++calls; });
  scene.Run(0.5, 0.1f);
  Tween::Cancel(go);
  EXPECT_FALSE(Tween::IsTweening(go));
  EXPECT_TRUE(Tween::IsTweening(other));
  const float x = go.transform().position().x;
  scene.Run(1.0, 0.1f);
  // Cancelling leaves the object where it was, neither back at its start nor moved on to its
  // target.
  EXPECT_FLOAT_EQ(go.transform().position().x, x);
  EXPECT_EQ(calls, 1);  // only the other object's
}

// Both tweens belong to the same object, so cancelling by id has to be narrower than cancelling by
// object. The x axis stays at 0, as its tween was dropped before the first frame.
TEST_F(TweenTest, CancelByIdLeavesTheOthers) {
  const TweenId a = Tween::MoveX(go, 5, 1.0f).id();
  const TweenId b = Tween::MoveLocalY(go, 5, 1.0f).id();
  Tween::Cancel(a);
  EXPECT_FALSE(Tween::IsTweening(a));
  EXPECT_TRUE(Tween::IsTweening(b));
  scene.Run(1.1, 0.1f);
  EXPECT_TRUE(Near(go.transform().position(), {0, 5, 0}));
}

TEST_F(TweenTest, ObjectDestroyedMidTweenGetsNoCallback) {
  int calls = 0;
  bool valueAfter = false;
  Tween::Move(go, {1, 1, 1}, 1.0f).OnComplete([&] { ++calls; });
  // Records a report that arrives after the object has died; reports before that are expected and
  // ignored.
  Tween::Value(go, 0.0f, 1.0f, 1.0f, [&](float) { if (!go.IsAlive()) valueAfter = true; });
  scene.Run(0.5, 0.1f);
  scene.Destroy(&go);
  scene.Run(1.0, 0.1f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(valueAfter);
  // The tweens must also leave the system, not just fall silent, or they would pile up as objects
  // are destroyed.
  EXPECT_EQ(scene.System<TweenSystem>().Count(), 0u);
}

TEST_F(TweenTest, TweenStartedFromACompletionCallbackRunsNextFrame) {
  int second = 0;
  Tween::MoveX(go, 1, 0.2f).OnComplete([&] {
    Tween::MoveX(go, 0, 0.2f).OnComplete([&] { ++second; });
    // The new tween already counts as active inside the callback that started it, though it moves
    // only from the next frame.
    EXPECT_TRUE(Tween::IsTweening(go));
  });
  scene.Run(0.2, 0.1f);
  EXPECT_FLOAT_EQ(go.transform().position().x, 1);  // the new one has not stepped yet
  scene.Run(0.2, 0.1f);
  EXPECT_FLOAT_EQ(go.transform().position().x, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstStep) {
  int calls = 0;
  Tween::MoveLocal(go, {3, 2, 1}, 0.0f).OnComplete([&] { ++calls; });
  // A single frame has to both place the object on its target and run the callback, with no
  // duration to spread the movement over.
  scene.Frame(0.016f);
  EXPECT_TRUE(Near(go.transform().localPosition, {3, 2, 1}));
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace mimbelu
