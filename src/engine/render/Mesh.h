#pragma once
// Mesh: vertices with normals and UVs, one index list per material slot (sub-mesh), optional
// bone weights for skinning and named blend shapes (per-vertex position and normal deltas).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Reflection.h"

namespace mimbelu {

struct BlendShape {
  std::string name;
  std::vector<glm::vec3> deltaPositions;  // one per vertex
  std::vector<glm::vec3> deltaNormals;    // one per vertex, may be empty
};

struct BoneWeight {
  std::array<int, 4> bone{0, 0, 0, 0};
  std::array<float, 4> weight{1, 0, 0, 0};
};

class Mesh : public Asset {
public:
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uv;
  std::vector<glm::vec4> colors;                // optional, one per vertex
  std::vector<std::vector<uint32_t>> submeshes;  // triangles, one list per material slot
  std::vector<BlendShape> blendShapes;
  std::vector<BoneWeight> boneWeights;           // optional, one per vertex
  std::vector<glm::mat4> bindPoses;              // inverse bind matrices, one per bone
  std::vector<std::string> boneNames;            // optional, one per bone: garments bind by name

  int subMeshCount() const { return static_cast<int>(submeshes.size()); }
  int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  int GetBlendShapeIndex(const std::string& name) const;
  void RecalculateNormals();
  // Bounding box of the vertices.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
  // Marks the geometry changed so the renderer uploads it again.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

  mutable uint32_t gpuHandle = 0;
  mutable uint64_t gpuVersion = 0;

private:
  uint64_t version_ = 1;
};

}  // namespace mimbelu
