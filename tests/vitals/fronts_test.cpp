// Static fronts, the single instance, setters and teardown of class-wide state.
#include "VitalsFixture.h"

#include "engine/core/Log.h"

namespace mimbelu {
namespace {

TEST_F(VitalsTest, FrontsFallBackWithoutAnInstance) {
  ASSERT_EQ(ControlVariables::instance, nullptr);
  EXPECT_EQ(ControlVariables::GetLevel(), 1);
  EXPECT_EQ(ControlVariables::GetStars(), 1);
  EXPECT_EQ(ControlVariables::GetLevelTax(), 200);
  EXPECT_EQ(ControlVariables::GetTiendaTax(), 100);
  ControlVariables::OcultarBrazos(true);
  ControlVariables::PonClip(nullptr, false, true);
  Log::Capture log;
  ControlVariables::SetName("Lola");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(Preferences::HasKey("Nombre"));
}

TEST_F(VitalsTest, FrontsReadTheFirstInstance) {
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
  EXPECT_EQ(ControlVariables::GetStars(), 1000);
  EXPECT_EQ(ControlVariables::GetLevelTax(), 300);
  EXPECT_EQ(ControlVariables::GetTiendaTax(), 50);
  EXPECT_EQ(ControlVariables::GetVelocidad(), 0.25f);
  EXPECT_EQ(ControlVariables::GetNacimiento(), DateTime::Now());

  // A second vitals object is neither recorded nor removed.
  auto* second = scene->CreateObject("otra").AddComponent<ControlVariables>();
  EXPECT_EQ(ControlVariables::instance, vitals);
  EXPECT_FALSE(second->creado);
  EXPECT_TRUE(second->IsAlive());
}

TEST_F(VitalsTest, SetNameStoresWithoutCheckingOrFlushing) {
  Build();
  StartGame();
  for (const std::string name : {"Lola", ""}) {
    ControlVariables::SetName(name);
    EXPECT_EQ(vitals->NombreBebe, name);
    EXPECT_EQ(Preferences::GetString("Nombre", "x"), name);
    EXPECT_TRUE(Preferences::GetBool("TieneNombre"));
  }
  EXPECT_GT(Preferences::Store().PendingChanges(), 0u);
}

TEST_F(VitalsTest, DirectSettersTruncateWithoutClamping) {
  Build();
  StartGame();
  vitals->SetGordura(-3.7f);
  EXPECT_EQ(vitals->gordura, -3.0f);
  vitals->SetSuciedad(140.9f);
  EXPECT_EQ(vitals->suciedad, 140.0f);
  vitals->SetSalud(55.5f);
  EXPECT_EQ(vitals->salud, 55.0f);
  vitals->SetFelicidad(0.99f);
  EXPECT_EQ(vitals->felicidad, 0.0f);
  vitals->SetHambre(30.9f);
  EXPECT_EQ(vitals->hambre, 30.0f);
  EXPECT_EQ(vitals->estomago, 70.0f);
  EXPECT_EQ(Preferences::GetFloat("suciedadvalue"), 0.0f);
}

TEST_F(VitalsTest, CryingLogsAndPlaysTheObjectsSource) {
  Build();
  StartGame();
  Log::Capture log;
  vitals->suenalloro();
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
  ControlVariables::PonClip(risa, true, false);
  EXPECT_TRUE(sonidos->bebe->isPlaying());
  EXPECT_TRUE(sonidos->bebe->loop);
  EXPECT_EQ(sonidos->bebe->playingClip(), risa);

  ControlVariables::PonClip(nullptr, false, false);  // no clip: the voice just stops
  EXPECT_FALSE(sonidos->bebe->isPlaying());
  EXPECT_FALSE(sonidos->bebe->loop);

  ControlVariables::PonClip(risa, true, true);  // an effect plays once, looping or not
  EXPECT_TRUE(sonidos->efectos->isSounding());
  EXPECT_FALSE(sonidos->efectos->isPlaying());
}

TEST_F(VitalsTest, TeardownResetsInstanceAndEvents) {
  Build();
  int calls = 0;
  ControlVariables::OnCambioEnSalud.Subscribe([&](float) { ++calls; });
  ControlVariables::OnCambioEnEstrellitas.Subscribe([&](int) { ++calls; });
  StartGame();
  Tick();
  ASSERT_GT(calls, 0);
  scene.reset();
  EXPECT_EQ(ControlVariables::instance, nullptr);
  EXPECT_EQ(InterfaceManager::instance, nullptr);
  EXPECT_EQ(LocalizationManager::instance, nullptr);
  EXPECT_EQ(EscenarioDatabase::instance, nullptr);
  EXPECT_EQ(ClothsManager::instance, nullptr);
  EXPECT_EQ(Bebe::instance, nullptr);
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
  EXPECT_EQ(cls.FindField("nacimiento")->toText(*vitals), "2021-03-01T11:00:00+00:00");
  EXPECT_TRUE(cls.FindField("EstomagoVelocidadDescenso")->fromValue(*vitals, Value(std::string("20"))));
  EXPECT_EQ(vitals->EstomagoVelocidadDescenso, 20.0f);
  EXPECT_TRUE(CallMethod(*vitals, "SetNameNoStatic", std::vector<Value>{Value(std::string("Lola"))}));
  EXPECT_EQ(vitals->NombreBebe, "Lola");
}

}  // namespace
}  // namespace mimbelu
