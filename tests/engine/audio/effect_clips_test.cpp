// The effect sounds measured as a listener would judge them: the sponge's scrub is a rhythmic
// hiss that loops without a click, the landing star a short bright ting that dies away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthClips.h"

namespace mimbelu {
namespace {

double Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from)));
}

// Zero crossings per second: high for hiss, about twice the pitch for a tone.
double Crossings(const std::vector<float>& s, int rate) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return n * static_cast<double>(rate) / static_cast<double>(s.size());
}

TEST(EffectClipsTest, TheScrubIsARhythmicHissThatLoopsWithoutAClick) {
  auto clip = SynthesizeClip("efectos/frotar");
  ASSERT_TRUE(clip);
  const auto& x = clip->data;
  ASSERT_GT(clip->length(), 1.5f);
  // Across the seam the signal steps no more than it does between neighbours elsewhere.
  std::vector<float> steps;
  for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
  EXPECT_LE(std::abs(x.front() - x.back()), steps[steps.size() * 99 / 100]);
  // Noise, not a tone: thousands of crossings a second.
  EXPECT_GT(Crossings(x, clip->frequency), 2000.0);
  // Strokes: the loudness swells and falls a few times a second (loud and quiet tenths).
  const size_t tenth = static_cast<size_t>(clip->frequency / 20);
  double lo = 1e9, hi = 0;
  for (size_t at = 0; at + tenth <= x.size(); at += tenth) {
    const double r = Rms(x, at, at + tenth);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_GT(hi, 3 * lo) << "a rub has strokes, not a steady hiss";
}

TEST(EffectClipsTest, TheLandingStarIsAShortBrightTingThatDiesAway) {
  auto clip = SynthesizeClip("efectos/estrella_cae");
  ASSERT_TRUE(clip);
  const auto& x = clip->data;
  EXPECT_LT(clip->length(), 1.0f);
  const size_t tenth = static_cast<size_t>(clip->frequency / 10);
  ASSERT_GT(x.size(), 3 * tenth);
  EXPECT_GT(Rms(x, 0, tenth), 10 * Rms(x, x.size() - tenth, x.size())) << "it rings out";
  EXPECT_LT(std::abs(x.back()), 1e-3f) << "and ends in silence";
  // Bright: its first tenth of a second sits above a thousand hertz.
  std::vector<float> head(x.begin(), x.begin() + static_cast<long>(tenth));
  EXPECT_GT(Crossings(head, clip->frequency) / 2, 1000.0);
}

}  // namespace
}  // namespace mimbelu
