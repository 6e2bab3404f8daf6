// The baby's movement: the flight between rooms, the placement at start, the room's pose and
// dressing, and in a crawling room the roaming between waypoints and the drag by a finger.
#include <array>
#include <cmath>

#include "baby/Bebe.h"
#include "baby/ClothsManager.h"
#include "baby/WaypointManager.h"
#include "catalogue/EscenarioBaseItem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "interaction/Arrastre.h"
#include "interaction/UserManager.h"

namespace mimbelu {

namespace {

using Pos = EscenarioBaseItem::Posicion;

struct Postura {
  const char* bool_;
  const char* estado;
};
// By `posicion`: the bool on both controllers and the state played when placed without flying.
constexpr std::array<Postura, 6> kPosturas = {{
    {"Tumbado", "ESTADO TUMBADO"},
    {"SemiSentado", "ESTADO HOSPITAL"},
    {"Sentado", "ESTADO SENTADO"},
    {"MedioAcuatico", "ESTADO BAÑERA"},
    {"DePie", "ESTADO SUELO"},
    {"gateando", "ESTADO GATEANDO"},
}};

constexpr float kSegundosHastaPrimerWP = 1.5f;
constexpr float kSobreElSuelo = 0.02f;
constexpr float kSegundosAterrizaje = 0.5f;
constexpr float kFactorVelocidad = 2.0f;
constexpr float kFactorGiro = 0.006f;

const Postura* PosturaDe(const EscenarioBaseItem& room) {
  const int p = static_cast<int>(room.posicion);
  return p >= 0 && p < static_cast<int>(kPosturas.size()) ? &kPosturas[p] : nullptr;
}

// Where the marker puts the baby: its place and yaw in the room, whose object rests at the origin.
glm::vec3 PosicionDeMarcador(const Transform& marcador) { return marcador.localPosition; }
float YawDeMarcador(const Transform& marcador) { return marcador.localEulerAngles().y + 90.0f; }

}  // namespace

// ---- rooms ---------------------------------------------------------------------------------

void Bebe::VisteParaEscenario(const EscenarioBaseItem& room) {
  if (ClothsManagerAtt) ClothsManagerAtt->VisteParaEscenario(&room);
}

void Bebe::QuitaPosturas() {
  for (Animator* a : {BebeAnimator2.Get(), CaraAnimator.Get()}) {
    if (!a) continue;
    for (const Postura& p : kPosturas) a->SetBool(p.bool_, false);
  }
}

bool Bebe::PonPostura(const EscenarioBaseItem& room, bool reproducirEstado) {
  const Postura* postura = PosturaDe(room);
  if (!postura) return false;
  for (Animator* a : {BebeAnimator2.Get(), CaraAnimator.Get()}) {
    if (!a) continue;
    a->SetBool(postura->bool_, true);
    if (reproducirEstado) a->Play(postura->estado, 0);
  }
  return true;
}

void Bebe::TopeVerticalACamara(const EscenarioBaseItem& room) {
  // The orbit camera is reached by name, as the pointer controller does: the baby does not
  // depend on the camera's code.
  if (!camaraprincipal) return;
  Component* orbita = camaraprincipal->GetComponent("OrbitCamera3");
  if (!orbita) return;
  const FieldInfo* f = orbita->GetClass().FindField("AnguloTopeVerticalBajo");
  if (!f) return;
  if (!f->fromValue(*orbita, Value{static_cast<float>(room.TopeVertical)}))
    f->fromValue(*orbita, Value{static_cast<int>(room.TopeVertical)});
}

void Bebe::CancelaMovimientos() {
  Tween::Cancel(gameObject());
  CancelInvoke();
}

void Bebe::SalirDeEscenario(Transform* hacia, std::shared_ptr<EscenarioBaseItem> SiguienteEscenario) {
  if (transicion || Estado != state::standby) return;
  if (!hacia || !SiguienteEscenario) {
    Log::Warning("Bebe: a room switch without a room or a landing marker is ignored", this);
    return;
  }
  CancelaMovimientos();
  SubEstado = Substate::none;
  // The next room starts with no waypoint: an old one would be "reached" on landing.
  WaypointFixed = false;
  arrived = false;
  // A baby still held by the finger is let go: it flies, and nothing else may be picked while
  // it counts as dragged.
  if (moviendo) {
    moviendo = false;
    velocity = glm::vec3(0.0f);
    if (BebeAnimator2) BebeAnimator2->ResetTrigger("arrastrado");
  }
  QuitaPosturas();
  AnimatorTirgger("Volando");
  UserManager* um = UserManagerAtt ? UserManagerAtt->GetComponent<UserManager>() : nullptr;
  if (!um) um = UserManager::instance;
  if (um) um->LiberaItem();

  EscenarioDeDestino = std::move(SiguienteEscenario);
  destino = hacia;
  posicionDestino_ = PosicionDeMarcador(*hacia);
  yawDestino_ = YawDeMarcador(*hacia);
  transicion = true;
  const glm::vec3 apice = (transform().position() + posicionDestino_) * 0.5f + glm::vec3(0, kAlturaVuelo, 0);
  Tween::Move(gameObject(), apice, kSegundosVuelo).Ease(Ease::InOutSine).OnComplete([this] { EntrarEnEscenario(); });
}

void Bebe::EntrarEnEscenario() {
  if (SceneManagerAtt)
    for (const auto& c : SceneManagerAtt->components())
      if (c->IsAlive() && CallMethod(*c, "bombillaON", {})) break;
  transicion = true;
  if (!EscenarioDeDestino) {
    // Nothing to land in (the call came by name without a flight): stay in the air no longer.
    transicion = false;
    return;
  }
  const EscenarioBaseItem& room = *EscenarioDeDestino;
  VisteParaEscenario(room);
  CancelaMovimientos();
  // The marker may have gone with a room set unloaded during the flight; its place was kept.
  if (destino) {
    posicionDestino_ = PosicionDeMarcador(*destino);
    yawDestino_ = YawDeMarcador(*destino);
  }
  Tween::Move(gameObject(), posicionDestino_, kSegundosVuelo).Ease(Ease::InOutSine).OnComplete([this] {
    myUpdateFunction();
  });
  Tween::RotateY(gameObject(), yawDestino_, kSegundosVuelo).Ease(Ease::InOutSine).OnComplete([this] {
    myUpdateFunction();
  });
  ProgramaGetNextWP(kSegundosHastaPrimerWP);
  for (Animator* a : {BebeAnimator2.Get(), CaraAnimator.Get()})
    if (a) a->ResetTrigger("Volando");
  TopeVerticalACamara(room);
  if (PonPostura(room, false)) {
    Estado = state::standby;
    SubEstado = room.posicion == Pos::Gateando ? Substate::pululando : Substate::none;
  }
}

void Bebe::ColocateEnEscenario(Transform* hacia, std::shared_ptr<EscenarioBaseItem> SiguienteEscenario) {
  if (!SiguienteEscenario) {
    Log::Warning("Bebe: placing the baby without a room is ignored", this);
    return;
  }
  // A set without its marker still dresses and poses the baby; it stays where it stands.
  if (!hacia) Log::Warning("Bebe: room \"" + SiguienteEscenario->id + "\" has no \"bebe position\"; the baby stays put", this);
  // Whatever ran for an earlier room (a walk, a pending waypoint) has no place in this one.
  CancelaMovimientos();
  WaypointFixed = false;
  arrived = false;
  EscenarioDeDestino = std::move(SiguienteEscenario);
  const EscenarioBaseItem& room = *EscenarioDeDestino;
  VisteParaEscenario(room);
  destino = hacia;
  if (hacia) {
    posicionDestino_ = PosicionDeMarcador(*hacia);
    yawDestino_ = YawDeMarcador(*hacia);
    transform().SetPosition(posicionDestino_);
    const glm::vec3 e = transform().eulerAngles();
    transform().SetEulerAngles({e.x, yawDestino_, e.z});
  }
  lastPosition = transform().position();
  rotationLast = transform().eulerAngles();
  TopeVerticalACamara(room);
  for (Animator* a : {BebeAnimator2.Get(), CaraAnimator.Get()})
    if (a) a->ResetTrigger("Volando");
  QuitaPosturas();
  if (!PonPostura(room, true)) return;
  Estado = state::standby;
  if (room.posicion == Pos::Gateando) {
    SubEstado = Substate::pululando;
    GetNextWP();
  } else {
    SubEstado = Substate::none;
  }
}

// ---- roaming -------------------------------------------------------------------------------

void Bebe::ProgramaGetNextWP(float segundos) {
  // One pending request at most: chains would pile up at every arrival otherwise.
  CancelInvoke("GetNextWP");
  Invoke("GetNextWP", segundos);
}

void Bebe::GetNextWP() {
  // A held baby walks nowhere; putting it down asks again.
  if (moviendo) return;
  // Only a crawling room roams: a provider left over from the room just left must not pull the
  // baby off its marker.
  const bool gateando = EscenarioDeDestino && EscenarioDeDestino->posicion == Pos::Gateando;
  if (!gateando || !WaypointManager::GetWaypoint(currentWp)) {
    ProgramaGetNextWP(static_cast<float>(Random::Range(1, 4)));
    WaypointFixed = false;
    return;
  }
  WaypointFixed = true;
  const glm::vec3 hacia = currentWp - transform().position();
  // Straight above or below (or on it): keep the heading.
  const float yaw = (std::abs(hacia.x) + std::abs(hacia.z)) > 1e-5f ? glm::degrees(std::atan2(hacia.x, hacia.z))
                                                                    : transform().eulerAngles().y;
  if (BebeAnimator2) BebeAnimator2->SetBool("rotando", true);
  rotationLast = transform().eulerAngles();
  Tween::RotateY(gameObject(), yaw, kSegundosGiro).Ease(Ease::InOutSine).OnComplete([this] {
    if (BebeAnimator2) BebeAnimator2->SetBool("rotando", false);
  });
  Tween::Move(gameObject(), currentWp, kSegundosPaseo).Ease(Ease::InOutSine).Delay(kSegundosGiro);
  ProgramaGetNextWP(static_cast<float>(Random::Range(30, 60)));
}

void Bebe::UpdateGateando() {
  // During a flight the baby can be neither picked nor "arrive": both would cancel the landing.
  if (!transicion) ComprobarCogerSoltar();
  if (SubEstado == Substate::pululando) {
    const glm::vec3 p = transform().position();
    const float speed = glm::length(p - lastPosition);
    lastPosition = p;
    if (BebeAnimator2) {
      BebeAnimator2->SetFloat("Velocidad", kFactorVelocidad * speed);
      BebeAnimator2->SetFloat("VelocidadRotacion", kFactorGiro * rotationDelta.y);
    }
    if (!transicion) UpdateWaypoint();
  } else if (SubEstado == Substate::moviendo) {
    if (BebeAnimator2) {
      BebeAnimator2->SetFloat("Velocidad", 0.0f);
      BebeAnimator2->SetFloat("VelocidadRotacion", 0.0f);
    }
  }
}

void Bebe::UpdateWaypoint() {
  if (!WaypointFixed) return;
  if (arrived) {
    if (Time::time() > arrivalTime + delay) {
      CancelaMovimientos();
      GetNextWP();
      arrived = false;
    }
  } else if (glm::distance(transform().position(), currentWp) < kRadioLlegada) {
    arrivalTime = Time::time();
    arrived = true;
  }
}

// ---- picked up by a finger -----------------------------------------------------------------

void Bebe::ComprobarCogerSoltar() {
  if (moviendo) {
    Arrastre::SigueAlDedo(gameObject(), velocity, smoothTime);
    if (Input::GetPointerUp()) Sueltalo();
  }
  if (!Arrastre::ToqueEmpieza()) return;
  Ray ray;
  if (!Arrastre::RayoDelToque(scene(), ray)) return;
  RaycastHit hit;
  if (!Physics::Raycast(ray, hit, Arrastre::kAlcanceCoger, LayerMask::Bit(LayerMask::NameToLayer("ColisionUsuario"))))
    return;
  Log::Message("pick:", this);
  EmpiezaAmover();
}

void Bebe::EmpiezaAmover() {
  if (Arrastre::AlgoSeArrastra(scene())) return;
  CancelaMovimientos();
  // The turn's completion was cancelled with it.
  if (BebeAnimator2) BebeAnimator2->SetBool("rotando", false);
  moviendo = true;
  velocity = glm::vec3(0.0f);
  SubEstado = Substate::moviendo;
  if (BebeAnimator2) {
    BebeAnimator2->ResetTrigger("activado");
    BebeAnimator2->SetTrigger("arrastrado");
  }
}

void Bebe::Sueltalo() {
  if (BebeAnimator2) {
    BebeAnimator2->ResetTrigger("arrastrado");
    BebeAnimator2->SetTrigger("activado");
  }
  moviendo = false;
  glm::vec3 suelo;
  // Without ground below the baby stays where it was let go, still `moviendo`, to be picked again.
  if (!Arrastre::SueloBajo(transform().position(), suelo)) return;
  Tween::MoveY(gameObject(), suelo.y + kSobreElSuelo, kSegundosAterrizaje).Ease(Ease::OutQuad).OnComplete([this] {
    Activar();
  });
}

void Bebe::Activar() {
  SubEstado = Substate::pululando;
  GetNextWP();
}

}  // namespace mimbelu
