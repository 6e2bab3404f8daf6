// The background music: a random game piece at start, the shop piece while the purchase panel
// is open, the game piece resumed where it was, and calls that do not pair up.
#include <gtest/gtest.h>

#include <set>

#include "SoundFixture.h"
#include "audio/Musicas.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace mimbelu {
namespace {

using soundtest::Clip;

class MusicasTest : public soundtest::SoundScene {
protected:
  // The music object as authored: a looping source on the music group, then the player.
  Musicas& Make(std::vector<std::shared_ptr<AudioClip>> juego, std::shared_ptr<AudioClip> tienda = Clip("tienda", 30)) {
    auto& go = scene.CreateObject("Musicas");
    source = Source(go, "music", true);
    auto* m = go.AddComponent<Musicas>();
    m->MusicasJuego = std::move(juego);
    m->MusicaTienda = std::move(tienda);
    return *m;
  }
  std::string Now() const {
    const auto p = source->playingClip();
    return source->isPlaying() && p ? p->name : "";
  }
  AudioSource* source = nullptr;
};

TEST(MusicasStart, PlaysOneGamePieceFromItsStart) {
  std::set<std::string> heard;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    Scene s;
    Random::InitState(seed);
    auto& go = s.CreateObject("Musicas");
    auto* src = go.AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->loop = true;
    auto* m = go.AddComponent<Musicas>();
    m->MusicasJuego = {Clip("nana", 60), Clip("estrellita", 60), Clip("luna", 60)};
    s.Frame(0);
    ASSERT_TRUE(src->isPlaying()) << seed;
    EXPECT_NEAR(src->time(), 0.0f, 1e-4f);
    heard.insert(src->playingClip()->name);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"nana", "estrellita", "luna"})) << "every piece can be picked";
}

TEST_F(MusicasTest, NoGamePiecesMeansNoMusicAndOneLogLine) {
  Log::Capture log;
  Make({});
  scene.Frame(0);
  EXPECT_FALSE(source->isSounding());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("no game music"));
}

TEST_F(MusicasTest, TheShopPieceStartsAtZeroAndTheGamePieceResumesWhereItWas) {
  Make({Clip("nana", 60)});
  scene.Frame(0);
  scene.Run(12.0, 0.1f);
  const float before = source->time();
  ASSERT_GT(before, 11.0f);

  Musicas::PonMusicaTienda(true);
  EXPECT_EQ(Now(), "tienda");
  EXPECT_LT(source->time(), 0.2f);
  scene.Run(5.0, 0.1f);

  Musicas::PonMusicaTienda(false);
  EXPECT_EQ(Now(), "nana");
  EXPECT_NEAR(source->time(), before, 0.05f) << "resumed, not started over";
}

TEST_F(MusicasTest, UnpairedShopCallsNeverLoseTheGamePiece) {
  Make({Clip("nana", 60)});
  scene.Frame(0);
  // Closing with nothing remembered: the game piece goes on where it is.
  scene.Run(3.0, 0.1f);
  const float t = source->time();
  Musicas::PonMusicaTienda(false);
  EXPECT_EQ(Now(), "nana");
  EXPECT_NEAR(source->time(), t, 1e-3f);

  // Opening twice: the second call keeps the game piece remembered, and does not restart the shop.
  Musicas::PonMusicaTienda(true);
  scene.Run(2.0, 0.1f);
  Musicas::PonMusicaTienda(true);
  EXPECT_EQ(Now(), "tienda");
  EXPECT_GT(source->time(), 1.5f);
  Musicas::PonMusicaTienda(false);
  EXPECT_EQ(Now(), "nana");
  EXPECT_NEAR(source->time(), t, 0.05f);

  // Closing twice: the second close changes nothing.
  scene.Run(1.0, 0.1f);
  const float later = source->time();
  Musicas::PonMusicaTienda(false);
  EXPECT_EQ(Now(), "nana");
  EXPECT_NEAR(source->time(), later, 1e-3f);
}

TEST_F(MusicasTest, WithoutAShopPieceTheGameMusicGoesOn) {
  Log::Capture log;
  Make({Clip("nana", 60)}, nullptr);
  scene.Frame(0);
  Musicas::PonMusicaTienda(true);
  EXPECT_EQ(Now(), "nana");
  EXPECT_TRUE(log.Contains("no shop music"));
  Musicas::PonMusicaTienda(false);
  EXPECT_EQ(Now(), "nana");
}

}  // namespace
}  // namespace mimbelu
