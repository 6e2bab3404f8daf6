#pragma once
// Renderers: what the renderer draws. A MeshFilter + MeshRenderer pair draws a static mesh; a
// SkinnedMeshRenderer draws a mesh deformed by bones and blend shapes.
//
// Materials: `sharedMaterials` are the authored ones (one per sub-mesh). materials() hands out
// this renderer's own copies, made on first use, so a change touches only this renderer:
//   auto& mats = piel->materials();  mats[1] = transparente;  piel->SetMaterials(mats);
//   carota->materials()[4]->SetTexture("_MainTex", tex);
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace mimbelu {

class Renderer : public Component {
  MIMBELU_COMPONENT(Renderer, Component)

  std::vector<std::shared_ptr<Material>> sharedMaterials;
  bool castShadows = true;

  // This renderer's own material copies (instanced on first call).
  std::vector<std::shared_ptr<Material>>& materials();
  // Slot 0's instance (made on first use); null when there is no material.
  std::shared_ptr<Material> material();
  void SetMaterials(std::vector<std::shared_ptr<Material>> list);
  void SetMaterial(std::shared_ptr<Material> m);
  bool IsInstance(const Material* m) const { return instances_.count(m) > 0; }

  virtual std::shared_ptr<Mesh> DrawnMesh() const { return nullptr; }

private:
  std::set<const Material*> instances_;
};

class MeshFilter : public Component {
  MIMBELU_COMPONENT(MeshFilter, Component)
  std::shared_ptr<Mesh> sharedMesh;
};

class MeshRenderer : public Renderer {
  MIMBELU_COMPONENT(MeshRenderer, Renderer)
  std::shared_ptr<Mesh> DrawnMesh() const override;
};

class SkinnedMeshRenderer : public Renderer {
  MIMBELU_COMPONENT(SkinnedMeshRenderer, Renderer)

  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Ref<Transform>> bones;  // matches the mesh's bindPoses
  Ref<Transform> rootBone;

  // Weights 0..100 by blend-shape index; out-of-range indices are ignored.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;
  const std::vector<float>& blendShapeWeights() const { return weights_; }

  std::shared_ptr<Mesh> DrawnMesh() const override { return sharedMesh; }

private:
public:
  std::vector<float> weights_;  // public for the reflection table; use the methods
};

}  // namespace mimbelu
