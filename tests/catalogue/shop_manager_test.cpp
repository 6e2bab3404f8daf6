// The shop in the real main scene with the shipped catalogue: buying items with stars and ahead
// of the level, buying and unlocking rooms, and a run of random taps over the whole catalogue
// that must never raise the star balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ItemsDatabase.h"
#include "catalogue/ShopManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"
#include "engine/services/AnalyticsRecorder.h"
#include "engine/services/NotificationsRecorder.h"
#include "support/GameFixture.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

// Boots the whole game for each test, swaps recorders in for analytics and notifications, and
// keeps pointers to the shop, the vitals, the rooms and the interface. A test picks the item or
// room on offer, presses a buy button through a static call or an interface method, then compares
// several views of the outcome: the star balance, the live record, the stored preferences and the
// recorded events. Item() and Room() hand out records to read, and some tests write prices or
// flags into them to set up a case. The player starts at level 1, which the level arithmetic in
// the tests counts on.
class ShopInGame : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(g.Boot());
    // After the boot, which installs the game's own analytics recorder.
    Services::SetAnalytics(analytics);
    Services::SetNotifications(notifications);
    // Runs a second and a half of scene time in steps of 0.02 s before the instance pointers below
    // are read.
    g.scene().Run(1.5, 0.02f);
    shop = ShopManager::instance;
    vitals = ControlVariables::instance;
    rooms = EscenarioDatabase::instance;
    ui = InterfaceManager::instance;
    // The tests use these pointers unchecked. A fatal failure here makes gtest skip the test body,
    // so a missing system shows up as this message and not as a crash.
    ASSERT_TRUE(shop && vitals && rooms && ui && ItemsDatabase::instance);
    ASSERT_EQ(shop->ControlVariablesAtt.Get(), vitals) << "the shop pays through the baby's vitals";
    ASSERT_EQ(shop->sistemaescenariosAtt.Get(), rooms);
    vitals->Level = 1;
  }
  // The game goes down while the recorders are still installed, and they are taken out only
  // afterwards. gtest runs this even when SetUp fails.
  void TearDown() override {
    g.Shutdown();
    Services::SetAnalytics(nullptr);
    Services::SetNotifications(nullptr);
  }

  // Uses EXPECT because ASSERT needs a function that returns void. An unknown id is therefore
  // reported and a null pointer still comes back, which the caller would then dereference.
  std::shared_ptr<InterfazBaseItem> Item(const std::string& id) {
    auto item = ItemsDatabase::instance->FindByIDNoStatic(id);
    EXPECT_TRUE(item) << id;
    return item;
  }
  std::shared_ptr<EscenarioBaseItem> Room(const std::string& id) {
    auto room = rooms->FindByID(id);
    EXPECT_TRUE(room) << id;
    return room;
  }
  void Stars(int n) { vitals->SetEstrellas(n); }
  int Stars() const { return vitals->Estrellitas; }
  // Gives the bar's filter a list of one id, so a non-empty answer means that this id passes it.
  bool InItemBar(const std::string& id) const {
    const auto bar = ui->ItemsForLeftBar({id});
    return !bar.empty();
  }
  bool InShopBar(const std::string& id) const { return !ui->ItemsForRightBar({id}).empty(); }
  // Cast to int so that the tests can compare the count with plain literals.
  int Events(const char* name) const { return static_cast<int>(analytics->Named(name).size()); }

  // Both recorders are declared before g, so they are destroyed after it. The test keeps its own
  // reference to read what the game has sent.
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
  GameFixture g{"shop_in_game"};
  ShopManager* shop = nullptr;
  ControlVariables* vitals = nullptr;
  EscenarioDatabase* rooms = nullptr;
  InterfaceManager* ui = nullptr;
};

// Follows one hat from the shop tile to the item bar, checking the record, the stored keys and
// both bars, then tries to charge for it again.
TEST_F(ShopInGame, ANonConsumableIsChargedOnceAndMovesToTheItemBar) {
  const auto gorro = Item("gorrolana");
  ASSERT_FALSE(gorro->Comprado);
  ASSERT_TRUE(InShopBar("gorrolana"));
  ASSERT_FALSE(InItemBar("gorrolana"));
  Stars(500);
  ui->itemParaTienda("gorrolana");  // what a tap on its shop tile does
  ASSERT_EQ(ShopManager::GetCurrentItem(), gorro);
  GameObject* holder = shop->dumitiendaAtt.Get();
  ASSERT_NE(holder, nullptr) << "the preview holder is found by its tag";
  EXPECT_EQ(holder->transform().childCount(), 1u) << "the hat's preview";
  Log::Capture log;
  ShopManager::ComprarConEstrellas();
  // The removal of the preview is checked after one more frame, not straight after the purchase.
  g.scene().Frame(0.02f);
  EXPECT_EQ(holder->transform().childCount(), 0u) << "the preview is removed";
  // The price comes from the record, so a change in the catalogue does not break the test as long
  // as 500 stars still cover it.
  EXPECT_EQ(Stars(), 500 - gorro->precioEstrellas);
  EXPECT_EQ(Preferences::GetInt("estrellitas"), Stars());
  EXPECT_TRUE(gorro->Comprado);
  // The stored key is the item's id followed by "comprado".
  EXPECT_EQ(Preferences::GetInt("gorrolanacomprado"), 1);
  EXPECT_EQ(ShopManager::GetCurrentItem(), nullptr) << "the panel is emptied";
  EXPECT_TRUE(InItemBar("gorrolana"));
  EXPECT_FALSE(InShopBar("gorrolana"));
  // Fatal on purpose: the lines below index the first recorded event, which must exist.
  ASSERT_EQ(Events("CompraConEstrellas"), 1);
  ASSERT_NE(analytics->Named("CompraConEstrellas")[0].String("Id"), nullptr);
  EXPECT_EQ(*analytics->Named("CompraConEstrellas")[0].String("Id"), "gorrolana");
  for (const char* line : {"ComprarConEstrellasNoStatic", "ComprarConEstrellasNoStatic : compraBien;",
                           "PanelTiendaVacioNoStatic", "ShopManager refresca"})
    EXPECT_TRUE(log.Contains(line)) << line;

  // A second press on the emptied panel, and the same item put on show again (a stale panel).
  const int after = Stars();
  ShopManager::ComprarConEstrellas();
  // Sets the record directly, because the shop bar no longer offers a bought hat. Both buy buttons
  // must then refuse it by its bought flag.
  ShopManager::SetCurrentItem(gorro);
  ShopManager::ComprarConEstrellas();
  ShopManager::ComprarConPasoDeNivel();
  EXPECT_EQ(Stars(), after) << "a bought item is never charged again";
  EXPECT_EQ(Events("CompraConEstrellas"), 1);
}

// The second purchase needs no new selection, because a consumable is not cleared from the panel.
// With 3 units per purchase, for example, a stock of 5 would become 5 + 2 * 3 = 11.
TEST_F(ShopInGame, AConsumableBoughtTwiceAddsItsUnitsAndStaysOnShow) {
  const auto galleta = Item("galleta");
  ASSERT_TRUE(galleta->consumible);
  const int stock = galleta->Cantidad;
  Stars(1000);
  ShopManager::SetCurrentItem(galleta);
  ShopManager::ComprarConEstrellas();
  ShopManager::ComprarConEstrellas();
  EXPECT_EQ(galleta->Cantidad, stock + 2 * galleta->CantidadPorCompra);
  EXPECT_EQ(Preferences::GetInt("galletacantidad"), galleta->Cantidad);
  EXPECT_EQ(Stars(), 1000 - 2 * galleta->precioEstrellas);
  EXPECT_EQ(ShopManager::GetCurrentItem(), galleta);
  // The plain buy button leaves the bought flag of a consumable alone; only its stock grows.
  // Buying ahead of the level does set the flag, as BuyingAheadOfTheLevel shows.
  EXPECT_FALSE(galleta->Comprado);
  EXPECT_EQ(Events("CompraConEstrellas"), 2);
}

TEST_F(ShopInGame, WithoutStarsEnoughNothingChangesAndTheBuyStarsPanelOpens) {
  const auto gorro = Item("gorrolana");
  // One star short is the tightest refusal: a comparison that is off by one would let this
  // purchase through.
  Stars(gorro->precioEstrellas - 1);
  ShopManager::SetCurrentItem(gorro);
  Log::Capture log;
  ShopManager::ComprarConEstrellas();
  EXPECT_EQ(Stars(), gorro->precioEstrellas - 1);
  EXPECT_FALSE(gorro->Comprado);
  // Asks for the key itself, so even a stored 0 would fail: a refused purchase must write nothing.
  EXPECT_FALSE(Preferences::HasKey("gorrolanacomprado"));
  EXPECT_TRUE(ui->PanelComprarEstellas);
  EXPECT_TRUE(log.Contains("InterfaceManager.SacarPanelComprarEstrellas();"));
  ASSERT_EQ(Events("IntentoDeCompraConEstrellas"), 1);
  EXPECT_EQ(*analytics->Named("IntentoDeCompraConEstrellas")[0].String("Id"), "gorrolana");
  EXPECT_EQ(Events("CompraConEstrellas"), 0);
  EXPECT_EQ(ShopManager::GetCurrentItem(), gorro) << "still on show";
}

// Compares the two buttons at level 1: the plain one refuses a level-locked item, while the
// buy-now one adds the shop rate for each missing level.
TEST_F(ShopInGame, BuyingAheadOfTheLevel) {
  const auto conejito = Item("conejito");  // level 2, 100 stars
  const auto potito = Item("potitofruta");  // a consumable at level 3
  ASSERT_EQ(conejito->MinimumLevel, 2);
  Stars(1000);
  vitals->ImpuestoPorNivelTienda = 100;

  ShopManager::SetCurrentItem(conejito);
  ShopManager::ComprarConEstrellas();
  EXPECT_EQ(Stars(), 1000) << "the plain buy button does not skip levels";
  EXPECT_FALSE(conejito->Comprado);

  ShopManager::ComprarConPasoDeNivel();
  // Level 2 seen from level 1 is one missing level, so the rate of 100 is added once. At a price
  // of 100 that takes 200 stars and leaves 800.
  EXPECT_EQ(Stars(), 1000 - (conejito->precioEstrellas + 100));
  EXPECT_TRUE(conejito->Comprado);
  EXPECT_EQ(Preferences::GetInt("conejitocomprado"), 1);
  EXPECT_EQ(ShopManager::GetCurrentItem(), nullptr);
  EXPECT_EQ(Events("CompraConEstrellas"), 0) << "the buy-now purchase sends no event";

  Stars(1000);
  const int stock = potito->Cantidad;
  ShopManager::SetCurrentItem(potito);
  ShopManager::ComprarConPasoDeNivel();
  // Level 3 seen from level 1 is two missing levels, hence 2 * 100 on top of the price.
  EXPECT_EQ(Stars(), 1000 - (potito->precioEstrellas + 2 * 100));
  // On a consumable the bought flag marks the level lock as paid for. That is why the plain
  // button, which refused the locked rabbit above, works on the next press.
  EXPECT_TRUE(potito->Comprado) << "no longer level-locked";
  EXPECT_EQ(potito->Cantidad, stock + potito->CantidadPorCompra);
  EXPECT_EQ(ShopManager::GetCurrentItem(), potito);
  ShopManager::ComprarConEstrellas();
  EXPECT_EQ(Stars(), 1000 - (potito->precioEstrellas + 2 * 100) - potito->precioEstrellas)
      << "then it is bought at its plain price";

  // Once the level is reached the buy-now purchase adds nothing to the price.
  const auto tambor = Item("tambor");
  // At level 6 no level is missing. The difference between the levels must stop at zero, or it
  // would lower the price.
  vitals->Level = 6;
  Stars(1000);
  ShopManager::SetCurrentItem(tambor);
  ShopManager::ComprarConPasoDeNivel();
  EXPECT_EQ(Stars(), 1000 - tambor->precioEstrellas) << "levels above the item are no discount";
}

// Any price below zero means not for sale, not only -1. The rabbit needs level 2, so at level 1 a
// surcharge simply added to -7 could turn it into a payable price; the sign has to be checked
// before the levels are added.
TEST_F(ShopInGame, PricesBelowZeroAreNotForSale) {
  const auto conejito = Item("conejito");
  const auto galleta = Item("galleta");
  Stars(300);
  for (int price : {-1, -7}) {
    SCOPED_TRACE(price);
    conejito->precioEstrellas = price;
    galleta->precioEstrellas = price;
    for (const auto& item : {conejito, galleta}) {
      ShopManager::SetCurrentItem(item);
      ShopManager::ComprarConEstrellas();
      ShopManager::ComprarConPasoDeNivel();
    }
    EXPECT_EQ(Stars(), 300);
    EXPECT_FALSE(conejito->Comprado);
    EXPECT_FALSE(ui->PanelComprarEstellas) << "silently nothing, not a missing-stars answer";
  }
}

TEST_F(ShopInGame, APurchaseWithNothingOnShowDoesNothing) {
  Stars(300);
  ShopManager::SetCurrentItem(nullptr);
  Log::Capture log;
  ShopManager::ComprarConEstrellas();
  ShopManager::ComprarConPasoDeNivel();
  // The room on offer is held apart from the item on show, so it has to be cleared as well.
  rooms->currentItem = nullptr;
  EscenarioDatabase::BuyEscenario();
  EXPECT_EQ(Stars(), 300);
  // Pressing a button with nothing selected is logged, as the next two checks require, but not as
  // an error.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log.Contains("no item on show"));
  EXPECT_TRUE(log.Contains("no room offered"));
  EXPECT_EQ(Events("IntentoDeCompraConEstrellas"), 0);
}

TEST_F(ShopInGame, RoomsBoughtForStarsOrUnlockedAfterTheirWait) {
  const auto cambiador = Room("cambiador");  // level 1, 2 minutes
  const auto vestidor = Room("vestidor");    // level 2
  vitals->ImpuestoPorNivelEscenarios = 200;
  Stars(1000);

  // Level too low: bought for stars.
  rooms->currentItem = vestidor;
  // The expected figures fit rate * (room level - player level + 1), never below zero. Here that
  // is 200 * (2 - 1 + 1) = 400.
  EXPECT_EQ(ControlVariables::DamePrecioEscenario(*vestidor), 400);
  EscenarioDatabase::BuyEscenario();
  EXPECT_EQ(Stars(), 600);
  EXPECT_TRUE(vestidor->Comprado);
  EXPECT_EQ(Preferences::GetInt("vestidorcomprado"), 1);
  EscenarioDatabase::BuyEscenario();
  EXPECT_EQ(Stars(), 600) << "a bought room is not bought again";

  // Level reached: the free timed unlock starts, with its notification at its end.
  rooms->currentItem = cambiador;
  EscenarioDatabase::BuyEscenario();
  EXPECT_EQ(Stars(), 600);
  EXPECT_TRUE(cambiador->Desbloqueandose);
  EXPECT_FALSE(cambiador->Comprado);
  // No frame runs and the clock is not advanced between the purchase and this check, so the two
  // times can be compared for equality.
  EXPECT_EQ(cambiador->MomentoDeDesbloquear, DateTime::Now());
  EXPECT_EQ(Preferences::GetInt("cambiadorDesbloqueandose"), 1);
  EXPECT_EQ(LoadDate("cambiadorMomentoDeDesbloquear"), DateTime::Now());
  // Exactly one: the room bought outright for stars above must not have scheduled a notification
  // of its own.
  ASSERT_EQ(notifications->Pending().size(), 1u);
  EXPECT_EQ(rooms->Estado(*cambiador, 1), EscenarioDatabase::EstadoEscenario::Desbloqueandose);

  // While it runs, the unlock panel offers to finish now for stars.
  EXPECT_EQ(ControlVariables::DamePrecioEscenario(*cambiador), 200);
  // The same call that started the wait now ends it, because the room is already unlocking: 600 -
  // 200 leaves 400.
  EscenarioDatabase::BuyEscenario();
  EXPECT_EQ(Stars(), 400);
  EXPECT_TRUE(cambiador->Comprado);
  EXPECT_TRUE(notifications->Pending().empty()) << "bought early: its notification is cancelled";
}

TEST_F(ShopInGame, FinishingAnUnlockWhoseWaitIsOverCostsNothing) {
  const auto cambiador = Room("cambiador");
  // Too few stars for the 200 that finishing early costs at a rate of 200, so a wrong charge would
  // open the buy-stars panel that is checked at the end.
  Stars(50);
  rooms->currentItem = cambiador;
  EscenarioDatabase::BuyEscenario();
  ASSERT_EQ(notifications->Pending().size(), 1u);
  // One second past the wait: for 2 minutes that is 2 * 60 + 1 = 121 seconds.
  g.clock().AdvanceSeconds(cambiador->AutomaticUnlockMinutes * 60 + 1);
  // The wait being over is a state of its own, reported before any purchase has marked the room as
  // bought.
  EXPECT_EQ(rooms->Estado(*cambiador, 1), EscenarioDatabase::EstadoEscenario::DesbloqueoCumplido);
  // The panel stayed open while the wait ran out; the player presses its button now.
  EscenarioDatabase::BuyEscenario();
  EXPECT_EQ(Stars(), 50) << "nothing is charged for a room that is already the player's";
  EXPECT_TRUE(cambiador->Comprado);
  EXPECT_EQ(Preferences::GetInt("cambiadorcomprado"), 1);
  EXPECT_TRUE(notifications->Pending().empty());
  EXPECT_FALSE(ui->PanelComprarEstellas);
}

TEST_F(ShopInGame, TheRoomPriceIsNeverAPayment) {
  const auto cambiador = Room("cambiador");  // level 1
  vitals->ImpuestoPorNivelEscenarios = 200;
  // With a rate of 200 and a room of level 1: level 1 gives 200 * 1, level 2 gives 200 * 0, and
  // level 5 would give 200 * -3, which has to be held at 0.
  const struct {
    int level, want;
  } cases[] = {{1, 200}, {2, 0}, {5, 0}};
  for (const auto& c : cases) {
    vitals->Level = c.level;
    EXPECT_EQ(ControlVariables::DamePrecioEscenario(*cambiador), c.want) << "level " << c.level;
  }
  // Far above the room's level, finishing its unlock takes nothing and gives nothing.
  Stars(70);
  rooms->currentItem = cambiador;
  // Puts the room in mid-unlock by hand. The wait has only just begun and the level is still 5
  // from the last case, so finishing is free because of the price, not because the time is up.
  cambiador->Desbloqueandose = true;
  cambiador->MomentoDeDesbloquear = DateTime::Now();
  EscenarioDatabase::BuyEscenario();
  EXPECT_EQ(Stars(), 70);
  EXPECT_TRUE(cambiador->Comprado);
}

// Calls methods by name with text arguments. A parameter that takes a record is given its id, and
// a returned record is written out as its id.
TEST_F(ShopInGame, TheRunnerNamesRecordsByTheirIds) {
  Value out;
  auto Id = [](const char* id) { return std::vector<Value>{Value(std::string(id))}; };
  ASSERT_TRUE(CallMethod(*shop, "SetCurrentItem", Id("gorrolana")));
  EXPECT_EQ(ShopManager::GetCurrentItem(), Item("gorrolana"));
  ASSERT_TRUE(CallMethod(*shop, "GetCurrentItem", {}, &out));
  EXPECT_EQ(ValueToText(out), "gorrolana");
  ASSERT_TRUE(CallMethod(*vitals, "DamePrecioEscenario", Id("vestidor"), &out));
  EXPECT_EQ(ValueToText(out), "400");
  ASSERT_TRUE(CallMethod(*rooms, "SetCurrentItem", Id("vestidor")));
  EXPECT_EQ(rooms->currentItem, Room("vestidor"));
  // An id that matches no record clears the selection instead of keeping the previous one.
  ASSERT_TRUE(CallMethod(*shop, "SetCurrentItem", Id("none")));
  EXPECT_EQ(ShopManager::GetCurrentItem(), nullptr);
}

// Random taps on every shop tile, room tile and panel button, with random levels, shop and room
// rates (some below zero), prices (some below zero) and passing time: the balance may only fall,
// a bought non-consumable is charged at most once, and a stock never falls below where it started.
TEST_F(ShopInGame, NoSequenceOfTapsRaisesTheStarBalance) {
  // The lists are copied but their pointers still lead to the live records, so the changes made
  // below reach the shop itself.
  const std::vector<std::shared_ptr<InterfazBaseItem>> items = ItemsDatabase::instance->items.items;
  const std::vector<std::shared_ptr<EscenarioBaseItem>> roomList = rooms->items.items;
  std::map<std::string, int> stock0;
  for (const auto& i : items) stock0[i->id] = i->Cantidad;
  std::map<std::string, int> charges;
  int purchases = 0, aheadOfLevel = 0;  // steps that took stars: the run must really buy
  // A fixed seed makes a failing step repeatable. The engine's numbers are set by the C++ standard
  // but the distribution's are not, so another standard library may walk a different sequence.
  std::mt19937 rng(20261224);
  // Both ends are included, so the index helpers below stop at size() - 1 and need lists that are
  // not empty.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto anyItem = [&] { return items[static_cast<size_t>(pick(0, static_cast<int>(items.size()) - 1))]; };
  auto anyRoom = [&] { return roomList[static_cast<size_t>(pick(0, static_cast<int>(roomList.size()) - 1))]; };
  auto onShow = [] { return ShopManager::GetCurrentItem() ? ShopManager::GetCurrentItem()->id : std::string(); };
  Stars(5000);
  for (int step = 0; step < 4000; ++step) {
    const int before = Stars();
    std::string bought;
    switch (pick(0, 13)) {
      case 0: vitals->Level = pick(1, 8); break;
      case 1: vitals->ImpuestoPorNivelTienda = pick(-150, 300); break;
      case 2: {
        vitals->ImpuestoPorNivelEscenarios = pick(-300, 400);
        // Another player's rooms: now and then one not yet bought, or with its wait running.
        const auto r = anyRoom();
        // The room in use is left alone; its bought flag is never taken away under the player.
        if (r != rooms->GetCurrentNoEstatic() && pick(0, 1)) {
          r->Comprado = false;
          r->Desbloqueandose = pick(0, 1) == 1;
          r->MomentoDeDesbloquear = DateTime::Now();
        }
        break;
      }
      case 3: {
        // Another player's catalogue: a new price, and now and then the item not yet bought.
        const auto it = anyItem();
        it->precioEstrellas = pick(-5, 300);
        if (pick(0, 1)) {
          it->Comprado = false;
          // The charge count is dropped together with the bought flag, so the next purchase counts
          // as a first one and not as a double charge.
          charges.erase(it->id);
        }
        break;
      }
      case 4: ui->itemParaTienda(anyItem()->id); break;  // a shop tile
      // Three times in four an item is put on show; otherwise the panel is emptied, so that the
      // buttons are pressed with nothing selected too.
      case 5: ShopManager::SetCurrentItem(pick(0, 3) ? anyItem() : nullptr); break;
      case 6:
        // The id is noted before the press, because buying a non-consumable empties the panel and
        // the name would be lost.
        bought = onShow();
        ui->BotonComprarItem();
        break;
      case 7:
        bought = onShow();
        ui->BotonRemoveLock();
        ui->BotonBuyNow();
        // Adds 1 when stars were taken and 0 when the press was refused or free.
        aheadOfLevel += Stars() < before;
        break;
      case 8: pick(0, 1) ? ui->CerrarPanelCompraDeItem() : InterfaceManager::PanelTiendaVacio(); break;
      case 9: rooms->Siguiente(anyRoom()->id); break;  // a room tile
      case 10:
        if (pick(0, 1)) rooms->currentItem = anyRoom();
        ui->BotonBuyEscenario();
        break;
      case 11: g.clock().AdvanceSeconds(pick(0, 900)); break;
      case 12: g.scene().Frame(0.02f); break;
      case 13:
        if (pick(0, 2) == 0) Stars(pick(0, 3000));  // a reward or an advert, outside the shop
        // Skips the balance check below, since this is the one step that may raise the balance. A
        // break here would make a reward look like a failure.
        continue;
    }
    ASSERT_LE(Stars(), before) << "step " << step;
    purchases += Stars() < before;
    // Only the two item buttons fill in the id, so stars spent on a room are not counted against
    // an item.
    if (Stars() < before && !bought.empty()) {
      const auto it = ItemsDatabase::instance->FindByIDNoStatic(bought);
      if (!it->consumible) {
        // A missing entry starts at 0, so the first charge makes it 1 and a second one fails.
        ASSERT_LE(++charges[bought], 1) << bought << " charged twice at step " << step;
      }
    }
  }
  for (const auto& i : items) EXPECT_GE(i->Cantidad, stock0[i->id]) << i->id;
  EXPECT_GE(Stars(), 0);
  // Guards against an empty pass: a shop that refused every purchase would also never raise the
  // balance.
  EXPECT_GT(purchases, 40);
  EXPECT_GT(aheadOfLevel, 5);
  int roomsBought = 0;
  for (const auto& r : roomList) roomsBought += r->Comprado || r->Desbloqueandose;
  EXPECT_GT(roomsBought, 2) << "rooms were bought or unlocked too";
}

}  // namespace
}  // namespace mimbelu
