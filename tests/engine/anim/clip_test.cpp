// Clips: sampling linear and smooth keys onto bones, rotations, wrapping, and bad clip content.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace mimbelu {
namespace {

std::shared_ptr<AnimationClip> Clip(const std::string& json) {
  std::vector<std::string> errors;
  auto clip = AnimationClip::FromText(json, "clip.json", &errors);
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  return clip;
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle: two rotations 90 degrees
  // apart give 0.7071, and 2 * acos of that is 90. The absolute value is there because q and -q
  // are the same rotation, and the cap at 1 keeps a rounding excess from turning acos into NaN.
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

TEST(AnimationClipTest, SamplesKeysOntoBonesByPath) {
  Scene scene;
  GameObject& bebe = scene.CreateObject("Bebe");
  Transform& cadera = scene.CreateObject("Cadera", &bebe.transform()).transform();
  Transform& cabeza = scene.CreateObject("Cabeza", &cadera).transform();
  // Paths start below the sampled object, and the empty path is that object itself. "NoHay"
  // matches no bone: its track is passed over and the others still apply.
  auto clip = Clip(R"({"length": 2, "tracks": [
      {"path": "Cadera", "property": "position", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [2, 4, 0]}]},
      {"path": "Cadera/Cabeza", "property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 2, "v": [3, 3, 3]}]},
      {"path": "", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 90, 0]}]},
      {"path": "NoHay", "property": "position", "keys": [{"t": 0, "v": [9, 9, 9]}]}]})");
  // Linear shares at 0.25 s: position 0.25 * (2, 4) = (0.5, 1), scale 1 + 2 * 0.25 / 2 = 1.25, and
  // a turn of 0.25 * 90 = 22.5 degrees.
  clip->SampleAnimation(bebe, 0.25f);
  EXPECT_NEAR(cadera.localPosition.x, 0.5f, 1e-5f);
  EXPECT_NEAR(cadera.localPosition.y, 1.0f, 1e-5f);
  EXPECT_NEAR(cabeza.localScale.z, 1.25f, 1e-5f);
  EXPECT_LT(AngleBetween(bebe.transform().localRotation, Transform::Euler({0, 22.5f, 0})), 0.1f);
  clip->SampleAnimation(bebe, 1.5f);  // past the last position key: held there
  EXPECT_NEAR(cadera.localPosition.x, 2.0f, 1e-5f);
  // The scale track runs on to 2 s, so it still moves while the position is held: 1 + 2 * 1.5 / 2
  // = 2.5.
  EXPECT_NEAR(cabeza.localScale.x, 2.5f, 1e-5f);
}

TEST(AnimationClipTest, InterpolatesEachKindOfKey) {
  // Straight ramp 0,1,2 over 0..2 s: "auto" tangents bend the last segment (slope 1 leaving the
  // middle key, flat into the end), "flat" ones ease into every key, "linear" is the ramp.
  auto clip = Clip(R"({"tracks": [
      {"path": "a", "property": "position", "keys": [{"t": 0, "v": [0,0,0]}, {"t": 1, "v": [1,0,0]}, {"t": 2, "v": [2,0,0]}]},
      {"path": "s", "property": "position", "interpolation": "smooth",
       "keys": [{"t": 0, "v": [0,0,0]}, {"t": 1, "v": [1,0,0]}, {"t": 2, "v": [2,0,0]}]},
      {"path": "f", "property": "position", "interpolation": "smooth", "tangents": "flat",
       "keys": [{"t": 0, "v": [0,0,0]}, {"t": 1, "v": [1,0,0]}, {"t": 2, "v": [2,0,0]}]},
      {"path": "m", "property": "position", "interpolation": "smooth",
       "keys": [{"t": 0, "v": [0,0,0], "interpolation": "linear"}, {"t": 1, "v": [1,0,0]}, {"t": 2, "v": [0,0,0]}]}]})");
  // Fatal on a mismatch, because the rows below index straight into the tracks.
  ASSERT_EQ(clip->tracks.size(), 4u);
  // Worked rows: the flat track at 1.25 is a quarter into its segment, 3 * 0.25^2 - 2 * 0.25^3 =
  // 0.15625, hence 1.15625; the peak track falls by the same share, 1 - 0.15625 = 0.84375. On the
  // "auto" track at 0.5 the slope of 1 at the middle key pulls the value down: 0.5 * 1 - 0.125 * 1
  // = 0.375.
  const struct {
    size_t track;
    float t;
    float x;
  } cases[] = {
      {0, 0.25f, 0.25f}, {0, 1.5f, 1.5f},
      {1, 1.5f, 1.625f},  // Hermite: 0.5*1 + 0.125*1 + 0.5*2
      {1, 0.5f, 0.375f},  // flat start, slope 1 into the middle key
      {2, 1.5f, 1.5f},   {2, 1.25f, 1.15625f},
      {3, 0.25f, 0.25f},  // the key's own "linear" overrides the track
      {3, 1.5f, 0.5f},   {3, 1.25f, 0.84375f},  // smooth peak: flat tangent at the top
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "track " << c.track << " at " << c.t);
    EXPECT_NEAR(clip->tracks[c.track].Evaluate(c.t).x, c.x, 1e-5f);
  }
}

TEST(AnimationClipTest, RotationKeysAsEulerAnglesOrQuaternions) {
  // 0 and 360 degrees are the same orientation, so blending them as quaternions would not move at
  // all. Only blending the angles gives the full turn, 0.25 * 360 = 90 at a quarter.
  auto clip = Clip(R"({"tracks": [
      {"path": "e", "property": "rotation", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 1, "v": [0, 360, 0]}]},
      {"path": "q", "property": "rotation", "keys": [{"t": 0, "v": {"x": 0, "y": 0, "z": 0, "w": 1}},
                                                    {"t": 1, "v": {"x": 0, "y": -0.7071068, "z": 0, "w": -0.7071068}}]}]})");
  auto rotation = [&](size_t track, float t) {
    // The channel comes as x, y, z, w, while the glm::quat constructor takes w first. Angle keys
    // also come out as a quaternion here.
    const glm::vec4 v = clip->tracks[track].EvaluateChannel(t);
    return glm::quat(v.w, v.x, v.y, v.z);
  };
  // Euler keys turn through the angles written: a full turn passes 90 degrees at a quarter.
  EXPECT_LT(AngleBetween(rotation(0, 0.25f), Transform::Euler({0, 90, 0})), 0.1f);
  // Quaternion keys take the short way: the second key is +90 degrees about Y (sign flipped).
  EXPECT_FALSE(clip->tracks[0].quaternion);
  // The form of the keys sets this flag: objects with x, y, z, w make a quaternion track, lists of
  // three numbers an angle track.
  EXPECT_TRUE(clip->tracks[1].quaternion);
  EXPECT_LT(AngleBetween(rotation(1, 0.5f), glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))), 0.1f);
}

TEST(AnimationClipTest, WrapsLoopingTimeAndClampsTheRest) {
  auto clip = Clip(R"({"length": 2, "loop": true})");
  EXPECT_FLOAT_EQ(clip->WrapTime(5.5), 1.5f);
  // Negative time wraps upwards, -0.5 + 2 = 1.5; a plain fmod would give -0.5, which is before the
  // clip.
  EXPECT_FLOAT_EQ(clip->WrapTime(-0.5), 1.5f);
  clip->loop = false;
  EXPECT_FLOAT_EQ(clip->WrapTime(5.5), 2.0f);
  EXPECT_FLOAT_EQ(clip->WrapTime(-1), 0.0f);
  // Without "length" the clip lasts to its last key or event.
  EXPECT_FLOAT_EQ(Clip(R"({"tracks": [{"path": "", "property": "scale", "keys": [{"t": 0.5, "v": [1,1,1]}]}],
                           "events": [{"time": 0.75, "function": "X"}]})")->length,
                  0.75f);
}

TEST(AnimationClipTest, BadPiecesAreReportedWithTheirPathAndSkipped) {
  // Each row holds one bad piece. Keys must not go back in time, a rotation track must not mix
  // angles and quaternions (the later key is blamed), an event carries at most one argument, and
  // it must lie within a written length.
  const struct {
    const char* json;
    const char* path;
  } cases[] = {
      {R"({"tracks": [{"path": "a", "property": "colour", "keys": []}]})", "clip.json: /tracks/0/property:"},
      {R"({"tracks": [{"property": "position", "keys": [{"t": 0, "v": [0,0,0]}]}]})", "clip.json: /tracks/0/path:"},
      {R"({"tracks": [{"path": "a", "property": "position", "keys": [{"t": 0, "v": [0,0]}]}]})", "/tracks/0/keys/0/v:"},
      {R"({"tracks": [{"path": "a", "property": "position", "keys": [{"t": 1, "v": [0,0,0]}, {"t": 0.5, "v": [1,1,1]}]}]})",
       "/tracks/0/keys/1/t:"},
      {R"({"tracks": [{"path": "a", "property": "rotation", "keys": [{"t": 0, "v": [0,0,0]}, {"t": 1, "v": [0,0,0,1]}]}]})",
       "/tracks/0/keys/1/v:"},
      {R"({"tracks": [{"path": "a", "property": "position", "interpolation": "cubic", "keys": [{"t": 0, "v": [0,0,0]}]}]})",
       "/tracks/0/interpolation:"},
      {R"({"events": [{"time": 0.1}]})", "/events/0/function:"},
      {R"({"events": [{"time": "late", "function": "X"}]})", "/events/0/time:"},
      {R"({"events": [{"time": 0.1, "function": "X", "int": 1, "string": "a"}]})", "/events/0:"},
      {R"({"length": 1, "events": [{"time": 2, "function": "X"}]})", "/events/0/time:"},
      {R"({"length": "long"})", "/length:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    Log::Capture log;
    auto clip = AnimationClip::FromText(c.json, "clip.json", &errors);
    // Bad content still yields a clip; null is kept for text that is not JSON at all, as at the
    // end of this test.
    ASSERT_NE(clip, nullptr);
    // Exactly one error per row, so one bad piece must not set off further complaints, for
    // instance about the track it leaves empty.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + " / " + errors.back());
    EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
    // The error goes to the caller's list and to the log as well.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  // The good pieces next to a bad one stay.
  std::vector<std::string> errors;
  auto clip = AnimationClip::FromText(R"({"tracks": [{"path": "a", "property": "position",
      "keys": [{"t": 0, "v": [1,2,3]}, {"t": 0.5, "v": "x"}, {"t": 1, "v": [3,2,1]}]}],
      "events": [{"time": 0.2, "function": "A"}, {"time": -1, "function": "B"}]})", "clip.json", &errors);
  EXPECT_EQ(errors.size(), 2u);
  ASSERT_EQ(clip->tracks.size(), 1u);
  // Only the middle key is dropped and the track goes on with the other two. With the event at
  // time -1, that makes the two errors counted above.
  EXPECT_EQ(clip->tracks[0].keys.size(), 2u);
  ASSERT_EQ(clip->events.size(), 1u);
  EXPECT_EQ(clip->events[0].function, "A");

  // Opened only now, so that the two errors just reported are not counted with the one below.
  Log::Capture log;
  // No error list is passed this time: the log line alone, with the source name in it, tells what
  // went wrong.
  EXPECT_EQ(AnimationClip::FromText("{\"tracks\": [", "roto.json"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("roto.json"));
}

}  // namespace
}  // namespace mimbelu
