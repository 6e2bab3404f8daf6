/*
 * Puts a ControlVariables object under test with time, storage, analytics and input held by the
 * test. SetUp replaces the process-wide services, Build creates and wires the objects and wakes
 * them, StartGame and Tick drive frames, and TearDown destroys the scene before unsetting the
 * services. The raw pointers are borrowed from the scene, so they hold only from one Build until
 * the next Build, Fresh or TearDown.
 */
#pragma once
// A small main scene built in code: the vitals object and everything it talks to, a fake wall
// clock at 2021-03-01 11:00 UTC, the store in memory, a recording analytics service, an English
// system language and the test language pair (support/LanguageFixture.h).
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "audio/ControDeSonidos.h"
#include "baby/Bebe.h"
#include "baby/ClothsManager.h"
#include "catalogue/EscenarioDatabase.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemLocale.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/procedural/Basic.h"
#include "engine/services/AnalyticsRecorder.h"
#include "engine/time/Clock.h"
#include "engine/time/TimeZone.h"
#include "localization/LocalizationManager.h"
#include "support/LanguageFixture.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

// SetUp makes no scene, so a test can fill the store first and then call Build, and the vitals
// restore those values at start-up.
class VitalsTest : public ::testing::Test {
protected:
  static constexpr int kStages = 5;

  void SetUp() override {
    // Zone and language are fixed so that dates and texts do not depend on the machine running the
    // tests.
    TimeZone::Set("UTC");
    SystemLocale::Set("en_US");
    // Tests compare stored dates with DateTime::Now() for equality, which a real clock would
    // break. The fixture keeps a pointer so that tests can advance it.
    clock = std::make_shared<FakeClock>(DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc));
    WallClock::Set(clock);
    Preferences::ResetInMemory();
    analytics = std::make_shared<RecordingAnalytics>();
    Services::SetAnalytics(analytics);
    Input::Reset();
    Application::ClearQuit();
  }

  void TearDown() override {
    // The scene goes first, so its components are destroyed while the fake clock, the analytics
    // and the store are still in place.
    scene.reset();
    Services::SetAnalytics(nullptr);
    WallClock::Set(nullptr);
    Preferences::ResetInMemory();
    Input::Reset();
    Application::ClearQuit();
    SystemLocale::Set("");
  }

  // Back to the state SetUp leaves: no scene, an empty store, the clock at its start. For
  // tables whose every case starts a game of its own.
  void Fresh() {
    // Both calls are virtual: in a derived fixture its own overrides run, so from CuidadosTest
    // this ends with a scene built and started.
    TearDown();
    SetUp();
  }

  // Builds the scene; `author` may change the vitals' authored fields before Awake. Building
  // again (a restart) keeps the store and the clock.
  void Build(const std::function<void(ControlVariables&)>& author = {}) {
    // The old scene must be gone before the new one exists: destroying it clears the class-wide
    // instance pointers, and a second vitals object is not recorded while a first one lives.
    scene.reset();
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    scene->time().fixedDeltaTime = 0.02f;

    scene->CreateObject("InterfaceManager").AddComponent<InterfaceManager>();
    GameObject& textos = scene->CreateObject("LocalizationManager");
    // Filled first, attached deferred and then woken by AwakeTree, so Awake already sees
    // languageFiles.
    auto idiomas = std::make_unique<LocalizationManager>();
    idiomas->languageFiles = FixtureLanguages();
    textos.AddComponentDeferred(std::move(idiomas));
    scene->AwakeTree(textos);
    GameObject& escenarios = scene->CreateObject("SistemaEscenarios");
    escenarios.tag = "SistemaEscenarios";
    escenarios.AddComponent<EscenarioDatabase>();
    GameObject& ropa = scene->CreateObject("ClothsManager");
    ropa.tag = "ClothsManager";
    ropa.AddComponent<ClothsManager>();

    GameObject& bebeGo = scene->CreateObject("Bebe");
    bebeGo.tag = "Bebe";
    bebe = bebeGo.AddComponent<Bebe>();

    GameObject& geometria = scene->CreateObject("BebeGeometria");
    geometria.tag = "BebeGeometria";
    GameObject& malla = scene->CreateObject("mallabebe", &geometria.transform());
    // Nothing here hands this mesh to the vitals, yet FrontsReadTheFirstInstance expects go and
    // piel to point to it after start-up, so it has to exist before the vitals wake.
    malla.tag = "mallabebe";
    piel = malla.AddComponent<SkinnedMeshRenderer>();
    piel->sharedMesh = MakeSphere({.segments = 8, .submeshes = 7, .blendShapes = 2});
    // One material per submesh: 7 for the body here, 5 for the face below.
    for (int i = 0; i < 7; ++i) piel->sharedMaterials.push_back(std::make_shared<Material>());
    GameObject& cara = scene->CreateObject("cara", &geometria.transform());
    carota = cara.AddComponent<SkinnedMeshRenderer>();
    carota->sharedMesh = MakeSphere({.segments = 8, .submeshes = 5, .blendShapes = 2});
    for (int i = 0; i < 5; ++i) carota->sharedMaterials.push_back(std::make_shared<Material>());
    head = &scene->CreateObject("head", &geometria.transform()).transform();
    an = scene->CreateObject("cuerpoAnim", &geometria.transform()).AddComponent<Animator>();
    anCara = cara.AddComponent<Animator>();
    panial = scene->CreateObject("panial", &geometria.transform()).AddComponent<Animator>();
    moscas = scene->CreateObject("moscas", &geometria.transform()).AddComponent<ParticleSystem>();

    normal = std::make_shared<Material>();
    transparente = std::make_shared<Material>();
    transparente->blend = BlendMode::Transparent;
    caras.clear();
    cuerpos.clear();
    for (int i = 0; i < kStages; ++i) {
      // Brightness runs 1.0, 0.8, 0.6, 0.4, 0.2, so the texture of each stage can be told from the
      // others.
      const float g = 1.0f - 0.2f * static_cast<float>(i);
      caras.push_back(Texture::Solid(1, 1, {g, g, g, 1}));
      cuerpos.push_back(Texture::Solid(1, 1, {g, g * 0.9f, g * 0.8f, 1}));
    }

    auto owned = std::make_unique<ControlVariables>();
    // Taken before the move below; the object keeps its address when ownership passes to the
    // scene.
    vitals = owned.get();
    vitals->an = an;
    vitals->anCara = anCara;
    vitals->panial = panial;
    vitals->carota = carota;
    vitals->head = head;
    vitals->particulasPanialAtt = moscas;
    vitals->MaterialNormal = normal;
    vitals->MaterialTransparente = transparente;
    vitals->TexturasCara = caras;
    vitals->TexturasCuerpo = cuerpos;
    // Called after the default wiring, so a test can override anything assigned above.
    if (author) author(*vitals);
    geometria.AddComponentDeferred(std::move(owned));
    // This player and the crying source sit on the vitals' own object, where suenalloro and
    // PonClip are expected to reach them.
    sonidos = geometria.AddComponent<ControDeSonidos>();
    llanto = geometria.AddComponent<AudioSource>();
    llanto->playOnAwake = false;
    llanto->clip = std::make_shared<AudioClip>();
    llanto->clip->name = "llanto";
    // Silent but not empty, so there are samples to play.
    llanto->clip->data.assign(48000, 0.0f);
    sonidos->bebe = scene->CreateObject("voz", &geometria.transform()).AddComponent<AudioSource>();
    sonidos->efectos = scene->CreateObject("efectos", &geometria.transform()).AddComponent<AudioSource>();
    sonidos->bebe->playOnAwake = false;
    sonidos->efectos->playOnAwake = false;
    // The audio engine is shared by the whole process, so a rebuild must not inherit its state.
    AudioEngine::Get().Reset();
    // Wakes the subtree only now, with every reference in place.
    scene->AwakeTree(geometria);
  }

  // Runs the start-up restore only (a frame shorter than one physics step).
  void StartGame() { scene->Frame(0.001f); }
  // One more physics step (and one frame).
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) scene->Frame(scene->time().fixedDeltaTime);
  }

  DateTime HoursAgo(double h) const { return DateTime::Now().AddHours(-h); }
  // Writes the pair of keys a vital is restored from. StorePair("salud", 80, 2) at the starting
  // clock sets saludvalue to 80 and dates saludfecha 09:00. Call it before StartGame, which does
  // the restore.
  void StorePair(const std::string& name, float value, double hoursAgo) {
    Preferences::SetFloat(name + "value", value);
    SaveDate(name + "fecha", HoursAgo(hoursAgo));
  }

  std::shared_ptr<FakeClock> clock;
  std::shared_ptr<RecordingAnalytics> analytics;
  std::unique_ptr<Scene> scene;
  ControlVariables* vitals = nullptr;
  Bebe* bebe = nullptr;
  SkinnedMeshRenderer* piel = nullptr;
  SkinnedMeshRenderer* carota = nullptr;
  Transform* head = nullptr;
  Animator *an = nullptr, *anCara = nullptr, *panial = nullptr;
  ParticleSystem* moscas = nullptr;
  ControDeSonidos* sonidos = nullptr;
  AudioSource* llanto = nullptr;
  std::shared_ptr<Material> normal, transparente;
  std::vector<std::shared_ptr<Texture>> caras, cuerpos;
};

}  // namespace mimbelu
