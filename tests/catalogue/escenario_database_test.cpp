// The scenario manager in a small scene of its own: three or four rooms whose sets are built by
// the test (so a broken set can be made on purpose), a bare interface, the light, the camera
// with its orbit, and the camera target. No baby: the baby's side of a switch is the runner's.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"
#include "engine/render/Light.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/OrbitCamera3.h"
#include "ui/InterfaceManager.h"

namespace mimbelu {
namespace {

using Camara = EscenarioBaseItem::ComportamientoCamara;

// A set with its camera spot and the baby's spot; `piezas` chooses which of the two it has.
std::shared_ptr<Asset> MakeSet(const std::string& name, bool camara, bool bebe, float x) {
  // Writes the prefab's JSON by hand; the comma goes in just when both children are present, or
  // the text would not parse. The x value becomes the camera's x and the baby's z, so a test can
  // tell from the camera which set it took: 1 gives (1, 4, 12) and 3 gives (3, 4, 12).
  std::string children;
  if (camara) children += R"({"name": "Camera001", "transform": {"position": [)" + std::to_string(x) + R"(, 4, 12]}})";
  if (camara && bebe) children += ",";
  if (bebe) children += R"({"name": "bebe position", "transform": {"position": [0, 1, )" + std::to_string(x) + "]}}";
  return Prefab::FromJson(R"({"name": ")" + name + R"(", "children": [)" + children + "]}", name);
}

std::shared_ptr<EscenarioBaseItem> Room(const std::string& id, const std::string& set, bool comprado = true,
                                        Camara camara = Camara::SigueAlBebe) {
  // Each call makes a fresh record, so a test can change its rooms without affecting another. The
  // room offers a single item, and its unlocking fields keep their defaults.
  auto r = std::make_shared<EscenarioBaseItem>();
  r->id = id;
  r->attachmentRuta = set;
  r->Comprado = comprado;
  r->ComportamientoDeLaCamara = camara;
  r->presenteIZ.presenteIZ = {"biberon"};
  return r;
}

// Holds the world around the manager. The store, the clock, the active scene and the manager's
// static members outlive a single scene, so SetUp and TearDown reset the store and the clock.
// Tests write preferences and alter rooms before calling Build, because the manager reads both in
// its start; calling Build again acts as a restart on the same store.
class EscenarioDatabaseTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    struct S { const char* path; bool camara, bebe; float x; };
    // Generators stay registered beyond this suite's set-up, so each path is looked up before
    // being registered again. The lambda copies s because it runs long after the loop variable is
    // gone.
    for (S s : {S{"pruebas/set/cuna", true, true, 1}, S{"pruebas/set/banio", true, true, 2},
                S{"pruebas/set/jardin", true, true, 3}, S{"pruebas/set/sincamara", false, true, 0},
                S{"pruebas/set/sinbebe", true, false, 0}})
      if (!Resources::HasGenerator(s.path))
        Resources::RegisterGenerator(s.path, [s](const GeneratorArgs&) { return MakeSet(s.path, s.camara, s.bebe, s.x); });
  }

  void SetUp() override {
    Preferences::ResetInMemory();
    // A fixed time makes the unlock waits exact to the minute.
    clock = std::make_shared<FakeClock>(DateTime(2021, 3, 1, 11, 0, 0));
    WallClock::Set(clock);
  }
  void TearDown() override {
    // The scene goes first, while the fake clock and the store it was using are still in place.
    scene.reset();
    WallClock::Set(nullptr);
    Preferences::ResetInMemory();
  }

  std::vector<std::shared_ptr<EscenarioBaseItem>> DefaultRooms() {
    return {Room("cuna", "pruebas/set/cuna"), Room("banio", "pruebas/set/banio", true, Camara::Anclada),
            Room("jardin", "pruebas/set/jardin")};
  }

  // Builds the scene and runs the manager's start (one short frame).
  EscenarioDatabase& Build(std::vector<std::shared_ptr<EscenarioBaseItem>> rooms) {
    // On a repeated Build the old scene is destroyed by this assignment, after the new one is
    // constructed. Making the new scene active comes after that, so it has the last word.
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    ui = scene->CreateObject("InterfaceManager").AddComponent<InterfaceManager>();
    GameObject& catalogo = scene->CreateObject("SistemaItems");
    catalogo.tag = "SistemaItems";
    itemsdb = catalogo.AddComponent<ItemsDatabase>();
    auto biberon = std::make_shared<InterfazBaseItem>();
    biberon->id = "biberon";
    itemsdb->items.items = {biberon};
    GameObject& cam = scene->CreateObject("Main Camera");
    cam.tag = "MainCamera";
    camara = &cam;
    orbit = cam.AddComponent<OrbitCamera3>();
    GameObject& target = scene->CreateObject("targetcamara");
    target.tag = "targetcamara";
    targetcamara = &target.transform();
    GameObject& luz = scene->CreateObject("Luz");
    luz.tag = "Luz";
    light = luz.AddComponent<Light>();
    // Neither the lit value of 5 nor the dark value of 0, so a start that forgets to set the light
    // is noticed.
    light->intensity = 2.5f;
    // The manager is created last, when the interface, the items, the camera, its target and the
    // light already exist for its start to work with.
    GameObject& go = scene->CreateObject("SistemaEscenarios");
    go.tag = "SistemaEscenarios";
    // The rooms are put into the component before it joins the object, and it is woken only by
    // AwakeTree below. Waking it on being added would run it with an incomplete setup.
    auto owned = std::make_unique<EscenarioDatabase>();
    owned->items.items = std::move(rooms);
    db = static_cast<EscenarioDatabase*>(go.AddComponentDeferred(std::move(owned)));
    scene->AwakeTree(go);
    // One millisecond is enough to run the start and uses up almost nothing of the second that
    // passes before the bars come out.
    scene->Frame(0.001f);
    return *db;
  }
  void Run(double seconds) { scene->Run(seconds, 0.02f); }

  std::unique_ptr<Scene> scene;
  std::shared_ptr<FakeClock> clock;
  // This pointer and those below lead to objects owned by the scene. A new Build replaces the
  // scene and sets them afresh; copies that a test took earlier are then dangling.
  EscenarioDatabase* db = nullptr;
  InterfaceManager* ui = nullptr;
  ItemsDatabase* itemsdb = nullptr;
  GameObject* camara = nullptr;
  OrbitCamera3* orbit = nullptr;
  Transform* targetcamara = nullptr;
  Light* light = nullptr;
};

TEST_F(EscenarioDatabaseTest, FirstRunTakesTheFirstRoomWithTheLightOnAndBringsTheBarsOutAfterASecond) {
  EscenarioDatabase& m = Build(DefaultRooms());
  ASSERT_NE(m.item, nullptr);
  EXPECT_EQ(m.item->id, "cuna");
  EXPECT_EQ(EscenarioDatabase::GetCurrent(), m.item);
  EXPECT_TRUE(EscenarioDatabase::bombillaEncendida);
  EXPECT_FLOAT_EQ(light->intensity, 5.0f);
  EXPECT_EQ(EscenarioDatabase::Idnueva, 0);
  ASSERT_TRUE(m.go);
  EXPECT_EQ(m.go->name, "pruebas/set/cuna");
  EXPECT_EQ(m.go->transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(camara->transform().localPosition, glm::vec3(1, 4, 12));  // the set's "Camera001"
  EXPECT_EQ(orbit->target.Get(), targetcamara);                        // follows the baby
  EXPECT_FALSE(Preferences::HasKey("escenarioidentificador"));         // nothing stored by a start

  EXPECT_FALSE(ui->LeftBarSacada);
  // The total is about 0.9 s here and 1.1 s after the next run, one on each side of the one-second
  // delay.
  Run(0.9);
  EXPECT_FALSE(ui->RightBarSacada);
  Run(0.2);
  EXPECT_TRUE(ui->LeftBarSacada);
  EXPECT_TRUE(ui->RightBarSacada);
  EXPECT_TRUE(ui->BotonHomeSacado);
  EXPECT_EQ(ui->LeftBarIds, m.item->presenteIZ.presenteIZ);
  EXPECT_EQ(ui->RightBarIds, m.item->presenteIZ.presenteIZ);
  EXPECT_EQ(ui->BottonBarIds, (std::vector<std::string>{"banio", "jardin"}));  // the others
}

// With no key the light starts on, as the first-run test shows. A stored value is stricter: 2 and
// -1 count as off just like 0.
TEST_F(EscenarioDatabaseTest, StoredLightIsOnOnlyForOne) {
  struct Case { int stored; bool on; float intensity; };
  for (Case c : {Case{1, true, 5}, Case{0, false, 0}, Case{2, false, 0}, Case{-1, false, 0}}) {
    SCOPED_TRACE(c.stored);
    Preferences::ResetInMemory();
    Preferences::SetInt("bombilla", c.stored);
    Build(DefaultRooms());
    EXPECT_EQ(EscenarioDatabase::bombillaEncendida, c.on);
    EXPECT_FLOAT_EQ(light->intensity, c.intensity);
    const Color cielo = c.on ? Color(77 / 255.f, 40 / 255.f, 40 / 255.f, 1) : Color(62 / 255.f, 76 / 255.f, 116 / 255.f, 1);
    // The parts of the colour are fractions of 255, so they are compared with a tolerance and not
    // bit by bit.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(RenderSettings::ambientSkyColor, cielo, 1e-6f)));
    EXPECT_FLOAT_EQ(RenderSettings::ambientIntensity, 1.0f);
  }
}

TEST_F(EscenarioDatabaseTest, StartRestoresTheStoredRoomAndEachRoomsUnlockState) {
  Preferences::SetString("escenarioidentificador", "jardin");
  Preferences::SetInt("Idnueva", 7);
  // Each room's keys are its id followed by a suffix, here "banio" + "comprado". The room is built
  // as bought, so finding it locked later proves that the stored 0 won.
  Preferences::SetInt("baniocomprado", 0);
  Preferences::SetBool("banionotificationbool", true);
  Preferences::SetInt("banionotificationid", 4);
  Preferences::SetInt("banioDesbloqueandose", 1);
  SaveDate(Preferences::Store(), "banioMomentoDeDesbloquear", DateTime(2021, 3, 1, 10, 0, 0));
  // A stored 0 stops the restore for that room: its unlock moment stays as it was.
  Preferences::SetInt("jardinDesbloqueandose", 0);
  SaveDate(Preferences::Store(), "jardinMomentoDeDesbloquear", DateTime(2021, 3, 1, 10, 0, 0));
  EscenarioDatabase& m = Build(DefaultRooms());
  EXPECT_EQ(m.item->id, "jardin");
  EXPECT_EQ(m.go->name, "pruebas/set/jardin");
  EXPECT_EQ(EscenarioDatabase::Idnueva, 7);
  auto banio = m.FindByID("banio");
  EXPECT_FALSE(banio->Comprado);
  EXPECT_TRUE(banio->notificado);
  EXPECT_EQ(banio->notificationid, 4);
  EXPECT_TRUE(banio->Desbloqueandose);
  EXPECT_EQ(banio->MomentoDeDesbloquear, DateTime(2021, 3, 1, 10, 0, 0));
  auto jardin = m.FindByID("jardin");
  EXPECT_FALSE(jardin->Desbloqueandose);
  // The stored ten o'clock is not read, because the room's unlocking flag is 0; the moment keeps
  // its default value.
  EXPECT_EQ(jardin->MomentoDeDesbloquear, DateTime());
}

TEST_F(EscenarioDatabaseTest, LookupIsExactAndLogsEachIdItPasses) {
  EscenarioDatabase& m = Build(DefaultRooms());
  Log::Capture log;
  EXPECT_EQ(m.FindByID("banio"), m.items.items[1]);
  // One line for each id looked at and one for the hit. "jardin" is missing because the search
  // stops at the match.
  ASSERT_EQ(log.Lines().size(), 3u);
  EXPECT_EQ(log.Lines()[0].text, "FindByID: cuna");
  EXPECT_EQ(log.Lines()[1].text, "FindByID: banio");
  EXPECT_EQ(log.Lines()[2].text, "FindByID:  OK");
  EXPECT_EQ(EscenarioDatabase::Find("Banio"), nullptr);
  EXPECT_EQ(EscenarioDatabase::Find(""), nullptr);
}

// A start that cannot use the stored room goes to the first one, saying so once.
TEST_F(EscenarioDatabaseTest, StartFallsBackToTheFirstRoomWithOneLine) {
  // The set is given to "banio" in each row. In the first row it is a good one, since there the
  // stored id is the trouble.
  struct Case { const char* name; const char* stored; const char* set; const char* said; };
  for (Case c : {Case{"unknown id", "piscina", "pruebas/set/banio", "no room \"piscina\""},
                 Case{"set does not load", "banio", "pruebas/set/noexiste", "does not load"},
                 Case{"no Camera001", "banio", "pruebas/set/sincamara", "lacks \"Camera001\""},
                 Case{"no bebe position", "banio", "pruebas/set/sinbebe", "lacks \"bebe position\""}}) {
    SCOPED_TRACE(c.name);
    Preferences::ResetInMemory();
    Preferences::SetString("escenarioidentificador", c.stored);
    auto rooms = DefaultRooms();
    rooms[1]->attachmentRuta = c.set;
    // The capture must be in place before Build, as the fallback happens during the start.
    Log::Capture log;
    EscenarioDatabase& m = Build(rooms);
    EXPECT_EQ(m.item->id, "cuna");
    ASSERT_TRUE(m.go);
    EXPECT_EQ(m.go->name, "pruebas/set/cuna");
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(c.said));
    // The half-built broken set is gone: one set in the scene.
    int sets = 0;
    // rfind with position 0 tests for a prefix, and its true counts as 1. A broken set left behind
    // would raise the sum to 2.
    for (GameObject* g : scene->RootObjects()) sets += g->name.rfind("pruebas/set/", 0) == 0;
    EXPECT_EQ(sets, 1);
  }
}

TEST_F(EscenarioDatabaseTest, EmptyRoomListLeavesTheManagerInert) {
  Log::Capture log;
  EscenarioDatabase& m = Build({});
  // Long enough to pass the moment when the bars would come out, so that the delayed step is tried
  // without a room too.
  Run(1.5);
  m.Siguiente("cuna");
  m.refresca();
  EscenarioDatabase::RefrescaLeftBar();
  EscenarioDatabase::ActualizaBarraEscenarios();
  m.myUpdateFunction();
  EXPECT_EQ(m.item, nullptr);
  EXPECT_FALSE(m.go);
  EXPECT_FALSE(ui->LeftBarSacada);
  EXPECT_FALSE(ui->BotonHomeSacado);
  EXPECT_FALSE(Preferences::HasKey("escenarioidentificador"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // One warning covers the start and the calls after it: with no rooms they return without adding
  // lines of their own.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(EscenarioDatabaseTest, SwitchSlidesTheSetsMovesTheCameraAndStoresTheRoom) {
  auto rooms = DefaultRooms();
  // The extra item makes the two rooms' lists differ, so the left bar's ids show when it changes:
  // still the old list after one second, the new one after the slide.
  rooms[2]->presenteIZ.presenteIZ = {"pelota", "biberon"};
  EscenarioDatabase& m = Build(rooms);
  Run(1.1);
  GameObject* viejo = m.go.Get();
  m.Siguiente("jardin");
  EXPECT_EQ(m.item->id, "jardin");
  EXPECT_EQ(Preferences::GetString("escenarioidentificador"), "jardin");
  EXPECT_TRUE(m.transicionDE);
  EXPECT_TRUE(m.transicionIZ);
  EXPECT_EQ(m.todestroy.Get(), viejo);
  ASSERT_TRUE(m.go);
  // The new set starts 80 units away along z, is near 40 after one second and stands at 0 within
  // 2.1 seconds. The old set stays in todestroy until then.
  EXPECT_FLOAT_EQ(m.go->transform().position().z, 80.0f);
  EXPECT_EQ(orbit->target.Get(), targetcamara);

  // A second request during the slide is dropped.
  m.Siguiente("banio");
  EXPECT_EQ(m.item->id, "jardin");

  Run(1.0);
  EXPECT_NEAR(m.go->transform().position().z, 40.0f, 0.5f);
  EXPECT_TRUE(m.transicionDE);
  EXPECT_EQ(ui->LeftBarIds, (std::vector<std::string>{"biberon"}));
  Run(1.1);
  EXPECT_FALSE(m.transicionDE);
  EXPECT_FALSE(m.transicionIZ);
  EXPECT_EQ(ui->LeftBarIds, (std::vector<std::string>{"pelota", "biberon"}));
  EXPECT_EQ(ui->BottonBarIds, (std::vector<std::string>{"cuna", "banio"}));
  EXPECT_FLOAT_EQ(m.go->transform().position().z, 0.0f);
  EXPECT_FALSE(m.todestroy);
  // Checked by name as well as through the Ref, so that nothing of the old set remains in the
  // scene.
  EXPECT_EQ(scene->Find("pruebas/set/cuna"), nullptr);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(camara->transform().position(), glm::vec3(3, 4, 12), 1e-4f)));

  // Now it can go on.
  m.Siguiente("banio");
  EXPECT_EQ(m.item->id, "banio");
}

TEST_F(EscenarioDatabaseTest, UnknownIdChangesNothing) {
  // The start is in the second room, so that staying put cannot be confused with falling back to
  // the first.
  Preferences::SetString("escenarioidentificador", "banio");
  EscenarioDatabase& m = Build(DefaultRooms());
  Run(1.1);
  GameObject* set = m.go.Get();
  Log::Capture log;
  m.Siguiente("piscina");
  EXPECT_EQ(m.item->id, "banio");
  EXPECT_EQ(m.go.Get(), set);
  EXPECT_FALSE(m.transicionDE);
  EXPECT_EQ(Preferences::GetString("escenarioidentificador"), "banio");
  EXPECT_TRUE(log.Contains("no room \"piscina\""));
}

TEST_F(EscenarioDatabaseTest, SwitchToARoomWithABrokenSetGoesToTheFirstRoom) {
  // The switch begins in the third room: ending in "cuna" is then a real fallback, neither the
  // room asked for nor the one left.
  Preferences::SetString("escenarioidentificador", "jardin");
  auto rooms = DefaultRooms();
  rooms[1]->attachmentRuta = "pruebas/set/sincamara";
  EscenarioDatabase& m = Build(rooms);
  Run(1.1);
  Log::Capture log;
  m.Siguiente("banio");
  EXPECT_EQ(m.item->id, "cuna");
  EXPECT_EQ(m.go->name, "pruebas/set/cuna");
  // The store gets the room that was entered and not the one requested, so the next start does not
  // run into the broken set again.
  EXPECT_EQ(Preferences::GetString("escenarioidentificador"), "cuna");
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1);
  // Lets the slide finish, after which neither the broken set nor the one left behind may remain.
  Run(2.1);
  EXPECT_EQ(scene->Find("pruebas/set/sincamara"), nullptr);
  EXPECT_EQ(scene->Find("pruebas/set/jardin"), nullptr);
}

// Locked: not bought, and not unlocking or still waiting. A run-out wait opens the room.
TEST_F(EscenarioDatabaseTest, LockedRoomOpensTheUnlockPanelAndARunOutWaitEnters) {
  struct Case { const char* name; bool unlocking; int minutesAgo; bool enters; };
  // With a wait of 12 minutes, a room that began 12 minutes ago is still locked, and one that
  // began 13 minutes ago opens. The comparison is strict: the wait must have been exceeded.
  for (Case c : {Case{"never unlocking", false, 60, false}, Case{"still waiting", true, 10, false},
                 Case{"exactly due", true, 12, false}, Case{"run out", true, 13, true}}) {
    SCOPED_TRACE(c.name);
    Preferences::ResetInMemory();
    auto rooms = DefaultRooms();
    rooms[1]->Comprado = false;
    rooms[1]->AutomaticUnlockMinutes = 12;
    // The date below is stored in each case, but a flag of 0 keeps it from being read. The first
    // row therefore stays locked although 60 minutes have passed.
    Preferences::SetInt("banioDesbloqueandose", c.unlocking ? 1 : 0);
    SaveDate(Preferences::Store(), "banioMomentoDeDesbloquear",
             DateTime::Now() - TimeSpan::FromSeconds(c.minutesAgo * 60.0));
    EscenarioDatabase& m = Build(rooms);
    Run(1.1);
    m.Siguiente("banio");
    EXPECT_EQ(m.item->id, c.enters ? "banio" : "cuna");
    EXPECT_EQ(ui->PanelDesbloquearEscenarioSacado, !c.enters);
    // A locked room is remembered twice, in the panel and in currentItem. Entering must leave both
    // empty, or the panel could act on a room that is already open.
    EXPECT_EQ(ui->EscenarioDesbloquear, c.enters ? nullptr : rooms[1]);
    EXPECT_EQ(m.currentItem, c.enters ? nullptr : rooms[1]);
    EXPECT_FALSE(m.FindByID("banio")->Comprado);  // entering does not buy it
  }
}

TEST_F(EscenarioDatabaseTest, CameraTargetOneSecondAfterTheSwitch) {
  struct Case { const char* room; bool anclada; };
  for (Case c : {Case{"banio", true}, Case{"jardin", false}}) {
    SCOPED_TRACE(c.room);
    EscenarioDatabase& m = Build(DefaultRooms());
    Run(1.1);
    m.Siguiente(c.room);
    // Right after the switch both kinds of room aim at the common target; the anchored one changes
    // over about a second later.
    EXPECT_EQ(orbit->target.Get(), targetcamara);
    Run(1.05);
    // An anchored room looks at the baby's spot in the new set, which m.go already holds while the
    // old set is still sliding away.
    Transform* expected = c.anclada ? EscenarioDatabase::PosicionBebeDelSet(m.go.Get()) : targetcamara;
    // Without this check two null pointers would compare as equal, and the test would pass with no
    // target at all.
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(orbit->target.Get(), expected);
  }
}

TEST_F(EscenarioDatabaseTest, PurchaseRefreshLeavesTheLeftBarInAndRemovesThePets) {
  EscenarioDatabase& m = Build(DefaultRooms());
  GameObject& pet = scene->CreateObject("perrito");
  pet.AddComponent<MascotaArrastrable>();
  // With sacariz off the refresh still updates the left bar's ids but does not bring the bar out.
  // No time has run since Build, so the right bar and the home button come out through the refresh
  // itself.
  m.sacariz = false;
  m.item->presenteIZ.presenteIZ.push_back("pelota");  // what the purchase added
  m.myUpdateFunction();
  EXPECT_EQ(ui->LeftBarIds, (std::vector<std::string>{"biberon", "pelota"}));
  EXPECT_FALSE(ui->LeftBarSacada);
  EXPECT_TRUE(ui->RightBarSacada);
  EXPECT_TRUE(ui->BotonHomeSacado);
  // The pet's destruction takes effect with the next frame, so it is looked up after one.
  scene->Frame(0.02f);
  EXPECT_EQ(scene->Find("perrito"), nullptr);
}

TEST_F(EscenarioDatabaseTest, LightSwitchTogglesAndStores) {
  EscenarioDatabase& m = Build(DefaultRooms());
  using M = InterfazBaseItem::MensajeParaEscenario;
  // A command that does not concern the light must neither switch it nor create its key.
  m.EjecutaComandoItem(M::Ninguno);
  EXPECT_TRUE(EscenarioDatabase::bombillaEncendida);
  EXPECT_FALSE(Preferences::HasKey("bombilla"));
  m.EjecutaComandoItem(M::CambiaLuz);
  EXPECT_FALSE(EscenarioDatabase::bombillaEncendida);
  EXPECT_FLOAT_EQ(light->intensity, 0.0f);
  EXPECT_EQ(Preferences::GetInt("bombilla"), 0);

  // The baby controller sends the item's id by name.
  auto lamparita = std::make_shared<InterfazBaseItem>();
  lamparita->id = "lamparita";
  lamparita->MsgEscenario = M::CambiaLuz;
  // Added after the start, which works because the command looks the id up in the list when it
  // arrives.
  itemsdb->items.items.push_back(lamparita);
  m.gameObject().SendMessage("EjecutaComandoItem", Value(std::string("lamparita")), true);
  EXPECT_TRUE(EscenarioDatabase::bombillaEncendida);
  EXPECT_EQ(Preferences::GetInt("bombilla"), 1);
  // An id that matches no item leaves the light as it is and says so in the log.
  Log::Capture log;
  m.gameObject().SendMessage("EjecutaComandoItem", Value(std::string("nada")), true);
  EXPECT_TRUE(EscenarioDatabase::bombillaEncendida);
  EXPECT_TRUE(log.Contains("no item \"nada\""));
}

TEST_F(EscenarioDatabaseTest, PonItemAddsOnceAndLogsAnUnknownRoom) {
  EscenarioDatabase& m = Build(DefaultRooms());
  EscenarioDatabase::PonItem("pelota", "banio");
  EscenarioDatabase::PonItem("pelota", "banio");
  EXPECT_EQ(m.FindByID("banio")->presenteIZ.presenteIZ, (std::vector<std::string>{"biberon", "pelota"}));
  Log::Capture log;
  EscenarioDatabase::PonItem("pelota", "piscina");
  // The text must match the manager's log line letter for letter, with its three l's.
  EXPECT_TRUE(log.Contains("nulll"));
}

TEST_F(EscenarioDatabaseTest, EndedWaitClearsTheStoredNotification) {
  EscenarioDatabase& m = Build(DefaultRooms());
  auto banio = m.FindByID("banio");
  EscenarioDatabase::CompruebaNotificacionDesbloqueo(banio);
  EXPECT_FALSE(Preferences::HasKey("banionotificationbool"));  // nothing pending: nothing stored
  banio->notificado = true;
  EscenarioDatabase::CompruebaNotificacionDesbloqueo(banio);
  EXPECT_FALSE(banio->notificado);
  // The key's presence is asserted first, and true is passed as the default when reading. A
  // missing key can thus not pass for a stored false.
  ASSERT_TRUE(Preferences::HasKey("banionotificationbool"));
  EXPECT_FALSE(Preferences::GetBool("banionotificationbool", true));
  // No expectation follows: a null room simply has to be tolerated without a crash.
  EscenarioDatabase::CompruebaNotificacionDesbloqueo(nullptr);
}

// The baby controller reaches the manager by message name: a name nobody takes is an error line.
TEST_F(EscenarioDatabaseTest, TheBabyControllersMessagesArrive) {
  EscenarioDatabase& m = Build(DefaultRooms());
  Log::Capture log;
  // These four names are sent with an empty value; Siguiente below needs the room's id. Renaming
  // one of these methods breaks the sender without a compile error, which is what this test guards
  // against.
  for (const char* name : {"RefrescaLeftBar", "bombillaON", "colocaCamara", "myUpdateFunction"})
    m.gameObject().SendMessage(name, Value{}, /*requireReceiver=*/true);
  m.gameObject().SendMessage("Siguiente", Value(std::string("jardin")), true);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(m.item->id, "jardin");
}

TEST_F(EscenarioDatabaseTest, ClearingTheRoomsButtonsRemovesThemAndTheOldSet) {
  EscenarioDatabase& m = Build(DefaultRooms());
  Run(1.1);
  // Two buttons with the same tag, because removing just the first match would leave one behind.
  for (int i = 0; i < 2; ++i) scene->CreateObject("boton").tag = "Botones";
  m.Siguiente("jardin");
  ASSERT_TRUE(m.todestroy);
  // Called in the middle of the slide. The checks after it run without a frame in between, so the
  // old set and the buttons must be gone at once and not at the end of a frame.
  m.ponItemsCorrespondientes();
  EXPECT_FALSE(m.todestroy);
  EXPECT_EQ(scene->Find("pruebas/set/cuna"), nullptr);
  EXPECT_TRUE(scene->FindAllWithTag("Botones").empty());
  EXPECT_EQ(scene->Find("boton"), nullptr);
  Run(2.1);  // the old set's slide ends without it
  EXPECT_FALSE(m.transicionDE);
}

}  // namespace
}  // namespace mimbelu
