/*
 * Maps points between the world, the viewport and screen pixels. Both directions use the product
 * of the projection and view matrices, rebuilt on each call from the current transform and fields,
 * so no cached matrix can go stale. The screen functions wrap the viewport ones by applying rect
 * to the full target size, and unprojecting a point walks along the ray through its pixel.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace mimbelu {

MIMBELU_REFLECT(Camera) {
  r.Field("fieldOfView", &Camera::fieldOfView);
  r.Field("nearClipPlane", &Camera::nearClipPlane);
  r.Field("farClipPlane", &Camera::farClipPlane);
  r.Field("orthographic", &Camera::orthographic);
  r.Field("orthographicSize", &Camera::orthographicSize);
  r.Field("cullingMask", &Camera::cullingMask);
  r.Field("depth", &Camera::depth);
  r.Field("clearFlags", &Camera::clearFlags);
  r.Field("backgroundColor", &Camera::backgroundColor);
  r.Field("rect", &Camera::rect);
  r.Field("targetTexture", &Camera::targetTexture);
}

Camera* Camera::main() {
  Scene* s = Scene::Active();
  if (!s) return nullptr;
  // Tagged objects without an enabled camera are skipped, so the result can be null.
  for (GameObject* go : s->FindAllWithTag("MainCamera"))
    if (auto* c = go->GetComponent<Camera>(); c && c->enabled()) return c;
  return nullptr;
}

glm::vec2 Camera::PixelSize() const {
  const glm::vec2 full = targetTexture ? glm::vec2(targetTexture->width(), targetTexture->height())
                                       : glm::vec2(Screen::width(), Screen::height());
  // A rect of (0, 0, 0.5, 1) on a 1280x720 target gives 640x720.
  return glm::vec2(full.x * rect.z, full.y * rect.w);
}

float Camera::aspect() const {
  const glm::vec2 s = PixelSize();
  return s.y > 0 ? s.x / s.y : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
  const glm::vec3 eye = transform().position();
  return glm::lookAtLH(eye, eye + transform().forward(), transform().up());
}

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ViewportPointToRay(glm::vec2 vp) const {
  const glm::mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
  const glm::vec2 ndc = vp * 2.0f - 1.0f;
  // Near and far ends of the line through the point, at GL depths -1 and 1, so the ray starts on
  // the near plane rather than at the eye.
  glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
  a /= a.w;
  b /= b.w;
  Ray r;
  r.origin = glm::vec3(a);
  r.direction = glm::normalize(glm::vec3(b - a));
  return r;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
  const glm::vec2 full = targetTexture ? glm::vec2(targetTexture->width(), targetTexture->height())
                                       : glm::vec2(Screen::width(), Screen::height());
  const glm::vec2 origin(rect.x * full.x, rect.y * full.y);
  const glm::vec2 size = PixelSize();
  // With rect x and width both 0.5 on a 1280-wide target, pixel 960 becomes (960 - 640) / 640 =
  // 0.5. The minimum of 1 avoids dividing by zero for an empty view.
  return ViewportPointToRay((screen - origin) / glm::max(size, glm::vec2(1.0f)));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 clip = projectionMatrix() * viewMatrix() * glm::vec4(world, 1.0f);
  // Behind a perspective camera w is negative and mirrors x and y, so callers must check that the
  // returned z is positive.
  const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  const glm::vec3 ndc = glm::vec3(clip) / w;
  const float dist = glm::dot(world - transform().position(), transform().forward());
  return glm::vec3((ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, dist);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 vp = WorldToViewportPoint(world);
  const glm::vec2 full = targetTexture ? glm::vec2(targetTexture->width(), targetTexture->height())
                                       : glm::vec2(Screen::width(), Screen::height());
  const glm::vec2 size = PixelSize();
  return glm::vec3(rect.x * full.x + vp.x * size.x, rect.y * full.y + vp.y * size.y, vp.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Ray r = ScreenPointToRay(glm::vec2(screen));
  // z is the distance along the view axis, not along the ray.
  const float cosAngle = glm::dot(r.direction, transform().forward());
  // The ray starts on the near plane, so that distance is already covered: z 10, near 0.1 and
  // cosine 0.5 give 9.9 / 0.5 = 19.8 along the ray.
  return r.origin + r.direction * (cosAngle > 1e-6f ? (screen.z - nearClipPlane) / cosAngle : screen.z) +
         transform().forward() * 0.0f;
}

}  // namespace mimbelu
