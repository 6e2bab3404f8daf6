// The SDL backend: the device callback mixes the voices and advances them in real time. SDL's
// "disk" driver stands in for speakers and writes what would be heard to a file.
#include <gtest/gtest.h>

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace mimbelu {
namespace {

TEST(SdlAudioDeviceTest, TheCallbackMixesWhatSourcesPlay) {
  const auto file = std::filesystem::temp_directory_path() / ("mimbelu_disk_audio_" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(file);
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already started with another driver";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "5", 1);  // milliseconds between buffers: no need to wait in real time
  auto& engine = AudioEngine::Get();
  if (!engine.OpenDevice()) GTEST_SKIP() << "no disk audio driver";
  {
    Scene scene;
    auto* src = scene.CreateObject("musica").AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->volume = 0.5f;
    src->clip = AudioClip::FromSamples("tono", AudioEngine::kSampleRate, 1, std::vector<float>(AudioEngine::kSampleRate * 10, 0.8f));
    src->Play();
    engine.Sync();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (src->time() < 0.2f && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(src->time(), 0.2f) << "the device did not advance the voice";
    engine.CloseDevice();
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Whatever format the driver took, some of what it wrote is the source's level, 0.8 × 0.5.
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  ASSERT_GT(bytes.size(), 4096u);
  bool heard = false;
  for (size_t i = 0; i + 4 <= bytes.size() && !heard; i += 4) {
    float f;
    std::memcpy(&f, &bytes[i], 4);
    heard = std::abs(f - 0.4f) < 1e-3f;
  }
  EXPECT_TRUE(heard) << "nothing at the source's level reached the device";
}

}  // namespace
}  // namespace mimbelu
