#pragma once
// Soap foam: a heap of white bubbles of mixed sizes, one vertex-coloured mesh (draw it with a
// white material). The heap is a flattened dome of `radius` on the XY plane, bulging towards
// +Z, so a patch laid on a body faces out along its local +Z.
//
//   "procedural/espuma?radius=0.6&seed=3"    a patch (seed picks the bubbles' arrangement)
#include <cstdint>
#include <memory>

#include "engine/render/Mesh.h"

namespace mimbelu {

std::shared_ptr<Mesh> MakeFoamMesh(float radius, uint32_t seed);
// Registers "procedural/espuma" (RegisterProceduralAssets calls it).
void RegisterFoamMeshes();

}  // namespace mimbelu
