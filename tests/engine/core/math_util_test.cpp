// The shared math helpers: smoothing that arrives without overshoot, angle differences, and a
// look rotation that never breaks down.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/MathUtil.h"

namespace mimbelu {
namespace {

TEST(SmoothDampTest, ApproachesWithoutOvershootAndArrives) {
  // From below and from above, with a moving start velocity towards the target.
  struct Case { float from, to, velocity; };
  for (const Case c : {Case{0, 10, 0}, Case{10, -4, 0}, Case{0, 10, 50}}) {
    SCOPED_TRACE(c.from);
    float x = c.from, v = c.velocity;
    float before = std::abs(c.to - x);
    for (int i = 0; i < 300; ++i) {
      x = SmoothDamp(x, c.to, v, 0.3f, 1.0f / 60.0f);
      const float gap = std::abs(c.to - x);
      ASSERT_LE(gap, before + 1e-5f) << "frame " << i;
      ASSERT_TRUE(c.to > c.from ? x <= c.to : x >= c.to) << "passed the target at frame " << i;
      before = gap;
    }
    EXPECT_NEAR(x, c.to, 1e-3f);
  }
  // Half way in roughly the smoothing time (critically damped, not linear).
  float x = 0, v = 0;
  for (int i = 0; i < 18; ++i) x = SmoothDamp(x, 1.0f, v, 0.3f, 1.0f / 60.0f);
  EXPECT_GT(x, 0.3f);
  EXPECT_LT(x, 0.9f);
}

TEST(SmoothDampTest, NoSmoothingTimeArrivesNowAndNoStepStaysPut) {
  for (const float t : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    float v = 3.0f;
    EXPECT_EQ(SmoothDamp(1.0f, 7.5f, v, t, 0.016f), 7.5f);
    EXPECT_EQ(v, 0.0f);
    glm::vec3 v3(1.0f);
    EXPECT_EQ(SmoothDamp(glm::vec3(0.0f), glm::vec3(1, 2, 3), v3, t, 0.016f), glm::vec3(1, 2, 3));
    EXPECT_EQ(v3, glm::vec3(0.0f));
  }
  float v = 2.0f;
  EXPECT_EQ(SmoothDamp(1.0f, 5.0f, v, 0.3f, 0.0f), 1.0f);
  EXPECT_EQ(v, 2.0f);
}

TEST(SmoothDampTest, VectorsFollowTheStraightLineAndRespectTheSpeedCap) {
  const glm::vec3 to(3, 0, 4);
  glm::vec3 p(0.0f), v(0.0f);
  for (int i = 0; i < 600; ++i) {
    const glm::vec3 next = SmoothDamp(p, to, v, 0.2f, 1.0f / 60.0f, 1.0f);
    ASSERT_LE(glm::length(next - p), 1.0f / 60.0f + 1e-4f) << "faster than the cap at frame " << i;
    ASSERT_LE(glm::length(glm::cross(next, to)), 1e-4f) << "left the line at frame " << i;
    p = next;
  }
  EXPECT_NEAR(glm::length(to - p), 0.0f, 1e-3f);
}

TEST(DeltaAngleTest, ShortestTurn) {
  struct Case { float from, to, turn; };
  for (const Case c : {Case{0, 90, 90}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180},
                       Case{0, -180, 180}, Case{720, 45, 45}, Case{-90, 600, -30}, Case{30, 30, 0}}) {
    EXPECT_FLOAT_EQ(DeltaAngle(c.from, c.to), c.turn) << c.from << " to " << c.to;
  }
}

TEST(LookRotationTest, TurnsForwardOntoTheDirectionAndStaysFinite) {
  struct Case { glm::vec3 forward, up; };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}},    {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -2}, {0, 1, 0}},
      {{0, 1, 0}, {0, 1, 0}},    // a marker over a floor: forward along up
      {{0, -3, 0}, {0, 1, 0}},   // straight down
      {{1, 1, 0}, {0, 0, 0}},    // no up at all
      {{0.2f, 0.9f, -0.1f}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward.x << "," << c.forward.y << "," << c.forward.z);
    const glm::quat q = LookRotation(c.forward, c.up);
    ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::length(f - glm::normalize(c.forward)), 0.0f, 1e-4f);
    const glm::vec3 u = q * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::dot(u, f), 0.0f, 1e-4f);
  }
  // Up is kept where it can be.
  const glm::quat q = LookRotation({1, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(glm::length(q * glm::vec3(0, 1, 0) - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
  // A zero direction is no rotation.
  const glm::quat none = LookRotation(glm::vec3(0.0f));
  EXPECT_EQ(none, glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace mimbelu
