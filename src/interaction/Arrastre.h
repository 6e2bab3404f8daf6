#pragma once
// What the baby, the toys and the pets share when a finger drags them: the ray of the first
// touch through the main camera, the slide over the drag surface (layer 18), and the rule that
// only one thing is dragged at a time.
//
//   Ray ray;
//   if (Arrastre::RayoDelToque(scene(), ray)) ...   // false without a main camera
//   if (Arrastre::AlgoSeArrastra(scene())) return;  // someone else is being dragged
#include <glm/vec3.hpp>

#include "engine/core/Ray.h"

namespace mimbelu {

class GameObject;
class Scene;

namespace Arrastre {

constexpr int kCapaSuperficie = 18;         // the surface a dragged thing slides over
constexpr float kAlcanceArrastre = 1000.0f;
constexpr float kAlcanceCoger = 10000.0f;
constexpr float kAlcanceSuelo = 10000.0f;

// The first touch's screen position (the pointer when no touch is down) through the main camera.
bool RayoDelToque(const Scene& scene, Ray& ray);
// Exactly one touch, which began in this frame on the scene: a tap on a button or a panel lying
// over the baby or a toy picks nothing up.
bool ToqueEmpieza();
// Any pet, toy or baby with `moviendo` set.
bool AlgoSeArrastra(const Scene& scene);
// Moves `objeto` towards the drag surface under the finger, critically damped.
void SigueAlDedo(GameObject& objeto, glm::vec3& velocity, float smoothTime);
// The "Ground" point straight below `desde`, if any.
bool SueloBajo(const glm::vec3& desde, glm::vec3& punto);
// True when the touch that began this frame hits `objeto` (or a child) on the layer "Arrastrables".
bool ToqueSobre(const GameObject& objeto);
// Switches on every behaviour of `objeto` (not its transform, colliders or renderers).
void ActivaComportamientos(GameObject& objeto);

}  // namespace Arrastre
}  // namespace mimbelu
