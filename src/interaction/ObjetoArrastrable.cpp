#include "interaction/ObjetoArrastrable.h"

#include "engine/anim/Animator.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/Arrastre.h"

namespace mimbelu {

MIMBELU_REFLECT(ObjetoArrastrable) {
  using O = ObjetoArrastrable;
  r.Field("rb", &O::rb);
  r.Field("animatorController", &O::animatorController);
  r.Field("Velocidad", &O::Velocidad);
  r.Field("smoothTime", &O::smoothTime);
  r.Field("moviendo", &O::moviendo);
  r.Method("EmpiezaAmover", &O::EmpiezaAmover);
  r.Method("Sueltalo", &O::Sueltalo);
  r.Method("Activar", &O::Activar);
  r.Method("Borrar", &O::Borrar);
}

void ObjetoArrastrable::Awake() {
  // Dragged toys pass through the room's own collision.
  // (A project without either layer has no such rule; the log says which is missing.)
  if (Arrastre::MascaraDeCapa("Arrastrables") && Arrastre::MascaraDeCapa("ColisionEscenario"))
    Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Arrastrables"), LayerMask::NameToLayer("ColisionEscenario"));
  if (!rb) rb = GetComponent<Rigidbody>();
}

void ObjetoArrastrable::Start() { oldpos = transform().position(); }

void ObjetoArrastrable::Update() {
  recinto.Vigila(gameObject(), rb.Get());
  const glm::vec3 p = transform().position();
  // A frame of no time (a pause, a hitch) keeps the last speed: dividing by it would throw the
  // toy with an infinite velocity.
  if (const float dt = Time::deltaTime(); dt > 0) Velocidad = (p - oldpos) / dt;
  oldpos = p;
  if (moviendo && Arrastre::Arrastra(gameObject(), velocity, smoothTime)) Sueltalo();
  if (Arrastre::Cogido(gameObject())) EmpiezaAmover();
}

void ObjetoArrastrable::EmpiezaAmover() {
  if (!Arrastre::Coge(gameObject(), rb, animatorController)) return;
  moviendo = true;
}

void ObjetoArrastrable::Sueltalo() {
  moviendo = false;
  glm::vec3 suelo;
  // Without ground below, the toy stays where it was let go, kinematic, to be picked again.
  if (Arrastre::Aterriza(transform().position(), animatorController, suelo)) Activar();
}

void ObjetoArrastrable::Activar() {
  if (rb) {
    rb->isKinematic = false;
    rb->detectCollisions = true;
    rb->SetVelocity(Velocidad);  // a toy let go while moving is thrown
  }
  Arrastre::ActivaComportamientos(gameObject());
}

void ObjetoArrastrable::Borrar() { scene().Destroy(&gameObject()); }

}  // namespace mimbelu
