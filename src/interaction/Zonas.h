#pragma once
// The interface zones around the play area, which let go of the item the player carries:
//
//   ZonaJuego      the play area. While the pointer is over it with an item carried, it arms
//                  the two reset zones.
//   OnHoverReset   a reset zone at a side of the screen. Armed, the pointer reaching it drops
//                  the carried item (UserManager::LiberaItem) and disarms it; the engine's
//                  pointer-over callback drops it too, armed or not.
//   ZonaSeguridad  the interface strip beside the item bar that tiles are dragged into; its
//                  `over`, bound to the pointer entering it, drops an item already used.
//
// The zones' colliders sit in front of their own camera (`camarados`), away from the rooms, so
// their rays see the screen's layout and nothing of the scene.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

namespace mimbelu {

class Camera;
class Collider;
class UserManager;

class OnHoverReset : public Component {
  MIMBELU_COMPONENT(OnHoverReset, Component)

  static constexpr float kAlcance = 50000.0f;

  Ref<UserManager> UserManagerAtt;  // found by the tag "UserManager"
  RaycastHit hit;
  bool apretado = false;
  Ref<Camera> camarados;  // authored
  bool activada = false;

  void activate() { activada = true; }
  void desactivate() { activada = false; }

  void Awake() override;
  void Update() override;
  void OnMouseOver() override;
  void OnMouseDown() override;
  void OnMouseEnter() override;
  void OnMouseUp() override;

private:
  friend class ZonaJuego;
  UserManager* Usuario();
  bool avisado_ = false;  // the missing camera or collider was logged
};

class ZonaJuego : public Component {
  MIMBELU_COMPONENT(ZonaJuego, Component)

  static constexpr float kAlcance = 50000.0f;

  Ref<UserManager> UserManagerAtt;
  RaycastHit hit;
  bool apretado = false;  // nothing depends on it
  bool encima = false;
  Ref<Camera> camarados;  // authored
  Ref<OnHoverReset> zonauno;
  Ref<OnHoverReset> zonados;

  void Awake() override;
  void Update() override;

private:
  bool avisado_ = false;
};

class ZonaSeguridad : public Component {
  MIMBELU_COMPONENT(ZonaSeguridad, Component)
  void over();
};

// Keeps its object's box collider over a rectangle of the screen, laid out as the interface is:
// anchors are fractions of the screen, offsets are interface units (scaled as the HUD's canvas
// is, or as a default canvas would be when none is active), so the zones stay over the bars
// whatever the window's shape. For an orthographic
// `camara` looking along its +Z with the zone object unrotated and unscaled.
class ZonaEnPantalla : public Component {
  MIMBELU_COMPONENT(ZonaEnPantalla, Component)

  Ref<Camera> camara;
  glm::vec2 anchorMin{0.0f}, anchorMax{1.0f};
  glm::vec2 offsetMin{0.0f}, offsetMax{0.0f};
  float profundidad = 5.0f;  // in front of the camera

  // Places the collider now (also done at start and after any frame the screen changed size).
  void Coloca();
  void Start() override { Coloca(); }
  void LateUpdate() override;

private:
  glm::vec2 colocadaPara_{0.0f};  // the screen size of the last placing
};

// The pointer ray of `camara` against one collider only (the zones' own test). Logs once,
// through `avisado`, when the camera or the collider is missing.
bool RayoDeZona(const Component& zona, const Camera* camara, float alcance, RaycastHit& hit, bool& avisado);

}  // namespace mimbelu
