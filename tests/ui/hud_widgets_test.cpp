// The small widgets of the interface over scenes built in code: the camera switch with a real
// orbit camera and pointer controller, the timed hide, the pulsing border and the quit button.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "interaction/OrbitCamera3.h"
#include "interaction/UserManager.h"
#include "ui/Widgets.h"

namespace mimbelu {

// Hears the quit button's message and writes down who got it, in order, and from which button.
class OyeBoton : public Component {
  MIMBELU_COMPONENT(OyeBoton, Component)
  static std::vector<std::string> oidos;
  // Static, so a test can read who was told without holding a pointer to each listener. The record
  // therefore outlives the scene, and the fixture below empties it before each test.
  static GameObject* ultimoBoton;
  void Avisame(GameObject* boton) {
    oidos.push_back(gameObject().name);
    ultimoBoton = boton;
  }
};
std::vector<std::string> OyeBoton::oidos;
GameObject* OyeBoton::ultimoBoton = nullptr;
// The button knows its message only as the string in functionName, so the handler has to be
// registered under that name to be reached.
MIMBELU_REFLECT(OyeBoton) { r.Method("Avisame", &OyeBoton::Avisame); }

// Counts how often its object was switched off.
class CuentaApagados : public Component {
  MIMBELU_COMPONENT(CuentaApagados, Component)
  int apagados = 0;
  // A count and not a flag, so that a second hide would show up as 2.
  void OnDisable() override { ++apagados; }
};
MIMBELU_REFLECT(CuentaApagados) {}

namespace {

int Warnings(const Log::Capture& log) { return log.Count(LogLevel::Warning); }

// ---- the camera switch -----------------------------------------------------------------------

class InterfazManagerTest : public ::testing::Test {
protected:
  // The scene has to be the active one before a widget is created, because the switch looks for
  // its partners at that moment.
  void SetUp() override { scene.MakeActive(); }

  // Call before Switch(): the camera is found by its tag when the switch is created, and a camera
  // added later would come after the warning.
  void ConCamara() {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    orbit = cam.AddComponent<OrbitCamera3>();
  }
  void ConUsuario() {
    GameObject& u = scene.CreateObject("UserManager");
    u.tag = "UserManager";
    usuario = u.AddComponent<UserManager>();
  }
  // The component wakes inside AddComponent, so a warning about a missing partner is logged during
  // this call.
  InterfazManager* Switch() { return scene.CreateObject("Interfaz").AddComponent<InterfazManager>(); }
  // Puts a fresh item in the player's hand. Needs ConUsuario() first, since usuario is null until
  // then.
  void Sostiene() { usuario->CurrentItemAtt = std::make_shared<InterfazBaseItem>(); }

  Scene scene;
  OrbitCamera3* orbit = nullptr;
  UserManager* usuario = nullptr;
};

TEST_F(InterfazManagerTest, ScreensStopTheCameraAndOnlyTheGameScreenGivesItBack) {
  ConCamara();
  ConUsuario();
  InterfazManager* im = Switch();
  using Op = void (InterfazManager::*)();
  // The calls in ops run in order from the same start, camera turning and item held; rota and
  // sostiene are what must be left after the last one. In "back from the shop" the shop stops the
  // camera and drops the item, and the game screen gives back only the camera: true, false.
  struct Case {
    const char* name;
    std::vector<Op> ops;
    bool rota;
    bool sostiene;
  } cases[] = {
      {"shop", {&InterfazManager::PonTienda}, false, false},
      {"social page", {&InterfazManager::PonFacebook}, false, false},
      {"settings", {&InterfazManager::PonConfiguracion}, false, false},
      {"statistics keep the item", {&InterfazManager::PonStats}, false, true},
      {"game screen keeps the item", {&InterfazManager::PonInterfaz}, true, true},
      {"statistics after the shop", {&InterfazManager::PonTienda, &InterfazManager::PonStats}, false, false},
      {"back from the shop", {&InterfazManager::PonTienda, &InterfazManager::PonStats, &InterfazManager::PonInterfaz},
       true, false},
      {"settings after the game screen", {&InterfazManager::PonInterfaz, &InterfazManager::PonConfiguracion}, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One switch, camera and pointer controller serve the whole table, so each row restores the
    // start state. Without this the statistics row would begin with the item already dropped by
    // the settings row.
    orbit->usuariorotacamara = true;
    Sostiene();
    for (Op op : c.ops) (im->*op)();
    EXPECT_EQ(orbit->usuariorotacamara, c.rota);
    EXPECT_EQ(usuario->CurrentItemAtt != nullptr, c.sostiene);
  }
}

TEST_F(InterfazManagerTest, WhatIsMissingAtCreationIsNamedOnceAndTheRestStillWorks) {
  {
    SCOPED_TRACE("no camera: the item is still dropped");
    ConUsuario();
    // The capture has to exist before the switch is created, or the warning would be missed.
    Log::Capture log;
    InterfazManager* im = Switch();
    EXPECT_EQ(Warnings(log), 1);
    EXPECT_TRUE(log.Contains("MainCamera"));
    Sostiene();
    im->PonTienda();
    im->PonStats();
    im->PonInterfaz();
    EXPECT_EQ(usuario->CurrentItemAtt, nullptr);
    // Still one after three screen changes: the missing camera is reported at creation, not again
    // per call.
    EXPECT_EQ(Warnings(log), 1);
  }
  {
    SCOPED_TRACE("no pointer controller: the camera still stops");
    // The fixture's scene already holds a UserManager, so the case without one needs a scene of
    // its own, made active before the switch looks around.
    Scene otra;
    otra.MakeActive();
    GameObject& cam = otra.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    OrbitCamera3* o = cam.AddComponent<OrbitCamera3>();
    o->usuariorotacamara = true;
    Log::Capture log;
    InterfazManager* im = otra.CreateObject("Interfaz").AddComponent<InterfazManager>();
    EXPECT_EQ(Warnings(log), 1);
    EXPECT_TRUE(log.Contains("UserManager"));
    im->PonConfiguracion();
    EXPECT_FALSE(o->usuariorotacamara);
    im->PonInterfaz();
    EXPECT_TRUE(o->usuariorotacamara);
    // Hands the active role back to the fixture's scene before otra is destroyed at the end of
    // this block.
    scene.MakeActive();
  }
}

// ---- the timed hide --------------------------------------------------------------------------

class DelayedDeactivateTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene.MakeActive();
    GameObject& go = scene.CreateObject("Aviso");
    cuenta = go.AddComponent<CuentaApagados>();
    apaga = go.AddComponent<DelayedDeactivate>();
    objeto = &go;
    // One frame passes first, so the tests make their requests on an object that is already
    // running.
    scene.Frame(0.02f);
  }
  // Advances in frames of 0.05 s. The small margin keeps rounding in the summed t from adding a
  // frame: 0.3 gives t = 0 to 0.25, six frames, and the seventh is refused even if the sum falls a
  // hair short of 0.3.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) scene.Frame(0.05f);
  }

  Scene scene;
  GameObject* objeto = nullptr;
  CuentaApagados* cuenta = nullptr;
  DelayedDeactivate* apaga = nullptr;
};

// On the clock: first request at 0, second at 0.3, still shown at 0.45, hidden by 0.55. The second
// would be due at 0.8.
TEST_F(DelayedDeactivateTest, TwoRequestsWithinTheWaitHideTheObjectOnceHalfASecondAfterTheFirst) {
  apaga->sec = 10.0f;  // authored, but the wait is always half a second
  apaga->Apagaconretardo();
  Run(0.3f);
  apaga->Apagaconretardo();
  Run(0.15f);
  EXPECT_TRUE(objeto->activeSelf()) << "hidden before its half second";
  Run(0.1f);
  EXPECT_FALSE(objeto->activeSelf());
  // Runs to 1.05 s, past the 0.8 at which the second request would have fired, so a count of 1
  // means it did nothing.
  Run(0.5f);
  EXPECT_EQ(cuenta->apagados, 1);
  // Shown again later it stays: the second request died with the first hide.
  objeto->SetActive(true);
  // Twice the wait, so a request left over from before the hide would have come due.
  Run(1.0f);
  EXPECT_TRUE(objeto->activeSelf());
}

TEST_F(DelayedDeactivateTest, ShowingTheObjectAgainPutsItsScaleBackToOne) {
  objeto->transform().localScale = glm::vec3(0.1f, 0.2f, 0.0f);  // shrunk by an animation
  apaga->Apagaconretardo();
  Run(0.6f);
  ASSERT_FALSE(objeto->activeSelf());
  // No frame runs between this and the check: the scale has to be right as soon as the object is
  // shown, or it would appear shrunk.
  objeto->SetActive(true);
  EXPECT_EQ(objeto->transform().localScale, glm::vec3(1.0f));
}

// ---- the pulsing border ----------------------------------------------------------------------

class BorderColorChangueTest : public ::testing::Test {
protected:
  void SetUp() override { scene.MakeActive(); }

  // The colours and the time scale are set before the component is attached, and AwakeTree wakes
  // it only afterwards, so it wakes with these values as it would from a layout. The outline is
  // added earlier for the same reason. Without conOutline the outline member is left untouched.
  BorderColorChangue* Border(float seconds, bool conOutline = true) {
    GameObject& go = scene.CreateObject("BotonAnuncios");
    if (conOutline) outline = go.AddComponent<Outline>();
    auto b = std::make_unique<BorderColorChangue>();
    b->ColorUno = uno;
    b->ColorDos = dos;
    b->seconds = seconds;
    auto* out = static_cast<BorderColorChangue*>(go.AddComponentDeferred(std::move(b)));
    scene.AwakeTree(go);
    return out;
  }

  // One sum covers the four channels, because a NaN or an infinity in any of them makes the sum
  // non-finite.
  static bool Finite(const Color& c) { return std::isfinite(c.r + c.g + c.b + c.a); }

  Scene scene;
  Outline* outline = nullptr;
  const Color uno{1.0f, 0.8f, 0.2f, 1.0f};
  const Color dos{0.2f, 0.4f, 1.0f, 0.5f};
};

// For 5 seconds the phase grows by 1000 / (5 * pi), about 63.66 each second; for 60 it grows by
// about 5.31.
TEST_F(BorderColorChangueTest, ThePhaseGrowsByAThousandOverSecondsTimesPiEachSecond) {
  for (float seconds : {5.0f, 60.0f}) {
    SCOPED_TRACE(seconds);
    BorderColorChangue* b = Border(seconds);
    scene.Frame(0.02f);
    scene.Frame(0.25f);
    // Read after two frames, so the start is not part of the measure; the four frames of 0.25 s
    // that follow make exactly one second.
    const float antes = b->value;
    for (int i = 0; i < 4; ++i) scene.Frame(0.25f);
    EXPECT_NEAR(b->value - antes, 1000.0 / (seconds * std::numbers::pi), 1e-2);
    // The outline must carry the mix of the same frame, not the one before.
    EXPECT_EQ(outline->effectColor, b->ColorMix);
  }
}

// The rows fit a weight of (1 + sin) / 2 for the second colour. At phase 0 that is one half: red
// goes to (1.0 + 0.2) / 2 = 0.6 and alpha to (1.0 + 0.5) / 2 = 0.75, so alpha is mixed like the
// other channels.
TEST_F(BorderColorChangueTest, TheMixRunsFromTheFirstColourToTheSecond) {
  BorderColorChangue* b = Border(5.0f);
  const double pi = std::numbers::pi;
  struct Case {
    // Double matters for the last row: near 31.4 million neighbouring floats are 2 apart, too
    // coarse to hit a given point of the sine.
    double fase;
    Color want;
  } cases[] = {
      {-pi / 2, uno},                   // sin -1
      {3 * pi / 2, uno},
      {pi / 2, dos},                    // sin 1
      {0.0, (uno + dos) * 0.5f},        // halfway
      {1e7 * pi + pi / 2, dos},         // a long day in: still a clean end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fase);
    const Color got = b->Mezcla(c.fase);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-4f) << "channel " << i;
  }
}

TEST_F(BorderColorChangueTest, NoTimeScaleKeepsASteadySoundColourAndSaysSoOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each value slips past a different check. NaN compares false with everything, so a plain "less
  // than or equal to zero" lets it through, and infinity is positive yet no usable time.
  for (float seconds : {0.0f, -5.0f, nan, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(seconds);
    // A new capture per value. Borders from earlier rounds still live in the scene and get these
    // frames too, so a count of 1 also shows that they do not repeat their warning.
    Log::Capture log;
    BorderColorChangue* b = Border(seconds);
    for (int i = 0; i < 5; ++i) scene.Frame(0.1f);
    EXPECT_EQ(b->ColorMix, uno);
    EXPECT_EQ(outline->effectColor, uno);
    EXPECT_EQ(Warnings(log), 1);
  }
  {
    SCOPED_TRACE("switched off while pulsing: the last mix stays");
    BorderColorChangue* b = Border(5.0f);
    scene.Frame(0.13f);
    scene.Frame(0.02f);
    const Color ultimo = b->ColorMix;
    // If the mix were still the first colour, holding the last mix could not be told from falling
    // back to the start.
    ASSERT_NE(ultimo, uno);
    // Changed on a live border, so the time scale has to be checked while it runs and not only
    // when it wakes.
    b->seconds = 0.0f;
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(b->ColorMix, ultimo);
    EXPECT_TRUE(Finite(outline->effectColor));
    EXPECT_EQ(outline->effectColor, ultimo);
  }
}

// The missing outline costs only the drawing: the phase and the mix go on, which the last two
// checks show.
TEST_F(BorderColorChangueTest, WithoutAnOutlineItSaysSoOnceAndStillMixes) {
  Log::Capture log;
  BorderColorChangue* b = Border(5.0f, false);
  scene.Frame(0.02f);
  scene.Frame(0.37f);
  EXPECT_EQ(Warnings(log), 1);
  EXPECT_TRUE(log.Contains("Outline"));
  EXPECT_TRUE(Finite(b->ColorMix));
  EXPECT_GT(b->value, 0.0f);
}

// ---- the quit button -------------------------------------------------------------------------

class UIButtonRotarTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene.MakeActive();
    // The quit request and the listener's record are static and survive the scene, so a leftover
    // from another test would pass for a result of this one.
    Application::ClearQuit();
    OyeBoton::oidos.clear();
    OyeBoton::ultimoBoton = nullptr;
    // Only the tagged object, with no UserManager component on it. That is enough to keep the
    // warning about a missing pointer controller out of the captures.
    GameObject& u = scene.CreateObject("UserManager");
    u.tag = "UserManager";
  }
  void TearDown() override { Application::ClearQuit(); }

  // Builds a button whose trigger and message are set before it wakes, then runs a frame so that
  // it has started. It also carries a listener, so a message sent to the button itself is heard.
  UIButtonRotar* Boton(UIButtonRotar::Trigger trigger, std::string functionName = "") {
    GameObject& go = scene.CreateObject("BotonSalir");
    go.AddComponent<OyeBoton>();
    auto b = std::make_unique<UIButtonRotar>();
    b->trigger = trigger;
    b->functionName = std::move(functionName);
    auto* out = static_cast<UIButtonRotar*>(go.AddComponentDeferred(std::move(b)));
    scene.AwakeTree(go);
    scene.Frame(0.02f);
    return out;
  }

  Scene scene;
};

TEST_F(UIButtonRotarTest, EachTriggerFiresOnItsOwnMessageOnlyAndOnlyWhileEnabled) {
  using T = UIButtonRotar::Trigger;
  // The six deliveries, in this order: hover in, hover out, press, release, click, double click.
  const std::vector<std::function<void(UIButtonRotar&)>> mensajes = {
      [](UIButtonRotar& b) { b.OnHover(true); },  [](UIButtonRotar& b) { b.OnHover(false); },
      [](UIButtonRotar& b) { b.OnPress(true); },  [](UIButtonRotar& b) { b.OnPress(false); },
      [](UIButtonRotar& b) { b.OnClick(); },      [](UIButtonRotar& b) { b.OnDoubleClick(); },
  };
  // fires is the index in mensajes of the one delivery that must set the button off; the other
  // five must do nothing.
  struct Case {
    T trigger;
    size_t fires;
  } cases[] = {{T::OnMouseOver, 0}, {T::OnMouseOut, 1}, {T::OnPress, 2},
               {T::OnRelease, 3},   {T::OnClick, 4},    {T::OnDoubleClick, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.trigger));
    UIButtonRotar* b = Boton(c.trigger, "Avisame");
    for (size_t i = 0; i < mensajes.size(); ++i) {
      // Cleared before each delivery, otherwise the quit request of the right message would still
      // stand when the next one is checked.
      Application::ClearQuit();
      OyeBoton::oidos.clear();
      mensajes[i](*b);
      EXPECT_EQ(Application::QuitRequested(), i == c.fires) << "message " << i;
      EXPECT_EQ(OyeBoton::oidos.size(), i == c.fires ? 1u : 0u) << "message " << i;
    }
    // Needed for the double click row, where the last delivery of the loop is the one that fires.
    Application::ClearQuit();
    b->SetEnabled(false);
    for (const auto& m : mensajes) m(*b);
    EXPECT_FALSE(Application::QuitRequested()) << "fired while disabled";
    b->SetEnabled(true);
  }
}

// The trigger here is the click, so hovering may change the highlight but must not quit.
TEST_F(UIButtonRotarTest, HoverHighlightsWhateverTheTriggerAndStartIsNoted) {
  UIButtonRotar* b = Boton(UIButtonRotar::Trigger::OnClick);
  EXPECT_TRUE(b->started());
  b->OnHover(true);
  EXPECT_TRUE(b->highlighted());
  b->OnHover(false);
  EXPECT_FALSE(b->highlighted());
  EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(UIButtonRotarTest, AnEmptyMessageOnlyQuits) {
  Log::Capture log;
  UIButtonRotar* b = Boton(UIButtonRotar::Trigger::OnClick);
  b->OnClick();
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_TRUE(OyeBoton::oidos.empty());
  // A click leaves target unset; the button does not write itself into it.
  EXPECT_EQ(b->target.Get(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The order is depth first, parent before child: Nieto hears the message before Hija, although
// Hija is nearer to the root.
TEST_F(UIButtonRotarTest, TheMessageGoesToTheButtonItselfOrTheWholeTargetTreeTargetFirst) {
  GameObject& raiz = scene.CreateObject("Raiz");
  GameObject& hijo = scene.CreateObject("Hijo", &raiz.transform());
  GameObject& nieto = scene.CreateObject("Nieto", &hijo.transform());
  GameObject& hija = scene.CreateObject("Hija", &raiz.transform());
  for (GameObject* g : {&raiz, &hijo, &nieto, &hija}) g->AddComponent<OyeBoton>();
  struct Case {
    const char* name;
    GameObject* target;
    bool includeChildren;
    std::vector<std::string> oidos;
  } cases[] = {
      {"no target: the button", nullptr, false, {"BotonSalir"}},
      {"the target alone", &raiz, false, {"Raiz"}},
      {"the target's tree", &raiz, true, {"Raiz", "Hijo", "Nieto", "Hija"}},
      {"a subtree", &hijo, true, {"Hijo", "Nieto"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OyeBoton::oidos.clear();
    UIButtonRotar* b = Boton(UIButtonRotar::Trigger::OnClick, "Avisame");
    // Set after the button woke, so the click has to read target and includeChildren when it
    // happens.
    b->target = c.target;
    b->includeChildren = c.includeChildren;
    b->OnClick();
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(OyeBoton::oidos, c.oidos);
    // The argument is the button that was clicked, also when the listener sits on another object.
    EXPECT_EQ(OyeBoton::ultimoBoton, &b->gameObject());
    Application::ClearQuit();
  }
}

// The button does carry a listener, but with no method of this name. The message is simply lost,
// without a warning, and the quit still happens.
TEST_F(UIButtonRotarTest, AMessageNobodyTakesIsNoErrorAndTheItemRubsNothing) {
  Log::Capture log;
  UIButtonRotar* b = Boton(UIButtonRotar::Trigger::OnClick, "NadieLoTiene");
  ASSERT_NE(b->itemAtt, nullptr);
  EXPECT_EQ(b->itemAtt->MsgUser, InterfazBaseItem::MensajeParaUsuario::ModoRotar);
  b->OnClick();
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(Warnings(log), 0);
}

TEST_F(UIButtonRotarTest, ATargetDestroyedSinceOnlyQuitsAndIsNamedOnce) {
  GameObject& raiz = scene.CreateObject("Raiz");
  raiz.AddComponent<OyeBoton>();
  GameObject& go = scene.CreateObject("BotonSalir");
  // A listener on the button itself, so that a wrong fallback to the button would be heard and
  // recorded.
  go.AddComponent<OyeBoton>();
  auto nuevo = std::make_unique<UIButtonRotar>();
  nuevo->functionName = "Avisame";
  nuevo->target = &raiz;  // as the layout sets it, before the button wakes
  auto* b = static_cast<UIButtonRotar*>(go.AddComponentDeferred(std::move(nuevo)));
  scene.AwakeTree(go);
  // A target that was set and has since gone must not be treated like one never set: in the second
  // case the message goes to the button, here it goes nowhere.
  scene.DestroyImmediate(&raiz);
  Log::Capture log;
  // Two clicks against a single expected warning: both quit, only the first complains.
  for (int i = 0; i < 2; ++i) {
    Application::ClearQuit();
    b->OnClick();
    EXPECT_TRUE(Application::QuitRequested());
  }
  EXPECT_TRUE(OyeBoton::oidos.empty()) << "the button took a message meant for another object";
  EXPECT_EQ(Warnings(log), 1);
}

TEST_F(UIButtonRotarTest, NoPointerControllerIsNamedOnceAndTheButtonStillWorks) {
  Scene otra;
  otra.MakeActive();
  Log::Capture log;
  GameObject& go = otra.CreateObject("BotonSalir");
  // Nothing is configured, so the click below also shows that a button quits on a click by default
  // and with no message.
  UIButtonRotar* b = go.AddComponent<UIButtonRotar>();
  EXPECT_EQ(Warnings(log), 1);
  EXPECT_TRUE(log.Contains("UserManager"));
  b->OnClick();
  EXPECT_TRUE(Application::QuitRequested());
  scene.MakeActive();
}

}  // namespace
}  // namespace mimbelu
