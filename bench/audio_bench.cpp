// Cost of one audio device callback (1024 stereo frames at 48 kHz) mixing 16 playing voices —
// the baby's voice, effects, interface sounds and music at their own rates, resampled — against
// a baseline that only adds the same 16 clips' samples into the buffer. "callback_pct" is the share
// of the callback's period (21.3 ms) the mixing takes. Below them, what synthesizing the clips
// costs when they are first loaded.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>
#include <benchmark/benchmark.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/audio/synth/Recipes.h"
#include "engine/core/Scene.h"

namespace mimbelu {
namespace {

constexpr int kVoices = 16;
constexpr int kFrames = 1024;
constexpr double kPeriod = static_cast<double>(kFrames) / AudioEngine::kSampleRate;

std::vector<std::shared_ptr<AudioClip>> Clips() {
  static const char* const kNames[kVoices] = {
      "voz/lloro", "voz/cosquillas", "voz/comer", "voz/tos3", "voz/burbujas", "voz/volando", "voz/normal", "voz/bahido",
      "ui/boton", "ui/abrirpanel", "ui/comprabien", "ui/incrementoestrellas", "musica/nana", "musica/tienda", "ui/avancenivel",
      "voz/caricias"};
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const char* n : kNames) clips.push_back(SynthesizeClip(n));
  return clips;
}

// Percent of the callback's period taken by one iteration, timed over the whole loop.
class CallbackShare {
public:
  CallbackShare() : start_(std::chrono::steady_clock::now()) {}
  void Report(benchmark::State& state) const {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double perCall = seconds / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["callback_pct"] = 100.0 * perCall / kPeriod;
  }

private:
  std::chrono::steady_clock::time_point start_;
};

void BM_MixCallback16Voices(benchmark::State& state) {
  const auto clips = Clips();
  AudioEngine::Get().Reset();
  {
    Scene scene;
    std::vector<AudioSource*> sources;
    const char* const groups[] = {"effects", "interface", "music"};
    for (int i = 0; i < kVoices; ++i) {
      auto* src = scene.CreateObject("voz" + std::to_string(i)).AddComponent<AudioSource>();
      src->playOnAwake = false;
      src->loop = true;  // never finishes while measured
      src->volume = 0.5f;
      src->outputGroup = groups[i % 3];
      src->clip = clips[static_cast<size_t>(i)];
      src->Play();
    }
    AudioEngine::Get().Sync();
    std::vector<float> out(static_cast<size_t>(kFrames) * AudioEngine::kChannels);
    const CallbackShare share;
    for (auto _ : state) {
      AudioEngine::Get().Mix(out.data(), kFrames);
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
    share.Report(state);
    AudioEngine::Get().Reset();
  }
}
BENCHMARK(BM_MixCallback16Voices)->Unit(benchmark::kMicrosecond);

void BM_CopyCallback16VoicesBaseline(benchmark::State& state) {
  const auto clips = Clips();
  std::vector<float> out(static_cast<size_t>(kFrames) * AudioEngine::kChannels);
  std::vector<size_t> at(kVoices, 0);
  const CallbackShare share;
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (int v = 0; v < kVoices; ++v) {
      const auto& data = clips[static_cast<size_t>(v)]->data;
      size_t& p = at[static_cast<size_t>(v)];
      for (int f = 0; f < kFrames; ++f) {
        const float s = data[p];
        if (++p == data.size()) p = 0;
        out[static_cast<size_t>(f) * 2] += s;
        out[static_cast<size_t>(f) * 2 + 1] += s;
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  share.Report(state);
}
BENCHMARK(BM_CopyCallback16VoicesBaseline)->Unit(benchmark::kMicrosecond);

// What making the clips costs on their first load: all 19 voice clips, and each piece of music
// (straight from the recipes, past SynthesizeClip's run-wide store).
void BM_SynthesizeVoice19(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& r : synth::VoiceRecipes()) benchmark::DoNotOptimize(r.render());
}
BENCHMARK(BM_SynthesizeVoice19)->Unit(benchmark::kMillisecond);

void BM_SynthesizeMusicPiece(benchmark::State& state) {
  const auto& r = synth::MusicRecipes()[static_cast<size_t>(state.range(0))];
  state.SetLabel(std::string(r.name));
  for (auto _ : state) benchmark::DoNotOptimize(r.render());
}
BENCHMARK(BM_SynthesizeMusicPiece)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mimbelu
