#pragma once
// Simple generated meshes for placeholder content and tests.
//
//   auto body = MakeSphere({.segments = 12, .submeshes = 7, .blendShapes = 2});
// In authored content, as a resource path:
//   "procedural/sphere?segments=12&radius=0.5&submeshes=7&blendshapes=2"
//   "procedural/box?size=1&submeshes=1"
// The triangles are dealt to the sub-meshes in horizontal bands (bottom first), so every
// material slot shows. Blend shape 0 ("gordo") swells the surface, 1 ("flaco") shrinks it;
// further shapes repeat the pattern.
#include <memory>

#include "engine/render/Mesh.h"

namespace mimbelu {

struct ProceduralShape {
  int segments = 12;    // sphere: rings and sectors (at least 3)
  float radius = 0.5f;  // sphere radius, or half the box size
  int submeshes = 1;    // material slots (at least 1)
  int blendShapes = 0;
};

std::shared_ptr<Mesh> MakeSphere(const ProceduralShape& shape);
std::shared_ptr<Mesh> MakeBox(const ProceduralShape& shape);

}  // namespace mimbelu
