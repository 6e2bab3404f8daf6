#pragma once
// The small parts every synthesized sound is built from: seeded noise, resonators, damped
// partials, a reverb and the final tidying of a clip. Kept inline and cheap: the clips are
// made when first loaded, in Debug builds too.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace mimbelu::synth {

constexpr float kPi = 3.14159265f;
constexpr float kTau = 6.28318531f;

// Deterministic noise: the same seed gives the same clip every time.
struct Rng {
  uint32_t s = 1;
  float Next() {  // -1..1
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1 << 23) - 1.0f;
  }
  float Uniform(float lo, float hi) { return lo + (hi - lo) * 0.5f * (Next() + 1.0f); }
};

inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
inline float MidiHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// Two-pole resonator with unity gain at DC: a formant in a cascade.
struct Resonator {
  float a = 1, b = 0, c = 0, y1 = 0, y2 = 0;
  void Set(float freq, float bandwidth, float rate) {
    const float r = std::exp(-kPi * bandwidth / rate);
    c = -r * r;
    b = 2.0f * r * std::cos(kTau * freq / rate);
    a = 1.0f - b - c;
  }
  float operator()(float x) {
    const float y = a * x + b * y1 + c * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// State-variable filter (trapezoidal form): stable at any setting, so it can sweep.
struct Svf {
  float g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
  float low = 0, band = 0, high = 0;
  void Set(float freq, float q, float rate) {
    g = std::tan(kPi * std::min(freq, 0.45f * rate) / rate);
    k = 1.0f / q;
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void operator()(float x) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
  }
};

struct OnePole {
  float a = 0, y = 0;
  void Set(float cutoff, float rate) { a = 1.0f - std::exp(-kTau * cutoff / rate); }
  float operator()(float x) { return y += a * (x - y); }
};

// A sinusoid that dies away exponentially, made by turning a phasor: exact, and no sin() per
// sample. `decay` is the time to fall by 1/e (0: never).
struct Partial {
  float re = 0, im = 0, cr = 1, ci = 0;
  void Start(float freq, float decay, float amp, float rate, float phase = 0) {
    const float r = decay > 0 ? std::exp(-1.0f / (decay * rate)) : 1.0f;
    cr = r * std::cos(kTau * freq / rate);
    ci = r * std::sin(kTau * freq / rate);
    re = amp * std::cos(phase);
    im = amp * std::sin(phase);
  }
  float Next() {
    const float nr = re * cr - im * ci;
    im = re * ci + im * cr;
    re = nr;
    return im;
  }
};

// A small Schroeder reverb (four damped combs, two all-passes), mono.
class Reverb {
public:
  explicit Reverb(float rate, float feedback = 0.82f, float damp = 0.3f) : feedback_(feedback), damp_(damp) {
    const float scale = rate / 44100.0f;
    for (int len : {1116, 1188, 1277, 1356}) combs_.push_back({std::vector<float>(static_cast<size_t>(len * scale) + 1)});
    for (int len : {556, 441}) passes_.push_back({std::vector<float>(static_cast<size_t>(len * scale) + 1)});
  }
  float operator()(float x) {
    float out = 0;
    for (auto& c : combs_) {
      float& slot = c.buf[c.at];
      const float y = slot;
      c.store = y + (c.store - y) * damp_;
      slot = x * 0.25f + c.store * feedback_;
      if (++c.at == c.buf.size()) c.at = 0;
      out += y;
    }
    for (auto& p : passes_) {
      float& slot = p.buf[p.at];
      const float y = slot - out;
      slot = out + slot * 0.5f;
      if (++p.at == p.buf.size()) p.at = 0;
      out = y;
    }
    return out;
  }

private:
  struct Line {
    std::vector<float> buf;
    size_t at = 0;
    float store = 0;
  };
  std::vector<Line> combs_, passes_;
  float feedback_, damp_;
};

inline float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

// Scales to the given peak (a silent buffer stays silent).
inline void Normalize(std::vector<float>& s, float peak) {
  const float p = Peak(s);
  if (p <= 0) return;
  const float k = peak / p;
  for (float& v : s) v *= k;
}

// Takes out any DC offset with a gentle high-pass (one-shot clips; loops subtract their mean).
inline void BlockDc(std::vector<float>& s, float rate) {
  const float r = std::exp(-kTau * 20.0f / rate);
  float x1 = 0, y1 = 0;
  for (float& v : s) {
    const float y = v - x1 + r * y1;
    x1 = v;
    y1 = y;
    v = y;
  }
}

// Short fades at both ends so a one-shot never starts or stops with a click.
inline void FadeEnds(std::vector<float>& s, float rate, float seconds = 0.004f) {
  const size_t n = std::min(s.size() / 2, static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

inline void EnsureLength(std::vector<float>& s, size_t n) {
  if (s.size() < n) s.resize(n, 0.0f);
}

}  // namespace mimbelu::synth
