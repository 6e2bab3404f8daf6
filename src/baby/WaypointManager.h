#pragma once
// WaypointManager: where a crawling baby (and a roaming pet) walks next. One object in a
// crawling room's set: its position is the centre of the roaming area, high above the floor,
// and `tamanio` the area's size (only x and z count). Points are dropped straight down from
// the provider's height onto the layer "Ground".
//
//   glm::vec3 wp;
//   if (WaypointManager::GetWaypoint(wp)) Tween::Move(bebe, wp, 6.0f);   // false: no provider
//
// A toy being thrown across the floor (its `Velocidad` longer than 0.02) is chased first.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

// The first provider created is the one asked; a room's set brings its own.
class WaypointManager : public Component, public SceneInstance<WaypointManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(WaypointManager, Component)

  static constexpr float kAlcanceRayo = 10000.0f;
  // A toy moving faster than this (units per second) is worth chasing.
  static constexpr float kVelocidadJuguete = 0.02f;

  glm::vec3 tamanio{20.0f, 0.0f, 20.0f};

  // Fills `wp` and returns true on success; (0, 0, 0) and false without a provider or ground.
  static bool GetWaypoint(glm::vec3& wp);
  bool GetWaypointNoStatic(glm::vec3& wp) const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
