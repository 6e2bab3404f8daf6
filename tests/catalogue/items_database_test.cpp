/*
 * Checks how the item catalogue finds a record by id and how its start lays stored purchases and
 * stock over the authored values. Build puts the records into a component, awakes it and runs one
 * frame; the tests then look at the same shared records. Stored values must therefore be written
 * before Build is called.
 */
#include <gtest/gtest.h>

#include "catalogue/ItemsDatabase.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"

namespace mimbelu {
namespace {

// The defaults describe an item neither bought nor in stock, so a test spells out just what it
// checks.
std::shared_ptr<InterfazBaseItem> MakeItem(const std::string& id, bool comprado = false, int cantidad = 0) {
  auto item = std::make_shared<InterfazBaseItem>();
  item->id = id;
  item->Comprado = comprado;
  item->Cantidad = cantidad;
  return item;
}

class ItemsDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override { Preferences::ResetInMemory(); }
  void TearDown() override {
    scene.reset();
    Preferences::ResetInMemory();
  }
  // Builds the catalogue object with `items` and runs its start.
  ItemsDatabase& Build(std::vector<std::shared_ptr<InterfazBaseItem>> items) {
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    GameObject& go = scene->CreateObject("SistemaItems");
    go.tag = "SistemaItems";
    auto owned = std::make_unique<ItemsDatabase>();
    // The list is filled before the component awakes, so its start already finds the records.
    owned->items.items = std::move(items);
    auto* db = static_cast<ItemsDatabase*>(go.AddComponentDeferred(std::move(owned)));
    scene->AwakeTree(go);
    scene->Frame(0.001f);
    return *db;
  }
  std::unique_ptr<Scene> scene;
};

TEST_F(ItemsDatabaseTest, LookupReturnsTheFirstExactMatch) {
  auto primero = MakeItem("osito");
  auto segundo = MakeItem("osito");
  // The null entry comes first, so each lookup has to step over it. With two records of the same
  // id the earlier wins, and a different case, a prefix or an empty id finds nothing.
  ItemsDatabase& db = Build({nullptr, MakeItem("pelota"), primero, segundo});
  EXPECT_EQ(db.FindByIDNoStatic("osito"), primero);
  EXPECT_EQ(db.FindByIDNoStatic("Osito"), nullptr);
  EXPECT_EQ(db.FindByIDNoStatic("osit"), nullptr);
  EXPECT_EQ(db.FindByIDNoStatic(""), nullptr);
  EXPECT_EQ(ItemsDatabase::instance, &db);
  EXPECT_TRUE(ItemsDatabase::created);
}

TEST_F(ItemsDatabaseTest, EmptyListFindsNothing) {
  ItemsDatabase& db = Build({});
  EXPECT_EQ(db.FindByIDNoStatic("cambiame"), nullptr);
}

TEST_F(ItemsDatabaseTest, StartRestoresBoughtAndStock) {
  Preferences::SetInt("gorrolanacomprado", 2);
  Preferences::SetInt("gafassolcomprado", 0);
  Preferences::SetInt("potitocantidad", 9);
  auto gorro = MakeItem("gorrolana");
  auto gafas = MakeItem("gafassol", /*comprado=*/true);
  auto potito = MakeItem("potito", false, 3);
  auto galleta = MakeItem("galleta", true, 5);
  Build({gorro, gafas, potito, galleta});
  EXPECT_TRUE(gorro->Comprado);    // any non-zero value reads as bought
  EXPECT_FALSE(gafas->Comprado);   // a stored 0 overrides the authored flag
  EXPECT_EQ(potito->Cantidad, 9);
  EXPECT_TRUE(galleta->Comprado);  // nothing stored: the authored values stay
  EXPECT_EQ(galleta->Cantidad, 5);
}

TEST_F(ItemsDatabaseTest, StaticStateIsResetWithTheScene) {
  Build({MakeItem("osito")});
  // Destroying the scene destroys the component, which must clear the statics or they would
  // outlive it.
  scene.reset();
  EXPECT_EQ(ItemsDatabase::instance, nullptr);
  EXPECT_FALSE(ItemsDatabase::created);
}

}  // namespace
}  // namespace mimbelu
