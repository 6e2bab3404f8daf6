#pragma once
// OrbitCamera3: the main camera's orbit round what it looks at. On the object tagged "MainCamera".
//
//   orbit->target = &room->transform().Find("targetcamara")->transform();  // the scenario manager
//   orbit->AnguloTopeVerticalBajo = room.TopeVertical;                      // the baby, per room
//   orbit->usuariorotacamara = false;                                       // an item is carried
//   orbit->para();  ...  orbit->continua();                                 // the interface
//
// Once per frame, after every other component's Update: one finger swings the camera round the
// target within a 60-degree arc sideways and from the room's lower limit up to 80 degrees above
// it; two fingers pinching narrow or widen the field of view (17 to 35 degrees); then the camera
// eases its gaze towards the target. It stays still, following nothing, while the pointer is
// over the interface, while user rotation is off or paused, while a finger is on a camera
// blocker (layer 10: spots where a touch must not turn the camera, not walls the camera bumps
// into) and while a toy, a pet or the baby is being dragged.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class OrbitCamera3 : public Component {
  MIMBELU_COMPONENT(OrbitCamera3, Component)

  static constexpr int kCapaBloqueaCamara = 10;
  static constexpr float kAlcanceRayo = 1000.0f;
  static constexpr float kMinFov = 17.0f;
  static constexpr float kMaxFov = 35.0f;
  static constexpr float kTopeVerticalAlto = 80.0f;
  // The sideways arc, as yaw of the camera round the target minus 180 degrees.
  static constexpr float kHorizontalMin = -120.0f;
  static constexpr float kHorizontalMax = -60.0f;

  Ref<Transform> target;
  glm::vec3 current{0.0f};
  float smoothTime = 0.3f;
  glm::vec3 velocity{0.0f};
  bool usuariosobreinterfaz = false;
  glm::vec3 targetOffset{0.0f};
  float xSpeed = 200.0f;
  float ySpeed = 80.0f;
  float speed = 0.4f;  // degrees of field of view per frame of pinching
  bool usuariorotacamara = false;
  bool parate = false;
  float touchDelta = 0.0f;
  glm::vec2 prevDist{0.0f};
  glm::vec2 curDist{0.0f};
  glm::vec2 variacionpos{0.0f};
  glm::vec2 posanterior{0.0f};
  float currentDistance = 10.0f;
  float AnguloTopeVerticalBajo = 0.0f;
  float AnguloHorizontal = 0.0f;
  float AnguloVertical = 0.0f;

  // Authored with the component; the camera does not use them.
  float damping = 6.0f;
  float closerRadius = 0.2f;
  float closerSnapLag = 0.2f;
  float yMinLimit = -30.0f;
  float yMaxLimit = 30.0f;
  float xMinLimit = -20.0f;
  float xMaxLimit = 90.0f;
  float MINSCALE = 2.0f;
  float MAXSCALE = 3.0f;
  float varianceInDistances = 5.0f;
  float valor = 1111111.0f;
  int lineOfSightMask = 0;
  glm::vec3 orientacionini{0.0f};
  float xcoor = 0.0f;
  float ycoor = 0.0f;
  glm::vec2 midPoint{0.0f};
  int vertOrHorzOrientation = 0;
  float startAngleBetweenTouches = 0.0f;
  float distanceVelocity = 0.0f;

  void para() { parate = true; }
  void continua() { parate = false; }
  // The same as writing AnguloTopeVerticalBajo (for callers by name).
  void SetTopeVertical(float grados) { AnguloTopeVerticalBajo = grados; }
  // Applies this frame's one-finger drag (`variacionpos`) to the orbit.
  void MoverOrbita();

  // The lowest elevation the orbit allows: the room's limit, never above the highest.
  float TopeVerticalEfectivo() const;
  // The orbit camera on the object tagged "MainCamera"; null when there is none.
  static OrbitCamera3* Main();

  void Start() override;
  void LateUpdate() override;

private:
  // Whether the pointer is over the canvas, on a camera blocker, or dragging a toy, pet or baby.
  bool SobreInterfaz() const;
  bool SobreBloqueador() const;
  bool AlgoSeArrastra() const;
  void Pellizca();
  // Takes the target as it stands: where to look and how far away it is.
  void TomaObjetivo();
  bool teniaObjetivo_ = false;  // as the last frame that got this far saw it
  int dedoSeguido_ = -1;  // the finger whose last position `posanterior` holds; -1 none
};

}  // namespace mimbelu
