// The headless audio engine: mixer levels in decibels, the global pause, one-shots that overlap,
// a main voice that a new Play replaces, playback positions read and written.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

// A constant (DC) clip makes the mixed value the gain itself.
std::shared_ptr<AudioClip> Constant(const char* name, float value, float seconds, int rate = AudioEngine::kSampleRate) {
  return AudioClip::FromSamples(name, rate, 1, std::vector<float>(static_cast<size_t>(seconds * rate), value));
}

class MixingTest : public ::testing::Test {
protected:
  Scene scene;
  AudioSource& Source(const char* name, const char* group = "") {
    auto& go = scene.CreateObject(name);
    auto* s = go.AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->outputGroup = group;
    return *s;
  }
  // Mixes one frame (after copying the sources' settings) and returns the left channel.
  float MixOne() {
    AudioEngine::Get().Sync();
    float out[2] = {0, 0};
    AudioEngine::Get().Mix(out, 1);
    return out[0];
  }
};

TEST_F(MixingTest, GroupLevelsInDecibelsScaleTheirSourcesOnly) {
  auto& mixer = *AudioMixer::Main();
  auto& musica = Source("musica", "music");
  auto& boton = Source("boton", "interface");
  musica.clip = Constant("m", 0.5f, 1);
  musica.Play();
  struct Case { float musicDb, interfaceDb, expected; };
  const Case cases[] = {
      {0, AudioMixer::kMinDb, 0.5f},
      {-6.0206f, AudioMixer::kMinDb, 0.25f},
      {-200, AudioMixer::kMinDb, 0.0f},  // clamped to the floor: silence
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(mixer.SetFloat("musicVol", c.musicDb));
    ASSERT_TRUE(mixer.SetFloat("InterfaceVol", c.interfaceDb));
    EXPECT_NEAR(MixOne(), c.expected, 1e-3f) << c.musicDb;
  }
  float db = 1;
  EXPECT_TRUE(mixer.GetFloat("musicVol", db));
  EXPECT_EQ(db, AudioMixer::kMinDb);
  EXPECT_TRUE(mixer.GetFloat("sfxVol", db));
  EXPECT_EQ(db, 0.0f);  // untouched group keeps its authored level

  // The interface group, silenced above, is brought back: only its source changes.
  mixer.SetFloat("musicVol", AudioMixer::kMinDb);
  boton.clip = Constant("b", 0.25f, 1);
  boton.volume = 0.5f;
  boton.Play();
  mixer.SetFloat("InterfaceVol", 0);
  EXPECT_NEAR(MixOne(), 0.125f, 1e-4f);

  Log::Capture log;
  EXPECT_FALSE(mixer.SetFloat("masterVol", 0));
  EXPECT_TRUE(log.Contains("masterVol"));
  EXPECT_FALSE(mixer.GetFloat("masterVol", db));
}

TEST_F(MixingTest, MixerIsLoadableByPathAndResetsWithTheScene) {
  EXPECT_EQ(Resources::Load<AudioMixer>("audio/mixer"), AudioMixer::Main());
  {
    Scene other;
    AudioMixer::Main()->SetFloat("sfxVol", -20);
  }
  float db = 1;
  AudioMixer::Main()->GetFloat("sfxVol", db);
  EXPECT_EQ(db, 0.0f);
}

TEST_F(MixingTest, GlobalPauseHoldsEverySourceButTheOneThatIgnoresIt) {
  auto& juego = Source("juego", "effects");
  auto& menu = Source("menu", "interface");
  juego.clip = Constant("j", 0.25f, 2);
  menu.clip = Constant("m", 0.5f, 2);
  menu.ignoreListenerPause = true;
  juego.Play();
  menu.Play();
  AudioListener::pause = true;
  EXPECT_NEAR(MixOne(), 0.5f, 1e-4f);
  scene.Run(1.0, 0.1f);
  EXPECT_NEAR(juego.time(), 0.0f, 1e-3f);  // held
  EXPECT_NEAR(menu.time(), 1.0f, 0.02f);   // went on
  EXPECT_TRUE(juego.isPlaying());
  AudioListener::pause = false;
  EXPECT_NEAR(MixOne(), 0.75f, 1e-4f);
}

TEST_F(MixingTest, OneShotsOverlapWhileASecondPlayReplacesTheVoice) {
  auto& efectos = Source("efectos", "effects");
  const auto tos = Constant("tos", 0.1f, 0.5f);
  efectos.PlayOneShot(tos, 1.0f);
  efectos.PlayOneShot(tos, 0.5f);
  EXPECT_NEAR(MixOne(), 0.15f, 1e-4f);
  EXPECT_FALSE(efectos.isPlaying());  // one-shots are not the main voice
  EXPECT_TRUE(efectos.isSounding());

  auto& bebe = Source("bebe");
  bebe.clip = Constant("lloro", 0.2f, 3);
  bebe.Play();
  bebe.clip = Constant("risa", 0.4f, 3);
  bebe.Play();
  int bebeVoices = 0;
  for (const auto& v : AudioEngine::Get().Voices())
    if (v.source == &bebe) {
      ++bebeVoices;
      EXPECT_EQ(v.clip, "risa");
    }
  EXPECT_EQ(bebeVoices, 1);
  EXPECT_NEAR(MixOne(), 0.55f, 1e-4f);

  // The one-shots end after half a second; the recorded history keeps all four calls.
  scene.Run(0.6, 0.05f);
  EXPECT_FALSE(efectos.isSounding());
  EXPECT_TRUE(bebe.isPlaying());
  const auto h = AudioEngine::Get().History();
  ASSERT_EQ(h.size(), 4u);
  EXPECT_TRUE(h[0].oneShot);
  EXPECT_FLOAT_EQ(h[1].volumeScale, 0.5f);
  EXPECT_EQ(h[2].clip, "lloro");
  EXPECT_EQ(h[3].object, "bebe");
}

TEST_F(MixingTest, PositionsAdvanceWithGameTimeAndCanBeMovedBeforeOrDuringPlay) {
  auto& musica = Source("musica", "music");
  const auto juego = Constant("juego", 0.1f, 10, 22050);  // its own rate: time stays in seconds
  const auto tienda = Constant("tienda", 0.1f, 10);
  musica.clip = juego;
  musica.Play();
  scene.Run(2.0, 0.02f);
  const float tiempo = musica.time();
  EXPECT_NEAR(tiempo, 2.0f, 0.05f);

  musica.clip = tienda;
  musica.SetTime(0);
  musica.Play();
  scene.Run(1.0, 0.02f);
  EXPECT_NEAR(musica.time(), 1.0f, 0.05f);

  musica.clip = juego;  // back to the interrupted piece where it was
  musica.SetTime(tiempo);
  musica.Play();
  EXPECT_NEAR(musica.time(), tiempo, 1e-3f);
  musica.SetTime(7.5f);  // while playing: seeks
  EXPECT_NEAR(musica.time(), 7.5f, 1e-3f);

  scene.Run(3.0, 0.05f);  // not looping: ends
  EXPECT_FALSE(musica.isPlaying());
  musica.loop = true;
  musica.Play();
  scene.Run(12.0, 0.05f);
  EXPECT_TRUE(musica.isPlaying());
  EXPECT_NEAR(musica.time(), 2.0f, 0.1f);
}

TEST_F(MixingTest, PauseStopAndDisabledSources) {
  auto& s = Source("s");
  s.clip = Constant("c", 0.3f, 5);
  s.Play();
  scene.Run(1.0, 0.05f);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  scene.Run(1.0, 0.05f);
  EXPECT_NEAR(s.time(), 1.0f, 0.05f);
  s.Play();  // resumes a paused voice
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 1.0f, 0.05f);
  s.mute = true;
  EXPECT_EQ(MixOne(), 0.0f);
  s.Stop();
  EXPECT_FALSE(s.isSounding());
  EXPECT_EQ(s.time(), 0.0f);

  s.Play();
  s.SetEnabled(false);  // disabling stops it
  EXPECT_FALSE(s.isPlaying());
  Log::Capture log;
  s.Play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log.Contains("disabled audio source"));

  // Enabling one that plays on awake starts its clip.
  s.playOnAwake = true;
  s.SetEnabled(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(MixingTest, ADestroyedSourceLeavesNoVoiceBehind) {
  auto& s = Source("s");
  s.clip = Constant("c", 0.3f, 5);
  s.Play();
  s.PlayOneShot(s.clip);
  scene.DestroyImmediate(&s.gameObject());
  EXPECT_TRUE(AudioEngine::Get().Voices().empty());
  EXPECT_EQ(MixOne(), 0.0f);
}

TEST(AudioClipTest, DecodesWavAndRejectsDamagedFiles) {
  // A 16-bit mono WAV of four frames.
  const int16_t pcm[4] = {0, 16384, -16384, 32767};
  std::vector<uint8_t> wav;
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto tag = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
  tag("RIFF"); put32(36 + 8); tag("WAVE");
  tag("fmt "); put32(16); put16(1); put16(1); put32(8000); put32(16000); put16(2); put16(16);
  tag("data"); put32(8);
  for (int16_t s : pcm) put16(static_cast<uint16_t>(s));
  std::string error;
  auto clip = AudioClip::DecodeWav(wav.data(), wav.size(), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->frequency, 8000);
  EXPECT_EQ(clip->samples(), 4);
  EXPECT_NEAR(clip->Sample(1, 0), 0.5f, 1e-3f);
  EXPECT_NEAR(clip->Sample(2, 1), -0.5f, 1e-3f);  // mono answers for both channels

  wav.resize(20);
  EXPECT_FALSE(AudioClip::DecodeWav(wav.data(), wav.size(), error));
  EXPECT_FALSE(error.empty());
  const char junk[] = "OggS but not really";
  EXPECT_FALSE(AudioClip::DecodeOgg(junk, sizeof junk, error));
}

}  // namespace
}  // namespace mimbelu
