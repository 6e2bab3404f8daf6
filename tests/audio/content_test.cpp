// The shipped sound content: every clip the prefabs and animation files name is a real clip
// (no missing file, no name that falls back to the warning beep), and every clip field of the
// main scene's players is set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "audio/ControDeSonidos.h"
#include "audio/Musicas.h"
#include "audio/Sonidos.h"
#include "engine/audio/SynthClips.h"
#include "engine/resources/Resources.h"
#include "support/GameFixture.h"

namespace mimbelu {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Why a clip name is refused; empty when it loads as a real clip.
std::string ClipProblem(const std::string& path) {
  const bool synth = path.rfind(kSynthPathPrefix, 0) == 0;
  if (synth && !IsSynthClip(path)) return "no such synthesized clip";
  const auto clip = Resources::Load<AudioClip>(path);
  if (!clip) return "does not load";
  if (clip->name == kSynthFallbackName) return "falls back to the warning beep";
  if (clip->samples() == 0) return "is empty";
  return {};
}

// The clip fields of each player, by the component type (or behaviour class) that holds them.
const std::set<std::string>& ClipFields(const std::string& type) {
  static const std::set<std::string> none;
  static const std::set<std::string> source{"clip"}, estado{"Sonido"}, musicas{"MusicasJuego", "MusicaTienda"},
      sonidos{"Boton", "AvanceNivel", "AbrirPanel", "CerrarPanel", "IncrementoVidas", "IncrementoEstrellas", "CompraBien"};
  static const std::set<std::string> contro = [] {
    std::set<std::string> s;
    for (const auto& n : ControDeSonidos::Sounds()) s.insert(std::string(n.field));
    return s;
  }();
  if (type == "AudioSource") return source;
  if (type == "SonidoParaEstado") return estado;
  if (type == "Musicas") return musicas;
  if (type == "Sonidos") return sonidos;
  if (type == "ControDeSonidos") return contro;
  return none;
}

bool LooksLikeClip(const std::string& s) {
  const fs::path p(s);
  return (s.rfind("audio/", 0) == 0 && s != "audio/mixer") || p.extension() == ".wav" || p.extension() == ".ogg";
}

// Every clip named in a content document: the clip fields of the players, and any string that
// reads as a clip path wherever it stands. Each refused one is "<where>: <name> <why>".
void CheckClips(const json& j, const std::string& where, std::vector<std::string>& refused) {
  auto check = [&](const std::string& at, const json& v) {
    if (!v.is_string()) {
      if (!v.is_null()) refused.push_back(at + ": not a clip name");
      return;
    }
    if (const std::string why = ClipProblem(v.get<std::string>()); !why.empty())
      refused.push_back(at + ": " + v.get<std::string>() + " " + why);
  };
  if (j.is_object()) {
    // A component names its type; a state behaviour its class, with its fields inside.
    const json* fields = &j;
    std::string type;
    if (j.contains("type") && j["type"].is_string()) type = j["type"];
    if (j.contains("class") && j["class"].is_string() && j.contains("fields")) {
      type = j["class"];
      fields = &j["fields"];
    }
    std::set<const json*> checked;
    for (const auto& field : ClipFields(type)) {
      if (!fields->is_object() || !fields->contains(field)) continue;
      const json& v = (*fields)[field];
      checked.insert(&v);
      if (v.is_array())
        for (size_t i = 0; i < v.size(); ++i) check(where + "/" + field + "/" + std::to_string(i), v[i]);
      else
        check(where + "/" + field, v);
    }
    for (const auto& [key, v] : j.items()) {
      if (&v != fields) {
        if (!checked.count(&v)) CheckClips(v, where + "/" + key, refused);
        continue;
      }
      for (const auto& [name, f] : v.items())  // a behaviour's fields other than its clip
        if (!checked.count(&f)) CheckClips(f, where + "/" + key + "/" + name, refused);
    }
  } else if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i) CheckClips(j[i], where + "/" + std::to_string(i), refused);
  } else if (j.is_string() && LooksLikeClip(j.get<std::string>())) {
    check(where, j);
  }
}

TEST(SoundContent, TheCheckRefusesEveryKindOfBadClipName) {
  struct Case {
    const char* doc;
    size_t refused;
  };
  const Case cases[] = {
      {R"({"type": "AudioSource", "clip": "audio/synth/voz/lloro"})", 0},
      {R"({"type": "AudioSource", "clip": "audio/synth/lloro"})", 0},  // an older name, kept as an alias
      {R"({"type": "AudioSource", "clip": "audio/synth/voz/llorar"})", 1},
      {R"({"type": "AudioSource", "clip": "audio/synth/voz/Lloro"})", 1},
      {R"({"type": "AudioSource", "clip": "sonidos/no-existe.wav"})", 1},
      {R"({"type": "ControDeSonidos", "llorar": "audio/synth/voz/lloro", "tos1": "tos-uno"})", 1},
      {R"({"type": "ControDeSonidos", "panial": 3})", 1},
      {R"({"type": "ControlVariables", "panial": "BebeGeometria/panial"})", 0},  // an object path, no clip
      {R"({"type": "Musicas", "MusicasJuego": ["audio/synth/musica/nana", "audio/synth/musica/nanas"]})", 1},
      {R"({"states": [{"behaviours": [{"class": "SonidoParaEstado", "fields": {"Sonido": "audio/synth/voz/risas"}}]}]})", 1},
      {R"({"events": [{"function": "PonClip", "string": "audio/synth/ui/botón"}]})", 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> refused;
    CheckClips(json::parse(c.doc), "doc", refused);
    EXPECT_EQ(refused.size(), c.refused) << c.doc << (refused.empty() ? "" : "\n" + refused.front());
  }
}

TEST(SoundContent, EveryShippedClipNameIsARealClip) {
  const fs::path assets = MIMBELU_ASSETS_DIR;
  int files = 0;
  std::vector<std::string> refused;
  for (const char* folder : {"prefabs", "anim"}) {
    for (const auto& e : fs::recursive_directory_iterator(assets / folder)) {
      if (e.path().extension() != ".json") continue;
      ++files;
      std::ifstream in(e.path());
      const json j = json::parse(in, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << e.path();
      CheckClips(j, fs::relative(e.path(), assets).string(), refused);
    }
  }
  EXPECT_GT(files, 0);
  for (const auto& r : refused) ADD_FAILURE() << r;
}

TEST(SoundContent, EveryClipFieldOfTheMainScenesPlayersIsSet) {
  GameFixture fixture{"sound_content"};
  ASSERT_TRUE(fixture.Boot());
  fixture.scene().Frame(0.02f);

  ASSERT_NE(Sonidos::instance, nullptr);
  const Sonidos& s = *Sonidos::instance;
  for (const auto* c : {&s.Boton, &s.AvanceNivel, &s.AbrirPanel, &s.CerrarPanel, &s.IncrementoVidas,
                        &s.IncrementoEstrellas, &s.CompraBien})
    EXPECT_TRUE(*c);

  GameObject* geo = fixture.scene().FindWithTag("BebeGeometria");
  ASSERT_NE(geo, nullptr);
  const auto* contro = geo->GetComponent<ControDeSonidos>();
  ASSERT_NE(contro, nullptr);
  std::set<const AudioClip*> distinct;
  for (const auto& n : ControDeSonidos::Sounds()) {
    EXPECT_TRUE(contro->*(n.clip)) << n.field;
    distinct.insert((contro->*(n.clip)).get());
  }
  EXPECT_EQ(distinct.size(), ControDeSonidos::Sounds().size()) << "each sound name has a clip of its own";

  ASSERT_NE(Musicas::instance, nullptr);
  const Musicas& m = *Musicas::instance;
  EXPECT_GE(m.MusicasJuego.size(), 3u);
  for (const auto& c : m.MusicasJuego) {
    ASSERT_TRUE(c);
    EXPECT_GE(c->length(), 60.0f) << c->name;
  }
  EXPECT_TRUE(m.MusicaTienda);
}

}  // namespace
}  // namespace mimbelu
