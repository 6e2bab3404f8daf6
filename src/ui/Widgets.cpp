#include "ui/Widgets.h"

#include <cmath>
#include <numbers>
#include <glm/glm.hpp>

#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "interaction/OrbitCamera3.h"
#include "interaction/UserManager.h"

namespace mimbelu {

MIMBELU_REFLECT(InterfazManager) {
  r.Method("PonTienda", &InterfazManager::PonTienda);
  r.Method("PonFacebook", &InterfazManager::PonFacebook);
  r.Method("PonConfiguracion", &InterfazManager::PonConfiguracion);
  r.Method("PonInterfaz", &InterfazManager::PonInterfaz);
  r.Method("PonStats", &InterfazManager::PonStats);
}

MIMBELU_REFLECT(DelayedDeactivate) {
  r.Field("sec", &DelayedDeactivate::sec);
  r.Method("Apagaconretardo", &DelayedDeactivate::Apagaconretardo);
}

MIMBELU_REFLECT(BorderColorChangue) {
  using B = BorderColorChangue;
  r.Field("ColorUno", &B::ColorUno);
  r.Field("ColorDos", &B::ColorDos);
  r.Field("ColorMix", &B::ColorMix);
  r.Field("seconds", &B::seconds);
  r.Field("value", &B::value);
}

MIMBELU_REFLECT(UIButtonRotar) {
  using U = UIButtonRotar;
  r.Field("target", &U::target);
  r.Field("functionName", &U::functionName);
  r.Field("trigger", &U::trigger);
  r.Field("includeChildren", &U::includeChildren);
  r.Method("OnHover", &U::OnHover);
  r.Method("OnPress", &U::OnPress);
  r.Method("OnClick", &U::OnClick);
  r.Method("OnDoubleClick", &U::OnDoubleClick);
  r.Method("started", &U::started);
  r.Method("highlighted", &U::highlighted);
}

// ---- InterfazManager ---------------------------------------------------------------------

void InterfazManager::Awake() {
  camaraprincipal = scene().FindWithTag("MainCamera");
  if (!camaraprincipal)
    Log::Warning("InterfazManager: no object tagged \"MainCamera\"; the camera's rotation is left alone", this);
  else if (!camaraprincipal->GetComponent<OrbitCamera3>())
    Log::Warning("InterfazManager: the main camera has no OrbitCamera3; its rotation is left alone", this);
  GameObject* usuario = scene().FindWithTag("UserManager");
  UserManagerAtt = usuario ? usuario->GetComponent<UserManager>() : nullptr;
  if (!UserManagerAtt)
    Log::Warning("InterfazManager: no UserManager on an object tagged \"UserManager\"; a held item stays held",
                 this);
}

void InterfazManager::PermiteRotar(bool permitir) {
  if (!camaraprincipal) return;
  if (auto* orbit = camaraprincipal->GetComponent<OrbitCamera3>()) orbit->usuariorotacamara = permitir;
}

void InterfazManager::SueltaYFijaCamara() {
  // Dropping first: the drop itself hands the camera back to the player.
  if (UserManagerAtt) UserManagerAtt->LiberaItem();
  PermiteRotar(false);
}

void InterfazManager::PonTienda() { SueltaYFijaCamara(); }
void InterfazManager::PonFacebook() { SueltaYFijaCamara(); }
void InterfazManager::PonConfiguracion() { SueltaYFijaCamara(); }
void InterfazManager::PonInterfaz() { PermiteRotar(true); }
void InterfazManager::PonStats() { PermiteRotar(false); }

// ---- DelayedDeactivate -------------------------------------------------------------------

void DelayedDeactivate::OnEnable() { transform().localScale = glm::vec3(1.0f); }

void DelayedDeactivate::Apagaconretardo() {
  // Hidden already (the layout may ask again, e.g. at every drag): nothing left to hide.
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine(ApagaTrasEspera());
}

Routine DelayedDeactivate::ApagaTrasEspera() {
  co_await WaitForSeconds{kEspera};
  // A second request made meanwhile ends here too: its routine stops with the object.
  gameObject().SetActive(false);
}

// ---- BorderColorChangue ------------------------------------------------------------------

void BorderColorChangue::Awake() {
  outline_ = GetComponent<Outline>();
  if (!outline_) Log::Warning("BorderColorChangue: no Outline on its object; the pulse is not drawn", this);
}

Color BorderColorChangue::Mezcla(double fase) const {
  return glm::mix(ColorUno, ColorDos, static_cast<float>(std::sin(fase) * 0.5 + 0.5));
}

void BorderColorChangue::Update() {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
    // No time scale, no pulse: the border keeps its last colour (the first end before any mix).
    if (!avisado_) {
      Log::Warning("BorderColorChangue: seconds must be above 0; the border stays one colour", this);
      avisado_ = true;
    }
    if (!mezclado_) ColorMix = ColorUno;
  } else {
    // In doubles: after a day of play the phase is in the millions, where a float steps by a
    // whole radian and the pulse would stutter.
    const double fase = Time::timeAsDouble() * 1000.0 / seconds / std::numbers::pi;
    value = static_cast<float>(fase);
    ColorMix = Mezcla(fase);
    mezclado_ = true;
  }
  if (outline_) outline_->effectColor = ColorMix;
}

// ---- UIButtonRotar -----------------------------------------------------------------------

void UIButtonRotar::Awake() {
  conTarget_ = target.Get() != nullptr;
  usuario_ = scene().FindWithTag("UserManager");
  if (!usuario_) Log::Warning("UIButtonRotar: no object tagged \"UserManager\"", this);
  itemAtt = std::make_shared<InterfazBaseItem>();
  itemAtt->MsgUser = InterfazBaseItem::MensajeParaUsuario::ModoRotar;
}

void UIButtonRotar::Start() { mStarted = true; }

void UIButtonRotar::OnHover(bool over) {
  if (!isActiveAndEnabled()) return;
  if ((over && trigger == Trigger::OnMouseOver) || (!over && trigger == Trigger::OnMouseOut)) Send();
  mHighlighted = over;
}

void UIButtonRotar::OnPress(bool pressed) {
  if (!isActiveAndEnabled()) return;
  if ((pressed && trigger == Trigger::OnPress) || (!pressed && trigger == Trigger::OnRelease)) Send();
}

void UIButtonRotar::OnClick() {
  if (isActiveAndEnabled() && trigger == Trigger::OnClick) Send();
}

void UIButtonRotar::OnDoubleClick() {
  if (isActiveAndEnabled() && trigger == Trigger::OnDoubleClick) Send();
}

void UIButtonRotar::Send() {
  // The quit is asked for first; the game closes after the frame, so the message still lands.
  Application::Quit();
  if (functionName.empty()) return;
  if (!target && conTarget_) {
    // The object the layout meant is gone: its message is not the button's own to take.
    if (!targetPerdido_)
      Log::Warning("UIButtonRotar: the target of \"" + functionName + "\" is gone; the message is not sent", this);
    targetPerdido_ = true;
    return;
  }
  if (!target) target = &gameObject();
  const Value boton{Ref<Object>(&gameObject())};
  if (includeChildren) target->BroadcastMessage(functionName, boton);
  else target->SendMessage(functionName, boton, false);
}

}  // namespace mimbelu
