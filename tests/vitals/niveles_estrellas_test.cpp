/*
 * Plays the star and level-point economy of ControlVariables and checks memory, the store and the
 * counter event after each operation. The fixture starts a game and then subscribes to the star
 * event, so the tests see what their own calls raise. Points go through incrementaNivel, which
 * sets a flag that a later step turns into a delayed star reward. Gains and spends go through
 * instance methods or their static forms, and both end in the same balance and the same
 * Preferences keys. Because the balance lives in memory and in the store at once, several tests
 * make the two differ on purpose to show which one an operation trusts.
 */
#include "vitals/VitalsFixture.h"

#include <functional>

#include "catalogue/EscenarioBaseItem.h"
#include "engine/core/Log.h"

namespace mimbelu {
namespace {

class EstrellasTest : public VitalsTest {
protected:
  // The order matters: a first start raises the star event itself, so subscribing before StartGame
  // would put that 1000 into eventos ahead of the test's own events.
  void SetUp() override {
    VitalsTest::SetUp();
    Build();
    StartGame();
    token = ControlVariables::OnCambioEnEstrellitas.Subscribe([this](int n) { eventos.push_back(n); });
  }
  // Runs game time in 0.02 s frames; the delayed rewards need this time to pass before they are
  // paid.
  void Frames(double seconds) { scene->Run(seconds, 0.02f); }
  EventToken token = 0;
  std::vector<int> eventos;
};

// The percentage left after a level-up is carried over as it is, not rescaled to the longer level.
// 500 points on a 140-point level are 357.14 %, so level 2 starts at 257.14 %. One more point is
// worth 100 / 196 = 0.51 % there, which gives 257.65 % and so level 3 with 157.65 %. One award
// raises one level at most, however much is left in the bar.
TEST_F(EstrellasTest, LevelPointsInThirtyTwoBitFloat) {
  struct Case {
    const char* what;
    std::vector<int> awards;
    int level;
    float percent;
    float tolerance;
  };
  const Case cases[] = {
      {"140 points fill level 1 to exactly 100 %, not above", {140}, 1, 100.0f, 0.0f},
      {"the next point raises level 2 with 1 / 1.4", {140, 1}, 2, 0.7142857f, 1e-4f},
      {"500 points raise one level only, the rest stays in the bar", {500}, 2, 257.142857f, 1e-3f},
      {"one more point raises level 3", {500, 1}, 3, 157.653f, 1e-2f},
      {"196 points are a whole level 2", {141, 196}, 3, 0.7142857f, 1e-3f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The cases share one running game, so level, bar and flag go back to the start; otherwise a
    // case would add to the bar of the one before.
    vitals->Level = 1;
    vitals->PorcentajeLevel = 0.0f;
    vitals->sesuperoelnivel = false;
    for (int p : k.awards) EXPECT_TRUE(vitals->incrementaNivel(p));
    EXPECT_EQ(vitals->Level, k.level);
    // A tolerance of 0 asks for exact equality. The bar must be 100 and not a rounding error above
    // it, because anything above 100 raises the level.
    if (k.tolerance == 0) EXPECT_EQ(vitals->PorcentajeLevel.Get(), k.percent);
    else EXPECT_NEAR(vitals->PorcentajeLevel, k.percent, k.tolerance);
    EXPECT_EQ(vitals->sesuperoelnivel, k.level > 1);
    EXPECT_EQ(Preferences::GetInt("Level"), k.level);
    EXPECT_EQ(Preferences::GetFloat("PorcentajeLevel"), vitals->PorcentajeLevel.Get());
  }
}

// The flag waits while the baby is busy. 30 steps are 0.6 s, longer than the half-second reward
// delay, so a reward started too early would already show in the balance.
TEST_F(EstrellasTest, LevelUpIsCelebratedOnceTheBabyIsIdle) {
  bebe->Estado = Bebe::state::ejecutando;
  vitals->incrementaNivel(141);
  const int antes = vitals->Estrellitas;
  Tick(30);
  EXPECT_TRUE(vitals->sesuperoelnivel);
  EXPECT_EQ(vitals->Estrellitas, antes);
  bebe->Estado = Bebe::state::standby;
  Tick();
  EXPECT_FALSE(vitals->sesuperoelnivel);
  Frames(0.6);
  EXPECT_EQ(vitals->Estrellitas, antes + 10);  // level 2 pays 2 x 10 - 10
}

// A refused spend still raises the event, with the unchanged balance, and counts nothing as spent.
// Spending exactly the balance is allowed and leaves 0.
TEST_F(EstrellasTest, SpendingAtAndAboveTheBalance) {
  vitals->SetEstrellas(50);
  eventos.clear();
  EXPECT_FALSE(vitals->restaEstrellitas(51));
  EXPECT_EQ(vitals->Estrellitas, 50);
  EXPECT_EQ(eventos, std::vector<int>{50});
  EXPECT_EQ(vitals->EstrellitasGastadas, 0);
  EXPECT_TRUE(ControlVariables::restaEstrellas(50));
  EXPECT_EQ(vitals->Estrellitas, 0);
  EXPECT_EQ(vitals->EstrellitasGastadas, 50);
  EXPECT_EQ(Preferences::GetInt("estrellitas"), 0);
  EXPECT_EQ(Preferences::GetInt("estrellitasgastadas"), 50);
  EXPECT_TRUE(vitals->restaEstrellitas(0));  // the free timed unlock takes nothing
}

// A negative amount would mint stars (-400 raised 1000 to 1400 and the spent total to -400).
TEST_F(EstrellasTest, ANegativeSpendIsRefusedAndChangesNothing) {
  // The refusal comes before the event and the save: each of the two calls logs one error, and
  // unlike a spend above the balance it raises no event.
  vitals->SetEstrellas(1000);
  eventos.clear();
  Log::Capture log;
  EXPECT_FALSE(vitals->restaEstrellitas(-400));
  EXPECT_FALSE(ControlVariables::restaEstrellas(-1));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(vitals->Estrellitas, 1000);
  EXPECT_EQ(vitals->EstrellitasGastadas, 0);
  EXPECT_EQ(Preferences::GetInt("estrellitas"), 1000);
  EXPECT_EQ(Preferences::GetInt("estrellitasgastadas"), 0);
  EXPECT_TRUE(eventos.empty());
}

// The counter event of each star operation, with what the store held at that moment: gains
// reload the stored balance first and raise the event before they save; spending saves first.
TEST_F(EstrellasTest, EachStarOperationRaisesItsEventsAroundItsSaves) {
  struct Case {
    const char* what;
    std::function<void(ControlVariables&)> op;
    std::vector<std::pair<int, int>> eventos;  // (value passed, "estrellitas" stored then)
    // saldo is the balance in memory afterwards, guardado the stored one. They differ only for the
    // refused spend, 1000 against 300, which neither reloads nor saves.
    int saldo, guardado, ganadas, gastadas;
  };
  // Gains and SetEstrellas drop the 1000 in memory for the stored 300 and announce it, then
  // announce the result: 300 + 7 = 307. A spend works from memory instead: 1000 - 100 = 900,
  // written over the stored 300.
  const Case cases[] = {
      {"sumaEstrella", [](ControlVariables& v) { v.sumaEstrella(); }, {{300, 300}, {301, 300}}, 301, 301, 1, 0},
      {"sumaEstrellas", [](ControlVariables& v) { v.sumaEstrellas(7); }, {{300, 300}, {307, 300}}, 307, 307, 7, 0},
      {"SetEstrellas", [](ControlVariables& v) { v.SetEstrellas(40); }, {{300, 300}, {40, 300}}, 40, 40, 0, 0},
      {"restaEstrellitas", [](ControlVariables& v) { v.restaEstrellitas(100); }, {{900, 900}}, 900, 900, 0, 100},
      {"restaEstrellitas refused", [](ControlVariables& v) { v.restaEstrellitas(1001); }, {{1000, 300}}, 1000, 300, 0, 0},
      {"AnuncioVisto", [](ControlVariables&) { ControlVariables::AnuncioVisto(); }, {{300, 300}, {320, 300}}, 320, 320, 20, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // In memory 1000, in the store 300 (another payment already saved it).
    vitals->Estrellitas = 1000;
    vitals->EstrellitasGanadas = 0;
    vitals->EstrellitasGastadas = 0;
    vitals->anunciosVistos = 0;
    Preferences::SetInt("estrellitas", 300);
    std::vector<std::pair<int, int>> vistos;
    const EventToken t = ControlVariables::OnCambioEnEstrellitas.Subscribe(
        [&](int n) { vistos.emplace_back(n, Preferences::GetInt("estrellitas")); });
    k.op(*vitals);
    // The handler captures vistos, which ends with this pass of the loop, so it must be removed
    // before the next case raises events.
    ControlVariables::OnCambioEnEstrellitas.Unsubscribe(t);
    EXPECT_EQ(vistos, k.eventos);
    EXPECT_EQ(vitals->Estrellitas, k.saldo);
    EXPECT_EQ(Preferences::GetInt("estrellitas"), k.guardado);
    EXPECT_EQ(vitals->EstrellitasGanadas, k.ganadas);
    EXPECT_EQ(vitals->EstrellitasGastadas, k.gastadas);
    EXPECT_EQ(Preferences::GetInt("estrellitasganadas"), k.ganadas);
    EXPECT_EQ(Preferences::GetInt("estrellitasgastadas"), k.gastadas);
    // The refused spend expects 0 in the store and does not save, so the 100 spent by the case
    // before it would still be there without this.
    Preferences::SetInt("estrellitasganadas", 0);
    Preferences::SetInt("estrellitasgastadas", 0);
  }
}

// Each call keeps its own pending payment: the second must neither replace the first nor restart
// its delay. Nothing is paid at 0.4 s, both at 0.6 s.
TEST_F(EstrellasTest, TwoRewardsInOneFrameBothArriveHalfASecondLater) {
  const int saldo = vitals->Estrellitas, ganadas = vitals->EstrellitasGanadas;
  vitals->RecompensaConEstrellas(5);
  vitals->RecompensaConEstrellas(5);
  EXPECT_EQ(vitals->Estrellitas, saldo);
  Frames(0.4);
  EXPECT_EQ(vitals->Estrellitas, saldo);
  Frames(0.2);
  EXPECT_EQ(vitals->Estrellitas, saldo + 10);
  EXPECT_EQ(vitals->EstrellitasGanadas, ganadas + 10);
  EXPECT_EQ(Preferences::GetInt("estrellitas"), saldo + 10);
}

// The result is 301, not 1001: the stored 300 replaces the balance in memory before the star is
// added.
TEST_F(EstrellasTest, EarningReloadsTheStoredBalanceFirst) {
  Preferences::SetInt("estrellitas", 300);
  vitals->sumaEstrella();
  EXPECT_EQ(vitals->Estrellitas, 301);
  vitals->sumaEstrellas(-1);  // no sign check: a negative amount lowers both
  EXPECT_EQ(vitals->Estrellitas, 300);
  ControlVariables::sumaEstrellasStatic(9);
  EXPECT_EQ(Preferences::GetInt("estrellitas"), 309);
}

// The payment is 20 plus the adverts seen before it. After three the count is 3, so both banners
// already offer 23.
TEST_F(EstrellasTest, AdvertsPayTwentyThenOneMoreEachTime) {
  const int saldo = vitals->Estrellitas;
  const int pagos[] = {20, 21, 22};
  int total = 0;
  for (int pago : pagos) {
    ControlVariables::AnuncioVisto();
    total += pago;
    EXPECT_EQ(vitals->Estrellitas, saldo + total);
  }
  EXPECT_EQ(vitals->anunciosVistos, 3);
  EXPECT_EQ(Preferences::GetInt("anunciosVistos"), 3);
  auto* ui = InterfaceManager::instance;
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->BannerString, "Watch a trailer and \n get +23 stars  !!!!!!");
  EXPECT_EQ(ui->BannerTiendaString, "Watch a trailer and get 23  stars!!");
}

// Two levels below the room's minimum the price is 600; at the minimum it is 200.
TEST_F(EstrellasTest, RoomPriceAndTaxes) {
  EscenarioBaseItem banio;
  banio.MinimumLevel = 5;
  vitals->Level = 3;
  EXPECT_EQ(ControlVariables::DamePrecioEscenario(banio), 600);
  vitals->Level = 5;
  EXPECT_EQ(ControlVariables::DamePrecioEscenario(banio), 200);
  EXPECT_EQ(ControlVariables::GetLevelTax(), 200);
  EXPECT_EQ(ControlVariables::GetTiendaTax(), 100);
  // With the scene gone there is no running instance. The static calls must still answer: a price
  // of 20000 and a refused payment.
  scene.reset();
  EXPECT_EQ(ControlVariables::DamePrecioEscenario(banio), 20000);
  EXPECT_FALSE(ControlVariables::restaEstrellas(1));
}

}  // namespace
}  // namespace mimbelu
