// The pointer controller in a small scene: a camera looking along +Z at the baby (a box on the
// baby's layer at the origin), a wall behind it on the room layer and a crawling floor below,
// the vitals of the vitals tests, and the marker with the controller under it.
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/EscenarioBaseItem.h"
#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "interaction/InteractionFixture.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/OrbitCamera3.h"
#include "interaction/UserManager.h"

namespace mimbelu {
namespace {

using Msg = InterfazBaseItem::MensajeParaUsuario;

constexpr glm::vec2 kSobreBebe{400, 300};  // the screen centre: the baby's front face
constexpr glm::vec2 kSobrePared{780, 580};  // past the baby, onto the wall behind it
constexpr glm::vec2 kSobreSuelo{400, 20};   // below the baby, onto the crawling floor

class UserManagerTest : public InteractionTest {
protected:
  void SetUp() override {
    InteractionTest::SetUp();
    MascotaArrastrable::StaticClass();
    Build();

    orbita = MainCamera()->gameObject().AddComponent<OrbitCamera3>();

    Caja("colision", UserManager::kCapaBebe, {0, 0, 0}, {2, 2, 2});
    Caja("Pared", UserManager::kCapaEscenario, {0, 0, 5}, {40, 40, 0.2f});
    Caja("SueloGateo", UserManager::kCapaSueloGateo, {0, -3, 0}, {40, 0.2f, 40});
    Controlador({0, 0, 3});
    StartGame();
  }

  static std::shared_ptr<InterfazBaseItem> Item(const char* id, Msg modo, const char* ruta = "prefabs/llevado") {
    auto item = std::make_shared<InterfazBaseItem>();
    item->id = id;
    item->MsgUser = modo;
    item->RutaGeometriaParaUsuario = ruta;
    item->felicidad = 2;
    return item;
  }

  // Back and forth over the baby, `n` frames of `paso` pixels.
  void Frota(int n, float paso = 4) {
    for (int i = 0; i < n; ++i) Frame(kSobreBebe + glm::vec2((i / 10) % 2 ? -paso * (i % 10) : paso * (i % 10), 0));
  }

  OrbitCamera3* orbita = nullptr;
};

TEST_F(UserManagerTest, NothingCarriedOverTheBabySlidesTheMarkerAndSetsSobreBebeButCaresForNothing) {
  vitals->SetSuciedad(50);
  for (int i = 0; i < 60; ++i) Frame(kSobreBebe + glm::vec2(i % 2 ? 20 : -20, 0));
  EXPECT_TRUE(um->SobreBebe);
  EXPECT_TRUE(UserManager::GetSobreBebe());
  EXPECT_TRUE(an->GetBool("SobreBebe"));
  EXPECT_TRUE(anCara->GetBool("SobreBebe"));
  EXPECT_NEAR(vitals->suciedad, 50.0f, 0.01f);  // only the tick's slow soiling
  EXPECT_FALSE(an->GetBool("TeEstanLimpiando"));
  // The marker has come to the baby's front face (z = -1), not to the wall behind it.
  EXPECT_NEAR(esfera->transform().position().z, -1.0f, 0.05f);
  EXPECT_NEAR(glm::length(UserManager::GetPosition() - esfera->transform().position()), 0.0f, 1e-5f);

  Frame(kSobrePared);
  EXPECT_FALSE(um->SobreBebe);
  EXPECT_FALSE(an->GetBool("SobreBebe"));
}

TEST_F(UserManagerTest, ASpongeRubbedOverTheBabyCleansIt) {
  vitals->SetSuciedad(50);
  um->Clicked(Item("esponja", Msg::ModoLimpiar));
  Frota(200);
  EXPECT_LT(vitals->suciedad, 50.0f);
  EXPECT_TRUE(an->GetBool("TeEstanLimpiando"));
  EXPECT_TRUE(um->itemUsado);
}

TEST_F(UserManagerTest, AShowerPoursOnTheBabyWhileItsMarkerStaysOnTheRoom) {
  vitals->SetSuciedad(50);
  um->Clicked(Item("ducha", Msg::ModoDuchar));
  Frota(200);
  EXPECT_LT(vitals->suciedad, 50.0f);
  EXPECT_TRUE(um->SobreBebe);
  EXPECT_GT(esfera->transform().position().z, 4.0f);  // on the wall, past the baby
  EXPECT_EQ(um->ultimoTiempo, DateTime());            // never slid over the baby
}

TEST_F(UserManagerTest, ChoosingAnItemPutsItsObjectOnTheCarryingPointOnTheTopLayer) {
  const auto esponja = Item("esponja", Msg::ModoLimpiar);
  um->Clicked(esponja);
  ASSERT_EQ(punto->childCount(), 1u);
  GameObject* objeto = esponja->objetoEnElJuego.Get();
  ASSERT_NE(objeto, nullptr);
  EXPECT_EQ(&objeto->transform(), punto->GetChild(0));
  EXPECT_NEAR(glm::length(objeto->transform().position() - punto->position()), 0.0f, 1e-5f);
  const int top = LayerMask::NameToLayer("top");
  EXPECT_EQ(objeto->layer, top);
  EXPECT_EQ(objeto->transform().Find("geometria")->gameObject().layer, top);
  EXPECT_EQ(objeto->transform().Find("geometria/punta")->gameObject().layer, top);
  EXPECT_FALSE(um->itemUsado);

  // Another item replaces it.
  const auto pluma = Item("pluma", Msg::ModoCosquillas);
  um->Clicked(pluma);
  Tick();
  EXPECT_EQ(um->CurrentItemAtt, pluma);
  ASSERT_EQ(punto->childCount(), 1u);
  EXPECT_EQ(&punto->GetChild(0)->gameObject(), pluma->objetoEnElJuego.Get());
  EXPECT_FALSE(esponja->objetoEnElJuego);
}

TEST_F(UserManagerTest, AnItemWithNothingToShowOrNothingLoadedIsCurrentWithNothingCarried) {
  for (const char* ruta : {"", "prefabs/no_existe"}) {
    SCOPED_TRACE(ruta);
    um->Clicked(Item("esponja", Msg::ModoLimpiar, "prefabs/llevado"));
    const auto item = Item("mano", Msg::ModoTocar, ruta);
    um->Clicked(item);
    Tick();
    EXPECT_EQ(um->CurrentItemAtt, item);
    EXPECT_EQ(punto->childCount(), 0u);
    EXPECT_FALSE(item->objetoEnElJuego);
  }
}

// Dragging moves a carried object instead of the camera; nothing carried gives the drag back.
TEST_F(UserManagerTest, CarryingTakesTheDragFromTheOrbitCamera) {
  EXPECT_TRUE(orbita->usuariorotacamara);  // switched on at creation
  um->Clicked(Item("esponja", Msg::ModoLimpiar));
  EXPECT_FALSE(orbita->usuariorotacamara);
  um->Clicked(Item("mano", Msg::ModoTocar, "prefabs/no_existe"));  // loads nothing: unchanged
  EXPECT_FALSE(orbita->usuariorotacamara);
  um->LiberaItem();
  EXPECT_TRUE(orbita->usuariorotacamara);
  um->Clicked(Item("mano", Msg::ModoTocar, ""));  // nothing to carry: the camera keeps turning
  EXPECT_TRUE(orbita->usuariorotacamara);
}

TEST_F(UserManagerTest, ABusyBabyKeepsThePreviousItem) {
  const auto esponja = Item("esponja", Msg::ModoLimpiar);
  um->Clicked(esponja);
  bebe->Estado = Bebe::state::ejecutando;
  um->Clicked(Item("pluma", Msg::ModoCosquillas));
  EXPECT_EQ(um->CurrentItemAtt, esponja);
  EXPECT_EQ(punto->childCount(), 1u);
}

TEST_F(UserManagerTest, ChoosingAPlushToyTwiceTakesItAway) {
  const auto osito = Item("osito", Msg::ModoPeluches);
  um->Clicked(osito);
  ASSERT_TRUE(osito->objetoEnElJuego);
  // A plush toy keeps its own layers: it belongs in the scene.
  EXPECT_EQ(osito->objetoEnElJuego->layer, 9);
  um->Clicked(osito);
  EXPECT_FALSE(osito->objetoEnElJuego);
  Tick();
  EXPECT_EQ(punto->childCount(), 0u);
}

TEST_F(UserManagerTest, ReleasingDropsTheObjectAndClearsTheCareFlags) {
  um->Clicked(Item("pluma", Msg::ModoCosquillas));
  Frota(5);
  ASSERT_TRUE(an->GetBool("TeEstanHaciendoCosquillas"));
  UserManager::Liberar();
  Tick();
  EXPECT_EQ(um->CurrentItemAtt, nullptr);
  EXPECT_EQ(punto->childCount(), 0u);
  EXPECT_FALSE(an->GetBool("TeEstanHaciendoCosquillas"));
  EXPECT_FALSE(anCara->GetBool("TeEstanHaciendoCosquillas"));
}

TEST_F(UserManagerTest, TheSafetyZoneReleasesOnlyAnItemThatWasUsed) {
  const auto esponja = Item("esponja", Msg::ModoLimpiar);
  um->Clicked(esponja);
  Frame(kSobrePared);
  UserManager::SobreZonaSeguridad();  // the tile was just dragged out through it
  EXPECT_EQ(um->CurrentItemAtt, esponja);

  Frame(kSobreBebe);
  EXPECT_TRUE(um->itemUsado);
  UserManager::SobreZonaSeguridad();
  EXPECT_EQ(um->CurrentItemAtt, nullptr);
  EXPECT_FALSE(um->itemUsado);
}

// A finger lifted over the baby leaves the pointer there: the vitals must see no movement,
// not a jump to wherever the mouse was.
TEST_F(UserManagerTest, LiftingAFingerOverTheBabyIsNoRub) {
  um->Clicked(Item("pluma", Msg::ModoCosquillas));
  Input::SetMousePosition({5, 5});
  auto dedo = [&](glm::vec2 p, TouchPhase fase) {
    Input::BeginFrame();
    Touch t;
    t.position = p;
    t.phase = fase;
    Input::SetTouches({t});
    Tick();
  };
  dedo(kSobreBebe, TouchPhase::Began);
  for (int i = 1; i <= 10; ++i) dedo(kSobreBebe + glm::vec2(i % 2 ? 4 : -4, 0), TouchPhase::Moved);
  dedo(kSobreBebe, TouchPhase::Ended);
  const float acumulado = vitals->monedaacumulada;
  Input::BeginFrame();  // the finger is gone
  Tick();
  EXPECT_TRUE(um->SobreBebe);
  EXPECT_FLOAT_EQ(vitals->velocidad, 0.0f);
  EXPECT_FLOAT_EQ(vitals->monedaacumulada, acumulado);
}

// The tickling flag after the pointer has left the baby and the wall clock has moved.
TEST_F(UserManagerTest, TheCareFlagsClearOnceASecondHasPassedOffTheBabyEvenIfTheClockWentBack) {
  const struct {
    const char* caso;
    double segundos;
    bool sigue;
  } casos[] = {
      {"half a second later", 0.5, true},
      {"two seconds later", 2.0, false},
      {"the clock set back an hour (autumn change)", -3600.0, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    um->Clicked(Item("pluma", Msg::ModoCosquillas));
    Frota(3);
    ASSERT_TRUE(an->GetBool("TeEstanHaciendoCosquillas"));
    clock->AdvanceSeconds(c.segundos);
    Frame(kSobrePared);
    EXPECT_EQ(an->GetBool("TeEstanHaciendoCosquillas"), c.sigue);
    EXPECT_EQ(anCara->GetBool("TeEstanHaciendoCosquillas"), c.sigue);
    clock->AdvanceSeconds(10);
    Frame(kSobrePared);
    EXPECT_FALSE(an->GetBool("TeEstanHaciendoCosquillas"));
  }
}

TEST_F(UserManagerTest, InACrawlingRoomLiftingThePointerDropsAPetAndKeepsAnythingElse) {
  auto gateo = std::make_shared<EscenarioBaseItem>();
  gateo->posicion = EscenarioBaseItem::Posicion::Gateando;
  EscenarioDatabase::instance->item = gateo;

  // Anything else stays on the pointer; no over-the-baby flag is computed here.
  const auto pluma = Item("pluma", Msg::ModoCosquillas);
  um->Clicked(pluma);
  for (glm::vec2 p : {kSobreBebe, kSobreBebe}) Frame(p, true);
  EXPECT_FALSE(um->SobreBebe);
  Frame(kSobreSuelo, true);
  Frame(kSobreSuelo, false);
  EXPECT_EQ(um->CurrentItemAtt, pluma);
  EXPECT_EQ(punto->childCount(), 1u);

  // The ground a dropped pet settles on, below the drag surface.
  Caja("Tierra", LayerMask::NameToLayer("Ground"), {0, -3.5f, 0}, {40, 0.2f, 40});
  const auto perro = Item("perro", Msg::ModoPeluches, "prefabs/mascota");
  um->Clicked(perro);
  for (int i = 0; i < 100; ++i) Frame(kSobreSuelo, true);
  EXPECT_TRUE(um->itemUsado);
  EXPECT_NEAR(esfera->transform().position().y, -2.9f, 0.05f);  // on the floor's top face
  GameObject* mascota = perro->objetoEnElJuego.Get();
  ASSERT_NE(mascota, nullptr);
  Frame(kSobreSuelo, false);
  EXPECT_EQ(mascota->transform().parent(), nullptr);
  // Set down where it was carried, settling onto the ground's top face.
  const glm::vec3 llevada = punto->position();
  EXPECT_EQ(um->CurrentItemAtt, nullptr);
  for (int i = 0; i < 30; ++i) Frame(kSobreSuelo, false);
  const glm::vec3 p = mascota->transform().position();
  EXPECT_NEAR(p.x, llevada.x, 1e-4f);
  EXPECT_NEAR(p.z, llevada.z, 1e-4f);
  EXPECT_NEAR(p.y, -3.4f + MascotaArrastrable::kSobreElSuelo, 1e-3f);
  EXPECT_FALSE(mascota->GetComponent<MascotaArrastrable>()->moviendo);
}

}  // namespace
}  // namespace mimbelu
