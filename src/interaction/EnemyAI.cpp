/*
 * Runs a pet as a two-mood state machine driven by timers and by the frame. Two delayed calls, by
 * name, pick the mood and the waypoint, and each one schedules its own successor. Update acts on
 * the current mood: it tests arrival or the trigger volumes, pushes through CharacterMotor and
 * sets the animator's parameters. FixedUpdate damps and turns the body and, while roaming, adds a
 * direct step towards the waypoint. Awake gathers the components both depend on, and the steps
 * tolerate missing ones.
 */
#include "interaction/EnemyAI.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "baby/Bebe.h"
#include "baby/WaypointManager.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/CharacterMotor.h"
#include "interaction/TriggerParent.h"

namespace mimbelu {

MIMBELU_REFLECT(EnemyAI) {
  using E = EnemyAI;
  r.Field("Id", &E::Id);
  r.Field("IdsAPerseguir", &E::IdsAPerseguir);
  r.Field("EstadoMascota", &E::EstadoMascota);
  r.Field("speed", &E::speed);
  r.Field("delay", &E::delay);
  r.Field("currentWp", &E::currentWp);
  r.Field("WaypointFixed", &E::WaypointFixed);
  r.Field("arrivalTime", &E::arrivalTime);
  r.Field("arrived", &E::arrived);
  r.Field("RangoEstadoMin", &E::RangoEstadoMin);
  r.Field("RangoEstadoMax", &E::RangoEstadoMax);
  r.Field("acceleration", &E::acceleration);
  r.Field("deceleration", &E::deceleration);
  r.Field("rotateSpeed", &E::rotateSpeed);
  r.Field("speedLimit", &E::speedLimit);
  r.Field("bounceForce", &E::bounceForce);
  r.Field("bounceSound", &E::bounceSound);
  r.Field("pushForce", &E::pushForce);
  r.Field("pushHeight", &E::pushHeight);
  r.Field("attackDmg", &E::attackDmg);
  r.Field("chase", &E::chase);
  r.Field("ignoreY", &E::ignoreY);
  r.Field("chaseStopDistance", &E::chaseStopDistance);
  r.Field("sightBounds", &E::sightBounds);
  r.Field("attackBounds", &E::attackBounds);
  r.Field("animatorController", &E::animatorController);
  r.Field("sightTrigger", &E::sightTrigger);
  r.Field("attackTrigger", &E::attackTrigger);
  r.Field("characterMotor", &E::characterMotor);
  r.Field("rigid", &E::rigid);
  r.Field("mover", &E::mover);
  r.Field("jugadas", &E::jugadas);
  r.Field("jugadasConBebe", &E::jugadasConBebe);
  r.Method("CambioEstado", &E::CambioEstado);
  r.Method("GetNextWP", &E::GetNextWP);
  r.Method("BouncedOn", &E::BouncedOn);
}

void EnemyAI::Awake() {
  if (!characterMotor) characterMotor = GetComponent<CharacterMotor>();
  if (!rigid) rigid = GetComponent<Rigidbody>();
  if (!animatorController) animatorController = GetComponent<Animator>();
  // The pets have no damage component: nothing here reads one.
  if (tag() != "Enemy") {
    gameObject().tag = "Enemy";
    Log::Warning("'EnemyAI' script attached to object without 'Enemy' tag, it has been assign automatically", this);
  }
  // The bounds objects decide the triggers: when one is set, its lookup overwrites the reflected
  // trigger field, even with null. The steps check for null, so a pet without sight or reach still
  // roams.
  if (sightBounds) {
    sightTrigger = sightBounds->GetComponent<TriggerParent>();
    if (!sightTrigger) Log::Error("'TriggerParent' script needs attaching to enemy 'SightBounds'", this);
  } else {
    Log::Warning("Assign a trigger with 'TriggerParent' script attached, to 'SightBounds' or enemy will not be able to see", this);
  }
  if (attackBounds) {
    attackTrigger = attackBounds->GetComponent<TriggerParent>();
    if (!attackTrigger) Log::Error("'TriggerParent' script needs attaching to enemy 'attackBounds'", this);
  } else {
    Log::Warning("Assign a trigger with 'TriggerParent' script attached, to 'AttackBounds' or enemy will not be able to attack", this);
  }
  // Gives the pet a waypoint at once instead of leaving it idle until the first delayed request.
  // The 15 to 20 second request this schedules is then replaced by the shorter one below.
  GetNextWP();
  // The second request of the creation replaces the first one's: one chain per pet, always.
  PideWaypointEn(static_cast<float>(Random::Range(2, 5)));
}

void EnemyAI::Start() {
  // Drops a mood change that may already be pending, for instance from a CambioEstado called
  // before Start, so that two chains never run side by side.
  CancelInvoke("CambioEstado");
  Invoke("CambioEstado", EsperaCambio());
}

float EnemyAI::EsperaCambio() const { return Random::Range(RangoEstadoMin, RangoEstadoMax); }

void EnemyAI::CambioEstado() {
  if (Random::Range(0, 100) >= 50) {
    // PasoBusqueda is what keeps this flag up to date, and it doesn't run while roaming. Without
    // the reset, a pet that was playing when the mood changed would keep its interacting pose as
    // it walks.
    if (animatorController) animatorController->SetBool("interactuando", false);
    EstadoMascota = type::Pululando;
  } else {
    EstadoMascota = type::BuscandoBebe;
  }
  // Called by hand as well as by its own chain: the chain stays one.
  CancelInvoke("CambioEstado");
  Invoke("CambioEstado", EsperaCambio());
}

void EnemyAI::PideWaypointEn(float segundos) {
  CancelInvoke("GetNextWP");
  Invoke("GetNextWP", segundos);
}

void EnemyAI::GetNextWP() {
  // The call fills currentWp and reports whether a waypoint was available. The next request is
  // scheduled either way, so a failure is retried 15 to 20 seconds later.
  WaypointFixed = WaypointManager::GetWaypoint(currentWp);
  PideWaypointEn(static_cast<float>(Random::Range(15, 20)));
}

void EnemyAI::Update() {
  Animator* anim = animatorController.Get();
  // False during the two nail-pole states, which holds back the chase in PasoBusqueda and the
  // direct step in FixedUpdate. Without an animator the pet is always free to move.
  mover = !(anim && (anim->IsInState("A_nail_pole_end") || anim->IsInState("A_nail_pole_idle")));
  if (EstadoMascota == type::Pululando) PasoWaypoint();
  else if (EstadoMascota == type::BuscandoBebe) PasoBusqueda();
  if (anim) {
    // The motor's body comes first because that is the one being pushed; the pet's own reference
    // is the fallback.
    const Rigidbody* cuerpo = characterMotor && characterMotor->rigid ? characterMotor->rigid.Get() : rigid.Get();
    anim->SetFloat("Velocity", cuerpo ? glm::length(cuerpo->velocity()) : 0.0f);
  }
}

void EnemyAI::PasoWaypoint() {
  if (!WaypointFixed) return;
  if (arrived) {
    // The rest is measured from the moment of arrival: reached at 10 s with a delay of 2, the pet
    // asks for its next waypoint in the first frame after 12 s. That request also restarts the 15
    // to 20 second timer.
    if (Time::time() > arrivalTime + delay) {
      GetNextWP();
      arrived = false;
    }
  } else if (glm::distance(transform().position(), currentWp) < kDistanciaLlegada) {
    arrivalTime = Time::time();
    arrived = true;
  }
  // Checked again because the GetNextWP above may have failed in this very frame, and currentWp
  // must not be walked to then.
  if (!WaypointFixed) return;
  Animator* anim = animatorController.Get();
  if (!arrived) {
    // This push works alongside the direct step in FixedUpdate, which reads the same arrived and
    // WaypointFixed, so both stop together at the waypoint.
    if (characterMotor) characterMotor->MoveTo(currentWp, acceleration, kParadaWaypoint, ignoreY);
    if (anim) anim->SetBool("Moving", true);
  } else if (anim) {
    anim->SetBool("Moving", false);
  }
}

void EnemyAI::PasoBusqueda() {
  Animator* anim = animatorController.Get();
  if (mover) {
    TriggerParent* vista = sightTrigger.Get();
    GameObject* objetivo = vista ? vista->hitObject.Get() : nullptr;
    // Colliding alone isn't enough: the object seen may be gone or inactive by now, so it is
    // checked before its position is used.
    if (vista && vista->colliding && chase && objetivo && objetivo->activeInHierarchy()) {
      if (characterMotor) characterMotor->MoveTo(objetivo->transform().position(), acceleration, chaseStopDistance, ignoreY);
      if (anim) anim->SetBool("Moving", true);
    } else if (anim) {
      anim->SetBool("Moving", false);
    }
  }
  TriggerParent* alcance = attackTrigger.Get();
  // Collided starts a play and counts it; colliding only holds the interacting pose. The pose flag
  // is updated just in frames that start no play. This part runs even while mover is false, so a
  // pet at its post can still play.
  if (alcance && alcance->collided) {
    ++jugadas;
    // The search goes up through the parents because the collider that was hit may belong to a
    // child of the baby.
    if (const GameObject* con = alcance->hitObject.Get(); con && con->GetComponentInParent<Bebe>()) ++jugadasConBebe;
    if (anim) anim->SetTrigger("interactua");
  } else if (anim) {
    anim->SetBool("interactuando", alcance && alcance->colliding);
  }
}

void EnemyAI::FixedUpdate() {
  // A kinematic body is being placed by someone else (hung on the pointer, dragged, settling
  // onto the ground): stepping it too would undo the placing.
  if (!rigid || rigid->isKinematic) return;
  if (EstadoMascota == type::Pululando && !arrived && WaypointFixed && mover) {
    // The Transform, not the body: a pose just set by code (the landing's last step) is there.
    const glm::vec3 desde = transform().position();
    // Normalised below, so the step has a fixed length: with speed 2 and a 0.02 s step the body
    // advances 0.04 units, whether the waypoint is 4 or 40 units away.
    const glm::vec3 d = currentWp - desde;
    const float largo = glm::length(d);
    // Standing right on the waypoint there is no direction to step in.
    if (largo > 1e-5f && std::isfinite(largo)) rigid->MovePosition(desde + d / largo * speed * Time::deltaTime());
  }
  if (!characterMotor) return;
  // Runs in either mood and also while resting, since this is what bleeds off the speed that
  // MoveTo adds in Update. The turn comes after it and follows the body's actual velocity, so the
  // pet faces where it moves, not where its target is.
  characterMotor->ManageSpeed(deceleration, speedLimit, ignoreY);
  characterMotor->RotateToVelocity(rotateSpeed, ignoreY);
}

}  // namespace mimbelu
