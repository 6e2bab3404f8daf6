#include "engine/audio/SynthClips.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

constexpr int kRate = 22050;
constexpr float kTau = 6.2831853f;

// Deterministic noise in -1..1.
struct Noise {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1 << 23) - 1.0f;
  }
};

std::shared_ptr<AudioClip> Render(const std::string& name, float seconds, const std::function<float(float t, float u)>& f) {
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    s[static_cast<size_t>(i)] = std::clamp(f(t, t / seconds), -1.0f, 1.0f);
  }
  return AudioClip::FromSamples(name, kRate, 1, std::move(s));
}

float Envelope(float u, float attack, float release) {
  const float a = u < attack ? u / attack : 1.0f;
  const float r = u > 1.0f - release ? (1.0f - u) / release : 1.0f;
  return a * r;
}

std::shared_ptr<AudioClip> Make(const std::string& name) {
  if (name == "lloro") {
    // Two wailing breaths: a voice-like buzz gliding up and down.
    float phase = 0;
    return Render(name, 1.4f, [phase](float t, float u) mutable {
      const float breath = std::fmod(t, 0.7f) / 0.7f;
      const float pitch = 420.0f + 160.0f * std::sin(breath * 3.14159f) + 15.0f * std::sin(t * kTau * 6);
      phase += pitch / kRate;
      const float buzz = std::sin(kTau * phase) + 0.5f * std::sin(2 * kTau * phase) + 0.25f * std::sin(3 * kTau * phase);
      return 0.3f * buzz * Envelope(breath, 0.15f, 0.3f) * Envelope(u, 0.02f, 0.05f);
    });
  }
  if (name == "risa") {
    float phase = 0;
    return Render(name, 0.9f, [phase](float t, float u) mutable {
      const float beat = std::fmod(t, 0.15f) / 0.15f;
      const float pitch = 600.0f - 150.0f * u + 80.0f * (1 - beat);
      phase += pitch / kRate;
      return 0.35f * std::sin(kTau * phase) * Envelope(beat, 0.1f, 0.6f) * Envelope(u, 0.01f, 0.2f);
    });
  }
  if (name == "boton" || name == "pop") {
    const float f0 = name == "boton" ? 1200.0f : 500.0f;
    return Render(name, 0.08f, [f0](float t, float u) { return 0.5f * std::sin(kTau * f0 * (1 - 0.5f * u) * t) * (1 - u) * (1 - u); });
  }
  if (name == "panel") {
    Noise n{11};
    float low = 0;
    return Render(name, 0.35f, [n, low](float, float u) mutable {
      low += (n.Next() - low) * (0.05f + 0.3f * u);  // a filter opening up: a swoosh
      return 0.6f * low * Envelope(u, 0.3f, 0.5f);
    });
  }
  if (name == "estrella") {
    return Render(name, 0.6f, [](float t, float u) {
      const float a = std::sin(kTau * 1318.5f * t) + 0.6f * std::sin(kTau * 1975.5f * t) + 0.3f * std::sin(kTau * 2637.0f * t);
      return 0.25f * a * std::exp(-5.0f * u) * Envelope(u, 0.01f, 0.1f);
    });
  }
  if (name == "burbujas") {
    return Render(name, 1.0f, [](float t, float) {
      const float k = std::fmod(t * 9.0f, 1.0f);
      return 0.3f * std::sin(kTau * (300.0f + 900.0f * k) * t) * (1 - k);
    });
  }
  if (name == "tos") {
    Noise n{5};
    return Render(name, 0.3f, [n](float t, float u) mutable {
      return 0.5f * (0.7f * n.Next() + 0.3f * std::sin(kTau * 180 * t)) * std::exp(-8.0f * u) * Envelope(u, 0.03f, 0.1f);
    });
  }
  if (name == "musica") {
    // A gentle lullaby loop: melody over a bass note, eight bars at 96 beats a minute.
    static const int melody[] = {0, 4, 7, 4, 5, 9, 7, 4, 2, 5, 9, 5, 4, 7, 12, 7, 0, 4, 7, 4, 5, 9, 7, 5, 4, 2, 7, 2, 0, 4, 0, -1};
    static const int bass[] = {-12, -7, -10, -5, -12, -7, -10, -12};
    const float beat = 60.0f / 96.0f;
    const float seconds = beat * 32;
    return Render(name, seconds, [beat](float t, float) {
      const int b = static_cast<int>(t / beat);
      const float local = std::fmod(t, beat) / beat;
      const int note = melody[b % 32];
      float s = 0;
      if (note >= 0) {
        const float f = 392.0f * std::pow(2.0f, note / 12.0f);
        s += 0.18f * (std::sin(kTau * f * t) + 0.3f * std::sin(2 * kTau * f * t)) * std::exp(-2.5f * local);
      }
      const float fb = 392.0f * std::pow(2.0f, bass[(b / 4) % 8] / 12.0f) / 2;
      s += 0.12f * std::sin(kTau * fb * t);
      return s;
    });
  }
  Log::Warning(fmt::format("audio/synth/{}: no such sound; a beep instead", name));
  return Render(name, 0.2f, [](float t, float u) { return 0.3f * std::sin(kTau * 880 * t) * (1 - u); });
}

const bool kSynthGenerators = [] {
  for (const char* n : {"lloro", "risa", "boton", "pop", "panel", "estrella", "burbujas", "tos", "musica"}) {
    const std::string name = n;
    Resources::RegisterGenerator("audio/synth/" + name, [name](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
      auto c = Make(name);
      c->path = a.path;
      return c;
    });
  }
  return true;
}();

}  // namespace

std::shared_ptr<AudioClip> SynthesizeClip(const std::string& name) { return Make(name); }

}  // namespace mimbelu
