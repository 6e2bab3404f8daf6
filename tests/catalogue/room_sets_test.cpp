// The room sets the catalogue's rooms name: each loads on its own without an error line and gives
// the scenario manager, the baby and the orbit camera what they look for — the camera's and the
// baby's markers, the baby resting on a surface, a floor on "Ground" under it, the drag surface
// above that floor, the camera inside its arc and inside the walls with no blocker in its view —
// and the garden keeps its waypoints inside its fence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "baby/WaypointManager.h"
#include "catalogue/CatalogueFile.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

// What the camera's vertical arc allows (Part of the orbit camera's rules: 80 degrees at most).
constexpr float kTopeArriba = 80.0f;
// The newborn's "targetcamara" above its feet, which the camera orbits in rooms that follow the baby.
constexpr float kPechoRecienNacido = 3.2f * 0.75f;

// The layer names the sets use come from the project settings.
void LoadProject() { ProjectSettings::Load(std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json"); }

class RoomSets : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    LoadProject();
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    for (const auto& r : LoadCatalogueFile("catalogue").rooms)
      if (r->id == GetParam()) room = r;
    ASSERT_TRUE(room) << "no room " << GetParam() << " in the catalogue";
    Log::Capture log;
    auto prefab = Resources::Load<Prefab>(room->attachmentRuta);
    ASSERT_NE(prefab, nullptr) << room->attachmentRuta;
    set = Instantiate(*prefab);
    ASSERT_NE(set, nullptr);
    scene->Run(0.1, 0.02f);
    Physics::SyncTransforms();
    for (const auto& line : log.Lines())
      EXPECT_LT(line.level, LogLevel::Warning) << room->attachmentRuta << ": " << line.text;
    camara = set->transform().Find("Camera001");
    bebe = set->transform().Find("bebe position");
    ASSERT_NE(camara, nullptr) << "the set has no Camera001";
    ASSERT_NE(bebe, nullptr) << "the set has no \"bebe position\"";
  }

  static uint32_t Mask(const char* layer) {
    const int l = LayerMask::NameToLayer(layer);
    EXPECT_GE(l, 0) << layer;
    return LayerMask::Bit(l);
  }
  // Straight down from `from`, the first hit on `mask`.
  static bool Down(glm::vec3 from, uint32_t mask, RaycastHit& hit) {
    return Physics::Raycast(from, {0, -1, 0}, hit, 10000.0f, mask);
  }
  // What the orbit camera looks at when the room starts.
  glm::vec3 Objetivo() const {
    glm::vec3 t = bebe->localPosition;
    if (room->ComportamientoDeLaCamara != EscenarioBaseItem::ComportamientoCamara::Anclada) t.y += kPechoRecienNacido;
    return t;
  }
  // The highest drawn surface straight below `p` (any mesh of the set), or -infinity.
  float DrawnSurfaceBelow(glm::vec3 p) const {
    float best = -INFINITY;
    for (auto* r : set->GetComponentsInChildren<MeshRenderer>(true)) {
      auto* filter = r->gameObject().GetComponent<MeshFilter>();
      if (!filter || !filter->sharedMesh) continue;
      const Mesh& m = *filter->sharedMesh;
      const glm::mat4 w = r->transform().localToWorldMatrix();
      for (const auto& sub : m.submeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
          const glm::vec3 a(w * glm::vec4(m.vertices[sub[i]], 1)), b(w * glm::vec4(m.vertices[sub[i + 1]], 1)),
              c(w * glm::vec4(m.vertices[sub[i + 2]], 1));
          // Barycentric test of (p.x, p.z) in the triangle's footprint, then its height there.
          const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
          if (std::abs(d) < 1e-9f) continue;
          const float u = ((b.z - c.z) * (p.x - c.x) + (c.x - b.x) * (p.z - c.z)) / d;
          const float v = ((c.z - a.z) * (p.x - c.x) + (a.x - c.x) * (p.z - c.z)) / d;
          if (u < 0 || v < 0 || u + v > 1) continue;
          const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
          if (y <= p.y && y > best) best = y;
        }
    }
    return best;
  }

  std::unique_ptr<Scene> scene;
  std::shared_ptr<EscenarioBaseItem> room;
  GameObject* set = nullptr;
  Transform* camara = nullptr;
  Transform* bebe = nullptr;
};

TEST_P(RoomSets, TheBabyRestsOnASurfaceAboveAFloorAndUnderTheDragSurface) {
  const glm::vec3 p = bebe->localPosition;
  RaycastHit hit;
  // The baby is put on something solid (mattress, mat, seat, tub or floor), not in the air...
  ASSERT_TRUE(Down(p + glm::vec3(0, 0.5f, 0), Mask("Escenario") | Mask("Ground"), hit)) << "nothing under the baby";
  EXPECT_NEAR(hit.point.y, p.y, 0.05f) << "collider under the baby";
  // ... and what is drawn there is at that height too: it neither floats above nor sinks into it.
  EXPECT_NEAR(DrawnSurfaceBelow(p + glm::vec3(0, 0.3f, 0)), p.y, 0.3f) << "drawn surface under the baby";
  // A floor on "Ground" below, where a dropped baby or toy lands.
  ASSERT_TRUE(Down(p + glm::vec3(0, 1, 0), Mask("Ground"), hit)) << "no floor on Ground";
  const float suelo = hit.point.y;
  EXPECT_NEAR(suelo, 0.0f, 0.05f);
  // The drag surface (layer 18) spreads above that floor.
  ASSERT_TRUE(Down(glm::vec3(p.x, 50, p.z), LayerMask::Bit(18), hit)) << "no drag surface";
  EXPECT_GT(hit.point.y, suelo + 0.5f);
  EXPECT_LT(hit.point.y, suelo + 3.0f);
  // The baby's marker keeps yaw 0: the baby turns by +90 and faces the camera's side, +X.
  EXPECT_NEAR(bebe->localEulerAngles().y, 0.0f, 0.01f);
}

TEST_P(RoomSets, TheCameraStandsInsideItsArcAndInsideTheWalls) {
  const glm::vec3 d = camara->localPosition - Objetivo();
  const float dist = glm::length(d);
  EXPECT_GT(dist, 8.0f);
  EXPECT_LT(dist, 25.0f);
  // The orbit's horizontal limits are 60..120 degrees of yaw (+X is 90): standing inside them, the
  // first drag does not swing the camera round.
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  EXPECT_GE(yaw, 60.0f + 5.0f);
  EXPECT_LE(yaw, 120.0f - 5.0f);
  const float elevacion = glm::degrees(std::asin(d.y / dist));
  EXPECT_GE(elevacion, static_cast<float>(room->TopeVertical));
  EXPECT_LE(elevacion, kTopeArriba);

  // Every position of the arc at that distance stays on the room's side of its walls (furniture
  // may stand between the camera and the baby at low angles: that is seen, not crossed).
  for (float y = 60; y <= 120; y += 10)
    for (float e = static_cast<float>(room->TopeVertical); e <= kTopeArriba; e += 10) {
      const glm::vec3 dir(std::cos(glm::radians(e)) * std::sin(glm::radians(y)), std::sin(glm::radians(e)),
                          std::cos(glm::radians(e)) * std::cos(glm::radians(y)));
      const Ray ray{Objetivo(), dir};
      for (const auto& hit : Physics::RaycastAll(ray, dist, Mask("Escenario")))
        if (hit.gameObject()->name.rfind("Pared", 0) == 0)
          ADD_FAILURE() << "the camera at yaw " << y << ", elevation " << e << " goes through " << hit.gameObject()->name;
    }
}

// Layer 10 stops the orbit whenever the pointer's ray meets it: nothing on it may lie anywhere the
// player can point from where the camera stands, or the camera would not turn at all.
TEST_P(RoomSets, NothingInViewStopsTheCamera) {
  const glm::vec3 eye = camara->localPosition;
  const glm::vec3 ahead = glm::normalize(Objetivo() - eye);
  const glm::vec3 right = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
  const glm::vec3 up = glm::cross(right, ahead);
  const uint32_t bloqueo = Mask("BloqueoCamara");
  for (float u = -1; u <= 1; u += 0.25f)
    for (float v = -1; v <= 1; v += 0.25f) {
      // The view's half-width and half-height at a field of view of 35 degrees and 16:9.
      const glm::vec3 dir = glm::normalize(ahead + right * (u * 0.56f) + up * (v * 0.32f));
      RaycastHit hit;
      EXPECT_FALSE(Physics::Raycast(eye, dir, hit, 1000.0f, bloqueo))
          << "a camera blocker at " << hit.point.x << " " << hit.point.y << " " << hit.point.z;
    }
}

TEST_P(RoomSets, OnlyTheCrawlingRoomHasAWaypointProvider) {
  const bool gateando = room->posicion == EscenarioBaseItem::Posicion::Gateando;
  const auto providers = set->GetComponentsInChildren<WaypointManager>(true);
  EXPECT_EQ(providers.size(), gateando ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, RoomSets,
                         ::testing::Values("cuna", "cambiador", "vestidor", "trona", "banio", "sofa", "jardin"));

// The sets are written by tools/gen_rooms.py: one edited by hand would be lost at the next run.
TEST(RoomSetsTool, TheSetsOnDiskAreWhatTheToolWrites) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  const auto tool = std::filesystem::path(MIMBELU_ASSETS_DIR).parent_path() / "tools" / "gen_rooms.py";
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  EXPECT_EQ(std::system(("python3 '" + tool.string() + "' --check").c_str()), 0)
      << "a room set differs from what tools/gen_rooms.py writes";
}

TEST(RoomSetsGarden, WaypointsFallOnTheGrassInsideTheFence) {
  LoadProject();
  Log::Capture log;
  auto scene = std::make_unique<Scene>();
  scene->MakeActive();
  auto prefab = Resources::Load<Prefab>("prefabs/escenarios/jardin");
  ASSERT_NE(prefab, nullptr);
  GameObject* set = Instantiate(*prefab);
  scene->Run(0.1, 0.02f);
  Physics::SyncTransforms();
  // The fence's inner faces, from the set's own fence colliders.
  float dentro = INFINITY;
  int vallas = 0;
  for (auto* c : set->GetComponentsInChildren<BoxCollider>(true)) {
    if (c->gameObject().name.rfind("Valla", 0) != 0) continue;
    ++vallas;
    const glm::vec3 at = c->transform().position();
    dentro = std::min(dentro, std::max(std::abs(at.x), std::abs(at.z)) - 0.2f);
  }
  ASSERT_EQ(vallas, 4) << "the garden is fenced on four sides";
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  for (int i = 0; i < 400; ++i) {
    glm::vec3 wp;
    ASSERT_TRUE(WaypointManager::GetWaypoint(wp)) << "a waypoint request failed";
    lo = glm::min(lo, wp);
    hi = glm::max(hi, wp);
  }
  // On the grass, and with room for the baby (up to 9 long when grown) before the fence.
  EXPECT_NEAR(lo.y, 0.0f, 0.05f);
  EXPECT_NEAR(hi.y, 0.0f, 0.05f);
  EXPECT_LT(std::max({-lo.x, hi.x, -lo.z, hi.z}), dentro - 4.5f);
  // And they spread over the lawn instead of bunching in the middle.
  EXPECT_GT(hi.x - lo.x, 15.0f);
  EXPECT_GT(hi.z - lo.z, 15.0f);

  // A baby dragged anywhere over the drag surface is dropped inside the fence.
  RaycastHit hit;
  for (float x : {-dentro - 1, dentro + 1})
    EXPECT_FALSE(Physics::Raycast(glm::vec3(x, 50, 0), {0, -1, 0}, hit, 10000.0f, LayerMask::Bit(18)))
        << "the drag surface reaches past the fence at x " << x;
}

}  // namespace
}  // namespace mimbelu
