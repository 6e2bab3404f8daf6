// The shop's panels in the real main scene with their authored layout: what the item purchase
// panel shows for an item (effects, level lock, skip-levels price, price colour, quantity), its
// display-only 3D preview, the item unlock explanation, the room unlock panel's texts and waits,
// and the slides that must neither repeat nor hide a panel that came back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "audio/Musicas.h"
#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ItemsDatabase.h"
#include "catalogue/ShopManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "support/GameFixture.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

// The tests compare these with EXPECT_EQ, with no tolerance, so a slightly different shade of red
// or green in the panel's texts would fail them.
const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1);

// Each test gets its own fixture and so its own boot of the game. Tests feed the panels either
// made-up records or ids from the real catalogue, then read the widgets that the layout bound.
class ShopPanels : public ::testing::Test {
protected:
  // The order matters: the singletons are read only after the boot and 75 frames of 0.02 s, when
  // the scene has had time to start. A failed assertion here also keeps the test body from
  // running, so the bodies use ui and vitals without checking them.
  void SetUp() override {
    ASSERT_TRUE(g.Boot());
    g.scene().Run(1.5, 0.02f);
    ui = InterfaceManager::instance;
    vitals = ControlVariables::instance;
    ASSERT_TRUE(ui && vitals && ShopManager::instance && ItemsDatabase::instance && EscenarioDatabase::instance);
    ASSERT_TRUE(ui->dumitiendaAtt && ui->nombretiendaAtt && ui->descripcionentiendaAtt && ui->leveltiendaAtt &&
                ui->preciotiendaAtt && ui->TextoSubPantallitaAtt && ui->BuyButton && ui->Candado &&
                ui->RemovelockButton && ui->BuyNowTextAtt && ui->UnlockItemTextAtt)
        << "the layout binds the item panel's widgets";
    // A known starting level for the tests that do not choose one. It comes after the assertions
    // because vitals must not be null here.
    vitals->Level = 1;
  }

  // Builds a record that is not in the catalogue, so a test can pick its level and price freely.
  // The id should still be a real one where the test reads the item's name, since that text is
  // looked up from the id.
  static std::shared_ptr<InterfazBaseItem> Record(const std::string& id, int level, int price) {
    auto item = std::make_shared<InterfazBaseItem>();
    item->id = id;
    item->Comprable = true;
    item->MinimumLevel = level;
    item->precioEstrellas = price;
    return item;
  }
  // Looks the key up in the language current at the moment of the call. Expected texts built with
  // it follow the game's language, which is also why the language test can use it after the
  // change.
  static std::string T(const char* key) { return LocalizationManager::GetText(key); }
  // Plays of a clip of the interface sounds since the history was cleared.
  static int Plays(const std::string& clip) {
    // Works on a copy of the history and compares whole paths, so a clip of the same name in
    // another folder is not counted. Sounds from the boot are in the history too: a test clears it
    // before the step it wants to measure.
    const auto h = AudioEngine::Get().History();
    const std::string path = "audio/synth/ui/" + clip;
    return static_cast<int>(std::count_if(h.begin(), h.end(), [&](const AudioPlayRecord& r) { return r.path == path; }));
  }
  // Advances the scene in frames of 0.02 s: 0.6 s is 30 frames, which the tests below take as
  // enough for a panel's slide to finish.
  void Run(double seconds) { g.scene().Run(seconds, 0.02f); }

  GameFixture g{"shop_panels"};
  // Borrowed from the booted game, not owned. Both are null until SetUp has run.
  InterfaceManager* ui = nullptr;
  ControlVariables* vitals = nullptr;
};

TEST_F(ShopPanels, EffectsTextHasOneLinePerPositiveRatingInItsOrder) {
  // The expected texts call T, so this table has to be built inside the test, after the boot. Each
  // line is the label, a colon, five spaces, the number and a line break, the last line included.
  // Ratings of 5, 0, 3, 0, 0 give a Health line and a Fun line with no gap between them.
  const struct {
    int health, nutrition, fun, hygiene, quality;
    std::string expected;
  } cases[] = {
      {5, 0, 3, 0, 0, T("Health") + ":     5\n" + T("Fun") + ":     3\n"},
      {0, 0, 0, 0, 0, ""},
      {-4, 0, 0, 0, 0, ""},  // a negative rating is no effect to show
      {1, 2, 3, 4, 5,
       T("Health") + ":     1\n" + T("Nutrition") + ":     2\n" + T("Fun") + ":     3\n" + T("Hygiene") +
           ":     4\n" + T("Quality") + ":     5\n"},
  };
  for (const auto& c : cases) {
    auto item = Record("gorrolana", 0, 10);
    item->Health = c.health, item->Nutrition = c.nutrition, item->Fun = c.fun, item->Hygiene = c.hygiene,
    item->Quality = c.quality;
    // Handing over the record itself makes the panel show these ratings and not the ones the
    // catalogue holds for the same id.
    ui->EjecutaOnClickItemParaPanelTienda(item);
    EXPECT_EQ(ui->descripcionentiendaAtt->text, c.expected) << c.health << c.nutrition << c.fun;
  }
}

// A level-7 item seen at level 4 with the shop rate 100 and the price 50: locked, offered for
// 50 + 3 x 100 = 350, and the item unlock panel spells the sum out.
TEST_F(ShopPanels, ALevelLockedItemOffersToSkipTheLevels) {
  vitals->Level = 4;
  // The sums below are written out for a rate of 100. With another rate the test stops here, where
  // the cause is plain, and not at a price text further down.
  ASSERT_EQ(ControlVariables::GetTiendaTax(), 100);
  // More than the 350 asked, so a lack of stars cannot be what disables the buy button below.
  vitals->SetEstrellas(1000);
  auto item = Record("gorrolana", 7, 50);
  ui->EjecutaOnClickItemParaPanelTienda(item);
  // Compares pointers: the shop must hold this very record, not a copy or the catalogue's record
  // of the same id.
  EXPECT_EQ(ShopManager::GetCurrentItem(), item);
  EXPECT_EQ(ui->nombretiendaAtt->text, T("gorrolana_name"));
  EXPECT_EQ(ui->leveltiendaAtt->text, T("Level") + ": 7");
  EXPECT_EQ(ui->leveltiendaAtt->color, kRed);
  EXPECT_TRUE(ui->Candado->activeSelf());
  EXPECT_FALSE(ui->BuyButton->interactable);
  EXPECT_TRUE(ui->RemovelockButton->activeSelf());
  EXPECT_EQ(ui->BuyNowTextAtt->text, T("Unlock_buy") + "\n 350");
  EXPECT_TRUE(ui->PanelCompraDeItemSacado);

  ui->BotonRemoveLock();
  EXPECT_EQ(ui->UnlockItemTextAtt->text, "Item level 7 - Current level 4 = 3 X 100 = 350");
  EXPECT_TRUE(ui->PanelDesbloquearItem);
  ui->BotonRemoveLockCANCEL();
  Run(0.5);
  EXPECT_FALSE(ui->PanelDesbloquearItem);
}

TEST_F(ShopPanels, ABoughtItemOrOneWithinTheLevelHasNoPadlock) {
  vitals->Level = 4;
  // Two separate reasons for no padlock. The bought item is level 7 against the player's 4, so
  // only the purchase frees it; the other is level 4 against 4, so an equal level is enough.
  for (const bool bought : {true, false}) {
    auto item = Record("gorrolana", bought ? 7 : 4, 50);
    item->Comprado = bought;
    // Level 9 against 4 puts the padlock up, so the checks below prove that the next item takes it
    // down. Without this step they could pass on a padlock that was never shown.
    ui->EjecutaOnClickItemParaPanelTienda(Record("gafassol", 9, 10));  // a locked one first
    ASSERT_TRUE(ui->Candado->activeSelf());
    ui->EjecutaOnClickItemParaPanelTienda(item);
    EXPECT_FALSE(ui->Candado->activeSelf()) << bought;
    EXPECT_FALSE(ui->RemovelockButton->activeSelf()) << bought;
    EXPECT_TRUE(ui->BuyButton->interactable) << bought;
    EXPECT_EQ(ui->leveltiendaAtt->color, kGreen) << bought;
  }
}

TEST_F(ShopPanels, PriceQuantityAndWhatIsNotForSale) {
  // The first two rows sit on either side of the limit: 49 stars for a price of 50 is red, exactly
  // 50 is green. A price of 0 is still a price and is shown. The quantity depends on consumible
  // alone, so a consumable with none left reads "x0" and any other item shows nothing.
  const struct {
    int price, stars;
    bool consumible;
    int cantidad;
    const char* priceText;  // "" for none
    Color colour;
    const char* quantity;
  } cases[] = {
      {50, 49, false, 0, "50", kRed, ""},
      {50, 50, false, 0, "50", kGreen, ""},
      {0, 0, true, 3, "0", kGreen, "x3"},
      {-1, 500, true, 0, "", kGreen, "x0"},
      {-7, 500, false, 0, "", kGreen, ""},  // any price below 0 is "not for sale"
  };
  for (const auto& c : cases) {
    vitals->SetEstrellas(c.stars);
    auto item = Record("potito", 0, c.price);
    item->consumible = c.consumible;
    item->Cantidad = c.cantidad;
    ui->EjecutaOnClickItemParaPanelTienda(item);
    // With no price the whole text is empty, label included, not "Price: " with nothing after it.
    const std::string expected = *c.priceText ? T("Price") + ": " + c.priceText : std::string();
    EXPECT_EQ(ui->preciotiendaAtt->text, expected) << c.price;
    EXPECT_EQ(ui->preciotiendaAtt->gameObject().activeSelf(), *c.priceText != 0) << "the star goes with the price";
    // The colour in the rows without a price is only a filler for the table, so it is not
    // compared.
    if (*c.priceText) {
      EXPECT_EQ(ui->preciotiendaAtt->color, c.colour) << c.price << " " << c.stars;
    }
    EXPECT_EQ(ui->TextoSubPantallitaAtt->text, c.quantity);
  }
  // Not for sale and above the level: no skip-levels offer either.
  vitals->Level = 1;
  ui->EjecutaOnClickItemParaPanelTienda(Record("gafassol", 5, -1));
  EXPECT_TRUE(ui->Candado->activeSelf());
  EXPECT_FALSE(ui->RemovelockButton->activeSelf());
  Log::Capture log;
  // Calls the button's handler although the button is hidden: the handler itself has to refuse an
  // item that is not for sale.
  ui->BotonRemoveLock();
  EXPECT_FALSE(ui->PanelDesbloquearItem);
}

// The preview copy keeps only what draws: a garment would otherwise bind itself to the baby's
// bones. The layer goes on the copy; the template still makes objects on their own layer.
TEST_F(ShopPanels, ThePreviewIsADisplayOnlyCopyOnTheShopLayer) {
  const int tienda = LayerMask::NameToLayer("rendertienda");
  // A negative index would mean the project has no such layer, and the layer comparisons below
  // would then prove little.
  ASSERT_GE(tienda, 0);
  auto shirt = ItemsDatabase::instance->FindByIDNoStatic("camisetarayas");
  ASSERT_TRUE(shirt);
  // Pins the garment's model, since the same path is loaded again below to look at the template
  // itself.
  ASSERT_EQ(shirt->RutaGeometriaParaTienda, "prefabs/ropa/camiseta_rayas");
  // Two items are shown in a row with no frame between them, so the count of one child below
  // proves that the second replaced the first even then.
  ui->itemParaTienda("gorrolana");
  ui->itemParaTienda("camisetarayas");
  g.scene().Frame(0.02f);
  Transform& holder = *ui->dumitiendaAtt;
  ASSERT_EQ(holder.childCount(), 1u) << "one model at a time";
  GameObject& copy = holder.GetChild(0)->gameObject();
  EXPECT_EQ(ui->VistaPrevia.Get(), &copy);
  // Walks the copy and all its descendants, as one stray component or layer deep in the model is
  // enough to fail. It is a std::function because the lambda has to call itself by name.
  std::function<void(GameObject&)> check = [&](GameObject& go) {
    EXPECT_EQ(go.layer, tienda) << go.name;
    for (const auto& c : go.components())
      EXPECT_TRUE(c.get() == &go.transform() || dynamic_cast<Renderer*>(c.get()) || dynamic_cast<MeshFilter*>(c.get()))
          << go.name << " keeps " << c->GetClass().name;
    for (Transform* t : go.transform().children()) check(t->gameObject());
  };
  check(copy);
  // The true argument takes in inactive objects as well. A skin with no root bone passes; only one
  // tied to a bone tagged pelvisbebe fails.
  for (auto* skin : copy.GetComponentsInChildren<SkinnedMeshRenderer>(true))
    EXPECT_FALSE(skin->rootBone && skin->rootBone->gameObject().tag == "pelvisbebe") << "not bound to the baby";

  auto tpl = Resources::Load<Prefab>(shirt->RutaGeometriaParaTienda);
  ASSERT_TRUE(tpl);
  // Made after the preview copy, so a layer written on the shared template by mistake would show
  // up on this new object.
  GameObject* fresh = Instantiate(*tpl);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->layer, tienda) << "the template keeps its own layer";
  g.scene().DestroyImmediate(fresh);

  // A room on show, or an emptied panel, leaves no model behind.
  ui->SacarPanelDesbloquearEscenarioDeId("banio");
  // A frame is run before each count of the children, so that a model removed during the call is
  // gone by then.
  g.scene().Frame(0.02f);
  EXPECT_EQ(holder.childCount(), 0u);
  ui->itemParaTienda("gorrolana");
  InterfaceManager::PanelTiendaVacio();
  g.scene().Frame(0.02f);
  EXPECT_EQ(holder.childCount(), 0u);
  EXPECT_EQ(ShopManager::GetCurrentItem(), nullptr);
  EXPECT_EQ(ui->nombretiendaAtt->text, T("Choose_an_item"));
  EXPECT_FALSE(ui->preciotiendaAtt->gameObject().activeSelf());
}

// Content that names a model or a diaper print that is not there: a log line, an empty (or
// plain) preview, and the panel shows the item all the same.
TEST_F(ShopPanels, AMissingPreviewOrPrintLeavesThePreviewPlain) {
  auto item = Record("panialestrellas", 0, 10);
  item->RutaGeometriaParaTienda = "prefabs/items/no_such_model";
  Log::Capture log;
  // The count before the two failures. Comparing it at the end shows that missing content is
  // logged but not counted as an error.
  const int errors = Log::ErrorCount();
  ui->EjecutaOnClickItemParaPanelTienda(item);
  g.scene().Frame(0.02f);
  EXPECT_TRUE(log.Contains("no preview for \"panialestrellas\""));
  EXPECT_EQ(ui->dumitiendaAtt->childCount(), 0u);
  EXPECT_EQ(ui->nombretiendaAtt->text, T("panialestrellas_name"));
  EXPECT_TRUE(ui->PanelCompraDeItemSacado);

  // The same record now has a model that loads and a print that does not, so the second half tests
  // the print alone. The one log capture covers both halves.
  item->RutaGeometriaParaTienda = "prefabs/items/panial_estrellas";
  item->MsgBebe = InterfazBaseItem::MensajeParaBebe::CambiateElPanial;
  item->TexturaParaElPanial = "textures/panial/no_such_print";
  ui->EjecutaOnClickItemParaPanelTienda(item);
  g.scene().Frame(0.02f);
  EXPECT_TRUE(log.Contains("no print for \"panialestrellas\""));
  EXPECT_EQ(ui->dumitiendaAtt->childCount(), 1u) << "the model shows without the print";
  EXPECT_EQ(Log::ErrorCount(), errors) << "nothing the player could not go on from";
}

TEST_F(ShopPanels, AnUnknownIdLeavesThePanelAsItWas) {
  // Shows a valid item first, so there is a name and a current item that the unknown id could
  // wrongly replace.
  ui->itemParaTienda("gorrolana");
  const std::string name = ui->nombretiendaAtt->text;
  Log::Capture log;
  ui->itemParaTienda("no_such_item");
  EXPECT_TRUE(log.Contains("no_such_item"));
  EXPECT_EQ(ui->nombretiendaAtt->text, name);
  EXPECT_EQ(ShopManager::GetCurrentItem()->id, "gorrolana");
}

TEST_F(ShopPanels, ClosingTheItemPanelTwiceSlidesOnce) {
  ui->itemParaTienda("gorrolana");
  Run(0.6);
  // Drops the sounds of the opening, so the count below covers the two closing calls only.
  AudioEngine::Get().ClearHistory();
  ui->CerrarPanelCompraDeItem();
  Run(0.1);
  const glm::vec2 midway = ui->CompraDeItemRect->anchoredPosition;
  ui->CerrarPanelCompraDeItem();
  Run(0.02);
  // The panel leaves towards smaller x. One frame after the second call it must be further left
  // than midway; a slide begun again would have put it back near its start, to the right.
  EXPECT_LT(ui->CompraDeItemRect->anchoredPosition.x, midway.x) << "the slide goes on, not from the start";
  EXPECT_EQ(Plays("cerrarpanel"), 1);
  Run(0.6);
  EXPECT_FALSE(ui->CompraDeItemObjeto->activeSelf());
  EXPECT_TRUE(ui->LeftBarSacada);
}

// Closed and opened again within its slide: the old slide's end neither hides the panel that came
// back nor loses the game music that the shop music stands in for.
TEST_F(ShopPanels, TheItemPanelReopenedWithinItsSlideStaysWithItsMusic) {
  Musicas* musica = Musicas::instance;
  ASSERT_TRUE(musica && musica->source && musica->MusicaTienda);
  GameObject* camara = g.scene().Find("Main/TiendaPreview/CamaraTienda");
  ASSERT_NE(camara, nullptr);
  Camera* preview = camara->GetComponent<Camera>();
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(preview->enabled()) << "the preview draws only while the item panel shows";
  // Remembered before the shop opens, to be compared once the panel has closed for good.
  const auto juego = musica->source->clip;
  ui->itemParaTienda("gorrolana");
  Run(0.6);
  EXPECT_TRUE(preview->enabled());
  EXPECT_EQ(musica->source->clip, musica->MusicaTienda);
  ui->CerrarPanelCompraDeItem();
  // Only 10 frames into the closing slide, so the panel opens again while the old slide is still
  // running. The 0.6 s that follow take the scene past the moment when that slide would have
  // ended.
  Run(0.2);
  ui->itemParaTienda("galleta");
  Run(0.6);
  EXPECT_TRUE(ui->PanelCompraDeItemSacado);
  EXPECT_TRUE(ui->CompraDeItemObjeto->activeSelf());
  EXPECT_EQ(ui->CompraDeItemRect->anchoredPosition, glm::vec2(0, 0));
  EXPECT_EQ(musica->source->clip, musica->MusicaTienda);
  EXPECT_TRUE(preview->enabled()) << "the old slide's end leaves the preview on";
  ui->CerrarPanelCompraDeItem();
  Run(0.6);
  EXPECT_FALSE(ui->CompraDeItemObjeto->activeSelf());
  EXPECT_FALSE(preview->enabled());
  // Fails if the second opening took the clip playing at that moment, the shop's, for the one to
  // restore.
  EXPECT_EQ(musica->source->clip, juego) << "the game music comes back";
}

// The wait in total hours; a room above the level, or counting down, is offered for stars (a
// countdown also shows what is left of its wait).
TEST_F(ShopPanels, RoomUnlockPanelTextsAndWaits) {
  ASSERT_TRUE(ui->TextoBotonDesbloquearEscenario && ui->TextoTiempoDesbloquearEscenario &&
              ui->TextoNombreDesbloquearEscenario && ui->TextoLevelDesbloquearEscenario);
  vitals->Level = 3;
  // The player is level 3. A room is free when it is not counting down and its level is at most 3.
  // Hours are not turned into days: 1500 minutes is 25h, and 60 minutes after the start 1440
  // remain, 24h. With 120 minutes gone of 90 the rest would be negative and shows as zero.
  const struct {
    int level, minutes;
    bool counting;
    double startedMinutesAgo;
    bool free;
    const char* time;
  } cases[] = {
      {2, 90, false, 0, true, "1h:30m:00s"},
      {3, 1500, false, 0, true, "25h:00m:00s"},
      {0, 0, false, 0, true, "0h:00m:00s"},
      {5, 90, false, 0, false, ""},
      {2, 1500, true, 60, false, "24h:00m:00s"},
      {2, 90, true, 120, false, "0h:00m:00s"},  // the wait has run out
  };
  for (const auto& c : cases) {
    auto room = std::make_shared<EscenarioBaseItem>();
    room->id = "banio";
    room->MinimumLevel = c.level;
    room->AutomaticUnlockMinutes = c.minutes;
    room->Desbloqueandose = c.counting;
    // Sets the start back by the minutes in the row. Now follows the fixture's clock, so the
    // seconds in the expected texts can be exact.
    room->MomentoDeDesbloquear = DateTime::Now().AddSeconds(-c.startedMinutesAgo * 60);
    // The panel is not closed between rows, so from the second row on this also checks that an
    // open panel takes the new room's texts.
    InterfaceManager::SacarPanelDesbloquearEscenario(room);
    // The price comes from the game's own function: the test checks that the caption shows it, not
    // how it is worked out.
    const std::string caption =
        c.free ? T("Unlock_Now") : T("Unlock_For") + " " + std::to_string(ControlVariables::DamePrecioEscenario(*room));
    EXPECT_EQ(ui->TextoBotonDesbloquearEscenario->text, caption) << c.level << " " << c.minutes;
    EXPECT_EQ(ui->TextoTiempoDesbloquearEscenario->text, c.time) << c.level << " " << c.minutes;
    EXPECT_EQ(ui->TextoNombreDesbloquearEscenario->text, T("banio_name"));
    EXPECT_EQ(ui->TextoLevelDesbloquearEscenario->text, T("Level") + ": " + std::to_string(c.level));
  }
  EXPECT_EQ(InterfaceManager::TextoEspera(-5), "0h:00m:00s");
}

TEST_F(ShopPanels, ACountdownTicksWhileTheRoomPanelIsOpen) {
  auto room = std::make_shared<EscenarioBaseItem>();
  room->id = "banio";
  room->AutomaticUnlockMinutes = 90;
  room->Desbloqueandose = true;
  room->MomentoDeDesbloquear = DateTime::Now();
  InterfaceManager::SacarPanelDesbloquearEscenario(room);
  EXPECT_EQ(ui->TextoTiempoDesbloquearEscenario->text, "1h:30m:00s");
  // Of 5400 s, 5335 remain: 3600 + 28 x 60 + 55, or 1h:28m:55s. Only one frame of 0.02 s runs
  // after this, so the text must come from the clock and not from added frame times.
  g.clock().AdvanceSeconds(65);
  g.scene().Frame(0.02f);
  EXPECT_EQ(ui->TextoTiempoDesbloquearEscenario->text, "1h:28m:55s");
}

TEST_F(ShopPanels, ReopeningTheRoomPanelRefreshesItWithoutSliding) {
  ui->SacarPanelDesbloquearEscenarioDeId("banio");
  Run(0.6);
  ASSERT_TRUE(ui->PanelDesbloquearEscenarioSacado);
  // The resting place is compared again one frame after the second call, when a new slide would
  // already have moved the panel away from it.
  const glm::vec2 rest = ui->DesbloquearEscenarioRect->anchoredPosition;
  EXPECT_EQ(rest, glm::vec2(0, 225));
  AudioEngine::Get().ClearHistory();
  ui->SacarPanelDesbloquearEscenarioDeId("jardin");
  g.scene().Frame(0.02f);
  EXPECT_EQ(Plays("abrirpanel"), 1) << "the open-panel sound again";
  EXPECT_EQ(ui->DesbloquearEscenarioRect->anchoredPosition, rest) << "no slide";
  EXPECT_EQ(ui->TextoNombreDesbloquearEscenario->text, T("jardin_name"));
  InterfaceManager::CierraPanelDesbloquearEscenario();
  Run(0.6);
  EXPECT_FALSE(ui->DesbloquearEscenarioObjeto->activeSelf());
  // The count runs on from the clearing above: one for the second opening and one for this close.
  // The last call must leave it at two.
  EXPECT_EQ(Plays("abrirpanel"), 2) << "it closes with the open-panel sound";
  InterfaceManager::CierraPanelDesbloquearEscenario();  // closed: nothing
  EXPECT_EQ(Plays("abrirpanel"), 2);
}

// A language chosen while the panels are open: their texts follow, nothing slides again.
TEST_F(ShopPanels, OpenPanelsFollowALanguageChange) {
  ASSERT_NE(LocalizationManager::instance, nullptr);
  // The Unlock_For check below needs jardin to be offered for stars at this level, not free.
  vitals->Level = 4;
  ui->itemParaTienda("gorrolana");
  ui->SacarPanelDesbloquearEscenarioDeId("jardin");
  Run(0.6);
  // Kept as a plain string because the widget's text is about to change. It proves that the name
  // really changed, which a comparison with T alone would not.
  const std::string english = ui->nombretiendaAtt->text;
  LocalizationManager::instance->SetCurrentID(7);  // Spanish
  g.scene().Frame(0.02f);
  EXPECT_NE(ui->nombretiendaAtt->text, english);
  EXPECT_EQ(ui->nombretiendaAtt->text, T("gorrolana_name"));
  EXPECT_EQ(ui->leveltiendaAtt->text, T("Level") + ": 0");
  EXPECT_EQ(ui->TextoNombreDesbloquearEscenario->text, T("jardin_name"));
  // rfind from position 0 tests for a prefix: the caption must begin with the translated words,
  // while the price after them is left open.
  EXPECT_EQ(ui->TextoBotonDesbloquearEscenario->text.rfind(T("Unlock_For"), 0), 0u);
  EXPECT_EQ(ui->CompraDeItemRect->anchoredPosition, glm::vec2(0, 0));
  // Puts language id 0 back. The checks after the change are EXPECTs, which do not leave the test
  // when they fail, so this line is still reached.
  LocalizationManager::instance->SetCurrentID(0);
}

}  // namespace
}  // namespace mimbelu
