#pragma once
// The baby controller in rooms of the test's own, far from the booted game's set (x = 500): a
// room root at the origin with its "bebe position" marker, a floor on "Ground", the drag surface
// (layer 18) above it, a waypoint provider over the floor, and the main camera looking down at
// the marker with nothing else steering it.
//
//   MovementTest: auto jardin = Room(Pos::Gateando);  Place(jardin);  Run(10);
#include <memory>
#include <string>

#include "baby/ClothsManager.h"
#include "baby/WaypointManager.h"
#include "catalogue/EscenarioBaseItem.h"
#include "engine/core/Project.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "support/BebeFixture.h"

namespace mimbelu {

class MovementTest : public BebeTest {
protected:
  using Pos = EscenarioBaseItem::Posicion;
  static constexpr glm::vec3 kMarcador{500, 0, 0};
  static constexpr float kYawMarcador = 30;
  static constexpr float kSuelo = 0.0f;        // top of the floor
  static constexpr float kSuperficie = 1.1f;   // top of the drag surface
  static constexpr glm::vec3 kArea{30, 0, 30};

  void SetUp() override {
    BebeTest::SetUp();
    Scene& s = g->scene();
    // A provider of the booted room must not answer for ours.
    if (WaypointManager::instance) s.DestroyImmediate(&WaypointManager::instance->gameObject());
    sala = &s.CreateObject("sala de prueba");
    marcador = &s.CreateObject("bebe position", &sala->transform()).transform();
    marcador->localPosition = kMarcador;
    marcador->SetLocalEulerAngles({0, kYawMarcador, 0});
    Caja(*sala, "Tierra", LayerMask::NameToLayer("Ground"), kMarcador + glm::vec3(0, kSuelo - 0.5f, 0), {80, 1, 80});
    Caja(*sala, "SueloGateo", kCapaArrastre, kMarcador + glm::vec3(0, kSuperficie - 0.1f, 0), {80, 0.2f, 80});
    GameObject& wp = s.CreateObject("Waypoints", &sala->transform());
    wp.transform().localPosition = kMarcador + glm::vec3(0, 20, 0);
    proveedor = wp.AddComponent<WaypointManager>();
    proveedor->tamanio = kArea;

    GameObject* cam = s.FindWithTag("MainCamera");
    ASSERT_NE(cam, nullptr);
    camara = cam->GetComponent<Camera>();
    ASSERT_NE(camara, nullptr);
    // The test holds the camera still; the orbit would follow its own target.
    for (const auto& c : cam->components())
      if (c.get() != camara && !dynamic_cast<Transform*>(c.get())) c->SetEnabled(false);
    cam->transform().SetPosition(kMarcador + glm::vec3(0, 30, 30));
    cam->transform().LookAt(kMarcador);
    Input::Reset();
  }

  void TearDown() override {
    Input::Reset();
    BebeTest::TearDown();
  }

  static constexpr int kCapaArrastre = 18;  // the surface a dragged baby follows

  void Caja(GameObject& sala, const char* nombre, int capa, glm::vec3 pos, glm::vec3 size) {
    GameObject& go = g->scene().CreateObject(nombre, &sala.transform());
    go.layer = capa;
    go.transform().localPosition = pos;
    go.AddComponent<BoxCollider>()->size = size;
  }

  static std::shared_ptr<EscenarioBaseItem> Room(Pos posicion, int tope = 12) {
    auto room = std::make_shared<EscenarioBaseItem>();
    room->id = "sala" + std::to_string(static_cast<int>(posicion));
    room->posicion = posicion;
    room->TopeVertical = tope;
    return room;
  }

  void Place(const std::shared_ptr<EscenarioBaseItem>& room) { bebe->ColocateEnEscenario(marcador, room); }

  size_t PendingWaypointRequests() const {
    const std::string metodo = "GetNextWP";
    return g->scene().PendingInvokes(*bebe, &metodo);
  }

  glm::vec3 Pos3() const { return bebe->transform().position(); }
  float Yaw() const { return bebe->transform().eulerAngles().y; }

  // One frame with a finger at `p` in `fase` (none: no finger), or the mouse button alone.
  void Finger(glm::vec2 p, TouchPhase fase) {
    Input::BeginFrame();
    Touch t;
    t.position = p;
    t.phase = fase;
    Input::SetTouches({t});
    Frames(1);
  }
  void NoFinger() {
    Input::BeginFrame();
    Input::SetTouches({});
    Frames(1);
  }
  glm::vec2 OnScreen(glm::vec3 world) const {
    const glm::vec3 s = camara->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Touch the baby's middle, drag the finger to `to` (on the drag surface) and keep it there.
  void PickAndDragTo(glm::vec3 to, int frames = 60) {
    Finger(OnScreen(Pos3() + glm::vec3(0, 3, 0)), TouchPhase::Began);
    for (int i = 0; i < frames; ++i) Finger(OnScreen(to), TouchPhase::Moved);
  }

  GameObject* sala = nullptr;
  Transform* marcador = nullptr;
  WaypointManager* proveedor = nullptr;
  Camera* camara = nullptr;
};

}  // namespace mimbelu
