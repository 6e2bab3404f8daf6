#include "interaction/OrbitCamera3.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "interaction/Arrastre.h"

namespace mimbelu {

MIMBELU_REFLECT(OrbitCamera3) {
  using O = OrbitCamera3;
  r.Field("target", &O::target);
  r.Field("current", &O::current);
  r.Field("smoothTime", &O::smoothTime);
  r.Field("velocity", &O::velocity);
  r.Field("usuariosobreinterfaz", &O::usuariosobreinterfaz);
  r.Field("targetOffset", &O::targetOffset);
  r.Field("xSpeed", &O::xSpeed);
  r.Field("ySpeed", &O::ySpeed);
  r.Field("speed", &O::speed);
  r.Field("usuariorotacamara", &O::usuariorotacamara);
  r.Field("parate", &O::parate);
  r.Field("touchDelta", &O::touchDelta);
  r.Field("prevDist", &O::prevDist);
  r.Field("curDist", &O::curDist);
  r.Field("variacionpos", &O::variacionpos);
  r.Field("posanterior", &O::posanterior);
  r.Field("currentDistance", &O::currentDistance);
  r.Field("AnguloTopeVerticalBajo", &O::AnguloTopeVerticalBajo);
  r.Field("AnguloHorizontal", &O::AnguloHorizontal);
  r.Field("AnguloVertical", &O::AnguloVertical);
  r.Field("damping", &O::damping);
  r.Field("closerRadius", &O::closerRadius);
  r.Field("closerSnapLag", &O::closerSnapLag);
  r.Field("yMinLimit", &O::yMinLimit);
  r.Field("yMaxLimit", &O::yMaxLimit);
  r.Field("xMinLimit", &O::xMinLimit);
  r.Field("xMaxLimit", &O::xMaxLimit);
  r.Field("MINSCALE", &O::MINSCALE);
  r.Field("MAXSCALE", &O::MAXSCALE);
  r.Field("varianceInDistances", &O::varianceInDistances);
  r.Field("valor", &O::valor);
  r.Field("lineOfSightMask", &O::lineOfSightMask);
  r.Field("orientacionini", &O::orientacionini);
  r.Field("xcoor", &O::xcoor);
  r.Field("ycoor", &O::ycoor);
  r.Field("midPoint", &O::midPoint);
  r.Field("vertOrHorzOrientation", &O::vertOrHorzOrientation);
  r.Field("startAngleBetweenTouches", &O::startAngleBetweenTouches);
  r.Field("distanceVelocity", &O::distanceVelocity);
  r.Method("para", &O::para);
  r.Method("continua", &O::continua);
  r.Method("MoverOrbita", &O::MoverOrbita);
  r.Method("SetTopeVertical", &O::SetTopeVertical);
}

namespace {

constexpr float kTiny = 1e-6f;

}  // namespace

OrbitCamera3* OrbitCamera3::Main() {
  Scene* s = Scene::Active();
  GameObject* go = s ? s->FindWithTag("MainCamera") : nullptr;
  return go ? go->GetComponent<OrbitCamera3>() : nullptr;
}

float OrbitCamera3::TopeVerticalEfectivo() const { return std::min(AnguloTopeVerticalBajo, kTopeVerticalAlto); }

void OrbitCamera3::TomaObjetivo() {
  if (!target) return;
  current = target->position();
  currentDistance = glm::distance(target->position(), transform().position());
  teniaObjetivo_ = true;
}

void OrbitCamera3::Start() {
  TomaObjetivo();
  if (auto* rb = GetComponent<Rigidbody>()) rb->constraints |= RigidbodyConstraints::FreezeRotation;
}

bool OrbitCamera3::SobreInterfaz() const {
  EventSystem* events = scene().FindSystem<EventSystem>();
  return events && events->IsPointerOverUI(Input::pointerPosition());
}

bool OrbitCamera3::SobreBloqueador() const {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  return Physics::Raycast(cam->ScreenPointToRay(Input::pointerPosition()), kAlcanceRayo,
                          LayerMask::Bit(kCapaBloqueaCamara));
}

bool OrbitCamera3::AlgoSeArrastra() const { return Arrastre::AlgoSeArrastra(scene()); }

void OrbitCamera3::LateUpdate() {
  // Until step 6 sees the finger again, `posanterior` is stale (the gesture began over a bar, a
  // second finger came and went): a drag only counts from a position this camera saw.
  const int dedoSeguido = dedoSeguido_;
  dedoSeguido_ = -1;
  if (SobreInterfaz()) {
    usuariosobreinterfaz = true;
    return;
  }
  usuariosobreinterfaz = false;
  if (!usuariorotacamara || parate) return;
  // A blocker stops what a finger would do there; an idle pointer resting over one (a wall behind
  // the baby, after the last tap) must not freeze the camera's follow.
  const bool tocando = Input::GetPointer() || Input::touchCount() > 0;
  if (tocando && SobreBloqueador()) return;
  if ((Input::GetMouseButton(0) || Input::touchCount() > 0) && AlgoSeArrastra()) return;
  // A target handed over after start (or after none) is taken as it stands, as at start; a
  // target swapped for another is glided to.
  if (target && !teniaObjetivo_) TomaObjetivo();
  teniaObjetivo_ = static_cast<bool>(target);
  if (target) currentDistance = glm::distance(target->position(), transform().position());

  if (target && Input::touchCount() == 1) {
    const Touch& t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began || (t.phase == TouchPhase::Moved && dedoSeguido != t.fingerId)) {
      posanterior = t.position;
    } else if (t.phase == TouchPhase::Moved) {
      variacionpos = posanterior - t.position;
      posanterior = t.position;
      MoverOrbita();
    }
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) dedoSeguido_ = t.fingerId;
  }
  if (Input::touchCount() == 2) Pellizca();

  if (target) {
    current = SmoothDamp(current, target->position(), velocity, smoothTime, Time::deltaTime());
    transform().LookAt(current);  // a camera standing on `current` keeps its rotation
  }
}

void OrbitCamera3::Pellizca() {
  const Touch& a = Input::GetTouch(0);
  const Touch& b = Input::GetTouch(1);
  if (a.phase != TouchPhase::Moved || b.phase != TouchPhase::Moved) return;
  curDist = a.position - b.position;
  prevDist = (a.position - a.deltaPosition) - (b.position - b.deltaPosition);
  touchDelta = glm::length(curDist) - glm::length(prevDist);
  if (Camera* cam = GetComponent<Camera>()) {
    float fov = cam->fieldOfView;
    if (touchDelta < 0.0f) fov += speed;
    else if (touchDelta > 0.0f) fov -= speed;
    cam->fieldOfView = std::clamp(fov, kMinFov, kMaxFov);
    // The cameras below this one (the one drawing carried items over the scene) zoom with it,
    // or a carried item would drift away from the finger that holds it.
    for (Transform* hijo : transform().children())
      if (Camera* otra = hijo->gameObject().GetComponent<Camera>()) otra->fieldOfView = cam->fieldOfView;
  }
  if (target) transform().LookAt(target->position());
}

void OrbitCamera3::MoverOrbita() {
  if (!target) return;
  const glm::vec3 objetivo = target->position();
  const glm::vec3 desde = transform().position() - objetivo;
  // A camera standing on its target has no direction to orbit from: it keeps its place and
  // rotation (and the angles of the last drag).
  if (glm::length(desde) < kTiny) return;
  const float dx = variacionpos.x * xSpeed;
  const float dy = variacionpos.y * ySpeed;
  const glm::quat r = Transform::Euler({0.0f, -0.001f * dx, 0.002f * dy});
  const glm::vec3 d = Transform::ToEuler(LookRotation(r * desde));  // degrees, 0..360
  AnguloHorizontal = d.y - 180.0f;
  AnguloVertical = 360.0f - d.x;

  if (AnguloVertical > 180.0f) AnguloVertical = 0.0f;  // below the target
  if (AnguloVertical > kTopeVerticalAlto && AnguloVertical < 180.0f) AnguloVertical = kTopeVerticalAlto;
  AnguloVertical = std::max(AnguloVertical, TopeVerticalEfectivo());
  AnguloHorizontal = std::clamp(AnguloHorizontal, kHorizontalMin, kHorizontalMax);

  const glm::vec3 direccion =
      Transform::Euler({360.0f - AnguloVertical, AnguloHorizontal + 180.0f, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
  transform().SetPosition(objetivo + targetOffset + direccion * currentDistance);
  transform().LookAt(objetivo);
}

}  // namespace mimbelu
