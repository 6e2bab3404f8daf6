/*
 * Covers both sides of washing: the sponge that rubs and the foam patches it reveals. The sponge
 * casts a ray from the pointer each frame and switches its particles and sound by whether the baby
 * is hit, scaling them with the rubbing speed. Foam doesn't use that ray: a patch reacts to sponge
 * colliders entering its trigger, shows its renderer and notes the time, and its Update hides it
 * again once the contact is old enough. DisableMesh supplies the hidden starting state.
 */
#include "interaction/Esponja.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(esponja) {
  using E = esponja;
  r.Field("AtenuaConLaVelocidad", &E::AtenuaConLaVelocidad);
  r.Field("p", &E::p);
  r.Field("source", &E::source);
  r.Field("bebe", &E::bebe);
  r.Field("camaraprincipal", &E::camaraprincipal);
  r.Field("sonando", &E::sonando);
  r.Field("acumulado", &E::acumulado);
  r.Field("emisionrateoriginal", &E::emisionrateoriginal);
  r.Field("volumenoriginal", &E::volumenoriginal);
  r.Field("esfera", &E::esfera);
  r.Field("usuariorotacamara", &E::usuariorotacamara);
  r.Field("velocity", &E::velocity);
  r.Field("smoothTime", &E::smoothTime);
  r.Field("sonido", &E::sonido);
}

MIMBELU_REFLECT(DisableMesh) {}

MIMBELU_REFLECT(EspumaController) {
  r.Field("esponjalayer", &EspumaController::esponjalayer);
  r.Field("duracion", &EspumaController::duracion);
}

// ---- esponja ---------------------------------------------------------------------------------

void esponja::Awake() {
  bebe = scene().FindWithTag("BebeGeometria");
  camaraprincipal = scene().FindWithTag("MainCamera");
  if (!p) p = gameObject().GetComponentInChildren<ParticleSystem>();
  if (!source) source = gameObject().GetComponentInChildren<AudioSource>();
  // Scaled once here so that Update only multiplies by the speed. An authored rate of 10 is stored
  // as 500, and a rub speed of 0.02 brings it back to 10. Reading the rate later would pick up a
  // value Update had already changed.
  if (p) emisionrateoriginal = p->rateOverTime * kEscalaVelocidad;
  if (source && AtenuaConLaVelocidad) volumenoriginal = source->volume * kEscalaVelocidad;
}

void esponja::Start() {
  const int top = LayerMask::NameToLayer("top");
  // Only particles on "top" are moved; any other authored layer is kept. A project without that
  // layer gives -1 and changes nothing.
  if (p && top >= 0 && p->gameObject().layer == top) p->gameObject().layer = 0;
}

void esponja::Update() {
  // Looks again whenever the reference is empty, so a camera that appears after Awake is still
  // picked up.
  if (!camaraprincipal) camaraprincipal = scene().FindWithTag("MainCamera");
  const Camera* cam = camaraprincipal ? camaraprincipal->GetComponent<Camera>() : nullptr;
  RaycastHit hit;
  const bool sobreBebe =
      cam && Physics::Raycast(cam->ScreenPointToRay(Input::pointerPosition()), hit, kAlcance, LayerMask::Bit(kCapaBebe));
  // A missing camera ends up here too, so the sponge falls silent instead of staying stuck in its
  // last state.
  if (!sobreBebe) {
    if (p) p->SetEmission(false);
    if (sonando) {
      if (source) source->Stop();
      sonando = false;
    }
    return;
  }
  Log::Message("SONIDO", this);
  // The flag turns a per-frame test into an event: Play is called once on reaching the baby and
  // Stop once on leaving.
  if (!sonando) {
    if (source) source->Play();
    sonando = true;
  }
  acumulado = 0;
  // Without ControlVariables the speed counts as 0: the particle rate drops to zero and, if it
  // follows the speed, so does the volume.
  const float velocidad = ControlVariables::instance ? ControlVariables::GetVelocidad() : 0.0f;
  if (p) {
    if (!p->emission()) p->SetEmission(true);
    p->rateOverTime = velocidad * emisionrateoriginal;
  }
  // Fast rubbing can exceed full volume: an authored 0.5 is stored as 25, so a speed of 0.05 gives
  // 1.25 and is cut to 1.
  if (source && AtenuaConLaVelocidad) source->volume = std::clamp(velocidad * volumenoriginal, 0.0f, 1.0f);
}

// ---- foam ------------------------------------------------------------------------------------

void DisableMesh::Start() {
  if (Renderer* r = GetComponent<Renderer>()) r->SetEnabled(false);
}

void EspumaController::Start() {
  esponjalayer = LayerMask::NameToLayer("esponjas");
  if (esponjalayer < 0)
    Log::Warning("EspumaController on " + gameObject().name +
                     ": the project has no layer \"esponjas\"; only objects with a sponge foam it",
                 this);
}

bool EspumaController::EsEsponja(const Collider& other) const {
  if (esponjalayer >= 0 && other.layer() == esponjalayer) return true;
  // Starts at the collider's own object and climbs to the root, so a collider nested anywhere
  // under the sponge counts.
  for (const Transform* t = &other.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<esponja>()) return true;
  return false;
}

void EspumaController::OnTriggerEnter(Collider& other) {
  if (!EsEsponja(other)) return;
  ultimoToque_ = Time::time();
  if (Renderer* r = GetComponent<Renderer>()) r->SetEnabled(true);
}

void EspumaController::OnTriggerStay(Collider& other) {
  // Refreshing the time during contact makes the countdown start when the sponge leaves, not when
  // it arrived.
  if (EsEsponja(other)) ultimoToque_ = Time::time();
}

void EspumaController::Update() {
  if (duracion <= 0) return;
  Renderer* r = GetComponent<Renderer>();
  // With a duracion of 30 and the last contact at 100 s, the patch disappears in the first frame
  // at or after 130 s.
  if (r && r->enabled() && Time::time() - ultimoToque_ >= duracion) r->SetEnabled(false);
}

}  // namespace mimbelu
