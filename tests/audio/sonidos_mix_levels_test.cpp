// The interface sounds with their volume scales, and the three volume levels: stored levels
// reach the mixer when the levels are created, before the sliders are set from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "SoundFixture.h"
#include "audio/MixLevels.h"
#include "audio/Sonidos.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "ui/InterfaceManager.h"

namespace mimbelu {
namespace {

using soundtest::Clip;

class SonidosTest : public soundtest::SoundScene {};

TEST_F(SonidosTest, EachFrontPlaysItsClipOnceAtItsScaleOverWhatPlays) {
  // Without an interface sound object the fronts do nothing.
  Sonidos::SonidoBoton();
  EXPECT_TRUE(AudioEngine::Get().History().empty());

  auto& go = scene.CreateObject("Sonidos");
  auto* source = Source(go, "interface");
  auto* s = go.AddComponent<Sonidos>();
  ASSERT_EQ(Sonidos::instance, s);
  EXPECT_TRUE(Sonidos::creado);
  s->Boton = Clip("Boton");
  s->AvanceNivel = Clip("AvanceNivel");
  s->AbrirPanel = Clip("AbrirPanel");
  s->CerrarPanel = Clip("CerrarPanel");
  s->IncrementoVidas = Clip("IncrementoVidas");
  s->IncrementoEstrellas = Clip("IncrementoEstrellas");
  s->CompraBien = Clip("CompraBien");
  // A second one does not take over the fronts.
  auto& otro = scene.CreateObject("Sonidos2");
  Source(otro, "interface");
  otro.AddComponent<Sonidos>();
  EXPECT_EQ(Sonidos::instance, s);

  struct Case {
    std::function<void()> play;
    const char* clip;
    float scale;
  };
  const Case cases[] = {
      {[] { Sonidos::SonidoBoton(); }, "Boton", 1.0f},
      {[] { Sonidos::SonidoAbrirPanel(); }, "AbrirPanel", 0.6f},
      {[] { Sonidos::SonidoCerrarPanel(); }, "CerrarPanel", 1.0f},
      {[] { Sonidos::SonidoCompraBien(); }, "CompraBien", 1.0f},
      {[] { Sonidos::SonidoIncrementoEstrellas(); }, "IncrementoEstrellas", 0.5f},
      {[s] { s->SonidoAvanceNivel(); }, "AvanceNivel", 1.0f},
      {[s] { s->SonidoIncrementoVidas(); }, "IncrementoVidas", 1.0f},
  };
  for (const auto& c : cases) c.play();
  const auto h = AudioEngine::Get().History();
  ASSERT_EQ(h.size(), std::size(cases));
  for (size_t i = 0; i < h.size(); ++i) {
    EXPECT_EQ(h[i].clip, cases[i].clip);
    EXPECT_TRUE(h[i].oneShot) << cases[i].clip;
    EXPECT_FLOAT_EQ(h[i].volumeScale, cases[i].scale) << cases[i].clip;
    EXPECT_EQ(h[i].group, "interface") << cases[i].clip;
  }
  EXPECT_EQ(Playing(source).size(), std::size(cases)) << "they overlap";
}

// A store on disk, so "not flushed" and "after a restart" mean what they say.
class MixLevelsTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("mimbelu_mixlevels_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Preferences::Open(dir));
  }
  void TearDown() override {
    Preferences::Close();
    std::filesystem::remove_all(dir);
    Preferences::ResetInMemory();
  }
  // The authored scene: the interface first, then the levels with their mixer.
  static MixLevels* Build(Scene& scene) {
    scene.CreateObject("InterfaceManager").AddComponent<InterfaceManager>();
    return scene.CreateObject("MixLevels").AddComponent<MixLevels>();
  }
  static float Db(const char* parameter) {
    float db = 99;
    EXPECT_TRUE(AudioMixer::Main()->GetFloat(parameter, db));
    return db;
  }
  // A MixLevels whose fields are set before it wakes, as a prefab sets them.
  static MixLevels* Authored(Scene& scene, float nivelEfectos = 0) {
    auto& go = scene.CreateObject("MixLevels");
    auto m = std::make_unique<MixLevels>();
    m->masterMixer = AudioMixer::Main();
    m->NivelEfectos = nivelEfectos;
    auto* raw = static_cast<MixLevels*>(go.AddComponentDeferred(std::move(m)));
    scene.AwakeTree(go);
    return raw;
  }
  std::filesystem::path dir;
};

TEST_F(MixLevelsTest, StoredLevelsReachTheMixerBeforeTheSlidersAreSet) {
  {
    Scene scene;
    auto* m = Build(scene);
    m->masterMixer = AudioMixer::Main();
    scene.Frame(0);
    m->SetMusicLvl(-20);
    m->SetSfxLvl(-6.5f);
    m->SetInterfaceLvl(-40);
    EXPECT_EQ(Db("musicVol"), -20);
    Log::Capture log;
    m->CambiaronVolumenes();
    EXPECT_TRUE(log.Contains("Se Cambiaron los volumenes "));
    EXPECT_EQ(InterfaceManager::instance->NivelMusica, -20);
    EXPECT_EQ(InterfaceManager::instance->NivelEfectos, -6.5f);
    EXPECT_EQ(InterfaceManager::instance->NivelInterfaz, -40);
    Preferences::Save();  // the game saves its store when it closes
  }
  // The scene went away: the mixer is back at its authored levels.
  EXPECT_EQ(Db("musicVol"), 0);

  Scene scene;
  scene.CreateObject("InterfaceManager").AddComponent<InterfaceManager>();
  auto* m = Authored(scene);
  // Created: the mixer has the stored levels; the sliders are not set yet.
  EXPECT_EQ(Db("musicVol"), -20);
  EXPECT_EQ(Db("sfxVol"), -6.5f);
  EXPECT_EQ(Db("InterfaceVol"), -40);
  EXPECT_EQ(m->NivelMusica, -20);
  EXPECT_EQ(InterfaceManager::instance->NivelMusica, 0);
  scene.Frame(0);
  EXPECT_EQ(InterfaceManager::instance->NivelMusica, -20);
  EXPECT_EQ(InterfaceManager::instance->NivelEfectos, -6.5f);
  EXPECT_EQ(InterfaceManager::instance->NivelInterfaz, -40);
  EXPECT_EQ(InterfaceManager::instance->NivelInterfaz, -40);
}

TEST_F(MixLevelsTest, LevelsAreStoredButNotFlushed) {
  Scene scene;
  auto* m = Build(scene);
  m->SetMusicLvl(-3);
  m->CambiaronVolumenes();
  EXPECT_EQ(Preferences::GetFloat("musicVol", 1), -3);
  EXPECT_EQ(Preferences::GetFloat("sfxVol", 1), 0);
  EXPECT_EQ(Preferences::GetFloat("InterfaceVol", 1), 0);
  // Dropped unsaved, as a crash before the next save would.
  Preferences::Close();
  ASSERT_TRUE(Preferences::Open(dir));
  EXPECT_FALSE(Preferences::HasKey("musicVol"));
}

TEST_F(MixLevelsTest, MissingOrDamagedKeysLeaveTheMixerAsAuthored) {
  Preferences::SetString("sfxVol", "loud");
  Preferences::SetFloat("InterfaceVol", 1000);  // beyond the mixer's range: kept to it
  Log::Capture log;
  Scene scene;
  scene.CreateObject("InterfaceManager").AddComponent<InterfaceManager>();
  auto* m = Authored(scene, -10);
  EXPECT_EQ(Db("musicVol"), 0);
  EXPECT_EQ(Db("sfxVol"), 0);
  EXPECT_EQ(m->NivelEfectos, -10);
  EXPECT_TRUE(log.Contains("sfxVol"));
  EXPECT_EQ(Db("InterfaceVol"), AudioMixer::kMaxDb);
  EXPECT_EQ(m->NivelInterfaz, AudioMixer::kMaxDb);
  scene.Frame(0);
  EXPECT_EQ(InterfaceManager::instance->NivelInterfaz, AudioMixer::kMaxDb);
}

}  // namespace
}  // namespace mimbelu
