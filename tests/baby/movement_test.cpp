// The baby's movement: placement and pose by room, the flight between rooms with its dressing,
// roaming between waypoints, and the drag by a finger; with the room switch that must never
// lock, the single pending waypoint request and a command ending during a drag.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/ObjetoArrastrable.h"
#include "MovementFixture.h"

namespace mimbelu {
namespace {

constexpr const char* kPosturas[] = {"Tumbado", "SemiSentado", "Sentado", "MedioAcuatico", "DePie", "gateando"};

float AnguloEntre(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

TEST_F(MovementTest, PlacementPutsTheBabyOnTheMarkerInTheRoomsPose) {
  const struct {
    int posicion;
    int postura;  // index in kPosturas, -1: none
    Bebe::Substate subestado;
  } cases[] = {
      {0, 0, Bebe::Substate::none},     {1, 1, Bebe::Substate::none},      {2, 2, Bebe::Substate::none},
      {3, 3, Bebe::Substate::none},     {4, 4, Bebe::Substate::none},      {5, 5, Bebe::Substate::pululando},
      {9, -1, Bebe::Substate::moviendo},  // out of range: no pose, the state untouched
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.posicion);
    bebe->transform().SetPosition({3, 40, -7});
    bebe->Estado = Bebe::state::ejecutando;
    bebe->SubEstado = Bebe::Substate::moviendo;
    for (Animator* a : {cuerpo, cara})
      for (const char* p : kPosturas) a->SetBool(p, true);
    cuerpo->SetTrigger("Volando");
    auto room = Room(static_cast<Pos>(c.posicion));
    Place(room);
    EXPECT_EQ(bebe->EscenarioDeDestino, room);
    EXPECT_LT(glm::distance(Pos3(), kMarcador), 1e-4f);
    EXPECT_LT(AnguloEntre(Yaw(), kYawMarcador + 90), 0.01f);
    EXPECT_FALSE(cuerpo->IsTriggerSet("Volando"));
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(cuerpo->GetBool(kPosturas[i]), i == c.postura) << kPosturas[i];
      EXPECT_EQ(cara->GetBool(kPosturas[i]), i == c.postura) << kPosturas[i];
    }
    EXPECT_EQ(bebe->Estado, c.postura < 0 ? Bebe::state::ejecutando : Bebe::state::standby);
    EXPECT_EQ(bebe->SubEstado, c.subestado);
    EXPECT_FALSE(bebe->transicion);
    // Only the crawling room asks for a waypoint at once.
    EXPECT_EQ(bebe->WaypointFixed, c.posicion == 5);
  }
}

// A set without its "bebe position" (and a call without a room) must not stop the start.
TEST_F(MovementTest, PlacementWithoutAMarkerPosesTheBabyWhereItStands) {
  const glm::vec3 aqui{510, 0, 4};
  bebe->transform().SetPosition(aqui);
  Log::Capture log;
  bebe->ColocateEnEscenario(nullptr, Room(Pos::Sentado));
  EXPECT_TRUE(log.Contains("has no \"bebe position\""));
  EXPECT_LT(glm::distance(Pos3(), aqui), 1e-4f);
  EXPECT_TRUE(cuerpo->GetBool("Sentado"));
  EXPECT_EQ(bebe->Estado, Bebe::state::standby);
  auto antes = bebe->EscenarioDeDestino;
  bebe->ColocateEnEscenario(marcador, nullptr);
  EXPECT_EQ(bebe->EscenarioDeDestino, antes);
  EXPECT_LT(glm::distance(Pos3(), aqui), 1e-4f);
}

TEST_F(MovementTest, PlacementAndArrivalDressTheBabyForTheRoom) {
  ClothsManager* ropa = ClothsManager::instance;
  ASSERT_NE(ropa, nullptr);
  Panial* panial = ropa->CurrentPanialsAtt.Get();
  ASSERT_NE(panial, nullptr);
  ASSERT_TRUE(panial->mesh1Att);
  Renderer* censor = ropa->CensuradorAtt ? ropa->CensuradorAtt->GetComponent<Renderer>() : nullptr;
  ASSERT_NE(censor, nullptr);
  const struct {
    const char* name;
    bool panial, desnudo;
    bool panialVisible, censurado;
  } cases[] = {
      {"diaper only (changing table)", true, false, true, false},
      {"undressed (bath)", false, true, false, true},
      {"dressed, nothing remembered: the diaper shows", false, false, true, false},
  };
  for (bool volando : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (volando ? ", flying" : ", placed"));
      auto room = Room(Pos::Sentado);
      room->panial = c.panial;
      room->Desnudo = c.desnudo;
      if (volando) {
        bebe->SalirDeEscenario(marcador, room);
        Run(2.2);
        ASSERT_FALSE(bebe->transicion);
      } else {
        Place(room);
      }
      EXPECT_EQ(panial->mesh1Att->activeSelf(), c.panialVisible);
      EXPECT_EQ(censor->enabled(), c.censurado);
    }
  }
}

TEST_F(MovementTest, AFlightRisesOverTheMidpointLandsOnTheMarkerAndIgnoresASecondSwitch) {
  Place(Room(Pos::Tumbado));
  const glm::vec3 salida{500, 0, 20};
  bebe->transform().SetPosition(salida);
  auto banio = Room(Pos::MedioAcuatico, 40);
  bebe->SalirDeEscenario(marcador, banio);
  EXPECT_TRUE(bebe->transicion);
  EXPECT_EQ(bebe->EscenarioDeDestino, banio);
  EXPECT_TRUE(cuerpo->IsTriggerSet("Volando"));
  EXPECT_TRUE(cara->IsTriggerSet("Volando"));
  EXPECT_FALSE(cuerpo->GetBool("Tumbado"));
  EXPECT_FALSE(cara->GetBool("Tumbado"));

  // A second request during the flight changes nothing.
  Run(0.5);
  auto otra = Room(Pos::DePie);
  bebe->SalirDeEscenario(marcador, otra);
  EXPECT_EQ(bebe->EscenarioDeDestino, banio);

  Run(0.52);  // past the apex: 30 above the midpoint
  const glm::vec3 apice = (salida + kMarcador) * 0.5f + glm::vec3(0, 30, 0);
  EXPECT_LT(glm::distance(Pos3(), apice), 0.6f);
  EXPECT_TRUE(bebe->transicion);
  EXPECT_FALSE(cuerpo->IsTriggerSet("Volando"));
  EXPECT_TRUE(cuerpo->GetBool("MedioAcuatico"));
  EXPECT_TRUE(cara->GetBool("MedioAcuatico"));

  Run(1.1);
  EXPECT_FALSE(bebe->transicion);
  EXPECT_LT(glm::distance(Pos3(), kMarcador), 1e-3f);
  EXPECT_LT(AnguloEntre(Yaw(), kYawMarcador + 90), 0.01f);
  EXPECT_EQ(bebe->Estado, Bebe::state::standby);
  EXPECT_EQ(bebe->SubEstado, Bebe::Substate::none);

  // No provider answers in a room that does not crawl: the baby stays, the request is retried.
  Run(10);
  EXPECT_LT(glm::distance(Pos3(), kMarcador), 1e-3f);
  EXPECT_FALSE(bebe->WaypointFixed);
  EXPECT_EQ(PendingWaypointRequests(), 1u);
}

TEST_F(MovementTest, ABusyBabyDoesNotLeaveTheRoom) {
  auto cuna = Room(Pos::Tumbado);
  Place(cuna);
  bebe->Estado = Bebe::state::ejecutando;
  bebe->SalirDeEscenario(marcador, Room(Pos::Sentado));
  EXPECT_FALSE(bebe->transicion);
  EXPECT_EQ(bebe->EscenarioDeDestino, cuna);
}

// The room switch must never lock: an arrival left over from the garden, a touch on the baby or
// a command ending during the flight would each cancel the landing and leave `transicion` set.
TEST_F(MovementTest, LeavingTheGardenMidWalkStillLandsAndRoamsAgain) {
  const struct {
    const char* name;
    int queHacer;
  } cases[] = {{"arrived at a waypoint when leaving", 0}, {"a finger on the baby in flight", 1},
               {"a command ends in flight", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Place(Room(Pos::Gateando));
    Run(3);
    bebe->WaypointFixed = true;
    bebe->arrived = true;
    bebe->arrivalTime = Time::time();
    bebe->SalirDeEscenario(marcador, Room(Pos::Gateando));
    EXPECT_FALSE(bebe->WaypointFixed);
    EXPECT_FALSE(bebe->arrived);
    for (int i = 0; i < 60; ++i) {
      if (c.queHacer == 1) Finger(OnScreen(Pos3() + glm::vec3(0, 3, 0)), i % 2 ? TouchPhase::Moved : TouchPhase::Began);
      else Frames(1);
      if (c.queHacer == 2 && i == 55) bebe->PonerEnStandby();
      if (c.queHacer == 0 && i == 55) {
        bebe->WaypointFixed = true;
        bebe->arrived = true;
      }
    }
    NoFinger();
    EXPECT_FALSE(bebe->moviendo);
    Run(1.0);
    EXPECT_FALSE(bebe->transicion);
    EXPECT_LT(glm::distance(Pos3(), kMarcador), 1e-3f);
    EXPECT_EQ(bebe->SubEstado, Bebe::Substate::pululando);
    Run(0.6);  // the first waypoint, 1.5 s after the landing started
    EXPECT_TRUE(bebe->WaypointFixed);
    EXPECT_EQ(PendingWaypointRequests(), 1u);
    bebe->CancelInvoke();
  }
}

TEST_F(MovementTest, AtMostOneWaypointRequestIsPending) {
  Place(Room(Pos::Gateando));
  EXPECT_EQ(PendingWaypointRequests(), 1u);
  // Commands ending in a crawling room each ask for a waypoint at once.
  for (int i = 0; i < 5; ++i) bebe->PonerEnStandby();
  EXPECT_EQ(PendingWaypointRequests(), 1u);
  // Without a provider every request fails and is retried: still one.
  g->scene().DestroyImmediate(&proveedor->gameObject());
  Tween::Cancel(bebe->gameObject());  // the walk to the last waypoint found
  for (int i = 0; i < 5; ++i) bebe->GetNextWP();
  EXPECT_FALSE(bebe->WaypointFixed);
  EXPECT_EQ(PendingWaypointRequests(), 1u);
  const glm::vec3 quieto = Pos3();
  Run(12);
  EXPECT_EQ(PendingWaypointRequests(), 1u);
  EXPECT_LT(glm::distance(Pos3(), quieto), 1e-4f);
}

TEST_F(MovementTest, InTheGardenTheBabyRoamsForAnHourInsideTheAreaWithOneRequestPending) {
  Place(Room(Pos::Gateando));
  const glm::vec3 centro = proveedor->transform().position();
  int llegadas = 0;
  bool antes = false;
  float maxVelocidad = 0;
  for (int i = 0; i < 36000; ++i) {  // an hour at 0.1 s a frame
    g->scene().Frame(0.1f);
    ASSERT_EQ(PendingWaypointRequests(), 1u) << "at " << i * 0.1f << " s";
    const glm::vec3 p = Pos3();
    ASSERT_LE(std::abs(p.x - centro.x), kArea.x / 2 + 1e-3f) << "at " << i * 0.1f << " s";
    ASSERT_LE(std::abs(p.z - centro.z), kArea.z / 2 + 1e-3f) << "at " << i * 0.1f << " s";
    ASSERT_NEAR(p.y, kSuelo, 2e-3f);
    if (bebe->arrived && !antes) ++llegadas;
    antes = bebe->arrived;
    maxVelocidad = std::max(maxVelocidad, cuerpo->GetFloat("Velocidad"));
  }
  // About one waypoint every 8 s: turning, then walking.
  EXPECT_GT(llegadas, 200);
  EXPECT_GT(maxVelocidad, 0.0f);
  EXPECT_EQ(bebe->SubEstado, Bebe::Substate::pululando);
}

TEST_F(MovementTest, TheCrawlFeedsTwiceTheFrameDistanceAndTheTurnToTheBody) {
  Place(Room(Pos::Gateando));
  bebe->CancelInvoke();
  Tween::Cancel(bebe->gameObject());
  Frames(1);
  bebe->transform().SetPosition(Pos3() + glm::vec3(0.05f, 0, 0));
  Frames(1);
  EXPECT_NEAR(cuerpo->GetFloat("Velocidad"), 0.1f, 1e-4f);
  // A small turn across the 0/360 seam is a small turn.
  const glm::vec3 e = bebe->transform().eulerAngles();
  bebe->transform().SetEulerAngles({e.x, 359, e.z});
  Frames(1);
  bebe->transform().SetEulerAngles({e.x, 1, e.z});
  Frames(1);
  EXPECT_NEAR(cuerpo->GetFloat("VelocidadRotacion"), 0.006f * 2, 1e-4f);
}

TEST_F(MovementTest, AWaypointTurnsTheBabyFirstThenWalksThere) {
  Place(Room(Pos::Gateando));
  ASSERT_TRUE(bebe->WaypointFixed);
  const glm::vec3 wp = bebe->currentWp;
  const glm::vec3 hacia = wp - kMarcador;
  ASSERT_GT(glm::length(hacia), 3.0f) << "a waypoint within reach of the marker: pick another seed";
  EXPECT_NEAR(wp.y, kSuelo, 2e-3f);
  EXPECT_TRUE(cuerpo->GetBool("rotando"));
  Run(1.9);
  EXPECT_LT(glm::distance(Pos3(), kMarcador), 1e-3f);  // turning on the spot
  Run(0.2);
  EXPECT_FALSE(cuerpo->GetBool("rotando"));
  EXPECT_LT(AnguloEntre(Yaw(), glm::degrees(std::atan2(hacia.x, hacia.z))), 0.5f);
  bool llego = false;
  for (int i = 0; i < 300 && !llego; ++i) {
    Frames(1);
    llego = glm::distance(Pos3(), wp) < Bebe::kRadioLlegada;
  }
  EXPECT_TRUE(llego);
  Frames(2);  // the next waypoint on the frame after arriving
  EXPECT_NE(bebe->currentWp, wp);
  EXPECT_FALSE(bebe->arrived);
}

TEST_F(MovementTest, TheProviderChasesAThrownToyAndFailsWithoutGround) {
  glm::vec3 wp;
  // Roaming: inside the area, on the floor.
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(WaypointManager::GetWaypoint(wp));
    EXPECT_LE(std::abs(wp.x - kMarcador.x), kArea.x / 2);
    EXPECT_LE(std::abs(wp.z - kMarcador.z), kArea.z / 2);
    EXPECT_NEAR(wp.y, kSuelo, 2e-3f);
  }
  // A toy on the move is chased, at floor level under it; a resting one is not.
  GameObject& juguete = g->scene().CreateObject("pelota");
  auto* toy = juguete.AddComponent<ObjetoArrastrable>();
  juguete.transform().SetPosition(kMarcador + glm::vec3(-7, 4, 9));
  toy->Velocidad = {0, 0, 0.01f};
  ASSERT_TRUE(WaypointManager::GetWaypoint(wp));
  EXPECT_GT(glm::distance(wp, kMarcador + glm::vec3(-7, kSuelo, 9)), 1e-3f);
  toy->Velocidad = {0.5f, 0, 0};
  ASSERT_TRUE(WaypointManager::GetWaypoint(wp));
  EXPECT_LT(glm::distance(wp, kMarcador + glm::vec3(-7, kSuelo, 9)), 2e-3f);
  // Over no ground the toy is not chased, and no ground under the area fails the request.
  juguete.transform().SetPosition({-900, 0, 0});
  proveedor->transform().SetPosition({-900, 20, 0});
  EXPECT_FALSE(WaypointManager::GetWaypoint(wp));
  EXPECT_EQ(wp, glm::vec3(0.0f));
  g->scene().DestroyImmediate(&proveedor->gameObject());
  EXPECT_FALSE(WaypointManager::GetWaypoint(wp));
}

TEST_F(MovementTest, ADraggedBabyFollowsTheFingerAndIsPutDownOnTheFloor) {
  Place(Room(Pos::Gateando));
  Log::Capture log;
  const glm::vec3 hasta = kMarcador + glm::vec3(8, kSuperficie, 6);
  PickAndDragTo(hasta);
  EXPECT_TRUE(log.Contains("pick:"));
  EXPECT_TRUE(bebe->moviendo);
  EXPECT_EQ(bebe->SubEstado, Bebe::Substate::moviendo);
  EXPECT_TRUE(cuerpo->IsTriggerSet("arrastrado"));
  EXPECT_EQ(PendingWaypointRequests(), 0u);  // the roaming stopped
  EXPECT_LT(glm::distance(Pos3(), hasta), 0.05f);
  EXPECT_EQ(cuerpo->GetFloat("Velocidad"), 0.0f);

  // A command that ends meanwhile leaves the drag alone.
  bebe->PonerEnStandby();
  EXPECT_TRUE(bebe->moviendo);
  EXPECT_EQ(bebe->SubEstado, Bebe::Substate::moviendo);
  Finger(OnScreen(hasta), TouchPhase::Moved);
  EXPECT_LT(glm::distance(Pos3(), hasta), 0.05f);

  Finger(OnScreen(hasta), TouchPhase::Ended);
  EXPECT_FALSE(bebe->moviendo);
  EXPECT_TRUE(cuerpo->IsTriggerSet("activado"));
  NoFinger();
  Run(0.55);
  EXPECT_NEAR(Pos3().y, kSuelo + 0.02f, 2e-3f);  // the floor's collision margin
  EXPECT_NEAR(Pos3().x, hasta.x, 0.05f);
  EXPECT_NEAR(Pos3().z, hasta.z, 0.05f);
  EXPECT_EQ(bebe->SubEstado, Bebe::Substate::pululando);
  EXPECT_TRUE(bebe->WaypointFixed);
  EXPECT_EQ(PendingWaypointRequests(), 1u);
}

// A tap on a panel lying over the baby is the panel's: the baby stays where it crawls.
TEST_F(MovementTest, ATouchOnTheInterfaceOverTheBabyPicksNothing) {
  Place(Room(Pos::Gateando));
  GameObject& lienzo = g->scene().CreateObject("lienzo de prueba");
  lienzo.AddComponent<Canvas>();
  GameObject& panel = g->scene().CreateObject("panel de prueba", &lienzo.transform());
  RectTransform* rt = EnsureRectTransform(panel);
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  panel.AddComponent<Image>();
  const glm::vec2 bebeEnPantalla = OnScreen(Pos3() + glm::vec3(0, 3, 0));
  Frames(1);
  ASSERT_TRUE(EventSystem::current()->IsPointerOverUI(bebeEnPantalla));
  Finger(bebeEnPantalla, TouchPhase::Began);
  EXPECT_FALSE(bebe->moviendo);
  EXPECT_EQ(bebe->SubEstado, Bebe::Substate::pululando);
  panel.SetActive(false);
  Finger(bebeEnPantalla, TouchPhase::Began);
  EXPECT_TRUE(bebe->moviendo);
}

TEST_F(MovementTest, ABabyLetGoOverNoGroundStaysToBePickedAgain) {
  Place(Room(Pos::Gateando));
  // The drag surface reaches past the floor here.
  Caja(*sala, "borde", kCapaArrastre, kMarcador + glm::vec3(0, kSuperficie - 0.1f, -70), {80, 0.2f, 40});
  const glm::vec3 hasta = kMarcador + glm::vec3(0, kSuperficie, -60);
  PickAndDragTo(hasta, 120);
  ASSERT_LT(glm::distance(Pos3(), hasta), 0.05f);
  Finger(OnScreen(hasta), TouchPhase::Ended);
  NoFinger();
  Run(2);
  EXPECT_FALSE(bebe->moviendo);
  EXPECT_EQ(bebe->SubEstado, Bebe::Substate::moviendo);
  EXPECT_LT(glm::distance(Pos3(), hasta), 0.05f);
  EXPECT_EQ(PendingWaypointRequests(), 0u);
  Finger(OnScreen(Pos3() + glm::vec3(0, 3, 0)), TouchPhase::Began);
  EXPECT_TRUE(bebe->moviendo);
}

// A room switch while the finger still holds the baby lets it go: it flies and lands, and a toy
// can be picked in the next room (a baby left `moviendo` would block every drag for good).
TEST_F(MovementTest, LeavingWhileHeldLetsTheBabyGo) {
  Place(Room(Pos::Gateando));
  PickAndDragTo(kMarcador + glm::vec3(5, kSuperficie, 5));
  ASSERT_TRUE(bebe->moviendo);
  bebe->SalirDeEscenario(marcador, Room(Pos::Sentado));
  EXPECT_FALSE(bebe->moviendo);
  EXPECT_TRUE(bebe->transicion);
  NoFinger();
  Run(2.2);
  EXPECT_FALSE(bebe->transicion);
  EXPECT_LT(glm::distance(Pos3(), kMarcador), 1e-3f);
  GameObject& pelota = g->scene().CreateObject("pelota");
  auto* toy = pelota.AddComponent<ObjetoArrastrable>();
  toy->EmpiezaAmover();
  EXPECT_TRUE(toy->moviendo);
}

TEST_F(MovementTest, OnlyOneThingIsDraggedAtATime) {
  Place(Room(Pos::Gateando));
  GameObject& perro = g->scene().CreateObject("perro");
  auto* mascota = perro.AddComponent<MascotaArrastrable>();
  mascota->moviendo = true;
  bebe->EmpiezaAmover();
  EXPECT_FALSE(bebe->moviendo);
  EXPECT_EQ(bebe->SubEstado, Bebe::Substate::pululando);
  mascota->moviendo = false;
  GameObject& pelota = g->scene().CreateObject("pelota");
  auto* toy = pelota.AddComponent<ObjetoArrastrable>();
  toy->moviendo = true;
  bebe->EmpiezaAmover();
  EXPECT_FALSE(bebe->moviendo);
  toy->moviendo = false;
  bebe->EmpiezaAmover();
  EXPECT_TRUE(bebe->moviendo);
  // And while the baby is held, neither a toy nor a pet is picked.
  toy->EmpiezaAmover();
  mascota->EmpiezaAmover();
  EXPECT_FALSE(toy->moviendo);
  EXPECT_FALSE(mascota->moviendo);
}

}  // namespace
}  // namespace mimbelu
