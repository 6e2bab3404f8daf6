// The baby's voice and effects: sound names matched exactly, a voice clip replacing the one
// playing while effects overlap, clips given directly, and the silent receiver.
#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "audio/ControDeSonidos.h"
#include "audio/ControDeSonidosDumi.h"
#include "engine/core/Reflection.h"

namespace mimbelu {
namespace {

using soundtest::Clip;
using Strings = std::vector<std::string>;

class ControDeSonidosTest : public soundtest::SoundScene {
protected:
  void SetUp() override {
    auto& go = scene.CreateObject("BebeGeometria");
    voz = Source(scene.CreateObject("voz"), "effects");
    efectos = Source(scene.CreateObject("efectos"), "effects");
    c = go.AddComponent<ControDeSonidos>();
    c->bebe = voz;
    c->efectos = efectos;
    // Each field gets a clip named after it, so a record shows which field played.
    for (const auto& s : ControDeSonidos::Sounds()) c->*(s.clip) = Clip(std::string(s.field));
  }
  AudioSource* voz = nullptr;
  AudioSource* efectos = nullptr;
  ControDeSonidos* c = nullptr;
};

TEST_F(ControDeSonidosTest, SoundNamesSelectTheirClipsExactly) {
  struct Case {
    const char* sonido;
    const char* plays;  // the clip field it plays, "" for nothing
  };
  const Case cases[] = {
      {"lloro", "llorar"},  // the crying clip goes by "lloro", not by its field name
      {"llorar", ""},
      {"Lloro", ""},
      {"lloro ", ""},
      {"tos1", "tos1"},
      {"tos3", "tos3"},
      {"tos", ""},
      {"noquierojugar", "noquierojugar"},
      {"comer", "comer"},
      {"mudo", "mudo"},
  };
  for (const auto& k : cases) {
    for (bool efecto : {false, true}) {
      AudioEngine::Get().Reset();
      if (efecto) c->suenaEfecto(k.sonido);
      else c->suena(k.sonido);
      const Strings want = *k.plays ? Strings{std::string(k.plays) + (efecto ? "*" : "")} : Strings{};
      EXPECT_EQ(Playing(efecto ? efectos : voz), want) << k.sonido << (efecto ? " as an effect" : " as the voice");
      EXPECT_TRUE(Playing(efecto ? voz : efectos).empty()) << k.sonido;
    }
  }
  // Every name of the table reaches a clip of its own.
  EXPECT_EQ(ControDeSonidos::Sounds().size(), 19u);
  for (const auto& s : ControDeSonidos::Sounds()) EXPECT_EQ(c->ClipFor(s.sonido), c->*(s.clip)) << s.sonido;
}

TEST_F(ControDeSonidosTest, AVoiceReplacesTheVoiceWhileEffectsOverlap) {
  c->suena("lloro");
  c->suena("caricias");
  EXPECT_EQ(Playing(voz), Strings{"caricias"});
  c->suenaEfecto("burbujas");
  c->suenaEfecto("tos2");
  EXPECT_EQ(Playing(efectos), (Strings{"burbujas*", "tos2*"}));
  EXPECT_EQ(Playing(voz), Strings{"caricias"}) << "effects leave the voice alone";
}

TEST_F(ControDeSonidosTest, NamedSoundsSwitchLoopingOffAndAnEmptyNameStopsTheVoice) {
  c->PonClipNoStatic(c->llorar, true, false);
  ASSERT_TRUE(voz->loop);
  // An unknown name plays nothing but still ends the loop: the crying finishes on its own.
  c->suena("nada");
  EXPECT_FALSE(voz->loop);
  EXPECT_EQ(Playing(voz), Strings{"llorar"});
  c->suena("");
  EXPECT_TRUE(Playing(voz).empty());

  efectos->loop = true;
  c->suenaEfecto("nada");
  EXPECT_FALSE(efectos->loop);
  EXPECT_TRUE(Playing(efectos).empty());
}

TEST_F(ControDeSonidosTest, ClipsGivenDirectly) {
  const auto gorgeo = Clip("gorgeo");
  // A looping voice stays until another voice clip replaces it.
  c->PonClipNoStatic(gorgeo, true, false);
  EXPECT_TRUE(voz->loop);
  scene.Run(5.0, 0.1f);  // longer than the clip
  EXPECT_EQ(Playing(voz), Strings{"gorgeo"});
  c->PonClipNoStatic(c->tos1, false, false);
  EXPECT_EQ(Playing(voz), Strings{"tos1"});
  EXPECT_FALSE(voz->loop);

  // An effect ignores `loop` and overlaps; the voice goes on.
  c->PonClipNoStatic(gorgeo, true, true);
  c->PonClipNoStatic(gorgeo, false, true);
  EXPECT_EQ(Playing(efectos), (Strings{"gorgeo*", "gorgeo*"}));
  EXPECT_FALSE(efectos->loop);
  EXPECT_EQ(Playing(voz), Strings{"tos1"});

  // No clip for the voice: it stops and nothing plays; no clip for an effect: nothing at all.
  c->PonClipNoStatic(nullptr, true, false);
  EXPECT_TRUE(Playing(voz).empty());
  EXPECT_TRUE(voz->loop);
  c->PonClipNoStatic(nullptr, false, true);
  EXPECT_EQ(Playing(efectos).size(), 2u);
}

TEST_F(ControDeSonidosTest, AnimationEventsReachBothReceiversByName) {
  auto& muneco = scene.CreateObject("muneco");
  auto* dumi = muneco.AddComponent<ControDeSonidosDumi>();
  const std::vector<Value> args{Value(std::string("lloro"))};
  EXPECT_TRUE(CallMethod(*c, "suena", args));
  EXPECT_TRUE(CallMethod(*c, "suenaEfecto", args));
  EXPECT_TRUE(CallMethod(*dumi, "suena", args));
  EXPECT_EQ(Playing(voz), Strings{"llorar"});
  EXPECT_EQ(Playing(efectos), Strings{"llorar*"});
  EXPECT_EQ(AudioEngine::Get().History().size(), 2u) << "the silent receiver plays nothing";
}

}  // namespace
}  // namespace mimbelu
