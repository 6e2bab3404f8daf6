// The settings manager's switches: effects off pauses all sound but the music goes on; music
// off stops the music whatever the effects do; each switch writes its setting and flushes.
#include <gtest/gtest.h>

#include "audio/ConfigManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "SoundFixture.h"

namespace mimbelu {
namespace {

using soundtest::Clip;

class ConfigManagerTest : public soundtest::SoundScene {
protected:
  void SetUp() override {
    Preferences::ResetInMemory();
    scene.MakeActive();
    musica = Source(scene.CreateObject("Musicas"), "music", true);
    musica->clip = Clip("nana", 30);
    efectos = Source(scene.CreateObject("Sonidos"), "effects", true);
    efectos->clip = Clip("sonajero", 30);
    auto& go = scene.CreateObject("Interfaz");
    auto c = std::make_unique<ConfigManager>();
    c->musicaDeFondo = musica;
    config = static_cast<ConfigManager*>(go.AddComponentDeferred(std::move(c)));
    scene.AwakeTree(go);
    musica->Play();
    efectos->Play();
    Step();
  }
  void TearDown() override {
    AudioListener::pause = false;
    Preferences::ResetInMemory();
  }
  void Step(float seconds = 0.5f) { scene.Run(seconds, 0.05f); }
  // The main voice of a source is heard now (playing, not held by a pause, gain above 0).
  static bool Heard(const AudioSource* s) {
    for (const auto& v : AudioEngine::Get().Voices())
      if (v.source == s && !v.oneShot) return s->isPlaying() && v.gain > 0;
    return false;
  }

  AudioSource* musica = nullptr;
  AudioSource* efectos = nullptr;
  ConfigManager* config = nullptr;
};

TEST_F(ConfigManagerTest, EveryRunStartsWithMusicAndEffectsOn) {
  EXPECT_TRUE(config->Musica());
  EXPECT_TRUE(config->Efectos());
  EXPECT_TRUE(Heard(musica));
  EXPECT_TRUE(Heard(efectos));
  EXPECT_FALSE(Preferences::HasKey("configmusica"));  // nothing is read back, nothing written yet
}

TEST_F(ConfigManagerTest, EffectsOffSilencesTheEffectsAndKeepsTheMusicPlaying) {
  config->CambiaEfectos();
  const float antes = musica->time();
  Step();
  EXPECT_FALSE(config->Efectos());
  EXPECT_TRUE(AudioListener::pause);
  EXPECT_FALSE(Heard(efectos));
  EXPECT_TRUE(Heard(musica));
  EXPECT_TRUE(musica->ignoreListenerPause);
  EXPECT_NEAR(musica->time(), antes + 0.5f, 0.06f);  // it goes on through the pause
  EXPECT_EQ(Preferences::GetInt("configeffects", -1), 0);
  EXPECT_EQ(Preferences::Store().PendingChanges(), 0);  // flushed

  config->CambiaEfectos();
  Step();
  EXPECT_TRUE(config->Efectos());
  EXPECT_FALSE(AudioListener::pause);
  EXPECT_TRUE(Heard(efectos));
  EXPECT_TRUE(Heard(musica));
  EXPECT_EQ(Preferences::GetInt("configeffects", -1), 1);
}

TEST_F(ConfigManagerTest, MusicOffWhileEffectsAreOffStopsTheMusic) {
  config->CambiaEfectos();
  config->CambiaMusica();
  Step();
  EXPECT_FALSE(config->Musica());
  EXPECT_FALSE(Heard(musica));
  EXPECT_FALSE(musica->enabled());
  EXPECT_EQ(Preferences::GetInt("configmusica", -1), 0);
  EXPECT_EQ(Preferences::Store().PendingChanges(), 0);

  // Effects back on: the music stays off.
  config->CambiaEfectos();
  Step();
  EXPECT_FALSE(Heard(musica));
  EXPECT_TRUE(Heard(efectos));

  // Music on again plays, also through a global pause.
  config->CambiaEfectos();
  config->CambiaMusica();
  Step();
  EXPECT_TRUE(config->Musica());
  EXPECT_TRUE(Heard(musica));
  EXPECT_FALSE(Heard(efectos));
  EXPECT_EQ(Preferences::GetInt("configmusica", -1), 1);
}

TEST_F(ConfigManagerTest, WithoutAMusicSourceTheSwitchesStillTrackTheSetting) {
  config->musicaDeFondo = nullptr;
  config->CambiaMusica();
  config->CambiaEfectos();
  EXPECT_FALSE(config->Musica());
  EXPECT_FALSE(config->Efectos());
  EXPECT_EQ(Preferences::GetInt("configmusica", -1), 0);
  EXPECT_EQ(Preferences::GetInt("configeffects", -1), 0);
}

}  // namespace
}  // namespace mimbelu
