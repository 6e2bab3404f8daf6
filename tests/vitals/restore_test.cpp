// The start-up restore: first start, offline decay of each need, and what is (not) written.
#include "VitalsFixture.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace mimbelu {
namespace {

// The keys come from the restore, not from a step. Level and its percentage stay absent until
// points are awarded, yet the interface shows level 1 from the value in memory.
TEST_F(VitalsTest, FirstStartWritesTheMissingKeysButNotTheLevel) {
  Build();
  StartGame();

  EXPECT_EQ(Preferences::GetInt("estrellitas"), 1000);
  EXPECT_EQ(vitals->Estrellitas, 1000);
  for (const char* key : {"nacio", "naciofecha", "ultimocambiofecha", "estrellitasganadas", "estrellitasgastadas",
                          "estomagovalue", "estomagofecha", "Sobreestomagovalue", "Sobreestomagofecha",
                          "suciedadvalue", "suciedadfecha", "felicidadvalue", "felicidadfecha", "gorduravalue",
                          "gordurafecha", "saludvalue", "saludfecha"})
    EXPECT_TRUE(Preferences::HasKey(key)) << key;
  for (const char* key : {"Level", "PorcentajeLevel", "AlimentacionEfectivavalue", "AlimentacionEfectivafecha",
                          "TieneNombre", "Nombre"})
    EXPECT_FALSE(Preferences::HasKey(key)) << key;
  EXPECT_EQ(Preferences::GetFloat("saludvalue"), 100.0f);
  // Exact equality works because the test clock stands still unless a test moves it.
  EXPECT_EQ(LoadDate("naciofecha"), DateTime::Now());
  EXPECT_TRUE(vitals->nacio);

  // Without a stored name flag the start opens the name panel.
  EXPECT_TRUE(InterfaceManager::instance->PanelNombre);
  EXPECT_EQ(InterfaceManager::instance->LevelText, "Lvl 1");
  EXPECT_EQ(InterfaceManager::instance->NacimientoString, "Born  01/03/2021");

  // Exactly one start report is sent, and it already carries the 1000 first stars, so it goes out
  // after the stars are restored.
  const auto arranque = analytics->Named("Arranque");
  ASSERT_EQ(arranque.size(), 1u);
  EXPECT_EQ(*arranque[0].Int("EdadEnDias"), 0);
  EXPECT_EQ(*arranque[0].Int("EdadEnMinutos"), 0);
  EXPECT_EQ(*arranque[0].Int("EstrellasHucha"), 1000);
}

// A need is aged by rate times hours since its date, then held within its bounds. Stomach and
// Sobreestomago lose 10 an hour, the others move by 1: 50 - 3 x 10 = 20, while dirt grows, 95 + 10
// = 105, and is held at 100. A date in the future counts as no time at all, so a clock set back
// neither feeds nor cleans the baby.
TEST_F(VitalsTest, OfflineDecayOfEachNeed) {
  struct Case {
    const char* pair;
    float stored;
    double hoursAgo;
    std::function<float(const ControlVariables&)> read;
    float expected;
  };
  // Small readers let one table cover six fields; Get() returns the plain float out of the guarded
  // one.
  auto estomago = [](const ControlVariables& v) { return v.estomago.Get(); };
  auto sobre = [](const ControlVariables& v) { return v.Sobreestomago.Get(); };
  auto suciedad = [](const ControlVariables& v) { return v.suciedad.Get(); };
  auto gordura = [](const ControlVariables& v) { return v.gordura.Get(); };
  auto felicidad = [](const ControlVariables& v) { return v.felicidad.Get(); };
  auto salud = [](const ControlVariables& v) { return v.salud.Get(); };
  const Case cases[] = {
      {"estomago", 50, 3, estomago, 20},
      {"estomago", 50, 6, estomago, 0},        // floored, not -10
      {"Sobreestomago", 30, 2, sobre, 10},
      {"suciedad", 95, 10, suciedad, 100},      // capped
      {"suciedad", 10, 5, suciedad, 15},
      {"gordura", -99.5f, 1, gordura, -100},    // floored at thin
      {"gordura", 100, 0.5, gordura, 99.5f},
      {"felicidad", 80, 30, felicidad, 50},
      {"salud", 2, 3, salud, 0},
      // The wall clock went back 5 hours since the value was stored: no time passed.
      {"estomago", 50, -5, estomago, 50},
      {"felicidad", 80, -5, felicidad, 80},
      {"suciedad", 10, -5, suciedad, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pair) + " " + std::to_string(c.stored) + " " + std::to_string(c.hoursAgo) + "h");
    // Each case needs an empty store, or the pair written by the case before would be restored as
    // well.
    Fresh();
    StorePair(c.pair, c.stored, c.hoursAgo);
    Build();
    StartGame();
    // The read value is compared with a tolerance, the stored one exactly: writing the decayed
    // value back under the old date would age it again at the next start.
    EXPECT_NEAR(c.read(*vitals), c.expected, 1e-4);
    // The restore never writes the decayed value back.
    EXPECT_EQ(Preferences::GetFloat(std::string(c.pair) + "value"), c.stored);
  }
}

// A stored value that is not a number (a damaged or edited store) is not restored: the need keeps
// its in-memory value, an error line says so, and a fresh pair replaces the bad one.
TEST_F(VitalsTest, ANonFiniteStoredValueIsReplaced) {
  // The second number is what must end up in memory and in the store: the value authored below, or
  // 0 for Sobreestomago and suciedad, which the test does not author.
  const std::pair<const char*, float> pairs[] = {{"estomago", 70}, {"Sobreestomago", 0}, {"suciedad", 0},
                                                  {"felicidad", 30}, {"gordura", -20},    {"salud", 60}};
  // All three kinds are tried because they fail differently: comparisons with NaN are false, so a
  // plain bounds check can let it through, while an infinity could be cut to a believable 0 or
  // 100.
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
    for (const auto& [pair, fresh] : pairs) {
      SCOPED_TRACE(std::string(pair) + " " + std::to_string(bad));
      Fresh();
      StorePair(pair, bad, 1);
      Log::Capture log;
      Build([](ControlVariables& v) {
        v.estomago = 70;
        v.felicidad = 30;
        v.gordura = -20;
        v.salud = 60;
      });
      StartGame();
      // One error for the one bad pair. The other five pairs are simply absent, which is a normal
      // first start and must log nothing at this level.
      EXPECT_EQ(log.Count(LogLevel::Error), 1);
      // Every need is looked at, not just the damaged one, to show that the bad number does not
      // spread to the others.
      for (float v : {vitals->estomago.Get(), vitals->Sobreestomago.Get(), vitals->suciedad.Get(),
                      vitals->felicidad.Get(), vitals->gordura.Get(), vitals->salud.Get()})
        EXPECT_TRUE(std::isfinite(v));
      EXPECT_EQ(Preferences::GetFloat(std::string(pair) + "value"), fresh);
      // The date is renewed with the value; keeping the date of an hour ago would age the fresh
      // value at the next start.
      EXPECT_EQ(LoadDate(std::string(pair) + "fecha"), DateTime::Now());
    }
  }
}

// Without its date the 80 cannot be aged, so the stomach counts as empty instead of keeping a fill
// of unknown age.
TEST_F(VitalsTest, AStomachValueWithoutItsDateIsEmpty) {
  Preferences::SetFloat("estomagovalue", 80);
  Build();
  StartGame();
  EXPECT_EQ(vitals->estomago, 0.0f);
}

// The stored 70 is not taken over: the 0 in memory wins and is written with the current date, so
// the next start finds a complete pair.
TEST_F(VitalsTest, ValuesMissingOneHalfOfThePairAreWrittenAfresh) {
  Preferences::SetFloat("felicidadvalue", 70);  // no date
  Build();
  StartGame();
  EXPECT_EQ(vitals->felicidad, 0.0f);
  EXPECT_EQ(Preferences::GetFloat("felicidadvalue"), 0.0f);
  EXPECT_EQ(LoadDate("felicidadfecha"), DateTime::Now());
}

// Both starts must compute from the same stored 50 and its date. The second gives 50 - 10 x (3 +
// 1/60) = 19.83. Had the first start written its 20 back under the old date, the second would take
// another 30 off and end at 0.
TEST_F(VitalsTest, TwoQuickRestartsDoNotDoubleTheDecay) {
  StorePair("estomago", 50, 3);
  Build();
  StartGame();
  EXPECT_NEAR(vitals->estomago, 20.0f, 1e-4);
  // These 50 steps make one second of play but do not move the clock. That second would cost
  // 0.0028, more than the 0.001 allowed below.
  Tick(50);
  scene.reset();

  clock->AdvanceSeconds(60);
  Build();
  StartGame();
  EXPECT_NEAR(vitals->estomago, 50.0f - 10.0f * (3.0f + 1.0f / 60.0f), 1e-3);
}

TEST_F(VitalsTest, StoredStateIsRestored) {
  Preferences::SetBool("TieneNombre", true);
  Preferences::SetString("Nombre", "Lola");
  Preferences::SetBool("nacio", true);
  // 51 hours are two whole days and three hours, so the report has to give 2 days, rounded down,
  // and 51 x 60 = 3060 minutes.
  SaveDate("naciofecha", HoursAgo(2 * 24 + 3));
  SaveDate("ultimocambiofecha", HoursAgo(1));
  Preferences::SetInt("estrellitas", 250);
  Preferences::SetInt("estrellitasganadas", 40);
  Preferences::SetInt("estrellitasgastadas", 790);
  Preferences::SetInt("Level", 4);
  Preferences::SetFloat("PorcentajeLevel", 37.5f);
  Preferences::SetInt("anunciosVistos", 3);
  // This value has no date beside it and is restored as it stands: it does not decay with time.
  Preferences::SetFloat("AlimentacionEfectivavalue", 5000);
  int starEvent = -1;
  Build();
  // Subscribed between Build and StartGame, because the restore raises the event during the start.
  // The -1 would remain if it did not.
  ControlVariables::OnCambioEnEstrellitas.Subscribe([&](int n) { starEvent = n; });
  StartGame();

  EXPECT_EQ(vitals->NombreBebe, "Lola");
  EXPECT_FALSE(InterfaceManager::instance->PanelNombre);
  EXPECT_EQ(vitals->nacimiento, HoursAgo(51));
  EXPECT_EQ(vitals->ultimoCambio, HoursAgo(1));
  EXPECT_EQ(vitals->Estrellitas, 250);
  EXPECT_EQ(starEvent, 250);
  EXPECT_EQ(vitals->EstrellitasGanadas, 40);
  EXPECT_EQ(vitals->EstrellitasGastadas, 790);
  EXPECT_EQ(vitals->Level, 4);
  EXPECT_EQ(vitals->PorcentajeLevel, 37.5f);
  EXPECT_EQ(vitals->AlimentacionEfectiva, 5000.0f);
  EXPECT_EQ(InterfaceManager::instance->LevelText, "Lvl 4");
  EXPECT_EQ(InterfaceManager::instance->PorcentajeNivel, 37.5f);
  // The offer is 20 plus the 3 adverts already seen. The start uses a different wording from the
  // banner set after watching an advert, but the same number.
  EXPECT_EQ(InterfaceManager::instance->BannerString, "Trailer: 1 star, 1 more!\n+23 stars !!!!!");
  EXPECT_EQ(InterfaceManager::instance->BannerTiendaString, "Get 23  stars!!");

  const auto arranque = analytics->Named("Arranque");
  ASSERT_EQ(arranque.size(), 1u);
  // The names are compared by position, so the order of the parameters is part of what is checked.
  const char* order[] = {"EdadEnDias", "EdadEnMinutos", "EstrellasHucha", "EstrellasGanadas",
                         "EstrellasGastadas", "anunciosVistos", "Level", "Size"};
  ASSERT_EQ(arranque[0].params.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(arranque[0].params[i].name, order[i]);
  EXPECT_EQ(*arranque[0].Int("EdadEnDias"), 2);
  EXPECT_EQ(*arranque[0].Int("EdadEnMinutos"), 51 * 60);
  EXPECT_EQ(*arranque[0].Int("EstrellasGastadas"), 790);
  EXPECT_EQ(*arranque[0].Int("anunciosVistos"), 3);
  EXPECT_EQ(*arranque[0].Int("Level"), 4);
  EXPECT_EQ(*arranque[0].Float("Size"), 0.0f);
}

// The flag alone decides: the panel stays closed and the missing name is read as empty, which
// replaces even the authored one.
TEST_F(VitalsTest, ANameFlagWithoutANameGivesTheEmptyName) {
  Preferences::SetBool("TieneNombre", true);
  Build([](ControlVariables& v) { v.NombreBebe = "autor"; });
  StartGame();
  EXPECT_EQ(vitals->NombreBebe, "");
  EXPECT_FALSE(InterfaceManager::instance->PanelNombre);
}

TEST_F(VitalsTest, LanguageChangeRebuildsOfferAndLevel) {
  Build();
  StartGame();
  // Written to the store behind the running game's back. The language change reads both again, so
  // the level in memory becomes 6 and the offer 20 + 9 = 29.
  Preferences::SetInt("Level", 6);
  Preferences::SetInt("anunciosVistos", 9);
  // Emptied so that the text found below can only come from the rebuild.
  InterfaceManager::instance->BannerString.clear();
  LocalizationManager::instance->SetCurrentID(7);
  EXPECT_EQ(vitals->Level, 6);
  EXPECT_EQ(InterfaceManager::instance->LevelText, "Niv 6");
  EXPECT_EQ(InterfaceManager::instance->BannerString, "Anuncio: ¡1 estrella!\n+29 estrellas !!!!!");
  EXPECT_EQ(Preferences::GetInt("idioma"), 7);
}

// On a first start every missing pair is written with the authored in-memory value, except dirt,
// which is stored as 0 while the authored dirt stays in memory.
TEST_F(VitalsTest, FirstStartStoresTheAuthoredValuesExceptDirt) {
  Build([](ControlVariables& v) {
    v.suciedad = 40;
    v.felicidad = 30;
    v.gordura = -20;
    v.salud = 60;
    v.estomago = 70;
  });
  StartGame();
  // Store and memory disagree here, 0 against 40, so a restart before anything saves the dirt
  // would begin from 0.
  EXPECT_EQ(Preferences::GetFloat("suciedadvalue"), 0.0f);
  EXPECT_NEAR(vitals->suciedad, 40.0f, 1e-3);
  EXPECT_EQ(Preferences::GetFloat("felicidadvalue"), 30.0f);
  EXPECT_EQ(Preferences::GetFloat("gorduravalue"), -20.0f);
  EXPECT_EQ(Preferences::GetFloat("saludvalue"), 60.0f);
  EXPECT_EQ(Preferences::GetFloat("estomagovalue"), 70.0f);
}

// Happiness, fatness and health decay only from a complete pair; half a pair (either half) is
// replaced by the in-memory value and the current date.
TEST_F(VitalsTest, HalfAPairOfEitherKindIsReplaced) {
  struct Case {
    const char* pair;
    bool keepValue;  // otherwise only the date is kept
  };
  const Case cases[] = {{"felicidad", true}, {"felicidad", false}, {"gordura", true},
                        {"gordura", false},  {"salud", true},      {"salud", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pair) + (c.keepValue ? " value only" : " date only"));
    Fresh();
    const std::string name = c.pair;
    // The pair is written whole and then loses one half. The authored 55 differs from the stored
    // 10 and from the 7 it would be after three hours, so a wrong source shows in the result.
    StorePair(name, 10.0f, 3);
    Preferences::DeleteKey(name + (c.keepValue ? "fecha" : "value"));
    Build([](ControlVariables& v) {
      v.felicidad = 55;
      v.gordura = 55;
      v.salud = 55;
    });
    StartGame();
    EXPECT_EQ(Preferences::GetFloat(name + "value"), 55.0f);
    // The date has to be the current one in both variants: a kept date of three hours ago would
    // age the 55 at the next start.
    EXPECT_EQ(LoadDate(name + "fecha"), DateTime::Now());
    const float inMemory = name == "felicidad" ? vitals->felicidad.Get()
                           : name == "gordura" ? vitals->gordura.Get()
                                               : vitals->salud.Get();
    EXPECT_EQ(inMemory, 55.0f);
  }
}

// The star counter hears about the 1000 first stars before they are written; an absent level
// percentage leaves the progress bar alone.
TEST_F(VitalsTest, FirstStartRaisesTheStarEventBeforeWritingAndLeavesThePercentage) {
  Build();
  std::vector<std::pair<int, bool>> heard;  // value, "estrellitas" already stored
  // Records whether the key exists at the moment of the event, which a check after the start could
  // not tell.
  ControlVariables::OnCambioEnEstrellitas.Subscribe(
      [&](int n) { heard.emplace_back(n, Preferences::HasKey("estrellitas")); });
  // A mark on the bar: it must survive the start, although the percentage in memory is 0.
  InterfaceManager::instance->PorcentajeNivel = 12.5f;
  StartGame();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], std::make_pair(1000, false));
  EXPECT_EQ(Preferences::GetInt("estrellitas"), 1000);
  EXPECT_EQ(InterfaceManager::instance->PorcentajeNivel, 12.5f);
  EXPECT_EQ(vitals->PorcentajeLevel, 0.0f);
}

// "nacio" without its date: the birth is the year-1 default. With the clock far ahead the age in
// minutes no longer fits 32 bits and is reported as the largest one, not a wrapped number.
TEST_F(VitalsTest, AgeBeyond32BitsOfMinutesIsReportedAtTheBound) {
  // From year 1 to year 5000 there are 1825847 days, or 2629219680 minutes, above the 32-bit limit
  // of 2147483647. Wrapped, the age would come out negative. The days still fit and are reported
  // exactly.
  clock->SetUtcTicks(DateTime(5000, 1, 1, 0, 0, 0, DateTimeKind::Utc).Ticks());
  Preferences::SetBool("nacio", true);
  Build();
  StartGame();
  EXPECT_EQ(vitals->nacimiento, DateTime());
  const auto arranque = analytics->Named("Arranque");
  ASSERT_EQ(arranque.size(), 1u);
  EXPECT_EQ(*arranque[0].Int("EdadEnMinutos"), INT32_MAX);
  EXPECT_EQ(*arranque[0].Int("EdadEnDias"), 1825847);
}

}  // namespace
}  // namespace mimbelu
