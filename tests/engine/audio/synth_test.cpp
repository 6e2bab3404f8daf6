// Synthesized clips: every named sound loads by path, has sound in it, stays in range and is
// the same every time; the baby's voice clips are distinct and pitched like a baby; the music
// pieces are long loops without a click; an unknown name is a warned beep a test can tell apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

// The sound names the baby's voice answers to, each with the clip "voz/<name>"; `voiced` ones
// must have stretches where a pitch can be heard.
struct VoiceCase {
  const char* name;
  bool voiced;
};
constexpr VoiceCase kVoices[] = {
    {"lloro", true},       {"caricias", true},    {"panial", true}, {"cosquillas", true}, {"susto", true},
    {"burla", true},       {"encabronado", true}, {"saturado", true}, {"normal", true},   {"volando", true},
    {"burbujas", false},   {"mudo", false},       {"bahido", true}, {"tos1", false},      {"tos2", false},
    {"tos3", false},       {"dedoarriba", true},  {"noquierojugar", true}, {"comer", true},
};

std::shared_ptr<AudioClip> LoadSynth(std::string_view name) {
  return Resources::Load<AudioClip>(std::string(kSynthPathPrefix) + std::string(name));
}

float PeakOf(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

double MeanOf(const std::vector<float>& s) {
  return s.empty() ? 0.0 : std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
}

// Mean power spectrum (Hann frames of 1024) summed into 24 bands spaced evenly in log frequency
// between 100 Hz and 8 kHz, in dB relative to the loudest band.
std::vector<double> BandSpectrum(const AudioClip& c) {
  constexpr size_t kN = 1024;
  std::vector<double> bands(24, 1e-12);
  for (size_t at = 0; at + kN <= c.data.size(); at += kN / 2) {
    std::vector<std::complex<double>> x(kN);
    for (size_t i = 0; i < kN; ++i) x[i] = c.data[at + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kN));
    for (size_t i = 1, j = 0; i < kN; ++i) {  // an in-place radix-2 FFT
      size_t bit = kN >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= kN; len <<= 1) {
      const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
      for (size_t i = 0; i < kN; i += len) {
        std::complex<double> wk = 1;
        for (size_t k = 0; k < len / 2; ++k, wk *= w) {
          const auto u = x[i + k], v = x[i + k + len / 2] * wk;
          x[i + k] = u + v;
          x[i + k + len / 2] = u - v;
        }
      }
    }
    for (size_t k = 1; k < kN / 2; ++k) {
      const double hz = static_cast<double>(k) * c.frequency / kN;
      if (hz < 100 || hz >= 8000) continue;
      const auto band = static_cast<size_t>(24 * std::log(hz / 100) / std::log(80.0));
      bands[std::min<size_t>(band, 23)] += std::norm(x[k]);
    }
  }
  const double top = *std::max_element(bands.begin(), bands.end());
  for (double& b : bands) b = 10 * std::log10(b / top);
  return bands;
}

// The pitch of a frame by the YIN method (cumulative mean normalised difference); 0 when the
// frame has no clear period between 150 and 800 Hz.
float FramePitch(const float* x, size_t n, int rate) {
  const size_t minLag = static_cast<size_t>(rate / 800), maxLag = static_cast<size_t>(rate / 150);
  const size_t w = n - maxLag;
  std::vector<double> d(maxLag + 1, 0.0);
  for (size_t lag = 1; lag <= maxLag; ++lag)
    for (size_t i = 0; i < w; ++i) d[lag] += (x[i] - x[i + lag]) * (x[i] - x[i + lag]);
  double running = 0;
  for (size_t lag = 1; lag <= maxLag; ++lag) {
    running += d[lag];
    d[lag] = running > 0 ? d[lag] * static_cast<double>(lag) / running : 1.0;
  }
  for (size_t lag = minLag; lag < maxLag; ++lag) {
    if (d[lag] >= 0.2) continue;
    while (lag + 1 < maxLag && d[lag + 1] < d[lag]) ++lag;
    return static_cast<float>(rate) / static_cast<float>(lag);
  }
  return 0.0f;
}

// Pitches of the frames loud enough to count (a tenth of the loudest frame's level or more).
std::vector<float> VoicedPitches(const AudioClip& c) {
  constexpr size_t kFrame = 1024, kHop = 512;
  std::vector<float> rms;
  for (size_t at = 0; at + kFrame <= c.data.size(); at += kHop) {
    double sum = 0;
    for (size_t i = 0; i < kFrame; ++i) sum += c.data[at + i] * c.data[at + i];
    rms.push_back(static_cast<float>(std::sqrt(sum / kFrame)));
  }
  const float loudest = rms.empty() ? 0.0f : *std::max_element(rms.begin(), rms.end());
  std::vector<float> pitches;
  for (size_t f = 0; f < rms.size(); ++f)
    if (loudest > 0 && rms[f] >= 0.1f * loudest)
      if (const float p = FramePitch(&c.data[f * kHop], kFrame, c.frequency); p > 0) pitches.push_back(p);
  return pitches;
}

TEST(SynthClipsTest, EveryGameSoundLoadsByPathWithAudibleInRangeSamples) {
  for (const char* name : {"lloro", "risa", "boton", "pop", "panel", "estrella", "burbujas", "tos", "musica"}) {
    auto clip = Resources::Load<AudioClip>(std::string("audio/synth/") + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.05f) << name;
    float peak = 0;
    for (float s : clip->data) {
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_EQ(SynthesizeClip(name)->data, clip->data) << name;  // deterministic
  }
  EXPECT_GT(Resources::Load<AudioClip>("audio/synth/musica")->length(), 10.0f);  // a loop, not a jingle
}

TEST(SynthClipsTest, EveryListedNameIsARealCleanClip) {
  std::map<std::string, SynthFamily> families;
  for (const auto& info : SynthClipNames()) {
    const std::string name(info.name);
    SCOPED_TRACE(name);
    EXPECT_TRUE(families.emplace(name, info.family).second) << "listed twice";
    EXPECT_TRUE(IsSynthClip(name));
    auto clip = LoadSynth(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    EXPECT_NE(clip->name, kSynthFallbackName);
    ASSERT_GT(clip->samples(), 0);
    EXPECT_TRUE(std::all_of(clip->data.begin(), clip->data.end(), [](float s) { return std::isfinite(s); }));
    const float peak = PeakOf(clip->data);
    EXPECT_LT(peak, 0.99f) << "clips";
    if (name == "voz/mudo") {
      EXPECT_EQ(peak, 0.0f) << "silence is silent";
    } else {
      EXPECT_GT(peak, 0.1f) << "too quiet to be heard";
    }
    EXPECT_LT(std::abs(MeanOf(clip->data)), 1e-3) << "a DC offset";
    if (!info.aliasOf.empty()) {
      EXPECT_EQ(clip->data, LoadSynth(info.aliasOf)->data) << "an alias sounds like its clip";
    }
  }
  for (const auto& v : kVoices) EXPECT_TRUE(families.count(std::string("voz/") + v.name)) << v.name;
  for (const char* ui : {"boton", "avancenivel", "abrirpanel", "cerrarpanel", "incrementovidas", "incrementoestrellas", "comprabien"})
    EXPECT_EQ(families[std::string("ui/") + ui], SynthFamily::Interface) << ui;
  int pieces = 0;
  for (const auto& [name, family] : families) pieces += family == SynthFamily::Music && name != "musica/tienda";
  EXPECT_GE(pieces, 3) << "game pieces";
  EXPECT_EQ(families["musica/tienda"], SynthFamily::Music);
}

TEST(SynthClipsTest, VoiceClipsArePairwiseDistinct) {
  struct Print {
    std::string name;
    float seconds;
    std::vector<double> bands;
  };
  std::vector<Print> prints;
  for (const auto& v : kVoices) {
    auto clip = LoadSynth(std::string("voz/") + v.name);
    ASSERT_TRUE(clip) << v.name;
    prints.push_back({v.name, clip->length(), BandSpectrum(*clip)});
  }
  // Two clips differ when their lengths differ by a tenth or their spectra by 3 dB on average.
  for (size_t a = 0; a < prints.size(); ++a)
    for (size_t b = a + 1; b < prints.size(); ++b) {
      const auto& p = prints[a];
      const auto& q = prints[b];
      const float lengthRatio = std::abs(p.seconds - q.seconds) / std::max(p.seconds, q.seconds);
      double sq = 0;
      for (size_t k = 0; k < p.bands.size(); ++k) sq += (p.bands[k] - q.bands[k]) * (p.bands[k] - q.bands[k]);
      const double spectral = std::sqrt(sq / static_cast<double>(p.bands.size()));
      EXPECT_TRUE(lengthRatio > 0.1f || spectral > 3.0) << p.name << " and " << q.name << " sound alike: lengths " << p.seconds << " s, "
                                                         << q.seconds << " s; spectra " << spectral << " dB apart";
    }
}

TEST(SynthClipsTest, VoicedStretchesHaveABabysPitch) {
  for (const auto& v : kVoices) {
    SCOPED_TRACE(v.name);
    auto clip = LoadSynth(std::string("voz/") + v.name);
    ASSERT_TRUE(clip);
    auto pitches = VoicedPitches(*clip);
    if (v.voiced) {
      ASSERT_GE(pitches.size(), 3u) << "no voiced stretch found";
    }
    if (pitches.empty()) continue;
    const auto inRange = std::count_if(pitches.begin(), pitches.end(), [](float p) { return p >= 300 && p <= 600; });
    EXPECT_GE(static_cast<double>(inRange), 0.9 * static_cast<double>(pitches.size())) << "voiced frames outside 300-600 Hz";
    std::nth_element(pitches.begin(), pitches.begin() + static_cast<long>(pitches.size() / 2), pitches.end());
    const float median = pitches[pitches.size() / 2];
    EXPECT_GE(median, 340.0f);
    EXPECT_LE(median, 540.0f);
  }
}

TEST(SynthClipsTest, MusicPiecesAreLongLoopsWithoutAClick) {
  for (const auto& info : SynthClipNames()) {
    if (info.family != SynthFamily::Music || !info.aliasOf.empty()) continue;
    SCOPED_TRACE(std::string(info.name));
    auto clip = LoadSynth(info.name);
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->length(), 60.0f);
    const auto& x = clip->data;
    const size_t n = x.size();
    ASSERT_GT(n, 4u);
    // The step from the last sample to the first, and the change of slope across the seam, are
    // no bigger than what the piece does between neighbouring samples anywhere else.
    std::vector<float> steps, bends;
    for (size_t i = 1; i + 1 < n; ++i) {
      steps.push_back(std::abs(x[i] - x[i - 1]));
      bends.push_back(std::abs(x[i + 1] - 2 * x[i] + x[i - 1]));
    }
    auto percentile = [](std::vector<float> v, double q) {
      auto at = v.begin() + static_cast<long>(q * static_cast<double>(v.size() - 1));
      std::nth_element(v.begin(), at, v.end());
      return *at;
    };
    EXPECT_LE(std::abs(x[0] - x[n - 1]), percentile(steps, 0.99));
    EXPECT_LE(std::abs(x[1] - 2 * x[0] + x[n - 1]), percentile(bends, 0.99));
    EXPECT_LE(std::abs(x[0] - 2 * x[n - 1] + x[n - 2]), percentile(bends, 0.99));
    // The sound carries on across the seam: a phrase may end on a dying note, but a loop that
    // fades out (or fades in) is heard as a gap each time it starts over.
    const size_t half = static_cast<size_t>(clip->frequency / 2);
    double head = 0, tail = 0, all = 0;
    for (size_t i = 0; i < half; ++i) {
      head += x[i] * x[i];
      tail += x[n - 1 - i] * x[n - 1 - i];
    }
    for (float v : x) all += v * v;
    const double meanPower = all / static_cast<double>(n);
    EXPECT_GT(head / static_cast<double>(half), meanPower / 20) << "the start is nearly silent";
    EXPECT_GT(tail / static_cast<double>(half), meanPower / 20) << "the end is nearly silent";
  }
}

TEST(SynthClipsTest, UnknownNamesAreToldApartFromRealClips) {
  struct Case {
    const char* name;
    bool known;
  };
  const Case cases[] = {
      {"voz/lloro", true},  {"audio/synth/voz/lloro", true}, {"lloro", true},  {"musica/tienda", true},
      {"llorar", false},    {"voz/llorar", false},           {"LLORO", false}, {"trompeta", false},
      {"audio/synth/", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSynthClip(c.name), c.known);
    if (c.known) continue;
    Log::Capture log;
    auto clip = SynthesizeClip(c.name);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->samples(), 0) << "the player still hears a beep";
    EXPECT_EQ(clip->name, kSynthFallbackName);
    EXPECT_TRUE(log.Contains("no such sound"));
  }
  std::string error;
  EXPECT_FALSE(Resources::TryLoad(typeid(AudioClip), "audio/synth/trompeta", error));
}

TEST(SynthClipsTest, UnknownNameGivesABeepAndAWarning) {
  Log::Capture log;
  auto clip = SynthesizeClip("trompeta");
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->samples(), 0);
  EXPECT_TRUE(log.Contains("trompeta"));
}

}  // namespace
}  // namespace mimbelu
