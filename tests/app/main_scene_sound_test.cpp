// The authored main scene, headless: what the vitals play reaches the mixer and is heard there
// (the mixed samples are not silent), through the baby's own sources and their mixer groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/FakeScenarioContext.h"
#include "support/GameFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

class MainSceneSoundTest : public ::testing::Test {
protected:
  GameFixture fixture{"sound"};
  Game* game = nullptr;

  void SetUp() override {
    ASSERT_TRUE(fixture.Boot());
    game = &fixture.game();
    game->scene()->Frame(0.02f);
    AudioEngine::Get().ClearHistory();
  }
  // Loudest sample of a tenth of a second of what every voice mixes to now.
  static float Peak() {
    AudioEngine::Get().Sync();
    std::vector<float> out(AudioEngine::kSampleRate / 10 * AudioEngine::kChannels);
    AudioEngine::Get().Mix(out.data(), AudioEngine::kSampleRate / 10);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    return peak;
  }
};

TEST_F(MainSceneSoundTest, WhatTheVitalsPlayIsMixedAudibly) {
  ControlVariables* v = ControlVariables::instance;
  ASSERT_NE(v, nullptr);
  // The music plays from the start; without it, nothing of the baby sounds yet.
  ASSERT_GT(Peak(), 0.01f) << "the music is heard";
  AudioEngine::Get().Reset();
  EXPECT_LT(Peak(), 1e-4f) << "the baby starts silent";

  struct Case {
    const char* what;
    std::function<void()> play;
    const char* object;
    const char* clip;
    bool oneShot;
  };
  const auto risa = Resources::Load<AudioClip>("audio/synth/risa");
  const auto tos = Resources::Load<AudioClip>("audio/synth/tos");
  ASSERT_TRUE(risa && tos);
  const Case cases[] = {
      {"crying", [&] { v->suenalloro(); }, "BebeGeometria", "lloro", false},
      {"voice clip", [&] { ControlVariables::PonClip(risa, false, false); }, "voz", "risa", false},
      {"effect clip", [&] { ControlVariables::PonClip(tos, false, true); }, "efectos", "tos", true},
  };
  for (const auto& c : cases) {
    AudioEngine::Get().Reset();
    c.play();
    const auto h = AudioEngine::Get().History();
    ASSERT_EQ(h.size(), 1u) << c.what;
    EXPECT_EQ(h[0].object, c.object) << c.what;
    EXPECT_EQ(h[0].clip, c.clip) << c.what;
    EXPECT_EQ(h[0].oneShot, c.oneShot) << c.what;
    EXPECT_GT(Peak(), 0.01f) << c.what << " is not heard";
  }

  // The runner's `audio` command lists what sounds, on which object and group.
  AudioEngine::Get().Reset();
  EXPECT_EQ(testing_support::RunCommand(game->scene(), "audio", {}), "silence");
  v->suenalloro();
  const std::string now = testing_support::RunCommand(game->scene(), "audio", {});
  EXPECT_EQ(now.rfind("BebeGeometria lloro ", 0), 0u) << now;
  EXPECT_NE(now.find(" effects gain "), std::string::npos) << now;
}

}  // namespace
}  // namespace mimbelu
