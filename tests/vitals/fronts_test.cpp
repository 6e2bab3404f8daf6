// Static fronts, the single instance, setters and teardown of class-wide state.
#include "VitalsFixture.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#include <unistd.h>

#include "engine/core/Log.h"
#include "support/FakeScenarioContext.h"

namespace mimbelu {
namespace {

TEST_F(VitalsTest, FrontsFallBackWithoutAnInstance) {
  // No Build here: the static fronts have to answer by themselves, with their fallback values.
  ASSERT_EQ(ControlVariables::instance, nullptr);
  EXPECT_EQ(ControlVariables::GetLevel(), 1);
  EXPECT_EQ(ControlVariables::GetStars(), 1);
  EXPECT_EQ(ControlVariables::GetLevelTax(), 200);
  EXPECT_EQ(ControlVariables::GetTiendaTax(), 100);
  // Nothing is asserted for these two calls; they only have to return without an instance to work
  // on.
  ControlVariables::OcultarBrazos(true);
  ControlVariables::PonClip(nullptr, false, true);
  // Opened after the calls above, so the single error expected belongs to SetName, which also must
  // not store the name.
  Log::Capture log;
  ControlVariables::SetName("Lola");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(Preferences::HasKey("Nombre"));
}

TEST_F(VitalsTest, FrontsReadTheFirstInstance) {
  // Values unlike the fallbacks of 200 and 100, so the fronts can only get them from the instance.
  Build([](ControlVariables& v) {
    v.ImpuestoPorNivelEscenarios = 300;
    v.ImpuestoPorNivelTienda = 50;
    v.velocidad = 0.25f;
  });
  StartGame();
  EXPECT_TRUE(vitals->creado);
  EXPECT_EQ(vitals->go.Get(), &piel->gameObject());
  EXPECT_EQ(vitals->piel.Get(), piel);
  EXPECT_EQ(vitals->EstadosBebe.Get(), bebe);
  // The opening balance with an empty store; the fallback without an instance is 1.
  EXPECT_EQ(ControlVariables::GetStars(), 1000);
  EXPECT_EQ(ControlVariables::GetLevelTax(), 300);
  EXPECT_EQ(ControlVariables::GetTiendaTax(), 50);
  EXPECT_EQ(ControlVariables::GetVelocidad(), 0.25f);
  // With nothing stored, the birth date is the moment of the first start, and the clock has not
  // moved since.
  EXPECT_EQ(ControlVariables::GetNacimiento(), DateTime::Now());

  // A second vitals object is neither recorded nor removed.
  auto* second = scene->CreateObject("otra").AddComponent<ControlVariables>();
  EXPECT_EQ(ControlVariables::instance, vitals);
  EXPECT_FALSE(second->creado);
  EXPECT_TRUE(second->IsAlive());
}

TEST_F(VitalsTest, SetNameStoresWithoutChecking) {
  Build();
  StartGame();
  // An empty name is accepted too and still sets TieneNombre.
  for (const std::string name : {"Lola", ""}) {
    ControlVariables::SetName(name);
    EXPECT_EQ(vitals->NombreBebe, name);
    // The default "x" tells a stored empty name from a missing key.
    EXPECT_EQ(Preferences::GetString("Nombre", "x"), name);
    EXPECT_TRUE(Preferences::GetBool("TieneNombre"));
    // No change is left waiting, so SetName has flushed the store itself.
    EXPECT_EQ(Preferences::Store().PendingChanges(), 0u);
  }
}

// A process killed after the name was chosen must not ask for it again: nothing saves after
// SetName, so what a new process reads is only what is already on disk.
TEST_F(VitalsTest, TheNameIsOnDiskAsSoonAsItIsSet) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("mimbelu_vitals_name_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Replaces the in-memory store of SetUp with one on disk; it has to be open before Build, so
  // that the game works on it from the start.
  ASSERT_TRUE(Preferences::Open(dir));
  Build();
  StartGame();
  ControlVariables::SetName("Lola");
  Preferences::Close();  // drops whatever was not flushed, as a kill would
  ASSERT_TRUE(Preferences::Open(dir));
  EXPECT_EQ(Preferences::GetString("Nombre"), "Lola");
  EXPECT_TRUE(Preferences::GetBool("TieneNombre"));
  Preferences::Close();
  std::filesystem::remove_all(dir);
}

// A number that is not finite stays in every sum it enters: every way in refuses it with an
// error line and the vitals keep their values.
TEST_F(VitalsTest, NonFiniteNumbersAreRefusedByEveryWayIn) {
  Build();
  StartGame();
  using testing_support::RunCommand;
  using Way = std::function<std::string(ControlVariables&, const std::string&)>;
  // Wraps a setter that returns nothing; its refusal shows only in the log and in the unchanged
  // vitals.
  auto direct = [](void (ControlVariables::*set)(float)) -> Way {
    return [set](ControlVariables& v, const std::string& text) {
      float x = 0;
      std::from_chars(text.data(), text.data() + text.size(), x);
      // Guards the test itself: if the text did not parse, x would stay 0 and the setter would be
      // given a valid number.
      EXPECT_FALSE(std::isfinite(x)) << text;
      (v.*set)(x);
      return std::string();
    };
  };
  // Wraps the gains that return a bool. For alimentar, false also comes after a normal meal, so
  // the error line and the unchanged vitals are what prove the refusal.
  auto care = [](bool (ControlVariables::*gain)(float)) -> Way {
    return [gain](ControlVariables& v, const std::string& text) {
      float x = 0;
      std::from_chars(text.data(), text.data() + text.size(), x);
      EXPECT_FALSE((v.*gain)(x)) << text;
      return std::string();
    };
  };
  // Writes the field by name through the command runner, without going through a setter; the
  // refusal comes back as the command's answer.
  auto set = [this](const char* field) -> Way {
    return [this, field](ControlVariables&, const std::string& text) {
      return RunCommand(scene.get(), "set", {std::string("ControlVariables.") + field, text});
    };
  };
  // The labels are more than text for the trace: those starting with "set " are judged by the
  // command's answer, the others by an error in the log.
  const std::pair<const char*, Way> ways[] = {
      {"SetGordura", direct(&ControlVariables::SetGordura)},
      {"SetSuciedad", direct(&ControlVariables::SetSuciedad)},
      {"SetSalud", direct(&ControlVariables::SetSalud)},
      {"SetFelicidad", direct(&ControlVariables::SetFelicidad)},
      {"SetHambre", direct(&ControlVariables::SetHambre)},
      {"alimentar", care(&ControlVariables::alimentar)},
      {"incrementarFelicidad", care(&ControlVariables::incrementarFelicidad)},
      {"incrementarSalud", care(&ControlVariables::incrementarSalud)},
      {"call SetSalud", [this](ControlVariables&, const std::string& text) {
         // Goes through the runner as well, but ends in the setter, so it is the logged error that
         // counts.
         return RunCommand(scene.get(), "call", {"ControlVariables.SetSalud", text});
       }},
      {"set salud", set("salud")},
      {"set felicidad", set("felicidad")},
      {"set suciedad", set("suciedad")},
      {"set gordura", set("gordura")},
      {"set estomago", set("estomago")},
      {"set Sobreestomago", set("Sobreestomago")},
      {"set hambre", set("hambre")},
      {"set AlimentacionEfectiva", set("AlimentacionEfectiva")},
  };
  // Holds all eight vitals, because one way in can touch two: SetHambre also changes estomago. A
  // NaN that slipped in would fail the comparison, as it is not equal even to itself.
  auto snapshot = [this] {
    return std::vector<float>{vitals->salud,    vitals->felicidad,     vitals->suciedad, vitals->gordura,
                              vitals->estomago, vitals->Sobreestomago, vitals->hambre,   vitals->AlimentacionEfectiva};
  };
  // Taken once for all the ways: no frame runs in the loop, so nothing else may move the values.
  const std::vector<float> before = snapshot();
  for (const auto& [what, way] : ways) {
    for (const std::string text : {"nan", "inf", "-inf", "infinity"}) {
      SCOPED_TRACE(std::string(what) + " " + text);
      Log::Capture log;
      const std::string answer = way(*vitals, text);
      const bool viaRunner = std::string_view(what).starts_with("set ");
      if (viaRunner) EXPECT_TRUE(answer.starts_with("fail: ")) << answer;
      else EXPECT_GE(log.Count(LogLevel::Error), 1);
      EXPECT_EQ(snapshot(), before);
    }
  }
}

// Written straight into the field (code that bypasses every check), a non-finite vital is
// replaced by its last good value at the next physics step.
TEST_F(VitalsTest, ANonFiniteVitalIsRepairedAtTheNextStep) {
  // Starts from 80 and not the default 100, so that a repair that merely restored the default
  // would be noticed.
  StorePair("salud", 80, 0);
  Build();
  StartGame();
  // Gives the vitals a step with a good value to remember before it is spoiled.
  Tick();
  const float good = vitals->salud;
  vitals->salud = std::numeric_limits<float>::quiet_NaN();
  Log::Capture log;
  Tick();
  EXPECT_TRUE(std::isfinite(vitals->salud));
  EXPECT_NEAR(vitals->salud, good, 1e-3);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  // The repair holds: ten more steps add no second error line.
  Tick(10);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(VitalsTest, DirectSettersTruncateWithoutClamping) {
  Build();
  StartGame();
  // Truncation goes towards zero: -3.7 becomes -3, where rounding down would give -4. Neither this
  // value nor the 140 below is brought back into 0 to 100.
  vitals->SetGordura(-3.7f);
  EXPECT_EQ(vitals->gordura, -3.0f);
  vitals->SetSuciedad(140.9f);
  EXPECT_EQ(vitals->suciedad, 140.0f);
  vitals->SetSalud(55.5f);
  EXPECT_EQ(vitals->salud, 55.0f);
  vitals->SetFelicidad(0.99f);
  EXPECT_EQ(vitals->felicidad, 0.0f);
  // Hunger is the complement of the stomach: 30.9 is cut to 30, and estomago becomes 100 - 30 =
  // 70.
  vitals->SetHambre(30.9f);
  EXPECT_EQ(vitals->hambre, 30.0f);
  EXPECT_EQ(vitals->estomago, 70.0f);
  // The setter changed only the field; the store does not have the 140.
  EXPECT_EQ(Preferences::GetFloat("suciedadvalue"), 0.0f);
}

TEST_F(VitalsTest, CryingLogsAndPlaysTheObjectsSource) {
  Build();
  StartGame();
  Log::Capture log;
  vitals->suenalloro();
  // The trailing space is part of the logged text.
  EXPECT_TRUE(log.Contains("muahaaaaaahhhhh "));
  EXPECT_TRUE(llanto->isPlaying());
  EXPECT_EQ(llanto->playingClip(), llanto->clip);
}

TEST_F(VitalsTest, PonClipReachesTheSoundPlayerOnTheSameObject) {
  Build();
  StartGame();
  auto risa = std::make_shared<AudioClip>();
  risa->name = "risa";
  risa->data.assign(48000, 0.0f);
  // The second argument asks for a loop, the third chooses the effects source instead of the
  // voice.
  ControlVariables::PonClip(risa, true, false);
  EXPECT_TRUE(sonidos->bebe->isPlaying());
  EXPECT_TRUE(sonidos->bebe->loop);
  EXPECT_EQ(sonidos->bebe->playingClip(), risa);

  ControlVariables::PonClip(nullptr, false, false);  // no clip: the voice just stops
  EXPECT_FALSE(sonidos->bebe->isPlaying());
  EXPECT_FALSE(sonidos->bebe->loop);

  ControlVariables::PonClip(risa, true, true);  // an effect plays once, looping or not
  // A one-shot effect makes the source sound without counting as its playing clip, hence the two
  // different checks.
  EXPECT_TRUE(sonidos->efectos->isSounding());
  EXPECT_FALSE(sonidos->efectos->isPlaying());
}

TEST_F(VitalsTest, TeardownResetsInstanceAndEvents) {
  Build();
  int calls = 0;
  // The events belong to the class, not to the scene, while these handlers refer to a local
  // counter; a handler left behind would outlive it.
  ControlVariables::OnCambioEnSalud.Subscribe([&](float) { ++calls; });
  ControlVariables::OnCambioEnEstrellitas.Subscribe([&](int) { ++calls; });
  StartGame();
  Tick();
  // Shows that the subscriptions worked, so the zero counts below mean they were removed.
  ASSERT_GT(calls, 0);
  // Destroying the scene is the only step taken; all the resets checked below have to follow from
  // it.
  scene.reset();
  EXPECT_EQ(ControlVariables::instance, nullptr);
  EXPECT_EQ(InterfaceManager::instance, nullptr);
  EXPECT_EQ(LocalizationManager::instance, nullptr);
  EXPECT_EQ(EscenarioDatabase::instance, nullptr);
  EXPECT_EQ(ClothsManager::instance, nullptr);
  EXPECT_EQ(Bebe::instance, nullptr);
  // A class-wide setting rather than a pointer: it has to be back at true for the next scene.
  EXPECT_TRUE(EscenarioDatabase::bombillaEncendida);
  for (size_t n : {ControlVariables::OnCambioEnSalud.Count(), ControlVariables::OnCambioEnEstomago.Count(),
                   ControlVariables::OnCambioEnFelicidad.Count(), ControlVariables::OnCambioEnHigiene.Count(),
                   ControlVariables::OnCambioEnEstrellitas.Count(), ControlVariables::OnPonNacimiento.Count(),
                   LocalizationManager::OnCambioDeIdioma.Count()})
    EXPECT_EQ(n, 0u);
}

TEST_F(VitalsTest, ReflectionReadsGuardedFields) {
  Build();
  StartGame();
  const ClassInfo& cls = ControlVariables::StaticClass();
  EXPECT_EQ(cls.FindField("Estrellitas")->toText(*vitals), "1000");
  EXPECT_EQ(cls.FindField("salud")->toText(*vitals), "100");
  // Dates come out in ISO form with their offset, which is zero for the UTC clock.
  EXPECT_EQ(cls.FindField("nacimiento")->toText(*vitals), "2021-03-01T11:00:00+00:00");
  // The value arrives as text and is converted to the type of the field, here a float.
  EXPECT_TRUE(cls.FindField("EstomagoVelocidadDescenso")->fromValue(*vitals, Value(std::string("20"))));
  EXPECT_EQ(vitals->EstomagoVelocidadDescenso, 20.0f);
  // Calls the method by name with arguments packed as values; the effect on NombreBebe shows that
  // the string got through.
  EXPECT_TRUE(CallMethod(*vitals, "SetNameNoStatic", std::vector<Value>{Value(std::string("Lola"))}));
  EXPECT_EQ(vitals->NombreBebe, "Lola");
}

}  // namespace
}  // namespace mimbelu
