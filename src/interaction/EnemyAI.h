#pragma once
// EnemyAI: a pet's own behaviour. It changes mood every 5 to 15 seconds (an even draw between
// roaming and seeking the baby); roaming it walks between the room's waypoints (the same
// provider the crawling baby asks, so a thrown toy draws it too), seeking it goes for what its
// sight volume sees and plays with what enters its reach.
//
//   pet.AddComponent<EnemyAI>()  with `sightBounds`/`attackBounds` set to children that carry a
//   trigger collider and a TriggerParent, on an object with a Rigidbody and a CharacterMotor.
//
// While the pet is carried or dragged (MascotaArrastrable) this component is off; its delayed
// mood changes and waypoint requests go on. Each pet keeps exactly one waypoint request pending.
#include <memory>
#include <string>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Animator;
class AudioClip;
class CharacterMotor;
class Rigidbody;
class TriggerParent;

class EnemyAI : public Component {
  MIMBELU_COMPONENT(EnemyAI, Component)

  // The pet's moods; only the first two have a behaviour.
  enum class type { Pululando = 0, BuscandoBebe = 1, PersiguiendoId = 2, Comiendo = 3, BuscandoOtrasMascotas = 4, Descansando = 5 };

  static constexpr float kDistanciaLlegada = 3.0f;  // a waypoint this near is reached
  static constexpr float kParadaWaypoint = 0.1f;

  std::string Id, IdsAPerseguir;  // no behaviour reads them
  type EstadoMascota = type::Pululando;
  float speed = 0.0f;             // direct roaming step, units per second
  float delay = 0.0f;             // rest at a reached waypoint, seconds
  glm::vec3 currentWp{0.0f};
  bool WaypointFixed = false;     // the last waypoint request succeeded
  float arrivalTime = 0.0f;
  bool arrived = false;
  float RangoEstadoMin = 5.0f, RangoEstadoMax = 15.0f;
  float acceleration = 35.0f;
  float deceleration = 8.0f;
  float rotateSpeed = 0.7f;
  float speedLimit = 10.0f;
  glm::vec3 bounceForce{0.0f, 13.0f, 0.0f};  // no behaviour reads these five
  std::shared_ptr<AudioClip> bounceSound;
  float pushForce = 10.0f, pushHeight = 7.0f;
  int attackDmg = 1;
  bool chase = true;
  bool ignoreY = true;
  float chaseStopDistance = 0.7f;
  Ref<GameObject> sightBounds, attackBounds;
  Ref<Animator> animatorController;
  Ref<TriggerParent> sightTrigger, attackTrigger;  // found at creation
  Ref<CharacterMotor> characterMotor;
  Ref<Rigidbody> rigid;
  bool mover = true;  // false while a scratching-post state plays
  int jugadas = 0;         // plays begun (the reach saw something that counts) since creation
  int jugadasConBebe = 0;  // those begun with the baby

  void CambioEstado();
  void GetNextWP();
  void BouncedOn() {}

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

private:
  void PasoWaypoint();
  void PasoBusqueda();
  // Delayed by name, always replacing the request pending (one chain per pet).
  void PideWaypointEn(float segundos);
  float EsperaCambio() const;
};

}  // namespace mimbelu
