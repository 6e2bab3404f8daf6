/*
 * Tests the pointer against colliders laid out over the screen, and drops the carried item when it
 * reaches the wrong side of them. ZonaJuego arms its two OnHoverReset zones on each frame the
 * pointer is over it with an item in hand; an armed zone then drops the item once and disarms
 * itself. Both cast through RayoDeZona and find the UserManager through a cached lookup by tag.
 * ZonaEnPantalla keeps a box collider matched to its screen rectangle when the window changes
 * size.
 */
#include "interaction/Zonas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "interaction/UserManager.h"

namespace mimbelu {

MIMBELU_REFLECT(OnHoverReset) {
  using Z = OnHoverReset;
  r.Field("UserManagerAtt", &Z::UserManagerAtt);
  r.Field("apretado", &Z::apretado);
  r.Field("camarados", &Z::camarados);
  r.Field("activada", &Z::activada);
  r.Method("activate", &Z::activate);
  r.Method("desactivate", &Z::desactivate);
}

MIMBELU_REFLECT(ZonaJuego) {
  using Z = ZonaJuego;
  r.Field("UserManagerAtt", &Z::UserManagerAtt);
  r.Field("apretado", &Z::apretado);
  r.Field("encima", &Z::encima);
  r.Field("camarados", &Z::camarados);
  r.Field("zonauno", &Z::zonauno);
  r.Field("zonados", &Z::zonados);
}

MIMBELU_REFLECT(ZonaSeguridad) { r.Method("over", &ZonaSeguridad::over); }

MIMBELU_REFLECT(ZonaEnPantalla) {
  using Z = ZonaEnPantalla;
  r.Field("camara", &Z::camara);
  r.Field("anchorMin", &Z::anchorMin);
  r.Field("anchorMax", &Z::anchorMax);
  r.Field("offsetMin", &Z::offsetMin);
  r.Field("offsetMax", &Z::offsetMax);
  r.Field("profundidad", &Z::profundidad);
  r.Method("Coloca", &Z::Coloca);
}

namespace {

UserManager* BuscaUsuario(const Component& zona, Ref<UserManager>& cache) {
  // An empty cache is looked up again on every call, so a UserManager that appears after the
  // zone's Awake is still found. The result can be null, and the callers check for it.
  if (!cache)
    if (GameObject* go = zona.scene().FindWithTag("UserManager")) cache = go->GetComponent<UserManager>();
  return cache.Get();
}

}  // namespace

bool RayoDeZona(const Component& zona, const Camera* camara, float alcance, RaycastHit& hit, bool& avisado) {
  const Collider* propio = zona.GetComponent<Collider>();
  if (!camara || !propio) {
    // The caller keeps the flag, so each zone warns once instead of on every frame its Update
    // casts.
    if (!avisado)
      Log::Warning(std::string(zona.GetClass().name) + " on " + zona.gameObject().name + ": no " +
                       (camara ? "collider of its own" : "camera (camarados)") + "; the zone does nothing",
                   &zona);
    avisado = true;
    return false;
  }
  // A disabled camera or collider is a normal state, unlike a missing one, so it fails without a
  // warning.
  if (!camara->isActiveAndEnabled() || !propio->isActiveAndEnabled()) return false;
  // Asks this one collider rather than the whole physics scene, so nothing standing in front of
  // the zone can block the ray.
  return propio->Raycast(camara->ScreenPointToRay(Input::pointerPosition()), hit, alcance);
}

// ---- OnHoverReset ----------------------------------------------------------------------------

void OnHoverReset::Awake() { BuscaUsuario(*this, UserManagerAtt); }

UserManager* OnHoverReset::Usuario() { return BuscaUsuario(*this, UserManagerAtt); }

void OnHoverReset::Update() {
  // Checked before the cast, so an unarmed zone costs no ray and gives no warning about a missing
  // camera.
  if (!activada) return;
  if (!RayoDeZona(*this, camarados.Get(), kAlcance, hit, avisado_)) return;
  if (UserManager* um = Usuario()) um->LiberaItem();
  // One arming gives one drop. The zone stays idle until ZonaJuego sees the pointer with an item
  // again.
  desactivate();
}

void OnHoverReset::OnMouseOver() {
  // Only a carried item is dropped: with nothing carried there is nothing to undo, and the
  // zones sit over the item bars, which the pointer crosses all the time.
  UserManager* um = Usuario();
  if (um && um->CurrentItemAtt) um->LiberaItem();
}

void OnHoverReset::OnMouseDown() {
  Log::Message("OnPress " + gameObject().name, this);
  apretado = true;
}

void OnHoverReset::OnMouseEnter() { Log::Message("OnHover " + gameObject().name, this); }

void OnHoverReset::OnMouseUp() { Log::Message("Libera " + gameObject().name, this); }

// ---- ZonaJuego -------------------------------------------------------------------------------

void ZonaJuego::Awake() { BuscaUsuario(*this, UserManagerAtt); }

void ZonaJuego::Update() {
  // Refreshed before any of the returns below, so encima is right even with no UserManager or
  // nothing carried.
  encima = RayoDeZona(*this, camarados.Get(), kAlcance, hit, avisado_);
  if (!encima) return;
  UserManager* um = BuscaUsuario(*this, UserManagerAtt);
  if (!um || !um->CurrentItemAtt) return;
  if (zonauno) zonauno->activate();
  if (zonados) zonados->activate();
}

// ---- ZonaEnPantalla --------------------------------------------------------------------------

void ZonaEnPantalla::LateUpdate() {
  // colocadaPara_ starts at zero and changes only when a placing succeeds. If Coloca had to give
  // up, for want of a camera for instance, the sizes still differ and it is tried again next
  // frame.
  if (glm::vec2(Screen::width(), Screen::height()) != colocadaPara_) Coloca();
}

void ZonaEnPantalla::Coloca() {
  auto* caja = GetComponent<BoxCollider>();
  const Camera* cam = camara.Get();
  const glm::vec2 pantalla(Screen::width(), Screen::height());
  if (!caja || !cam || !cam->orthographic || pantalla.x <= 0 || pantalla.y <= 0) return;
  // Recorded only past the checks above; set any earlier, a failed placing would count as done and
  // not be repeated.
  colocadaPara_ = pantalla;
  // Without an active canvas the interface would scale as a default one does: half by width,
  // half by height against the project's reference size.
  const Canvas* canvas = scene().FindObjectOfType<Canvas>();
  const ProjectSettings& proyecto = ProjectSettings::Get();
  // The fallback is the geometric mean of both ratios: a screen twice the reference width and of
  // equal height gives sqrt(2 * 1), about 1.41. The max with 1 keeps an unset reference size from
  // dividing by zero.
  const float escala = canvas ? canvas->ScaleFor(pantalla)
                              : std::sqrt(pantalla.x / static_cast<float>(std::max(1, proyecto.canvasWidth)) *
                                          pantalla.y / static_cast<float>(std::max(1, proyecto.canvasHeight)));
  // Corners in pixels: on an 800 pixel wide screen, an anchor of 0.5 with an offset of 10 at scale
  // 2 lands at 0.5 * 800 + 10 * 2 = 420.
  const glm::vec2 desde = anchorMin * pantalla + offsetMin * escala;
  const glm::vec2 hasta = anchorMax * pantalla + offsetMax * escala;
  // orthographicSize is half the height of the view, so a size of 5 on a screen 1000 pixels high
  // makes 0.01 units per pixel. The same factor serves the width, pixels being square.
  const float unidadesPorPixel = 2.0f * cam->orthographicSize / pantalla.y;
  const Ray centro = cam->ScreenPointToRay(0.5f * (desde + hasta));
  // The ray starts on the near plane, while profundidad counts from the camera. With 5 and a near
  // plane at 0.3 the point lies 4.7 along the ray; a depth nearer than the plane is held at it.
  const glm::vec3 donde = centro.GetPoint(std::max(0.0f, profundidad - cam->nearClipPlane));
  // Offsets that cross over on a small screen would give a negative side, which is held at zero.
  const glm::vec3 tamano(std::max(0.0f, hasta.x - desde.x) * unidadesPorPixel,
                         std::max(0.0f, hasta.y - desde.y) * unidadesPorPixel, 1.0f);
  // Position and box are written only when they differ, so placing again with the same result
  // leaves the transform and collider untouched.
  if (transform().position() != donde) transform().SetPosition(donde);
  if (caja->size != tamano || caja->center != glm::vec3(0.0f)) {
    caja->size = tamano;
    caja->center = glm::vec3(0.0f);
  }
}

// ---- ZonaSeguridad ---------------------------------------------------------------------------

void ZonaSeguridad::over() { UserManager::SobreZonaSeguridad(); }

}  // namespace mimbelu
