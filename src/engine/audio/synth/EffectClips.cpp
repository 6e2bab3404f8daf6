// The effect sounds of carried things and particles: the sponge's wet scrub (a seamless loop
// that plays while the sponge rubs the baby) and the chime of a reward star landing.
#include <cmath>

#include "engine/audio/synth/Recipes.h"
#include "engine/audio/synth/SynthKit.h"

namespace mimbelu::synth {
namespace {

constexpr int kRate = 44100;

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

// A sponge on wet skin: band-passed hiss swelling with each stroke (three strokes a second),
// its band rising as the stroke speeds up, with a soft low squelch and now and then a bubble
// that pops. The two-second loop is rendered a little long and its tail is cross-faded into its
// head, so it repeats without a seam.
std::vector<float> Frotar() {
  constexpr float kLoop = 2.0f, kOverlap = 0.15f;
  constexpr float kStrokesPerSecond = 3.0f;
  auto s = Buffer(kLoop + kOverlap);
  Rng rng{20261224};
  Svf hiss, squelch;
  OnePole soften;
  soften.Set(5000.0f, kRate);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // 0 at the turn of a stroke, 1 at its middle.
    const float stroke = 0.5f - 0.5f * std::cos(kTau * kStrokesPerSecond * t);
    if (i % 32 == 0) {
      hiss.Set(1400.0f + 1600.0f * stroke, 1.1f, kRate);
      squelch.Set(260.0f + 120.0f * stroke, 2.5f, kRate);
    }
    const float n = rng.Next();
    hiss(n);
    squelch(n);
    const float grain = 0.75f + 0.25f * rng.Next();  // the sponge's pores: a rough, grainy hiss
    const float push = 0.8f + 0.2f * std::cos(kTau * 0.5f * kStrokesPerSecond * t);  // to and fro differ
    s[i] = push * soften((0.15f + 0.85f * stroke * stroke) * grain * hiss.band + 0.5f * stroke * squelch.band);
  }
  // Bubbles: short rising blips, quiet, at fixed places so the loop is the same every time.
  for (float at : {0.21f, 0.58f, 0.83f, 1.17f, 1.46f, 1.74f}) {
    const size_t start = static_cast<size_t>(at * kRate);
    const size_t len = static_cast<size_t>(0.018f * kRate);
    float phase = 0;
    for (size_t k = 0; k < len && start + k < s.size(); ++k) {
      const float u = static_cast<float>(k) / static_cast<float>(len);
      phase += kTau * (900.0f + 1500.0f * u) / kRate;
      s[start + k] += 0.25f * std::sin(phase) * std::sin(kPi * u);
    }
  }
  // Fold the overlap over the head with an equal-power cross-fade.
  const size_t loop = static_cast<size_t>(kLoop * kRate), over = s.size() - loop;
  for (size_t k = 0; k < over; ++k) {
    const float u = static_cast<float>(k) / static_cast<float>(over);
    s[k] = s[k] * std::sin(0.5f * kPi * u) + s[loop + k] * std::cos(0.5f * kPi * u);
  }
  s.resize(loop);
  double mean = 0;
  for (float v : s) mean += v;
  mean /= static_cast<double>(s.size());
  for (float& v : s) v -= static_cast<float>(mean);
  Normalize(s, 0.6f);
  return s;
}

// A reward star touching down: a bright glassy "ting" and its octave-fifth sparkle just after.
std::vector<float> EstrellaCae() {
  auto s = Buffer(0.8f);
  struct Tone {
    float ratio, amp, decay;
  };
  constexpr Tone kGlass[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.3f, 0.55f}, {2.76f, 0.25f, 0.4f}, {5.4f, 0.1f, 0.25f}};
  auto strike = [&](float at, float hz, float gain, float decay) {
    const size_t start = static_cast<size_t>(at * kRate);
    std::vector<Partial> ps;
    for (const auto& t : kGlass)
      if (hz * t.ratio < 12000.0f) ps.push_back({}), ps.back().Start(hz * t.ratio, decay * t.decay, t.amp, kRate);
    for (size_t i = start; i < s.size(); ++i) {
      float v = 0;
      for (auto& p : ps) v += p.Next();
      s[i] += gain * v * Smooth(static_cast<float>(i - start) / (0.002f * kRate));
    }
  };
  strike(0.0f, MidiHz(88), 0.6f, 0.12f);   // E6
  strike(0.05f, MidiHz(95), 0.35f, 0.09f);  // B6
  BlockDc(s, kRate);
  Normalize(s, 0.7f);
  FadeEnds(s, kRate, 0.003f);
  // The last fifth dies away smoothly rather than being cut.
  const size_t tail = s.size() / 5;
  for (size_t k = 0; k < tail; ++k) s[s.size() - tail + k] *= Smooth(1.0f - static_cast<float>(k) / static_cast<float>(tail));
  return s;
}

constexpr Recipe kEffects[] = {
    {"efectos/frotar", SynthFamily::Effect, kRate, &Frotar},
    {"efectos/estrella_cae", SynthFamily::Effect, kRate, &EstrellaCae},
};

}  // namespace

std::span<const Recipe> EffectRecipes() { return kEffects; }

}  // namespace mimbelu::synth
