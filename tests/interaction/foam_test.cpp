// The sponge, its foam and the star particles: the bubbles and the scrub follow the rub and
// stop the first frame the pointer is off the baby; a foam patch shows when a sponge touches it,
// also the carried sponge on the "top" layer; three stars landing pay three stars; content that
// forgot a reference is skipped with one log line.
#include "interaction/ZonasFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "interaction/Esponja.h"
#include "interaction/Particulas.h"

namespace mimbelu {
namespace {

class EsponjaTest : public ZonasTest {
protected:
  // Takes the sponge; answers its effect.
  esponja* TomaEsponja() {
    um->Clicked(Item("esponja", "pruebas/esponja"));
    Frame(kSobreBebe);
    return scene->FindObjectOfType<esponja>();
  }

  // A foam patch on the baby's front, hidden at start, as the baby prefab has them.
  GameObject& Parche(const char* nombre, glm::vec3 pos) {
    GameObject& go = scene->CreateObject(nombre);
    go.layer = 2;
    go.transform().localPosition = pos;
    go.AddComponent<SphereCollider>()->isTrigger = true;
    go.GetComponent<SphereCollider>()->radius = 0.5f;
    go.AddComponent<MeshRenderer>();
    go.AddComponent<DisableMesh>();
    go.AddComponent<EspumaController>();
    return go;
  }
  static bool Visible(const GameObject& go) { return go.GetComponent<Renderer>()->enabled(); }
};

TEST_F(EsponjaTest, BubblesAndScrubFollowTheRubAndStopTheFirstFrameOffTheBaby) {
  esponja* e = TomaEsponja();
  ASSERT_NE(e, nullptr);
  ASSERT_TRUE(e->p && e->source);
  EXPECT_FLOAT_EQ(e->emisionrateoriginal, 24.0f * 50.0f);
  EXPECT_FLOAT_EQ(e->volumenoriginal, 0.8f * 50.0f);
  EXPECT_EQ(e->p->gameObject().layer, 0) << "the bubbles are drawn in the scene, not over the interface";
  for (int i = 0; i < 20; ++i) Frame(kSobreBebe + glm::vec2(i % 2 ? 6.0f : -6.0f, 0));
  const float v = vitals->GetVelocidadNoStatic();
  ASSERT_GT(v, 0.0f);
  EXPECT_TRUE(e->sonando);
  EXPECT_TRUE(e->source->isPlaying());
  EXPECT_TRUE(e->p->emission());
  EXPECT_NEAR(e->p->rateOverTime, v * 24.0f * 50.0f, 1e-3f);
  EXPECT_NEAR(e->source->volume, std::min(1.0f, v * 0.8f * 50.0f), 1e-4f);

  Frame(kSobrePared);  // the first frame off the baby
  EXPECT_FALSE(e->p->emission());
  EXPECT_FALSE(e->source->isPlaying());
  EXPECT_FALSE(e->sonando);
  Frame(kSobreBebe);
  EXPECT_TRUE(e->source->isPlaying()) << "back on the baby, the scrub starts again";
}

TEST_F(EsponjaTest, FoamShowsWhereASpongeTouchesIt) {
  struct Case {
    const char* what;
    int layer;
    bool withEsponja;   // the visitor (or its parent) carries the sponge effect
    bool childCollider; // the collider sits on a child of the object with the effect
    bool foams;
  };
  const Case cases[] = {
      {"the carried sponge on the top layer", 13, true, false, true},
      {"a carried sponge's child collider", 13, true, true, true},
      {"a loose sponge on the sponges' layer", 17, false, false, true},
      {"anything else", 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& parche = Parche("Espuma", {0, 0, -1});
    GameObject& visita = scene->CreateObject("visita");
    visita.layer = c.layer;
    visita.transform().localPosition = {0, 5, -1};
    visita.AddComponent<Rigidbody>()->isKinematic = true;
    GameObject& conCaja = c.childCollider ? scene->CreateObject("caja", &visita.transform()) : visita;
    conCaja.layer = c.layer;
    conCaja.AddComponent<BoxCollider>()->isTrigger = true;
    if (c.withEsponja) visita.AddComponent<esponja>();
    Frame(kSeguridad);
    EXPECT_FALSE(Visible(parche)) << "hidden at start";
    visita.transform().localPosition = {0, 0, -1.2f};
    for (int i = 0; i < 3; ++i) Frame(kSeguridad);
    EXPECT_EQ(Visible(parche), c.foams);
    scene->Destroy(&parche);
    scene->Destroy(&visita);
    Frame(kSeguridad);
  }
}

TEST_F(EsponjaTest, FoamGoesAWhileAfterTheSpongeLastTouchedIt) {
  GameObject& parche = Parche("Espuma", {0, 0, -1});
  parche.GetComponent<EspumaController>()->duracion = 1.0f;
  GameObject& visita = scene->CreateObject("esponja");
  visita.layer = 17;
  visita.transform().localPosition = {0, 0, -1.2f};
  visita.AddComponent<Rigidbody>()->isKinematic = true;
  visita.AddComponent<BoxCollider>()->isTrigger = true;
  for (int i = 0; i < 100; ++i) Frame(kSeguridad);  // two seconds on the patch
  EXPECT_TRUE(Visible(parche)) << "a sponge resting on the foam keeps it";
  visita.transform().localPosition = {0, 5, -1};
  for (int i = 0; i < 40; ++i) Frame(kSeguridad);
  EXPECT_TRUE(Visible(parche)) << "0.8 s after";
  for (int i = 0; i < 15; ++i) Frame(kSeguridad);
  EXPECT_FALSE(Visible(parche)) << "1.1 s after";
  visita.transform().localPosition = {0, 0, -1.2f};
  for (int i = 0; i < 3; ++i) Frame(kSeguridad);
  EXPECT_TRUE(Visible(parche)) << "and it comes back with the sponge";
}

TEST_F(EsponjaTest, WithoutTheSpongesLayerASpongeStillFoamsAndTheLackIsSaidOnce) {
  const std::string nombre = ProjectSettings::Get().layerNames[17];
  ProjectSettings::Get().layerNames[17].clear();
  Log::Capture log;
  GameObject& a = Parche("EspumaA", {0, 0, -1});
  GameObject& b = Parche("EspumaB", {0, 8, -1});
  esponja* e = TomaEsponja();
  ASSERT_NE(e, nullptr);
  // The marker slides to the baby's front; the carried sponge reaches the first patch.
  for (int i = 0; i < 30; ++i) Frame(kSobreBebe);
  EXPECT_TRUE(Visible(a));
  EXPECT_FALSE(Visible(b));
  EXPECT_EQ(LinesWith(log, "no layer \"esponjas\""), 2) << "one line for each patch";
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  ProjectSettings::Get().layerNames[17] = nombre;
}

class ParticulasTest : public ZonasTest {
protected:
  // Stars that fly up a little and fall on a floor below them.
  ParticulaChoca* Emisor(bool conVariables) {
    Caja("Suelo", 11, {0, -4, 0}, {40, 0.2f, 40});
    GameObject& go = scene->CreateObject("Estrellas");
    go.transform().localPosition = {0, 2, 0};
    auto* ps = go.AddComponent<ParticleSystem>();
    ps->emissionEnabled = false;
    ps->startLifetime = 5;
    ps->startSpeed = 2;
    ps->gravity = 9;
    ps->spread = 0.3f;
    ps->sendCollisionMessages = true;
    ps->collisionLayers = LayerMask::Bit(11);
    auto* source = go.AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::make_shared<AudioClip>();
    source->clip->name = "estrella_cae";
    source->clip->frequency = 22050;
    source->clip->data.assign(22050 * 4, 0.0f);
    auto* estrellas = go.AddComponent<ParticulaChoca>();
    if (conVariables) estrellas->variables = vitals;
    return estrellas;
  }
};

TEST_F(ParticulasTest, ThreeStarsLandingAddThreeStars) {
  ParticulaChoca* estrellas = Emisor(true);
  vitals->SetEstrellas(10);
  Frame(kSeguridad);
  estrellas->EmiteParticulas(3);
  Frame(kSeguridad);
  EXPECT_EQ(estrellas->GetComponent<ParticleSystem>()->particleCount(), 3);
  EXPECT_EQ(static_cast<int>(vitals->Estrellitas), 10) << "nothing is paid in the air";
  for (int i = 0; i < 150; ++i) Frame(kSeguridad);
  EXPECT_EQ(static_cast<int>(vitals->Estrellitas), 13);
  EXPECT_EQ(estrellas->GetComponent<ParticleSystem>()->particleCount(), 0) << "each dies where it landed";
  EXPECT_TRUE(estrellas->GetComponent<AudioSource>()->isPlaying()) << "the landing chime";
}

TEST_F(ParticulasTest, MissingReferencesAreSkippedWithOneLogLine) {
  Log::Capture log;
  ParticulaChoca* estrellas = Emisor(false);
  vitals->SetEstrellas(10);
  estrellas->EmiteParticulas(3);
  for (int i = 0; i < 150; ++i) Frame(kSeguridad);
  EXPECT_EQ(static_cast<int>(vitals->Estrellitas), 10);
  EXPECT_EQ(LinesWith(log, "variables is not set"), 1);
  EXPECT_TRUE(estrellas->GetComponent<AudioSource>()->isPlaying()) << "it still chimes";

  GameObject& juguete = scene->CreateObject("juguete");
  auto* burst = juguete.AddComponent<emitiralmorir>();
  const size_t antes = scene->AllObjects().size();
  juguete.SendMessage("muerete");
  juguete.SendMessage("muerete");
  EXPECT_EQ(LinesWith(log, "particulas is not set"), 1);
  EXPECT_EQ(scene->AllObjects().size(), antes);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // With its template it leaves the burst where it was, gone `tiempoEnMorir` seconds later.
  burst->particulas = Prefab::FromJson(std::string(R"({"name": "estallido", "components": [{"type": "ParticleSystem"}]})"),
                                       "pruebas/estallido");
  burst->tiempoEnMorir = 0.5f;
  juguete.transform().localPosition = {1, 2, 3};
  juguete.SendMessage("muerete");
  GameObject* estallido = scene->Find("estallido");
  ASSERT_NE(estallido, nullptr);
  EXPECT_EQ(estallido->transform().position(), glm::vec3(1, 2, 3));
  for (int i = 0; i < 20; ++i) Frame(kSeguridad);
  EXPECT_NE(scene->Find("estallido"), nullptr) << "still there 0.4 s later";
  for (int i = 0; i < 10; ++i) Frame(kSeguridad);
  EXPECT_EQ(scene->Find("estallido"), nullptr);
}

}  // namespace
}  // namespace mimbelu
