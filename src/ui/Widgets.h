#pragma once
// The small widgets the interface layout puts on its elements. No game code calls them: buttons,
// event triggers and animations of the layout do, by name.
//
//   InterfazManager     while a screen is open the player may not orbit the camera:
//     "onClick": [{"method": "BotonSacarConfiguracion"},
//                 {"method": "PonConfiguracion", "component": "InterfazManager"}]
//     Bind it AFTER the interface's own action: dropping the held item (which that action does)
//     gives the camera back to the player, and the switch must have the last word.
//   DelayedDeactivate   {"type": "DelayedDeactivate"}; Apagaconretardo() hides its object half a
//                       second later; whenever the object shows again its scale is back to 1.
//   BorderColorChangue  pulses the Outline of its own object between ColorUno and ColorDos;
//                       `seconds` slows the pulse (5: ten pulses a second, 60: under one).
//   UIButtonRotar       a button that closes the game: fire it with OnClick() (or the hover,
//                       press and double-click messages, as `trigger` says); after the quit it
//                       sends `functionName` to `target` (and its children with includeChildren);
//                       no target: the button's own object; a target destroyed since: no message.
//
// Whatever they need and do not find when created (the camera, the pointer controller, the
// outline) is named in one log line; they then do only what they still can.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace mimbelu {

class Outline;
class UserManager;
struct InterfazBaseItem;

class InterfazManager : public Component {
  MIMBELU_COMPONENT(InterfazManager, Component)

  // The shop, the social page and the settings: the held item is dropped, the camera stays put.
  void PonTienda();
  void PonFacebook();
  void PonConfiguracion();
  // Back to the game: the player orbits the camera again.
  void PonInterfaz();
  // The statistics: the camera stays put, the held item stays held.
  void PonStats();

  void Awake() override;

private:
  void SueltaYFijaCamara();
  void PermiteRotar(bool permitir);

  Ref<GameObject> camaraprincipal;
  Ref<UserManager> UserManagerAtt;
};

class DelayedDeactivate : public Component {
  MIMBELU_COMPONENT(DelayedDeactivate, Component)

  static constexpr float kEspera = 0.5f;

  // Authored with the component; the wait is always kEspera.
  float sec = 2.0f;

  void Apagaconretardo();

  void OnEnable() override;

private:
  Routine ApagaTrasEspera();
};

class BorderColorChangue : public Component {
  MIMBELU_COMPONENT(BorderColorChangue, Component)

  Color ColorUno{1.0f, 1.0f, 1.0f, 1.0f};
  Color ColorDos{0.0f, 0.0f, 0.0f, 1.0f};
  Color ColorMix{1.0f, 1.0f, 1.0f, 1.0f};
  float seconds = 5.0f;
  float value = 0.0f;  // the pulse's phase, in radians

  // The mix at phase `fase`: ColorUno at sin = -1, ColorDos at sin = 1.
  Color Mezcla(double fase) const;

  void Awake() override;
  void Update() override;

private:
  Ref<Outline> outline_;
  bool avisado_ = false;   // the bad `seconds` was logged
  bool mezclado_ = false;  // ColorMix holds a mix made here
};

class UIButtonRotar : public Component {
  MIMBELU_COMPONENT(UIButtonRotar, Component)

  enum class Trigger : int { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4,
                             OnDoubleClick = 5 };

  Ref<GameObject> target;  // null: the button's own object
  std::string functionName;
  Trigger trigger = Trigger::OnClick;
  bool includeChildren = false;
  // The button's own item record: it rubs nothing.
  std::shared_ptr<InterfazBaseItem> itemAtt;

  // The messages the layout delivers.
  void OnHover(bool over);
  void OnPress(bool pressed);
  void OnClick();
  void OnDoubleClick();

  bool started() const { return mStarted; }
  bool highlighted() const { return mHighlighted; }

  void Awake() override;
  void Start() override;

private:
  void Send();

  Ref<GameObject> usuario_;  // the object tagged "UserManager"
  bool conTarget_ = false;   // the layout named a target (it may be destroyed since)
  bool targetPerdido_ = false;  // ...and its loss was logged
  bool mStarted = false;
  bool mHighlighted = false;
};

}  // namespace mimbelu
