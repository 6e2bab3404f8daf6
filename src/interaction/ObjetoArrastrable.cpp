#include "interaction/ObjetoArrastrable.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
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
  const int arrastrables = LayerMask::NameToLayer("Arrastrables");
  const int colision = LayerMask::NameToLayer("ColisionEscenario");
  if (arrastrables >= 0 && colision >= 0) Physics::IgnoreLayerCollision(arrastrables, colision);
  if (!rb) rb = GetComponent<Rigidbody>();
}

void ObjetoArrastrable::Start() { oldpos = transform().position(); }

void ObjetoArrastrable::Update() {
  const glm::vec3 p = transform().position();
  const float dt = Time::deltaTime();
  Velocidad = dt > 0 ? (p - oldpos) / dt : glm::vec3(0.0f);
  oldpos = p;
  if (moviendo) {
    Arrastre::SigueAlDedo(gameObject(), velocity, smoothTime);
    if (Input::GetPointerUp()) Sueltalo();
  }
  if (Arrastre::ToqueSobre(gameObject())) {
    Log::Message("pick:", &gameObject());
    EmpiezaAmover();
  }
}

void ObjetoArrastrable::EmpiezaAmover() {
  if (Arrastre::AlgoSeArrastra(scene())) return;
  if (rb) {
    rb->isKinematic = true;
    rb->detectCollisions = false;
  }
  moviendo = true;
  if (animatorController) {
    animatorController->ResetTrigger("activado");
    animatorController->SetTrigger("arrastrado");
  }
}

void ObjetoArrastrable::Sueltalo() {
  moviendo = false;
  glm::vec3 suelo;
  // Without ground below, the toy stays where it was let go, still held by nothing.
  if (!Arrastre::SueloBajo(transform().position(), suelo)) return;
  if (animatorController) animatorController->SetTrigger("activado");
  Activar();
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
