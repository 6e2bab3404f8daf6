/*
 * Helpers for picking up an object with a finger, moving it over a surface and setting it down.
 * Touch and pointer positions become a camera ray, and raycasts against chosen layers tell what
 * was touched and where the object goes. Nothing about a drag is kept here: the caller holds the
 * velocity between frames, and the flags saying that something is being moved are only read.
 */
#include "interaction/Arrastre.h"

#include <set>
#include <string>

#include <fmt/format.h>

#include "baby/Bebe.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/render/Camera.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/ObjetoArrastrable.h"

namespace mimbelu::Arrastre {

uint32_t MascaraDeCapa(const char* nombre) {
  const int capa = LayerMask::NameToLayer(nombre);
  if (capa >= 0) return LayerMask::Bit(capa);
  // Said once per layer and run: a dragged thing asks every frame.
  static std::set<std::string> avisadas;
  if (avisadas.insert(nombre).second)
    Log::Warning(fmt::format("the project has no layer \"{}\": nothing is found on it", nombre));
  return 0;
}

bool RayoDelToque(const Scene& scene, Ray& ray) {
  const Camera* cam = nullptr;
  // A tagged object without a Camera falls through to the main camera. On false, ray is left
  // untouched.
  if (GameObject* g = scene.FindWithTag("MainCamera")) cam = g->GetComponent<Camera>();
  if (!cam) cam = Camera::main();
  if (!cam) return false;
  const glm::vec2 p = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::pointerPosition();
  ray = cam->ScreenPointToRay(p);
  return true;
}

bool ToqueEmpieza() {
  // A second finger on the screen rules the touch out, even if the first has just landed.
  if (Input::touchCount() != 1 || Input::GetTouch(0).phase != TouchPhase::Began) return false;
  EventSystem* events = EventSystem::current();
  return !events || !events->IsPointerOverUI(Input::GetTouch(0).position);
}

bool AlgoSeArrastra(const Scene& scene) {
  // A pet hanging on the pointer, taken from the item bar, is being carried too.
  for (const MascotaArrastrable* m : scene.FindObjectsOfType<MascotaArrastrable>())
    if (m->Arrastrada()) return true;
  for (const ObjetoArrastrable* o : scene.FindObjectsOfType<ObjetoArrastrable>())
    if (o->moviendo) return true;
  for (const Bebe* b : scene.FindObjectsOfType<Bebe>())
    if (b->moviendo) return true;
  return false;
}

void SigueAlDedo(GameObject& objeto, glm::vec3& velocity, float smoothTime) {
  Ray ray;
  if (!RayoDelToque(objeto.scene(), ray)) return;
  RaycastHit hit;
  // When the ray misses the surface, the object stays where it is for that frame and velocity is
  // kept.
  if (!Physics::Raycast(ray, hit, kAlcanceArrastre, LayerMask::Bit(kCapaSuperficie))) return;
  Transform& t = objeto.transform();
  t.SetPosition(SmoothDamp(t.position(), hit.point, velocity, smoothTime, Time::deltaTime()));
}

bool SueloBajo(const glm::vec3& desde, glm::vec3& punto) {
  RaycastHit hit;
  if (!Physics::Raycast(desde, glm::vec3(0, -1, 0), hit, kAlcanceSuelo, MascaraDeCapa("Ground")))
    return false;
  punto = hit.point;
  return true;
}

bool ToqueSobre(const GameObject& objeto) {
  if (!ToqueEmpieza()) return false;
  Ray ray;
  if (!RayoDelToque(objeto.scene(), ray)) return false;
  RaycastHit hit;
  // Only this layer is tested, so things on other layers do not block the touch. A hit on a
  // child's collider counts as the object.
  if (!Physics::Raycast(ray, hit, kAlcanceCoger, MascaraDeCapa("Arrastrables"))) return false;
  const GameObject* tocado = hit.gameObject();
  return tocado && (tocado == &objeto || tocado->transform().IsChildOf(objeto.transform()));
}

bool Arrastra(GameObject& objeto, glm::vec3& velocity, float smoothTime) {
  SigueAlDedo(objeto, velocity, smoothTime);
  return Input::GetPointerUp();
}

bool Cogido(GameObject& objeto) {
  if (!ToqueSobre(objeto)) return false;
  Log::Message("pick:", &objeto);
  return true;
}

bool Coge(const GameObject& objeto, Rigidbody* rb, Animator* anim) {
  // Checked before anything is changed, so a refusal leaves body and animator as they were.
  if (AlgoSeArrastra(objeto.scene())) return false;
  if (rb) {
    // Kinematic and without collisions, the body neither falls nor pushes others while it is
    // carried.
    rb->isKinematic = true;
    rb->detectCollisions = false;
  }
  if (anim) {
    // Clears an activado left pending, so it cannot fire after the pick-up.
    anim->ResetTrigger("activado");
    anim->SetTrigger("arrastrado");
  }
  return true;
}

bool Aterriza(const glm::vec3& desde, Animator* anim, glm::vec3& suelo) {
  // Without ground below, the animator is not triggered and suelo stays unchanged.
  if (!SueloBajo(desde, suelo)) return false;
  if (anim) anim->SetTrigger("activado");
  return true;
}

void ActivaComportamientos(GameObject& objeto) {
  for (const auto& c : objeto.components()) {
    Component* comp = c.get();
    // These three keep whatever enabled state they have; the rest are switched on, on this object
    // only and not its children.
    if (dynamic_cast<Transform*>(comp) || dynamic_cast<Collider*>(comp) || dynamic_cast<Renderer*>(comp)) continue;
    comp->SetEnabled(true);
  }
}

}  // namespace mimbelu::Arrastre
