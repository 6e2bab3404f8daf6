// The interface manager over a small interface built in code: the bars and panels with the sizes
// the slides read, the texts it writes, an item list and a scenario manager with a current room.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "engine/services/RewardedAdsDouble.h"
#include "services/AdsManager.h"
#include "support/LanguageFixture.h"
#include "ui/InterfaceManager.h"
#include "ui/PooledList.h"

namespace mimbelu {
namespace {


// Each test gets a fresh scene with three parts: the interface under root, the item list and the
// scenario manager. The bars and panels are bound before the manager wakes, and many tests then
// run one frame to let it start. Fields bound only inside a test belong to panels the other tests
// do not need.
class InterfaceManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Preferences outlive the scene, so they are reset here and again in TearDown to keep one
    // test's settings from reaching the next.
    Preferences::ResetInMemory();
    // The canvas takes this size, and the particle test counts on it for its pixel positions.
    Screen::SetSize(1366, 768);
    scene.MakeActive();

    GameObject& textos = scene.CreateObject("LocalizationManager");
    auto idiomas = std::make_unique<LocalizationManager>();
    // Filled before the component is attached, since it wakes in AwakeTree. The texts are
    // therefore in place before the interface manager is built.
    idiomas->languageFiles = FixtureLanguages();
    textos.AddComponentDeferred(std::move(idiomas));
    scene.AwakeTree(textos);

    root = &scene.CreateObject("Interfaz");
    root->AddComponent<Canvas>();
    // The manager is filled in while detached and wakes only in AwakeTree below, so it finds its
    // references bound as it would from a layout.
    auto m = std::make_unique<InterfaceManager>();
    // The sizes are what the slides measure by: this bar starts its way in at x = -132, the right
    // one at x = 244, and the home button at y = -80.
    m->LeftBarRect = Widget("LeftBar", {132, 500});
    m->RightBarRect = Widget("RightBar", {244, 500});
    m->BotonHomeRect = Widget("BotonHome", {120, 80});
    m->BarraEscenariosRect = Widget("BarraEscenarios", {1366, 200});
    m->BarraEscenariosObjeto = &m->BarraEscenariosRect->gameObject();
    m->NombreRect = Widget("PanelNombre", {0, -142});
    m->NombreObjeto = &m->NombreRect->gameObject();
    m->DesbloquearEscenarioRect = Widget("PanelDesbloquearEscenario", {0, -367});
    m->DesbloquearEscenarioObjeto = &m->DesbloquearEscenarioRect->gameObject();
    m->NivelSuperadoRect = Widget("NivelSuperado", {400, 300});
    m->NivelSuperadoObjeto = &m->NivelSuperadoRect->gameObject();
    m->LevelTextAtt = Label("LevelText");
    m->NivelSuperadoCartel = Label("Cartel");
    m->Banner = Label("Banner");
    m->BannerTienda = Label("BannerTienda");
    m->BotonAnunciosInterfaz = &Widget("BotonAnunciosInterfaz", {80, 80})->gameObject();
    m->BotonAnunciosTienda = &Widget("BotonAnunciosTienda", {80, 80})->gameObject();
    // The cast is unchecked and relies on root having a RectTransform by now, which is why the
    // Canvas is added first.
    m->canvaspadre = &static_cast<RectTransform&>(root->transform());
    ui = static_cast<InterfaceManager*>(root->AddComponentDeferred(std::move(m)));
    scene.AwakeTree(*root);

    GameObject& lista = scene.CreateObject("SistemaItems");
    lista.tag = "SistemaItems";
    // Five items, one for each state that the two bars sort by. They are put in the list before
    // the database wakes.
    auto db = std::make_unique<ItemsDatabase>();
    Item(*db, "sonajero", false, false, false, 0);  // free toy
    Item(*db, "pelota", false, true, false, 0);     // buyable, not bought
    Item(*db, "coche", false, true, true, 0);       // buyable, bought
    Item(*db, "biberon", true, false, false, 3);    // consumable in stock
    Item(*db, "papilla", true, true, false, 0);     // consumable run out
    lista.AddComponentDeferred(std::move(db));
    scene.AwakeTree(lista);

    GameObject& esc = scene.CreateObject("SistemaEscenarios");
    esc.tag = "SistemaEscenarios";
    for (const char* id : {"habitacion", "jardin", "playa"}) {
      auto room = std::make_shared<EscenarioBaseItem>();
      room->id = id;
      rooms.push_back(room);
    }
    // No rooms of its own: the scenario manager stays idle and only answers the current room.
    escenarios = esc.AddComponent<EscenarioDatabase>();
    // The second room, jardin, is the current one. The scenario bar leaves out this very record,
    // so the tests must pass these shared pointers and not copies.
    escenarios->item = rooms[1];
  }
  void TearDown() override {
    // The advert service is global. Left in place, it would offer adverts to the next test, which
    // expects none.
    Services::SetAds(nullptr);
    Preferences::ResetInMemory();
  }

  // Makes a child of root, so root has to exist first. The transform is switched to a
  // RectTransform before its size is set.
  RectTransform* Widget(const char* name, glm::vec2 size) {
    GameObject& go = scene.CreateObject(name, &root->transform());
    auto* rt = go.UseTransform<RectTransform>();
    rt->sizeDelta = size;
    return rt;
  }
  Text* Label(const char* name) {
    RectTransform* rt = Widget(name, {200, 40});
    return rt->gameObject().AddComponent<Text>();
  }
  // Writes straight into the database's list, so call it before the database is attached and
  // woken.
  static void Item(ItemsDatabase& db, const char* id, bool consumible, bool comprable, bool comprado, int cantidad) {
    auto item = std::make_shared<InterfazBaseItem>();
    item->id = id;
    item->consumible = consumible;
    item->Comprable = comprable;
    item->Comprado = comprado;
    item->Cantidad = cantidad;
    db.items.items.push_back(item);
  }
  // Keeps the order, so comparing the result with a list checks the sequence as well as the
  // contents.
  static std::vector<std::string> Ids(const std::vector<std::shared_ptr<BaseItemCommon>>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i->id);
    return out;
  }
  // Runs the scene in frames of 0.02 s. The tests use 0.6 to get past the end of a slide and 0.2
  // to stop in the middle of one.
  void Step(float seconds) { scene.Run(seconds, 0.02f); }

  Scene scene;
  GameObject* root = nullptr;
  InterfaceManager* ui = nullptr;
  EscenarioDatabase* escenarios = nullptr;
  std::vector<std::shared_ptr<EscenarioBaseItem>> rooms;
  const std::vector<std::string> all{"sonajero", "pelota", "coche", "biberon", "papilla"};
};

TEST_F(InterfaceManagerTest, StartHidesThePanelsAndTheScenarioBar) {
  // The hiding is done on the first frame, not when the manager wakes, so the checks need this
  // step.
  scene.Frame(0.02f);
  EXPECT_FALSE(ui->BarraEscenariosObjeto->activeSelf());
  EXPECT_FALSE(ui->DesbloquearEscenarioObjeto->activeSelf());
  EXPECT_FALSE(ui->NivelSuperadoObjeto->activeSelf());
  EXPECT_TRUE(ui->NombreObjeto->activeSelf());  // the name panel is left as the layout has it
  EXPECT_EQ(ui->NivelSuperadoRect->anchoredPosition, glm::vec2(0, 0));
}

// No advert service: the first frame hides both advert buttons and titles the banner; the
// offer comes back when an advert is ready.
TEST_F(InterfaceManagerTest, AdvertWatchFollowsTheAdvertsBothWays) {
  // Given before the first frame, while no advert is ready: the offer has to be remembered
  // although the banner does not show it yet.
  InterfaceManager::ponStringEnBanner("Watch and win 25 stars");
  InterfaceManager::ponStringEnTienda("Get 25 stars");
  scene.Frame(0.02f);
  EXPECT_FALSE(ui->AnunciosListos);
  EXPECT_FALSE(ui->BotonAnunciosInterfaz->activeSelf());
  EXPECT_FALSE(ui->BotonAnunciosTienda->activeSelf());
  EXPECT_EQ(ui->Banner->text, "Mimbelu");
  // The label shows the title but the offer is kept here, which is how it can return at the end of
  // the test.
  EXPECT_EQ(ui->BannerString, "Watch and win 25 stars");
  EXPECT_EQ(ui->BannerTienda->text, "Get 25 stars");

  auto advert = std::make_shared<ScriptedAds>();
  Services::SetAds(advert);
  scene.CreateObject("AdsManager").AddComponent<AdsManager>();
  scene.Frame(0.02f);
  // Having a service and a manager is not enough; the buttons wait until an advert is ready.
  EXPECT_FALSE(ui->AnunciosListos);  // not ready yet
  advert->SetReady(true);
  scene.Frame(0.02f);
  EXPECT_TRUE(ui->AnunciosListos);
  EXPECT_TRUE(ui->BotonAnunciosInterfaz->activeSelf());
  EXPECT_TRUE(ui->BotonAnunciosTienda->activeSelf());
  EXPECT_EQ(ui->Banner->text, "Watch and win 25 stars");
}

TEST_F(InterfaceManagerTest, AnAdvertReadyFromTheFirstFrameChangesNothing) {
  auto advert = std::make_shared<ScriptedAds>();
  advert->SetReady(true);
  Services::SetAds(advert);
  scene.CreateObject("AdsManager").AddComponent<AdsManager>();
  // A text and a hidden button that the manager would never produce by itself when adverts are
  // ready. If they survive the frame, the manager acts on a change of state and not on the state
  // it starts with.
  ui->Banner->text = "as authored";
  ui->BotonAnunciosTienda->SetActive(false);
  scene.Frame(0.02f);
  EXPECT_TRUE(ui->AnunciosListos);
  EXPECT_EQ(ui->Banner->text, "as authored");
  EXPECT_TRUE(ui->BotonAnunciosInterfaz->activeSelf());
  EXPECT_FALSE(ui->BotonAnunciosTienda->activeSelf());
}

TEST_F(InterfaceManagerTest, AdsManagerReportsNoAdvertUntilOneIsReady) {
  EXPECT_FALSE(AdsManager::AnunciosDisponibles());  // no manager
  scene.CreateObject("AdsManager").AddComponent<AdsManager>();
  scene.Frame(0.02f);
  EXPECT_FALSE(AdsManager::AnunciosDisponibles());  // a manager, the service has none ready
}

TEST_F(InterfaceManagerTest, LevelLabelPosterAndBar) {
  InterfaceManager::SetLevel(3);
  EXPECT_EQ(ui->LevelTextAtt->text, "Lvl 3");
  // Takes the level just reached and shows the one before it, so 5 gives "Lvl 4".
  InterfaceManager::SeSuperoElNivel(5);
  EXPECT_EQ(ui->NivelSuperadoCartel->text, "Lvl 4");  // the level just completed
  EXPECT_TRUE(ui->NivelSuperadoObjeto->activeSelf());
  ui->CerrarNivelSuperado();
  EXPECT_FALSE(ui->NivelSuperadoObjeto->activeSelf());
}

// Usable means free, bought, or a consumable in stock. Of the five, pelota falls out because it
// has not been bought and papilla because its quantity is 0.
TEST_F(InterfaceManagerTest, LeftBarTakesUsableItemsInOrderAndSkipsUnknownIds) {
  std::vector<std::string> ids = all;
  // Placed second, so the three usable items come after it or before it: an unknown id must be
  // skipped with a log line and must not end the list.
  ids.insert(ids.begin() + 1, "nadadeesto");
  Log::Capture log;
  EXPECT_EQ(Ids(ui->ItemsForLeftBar(ids)), (std::vector<std::string>{"sonajero", "coche", "biberon"}));
  EXPECT_TRUE(log.Contains("nadadeesto"));
}

// A bar authored with a flexible grid cannot lay out: the fill is refused with a line naming the
// bar, and the game goes on.
TEST_F(InterfaceManagerTest, ABarThatCannotLayOutStaysEmptyWithALogLine) {
  GameObject& bar = Widget("LeftBarRota", {132, 400})->gameObject();
  Log::Capture log;
  // The grid is bound before the list wakes, as with the manager itself.
  auto list = std::make_unique<PooledList>();
  list->Grid = Widget("Contenido", {132, 400})->gameObject().AddComponent<GridLayoutGroup>();  // flexible
  ui->LeftBar = static_cast<PooledList*>(bar.AddComponentDeferred(std::move(list)));
  scene.AwakeTree(bar);
  EXPECT_NO_THROW(InterfaceManager::PopulateLeftBar(all));
  // A frame as well as the call, so a failure put off until the next layout would also be caught.
  EXPECT_NO_THROW(scene.Frame(0.02f));
  EXPECT_TRUE(log.Contains("LeftBarRota: PooledList does not support"));
}

TEST_F(InterfaceManagerTest, RightBarTakesTheShopInANewOrderPerFill) {
  // A fixed seed makes the twenty fills repeat from run to run, so the check on the number of
  // orders does not depend on luck.
  Random::InitState(7);
  std::set<std::vector<std::string>> orders;
  for (int i = 0; i < 20; ++i) {
    auto ids = Ids(ui->ItemsForRightBar(all));
    ASSERT_EQ(ids.size(), 3u);
    // Compared as sets, since the order is free here. Consumables are for sale whether in stock or
    // not; the free toy and the car already bought are left out.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()), (std::set<std::string>{"pelota", "biberon", "papilla"}));
    orders.insert(ids);
  }
  EXPECT_GT(orders.size(), 3u);  // 6 orders exist; 20 fills show more than a few
}

TEST_F(InterfaceManagerTest, ScenarioBarNeverListsTheCurrentRoomAndItsFillsLeaveTheBarAsTheySay) {
  EXPECT_EQ(Ids(InterfaceManager::RoomsForBottonBar(rooms)), (std::vector<std::string>{"habitacion", "playa"}));
  // The current room is the same record, not the same id.
  auto twin = std::make_shared<EscenarioBaseItem>();
  // The same id as the current room but another object. It stays in the list, which shows that
  // rooms are compared by pointer.
  twin->id = "jardin";
  EXPECT_EQ(Ids(InterfaceManager::RoomsForBottonBar({twin})), (std::vector<std::string>{"jardin"}));

  scene.Frame(0.02f);
  // The bar is brought in first, so that finding it hidden after the first fill is the work of
  // that fill.
  ui->SacaBarraEscenarios();
  ASSERT_TRUE(ui->BarraEscenariosObjeto->activeSelf());
  InterfaceManager::PopulateBottonBar(rooms);
  EXPECT_FALSE(ui->BarraEscenariosObjeto->activeSelf());
  // Starts from the hidden bar the first fill left, so this fill has to show it by itself.
  InterfaceManager::RePopulateBottonBar(rooms);
  EXPECT_TRUE(ui->BarraEscenariosObjeto->activeSelf());
}

TEST_F(InterfaceManagerTest, BarSlidesStartOnceAndASlideInStartsAtOnce) {
  scene.Frame(0.02f);
  RectTransform& bar = *ui->LeftBarRect;
  // An unusual height, to show that the slide moves only x and keeps the y it finds.
  bar.anchoredPosition = {0, 40};
  InterfaceManager::SacaLeftBar();
  EXPECT_EQ(bar.anchoredPosition, glm::vec2(-132, 40));
  Step(0.6f);
  EXPECT_EQ(bar.anchoredPosition, glm::vec2(0, 40));

  InterfaceManager::GuardaLeftBar();
  // Stops inside the slide out. If the second call started it again, the bar would jump back to x
  // = 0, and the comparison with midway would fail.
  Step(0.2f);
  const glm::vec2 midway = bar.anchoredPosition;
  EXPECT_LT(midway.x, 0);
  InterfaceManager::GuardaLeftBar();  // already going: no second slide from (0, y)
  EXPECT_EQ(bar.anchoredPosition, midway);
  InterfaceManager::SacaLeftBar();  // starts at once from -w, while the slide out still runs
  EXPECT_EQ(bar.anchoredPosition, glm::vec2(-132, 40));
  // Long enough for the interrupted slide out to have ended as well. The bar resting at 0 and not
  // at -132 shows that the older slide no longer moves it.
  Step(0.6f);
  EXPECT_EQ(bar.anchoredPosition, glm::vec2(0, 40));
  EXPECT_TRUE(ui->LeftBarSacada);

  InterfaceManager::SacaRightBar();
  EXPECT_EQ(ui->RightBarRect->anchoredPosition.x, 244);
  InterfaceManager::SacaBotonHome();
  // The home button comes from one full height below, -80, and stops at 65, not at 0 like the
  // bars.
  EXPECT_EQ(ui->BotonHomeRect->anchoredPosition, glm::vec2(0, -80));
  Step(0.6f);
  EXPECT_EQ(ui->RightBarRect->anchoredPosition.x, 0);
  EXPECT_EQ(ui->BotonHomeRect->anchoredPosition, glm::vec2(0, 65));
}

TEST_F(InterfaceManagerTest, ScenarioBarHidesTheOthersAndClosingBringsThemBack) {
  scene.Frame(0.02f);
  // The bars have to be out first, because the flags checked below must go from true to false.
  InterfaceManager::SacaLeftBar();
  InterfaceManager::SacaRightBar();
  InterfaceManager::SacaBotonHome();
  Step(0.6f);
  InterfaceManager::SacaBarraEscenariosStatic();
  EXPECT_TRUE(ui->PanelBarraEscenarios);
  // The flags fall as soon as the slides out begin, with no frame in between.
  EXPECT_FALSE(ui->LeftBarSacada);
  EXPECT_FALSE(ui->RightBarSacada);
  EXPECT_FALSE(ui->BotonHomeSacado);
  Step(0.6f);
  EXPECT_EQ(ui->BarraEscenariosRect->anchoredPosition, glm::vec2(0, 0));
  ui->BotonCerrarEscenarios();
  EXPECT_TRUE(ui->PanelBarraEscenarios);  // cleared when the slide out completes
  // The other bars are called back at once, while the scenario bar is still on its way out.
  EXPECT_TRUE(ui->LeftBarSacada);
  Step(0.6f);
  EXPECT_FALSE(ui->PanelBarraEscenarios);
  EXPECT_FALSE(ui->BarraEscenariosObjeto->activeSelf());
  // The bar rests one full height below its place, ready for the next slide in.
  EXPECT_EQ(ui->BarraEscenariosRect->anchoredPosition, glm::vec2(0, -200));
}

TEST_F(InterfaceManagerTest, PanelsSlideInAtTheirPlaceAndOutOnlyWhereTheyAsk) {
  scene.Frame(0.02f);
  auto room = rooms[2];
  InterfaceManager::SacarPanelDesbloquearEscenario(room);
  RectTransform& panel = *ui->DesbloquearEscenarioRect;
  EXPECT_TRUE(ui->PanelDesbloquearEscenarioSacado);
  EXPECT_TRUE(ui->DesbloquearEscenarioObjeto->activeSelf());
  // Read before a frame has run: the height is final from the start, so the panel travels only
  // sideways.
  EXPECT_EQ(panel.anchoredPosition.y, 225);
  Step(0.6f);
  EXPECT_EQ(panel.anchoredPosition, glm::vec2(0, 225));
  // The slide must leave the size alone.
  EXPECT_EQ(panel.sizeDelta, glm::vec2(0, -367));
  InterfaceManager::CierraPanelDesbloquearEscenario();
  Step(0.6f);
  EXPECT_FALSE(ui->PanelDesbloquearEscenarioSacado);
  EXPECT_FALSE(ui->DesbloquearEscenarioObjeto->activeSelf());
  const glm::vec2 hidden = panel.anchoredPosition;
  // Without the check on the open flag this would start the slide again and move the hidden panel.
  InterfaceManager::CierraPanelDesbloquearEscenario();  // closed: nothing moves
  EXPECT_EQ(panel.anchoredPosition, hidden);

  // The name panel's slide out runs also when it is closed, ending with the object hidden.
  ui->SlidePanelOut(InterfaceManager::Panel::Nombre);
  Step(0.6f);
  EXPECT_FALSE(ui->NombreObjeto->activeSelf());
  // The object was just hidden by the slide out, so opening has to switch it on again as well as
  // raise the flag.
  InterfaceManager::SacarPanelNombre();
  EXPECT_TRUE(ui->PanelNombre);
  EXPECT_TRUE(ui->NombreObjeto->activeSelf());
}

TEST_F(InterfaceManagerTest, OneParticlePerCallPlacedByTheCanvasAndSkippedWithoutAScreen) {
  // Anchored at the bottom-left corner, so that a place inside the holder equals a point on the
  // screen, both counted from the same corner.
  auto tpl = Prefab::FromJson(R"({"name": "Particula", "components": [{"type": "RectTransform",
      "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [40, 40]}]})", "particula");
  ASSERT_TRUE(tpl);
  ui->Particula = tpl;
  scene.Frame(0.02f);
  RectTransform& holder = *ui->canvaspadre;
  // Taken before the probe is made, which is why one more child is expected at the end.
  const size_t before = holder.childCount();
  glm::vec2 at;
  // The holder is the whole 1366 x 768 canvas; anchors at its bottom-left corner.
  RectTransform* made = nullptr;
  {
    // ParticlePlace is called directly and needs a transform to place. The probe lends its
    // anchors; nothing here moves it.
    auto probe = Prefab::FromJson(R"({"components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0]}]})", "probe");
    GameObject* p = Instantiate(*probe, &holder);
    made = dynamic_cast<RectTransform*>(&p->transform());
  }
  // The third number is the distance in front of the camera: 5 can be placed, and -5 is refused
  // below. The point 683, 200 must come back unchanged.
  ASSERT_TRUE(ui->ParticlePlace({683, 200, 5}, made, at));
  EXPECT_NEAR(at.x, 683, 0.01f);
  EXPECT_NEAR(at.y, 200, 0.01f);  // bottom-left origin: no flip
  EXPECT_FALSE(ui->ParticlePlace({683, 200, -5}, made, at));  // behind the camera
  // A screen of no size cannot be mapped to the canvas, so the call must refuse and not return a
  // place. The size is put back before the next call, so that only the missing camera can stop the
  // particle.
  Screen::SetSize(0, 0);
  EXPECT_FALSE(ui->ParticlePlace({683, 200, 5}, made, at));
  Screen::SetSize(1366, 768);

  // No camera in this scene: the call is counted but no particle can be placed.
  InterfaceManager::EmiteParticulas(10);
  EXPECT_EQ(ui->particulasEmitidas, 1);
  EXPECT_EQ(holder.childCount(), before + 1);  // only the probe
}

TEST_F(InterfaceManagerTest, LanguageChangeKeepsTheLevelLabel) {
  scene.Frame(0.02f);
  InterfaceManager::SetLevel(2);
  // The change of language writes the labels anew, and the level has to come through it with the
  // number last set.
  LocalizationManager::instance->SetCurrentID(7);
  EXPECT_EQ(ui->LevelTextAtt->text, "Lvl 2");
}

// Settings and statistics take turns: opening one closes the other and the bars make room;
// closing brings the bars back and hides the panel when its slide ends.
TEST_F(InterfaceManagerTest, SettingsAndStatisticsTakeTurnsAndMakeRoom) {
  // Bound after the manager woke, but before the frame in which it starts and hides its panels.
  ui->ConfigRect = Widget("PanelConfiguracion", {0, -142});
  ui->ConfigObjeto = &ui->ConfigRect->gameObject();
  ui->EstadisticasRect = Widget("PanelEstadisticas", {0, -142});
  ui->EstadisticasObjeto = &ui->EstadisticasRect->gameObject();
  ui->MusicaSlider = Widget("Musica", {200, 20})->gameObject().AddComponent<Slider>();
  // The range goes in before a value does. The level of -20 used below is negative, so it fits
  // only once the minimum has been lowered.
  ui->MusicaSlider->SetMinValue(-80);
  ui->MusicaSlider->SetMaxValue(0);
  scene.Frame(0.02f);
  InterfaceManager::SacaLeftBar();
  InterfaceManager::SacaRightBar();
  InterfaceManager::SacaBotonHome();
  Step(0.6f);
  // Set on the manager and not on the slider: opening the panel has to copy it across.
  ui->NivelMusica = -20;

  ui->BotonSacarConfiguracion();
  EXPECT_TRUE(ui->PanelConfig);
  EXPECT_TRUE(ui->ConfigObjeto->activeSelf());
  EXPECT_EQ(ui->MusicaSlider->value(), -20);
  EXPECT_FALSE(ui->LeftBarSacada || ui->RightBarSacada || ui->BotonHomeSacado);
  Step(0.6f);
  EXPECT_EQ(ui->ConfigRect->anchoredPosition, glm::vec2(0, 0));

  // Pressed with the settings still open, so this one call must close them and open the
  // statistics.
  ui->BotonEstadisticas();
  EXPECT_TRUE(ui->PanelEstadisticas);
  // Lets both slides end. Only then is the settings panel's flag down and its object hidden.
  Step(0.6f);
  EXPECT_FALSE(ui->PanelConfig);
  EXPECT_FALSE(ui->ConfigObjeto->activeSelf());
  EXPECT_TRUE(ui->EstadisticasObjeto->activeSelf());
  EXPECT_FALSE(ui->LeftBarSacada);  // the settings' close slid them in, the statistics' open out again

  // With no other panel waiting, the close brings back the two bars and the home button.
  ui->BotonCerrarEstadisticas();
  Step(0.6f);
  EXPECT_FALSE(ui->PanelEstadisticas);
  EXPECT_FALSE(ui->EstadisticasObjeto->activeSelf());
  EXPECT_TRUE(ui->LeftBarSacada && ui->RightBarSacada && ui->BotonHomeSacado);
}

TEST_F(InterfaceManagerTest, AOneLetterNameKeepsTheNamePanel) {
  auto* campo = Widget("Campo", {200, 40})->gameObject().AddComponent<InputField>();
  ui->NameText = campo;
  scene.Frame(0.02f);
  InterfaceManager::SacarPanelNombre();
  // One letter is too short for a name, so the OK button must leave the panel open.
  campo->SetText("A");
  ui->BotonNameOK();
  // As long as a full slide out, at whose end the object would be hidden; a look right after the
  // press would prove little.
  Step(0.6f);
  EXPECT_TRUE(ui->PanelNombre);
  EXPECT_TRUE(ui->NombreObjeto->activeSelf());
}

// The item purchase panel's flag drops as its slide out starts, so it can open again at once;
// the old slide's end must not hide the panel that came back.
TEST_F(InterfaceManagerTest, APanelReopenedWhileSlidingOutStaysOpen) {
  ui->CompraDeItemRect = Widget("PanelCompraDeItem", {-244, -142});
  ui->CompraDeItemObjeto = &ui->CompraDeItemRect->gameObject();
  scene.Frame(0.02f);
  ui->SacarPanelCompraDeItem();
  Step(0.6f);
  ui->CerrarPanelCompraDeItem();
  EXPECT_FALSE(ui->PanelCompraDeItemSacado);
  // Stops with the panel still sliding out and its object still shown.
  Step(0.2f);
  ui->SacarPanelCompraDeItem();
  // Passes the moment at which the first slide out would have ended and hidden the panel.
  Step(0.6f);
  EXPECT_TRUE(ui->PanelCompraDeItemSacado);
  EXPECT_TRUE(ui->CompraDeItemObjeto->activeSelf());
  EXPECT_EQ(ui->CompraDeItemRect->anchoredPosition, glm::vec2(0, 0));
  // An ordinary close must still hide the object, so ignoring the old slide's end must not switch
  // off the hiding for good.
  ui->CerrarPanelCompraDeItem();
  Step(0.6f);
  EXPECT_FALSE(ui->CompraDeItemObjeto->activeSelf());
}

// The room unlock panel: a room within the player's level waits its time (in total hours); one
// above it, or already counting down, is offered for its stars.
TEST_F(InterfaceManagerTest, RoomUnlockPanelTellsHowTheRoomUnlocks) {
  ui->TextoBotonDesbloquearEscenario = Label("Boton");
  ui->TextoTiempoDesbloquearEscenario = Label("Tiempo");
  ui->TextoLevelDesbloquearEscenario = Label("NivelSala");
  scene.Frame(0.02f);
  // Hours are not wrapped into days: 25 * 60 + 2 = 1502 minutes reads 25h:02m:00s. A room above
  // the player's level shows no time at all, while one already counting shows what is left, never
  // less than zero.
  const struct {
    int minimumLevel, minutes;
    bool counting;
    const char *button, *time;
  } cases[] = {
      {1, 90, false, "Free", "1h:30m:00s"},
      {0, 25 * 60 + 2, false, "Free", "25h:02m:00s"},
      {5, 90, false, " 20000", ""},  // no vitals here: the price's fallback
      {1, 90, true, " 20000", "0h:00m:00s"},  // counting since year 1: nothing left to wait
  };
  for (const auto& c : cases) {
    auto room = std::make_shared<EscenarioBaseItem>();
    room->id = "playa";
    room->MinimumLevel = c.minimumLevel;
    room->AutomaticUnlockMinutes = c.minutes;
    room->Desbloqueandose = c.counting;
    // The panel stays open between rows, so from the second one on the call only has to refresh
    // the texts and the room it stands for.
    InterfaceManager::SacarPanelDesbloquearEscenario(room);
    EXPECT_EQ(ui->TextoBotonDesbloquearEscenario->text, c.button) << c.minimumLevel << " " << c.minutes;
    EXPECT_EQ(ui->TextoTiempoDesbloquearEscenario->text, c.time) << c.minimumLevel << " " << c.minutes;
    EXPECT_EQ(ui->TextoLevelDesbloquearEscenario->text, "Lvl: " + std::to_string(c.minimumLevel));
    // The panel keeps the same record it was given, since the unlock has to act on that room.
    EXPECT_EQ(ui->EscenarioDesbloquear, room);
  }
  EXPECT_TRUE(ui->PanelDesbloquearEscenarioSacado);  // opened once, refreshed after
}

// After a purchase: the quantity shows; once bought the lock goes; an empty panel asks for a choice.
TEST_F(InterfaceManagerTest, PurchasePanelAfterAPurchaseAndEmptied) {
  ui->TextoSubPantallitaAtt = Label("Cantidad");
  ui->nombretiendaAtt = Label("Nombre");
  ui->leveltiendaAtt = Label("Nivel");
  // Some text to begin with, so that finding it empty later shows that it was cleared.
  ui->leveltiendaAtt->text = "Level: 4";
  ui->Candado = &Widget("Candado", {40, 40})->gameObject();
  ui->BuyButton = Widget("Comprar", {80, 40})->gameObject().AddComponent<Button>();
  ui->dumitiendaAtt = &Widget("Preview", {10, 10})->transform();
  // Stands for the model of the item on show, which the emptied panel has to remove.
  scene.CreateObject("Modelo", ui->dumitiendaAtt.Get());
  // Starts locked, so that the purchase has something to change.
  ui->BuyButton->interactable = false;
  auto item = std::make_shared<InterfazBaseItem>();
  item->Cantidad = 3;
  InterfaceManager::ActualizaCantidad(item);
  EXPECT_EQ(ui->TextoSubPantallitaAtt->text, " x3");  // the fixture language has no "Current"
  EXPECT_FALSE(ui->BuyButton->interactable);          // not bought: the lock stays
  item->Comprado = true;
  InterfaceManager::ActualizaCantidad(item);
  EXPECT_TRUE(ui->BuyButton->interactable);
  EXPECT_FALSE(ui->Candado->activeSelf());

  Log::Capture log;
  InterfaceManager::PanelTiendaVacio();
  // The emptying is checked after a frame, when the preview's child has gone.
  scene.Frame(0.02f);
  EXPECT_TRUE(log.Contains("PanelTiendaVacioNoStatic"));
  EXPECT_EQ(ui->nombretiendaAtt->text, "Pick one");
  EXPECT_EQ(ui->leveltiendaAtt->text, "");
  EXPECT_EQ(ui->TextoSubPantallitaAtt->text, " x3");  // left as it was
  // The purchase above had made it usable; with nothing chosen there is nothing to buy.
  EXPECT_FALSE(ui->BuyButton->interactable);
  EXPECT_EQ(ui->dumitiendaAtt->childCount(), 0u);
}

// The static calls may come from other parts of the game before the interface exists or after it
// has gone. Each must return quietly, also when handed a null item, room or object.
TEST(InterfaceManagerFronts, DoNothingWithoutAnInstance) {
  Scene scene;
  scene.MakeActive();
  // A precondition more than a result: if an earlier test had left an instance behind, the calls
  // below would run on it and the test would show nothing.
  ASSERT_EQ(InterfaceManager::instance, nullptr);
  // The error count runs on through the whole program, so it is compared with its value here and
  // not with zero.
  const int errors = Log::ErrorCount();
  InterfaceManager::SetLevel(2);
  InterfaceManager::SetPorcentaje(50);
  InterfaceManager::SeSuperoElNivel(3);
  InterfaceManager::ponStringEnBanner("x");
  InterfaceManager::ponStringEnTienda("x");
  InterfaceManager::EmiteParticulas(1);
  InterfaceManager::SacaLeftBar();
  InterfaceManager::SacaRightBar();
  InterfaceManager::SacaBotonHome();
  InterfaceManager::GuardaLeftBar();
  InterfaceManager::GuardaRightBar();
  InterfaceManager::SacaBarraEscenariosStatic();
  InterfaceManager::GuardaBarraEscenarios();
  InterfaceManager::PopulateLeftBar({"biberon"});
  InterfaceManager::PopulateRightBar({"biberon"});
  InterfaceManager::PopulateBottonBar({});
  InterfaceManager::RePopulateBottonBar({});
  InterfaceManager::EscenarioDesbloqueado();
  InterfaceManager::SacarPanelDesbloquearEscenario(nullptr);
  InterfaceManager::CierraPanelDesbloquearEscenario();
  InterfaceManager::SacarPanelComprarEstrellas();
  InterfaceManager::ActualizaCantidad(nullptr);
  InterfaceManager::PanelTiendaVacio();
  InterfaceManager::SetSfxLvl(-3);
  InterfaceManager::SacarPanelNombre();
  InterfaceManager::DesplegarPanelAprobacionDeAnuncios();
  InterfaceManager::SetLayerRecursively(nullptr, 3);
  EXPECT_EQ(Log::ErrorCount(), errors);
}

// The tree has a grandchild, c, and a second child, d, so stopping after one level or after the
// first branch would both be noticed. The root itself takes the layer too.
TEST(InterfaceManagerLayers, SetLayerRecursivelyReachesEveryDescendant) {
  Scene scene;
  scene.MakeActive();
  GameObject& a = scene.CreateObject("a");
  GameObject& b = scene.CreateObject("b", &a.transform());
  GameObject& c = scene.CreateObject("c", &b.transform());
  GameObject& d = scene.CreateObject("d", &a.transform());
  InterfaceManager::SetLayerRecursively(&a, 21);
  for (GameObject* go : {&a, &b, &c, &d}) EXPECT_EQ(go->layer, 21) << go->name;
}

}  // namespace
}  // namespace mimbelu
