// A pet taken from the item bar in a crawling room: a camera looking along +Z, the drag surface
// (layer 18) and, below it, the ground; the pointer controller with its marker and carrying
// point; the pet is tests/fixtures/prefabs/mascota_ai (body, behaviour, a sight volume on its
// own layer, MascotaArrastrable).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "baby/WaypointManager.h"
#include "catalogue/EscenarioBaseItem.h"
#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "interaction/Arrastre.h"
#include "interaction/EnemyAI.h"
#include "interaction/InteractionFixture.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/UserManager.h"

namespace mimbelu {
namespace {

constexpr glm::vec2 kSobreSuelo{400, 20};  // below the screen centre, onto the drag surface
constexpr float kTierra = -4.9f;           // the ground's top face

class PetDragTest : public InteractionTest {
protected:
  void SetUp() override {
    InteractionTest::SetUp();
    Build();

    camara = MainCamera();
    Caja("SueloGateo", UserManager::kCapaSueloGateo, {0, -3, 0}, {40, 0.2f, 40});
    Caja("Tierra", LayerMask::NameToLayer("Ground"), {0, kTierra - 0.1f, 0}, {40, 0.2f, 40});
    // The room's waypoints: one spot far along +x, so a pet on the ground walks off that way.
    GameObject& waypoints = scene->CreateObject("Waypoints");
    waypoints.transform().localPosition = {15, 0, 0};
    waypoints.AddComponent<WaypointManager>()->tamanio = {0.01f, 0, 0.01f};
    Controlador({0, 0, 3});

    auto gateo = std::make_shared<EscenarioBaseItem>();
    gateo->posicion = EscenarioBaseItem::Posicion::Gateando;
    EscenarioDatabase::instance->item = gateo;
    StartGame();
  }

  // The pet as the item bar hands it over: on the pointer.
  GameObject* TomaMascota() {
    perro = std::make_shared<InterfazBaseItem>();
    perro->id = "perro";
    perro->RutaGeometriaParaUsuario = "prefabs/mascota_ai";
    um->Clicked(perro);
    return perro->objetoEnElJuego.Get();
  }

  // One frame of a finger at `objeto`'s screen point, touching down or lifting.
  void Dedo(const GameObject& objeto, TouchPhase fase) {
    const glm::vec3 s = camara->WorldToScreenPoint(objeto.transform().position());
    Input::BeginFrame();
    Touch t;
    t.position = {s.x, s.y};
    t.phase = fase;
    Input::SetTouches({t});
    Tick();
  }

  Camera* camara = nullptr;
  std::shared_ptr<InterfazBaseItem> perro;
};

TEST_F(PetDragTest, APetFromTheBarHangsStillOnThePointerAndGetsItsLayersBackWhenDropped) {
  GameObject* mascota = TomaMascota();
  ASSERT_NE(mascota, nullptr);
  auto* arrastre = mascota->GetComponent<MascotaArrastrable>();
  auto* ai = mascota->GetComponent<EnemyAI>();
  GameObject& vista = mascota->transform().Find("vista")->gameObject();
  GameObject& cuerpo = mascota->transform().Find("cuerpo")->gameObject();
  const int top = LayerMask::NameToLayer("top");

  // Carried: drawn over the scene, its behaviour off, and counted as the thing being dragged.
  for (int i = 0; i < 60; ++i) Frame(kSobreSuelo, true);
  EXPECT_EQ(mascota->layer, top);
  EXPECT_EQ(vista.layer, top);
  EXPECT_FALSE(ai->enabled());
  EXPECT_TRUE(arrastre->Arrastrada());
  EXPECT_TRUE(Arrastre::AlgoSeArrastra(*scene));
  EXPECT_EQ(mascota->transform().parent(), punto);
  EXPECT_LT(glm::length(mascota->transform().localPosition), 1e-4f);
  // Nor does it stand, box and sight sphere, in front of what the pointer points at.
  const auto colliders = mascota->GetComponentsInChildren<Collider>();
  ASSERT_EQ(colliders.size(), 2u);
  for (const Collider* c : colliders) EXPECT_FALSE(c->enabled());

  // Let go: its own layers back, its behaviour on, and down on the ground in half a second
  // (its behaviour does not fight the landing), where it sets off roaming.
  Frame(kSobreSuelo, false);
  EXPECT_EQ(mascota->transform().parent(), nullptr);
  EXPECT_EQ(mascota->layer, LayerMask::NameToLayer("Arrastrables"));
  EXPECT_EQ(cuerpo.layer, LayerMask::NameToLayer("Arrastrables"));
  EXPECT_EQ(vista.layer, LayerMask::NameToLayer("Ignore Raycast"));
  EXPECT_TRUE(ai->enabled());
  EXPECT_FALSE(arrastre->Arrastrada());
  for (const Collider* c : colliders) EXPECT_TRUE(c->enabled());
  const glm::vec3 suelta = mascota->transform().position();
  for (int i = 0; i < 24; ++i) Frame(kSobreSuelo, false);
  EXPECT_LT(glm::length(mascota->transform().position() - suelta - glm::vec3(0, mascota->transform().position().y - suelta.y, 0)), 1e-3f);
  for (int i = 0; i < 4; ++i) Frame(kSobreSuelo, false);
  EXPECT_NEAR(mascota->transform().position().y, kTierra + MascotaArrastrable::kSobreElSuelo, 1e-3f);
  for (int i = 0; i < 20; ++i) Frame(kSobreSuelo, false);
  EXPECT_GT(mascota->transform().position().x, suelta.x + 0.05f);
  EXPECT_FALSE(mascota->GetComponent<Rigidbody>()->isKinematic);

  // A finger picks it up from the floor, and again after the next drop.
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    Dedo(*mascota, TouchPhase::Began);
    EXPECT_TRUE(arrastre->moviendo);
    EXPECT_FALSE(ai->enabled());
    Dedo(*mascota, TouchPhase::Ended);
    EXPECT_FALSE(arrastre->moviendo);
    EXPECT_TRUE(ai->enabled());
    for (int i = 0; i < 30; ++i) Frame(kSobreSuelo, false);
  }
}

TEST_F(PetDragTest, APetPickedUpWhileItSettlesStaysInTheHand) {
  GameObject* mascota = TomaMascota();
  ASSERT_NE(mascota, nullptr);
  Frame(kSobreSuelo, true);
  Frame(kSobreSuelo, false);
  for (int i = 0; i < 5; ++i) Frame(kSobreSuelo, false);  // a tenth of a second into its landing
  Dedo(*mascota, TouchPhase::Began);
  auto* arrastre = mascota->GetComponent<MascotaArrastrable>();
  ASSERT_TRUE(arrastre->moviendo);
  for (int i = 0; i < 40; ++i) {
    Input::BeginFrame();
    Touch t;
    t.position = kSobreSuelo;
    t.phase = TouchPhase::Stationary;
    Input::SetTouches({t});
    Tick();
  }
  EXPECT_TRUE(arrastre->moviendo);
  EXPECT_TRUE(mascota->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_FALSE(mascota->GetComponent<Rigidbody>()->detectCollisions);
  EXPECT_FALSE(mascota->GetComponent<EnemyAI>()->enabled());
}

TEST_F(PetDragTest, WhileAPetHangsOnThePointerNothingElseIsPickedUp) {
  GameObject& otra = scene->CreateObject("otra");
  otra.layer = LayerMask::NameToLayer("Arrastrables");
  otra.transform().localPosition = {0, kTierra + 0.5f, 0};
  otra.AddComponent<BoxCollider>();
  otra.AddComponent<Rigidbody>()->useGravity = false;
  auto* segunda = otra.AddComponent<MascotaArrastrable>();
  ASSERT_NE(TomaMascota(), nullptr);
  Frame(kSobreSuelo, true);
  segunda->EmpiezaAmover();
  EXPECT_FALSE(segunda->moviendo);
}

TEST_F(PetDragTest, WithoutTheLayerGroundADroppedPetSaysSoOnceAndStaysWhereItIs) {
  // The project's settings without the layer "Ground".
  nlohmann::json proyecto;
  std::ifstream(std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json") >> proyecto;
  // Settings load over the current ones: the layer's number is given another name.
  const int suelo = proyecto["layers"]["Ground"];
  proyecto["layers"].erase("Ground");
  proyecto["layers"]["SinSuelo"] = suelo;
  const auto archivo = std::filesystem::temp_directory_path() / ("pet_drag_" + std::to_string(::getpid()) + ".json");
  std::ofstream(archivo) << proyecto.dump();
  ASSERT_TRUE(ProjectSettings::Load(archivo));
  std::filesystem::remove(archivo);
  ASSERT_LT(LayerMask::NameToLayer("Ground"), 0);

  GameObject* mascota = TomaMascota();
  ASSERT_NE(mascota, nullptr);
  Frame(kSobreSuelo, true);
  Log::Capture log;
  Frame(kSobreSuelo, false);
  int avisos = 0;
  for (const LogLine& l : log.Lines()) avisos += l.text.find("no layer \"Ground\"") != std::string::npos;
  EXPECT_EQ(avisos, 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  const glm::vec3 suelta = mascota->transform().position();
  for (int i = 0; i < 30; ++i) Frame(kSobreSuelo, false);
  EXPECT_LT(glm::length(mascota->transform().position() - suelta), 1e-4f);
  EXPECT_TRUE(mascota->GetComponent<Rigidbody>()->isKinematic);
  EXPECT_TRUE(mascota->GetComponent<EnemyAI>()->enabled());
}

}  // namespace
}  // namespace mimbelu
