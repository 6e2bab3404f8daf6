// The sound objects of the main scene: each source on the mixer group of its level, music from
// the start, and an animation state's sound reaching the baby's voice through the vitals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "audio/ControDeSonidos.h"
#include "audio/Musicas.h"
#include "audio/Sonidos.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/Resources.h"
#include "support/GameFixture.h"

namespace mimbelu {
namespace {

class MainSceneSoundObjects : public ::testing::Test {
protected:
  GameFixture fixture{"sound_objects"};
  void SetUp() override {
    ASSERT_TRUE(fixture.Boot());
    fixture.scene().Frame(0.02f);
    geo = fixture.scene().FindWithTag("BebeGeometria");
    ASSERT_NE(geo, nullptr);
    contro = geo->GetComponent<ControDeSonidos>();
    ASSERT_NE(contro, nullptr);
  }
  // The exposed parameter that sets a source's level.
  static std::string ParameterOf(const AudioSource* s) {
    if (!s) return "(no source)";
    const auto* g = AudioMixer::Main()->FindGroup(s->outputGroup);
    return g ? g->parameter : "(no group \"" + s->outputGroup + "\")";
  }
  GameObject* geo = nullptr;
  ControDeSonidos* contro = nullptr;
};

TEST_F(MainSceneSoundObjects, EachSourceIsOnTheGroupOfItsLevel) {
  ASSERT_TRUE(Musicas::instance && Sonidos::instance);
  struct Case {
    const char* what;
    const AudioSource* source;
    const char* parameter;
  };
  const Case cases[] = {
      {"music", Musicas::instance->source, "musicVol"},
      {"voice", contro->bebe, "sfxVol"},
      {"effects", contro->efectos, "sfxVol"},
      {"crying", geo->GetComponent<AudioSource>(), "sfxVol"},
      {"interface", Sonidos::instance->source, "InterfaceVol"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParameterOf(c.source), c.parameter) << c.what;
  EXPECT_NE(contro->bebe.Get(), contro->efectos.Get());

  // The music plays from the start, looping one of the game pieces.
  const AudioSource& music = *Musicas::instance->source;
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(music.loop);
  const auto& juego = Musicas::instance->MusicasJuego;
  EXPECT_NE(std::find(juego.begin(), juego.end(), music.playingClip()), juego.end());
}

// The loader's context for the controller's asset fields (the behaviour's clip).
class ResourceAssets : public LoadContext {
public:
  GameObject* ResolveObject(const std::string&) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(const std::type_info& type, const nlohmann::json& j) override {
    std::string error;
    return Resources::LoadInline(type, j, error);
  }
};

TEST_F(MainSceneSoundObjects, AStatesSoundPlaysThroughTheVitalsAndALoopingVoiceStays) {
  const char* controller = R"({
    "parameters": [{"name": "tose", "type": "bool"}, {"name": "calla", "type": "bool"}],
    "layers": [{"name": "Base", "default": "Llora", "states": [
      {"name": "Llora", "clip": {"name": "llora", "length": 1, "loop": true, "tracks": []},
       "behaviours": [{"class": "SonidoParaEstado", "fields": {"Sonido": "audio/synth/voz/lloro", "loop": true}}]},
      {"name": "Tose", "clip": {"name": "tose", "length": 1, "loop": true, "tracks": []},
       "behaviours": [{"class": "SonidoParaEstado", "fields": {"Sonido": "audio/synth/voz/tos1", "EsEfecto": true}}]},
      {"name": "Quieto", "clip": {"name": "quieto", "length": 1, "loop": true, "tracks": []},
       "behaviours": [{"class": "SonidoParaEstado", "fields": {}}]}],
      "transitions": [
        {"from": "Llora", "to": "Tose", "duration": 0, "conditions": [{"parameter": "tose", "mode": "true"}]},
        {"from": "Tose", "to": "Quieto", "duration": 0, "conditions": [{"parameter": "calla", "mode": "true"}]}]}]})";
  ResourceAssets assets;
  std::vector<std::string> errors;
  auto c = AnimatorController::FromText(controller, "llanto.json", &errors, &assets);
  ASSERT_TRUE(c);
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto* an = geo->GetComponent<Animator>();
  ASSERT_NE(an, nullptr);
  AudioEngine::Get().ClearHistory();
  an->SetController(c);
  fixture.scene().Run(1.0, 0.05f);

  const AudioSource* voz = contro->bebe;
  ASSERT_TRUE(voz->isPlaying());
  EXPECT_EQ(voz->playingClip()->path, "audio/synth/voz/lloro");
  EXPECT_TRUE(voz->loop);

  an->SetBool("tose", true);
  fixture.scene().Run(0.2, 0.05f);
  an->SetBool("calla", true);
  fixture.scene().Run(10.0, 0.05f);  // longer than the crying clip
  // The effect played once beside the voice; the looping voice goes on after its state is gone,
  // and a state without a clip plays nothing.
  const auto h = AudioEngine::Get().History();
  std::vector<std::string> started;
  for (const auto& r : h)
    if (r.object != "Musicas") started.push_back(r.object + " " + r.path + (r.oneShot ? " once" : ""));
  EXPECT_EQ(started, (std::vector<std::string>{"voz audio/synth/voz/lloro", "efectos audio/synth/voz/tos1 once"}));
  EXPECT_TRUE(voz->isPlaying());
  EXPECT_EQ(voz->playingClip()->path, "audio/synth/voz/lloro");

  // Another voice clip replaces it and ends the loop.
  contro->suena("caricias");
  EXPECT_EQ(voz->playingClip()->path, "audio/synth/voz/caricias");
  EXPECT_FALSE(voz->loop);
}

}  // namespace
}  // namespace mimbelu
