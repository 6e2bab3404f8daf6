// The garden's fence against something that never gives way: the crawling baby's colliders are
// moved by its animation and push whatever they meet without limit. A pet or a toy caught
// between them and a corner of the fence must stay in the garden, however hard it is pushed.
// The garden is the game's own set (prefabs/escenarios/jardin), the pets and toys their own
// prefabs; the baby is one of its colliders, a sphere the size of its head, on its layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "interaction/EnemyAI.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/ObjetoArrastrable.h"
#include "interaction/Recinto.h"

namespace mimbelu {
namespace {

constexpr float kPaso = 0.02f;
constexpr float kValla = 17.8f;  // the inner face of the fence's collision, on each side

class PetFenceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjectSettings::Load(std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json");
    AssetsDir::Set(MIMBELU_ASSETS_DIR);
    Resources::ClearCache();
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    ASSERT_NE(Instantiate(*Resources::Load<Prefab>("prefabs/escenarios/jardin")), nullptr);
  }

  // A pet put down on the lawn as a drop from the item bar puts it down; it lands in half a
  // second. Its own walking is switched off, so only the push moves it.
  GameObject& Mascota(const char* id, glm::vec3 donde, float yaw) {
    GameObject* go = Instantiate(*Resources::Load<Prefab>(std::string("prefabs/mascotas/") + id),
                                 donde + glm::vec3(0, 1.5f, 0), glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
    go->GetComponent<MascotaArrastrable>()->Sueltalo();
    Segundos(1);
    go->GetComponent<EnemyAI>()->SetEnabled(false);
    return *go;
  }
  // One of the garden's own toys, set down at `donde`.
  GameObject& Juguete(const char* nombre, glm::vec3 donde, float yaw) {
    GameObject* go = scene->Find(std::string("jardin/Juguetes/") + nombre);
    go->transform().SetPositionAndRotation(donde, glm::quat(glm::radians(glm::vec3(0, yaw, 0))));
    Segundos(1);
    return *go;
  }
  void Segundos(float s) {
    for (int i = 0; i < static_cast<int>(std::lround(s / kPaso)); ++i) scene->Frame(kPaso);
  }

  std::unique_ptr<Scene> scene;
};

TEST_F(PetFenceTest, APetOrAToyShovedIntoACornerOfTheFenceStaysInTheGarden) {
  struct Case {
    const char* what;  // a pet's prefab or a garden toy's name
    bool mascota;
    glm::vec2 esquina;  // the corner, by the signs of x and z
    float yaw;
    float hasta;  // where the baby's head stops, along the corner's diagonal
  };
  const Case cases[] = {
      {"perrito", true, {-1, -1}, 45, 17.3f}, {"perrito", true, {1, 1}, 80, 17.3f},
      {"perrito", true, {1, 1}, 0, 17.3f},    {"gatito", true, {-1, 1}, 45, 17.3f},
      {"gatito", true, {1, -1}, 0, 17.3f},
      {"CuboAzul", false, {-1, -1}, 30, 17.3f}, {"Osito", false, {1, -1}, 45, 17.3f},
      {"Pelota", false, {1, 1}, 0, 17.3f}, {"Coche", false, {-1, 1}, 20, 17.3f},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " in the corner (" + std::to_string(c.esquina.x) + ", " +
                 std::to_string(c.esquina.y) + ") at yaw " + std::to_string(c.yaw));
    SetUp();
    const glm::vec3 diagonal(c.esquina.x, 0, c.esquina.y);
    const glm::vec3 junto = diagonal * 16.3f;  // a step from the corner
    GameObject& cuerpo = c.mascota ? Mascota(c.what, junto, c.yaw) : Juguete(c.what, junto + glm::vec3(0, 1, 0), c.yaw);
    Rigidbody& rb = *cuerpo.GetComponent<Rigidbody>();
    ASSERT_FALSE(rb.isKinematic);
    ASSERT_TRUE(Recinto::Dentro(cuerpo.transform().position()));

    // The baby's head comes crawling along the diagonal into the corner at two units a second,
    // stays there a while and goes away again.
    GameObject& cabeza = scene->CreateObject("colision");
    cabeza.layer = LayerMask::NameToLayer("Bebe");
    cabeza.AddComponent<SphereCollider>()->radius = 1.15f;
    const glm::vec3 desde = diagonal * 12.0f + glm::vec3(0, 1.2f, 0), hasta = diagonal * c.hasta + glm::vec3(0, 1.2f, 0);
    const int frames = 300;
    float peor = 0;
    int fuera = 0;  // frames that ended with it out of the garden
    Log::Capture log;
    for (int i = 0; i < frames; ++i) {
      const float t = std::min(1.0f, i * kPaso * 2.0f / glm::length(hasta - desde));
      cabeza.transform().SetPosition(desde + (hasta - desde) * t);
      rb.WakeUp();  // a roaming pet's body never sleeps
      scene->Frame(kPaso);
      const glm::vec3 p = cuerpo.transform().position();
      peor = std::max({peor, std::abs(p.x), std::abs(p.z)});
      if (!Recinto::Dentro(p)) ++fuera;
    }
    EXPECT_EQ(fuera, 0);
    scene->Destroy(&cabeza);
    Segundos(1);
    const glm::vec3 p = cuerpo.transform().position();
    // Squeezed against the fence at most, never through it; back on the lawn once let be.
    EXPECT_LT(peor, kValla + 0.5f);
    EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), kValla);
    EXPECT_TRUE(Recinto::Dentro(p));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}


// What the baby's press leaves behind: a toy pushed down into the lawn, its middle below the
// lawn's top face. It must come back up onto the lawn, not drop through it. (A pet's height is
// held, it never sinks.)
TEST_F(PetFenceTest, AToyPressedIntoTheLawnComesBackUpOntoIt) {
  for (const char* nombre : {"CuboRojo", "Pelota", "Coche", "Osito"}) {
    SCOPED_TRACE(nombre);
    SetUp();
    const glm::vec3 donde(8, 0, -8);
    GameObject& cuerpo = Juguete(nombre, donde + glm::vec3(0, 1, 0), 0);
    const float reposo = cuerpo.transform().position().y;
    cuerpo.transform().SetPosition(donde + glm::vec3(0, -0.6f, 0));
    Segundos(2);
    const glm::vec3 p = cuerpo.transform().position();
    EXPECT_NEAR(p.y, reposo, 0.3f) << "it lies on the lawn again";
    EXPECT_TRUE(Recinto::Dentro(p));
  }
}

// Recinto on its own, over a room's drag surface 10 units across: inside is over it or within a
// unit of its edge (its corners too); a body pushed out goes back to where it last stood inside,
// and a body that was carried starts afresh where it is put down.
TEST(RecintoTest, AScatteredBodyGoesBackToItsLastPlaceInsideAndACarriedOneStartsAfresh) {
  ProjectSettings::Load(std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json");
  Scene scene;
  scene.MakeActive();
  GameObject& suelo = scene.CreateObject("SueloGateo");
  suelo.layer = LayerMask::NameToLayer("Suelo");
  suelo.transform().SetPosition({0, 1.5f, 0});
  auto* caja = suelo.AddComponent<BoxCollider>();
  caja->size = {10, 0.1f, 10};
  caja->isTrigger = true;
  GameObject& cuerpo = scene.CreateObject("perrito");
  auto* rb = cuerpo.AddComponent<Rigidbody>();
  rb->useGravity = false;
  cuerpo.AddComponent<BoxCollider>();
  scene.Frame(kPaso);

  const struct {
    glm::vec3 p;
    bool dentro;
  } sitios[] = {{{0, 0, 0}, true},      {{5.9f, 0, 0}, true},   {{0, 0, -5.9f}, true}, {{5.6f, 0, 5.6f}, true},
                {{6.2f, 0, 0}, false},  {{5.9f, 0, 5.9f}, false}, {{0, 0, 7}, false},  {{0, 30, 0}, true},
                {{0, -1.2f, 0}, true}, {{0, -2, 0}, false}};  // the floor lies 1.5 below the surface
  for (const auto& s : sitios) EXPECT_EQ(Recinto::Dentro(s.p), s.dentro) << s.p.x << ", " << s.p.y << ", " << s.p.z;

  Recinto recinto;
  Log::Capture log;
  cuerpo.transform().SetPosition({3, 0, 0});
  EXPECT_FALSE(recinto.Vigila(cuerpo, rb));
  cuerpo.transform().SetPosition({9, 0, 0});  // shoved out
  rb->SetVelocity({5, 0, 0});
  EXPECT_TRUE(recinto.Vigila(cuerpo, rb));
  EXPECT_EQ(cuerpo.transform().position(), glm::vec3(3, 0, 0));
  EXPECT_EQ(rb->velocity(), glm::vec3(0));
  EXPECT_EQ(log.Count(LogLevel::Message), 1);
  EXPECT_TRUE(log.Contains("perrito was pushed out of its room"));

  // Carried across the room (kinematic: the pointer places it) and put down at (-3, 0, -3).
  rb->isKinematic = true;
  cuerpo.transform().SetPosition({-3, 0, -3});
  EXPECT_FALSE(recinto.Vigila(cuerpo, rb));
  rb->isKinematic = false;
  EXPECT_FALSE(recinto.Vigila(cuerpo, rb));
  cuerpo.transform().SetPosition({-3, 0, -9});
  EXPECT_TRUE(recinto.Vigila(cuerpo, rb));
  EXPECT_EQ(cuerpo.transform().position(), glm::vec3(-3, 0, -3));

  // Carried out and set down beyond the surface: it has no place inside to go back to.
  rb->isKinematic = true;
  EXPECT_FALSE(recinto.Vigila(cuerpo, rb));
  rb->isKinematic = false;
  cuerpo.transform().SetPosition({20, 0, 0});
  EXPECT_FALSE(recinto.Vigila(cuerpo, rb));
  EXPECT_EQ(cuerpo.transform().position(), glm::vec3(20, 0, 0));
  EXPECT_FALSE(recinto.Vigila(cuerpo, nullptr));
}

}  // namespace
}  // namespace mimbelu
