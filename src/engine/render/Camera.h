#pragma once
// Camera: a perspective (or orthographic) view of the scene. Camera::main() is the first active
// camera tagged "MainCamera". Screen points are pixels with the origin bottom-left (Input's
// convention); viewport points are 0..1.
//   Ray r = Camera::main()->ScreenPointToRay(Input::mousePosition());
//   glm::vec3 s = cam->WorldToScreenPoint(p);   // z = distance in front of the camera
#include <memory>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"
#include "engine/core/Value.h"
#include "engine/render/Texture.h"

namespace mimbelu {

enum class CameraClear { Skybox, SolidColor, Depth, Nothing };

// A texture a camera renders into (the shop preview); the renderer owns its GPU side.
class RenderTexture : public Texture {
public:
  RenderTexture() = default;
  RenderTexture(int w, int h) : Texture(w, h) {}
  mutable uint32_t gpuFramebuffer = 0;
  mutable uint32_t gpuDepth = 0;
};

class Camera : public Component {
  MIMBELU_COMPONENT(Camera, Component)

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height
  uint32_t cullingMask = 0xFFFFFFFFu;
  float depth = 0;  // cameras draw in increasing depth
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor{0.45f, 0.62f, 0.85f, 1.0f};
  glm::vec4 rect{0, 0, 1, 1};  // viewport x, y, w, h (0..1)
  std::shared_ptr<RenderTexture> targetTexture;

  static Camera* main();

  // Pixel size of what this camera renders into (its target texture or the screen).
  glm::vec2 PixelSize() const;
  float aspect() const;
  glm::mat4 viewMatrix() const;        // left-handed, looking along +Z
  glm::mat4 projectionMatrix() const;  // left-handed, depth 0..1 mapped to GL's -1..1
  Ray ScreenPointToRay(glm::vec2 screen) const;
  Ray ViewportPointToRay(glm::vec2 viewport) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;  // z = distance from the camera
};

}  // namespace mimbelu
