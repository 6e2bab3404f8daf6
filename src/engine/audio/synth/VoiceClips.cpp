// The baby's voice: a glottal source (a band-limited pulse with spectral tilt, jitter and
// shimmer) through a cascade of formant resonators scaled for a small vocal tract, with breath
// noise through the same formants. Each sound is a short score of syllables and body noises.
#include <array>
#include <cstring>

#include "engine/audio/synth/Recipes.h"
#include "engine/audio/synth/SynthKit.h"

namespace mimbelu::synth {
namespace {

constexpr int kRate = 22050;
constexpr int kTable = 2048;
constexpr int kHarmonics = 16;  // band-limited for f0 up to ~650 Hz at this rate

struct Formants {
  std::array<float, 4> f, bw;
};

// Adult formants raised by about 1.5–1.6 for a baby's short vocal tract, with wide bandwidths.
Formants FormantsOf(char v) {
  switch (v) {
    case 'a': return {{1100, 1800, 3700, 5000}, {140, 180, 260, 350}};
    case 'A': return {{1000, 2400, 3800, 5000}, {140, 200, 260, 350}};  // the cry's open "ae"
    case 'e': return {{800, 2700, 3900, 5000}, {120, 200, 260, 350}};
    case 'E': return {{850, 2000, 3700, 5000}, {130, 200, 260, 350}};   // a neutral "uh"
    case 'i': return {{480, 3300, 4400, 5300}, {100, 220, 280, 350}};
    case 'o': return {{850, 1350, 3600, 5000}, {130, 170, 260, 350}};
    case 'u': return {{500, 1250, 3400, 5000}, {110, 170, 260, 350}};
    case 'b': return {{450, 1100, 3300, 5000}, {120, 200, 300, 400}};   // lips closed: low loci
    case 'd': return {{450, 2300, 3800, 5000}, {120, 200, 300, 400}};
    case 'm': return {{420, 1600, 3300, 5000}, {110, 600, 800, 900}};   // a nasal murmur
    case 'n': return {{440, 2200, 3500, 5000}, {110, 600, 800, 900}};
    // An unknown letter is sung as 'E'. That case is listed above, so the recursion ends after one
    // step. An empty string lands here too, through its terminating zero.
    default: return FormantsOf('E');
  }
}

// Keyframes spread evenly over a syllable, eased between.
template <size_t N>
float Contour(const std::array<float, N>& keys, float u) {
  // Counts the leading positive keys, so the first zero ends the curve: {470, 440} in an array of
  // six gives n = 2. With none set the result is 1, neutral as a loudness factor.
  size_t n = 0;
  while (n < N && keys[n] > 0) ++n;
  if (n == 0) return 1.0f;
  if (n == 1) return keys[0];
  const float pos = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(n - 1);
  // Capping i at n - 2 keeps keys[i + 1] inside the set keys: with three keys and u = 1, pos is 2,
  // i becomes 1 and the fraction 1 lands on the last key.
  const size_t i = std::min(static_cast<size_t>(pos), n - 2);
  return Lerp(keys[i], keys[i + 1], Smooth(pos - static_cast<float>(i)));
}

// Letters are evenly spaced keyframes, so repeating one holds its sound. "baaaa" has four gaps:
// the glide from 'b' to 'a' takes the first quarter, 60 ms of a 0.24 s syllable.
Formants FormantsAt(const char* vowels, float u) {
  const size_t n = std::max<size_t>(1, std::strlen(vowels));
  const float pos = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(n - 1);
  const size_t i = std::min(static_cast<size_t>(pos), n > 1 ? n - 2 : 0);
  const Formants a = FormantsOf(vowels[i]), b = FormantsOf(vowels[std::min(i + 1, n - 1)]);
  const float t = pos - static_cast<float>(i);
  Formants out;
  for (size_t k = 0; k < 4; ++k) {
    out.f[k] = Lerp(a.f[k], b.f[k], t);
    out.bw[k] = Lerp(a.bw[k], b.bw[k], t);
  }
  return out;
}

// One period of the glottal source: harmonics falling by 1/k^tilt. A soft voice tilts more.
const std::vector<float>& GlottalTable(bool pressed) {
  // At tilt 2.0 the second harmonic has a quarter of the first's amplitude, at 1.1 about 0.47. The
  // sines share their phases, so blending the two tables in Sing doesn't cancel harmonics.
  auto build = [](float tilt) {
    std::vector<float> t(kTable + 1);
    // Runs to kTable inclusive: the extra sample closes the period, so Lookup can read i + 1 in
    // the last cell without wrapping.
    for (int i = 0; i <= kTable; ++i) {
      const float x = kTau * static_cast<float>(i) / kTable;
      float s = 0;
      for (int k = 1; k <= kHarmonics; ++k) s += std::sin(static_cast<float>(k) * x) / std::pow(static_cast<float>(k), tilt);
      t[static_cast<size_t>(i)] = s;
    }
    Normalize(t, 1.0f);
    return t;
  };
  static const std::vector<float> soft = build(2.0f), press = build(1.1f);
  return pressed ? press : soft;
}

float Lookup(const std::vector<float>& table, float phase) {
  const float x = phase * kTable;
  // Phase must not be negative. If it reaches 1.0, x is 2048, i is capped at 2047 and t is 1,
  // which reads the closing sample instead of running past the table.
  const int i = std::min(static_cast<int>(x), kTable - 1);
  const float t = x - static_cast<float>(i);
  return Lerp(table[static_cast<size_t>(i)], table[static_cast<size_t>(i) + 1], t);
}

// One event of a score, placed by at and dur alone, so events may overlap. The scores use
// designated initializers, which C++ accepts only in declaration order, so reordering fields here
// can break them.
struct Syllable {
  float at = 0, dur = 0.2f;  // seconds
  const char* vowels = "a";  // formant keyframes spread over the syllable
  std::array<float, 6> f0{};  // pitch keyframes (Hz); unset ones are 0
  float gain = 1;             // peak level within the sound
  float breath = 0.15f;       // share of breath noise (1: whispered or a pure breath)
  float press = 0.5f;         // 0 a soft, breathy voice .. 1 a pressed, bright one
  float attack = 0.04f, release = 0.08f;
  float vibrato = 0;          // a trembling voice: depth as a share of f0
  float rough = 0;            // period-to-period irregularity (crying, anger)
  float decay = 0;            // seconds; > 0 for a sound that dies away (coughs)
  std::array<float, 5> amp{};  // loudness keyframes; unset: steady
};

float Rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

// Takes part by value because it is rescaled in place. The peak holds for this piece alone;
// overlapping pieces add up until Finish rescales the whole.
void AddAt(std::vector<float>& out, float at, std::vector<float> part, float peak) {
  Normalize(part, peak);
  const size_t start = static_cast<size_t>(std::max(0.0f, at) * kRate);
  EnsureLength(out, start + part.size());
  for (size_t i = 0; i < part.size(); ++i) out[start + i] += part[i];
}

// Renders in two passes: the first fills a voiced and a breath track, the second weighs them by
// measured loudness and shapes them. They stay apart until then because their levels are known
// only after the formants have run. The seed drives all the randomness, so adding a random draw
// changes existing sounds.
void Sing(std::vector<float>& out, const Syllable& s, uint32_t seed) {
  const int n = static_cast<int>(s.dur * kRate);
  if (n <= 0) return;
  std::vector<float> voiced(static_cast<size_t>(n)), breath(static_cast<size_t>(n));
  Rng rng{seed};
  // Two banks with the same settings, since a resonator carries its past output: sharing one would
  // mix breath into the voice.
  std::array<Resonator, 4> fv, fn;
  OnePole jitter, drift;
  jitter.Set(25.0f, kRate);
  drift.Set(2.5f, kRate);
  const auto& soft = GlottalTable(false);
  const auto& pressed = GlottalTable(true);
  float phase = 0, prevV = 0, prevN = 0, periodAmp = 1, periodStretch = 1;
  int period = 0;
  for (int i = 0; i < n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n), t = static_cast<float>(i) / kRate;
    // Refreshing the formants once in 32 samples, about 1.5 ms, saves work. It includes i = 0, so
    // the filters are set before use.
    if (i % 32 == 0) {
      const Formants fm = FormantsAt(s.vowels, u);
      for (size_t k = 0; k < 4; ++k) {
        fv[k].Set(fm.f[k], fm.bw[k], kRate);
        fn[k].Set(fm.f[k], fm.bw[k], kRate);
      }
    }
    // Smoothing leaves the noise much weaker, which the factors 30 and 90 offset. Roughness raises
    // the jitter weight alone, from 0.01 to 0.028 at rough = 0.6; drift stays the same.
    const float wobble = 1.0f + s.vibrato * std::sin(kTau * 6.5f * t) + (0.01f + 0.03f * s.rough) * 30.0f * jitter(rng.Next()) +
                         0.015f * 90.0f * drift(rng.Next());
    // The cap keeps the harmonics below half the sample rate: 16 x 650 = 10400 Hz against 11025.
    // Beyond that they would fold back as false tones.
    const float f0 = std::min(650.0f, Contour(s.f0, u) * wobble * periodStretch);
    phase += f0 / kRate;
    // One subtraction is enough, as a step is at most 650 / 22050, about 0.03. Amplitude and
    // stretch are redrawn here and then held, so they change between periods, not within one.
    if (phase >= 1.0f) {
      phase -= 1.0f;
      ++period;
      periodAmp = 1.0f + (0.05f + 0.1f * s.rough) * rng.Next();
      // At rough = 0.6 odd periods shrink to 0.76, so the pattern repeats after two periods and
      // adds a tone an octave below.
      if (period % 2) periodAmp *= 1.0f - 0.4f * s.rough;  // a rough voice alternates its periods
      periodStretch = 1.0f + 0.03f * s.rough * rng.Next();
    }
    const float src = Lerp(Lookup(soft, phase), Lookup(pressed, phase), s.press) * periodAmp;
    const float noise = rng.Next() * (phase < 0.5f ? 1.0f : 0.45f);  // breath is loudest while the folds open
    // Lip radiation lifts the highs (a first difference), then the formants.
    float v = src - 0.97f * prevV, b = noise - 0.5f * prevN;
    prevV = src;
    prevN = noise;
    for (size_t k = 0; k < 4; ++k) {
      v = fv[k](v);
      b = fn[k](b);
    }
    voiced[static_cast<size_t>(i)] = v;
    breath[static_cast<size_t>(i)] = b;
  }
  // Mix by loudness, so "breath" means the same whatever the vowel does to the levels.
  const float rv = Rms(voiced), rb = Rms(breath);
  // Dividing by the measured level makes the shares exact: breath = 0.15 gives the voice an RMS of
  // 0.85 and the noise 0.15. A silent track gets factor 0 instead of a division by zero.
  const float kv = rv > 0 ? (1.0f - s.breath) / rv : 0.0f, kb = rb > 0 ? s.breath / rb : 0.0f;
  std::vector<float> mixed(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate, u = static_cast<float>(i) / static_cast<float>(n);
    // A rise from the start times a fall towards s.dur; the 0.001 floor prevents division by zero.
    // The arguments can pass 1 mid-syllable, so this counts on Smooth holding its end value there.
    float env = Smooth(t / std::max(s.attack, 0.001f)) * Smooth((s.dur - t) / std::max(s.release, 0.001f));
    if (s.decay > 0) env *= std::exp(-t / s.decay);
    // The first key alone tells whether a curve is set, so a curve can't begin at 0.
    if (s.amp[0] > 0) env *= Contour(s.amp, u);
    mixed[static_cast<size_t>(i)] = env * (kv * voiced[static_cast<size_t>(i)] + kb * breath[static_cast<size_t>(i)]);
  }
  // Rescaling comes after the envelope, so gain is the syllable's true peak whatever press, breath
  // or amp did to the level.
  AddAt(out, s.at, std::move(mixed), s.gain);
}

// A breath: noise only, shaped by a vowel.
Syllable Breath(float at, float dur, const char* vowels, float gain) {
  // The voice is mixed out, yet f0 still matters because Sing gates the noise by phase: left
  // unset, it would pulse at about 1 Hz. A 0.28 s breath swells for 0.112 s, holds for 0.056 s and
  // fades for 0.112 s.
  return {.at = at, .dur = dur, .vowels = vowels, .f0 = {400}, .gain = gain, .breath = 1.0f, .press = 0, .attack = dur * 0.4f, .release = dur * 0.4f};
}

std::vector<float> Score(std::initializer_list<Syllable> syllables, uint32_t seed) {
  std::vector<float> out;
  // The seed grows before use: 101 gives 8020, then 15939. Inserting a syllable therefore changes
  // the noise of those after it.
  for (const auto& s : syllables) Sing(out, s, seed += 7919);
  return out;
}

// Closes a clip, and the order counts: removing DC moves the peaks, so Normalize follows it, and
// the fades come last. As the whole is rescaled here, syllable gains matter only relative to each
// other. The default tail adds 1102 samples.
void Finish(std::vector<float>& out, float peak, float tail = 0.05f) {
  EnsureLength(out, out.size() + static_cast<size_t>(tail * kRate));
  BlockDc(out, kRate);
  Normalize(out, peak);
  FadeEnds(out, kRate);
}

// ---- body noises ----

// The crinkle of a diaper: sparse clicks and a soft hiss, high-passed, in two gestures.
std::vector<float> Rustle(float dur, uint32_t seed) {
  Rng rng{seed};
  const size_t n = static_cast<size_t>(dur * kRate);
  std::vector<float> s(n);
  Svf hp, bp;
  hp.Set(2200.0f, 0.7f, kRate);
  bp.Set(4200.0f, 1.2f, kRate);
  for (size_t i = 0; i < n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n);
    // Two humps, zero at u = 0, 0.5 and 1; squaring narrows them. In a 1.6 s rustle they peak at
    // 0.4 s and 1.2 s.
    const float gesture = std::pow(std::sin(kPi * std::fmod(u * 2.0f, 1.0f)), 2.0f);
    // The gesture lowers the threshold from 1 to 0.96 at its peak, so clicks cluster there. A
    // second draw sets their size.
    const float click = rng.Next() > 1.0f - 0.04f * gesture ? rng.Next() * 4.0f : 0.0f;
    // A call advances the filter by one sample and its outputs are then read from members, so hp
    // must run before bp.
    hp(click + 0.15f * gesture * rng.Next());
    bp(hp.high);
    s[i] = (hp.high + bp.band) * (0.3f + 0.7f * gesture);
  }
  return s;
}

// Blowing a raspberry: the lips flap open many times a second, each opening a puff of breath.
std::vector<float> Raspberry(float dur, float flaps, uint32_t seed) {
  Rng rng{seed};
  const size_t n = static_cast<size_t>(dur * kRate);
  std::vector<float> s(n);
  Resonator lips1, lips2;
  OnePole soft;
  lips1.Set(700.0f, 300.0f, kRate);
  lips2.Set(1500.0f, 500.0f, kRate);
  soft.Set(2500.0f, kRate);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    phase += flaps * (1.0f + 0.1f * std::sin(kTau * 3.0f * t)) / kRate;
    phase -= std::floor(phase);
    // The lips are open for 40% of a flap, 12.5 ms of 31 ms at 32 flaps a second; in between, only
    // the filters' ringing is left.
    const float open = phase < 0.4f ? std::sin(kPi * phase / 0.4f) : 0.0f;
    const float x = open * (0.7f * rng.Next() + 0.9f * open);
    s[i] = (lips2(lips1(x)) + 0.3f * soft(x)) * Smooth(t / 0.05f) * Smooth((dur - t) / 0.1f);
  }
  return s;
}

// A lip smack: a short wet click.
std::vector<float> Smack(uint32_t seed) {
  Rng rng{seed};
  std::vector<float> s(static_cast<size_t>(0.04f * kRate));
  Svf bp;
  bp.Set(1900.0f, 2.5f, kRate);
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // A 20-sample push, about 0.9 ms, sets the filter ringing under fast-dying noise. The output's
    // own 12 ms decay leaves about 4% at the end.
    bp((i < 20 ? 1.0f : 0.0f) + rng.Next() * std::exp(-t / 0.006f));
    s[i] = bp.band * std::exp(-t / 0.012f);
  }
  return s;
}

// Chewing: a muffled, crackly burst.
std::vector<float> Munch(float dur, uint32_t seed) {
  Rng rng{seed};
  const size_t n = static_cast<size_t>(dur * kRate);
  std::vector<float> s(n);
  Svf lp;
  lp.Set(700.0f, 0.8f, kRate);
  for (size_t i = 0; i < n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n);
    const float crack = rng.Next() > 0.97f ? rng.Next() * 3.0f : 0.0f;
    lp(rng.Next() + crack);
    s[i] = lp.low * std::sin(kPi * u);
  }
  return s;
}

// A wet rattle in the throat: low noise shaken a few tens of times a second.
std::vector<float> Gurgle(float dur, uint32_t seed) {
  Rng rng{seed};
  const size_t n = static_cast<size_t>(dur * kRate);
  std::vector<float> s(n);
  Svf bp;
  bp.Set(500.0f, 1.5f, kRate);
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n);
    // The rate is redrawn at each sample, so it averages out over the 630 or so samples of a cycle
    // and stays near 35 Hz.
    phase += rng.Uniform(25.0f, 45.0f) / kRate;
    phase -= std::floor(phase);
    bp(rng.Next());
    s[i] = bp.band * (0.3f + 0.7f * std::pow(std::sin(kPi * phase), 4.0f)) * std::sin(kPi * u);
  }
  return s;
}

// A wheezy breath in: a narrow whistle over the hiss.
std::vector<float> Wheeze(float dur, uint32_t seed) {
  Rng rng{seed};
  const size_t n = static_cast<size_t>(dur * kRate);
  std::vector<float> s(n);
  Resonator w1, w2;
  Svf hiss;
  // Bandwidths of 40 and 60 Hz are narrow enough for noise to ring as a pitch; the vowels use 100
  // Hz or more.
  w1.Set(1500.0f, 40.0f, kRate);
  w2.Set(2700.0f, 60.0f, kRate);
  hiss.Set(3000.0f, 0.8f, kRate);
  for (size_t i = 0; i < n; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(n);
    const float x = rng.Next();
    hiss(x);
    s[i] = (8.0f * w1(x) + 5.0f * w2(x) + hiss.band) * std::pow(std::sin(kPi * u), 1.5f);
  }
  return s;
}

// One bubble: a ringing blip whose pitch rises as it closes.
std::vector<float> Bubble(float freq, float life) {
  std::vector<float> s(static_cast<size_t>(life * 3.0f * kRate));
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The pitch reaches 2.8 times freq after one life and 6.4 times by the end. For 1500, the
    // highest Burbujas draws, that is 9600 Hz; starting above about 1720 would pass the 11025 Hz
    // limit.
    phase += freq * (1.0f + 1.8f * t / life) / kRate;
    s[i] = std::sin(kTau * phase) * std::exp(-t / life) * Smooth(t / 0.002f);
  }
  return s;
}

// ---- the sounds ----

std::vector<float> Lloro() {
  // Start times are absolute, so lengthening a cry means moving what follows: the first ends at
  // 0.85 s, the breath runs from 0.90 to 1.18 and the next cry begins at 1.20.
  auto s = Score(
      {
          {.at = 0.00f, .dur = 0.85f, .vowels = "AAAAa", .f0 = {430, 510, 520, 470, 400}, .gain = 1.0f, .breath = 0.12f, .press = 0.85f,
           .attack = 0.06f, .release = 0.15f, .rough = 0.35f, .amp = {0.7f, 1, 1, 0.9f, 0.6f}},
          Breath(0.90f, 0.28f, "iE", 0.22f),
          {.at = 1.20f, .dur = 1.05f, .vowels = "eAAAAAa", .f0 = {450, 530, 540, 500, 420}, .gain = 1.0f, .breath = 0.12f, .press = 0.9f,
           .attack = 0.05f, .release = 0.18f, .rough = 0.4f, .amp = {0.8f, 1, 1, 0.85f, 0.6f}},
          {.at = 2.30f, .dur = 0.14f, .vowels = "aE", .f0 = {470, 440}, .gain = 0.6f, .breath = 0.2f, .press = 0.7f, .attack = 0.02f,
           .release = 0.05f, .rough = 0.3f},
          {.at = 2.48f, .dur = 0.14f, .vowels = "aE", .f0 = {460, 430}, .gain = 0.55f, .breath = 0.2f, .press = 0.7f, .attack = 0.02f,
           .release = 0.05f, .rough = 0.3f},
          Breath(2.68f, 0.30f, "iE", 0.25f),
          {.at = 3.05f, .dur = 0.95f, .vowels = "AAAaE", .f0 = {440, 500, 480, 410, 360}, .gain = 0.95f, .breath = 0.15f, .press = 0.85f,
           .attack = 0.05f, .release = 0.3f, .rough = 0.35f, .amp = {0.8f, 1, 0.9f, 0.7f, 0.4f}},
      },
      101);
  Finish(s, 0.9f);
  return s;
}

std::vector<float> Caricias() {
  auto s = Score(
      {
          {.at = 0.05f, .dur = 0.55f, .vowels = "uuoo", .f0 = {390, 440, 420}, .gain = 0.8f, .breath = 0.3f, .press = 0.15f, .attack = 0.1f,
           .release = 0.2f},
          {.at = 0.70f, .dur = 0.75f, .vowels = "aaoouu", .f0 = {420, 470, 450, 380}, .gain = 0.9f, .breath = 0.3f, .press = 0.2f,
           .attack = 0.08f, .release = 0.3f, .vibrato = 0.01f},
          {.at = 1.55f, .dur = 0.40f, .vowels = "mm", .f0 = {400, 380}, .gain = 0.45f, .breath = 0.15f, .press = 0.1f, .attack = 0.06f,
           .release = 0.2f},
      },
      202);
  // The peak sets this clip's level against the others: 0.7 here, 0.9 for Lloro.
  Finish(s, 0.7f);
  return s;
}

std::vector<float> Panial() {
  auto s = Score(
      {
          {.at = 0.30f, .dur = 0.90f, .vowels = "aaaoo", .f0 = {470, 430, 380, 360}, .gain = 0.8f, .breath = 0.35f, .press = 0.25f,
           .attack = 0.12f, .release = 0.35f},
          {.at = 1.30f, .dur = 0.30f, .vowels = "eii", .f0 = {440, 500, 470}, .gain = 0.7f, .breath = 0.25f, .press = 0.4f,
           .attack = 0.03f, .release = 0.1f},
          {.at = 1.70f, .dur = 0.12f, .vowels = "ii", .f0 = {500, 470}, .gain = 0.5f, .breath = 0.3f, .press = 0.4f, .attack = 0.01f,
           .release = 0.04f},
      },
      303);
  // AddAt scales the rustle to 0.25, so levels inside Rustle shape it without setting its
  // loudness. It goes in before Finish, which normalizes the mix.
  AddAt(s, 0.0f, Rustle(1.6f, 31), 0.25f);
  Finish(s, 0.75f);
  return s;
}

// A run of "h-hi" syllables, quicker and lower as the giggle runs out.
void Giggles(std::vector<float>& s, float at, int count, float fromHz, float toHz, float gain, uint32_t seed) {
  static const char* const kVowels[] = {"ii", "ee", "ia", "aa"};
  for (int k = 0; k < count; ++k) {
    // Pitch moves in even steps: seven from 520 to 440 fall by about 13.3 Hz a time. A single
    // giggle takes fromHz, avoiding a division by zero.
    const float p = Lerp(fromHz, toHz, count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 0.0f);
    // Counted from t, the breath covers 0 to 0.05 s and the voice 0.03 to 0.12, so they overlap by
    // 20 ms and leave 25 ms of silence before the next start.
    const float t = at + 0.145f * static_cast<float>(k);
    Sing(s, Breath(t, 0.05f, kVowels[k % 4], 0.3f * gain), seed + static_cast<uint32_t>(k) * 13);
    Sing(s,
         {.at = t + 0.03f, .dur = 0.09f, .vowels = kVowels[k % 4], .f0 = {p + 20, p - 15}, .gain = gain, .breath = 0.3f, .press = 0.55f,
          .attack = 0.01f, .release = 0.035f},
         seed + static_cast<uint32_t>(k) * 17);
  }
}

std::vector<float> Cosquillas() {
  std::vector<float> s;
  // The seventh giggle ends at about 1.01 s, just ahead of the breath at 1.05, which is over by
  // 1.27, before the second run.
  Giggles(s, 0.02f, 7, 520, 440, 1.0f, 404);
  Sing(s, Breath(1.05f, 0.22f, "ii", 0.35f), 405);
  Giggles(s, 1.30f, 3, 500, 460, 0.85f, 406);
  Finish(s, 0.8f);
  return s;
}

std::vector<float> Susto() {
  // The first two overlap: a whispered gasp with a short voiced squeak inside it from 0.05 to 0.17
  // s. Later, vibrato 0.025 at 470 Hz sways the pitch by about 12 Hz.
  auto s = Score(
      {
          {.at = 0.00f, .dur = 0.22f, .vowels = "AA", .f0 = {500}, .gain = 0.55f, .breath = 1.0f, .press = 0, .attack = 0.015f, .release = 0.06f},
          {.at = 0.05f, .dur = 0.12f, .vowels = "Aa", .f0 = {520, 560}, .gain = 0.5f, .breath = 0.4f, .press = 0.6f, .attack = 0.01f,
           .release = 0.04f},
          {.at = 0.55f, .dur = 0.30f, .vowels = "uuo", .f0 = {470, 440}, .gain = 0.7f, .breath = 0.3f, .press = 0.45f, .attack = 0.04f,
           .release = 0.08f, .vibrato = 0.025f},
          {.at = 0.95f, .dur = 0.80f, .vowels = "uuooa", .f0 = {480, 460, 420, 370}, .gain = 0.8f, .breath = 0.3f, .press = 0.5f,
           .attack = 0.05f, .release = 0.3f, .vibrato = 0.03f, .rough = 0.15f},
      },
      505);
  Finish(s, 0.8f);
  return s;
}

std::vector<float> Burla() {
  std::vector<float> s;
  AddAt(s, 0.0f, Raspberry(0.85f, 32.0f, 51), 1.0f);
  // Pairs of start time in seconds and first pitch in Hz.
  const float heh[][2] = {{1.00f, 460}, {1.17f, 470}};
  for (const auto& h : heh) {
    Sing(s, Breath(h[0], 0.05f, "ee", 0.25f), 52);
    Sing(s,
         {.at = h[0] + 0.03f, .dur = 0.11f, .vowels = "ee", .f0 = {h[1], h[1] - 30}, .gain = 0.75f, .breath = 0.25f, .press = 0.55f,
          .attack = 0.01f, .release = 0.04f},
         53);
  }
  Sing(s, Breath(1.36f, 0.06f, "ii", 0.25f), 54);
  Sing(s,
       {.at = 1.40f, .dur = 0.32f, .vowels = "eii", .f0 = {480, 540, 500}, .gain = 0.85f, .breath = 0.2f, .press = 0.6f, .attack = 0.02f,
        .release = 0.12f},
       55);
  Finish(s, 0.8f);
  return s;
}

std::vector<float> Encabronado() {
  // With press = 1 the source is the pressed table alone. "nnEE" has three gaps: the nasal holds
  // for a third, glides for a third and ends on the vowel.
  auto s = Score(
      {
          {.at = 0.00f, .dur = 0.70f, .vowels = "AAAaa", .f0 = {480, 470, 430, 380}, .gain = 1.0f, .breath = 0.1f, .press = 1.0f,
           .attack = 0.03f, .release = 0.12f, .rough = 0.6f, .amp = {1, 1, 0.9f, 0.6f}},
          {.at = 0.85f, .dur = 0.35f, .vowels = "nnEE", .f0 = {400, 380, 360}, .gain = 0.8f, .breath = 0.1f, .press = 0.9f, .attack = 0.02f,
           .release = 0.1f, .rough = 0.7f},
          {.at = 1.30f, .dur = 0.30f, .vowels = "AAa", .f0 = {470, 420}, .gain = 0.9f, .breath = 0.1f, .press = 1.0f, .attack = 0.02f,
           .release = 0.1f, .rough = 0.6f},
      },
      606);
  Finish(s, 0.9f);
  return s;
}

std::vector<float> Saturado() {
  // Ten letters make nine gaps, so the nasal holds for about 0.28 s and has opened to 'a' by 0.42
  // s into the syllable.
  auto s = Score(
      {
          {.at = 0.05f, .dur = 1.25f, .vowels = "nnnaaaaaaa", .f0 = {430, 460, 410, 470, 380}, .gain = 1.0f, .breath = 0.15f, .press = 0.7f,
           .attack = 0.08f, .release = 0.25f, .rough = 0.1f},
          {.at = 1.45f, .dur = 0.55f, .vowels = "aao", .f0 = {380, 350}, .gain = 0.35f, .breath = 0.9f, .press = 0.1f, .attack = 0.1f,
           .release = 0.3f},
      },
      707);
  Finish(s, 0.8f);
  return s;
}

std::vector<float> Normal() {
  // A faint "m" runs 10 ms into the "b" that follows, as a murmur behind closed lips. The 12 ms
  // attack keeps the glide out of 'b' audible; a slow one would hide it.
  auto s = Score(
      {
          {.at = 0.05f, .dur = 0.07f, .vowels = "m", .f0 = {390}, .gain = 0.15f, .breath = 0.05f, .press = 0.2f, .attack = 0.02f, .release = 0.01f},
          {.at = 0.11f, .dur = 0.24f, .vowels = "baaaa", .f0 = {400, 420, 400}, .gain = 0.9f, .breath = 0.15f, .press = 0.4f, .attack = 0.012f,
           .release = 0.07f},
          {.at = 0.42f, .dur = 0.07f, .vowels = "m", .f0 = {400}, .gain = 0.15f, .breath = 0.05f, .press = 0.2f, .attack = 0.02f, .release = 0.01f},
          {.at = 0.48f, .dur = 0.26f, .vowels = "baaaa", .f0 = {410, 390}, .gain = 0.85f, .breath = 0.15f, .press = 0.4f, .attack = 0.012f,
           .release = 0.08f},
          {.at = 0.85f, .dur = 0.35f, .vowels = "daaaa", .f0 = {400, 430, 480}, .gain = 0.9f, .breath = 0.15f, .press = 0.45f, .attack = 0.012f,
           .release = 0.1f},
          {.at = 1.35f, .dur = 0.20f, .vowels = "ee", .f0 = {450, 420}, .gain = 0.6f, .breath = 0.2f, .press = 0.35f, .attack = 0.03f,
           .release = 0.08f},
      },
      808);
  Finish(s, 0.75f);
  return s;
}

std::vector<float> Volando() {
  // Six pitch keys fill f0 completely. The highest, 560, is the fourth, so it comes at 3/5 of the
  // syllable, about 0.81 s into the clip.
  auto s = Score(
      {
          {.at = 0.03f, .dur = 1.30f, .vowels = "uuiiiiiiiiii", .f0 = {380, 450, 540, 560, 500, 440}, .gain = 1.0f, .breath = 0.15f,
           .press = 0.6f, .attack = 0.06f, .release = 0.3f, .vibrato = 0.008f},
      },
      909);
  Giggles(s, 1.42f, 2, 500, 470, 0.7f, 910);
  Finish(s, 0.85f);
  return s;
}

std::vector<float> Burbujas() {
  Rng rng{1111};
  std::vector<float> s;
  for (int k = 0; k < 16; ++k) {
    // Starts lie about 72 ms apart and the random shift is at most 50 ms, so bubbles keep their
    // order but lose their even spacing.
    const float at = 0.02f + 1.15f * static_cast<float>(k) / 16.0f + rng.Uniform(0.0f, 0.05f);
    AddAt(s, at, Bubble(rng.Uniform(450.0f, 1500.0f), rng.Uniform(0.012f, 0.035f)), rng.Uniform(0.4f, 1.0f));
  }
  Finish(s, 0.7f);
  return s;
}

// 11025 zeros; with no peak to scale, it skips Finish.
std::vector<float> Mudo() { return std::vector<float>(static_cast<size_t>(0.5f * kRate), 0.0f); }

std::vector<float> Bahido() {
  // The breath in overlaps the voiced yawn by 50 ms, so no gap opens between them. The closing hum
  // starts at 2.25 s, where the yawn ends.
  auto s = Score(
      {
          {.at = 0.00f, .dur = 0.90f, .vowels = "aaAA", .f0 = {360, 400, 430}, .gain = 0.55f, .breath = 0.8f, .press = 0.15f, .attack = 0.25f,
           .release = 0.1f},
          {.at = 0.85f, .dur = 1.40f, .vowels = "AAaaaooouu", .f0 = {480, 470, 430, 380, 350}, .gain = 1.0f, .breath = 0.4f, .press = 0.3f,
           .attack = 0.05f, .release = 0.45f, .amp = {1, 1, 0.8f, 0.5f, 0.3f}},
          {.at = 2.25f, .dur = 0.30f, .vowels = "mm", .f0 = {350, 340}, .gain = 0.25f, .breath = 0.2f, .press = 0.1f, .attack = 0.05f,
           .release = 0.15f},
      },
      1212);
  Finish(s, 0.75f);
  return s;
}

// A cough: an explosive burst, then a rough, breathy "eh" that dies away.
void Cough(std::vector<float>& s, float at, float gain, const char* vowels, float hz, float length, uint32_t seed) {
  // Two decay times fit into 0.06 s, so the burst falls to about 14%; the voiced part enters
  // halfway through it.
  Sing(s, {.at = at, .dur = 0.06f, .vowels = vowels, .f0 = {hz}, .gain = gain, .breath = 1.0f, .press = 0, .attack = 0.002f,
           .release = 0.02f, .decay = 0.03f},
       seed);
  // Tying decay to length gives short and long coughs the same shape, down to about 11% at the
  // end. hz must exceed 50, or the second pitch key counts as unset.
  Sing(s, {.at = at + 0.03f, .dur = length, .vowels = vowels, .f0 = {hz, hz - 50}, .gain = 0.75f * gain, .breath = 0.7f, .press = 0.9f,
           .attack = 0.005f, .release = 0.05f, .rough = 0.6f, .decay = length * 0.45f},
       seed + 1);
}

std::vector<float> Tos1() {
  std::vector<float> s;
  Cough(s, 0.02f, 1.0f, "Ea", 430, 0.18f, 1313);
  Finish(s, 0.85f, 0.15f);
  return s;
}

std::vector<float> Tos2() {
  std::vector<float> s;
  Cough(s, 0.02f, 1.0f, "oE", 400, 0.24f, 1414);
  // Starts 40 ms into the cough and ends at 0.28 s, just before the cough does at 0.29, so the
  // rattle sounds as part of it.
  AddAt(s, 0.06f, Gurgle(0.22f, 141), 0.35f);
  Cough(s, 0.38f, 0.9f, "oE", 390, 0.26f, 1415);
  AddAt(s, 0.42f, Gurgle(0.25f, 142), 0.35f);
  Sing(s, {.at = 0.72f, .dur = 0.18f, .vowels = "Eu", .f0 = {370, 350}, .gain = 0.3f, .breath = 0.5f, .press = 0.4f, .attack = 0.02f,
           .release = 0.08f},
       1416);
  Finish(s, 0.85f);
  return s;
}

std::vector<float> Tos3() {
  std::vector<float> s;
  const float at[] = {0.02f, 0.34f, 0.63f}, gain[] = {1.0f, 0.85f, 0.7f};
  for (int k = 0; k < 3; ++k) {
    Cough(s, at[k], gain[k], "uo", 380, 0.22f, 1515 + static_cast<uint32_t>(k) * 5);
    // Scaling by the cough's gain keeps the rattle in proportion as the coughs weaken.
    AddAt(s, at[k] + 0.02f, Gurgle(0.18f, 151 + static_cast<uint32_t>(k)), 0.3f * gain[k]);
  }
  AddAt(s, 0.98f, Wheeze(0.55f, 153), 0.35f);
  Finish(s, 0.85f);
  return s;
}

std::vector<float> DedoArriba() {
  auto s = Score(
      {
          {.at = 0.03f, .dur = 0.55f, .vowels = "iiAAAAAeii", .f0 = {420, 500, 540, 520, 460}, .gain = 1.0f, .breath = 0.12f, .press = 0.65f,
           .attack = 0.04f, .release = 0.15f},
      },
      1616);
  Giggles(s, 0.66f, 2, 500, 470, 0.6f, 1617);
  Finish(s, 0.85f);
  return s;
}

std::vector<float> NoQuieroJugar() {
  // Nine letters make eight gaps, so 'n' holds for 0.25 s. The pitch climbs twice, to 460 and to
  // 470, before it falls.
  auto s = Score(
      {
          {.at = 0.05f, .dur = 1.00f, .vowels = "nnnuuoooo", .f0 = {420, 460, 440, 470, 400}, .gain = 1.0f, .breath = 0.15f, .press = 0.75f,
           .attack = 0.06f, .release = 0.2f, .vibrato = 0.015f, .rough = 0.1f},
          {.at = 1.20f, .dur = 0.20f, .vowels = "nnEE", .f0 = {460, 430}, .gain = 0.75f, .breath = 0.15f, .press = 0.6f, .attack = 0.02f,
           .release = 0.05f},
          {.at = 1.47f, .dur = 0.30f, .vowels = "EEE", .f0 = {390, 360}, .gain = 0.7f, .breath = 0.2f, .press = 0.55f, .attack = 0.015f,
           .release = 0.12f},
      },
      1717);
  Finish(s, 0.8f);
  return s;
}

std::vector<float> Comer() {
  auto s = Score(
      {
          {.at = 0.03f, .dur = 0.70f, .vowels = "mmmm", .f0 = {380, 430, 400}, .gain = 0.7f, .breath = 0.1f, .press = 0.3f, .attack = 0.1f,
           .release = 0.15f},
          {.at = 1.72f, .dur = 0.16f, .vowels = "mm", .f0 = {420, 440}, .gain = 0.55f, .breath = 0.1f, .press = 0.3f, .attack = 0.03f,
           .release = 0.05f},
          {.at = 1.94f, .dur = 0.22f, .vowels = "mm", .f0 = {440, 400}, .gain = 0.6f, .breath = 0.1f, .press = 0.3f, .attack = 0.03f,
           .release = 0.1f},
      },
      1818);
  // The score leaves 0.73 to 1.72 s free for these. The munches start at 0.85, 1.12 and 1.39 s,
  // and the last smack falls inside the third.
  const float smacks[] = {0.80f, 0.98f, 1.25f, 1.46f};
  for (size_t k = 0; k < std::size(smacks); ++k) AddAt(s, smacks[k], Smack(181 + static_cast<uint32_t>(k)), 0.8f);
  for (int k = 0; k < 3; ++k) AddAt(s, 0.85f + 0.27f * static_cast<float>(k), Munch(0.12f, 185 + static_cast<uint32_t>(k)), 0.3f);
  Finish(s, 0.75f);
  return s;
}

// Ties clip names to the functions that render them. The rate has to stay kRate, since the
// generators compute their times and pitches with it.
constexpr Recipe kVoice[] = {
    {"voz/lloro", SynthFamily::Voice, kRate, &Lloro},
    {"voz/caricias", SynthFamily::Voice, kRate, &Caricias},
    {"voz/panial", SynthFamily::Voice, kRate, &Panial},
    {"voz/cosquillas", SynthFamily::Voice, kRate, &Cosquillas},
    {"voz/susto", SynthFamily::Voice, kRate, &Susto},
    {"voz/burla", SynthFamily::Voice, kRate, &Burla},
    {"voz/encabronado", SynthFamily::Voice, kRate, &Encabronado},
    {"voz/saturado", SynthFamily::Voice, kRate, &Saturado},
    {"voz/normal", SynthFamily::Voice, kRate, &Normal},
    {"voz/volando", SynthFamily::Voice, kRate, &Volando},
    {"voz/burbujas", SynthFamily::Effect, kRate, &Burbujas},
    {"voz/mudo", SynthFamily::Voice, kRate, &Mudo},
    {"voz/bahido", SynthFamily::Voice, kRate, &Bahido},
    {"voz/tos1", SynthFamily::Voice, kRate, &Tos1},
    {"voz/tos2", SynthFamily::Voice, kRate, &Tos2},
    {"voz/tos3", SynthFamily::Voice, kRate, &Tos3},
    {"voz/dedoarriba", SynthFamily::Voice, kRate, &DedoArriba},
    {"voz/noquierojugar", SynthFamily::Voice, kRate, &NoQuieroJugar},
    {"voz/comer", SynthFamily::Voice, kRate, &Comer},
};

}  // namespace

// The span points at a static array, so it stays valid until the program ends.
std::span<const Recipe> VoiceRecipes() { return kVoice; }

}  // namespace mimbelu::synth
