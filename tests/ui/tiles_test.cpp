/*
 * Checks what the left bar, shop and room tiles of a pooled list show for a given catalogue
 * record. Each test adds one kind of tile component and its widgets to the tile template, fills
 * the list with a single record, and then reads the widgets by name from the tile the list shows.
 * The template has to be complete before the list is populated, and checks go to the shown tile,
 * not to the template. Wall clock, preferences and language texts are replaced in SetUp, so
 * countdowns and saved purchases depend only on the test.
 */
#include <gtest/gtest.h>

#include "PooledFixture.h"
#include "catalogue/EscenarioBaseItem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Clock.h"
#include "localization/LocalizationManager.h"
#include "support/LanguageFixture.h"
#include "ui/TileSet.h"

namespace mimbelu::testing {
namespace {

// The clock and the preferences are global, so they are set up before each test and put away after
// it.
class TilesTest : public PooledFixture {
protected:
  void SetUp() override {
    PooledFixture::SetUp();
    Preferences::ResetInMemory();
    // Time stands still until a test advances it, which lets countdown texts be compared to the
    // second.
    clock = std::make_shared<FakeClock>(DateTime(2021, 3, 1, 11, 0, 0));
    WallClock::Set(clock);
    GameObject& go = scene->CreateObject("LocalizationManager");
    auto owned = std::make_unique<LocalizationManager>();
    // Holds just the two keys the tiles here print. The file is assigned before the component is
    // added and woken, so that it is there to be loaded.
    owned->languageFiles = {FixtureText("en", R"(<?xml version="1.0" encoding="UTF-8"?>
<Language ID="0" LANG="English">
  <Text key="LEVEL">LEVEL</Text>
  <Text key="days_and">days and</Text>
</Language>)")};
    go.AddComponentDeferred(std::move(owned));
    scene->AwakeTree(go);
    MakeBar(1, 400, 20, 0);
    caption = Child<Text>("Caption");
    tile->GetComponent<PooledItem>()->Text = caption;
    tile->GetComponent<PooledItem>()->TextOutline = caption->gameObject().AddComponent<Outline>();
  }
  void TearDown() override {
    // The base class goes first, while the fake clock is still installed, so tiles never outlive
    // the clock they were reading.
    PooledFixture::TearDown();
    WallClock::Set(nullptr);
    Preferences::ResetInMemory();
  }

  // A widget under the tile template.
  template <class W>
  W* Child(const std::string& name) {
    return Rect(name, tile, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->gameObject().template AddComponent<W>();
  }
  template <class W>
  W* InTile(PooledItem* t, const std::string& name) {
    // The name has to match one given to Child on the template.
    return t->transform().Find(name)->gameObject().GetComponent<W>();
  }
  PooledItem* Show(std::shared_ptr<BaseItemCommon> record) {
    list->Populate({std::move(record)});
    // Gives the list a few updates to build and fill the tile before anyone looks at it.
    Frames(3);
    return list->TileFor(list->Ids().at(0));
  }

  std::shared_ptr<FakeClock> clock;
  Text* caption = nullptr;
};

TEST_F(TilesTest, LeftBarTileShowsTheQuantityOfAConsumableOnly) {
  auto* b = tile->AddComponent<BotonInterface>();
  b->contador = Child<Text>("Contador");
  struct Case {
    bool consumible;
    int cantidad;
    const char* shown;
  };
  // The flag decides, not the number: a consumable with none left still shows x0, while a quantity
  // of 3 on anything else stays blank. The blank case comes last, so text left on a reused tile
  // would be noticed.
  for (const Case c : {Case{true, 3, "x3"}, Case{true, 0, "x0"}, Case{false, 3, ""}}) {
    auto item = std::make_shared<InterfazBaseItem>();
    item->id = "biberon";
    item->consumible = c.consumible;
    item->Cantidad = c.cantidad;
    PooledItem* t = Show(item);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(InTile<Text>(t, "Contador")->text, c.shown) << c.consumible << " " << c.cantidad;
  }
  auto unnamed = std::make_shared<InterfazBaseItem>();
  unnamed->id = "";
  // Capturing starts before the list is filled, because the message is logged while the tile takes
  // its record.
  Log::Capture log;
  PooledItem* t = Show(unnamed);
  EXPECT_TRUE(log.Contains("ITEM SIN ID"));
  EXPECT_EQ(InTile<Text>(t, "Contador")->text, "");
}

TEST_F(TilesTest, LeftBarTileCrossesOutAPlushToyAlreadyInTheRoom) {
  auto* b = tile->AddComponent<BotonInterface>();
  b->Tachado = Child<Image>("Tachado");
  GameObject& particles = scene->CreateObject("Particulas", &tile->transform());
  b->particulas = &particles;
  auto osito = std::make_shared<InterfazBaseItem>();
  osito->id = "osito";
  osito->MsgUser = InterfazBaseItem::MensajeParaUsuario::ModoPeluches;
  PooledItem* t = Show(osito);
  Image* tachado = InTile<Image>(t, "Tachado");
  EXPECT_FALSE(tachado->enabled());
  EXPECT_FALSE(t->transform().Find("Particulas")->gameObject().activeSelf()) << "off when created";
  GameObject& placed = scene->CreateObject("osito en la habitacion");
  // Nothing notifies the tile. It looks at the record on each frame, so the cross appears one
  // frame after the toy is placed and goes one frame after it is destroyed.
  osito->objetoEnElJuego = &placed;
  Frame();
  EXPECT_TRUE(tachado->enabled());
  scene->DestroyImmediate(&placed);
  Frame();
  EXPECT_FALSE(tachado->enabled());
}

TEST_F(TilesTest, ShopTileShowsTheLevelAndAPadlockUntilReachedOrBought) {
  auto* b = tile->AddComponent<BotonTienda>();
  b->candado = Child<Image>("Candado");
  b->precio = Child<Text>("Precio");
  struct Case {
    int minimumLevel;
    bool comprado;
    const char* caption;
    bool padlock;
  };
  // The player is at level 1 (no vitals in this scene).
  for (const Case c : {Case{3, false, "LEVEL 3", true}, Case{1, false, "", false}, Case{0, false, "", false},
                       Case{5, true, "", false}}) {
    auto item = std::make_shared<InterfazBaseItem>();
    item->id = "sonajero";
    item->MinimumLevel = c.minimumLevel;
    item->Comprado = c.comprado;
    item->precioEstrellas = 250;
    PooledItem* t = Show(item);
    Image* candado = InTile<Image>(t, "Candado");
    // Stands in for a tint left by earlier use of a pooled tile, which the next fill has to
    // overwrite.
    candado->color = {0.2f, 0.2f, 0.2f, 0.5f};
    list->Populate({item});  // shown again with the padlock tinted: it is made white
    Frames(3);
    t = list->TileFor("sonajero");
    EXPECT_EQ(t->Text->text, c.caption) << c.minimumLevel << " " << c.comprado;
    EXPECT_EQ(candado->enabled(), c.padlock);
    if (c.padlock) {
      EXPECT_EQ(candado->color, Color(1, 1, 1, 1));
    }
    // The price is shown whether or not the item is locked.
    EXPECT_EQ(InTile<Text>(t, "Precio")->text, "250");
  }
}

TEST_F(TilesTest, RoomCountdownShowsDaysAndTheTimeOfDay) {
  // For example, 1 day 2:03:04 becomes ((24 + 2) * 60 + 3) * 60 + 4 = 93784 seconds.
  const auto span = [](int d, int h, int m, int s) { return TimeSpan::FromSeconds(((d * 24.0 + h) * 60 + m) * 60 + s); };
  // The hours are those left over after whole days, so 26 hours read as 1 day and 02, not 26. With
  // no whole day, a line break takes the place of the day text.
  EXPECT_EQ(BotonEscenario::FormatCountdown(span(1, 2, 3, 4)), "1 days and     02:03:04");
  EXPECT_EQ(BotonEscenario::FormatCountdown(span(3, 23, 59, 59)), "3 days and     23:59:59");
  EXPECT_EQ(BotonEscenario::FormatCountdown(span(0, 2, 3, 4)), "\n     02:03:04");
  EXPECT_EQ(BotonEscenario::FormatCountdown(span(0, 0, 0, 0)), "\n     00:00:00");
}

TEST_F(TilesTest, RoomTileCountsDownAndUnlocksTheRoomWhenTheTimeIsUp) {
  auto* b = tile->AddComponent<BotonEscenario>();
  b->candado = Child<Image>("Candado");
  b->CuentaAtras = Child<Text>("CuentaAtras");
  auto room = std::make_shared<EscenarioBaseItem>();
  room->id = "jardin";
  room->MinimumLevel = 2;
  room->Desbloqueandose = true;
  room->AutomaticUnlockMinutes = (24 + 2) * 60 + 3;
  // This is the moment the wait starts, not when it ends: the time left is this moment plus
  // AutomaticUnlockMinutes minus now. With 1563 minutes and 4 seconds ahead, that gives 1 day
  // 02:03:04.
  room->MomentoDeDesbloquear = DateTime::Now().AddSeconds(4);
  PooledItem* t = Show(room);
  EXPECT_EQ(InTile<Text>(t, "CuentaAtras")->text, "1 days and     02:03:04");
  EXPECT_EQ(t->Text->text, "LEVEL 2");
  EXPECT_EQ(t->Text->color, Color(1, 0, 0, 1)) << "above the player's level: red";
  EXPECT_EQ(t->TextOutline->effectColor, Color(150 / 255.0f, 0, 0, 1));
  EXPECT_EQ(InTile<Image>(t, "Candado")->color, Color(1, 1, 1, 1));

  // One day and one minute are taken from 93784 seconds, leaving 7324, or 02:02:04.
  clock->AdvanceSeconds(24 * 3600.0 + 60);
  Frame();
  EXPECT_EQ(InTile<Text>(t, "CuentaAtras")->text, "\n     02:02:04");

  // Three hours are more than the 7324 seconds left, so the next frame finds the time up. The tile
  // then marks the room as bought, saves that under the room's id followed by "comprado", and
  // clears its texts and padlock.
  clock->AdvanceSeconds(3 * 3600.0);
  Frame();
  EXPECT_TRUE(room->Comprado);
  EXPECT_EQ(Preferences::GetInt("jardincomprado"), 1);
  EXPECT_EQ(t->Text->text, "");
  EXPECT_EQ(InTile<Text>(t, "CuentaAtras")->text, "");
  EXPECT_EQ(InTile<Image>(t, "Candado")->color, Color(0, 0, 0, 0));
}

TEST_F(TilesTest, RoomTileWithinReachIsGreenAndOneNotUnlockingShowsNoCountdown) {
  // No padlock is assigned here, so the room tile has to work without one.
  auto* b = tile->AddComponent<BotonEscenario>();
  b->CuentaAtras = Child<Text>("CuentaAtras");
  auto room = std::make_shared<EscenarioBaseItem>();
  room->id = "cuna";
  room->MinimumLevel = 1;
  PooledItem* t = Show(room);
  // A level equal to the player's counts as within reach. Unlike the shop tile, the room tile
  // keeps its level caption then and only changes colour.
  EXPECT_EQ(t->Text->color, Color(0, 1, 0, 1));
  EXPECT_EQ(t->TextOutline->effectColor, Color(0, 150 / 255.0f, 0, 1));
  EXPECT_EQ(t->Text->text, "LEVEL 1") << "a room not bought names its level";
  EXPECT_EQ(InTile<Text>(t, "CuentaAtras")->text, "");
}

}  // namespace
}  // namespace mimbelu::testing
