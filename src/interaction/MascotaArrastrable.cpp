#include "interaction/MascotaArrastrable.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "interaction/Arrastre.h"
#include "interaction/EnemyAI.h"

namespace mimbelu {

MIMBELU_REFLECT(MascotaArrastrable) {
  using M = MascotaArrastrable;
  r.Field("rb", &M::rb);
  r.Field("animatorController", &M::animatorController);
  r.Field("smoothTime", &M::smoothTime);
  r.Field("moviendo", &M::moviendo);
  r.Method("EmpiezaAmover", &M::EmpiezaAmover);
  r.Method("SeLleva", &M::SeLleva);
  r.Method("Sueltalo", &M::Sueltalo);
  r.Method("Activar", &M::Activar);
  r.Method("Borrar", &M::Borrar);
}

void MascotaArrastrable::Awake() {
  if (!rb) rb = GetComponent<Rigidbody>();
  if (!animatorController) animatorController = GetComponent<Animator>();
  // A pet taken from the item bar hangs on the pointer until it is first put down.
  if (rb) {
    rb->isKinematic = true;
    rb->detectCollisions = false;
  }
}

void MascotaArrastrable::Update() {
  recinto.Vigila(gameObject(), rb.Get());
  if (moviendo && Arrastre::Arrastra(gameObject(), velocity, smoothTime)) Sueltalo();
  if (Arrastre::Cogido(gameObject())) EmpiezaAmover();
}

void MascotaArrastrable::ComportamientoPropio(bool encendido) {
  for (EnemyAI* ai : gameObject().GetComponents<EnemyAI>()) ai->SetEnabled(encendido);
}

void MascotaArrastrable::RecuerdaCapas(GameObject& objeto) {
  capas.emplace_back(Ref<GameObject>(&objeto), objeto.layer);
  for (Transform* hijo : objeto.transform().children()) RecuerdaCapas(hijo->gameObject());
}

void MascotaArrastrable::DevuelveCapas() {
  for (auto& [objeto, capa] : capas)
    if (objeto) objeto->layer = capa;
  capas.clear();
  for (Ref<Collider>& c : apagados)
    if (c) c->SetEnabled(true);
  apagados.clear();
}

void MascotaArrastrable::SeLleva() {
  llevada = true;
  DevuelveCapas();  // called twice, it still remembers the layers the pet had, not "top"
  RecuerdaCapas(gameObject());
  // On the pointer its body box and its wide sight sphere would stand in front of everything the
  // pointer points at (the interface zones among them).
  for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
    if (c->enabled()) {
      c->SetEnabled(false);
      apagados.emplace_back(c);
    }
  ComportamientoPropio(false);
  if (animatorController) {
    animatorController->ResetTrigger("activado");
    animatorController->SetTrigger("arrastrado");
  }
}

void MascotaArrastrable::EmpiezaAmover() {
  if (!Arrastre::Coge(gameObject(), rb.Get(), animatorController.Get())) return;
  // Picked up while it still settles from the last drop: the landing would free its body in the hand.
  Tween::Cancel(gameObject());
  moviendo = true;
  ComportamientoPropio(false);
}

void MascotaArrastrable::Sueltalo() {
  moviendo = false;
  llevada = false;
  DevuelveCapas();
  glm::vec3 suelo;
  if (LayerMask::NameToLayer("Ground") < 0) {
    Log::Warning("MascotaArrastrable: the project has no layer \"Ground\"; the pet stays where it was let go", this);
  } else if (Arrastre::Aterriza(transform().position(), animatorController.Get(), suelo)) {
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
