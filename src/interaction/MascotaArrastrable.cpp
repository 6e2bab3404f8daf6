#include "interaction/MascotaArrastrable.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "interaction/Arrastre.h"

namespace mimbelu {

MIMBELU_REFLECT(MascotaArrastrable) {
  using M = MascotaArrastrable;
  r.Field("rb", &M::rb);
  r.Field("animatorController", &M::animatorController);
  r.Field("smoothTime", &M::smoothTime);
  r.Field("moviendo", &M::moviendo);
  r.Method("EmpiezaAmover", &M::EmpiezaAmover);
  r.Method("Sueltalo", &M::Sueltalo);
  r.Method("Activar", &M::Activar);
  r.Method("Borrar", &M::Borrar);
}

void MascotaArrastrable::Awake() {
  if (!rb) rb = GetComponent<Rigidbody>();
  // A pet taken from the item bar hangs on the pointer until it is first put down.
  if (rb) {
    rb->isKinematic = true;
    rb->detectCollisions = false;
  }
}

void MascotaArrastrable::Update() {
  if (moviendo) {
    Arrastre::SigueAlDedo(gameObject(), velocity, smoothTime);
    if (Input::GetPointerUp()) Sueltalo();
  }
  if (Arrastre::ToqueSobre(gameObject())) {
    Log::Message("pick:", &gameObject());
    EmpiezaAmover();
  }
}

void MascotaArrastrable::ComportamientoPropio(bool encendido) {
  if (Component* ai = gameObject().GetComponent("EnemyAI")) ai->SetEnabled(encendido);
}

void MascotaArrastrable::EmpiezaAmover() {
  if (Arrastre::AlgoSeArrastra(scene())) return;
  if (rb) {
    rb->isKinematic = true;
    rb->detectCollisions = false;
  }
  moviendo = true;
  ComportamientoPropio(false);
  if (animatorController) {
    animatorController->ResetTrigger("activado");
    animatorController->SetTrigger("arrastrado");
  }
}

void MascotaArrastrable::Sueltalo() {
  moviendo = false;
  glm::vec3 suelo;
  if (Arrastre::SueloBajo(transform().position(), suelo)) {
    if (animatorController) animatorController->SetTrigger("activado");
    Tween::MoveY(gameObject(), suelo.y + kSobreElSuelo, kSegundosAterrizaje)
        .Ease(Ease::OutQuad)
        .OnComplete([this] { Activar(); });
  }
  ComportamientoPropio(true);
}

void MascotaArrastrable::Activar() {
  if (rb) {
    rb->isKinematic = false;
    rb->detectCollisions = true;
    rb->constraints |= RigidbodyConstraints::FreezePositionY;  // it walks, it no longer falls
  }
  Arrastre::ActivaComportamientos(gameObject());
}

void MascotaArrastrable::Borrar() { scene().Destroy(&gameObject()); }

}  // namespace mimbelu
