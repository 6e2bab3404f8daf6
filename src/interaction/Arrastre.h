#pragma once
// What the baby, the toys and the pets share when a finger drags them: the ray of the first
// touch through the main camera, the slide over the drag surface (layer 18), and the rule that
// only one thing is dragged at a time.
//
// A draggable (toy or pet) runs the same three steps; only what it does around them differs:
//
//   void Update() {
//     if (moviendo && Arrastre::Arrastra(gameObject(), velocity, smoothTime)) Sueltalo();
//     if (Arrastre::Cogido(gameObject())) EmpiezaAmover();
//   }
//   void EmpiezaAmover() { if (!Arrastre::Coge(gameObject(), rb, animatorController)) return; moviendo = true; }
//   void Sueltalo() { moviendo = false; glm::vec3 suelo;
//                     if (Arrastre::Aterriza(transform().position(), animatorController, suelo)) Activar(); }
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Ray.h"

namespace mimbelu {

class Animator;
class GameObject;
class Rigidbody;
class Scene;

namespace Arrastre {

constexpr int kCapaSuperficie = 18;         // the surface a dragged thing slides over
constexpr float kAlcanceArrastre = 1000.0f;
constexpr float kAlcanceCoger = 10000.0f;
constexpr float kAlcanceSuelo = 10000.0f;

// The mask of a named layer of the project; without that layer, one log line and an empty mask
// (a ray against it finds nothing).
uint32_t MascaraDeCapa(const char* nombre);
// The first touch's screen position (the pointer when no touch is down) through the main camera.
bool RayoDelToque(const Scene& scene, Ray& ray);
// Exactly one touch, which began in this frame on the scene: a tap on a button or a panel lying
// over the baby or a toy picks nothing up.
bool ToqueEmpieza();
// Any pet, toy or baby with `moviendo` set, or a pet carried on the pointer.
bool AlgoSeArrastra(const Scene& scene);
// Moves `objeto` towards the drag surface under the finger, critically damped.
void SigueAlDedo(GameObject& objeto, glm::vec3& velocity, float smoothTime);
// The "Ground" point straight below `desde`, if any.
bool SueloBajo(const glm::vec3& desde, glm::vec3& punto);
// True when the touch that began this frame hits `objeto` (or a child) on the layer "Arrastrables".
bool ToqueSobre(const GameObject& objeto);
// The dragging frame: slides `objeto` towards the finger; true when the primary pointer was
// released in this frame (the caller lets go).
bool Arrastra(GameObject& objeto, glm::vec3& velocity, float smoothTime);
// A touch that began this frame on `objeto`: logs "pick:" with it, true (the caller picks it up).
bool Cogido(GameObject& objeto);
// Picking up under the one-at-a-time rule: false, and nothing done, while anything is dragged;
// otherwise the body is made kinematic without collisions and "arrastrado" fires ("activado"
// reset). Both the body and the controller may be absent. The caller sets its `moviendo`.
bool Coge(const GameObject& objeto, Rigidbody* rb, Animator* anim);
// Letting go: the "Ground" point below `desde`; on a hit "activado" fires and true is returned.
bool Aterriza(const glm::vec3& desde, Animator* anim, glm::vec3& suelo);
// Switches on every behaviour of `objeto` (not its transform, colliders or renderers).
void ActivaComportamientos(GameObject& objeto);

}  // namespace Arrastre
}  // namespace mimbelu
