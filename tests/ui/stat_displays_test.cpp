// The need displays, the star counter, the star sprite and the particle attractor over a small
// interface built in code; the vitals' events are raised directly, as the vital tick would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/Sonidos.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/ParticleAttractor.h"
#include "ui/ParticulaEstrella.h"
#include "ui/StatDisplays.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

// Allows 1e-4 a channel, since the expected colours come from squares and sines. The checks don't
// stop at the first mismatch, so one run names each channel that is off.
void ExpectColor(const Color& got, const Color& want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "channel " << i;
}

// Holds a live scene with one canvas. The ControlVariables events are static and outlive any one
// test, so a listener count only means something compared with a count taken earlier.
class StatDisplaysTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene.MakeActive();
    canvas = &scene.CreateObject("Interfaz");
    canvas->AddComponent<Canvas>();
  }

  // The active flag is set before the caller adds any component. With active=false a component can
  // therefore be attached without ever having been enabled, which the subscription test relies on.
  GameObject& Widget(const char* name, bool active = true) {
    GameObject& go = scene.CreateObject(name, &canvas->transform());
    EnsureRectTransform(go);
    go.SetActive(active);
    return go;
  }

  // A slider 0..100 with a fill image of its own, the way the layout builds a need bar.
  template <class Bar>
  Bar* MakeBar(const char* name) {
    GameObject& go = Widget(name);
    auto* slider = go.AddComponent<Slider>();
    // With the maximum at 100 the slider value equals the number raised, so tests compare the two
    // directly.
    slider->SetMaxValue(100);
    GameObject& fill = scene.CreateObject("Fill", &go.transform());
    EnsureRectTransform(fill);
    auto* image = fill.AddComponent<Image>();
    auto* bar = go.AddComponent<Bar>();
    // Fill is assigned after the bar is attached but before any event is raised, so the first
    // colour written already has an image to go to.
    bar->Fill = Ref<Image>(image);
    return bar;
  }

  Scene scene;
  GameObject* canvas = nullptr;
};

// All four bars live at once and each event carries a different number, so a bar listening to the
// wrong event would show another bar's value.
TEST_F(StatDisplaysTest, BarsFollowTheirOwnEventWithTheSquaredColourCurve) {
  auto* felicidad = MakeBar<DisplayBarraFelicidad>("Felicidad");
  auto* hambre = MakeBar<DisplayBarraHambre>("Hambre");
  auto* higiene = MakeBar<DisplayBarraHigiene>("Higiene");
  auto* salud = MakeBar<DisplayBarraSalud>("Salud");
  // Pure red to pure green makes the blend readable from the channels: red is 1 - t and green is
  // t, with t = (value / 100)². A value of 50 gives t = 0.25.
  felicidad->sinfelicidad = {1, 0, 0, 1};
  felicidad->confelicidad = {0, 1, 0, 1};

  ControlVariables::OnCambioEnFelicidad.Raise(50);
  ControlVariables::OnCambioEnEstomago.Raise(10);
  ControlVariables::OnCambioEnHigiene.Raise(20);
  ControlVariables::OnCambioEnSalud.Raise(30);
  EXPECT_FLOAT_EQ(felicidad->happiness->value(), 50);
  EXPECT_FLOAT_EQ(hambre->feeding->value(), 10);
  EXPECT_FLOAT_EQ(higiene->hygine->value(), 20);
  EXPECT_FLOAT_EQ(salud->health->value(), 30);
  // At half the bar the colour has gone only a quarter of the way.
  ExpectColor(felicidad->Fill->color, {0.75f, 0.25f, 0, 1});
  // This bar keeps its default colours, so the expectation is built from them: a value of 10 gives
  // 0.1² = 0.01 of the way from empty to full.
  const Color at0 = hambre->estomagovacio, at100 = hambre->estomagolleno;
  ExpectColor(hambre->Fill->color, at0 + (at100 - at0) * 0.01f);

  struct Case { float v, slider, t; };
  // Values are clamped before they are squared. Unclamped, -20 would give (-0.2)² = 0.04 and tint
  // an empty bar, and 150 would overshoot to 2.25. The value 90 checks the curve away from its
  // ends: 0.9² = 0.81.
  for (const Case& c : {Case{0, 0, 0}, Case{100, 100, 1}, Case{150, 100, 1}, Case{-20, 0, 0}, Case{90, 90, 0.81f}}) {
    SCOPED_TRACE(c.v);
    felicidad->SetBarraFelicidad(c.v);
    EXPECT_FLOAT_EQ(felicidad->happiness->value(), c.slider);
    ExpectColor(felicidad->Fill->color, {1 - c.t, c.t, 0, 1});
  }
}

TEST_F(StatDisplaysTest, IconsBlendTheirColoursAndTheFaceFollowsTheHappinessBand) {
  GameObject& caraGo = Widget("Cara");
  auto* image = caraGo.AddComponent<Image>();
  auto* cara = caraGo.AddComponent<DisplayFelicidad>();
  // One distinct texture for each happiness band, so the sprite check can tell which index was
  // picked.
  for (int i = 0; i < 4; ++i) cara->felicidad.push_back(Texture::Solid(2, 2, {0.25f * i, 0, 0, 1}));
  cara->feliz = {0, 1, 0, 1};
  cara->triste = {1, 0, 0, 1};

  struct Band { float v; int sprite; };
  // A band includes its upper edge: 25 still shows face 0 and 25.01 shows face 1, and likewise at
  // 50 and 75. Anything above 75 shows the last face.
  for (const Band& b : {Band{0, 0}, Band{25, 0}, Band{25.01f, 1}, Band{50, 1}, Band{50.5f, 2}, Band{75, 2},
                       Band{75.01f, 3}, Band{100, 3}}) {
    SCOPED_TRACE(b.v);
    ControlVariables::OnCambioEnFelicidad.Raise(b.v);
    EXPECT_EQ(image->sprite, cara->felicidad[b.sprite]);
  }
  cara->SetFelicidad(50);  // t = (1 - 0.5)² = 0.25 towards "triste"
  ExpectColor(image->color, {0.25f, 0.75f, 0, 1});

  // A list short of four faces keeps the face shown rather than picking a wrong one.
  cara->felicidad.pop_back();
  // The face left over from 50 is number 1. A value of 10 would pick face 0, which is still in the
  // shortened list, so an unchanged sprite shows that the length of the list is checked and not
  // just the index.
  const auto before = image->sprite;
  cara->SetFelicidad(10);
  EXPECT_EQ(image->sprite, before);

  GameObject& saludGo = Widget("Salud");
  auto* saludImage = saludGo.AddComponent<Image>();
  auto* salud = saludGo.AddComponent<DisplaySalud>();
  salud->ColorSano = {1, 1, 1, 1};
  salud->ColorEnfermo = {1, 0, 0, 1};
  struct Case { float v; Color want; };
  // Here the square is taken of what is missing, t = (1 - v / 100)², going from healthy to ill. At
  // 50, t is 0.25 and green falls to 0.75. Without clamping, 150 would also give 0.25 and look the
  // same as 50.
  for (const Case& c : {Case{100, {1, 1, 1, 1}}, Case{150, {1, 1, 1, 1}}, Case{50, {1, 0.75f, 0.75f, 1}},
                       Case{0, {1, 0, 0, 1}}, Case{-50, {1, 0, 0, 1}}}) {
    SCOPED_TRACE(c.v);
    ControlVariables::OnCambioEnSalud.Raise(c.v);
    ExpectColor(saludImage->color, c.want);
  }

  GameObject& hambreGo = Widget("Hambre");
  auto* hambreImage = hambreGo.AddComponent<Image>();
  auto* hambre = hambreGo.AddComponent<DisplayHambre>();
  hambre->estomagovacio = {1, 0, 0, 1};
  hambre->estomagolleno = {0, 1, 0, 1};
  ControlVariables::OnCambioEnEstomago.Raise(50);
  // The hunger icon squares the fullness, as the bars do, and not the shortfall: 50 moves a
  // quarter of the way from empty to full. The shortfall curve would give red 0.25 and green 0.75
  // instead.
  ExpectColor(hambreImage->color, {0.75f, 0.25f, 0, 1});
}

// Subscribed on first enable, current while hidden, one subscription however often it is
// shown, and gone with the display.
TEST_F(StatDisplaysTest, EveryDisplayJoinsItsEventOnceAndLeavesItWhenDestroyed) {
  // One row for each display type: how to attach it to an object, and how to count the listeners
  // of the event it should join.
  struct Kind {
    const char* name;
    std::function<Component*(GameObject&)> add;
    std::function<size_t()> count;
  };
  const auto felicidad = [] { return ControlVariables::OnCambioEnFelicidad.Count(); };
  const auto estomago = [] { return ControlVariables::OnCambioEnEstomago.Count(); };
  const auto higiene = [] { return ControlVariables::OnCambioEnHigiene.Count(); };
  const auto salud = [] { return ControlVariables::OnCambioEnSalud.Count(); };
  // The slider, image or text goes on before its display. The percentage displays are added with
  // no text beside them, so joining the event must not depend on having one.
  const std::vector<Kind> kinds = {
      {"DisplayBarraFelicidad", [](GameObject& g) { g.AddComponent<Slider>(); return g.AddComponent<DisplayBarraFelicidad>(); }, felicidad},
      {"DisplayBarraHambre", [](GameObject& g) { g.AddComponent<Slider>(); return g.AddComponent<DisplayBarraHambre>(); }, estomago},
      {"DisplayBarraHigiene", [](GameObject& g) { g.AddComponent<Slider>(); return g.AddComponent<DisplayBarraHigiene>(); }, higiene},
      {"DisplayBarraSalud", [](GameObject& g) { g.AddComponent<Slider>(); return g.AddComponent<DisplayBarraSalud>(); }, salud},
      {"DisplayFelicidad", [](GameObject& g) { g.AddComponent<Image>(); return g.AddComponent<DisplayFelicidad>(); }, felicidad},
      {"DisplayHambre", [](GameObject& g) { g.AddComponent<Image>(); return g.AddComponent<DisplayHambre>(); }, estomago},
      {"DisplayHigiene", [](GameObject& g) { g.AddComponent<Image>(); return g.AddComponent<DisplayHigiene>(); }, higiene},
      {"DisplaySalud", [](GameObject& g) { g.AddComponent<Image>(); return g.AddComponent<DisplaySalud>(); }, salud},
      {"PorcentajeAlimentacion", [](GameObject& g) { return g.AddComponent<PorcentajeAlimentacion>(); }, estomago},
      {"PorcentajeFelicidad", [](GameObject& g) { return g.AddComponent<PorcentajeFelicidad>(); }, felicidad},
      {"PorcentajeHigiene", [](GameObject& g) { return g.AddComponent<PorcentajeHigiene>(); }, higiene},
      {"PorcentajeSalud", [](GameObject& g) { return g.AddComponent<PorcentajeSalud>(); }, salud},
      {"DisplayEstrellitas", [](GameObject& g) { g.AddComponent<Text>(); return g.AddComponent<DisplayEstrellitas>(); },
       [] { return ControlVariables::OnCambioEnEstrellitas.Count(); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // The test compares with this count instead of zero, so listeners already on the event don't
    // disturb the result.
    const size_t base = k.count();
    // Only the parent is hidden; the display's own object is active. The display must therefore go
    // by whether it is active in the hierarchy, and not subscribe while an ancestor is off.
    GameObject& panel = Widget("Panel", /*active=*/false);
    GameObject& go = scene.CreateObject(k.name, &panel.transform());
    EnsureRectTransform(go);
    k.add(go);
    EXPECT_EQ(k.count(), base) << "never shown, not yet listening";
    panel.SetActive(true);
    EXPECT_EQ(k.count(), base + 1);
    panel.SetActive(false);
    EXPECT_EQ(k.count(), base + 1) << "a hidden panel stays current";
    panel.SetActive(true);
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_EQ(k.count(), base + 1) << "shown again, not subscribed twice";
    // Destroying the panel takes the child display with it. The count must drop back here, or a
    // later raise would call into a destroyed display.
    scene.DestroyImmediate(&panel);
    EXPECT_EQ(k.count(), base);
  }

  // What a hidden display hears it shows when its panel comes back.
  GameObject& panel = Widget("Estadisticas");
  auto* bar = MakeBar<DisplayBarraSalud>("Salud");
  // The bar was built on an active object, so it is already listening when it moves under the
  // panel. Hiding the panel before the bar had ever been shown would leave it deaf to the 64
  // raised below.
  bar->transform().SetParent(&panel.transform(), false);
  panel.SetActive(false);
  ControlVariables::OnCambioEnSalud.Raise(64);
  panel.SetActive(true);
  EXPECT_FLOAT_EQ(bar->health->value(), 64);
}

// Adds a star counter with text and outline, plus the sound object it plays through. Tests step
// the scene by hand and compare the amount shown (stars) with the amount it is heading for
// (target).
class StarCounterTest : public StatDisplaysTest {
protected:
  void SetUp() override {
    StatDisplaysTest::SetUp();
    // The audio engine is shared between tests, so plays left by an earlier one would be counted
    // here.
    AudioEngine::Get().ClearHistory();
    GameObject& sonidosGo = scene.CreateObject("Sonidos");
    sonidosGo.AddComponent<AudioSource>();
    auto sonidos = std::make_unique<Sonidos>();
    sonidos->IncrementoEstrellas = AudioClip::FromSamples("IncrementoEstrellas", 44100, 1, std::vector<float>(441, 0.1f));
    // The clip is assigned while the component is still detached, and AwakeTree comes last, so the
    // component wakes with its clip in place.
    sonidosGo.AddComponentDeferred(std::move(sonidos));
    scene.AwakeTree(sonidosGo);

    GameObject& go = Widget("Cuenta");
    text = go.AddComponent<Text>();
    outline = go.AddComponent<Outline>();
    // The outline's look has to be set before the frame at the end of SetUp, which records it as
    // the resting state that the counter returns to after a count.
    outline->effectColor = {0, 0, 0, 1};
    outline->effectDistance = {2, 2};
    counter = go.AddComponent<DisplayEstrellitas>();
    counter->ColorUno = {1, 1, 0, 1};
    counter->ColorDos = {1, 0, 0, 1};
    scene.Frame(0.02f);  // Start: the outline's own colour is taken
  }

  // Frames until the counter settles; the number of frames it counted.
  int CountUp(float dt = 0.02f) {
    int frames = 0;
    // The cap turns a counter that never reaches its target into a wrong frame count instead of a
    // hang.
    while (counter->stars != counter->target && frames < 10000) {
      scene.Frame(dt);
      ++frames;
    }
    return frames;
  }

  // Gives the total since SetUp cleared the history. To detect a new play, take the number before
  // and after a frame.
  size_t CountingSounds() const {
    size_t n = 0;
    for (const auto& r : AudioEngine::Get().History()) n += r.clip == "IncrementoEstrellas";
    return n;
  }

  Text* text = nullptr;
  Outline* outline = nullptr;
  DisplayEstrellitas* counter = nullptr;
};

// The first balance is a rise too, but it is not counted up, since there is no earlier balance to
// count from.
TEST_F(StarCounterTest, TheFirstBalanceShowsAtOnceAndARiseCountsUpInShrinkingSteps) {
  ControlVariables::OnCambioEnEstrellitas.Raise(1000);
  EXPECT_EQ(text->text, "1000");
  EXPECT_EQ(counter->stars, 1000);
  EXPECT_EQ(counter->current, 1000);

  struct Case { int gain, frames; };
  // Frame counts at the default 0.02 s step. Steps grow with the distance left: 57 stars take 56
  // frames, nearly one a frame, while 1000 take 171, almost six a frame on average. Each gain
  // starts where the last one settled, so the order of the cases sets the totals.
  for (const Case& c : {Case{57, 56}, Case{1000, 171}, Case{1, 1}, Case{100, 90}}) {
    SCOPED_TRACE(c.gain);
    const int from = counter->stars;
    ControlVariables::OnCambioEnEstrellitas.Raise(from + c.gain);
    // Raising the event only moves the target; the text changes in the frame update.
    EXPECT_EQ(text->text, std::to_string(from)) << "counting starts at the next frame";
    EXPECT_EQ(CountUp(), c.frames);
    EXPECT_EQ(text->text, std::to_string(from + c.gain));
    EXPECT_EQ(counter->current, from + c.gain);
    // Settled: the outline is back to its own colour and distance.
    ExpectColor(outline->effectColor, {0, 0, 0, 1});
    EXPECT_EQ(outline->effectDistance, glm::vec2(2, 2));
  }
}

TEST_F(StarCounterTest, SpendingJumpsDownEvenWhileCounting) {
  counter->SetEstrellitas(100);
  counter->SetEstrellitas(200);
  while (counter->stars < 140) scene.Frame(0.02f);
  // Makes sure the count is still under way, or the next calls would not be testing an interrupted
  // one.
  ASSERT_LT(counter->stars, 200);
  // Whether to count or jump depends on the amount shown, not on the previous target: 150 is less
  // than 200 but still a rise from what is on screen.
  counter->SetEstrellitas(150);
  EXPECT_LT(counter->stars, 150);  // 150 is above what is shown: it counts
  ControlVariables::OnCambioEnEstrellitas.Raise(120);
  EXPECT_EQ(text->text, "120");
  // The target has to drop together with the text. If it stayed at 150, the next frame would start
  // counting up again from 120.
  EXPECT_EQ(counter->target, 120);
  scene.Frame(0.02f);
  EXPECT_EQ(text->text, "120");

  // The smooth setter counts a rise, but a lower balance too is shown at once.
  counter->SetEstrellitasSmooth(130);
  EXPECT_EQ(text->text, "120");
  EXPECT_EQ(CountUp(), 9);
  counter->SetEstrellitasSmooth(20);
  EXPECT_EQ(text->text, "20");
  EXPECT_EQ(counter->stars, 20);
}

TEST_F(StarCounterTest, CountingSoundsAreSpacedAtHighFrameRates) {
  counter->SetEstrellitas(0);
  scene.Frame(0.5f);  // past the first delta of the game's clock
  counter->SetEstrellitas(5000);
  std::vector<double> times;
  // At 240 frames a second, 400 frames last about 1.67 s, room for roughly eleven gaps of 0.15 s.
  for (int i = 0; i < 400 && counter->stars != counter->target; ++i) {
    const size_t before = CountingSounds();
    scene.Frame(1.0f / 240.0f);
    if (CountingSounds() > before) times.push_back(scene.time().time);
  }
  // With one sound or none the loop below would check nothing, so a few are required first.
  ASSERT_GT(times.size(), 3u);
  // A gap of 0.15 s spans about 36 of these frames, so a sound tied to every frame or step would
  // fail at once. The 1e-6 absorbs rounding in the summed frame times.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.15 - 1e-6) << i;
}

TEST_F(StarCounterTest, TheOutlinePulsesWhileCountingUnlessThePulseIsOff) {
  counter->SetEstrellitas(0);
  counter->SetEstrellitas(500);
  scene.Frame(0.37f);
  // The phase is the clock in milliseconds divided by the pulse length and by pi; at 0.37 s it
  // would be 370 / 5 / pi, about 23.6. The time is read from the scene because SetUp has already
  // run a frame.
  const float phase = static_cast<float>(scene.time().time * 1000.0 / 5 / 3.14159265358979);
  EXPECT_NEAR(counter->value, phase, 1e-2f);
  const float t = std::sin(phase) * 0.5f + 0.5f;
  // The sine is mapped to 0..1 and blends from yellow to red, so only green changes.
  ExpectColor(outline->effectColor, {1, 1 - t, 0, 1});
  // The distance swings between 0 and 3 at half the colour's rate, because it uses half the phase.
  const float d = (std::sin(phase / 2) * 0.5f + 0.5f) * 3;
  EXPECT_NEAR(outline->effectDistance.x, d, 1e-3f);
  // Finishing the count restores the outline, so the resting colour expected below can't be
  // confused with a leftover of this pulse.
  CountUp();

  counter->seconds = 0;  // no pulse (the phase would divide by zero)
  counter->SetEstrellitas(900);
  scene.Frame(0.1f);
  // Confirms that the counter is still counting, the only state in which a pulse could appear.
  EXPECT_NE(counter->stars, counter->target);
  ExpectColor(outline->effectColor, {0, 0, 0, 1});
  EXPECT_TRUE(std::isfinite(counter->value));
}

TEST_F(StatDisplaysTest, AStarSpriteFliesToTheCounterAndDisappears) {
  GameObject& cuenta = Widget("Estrellitas");
  // The star gets no direct reference to its target; this tagged widget is the counter it has to
  // find.
  cuenta.tag = "estrellitas";
  cuenta.GetComponent<RectTransform>()->anchoredPosition = {900, -40};

  GameObject& star = Widget("Particula");
  auto* rect = star.GetComponent<RectTransform>();
  rect->anchoredPosition = {300, -500};
  star.AddComponent<ParticulaEstrella>();
  // This reference turns false once the object is destroyed, whereas the plain rect pointer would
  // dangle. That is why it is asserted before rect is read.
  Ref<RectTransform> alive(rect);
  double t = 0;
  while (t < 0.49) {
    scene.Frame(0.01f);
    t += 0.01;
  }
  ASSERT_TRUE(alive);
  EXPECT_NEAR(rect->anchoredPosition.x, 900, 1.0f);
  // The star reaches the counter's x but stops at y -2, 38 units above the counter's own -40.
  EXPECT_NEAR(rect->anchoredPosition.y, -2, 1.0f);
  // The star is in place at about 0.49 s and must be gone some five frames later, so the whole
  // flight lasts around half a second.
  for (int i = 0; i < 5; ++i) scene.Frame(0.01f);
  EXPECT_FALSE(alive) << "arrived stars are removed";

  // Without a counter there is nowhere to fly: the sprite goes at once.
  scene.DestroyImmediate(&cuenta);
  GameObject& lost = Widget("Perdida");
  lost.AddComponent<ParticulaEstrella>();
  Ref<GameObject> lostRef(&lost);
  scene.Frame(0.01f);
  EXPECT_FALSE(lostRef);
}

// Attract is called directly and no frame is run, so nothing but the pull can change the
// velocities.
TEST_F(StatDisplaysTest, TheAttractorTurnsParticlesWithinItsRadiusOnly) {
  GameObject& sysGo = scene.CreateObject("Estrellas");
  auto* ps = sysGo.AddComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->Stop();
  // Stopping and clearing leaves the system with just the three particles placed below.
  ps->Clear();
  GameObject& imanGo = scene.CreateObject("Iman");
  imanGo.transform().localPosition = {0, 0, 0};
  auto* iman = imanGo.AddComponent<ParticleAttractor>();
  iman->systems.push_back(Ref<ParticleSystem>(ps));
  iman->power = 50;
  iman->maxPower = 100;
  iman->speed = 5;

  // A reference to the system's own list: the attractor writes to the same particles that the
  // checks read.
  auto& parts = ps->particles();
  parts.assign(3, Particle{});
  parts[0].position = {4, 0, 0};   // inside the radius
  parts[0].velocity = {0, 1, 0};
  parts[1].position = {12, 0, 0};  // outside
  parts[1].velocity = {0, 1, 0};
  parts[2].position = {0, 0, 0};   // on the attractor: no direction to pull in
  parts[2].velocity = {0, 1, 0};
  const float dt = 0.1f;
  iman->Attract(dt);
  // The pull fades linearly to nothing at radius 10: a particle 4 away gets 50 * 0.6 / 100 * 0.1 =
  // 0.03. Its velocity moves by that share towards speed 5 aimed at the attractor, from (0, 1) to
  // (-0.15, 0.97).
  const float t = 50 * (1 - 4.0f / 10) / 100 * dt;  // 0.03
  EXPECT_NEAR(parts[0].velocity.x, (-5 - 0) * t, 1e-5f);
  EXPECT_NEAR(parts[0].velocity.y, 1 + (0 - 1) * t, 1e-5f);
  EXPECT_EQ(parts[1].velocity, glm::vec3(0, 1, 0));
  EXPECT_EQ(parts[2].velocity, glm::vec3(0, 1, 0));

  // The pull is divided by maxPower, so zero would give an infinite result and a negative value
  // would push particles away. Both must leave the velocity alone.
  for (float ceiling : {0.0f, -10.0f}) {
    iman->maxPower = ceiling;
    // Reset on each pass, because the first Attract above has already bent this velocity.
    parts[0].velocity = {0, 1, 0};
    iman->Attract(dt);
    EXPECT_EQ(parts[0].velocity, glm::vec3(0, 1, 0)) << ceiling;
  }
}

}  // namespace
}  // namespace mimbelu
