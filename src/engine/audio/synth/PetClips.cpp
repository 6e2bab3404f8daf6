// The pets' voices, for their play: a puppy's two bright yips and a kitten's "mi-aow". Both are
// a harmonic source (a sum of partials following a pitch curve) through two formant resonators
// that glide with the vowel, with a breathy touch of noise.
#include <cmath>

#include "engine/audio/synth/Recipes.h"
#include "engine/audio/synth/SynthKit.h"

namespace mimbelu::synth {
namespace {

constexpr int kRate = 44100;

// One voiced call from `at` seconds, `length` long. `pitch(u)`, `f1(u)`, `f2(u)` (u from 0 to 1
// over the call) give the fundamental and the two formants; `amp(u)` the loudness.
template <class Pitch, class F1, class F2, class Amp>
void Call(std::vector<float>& s, float at, float length, Pitch pitch, F1 f1, F2 f2, Amp amp, float breath, uint32_t seed) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t n = static_cast<size_t>(length * kRate);
  EnsureLength(s, start + n);
  Resonator r1, r2;
  Rng rng{seed};
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n);
    const float hz = pitch(u);
    if (i % 16 == 0) {
      r1.Set(f1(u), 160.0f, kRate);
      r2.Set(f2(u), 220.0f, kRate);
    }
    phase += hz / kRate;
    // A bright harmonic series, falling off by 1/k and faded out towards 9 kHz, so no partial
    // clicks in or out as the pitch glides.
    float v = 0;
    for (int k = 1; k <= 14; ++k) {
      const float f = static_cast<float>(k) * hz;
      if (f >= 9000.0f) break;
      const float fade = std::min(1.0f, (9000.0f - f) / 1500.0f);
      v += fade * std::sin(kTau * static_cast<float>(k) * static_cast<float>(phase)) / static_cast<float>(k);
    }
    v += breath * rng.Next();
    s[start + i] += amp(u) * (0.6f * r1(v) + 0.4f * r2(v));
  }
}

// Two yips, the second a little higher: a puppy asking to play.
std::vector<float> Ladrido() {
  std::vector<float> s;
  for (int k = 0; k < 2; ++k) {
    const float lift = k ? 1.08f : 1.0f;
    Call(
        s, 0.02f + 0.3f * static_cast<float>(k), 0.17f,
        [&](float u) { return lift * (620.0f + 380.0f * std::sin(kPi * std::min(1.0f, u * 1.4f)) - 120.0f * u); },
        [](float u) { return 900.0f + 500.0f * std::sin(kPi * u); }, [](float) { return 2300.0f; },
        [](float u) { return Smooth(u * 12.0f) * std::pow(1.0f - u, 1.6f); }, 0.35f, 7u + static_cast<uint32_t>(k));
  }
  BlockDc(s, kRate);
  Normalize(s, 0.7f);
  FadeEnds(s, kRate, 0.004f);
  return s;
}

// A kitten's mew: "mi" rising, "a" at the top, "ow" falling away.
std::vector<float> Maullido() {
  std::vector<float> s;
  Call(
      s, 0.02f, 0.72f,
      [](float u) { return u < 0.35f ? Lerp(700.0f, 1050.0f, Smooth(u / 0.35f)) : Lerp(1050.0f, 620.0f, Smooth((u - 0.35f) / 0.65f)); },
      [](float u) { return u < 0.3f ? Lerp(420.0f, 950.0f, u / 0.3f) : Lerp(950.0f, 650.0f, (u - 0.3f) / 0.7f); },
      [](float u) { return u < 0.3f ? Lerp(2600.0f, 1600.0f, u / 0.3f) : Lerp(1600.0f, 1050.0f, (u - 0.3f) / 0.7f); },
      [](float u) { return Smooth(u * 8.0f) * (u < 0.6f ? 1.0f : Smooth((1.0f - u) / 0.4f)); }, 0.12f, 31u);
  BlockDc(s, kRate);
  Normalize(s, 0.65f);
  FadeEnds(s, kRate, 0.004f);
  return s;
}

constexpr Recipe kPets[] = {
    {"mascotas/ladrido", SynthFamily::Effect, kRate, &Ladrido},
    {"mascotas/maullido", SynthFamily::Effect, kRate, &Maullido},
};

}  // namespace

std::span<const Recipe> PetRecipes() { return kPets; }

}  // namespace mimbelu::synth
