#pragma once
// GLRenderer: the forward renderer, a scene system that draws in the Draw phase of every frame
// (after the interface filled its 2D lists) and grabs the frame for ScreenCapture at the end of
// it. It needs a current OpenGL 3.3 core context: the window creates one and then
//   scene.System<GLRenderer>();
// Headless nobody creates it and nothing is drawn.
//
// What one frame draws, per camera in order (cameras with a target texture first, then by
// `depth`): clear as the camera says; opaque renderers of the layers in its culling mask;
// transparent ones back to front; particles; then, after clearing depth, the objects on layer
// "top" so they stay in front of the scene. Then the interface's DrawList2D lists (Overlay2D),
// in increasing sortOrder, with their clip rectangles as scissors; then postDraw (ImGui).
//
// Materials: "_MainTex" (with scale and offset) × "_Color" × vertex colour; "_Blend" mixes in
// "_BlendTex" (or a built-in dirt texture) as the dirt overlay; shader "unlit" skips lighting;
// blend Transparent (or shader "transparent") draws blended, and one whose colour alpha is 0
// is skipped. Lighting: up to four lights plus RenderSettings' three-colour ambient.
// Skinned meshes are deformed on the CPU (blend shapes, then bones) into per-renderer buffers.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>
#include <glm/mat4x4.hpp>

#include "engine/core/Scene.h"

namespace mimbelu {

class Camera;
class Renderer;
class Texture;
class Mesh;
class Material;
class ParticleSystem;
struct DrawList2D;

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int cameras = 0;
  int skinnedVertices = 0;  // vertices deformed on the CPU
};

class GLRenderer : public SceneSystem {
public:
  GLRenderer();
  ~GLRenderer() override;
  int order() const override { return 1000; }
  void Draw() override;
  void EndOfFrame() override;
  void OnDestroyComponent(Component& c) override;

  const RenderStats& lastFrame() const { return stats_; }
  // False when the shaders did not compile (the reason was logged); nothing draws then.
  bool ok() const { return ok_; }
  // Called after the interface lists are drawn, before the frame is grabbed or shown.
  std::function<void()> postDraw;
  // Reads the default framebuffer (the screen) into a texture, rows bottom-up.
  std::shared_ptr<Texture> ReadScreen() const;
  // Reads a render texture's pixels back into its CPU copy.
  void ReadBack(Texture& renderTexture) const;

private:
  struct GpuMesh {
    uint32_t serial = 0;  // matches the asset's gpuHandle; a new asset at a freed address has 0
    uint64_t version = 0;
    uint32_t vao = 0, vbo = 0, ebo = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;  // first index, count, per sub-mesh
    int64_t lastUsed = 0;
  };
  struct GpuTexture {
    uint32_t serial = 0;
    uint64_t version = 0;
    uint32_t id = 0, fbo = 0, depth = 0;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
  };
  struct DrawItem {
    const Renderer* renderer;
    GpuMesh* mesh;
    const Material* material;
    int submesh;
    glm::mat4 model;
    float distance;
  };

  bool Init();
  GpuMesh* Upload(const Mesh& mesh);
  GpuMesh* Deformed(const Renderer& r, const Mesh& mesh, glm::mat4& model);
  void FillBuffers(GpuMesh& g, const Mesh& mesh, const std::vector<float>& interleaved, bool dynamic);
  uint32_t TextureId(const Texture* t);
  GpuTexture& Target(const Texture& rt);
  void RenderCamera(Camera& cam);
  void DrawItems(std::vector<DrawItem>& items, const glm::mat4& viewProj, bool transparent);
  void DrawParticles(const std::vector<ParticleSystem*>& systems, const Camera& cam, const glm::mat4& viewProj,
                     uint32_t mask);
  void DrawOverlay();
  void SetMaterial(const Material& m);
  void Sweep();

  bool ok_ = false;
  int64_t frame_ = 0;
  RenderStats stats_, current_;
  uint32_t meshProgram_ = 0, overlayProgram_ = 0;
  uint32_t white_ = 0, dirt_ = 0;
  uint32_t streamVao_ = 0, streamVbo_ = 0, streamEbo_ = 0;  // particles
  uint32_t overlayVao_ = 0, overlayVbo_ = 0, overlayEbo_ = 0;
  std::unordered_map<const void*, GpuMesh> meshes_;         // by Mesh*
  std::unordered_map<const void*, GpuMesh> deformed_;       // by Renderer*
  std::unordered_map<const void*, GpuTexture> textures_;    // by Texture*
  std::unordered_map<const void*, std::vector<float>> scratch_;  // deformation buffers by Renderer*
  int topLayer_ = -1;
  uint32_t nextSerial_ = 1;
  struct Uniforms;
  std::unique_ptr<Uniforms> u_;
};

}  // namespace mimbelu
