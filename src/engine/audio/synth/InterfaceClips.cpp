// The interface sounds: soft pops, swooshes and bell-like chimes, all rounded (no hard edges,
// few high partials) so that they stay pleasant when a child taps a hundred times.
#include <array>

#include "engine/audio/synth/Recipes.h"
#include "engine/audio/synth/SynthKit.h"

namespace mimbelu::synth {
namespace {

constexpr int kRate = 44100;

std::vector<float> Buffer(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

struct Tone {
  float ratio, amp, decay;  // partial frequency ratio, level, and its 1/e time as a share of the note's
};

// A struck note of damped partials, added at `at` seconds.
void Strike(std::vector<float>& s, float at, float hz, float gain, float decay, std::span<const Tone> tones, float attack = 0.003f) {
  const size_t start = static_cast<size_t>(at * kRate);
  const size_t n = std::min(s.size() - std::min(s.size(), start), static_cast<size_t>(decay * 7.0f * kRate));
  std::vector<Partial> ps;
  for (const auto& t : tones)
    if (hz * t.ratio < 9000.0f) ps.push_back({}), ps.back().Start(hz * t.ratio, decay * t.decay, t.amp, kRate);  // nothing shrill
  for (size_t i = 0; i < n; ++i) {
    float v = 0;
    for (auto& p : ps) v += p.Next();
    s[start + i] += gain * v * Smooth(static_cast<float>(i) / (attack * kRate));
  }
}

// A soft glass bell, and a rounder, warmer one.
constexpr Tone kBell[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.25f, 0.5f}, {3.01f, 0.12f, 0.3f}, {4.2f, 0.08f, 0.2f}, {5.43f, 0.04f, 0.12f}};
constexpr Tone kWarm[] = {{1.0f, 1.0f, 1.0f}, {2.0f, 0.3f, 0.6f}, {3.0f, 0.08f, 0.35f}, {0.5f, 0.15f, 0.8f}};
constexpr Tone kGlint[] = {{1.0f, 1.0f, 1.0f}, {2.76f, 0.3f, 0.5f}, {5.4f, 0.12f, 0.3f}};

// Breath noise through a band-pass that sweeps from one frequency to another: a swoosh.
std::vector<float> Swoosh(float seconds, float fromHz, float toHz, float peakAt, uint32_t seed) {
  auto s = Buffer(seconds);
  Rng rng{seed};
  Svf f;
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(s.size());
    const float hz = fromHz * std::pow(toHz / fromHz, u);
    if (i % 16 == 0) f.Set(hz, 1.4f, kRate);
    f(rng.Next());
    phase += 0.5f * hz / kRate;  // a faint tone an octave under the sweep gives it body
    const float env = u < peakAt ? Smooth(u / peakAt) : Smooth((1.0f - u) / (1.0f - peakAt));
    s[i] = env * (f.band + 0.08f * std::sin(kTau * phase));
  }
  return s;
}

void Finish(std::vector<float>& s, float peak) {
  BlockDc(s, kRate);
  Normalize(s, peak);
  FadeEnds(s, kRate, 0.003f);
}

std::vector<float> Boton() {
  // A "bloop": a sine that drops quickly in pitch, with a breath of a click on top.
  auto s = Buffer(0.12f);
  Rng rng{7};
  OnePole click;
  click.Set(3000.0f, kRate);
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float hz = 520.0f + 380.0f * std::exp(-t / 0.012f);
    phase += hz / kRate;
    const float body = (std::sin(kTau * phase) + 0.15f * std::sin(2 * kTau * phase)) * std::exp(-t / 0.028f);
    s[i] = Smooth(t / 0.0015f) * (body + 0.25f * click(rng.Next()) * std::exp(-t / 0.003f));
  }
  Finish(s, 0.6f);
  return s;
}

std::vector<float> AvanceNivel() {
  // A rising arpeggio (C E G C) and a ringing chord with a sparkle on top.
  auto s = Buffer(1.8f);
  const float notes[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) Strike(s, 0.11f * static_cast<float>(k), MidiHz(notes[k]), 0.5f, 0.35f, kBell);
  for (float m : {84.0f, 88.0f, 91.0f}) Strike(s, 0.46f, MidiHz(m), 0.35f, 0.7f, kBell, 0.01f);
  for (int k = 0; k < 6; ++k) Strike(s, 0.5f + 0.06f * static_cast<float>(k), MidiHz(96.0f + (k % 3) * 4.0f), 0.08f, 0.08f, kGlint);
  Finish(s, 0.7f);
  return s;
}

std::vector<float> AbrirPanel() {
  auto s = Swoosh(0.36f, 350.0f, 2200.0f, 0.7f, 21);
  Finish(s, 0.45f);
  return s;
}

std::vector<float> CerrarPanel() {
  auto s = Swoosh(0.30f, 2200.0f, 300.0f, 0.3f, 22);
  Finish(s, 0.45f);
  return s;
}

std::vector<float> IncrementoVidas() {
  // Three warm notes rising (G C E), low enough to feel like a heartbeat more than a bell.
  auto s = Buffer(1.1f);
  const float notes[] = {67, 72, 76};
  for (int k = 0; k < 3; ++k) Strike(s, 0.09f * static_cast<float>(k), MidiHz(notes[k]), 0.45f, 0.3f, kWarm, 0.008f);
  Finish(s, 0.65f);
  return s;
}

std::vector<float> IncrementoEstrellas() {
  // One short glint, high and quiet: it repeats many times a second while the stars count.
  auto s = Buffer(0.15f);
  Strike(s, 0.0f, MidiHz(100), 0.5f, 0.035f, kGlint, 0.001f);
  Strike(s, 0.012f, MidiHz(107), 0.25f, 0.025f, kGlint, 0.001f);
  Finish(s, 0.45f);
  return s;
}

std::vector<float> CompraBien() {
  // "Ding-ding!" a fourth apart, then a little run of sparkles going up.
  auto s = Buffer(1.0f);
  Strike(s, 0.0f, MidiHz(83), 0.5f, 0.25f, kBell);
  Strike(s, 0.09f, MidiHz(88), 0.55f, 0.4f, kBell);
  for (int k = 0; k < 5; ++k) Strike(s, 0.16f + 0.045f * static_cast<float>(k), MidiHz(95.0f + 2.0f * static_cast<float>(k)), 0.1f, 0.06f, kGlint);
  Finish(s, 0.7f);
  return s;
}

constexpr Recipe kInterface[] = {
    {"ui/boton", SynthFamily::Interface, kRate, &Boton},
    {"ui/avancenivel", SynthFamily::Interface, kRate, &AvanceNivel},
    {"ui/abrirpanel", SynthFamily::Interface, kRate, &AbrirPanel},
    {"ui/cerrarpanel", SynthFamily::Interface, kRate, &CerrarPanel},
    {"ui/incrementovidas", SynthFamily::Interface, kRate, &IncrementoVidas},
    {"ui/incrementoestrellas", SynthFamily::Interface, kRate, &IncrementoEstrellas},
    {"ui/comprabien", SynthFamily::Interface, kRate, &CompraBien},
};

}  // namespace

std::span<const Recipe> InterfaceRecipes() { return kInterface; }

}  // namespace mimbelu::synth
