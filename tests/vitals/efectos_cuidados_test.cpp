/*
 * Checks what caring for the baby does: feeding, happiness and health gains, rubbing with items,
 * saturation and diaper changes. The rubbing tests follow one path: Saturante makes an item with
 * known amounts, Roza moves the pointer and calls esteItemEstaSobreTi, the movement becomes a
 * speed that fills monedaacumulada, and past a threshold the item pays. Pagos then reads the
 * payments back from the log. Stars arrive with a delay, so tests run the scene for 0.6 seconds
 * before checking the balance.
 */
#include "vitals/VitalsFixture.h"

#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Log.h"

namespace mimbelu {
namespace {

using Item = InterfazBaseItem;
using Modo = Item::MensajeParaUsuario;

class CuidadosTest : public VitalsTest {
protected:
  void SetUp() override {
    VitalsTest::SetUp();
    Build();
    StartGame();
    // A width of 1000 makes pixel moves easy to convert: 30 pixels are 0.03 widths. The height
    // differs so that a division by the wrong side shows.
    Screen::SetSize(1000, 500);
  }
  void TearDown() override {
    // The screen size outlives the fixture, so it is put back before the next test.
    Screen::SetSize(0, 0);
    VitalsTest::TearDown();
  }
  // The three amounts differ (10, 5 and 7), and so do the fifths paid when saturated (2 and 1), so
  // a log line identifies its payment. The limit is 2 uses in 24 hours.
  static Item Saturante(Modo modo, const std::string& id = "esponjita") {
    Item item;
    item.id = id;
    item.MsgUser = modo;
    item.satura = true;
    item.limite = 2;
    item.horaslimite = 24;
    item.felicidad = 10;
    item.salud = 5;
    item.PuntosDeNivel = 7;
    item.aportaEstrellasAlUsarse = 3;
    return item;
  }
  // Rubs for one frame with the pointer moved by `dx` pixels since the last frame.
  void Roza(const Item& item, float dx) {
    // The position adds up across calls and the vitals take the difference themselves. No scene
    // frame runs here, so the frame time stays that of the last Frame call.
    pointer.x += dx;
    Input::SetMousePosition(pointer);
    vitals->esteItemEstaSobreTi(item);
  }
  // The amounts and level points in the order they were paid, from the log.
  static std::vector<std::string> Pagos(const Log::Capture& log) {
    std::vector<std::string> out;
    // Matches whole lines with the amounts of Saturante; an item with other amounts would give an
    // empty list.
    for (const auto& l : log.Lines())
      if (l.text == "incrementarFelicidad 10" || l.text == "incrementarSalud 5" || l.text == "incrementaNivel 7" ||
          l.text == "incrementarFelicidad 2" || l.text == "incrementarSalud 1")
        out.push_back(l.text);
    return out;
  }
  glm::vec2 pointer{100.0f, 100.0f};
};

TEST_F(CuidadosTest, FeedingExamples) {
  struct Case {
    float estomago, sobre, cantidad;
    float efectiva, estomagoDespues, sobreDespues, gordura;
  };
  // The stomach takes food up to 100, the rest goes to Sobreestomago, also capped at 100, and
  // gordura grows by a fifth of what enters there. From 90, eating 30 fills 10, leaves 20 over and
  // adds 4. In the last case only 5 of the 30 fit above 95, so gordura grows by 1.
  const Case cases[] = {
      {95, 0, 10, 5, 100, 5, 1},
      {20, 0, 10, 10, 30, 0, 0},
      {90, 0, 30, 10, 100, 20, 4},
      {100, 95, 30, 0, 100, 100, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.estomago);
    vitals->estomago = k.estomago;
    vitals->Sobreestomago = k.sobre;
    vitals->AlimentacionEfectiva = 0.0f;
    vitals->gordura = 0.0f;
    // The result is false in all these cases although food is taken, so it cannot be used to tell
    // a meal from a refusal.
    EXPECT_FALSE(vitals->alimentar(k.cantidad));
    EXPECT_FLOAT_EQ(vitals->AlimentacionEfectiva, k.efectiva);
    EXPECT_FLOAT_EQ(vitals->estomago, k.estomagoDespues);
    EXPECT_FLOAT_EQ(vitals->Sobreestomago, k.sobreDespues);
    EXPECT_NEAR(vitals->gordura, k.gordura, 1e-5);
    // Read without a frame in between: alimentar itself has to store the values and their dates.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("estomagovalue"), k.estomagoDespues);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Sobreestomagovalue"), k.sobreDespues);
    EXPECT_EQ(LoadDate("gordurafecha"), DateTime::Now());
    EXPECT_EQ(LoadDate("AlimentacionEfectivafecha"), DateTime::Now());
  }
}

TEST_F(CuidadosTest, HappinessAndHealthGainsAreCappedAndStored) {
  vitals->felicidad = 90.0f;
  // Moves the clock away from start-up, so that a date stored back then cannot pass for the new
  // one.
  clock->AdvanceSeconds(60);
  EXPECT_TRUE(vitals->incrementarFelicidad(30));
  EXPECT_EQ(vitals->felicidad, 100.0f);
  EXPECT_EQ(Preferences::GetFloat("felicidadvalue"), 100.0f);
  EXPECT_EQ(LoadDate("felicidadfecha"), DateTime::Now());
  vitals->salud = 50.0f;
  EXPECT_TRUE(vitals->incrementarSalud(-60));  // no lower clamp until the next tick
  EXPECT_EQ(vitals->salud, -10.0f);
  EXPECT_EQ(Preferences::GetFloat("saludvalue"), -10.0f);
}

TEST_F(CuidadosTest, PointerSpeedIsScreenWidthsPerFrame) {
  // An item outside the rubbing modes: the speed is measured, but nothing is earned.
  const Item nada = Saturante(Modo::Other);
  Roza(nada, 0);  // the first position is only taken
  EXPECT_EQ(vitals->velocidad, 0.0f);
  Roza(nada, 30);
  EXPECT_FLOAT_EQ(vitals->velocidad, 0.03f);
  EXPECT_FLOAT_EQ(ControlVariables::GetVelocidad(), 0.03f);
  // The animators get 30 for a speed of 0.03, a factor of 1000; inside a rubbing mode the factor
  // is 100.
  EXPECT_FLOAT_EQ(an->GetFloat("VelocidadUsuario"), 30.0f);
  EXPECT_FLOAT_EQ(anCara->GetFloat("VelocidadUsuario"), 30.0f);
  // The finger is 40 pixels above the mouse. The result 0.04 shows that vertical movement is also
  // divided by the width, since 40 / 500 would be 0.08.
  Input::SetTouches({Touch{0, pointer + glm::vec2(0, 40), {}, TouchPhase::Moved}});
  vitals->esteItemEstaSobreTi(nada);  // a finger wins over the mouse
  EXPECT_FLOAT_EQ(vitals->velocidad, 0.04f);
  EXPECT_EQ(vitals->monedaacumulada, 0.0f);  // no rubbing mode: nothing accumulates
}

// One counted use of a saturating item in each mode: what it pays, in which order.
TEST_F(CuidadosTest, EachModePaysItsOwnWay) {
  struct Case {
    Modo modo;
    const char* bandera;
    std::vector<std::string> orden;
    int particulas;  // reward particle bursts at once
    bool limpia;
  };
  const std::string F = "incrementarFelicidad 10", S = "incrementarSalud 5", N = "incrementaNivel 7";
  // The order of payments is checked as well as the amounts. Each burst brings the item's 3 stars,
  // so two bursts end in 6.
  const Case cases[] = {
      {Modo::ModoLimpiar, "TeEstanLimpiando", {N, F, S}, 2, true},
      {Modo::ModoDuchar, "TeEstanLimpiando", {N, S, F}, 1, true},
      {Modo::ModoCosquillas, "TeEstanHaciendoCosquillas", {N, F, S}, 2, false},
      {Modo::ModoTocar, "TeEstanTocando", {F, S, N}, 1, false},
      {Modo::ModoPeluches, "TeEstanTocandoPeluche", {F, S, N}, 1, false},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(EnumName(k.modo));
    // A fresh id per case, because the use count is stored under it and would carry over to the
    // next mode.
    const Item item = Saturante(k.modo, "item" + std::to_string(n++));
    // Clears the mode flags of the case before; cleaning and showering share one, which could
    // otherwise pass while still set from earlier.
    vitals->limpiavariables();
    vitals->suciedad = 50.0f;
    vitals->felicidad = 0.0f;
    vitals->salud = 0.0f;
    vitals->monedaacumulada = 0.0f;
    const int saldo = vitals->Estrellitas;
    const int particulas = InterfaceManager::instance->particulasEmitidas;
    const float nivel = vitals->PorcentajeLevel;

    scene->Frame(0.02f);  // so frame time is 0.02 s
    // A call without movement fixes the starting position, so the next 300 pixels are measured
    // exactly and this call earns nothing.
    Roza(item, 0);
    Roza(item, 300);  // 0.3 widths: 0.02 x 1000 x 0.3 = 6 per frame
    EXPECT_TRUE(an->GetBool(k.bandera));
    EXPECT_TRUE(anCara->GetBool(k.bandera));
    EXPECT_FLOAT_EQ(vitals->monedaacumulada, 6.0f);
    EXPECT_FLOAT_EQ(an->GetFloat("VelocidadUsuario"), 30.0f);  // speed x 100 once in the mode
    // The threshold is tested before the frame's own movement is added: the total goes to 6, then
    // 12, and only the next call pays and empties it.
    Roza(item, 300);  // 12: past the threshold
    // Opened only now, so the log holds the counted use alone.
    Log::Capture log;
    Roza(item, 300);  // the counted use
    EXPECT_EQ(Pagos(log), k.orden);
    EXPECT_EQ(vitals->monedaacumulada, 0.0f);
    EXPECT_NEAR(vitals->suciedad, k.limpia ? 49.0f : 50.0f, 1e-3);  // plus one tick of dirt
    EXPECT_EQ(InterfaceManager::instance->particulasEmitidas - particulas, k.particulas);
    EXPECT_GT(vitals->PorcentajeLevel, nivel);
    EXPECT_EQ(Preferences::GetFloat(item.id + "value"), 1.0f);
    EXPECT_EQ(vitals->Estrellitas, saldo);  // stars come half a second later
    // Long enough to outlast the half-second delay of the stars.
    scene->Run(0.6, 0.02f);
    EXPECT_EQ(vitals->Estrellitas, saldo + 3 * k.particulas);
    if (k.limpia) {
      EXPECT_NEAR(Preferences::GetFloat("suciedadvalue"), 49.0f, 1e-3);
    }
  }
}

// A saturated item: the cleaning modes still clean and pay fifths of both amounts every
// frame; the others a fifth of the happiness only. No stars, no level points.
TEST_F(CuidadosTest, SaturatedModesPayFifthsEveryFrame) {
  struct Case {
    Modo modo;
    std::vector<std::string> porFrame;
    bool limpia;
  };
  const std::string f = "incrementarFelicidad 2", s = "incrementarSalud 1";
  const Case cases[] = {
      {Modo::ModoLimpiar, {f, s}, true},
      {Modo::ModoDuchar, {f, s}, true},
      {Modo::ModoCosquillas, {f}, false},
      {Modo::ModoTocar, {f}, false},
      {Modo::ModoPeluches, {f}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(EnumName(k.modo));
    const Item item = Saturante(k.modo, "saturado");
    // Seeds a saturated item: the date under its id, the count under id plus "value". A count of 5
    // dated now is over the limit of 2, and no time has passed to drain it.
    Preferences::SetString("saturado", EncodeStoredDate(DateTime::Now()));
    Preferences::SetFloat("saturadovalue", 5.0f);
    vitals->suciedad = 50.0f;
    // Already past the threshold, so each of the three small rubs below pays.
    vitals->monedaacumulada = 11.0f;
    const int particulas = InterfaceManager::instance->particulasEmitidas;
    const float nivel = vitals->PorcentajeLevel;
    Log::Capture log;
    for (int i = 0; i < 3; ++i) Roza(item, 10);
    std::vector<std::string> esperado;
    for (int i = 0; i < 3; ++i) esperado.insert(esperado.end(), k.porFrame.begin(), k.porFrame.end());
    EXPECT_EQ(Pagos(log), esperado);
    // Cleaning takes a full unit per frame, 50 - 3 = 47. The match is exact because no physics
    // step runs to add dirt.
    EXPECT_EQ(vitals->suciedad, k.limpia ? 47.0f : 50.0f);
    EXPECT_GT(vitals->monedaacumulada, 10.0f);  // not reset: every frame counts
    EXPECT_EQ(InterfaceManager::instance->particulasEmitidas, particulas);
    EXPECT_EQ(vitals->PorcentajeLevel, nivel);
    EXPECT_EQ(Preferences::GetFloat("saturadovalue"), 5.0f);  // a refusal stores nothing
  }
}

TEST_F(CuidadosTest, NonSaturatingCleaningItemPaysItsStarsOnceAndNoLevelPoints) {
  Item toallita = Saturante(Modo::ModoLimpiar, "toallita");
  // Without saturation the use is not counted, so no key appears under the id and no level points
  // are paid, though the stars still come.
  toallita.satura = false;
  vitals->monedaacumulada = 11.0f;
  const int saldo = vitals->Estrellitas;
  const float nivel = vitals->PorcentajeLevel;
  Roza(toallita, 10);
  scene->Run(0.6, 0.02f);
  EXPECT_EQ(vitals->Estrellitas, saldo + 3);
  EXPECT_EQ(vitals->PorcentajeLevel, nivel);
  EXPECT_FALSE(Preferences::HasKey("toallita"));
}

TEST_F(CuidadosTest, SaturationWithLimitTwoOverADay) {
  const Item item = Saturante(Modo::ModoTocar, "pluma");
  auto usa = [&] {
    // Starts past the threshold, so a single rub is a whole use.
    vitals->monedaacumulada = 11.0f;
    const float antes = vitals->PorcentajeLevel;
    Roza(item, 10);
    return vitals->PorcentajeLevel > antes;  // level points mean the use counted
  };
  EXPECT_TRUE(usa());
  clock->AdvanceSeconds(60);
  EXPECT_TRUE(usa());
  clock->AdvanceSeconds(60);
  // The count is nearly 2 but a minute or two of drain keeps it just under the limit, so this
  // third use is still accepted and takes it to about 2.997.
  EXPECT_TRUE(usa());
  EXPECT_NEAR(Preferences::GetFloat("plumavalue"), 3.0f, 1e-2);  // minus two minutes of drain
  clock->AdvanceSeconds(120);
  EXPECT_FALSE(usa());  // three in minutes: the fourth is refused
  // Two uses per 24 hours drain one in 12: about 2.99 falls to 1.99, under the limit again. The
  // use that follows brings it back to 2.99, so the next one is refused.
  clock->AdvanceSeconds(12 * 3600);
  EXPECT_TRUE(usa());  // half a day drains one use
  EXPECT_FALSE(usa());
  EXPECT_EQ(LoadDate("pluma"), DateTime::Now());
}

TEST_F(CuidadosTest, SaturationNeverStoresANonFiniteCount) {
  Item item = Saturante(Modo::ModoTocar, "roto");
  // A drain of 2 uses over 0 hours would divide by zero, and infinity times no elapsed time is not
  // a number. The loop repeats because later uses read the count stored by the first.
  item.horaslimite = 0;  // made in code, past the loader's check
  for (int i = 0; i < 4; ++i) {
    vitals->monedaacumulada = 11.0f;
    Roza(item, 10);
    EXPECT_TRUE(std::isfinite(Preferences::GetFloat("rotovalue")));
  }
}

TEST_F(CuidadosTest, OverBabyAndReleaseFlags) {
  vitals->SobreBebe(true);
  EXPECT_TRUE(an->GetBool("SobreBebe"));
  EXPECT_TRUE(anCara->GetBool("SobreBebe"));
  vitals->monedaacumulada = 4.0f;
  // A previous position set by hand makes the single rub below count as movement, where a first
  // position would only be taken.
  vitals->xanterior = 7.0f;
  Roza(Saturante(Modo::ModoCosquillas), 5);
  vitals->limpiavariables();
  for (Animator* a : {an, anCara}) {
    for (const char* b : {"TeEstanTocando", "TeEstanHaciendoCosquillas", "TeEstanLimpiando", "TeEstanTocandoPeluche"})
      EXPECT_FALSE(a->GetBool(b)) << b;
    EXPECT_EQ(a->GetFloat("VelocidadUsuario"), 0.0f);
  }
  EXPECT_GT(vitals->monedaacumulada, 4.0f);  // the accumulator and position are kept
  EXPECT_NE(vitals->xanterior, 0.0f);
}

TEST_F(CuidadosTest, CleanDiaperPaysOnlyWhenItWasSoiled) {
  const DateTime cambio = vitals->ultimoCambio;
  const int saldo = vitals->Estrellitas;
  // An hour passes, so a change date wrongly renewed on a clean diaper would show.
  clock->AdvanceSeconds(3600);
  vitals->PanialLimpito();
  // Waits out the star delay, so an unchanged balance really means nothing was paid.
  scene->Run(0.6, 0.02f);
  EXPECT_EQ(vitals->ultimoCambio, cambio);
  EXPECT_EQ(vitals->Estrellitas, saldo);

  vitals->panialSucio = true;
  vitals->PanialLimpito();
  EXPECT_FALSE(vitals->panialSucio);
  EXPECT_EQ(vitals->ultimoCambio, DateTime::Now());
  EXPECT_EQ(LoadDate("ultimocambiofecha"), DateTime::Now());
  scene->Run(0.6, 0.02f);
  EXPECT_EQ(vitals->Estrellitas, saldo + 5);
}

TEST_F(CuidadosTest, StandbyForwardsToTheBaby) {
  // Put in another state first, so that reaching standby can only come from the call.
  bebe->Estado = Bebe::state::ejecutando;
  vitals->PonEnStandBy();
  EXPECT_EQ(bebe->Estado, Bebe::state::standby);
}

}  // namespace
}  // namespace mimbelu
