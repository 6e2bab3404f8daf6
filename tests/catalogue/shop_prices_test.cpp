// What the shop decides without a scene: which items are usable, offered and level-locked, the
// buy-now price, the catalogue's checks of prices, units and waits, and the two small shop
// components (the preview turntable and the toy counters).
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "catalogue/CatalogueFile.h"
#include "catalogue/DummyTienda.h"
#include "catalogue/Inventory.h"
#include "catalogue/ItemsDatabase.h"
#include "catalogue/ShopManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"

namespace mimbelu {
namespace {

// Checks the shop's rules on records built by hand or parsed from text, with no game booted. The
// availability and price tests put Flags through Item() and ask the record or ShopManager for a
// verdict, row by row from a table. The catalogue tests compare the reported errors and the
// corrected values after loading. The last tests place single components in a bare Scene and run
// it for a set time, because their effect appears only as frames pass.
struct Flags {
  bool comprable, comprado, consumible;
  int cantidad;
};

std::shared_ptr<InterfazBaseItem> Item(Flags f) {
  auto i = std::make_shared<InterfazBaseItem>();
  i->id = "prueba";
  i->Comprable = f.comprable;
  i->Comprado = f.comprado;
  i->consumible = f.consumible;
  i->Cantidad = f.cantidad;
  return i;
}

TEST(ShopAvailability, ItemBarShopBarAndLevelLock) {
  // The rows fit two rules. A non-consumable is usable when it is not for sale or already bought,
  // and is in the shop when it is for sale and not bought. A consumable is usable only with a
  // stock above zero and stays in the shop throughout.
  const struct {
    const char* what;
    Flags f;
    bool usable, enTienda;
  } cases[] = {
      {"a free item is always in the item bar, never in the shop", {false, false, false, 0}, true, false},
      {"an item for sale, not bought: in the shop only", {true, false, false, 0}, false, true},
      {"bought: in the item bar, out of the shop", {true, true, false, 0}, true, false},
      {"a consumable in stock: in both bars", {true, false, true, 2}, true, true},
      {"a consumable with no stock left: in the shop only", {true, false, true, 0}, false, true},
      {"a negative stock (a damaged save) is no stock", {false, false, true, -3}, false, true},
      {"a free consumable in stock", {false, false, true, 1}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto item = Item(c.f);
    EXPECT_EQ(item->Usable(), c.usable);
    EXPECT_EQ(item->EnTienda(), c.enTienda);
  }

  auto item = Item({true, false, false, 0});
  item->MinimumLevel = 4;
  EXPECT_TRUE(item->BloqueadoPorNivel(3));
  EXPECT_FALSE(item->BloqueadoPorNivel(4)) << "the minimum level itself is reached";
  // Level 1 is far below the minimum of 4, so only the bought flag can lift the lock here.
  item->Comprado = true;
  EXPECT_FALSE(item->BloqueadoPorNivel(1)) << "a bought item shows no padlock";
}

TEST(ShopAvailability, BuyNowPriceNeverPaysThePlayer) {
  // Without a vitals object the level reads 1 and the shop rate 100.
  ASSERT_EQ(ShopManager::instance, nullptr);
  // The first row is 50 + (4 - 1) * 100 = 350. In the last, 2147483600 + 2 * 100 would pass the
  // largest int, so the sum must be capped before it wraps to a negative price.
  const struct {
    const char* what;
    int precio, minimo;
    bool comprado;
    int want;
  } cases[] = {
      {"three levels missing add three times the rate", 50, 4, false, 350},
      {"level reached: just the price", 50, 1, false, 50},
      {"above the level: no discount", 50, 0, false, 50},
      {"bought ahead already: no surcharge", 50, 5, true, 50},
      {"not for sale stays not for sale, however many levels are missing", -1, 3, false, -1},
      {"any negative price is not for sale", -40, 9, false, -1},
      {"a free item ahead of the level costs the levels", 0, 2, false, 100},
      {"a sum past the int range is capped", 2147483600, 3, false, 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto item = Item({true, c.comprado, false, 0});
    item->precioEstrellas = c.precio;
    item->MinimumLevel = c.minimo;
    EXPECT_EQ(item->SeVende(), c.precio >= 0);
    EXPECT_EQ(ShopManager::PrecioPasoDeNivel(*item), c.want);
  }
}

TEST(ShopCatalogueChecks, PricesUnitsAndWaitsThatMakeNoSenseAreReportedAndMadeSound) {
  const Catalogue c = ParseCatalogueText(R"({
    "items": [
      {"id": "gratis", "precioEstrellas": -1},
      {"id": "regalo", "precioEstrellas": -20},
      {"id": "nada", "consumible": true, "CantidadPorCompra": 0},
      {"id": "resta", "consumible": true, "CantidadPorCompra": -3},
      {"id": "bien", "consumible": true, "CantidadPorCompra": 3, "precioEstrellas": 0}
    ],
    "rooms": [
      {"id": "pasado", "AutomaticUnlockMinutes": -10, "precioEstrellas": -2},
      {"id": "ahora", "AutomaticUnlockMinutes": 0}
    ]})", "prueba.json");
  // In the order the checks report them, not the order of the text: "pasado" lists its wait first,
  // but its price is reported first.
  const struct {
    const char* record;
    const char* field;
  } expected[] = {{"regalo", "precioEstrellas"},
                  {"nada", "CantidadPorCompra"},
                  {"resta", "CantidadPorCompra"},
                  {"pasado", "precioEstrellas"},
                  {"pasado", "AutomaticUnlockMinutes"}};
  // The exact count also shows that "gratis", "bien" and "ahora" raise no report. It is fatal
  // because the loop uses the same index on both lists.
  ASSERT_EQ(c.errors.size(), std::size(expected));
  for (size_t i = 0; i < c.errors.size(); ++i) {
    EXPECT_EQ(c.errors[i].recordId, expected[i].record) << c.errors[i].Text();
    EXPECT_EQ(c.errors[i].field, expected[i].field) << c.errors[i].Text();
  }
  ASSERT_EQ(c.items.size(), 5u);
  EXPECT_EQ(c.items[0]->precioEstrellas, -1) << "-1 is the authored 'not for sale'";
  // -20 is reported and brought to -1, so one value stands for not for sale after loading.
  EXPECT_EQ(c.items[1]->precioEstrellas, -1);
  EXPECT_EQ(c.items[2]->CantidadPorCompra, 1);
  EXPECT_EQ(c.items[3]->CantidadPorCompra, 1);
  EXPECT_EQ(c.items[4]->CantidadPorCompra, 3);
  ASSERT_EQ(c.rooms.size(), 2u);
  EXPECT_EQ(c.rooms[0]->AutomaticUnlockMinutes, 0);
  EXPECT_EQ(c.rooms[0]->precioEstrellas, -1);
  EXPECT_EQ(c.rooms[1]->AutomaticUnlockMinutes, 0);
}

TEST(ShopCatalogueChecks, TheShippedCatalogueIsClean) {
  const Catalogue c = LoadCatalogueFile("catalogue");
  for (const auto& e : c.errors) ADD_FAILURE() << e.Text();
  // Without this, a catalogue that loaded no items and reported nothing would pass.
  EXPECT_FALSE(c.items.empty());
}

TEST(ShopCatalogueChecks, ANegativeStoredStockIsRestoredAsNone) {
  // Cleared here and again at the end, so stored stock neither comes in from another test nor
  // leaks into the next.
  Preferences::ResetInMemory();
  Preferences::SetInt("potitocantidad", -4);
  Preferences::SetInt("galletacantidad", 3);
  Scene scene;
  auto* db = scene.CreateObject("SistemaItems").AddComponent<ItemsDatabase>();
  for (const char* id : {"potito", "galleta"}) {
    // Starts at 7, a number that is in neither stored key, so the 0 and the 3 below can only come
    // from the restore.
    auto i = Item({true, false, true, 7});
    i->id = id;
    db->items.items.push_back(i);
  }
  Log::Capture log;
  // The records are already in the list when this first frame runs, and the stored stock is read
  // back during it.
  scene.Frame(0.02f);
  EXPECT_EQ(db->items.items[0]->Cantidad, 0) << "a damaged save: no stock, not a debt";
  EXPECT_EQ(db->items.items[1]->Cantidad, 3);
  EXPECT_TRUE(log.Contains("potitocantidad"));
  Preferences::ResetInMemory();
}

TEST(ShopComponents, TheTurntableTurnsThirtyDegreesASecondAboutItsOwnUp) {
  Scene scene;
  GameObject* holder = &scene.CreateObject("dumitienda");
  // A tilted holder turns about its own up axis, not the world's.
  holder->transform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  holder->AddComponent<DummyTienda>();
  const glm::vec3 up0 = holder->transform().up();
  scene.Run(3.0, 0.02f);
  // This is the check that tells the two axes apart: a turn about the world's up would swing the
  // holder's tilted up axis away, yet still measure 90 degrees below.
  EXPECT_NEAR(glm::dot(holder->transform().up(), up0), 1.0f, 1e-4f) << "the up axis stays";
  // Taking the starting tilt off from the left leaves only the turn made in the holder's own
  // frame.
  const glm::quat turned = glm::inverse(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))) *
                           holder->transform().localRotation;
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 90.0f, 0.5f) << "3 s at 30 degrees per second";
}

TEST(ShopComponents, TheToyCarIsPutAwayOnceNoneIsLeft) {
  Scene scene;
  auto* inv = scene.CreateObject("Inventory").AddComponent<Inventory>();
  // The car is never handed to the component; the test only puts an object named "Coche" in the
  // same scene.
  GameObject* coche = &scene.CreateObject("Coche");
  EXPECT_EQ(inv->coins, 2000);
  EXPECT_EQ(inv->coche, 5);
  scene.Run(0.1, 0.02f);
  EXPECT_TRUE(coche->activeSelf());
  // The count is changed directly while the scene is live, so the component has to notice it in a
  // later frame.
  inv->coche = 0;
  scene.Run(0.1, 0.02f);
  EXPECT_FALSE(coche->activeSelf());
}

}  // namespace
}  // namespace mimbelu
