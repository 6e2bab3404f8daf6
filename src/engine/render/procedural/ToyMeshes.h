#pragma once
// The floor toys' procedural meshes (the draggable toys lying about the rooms): a toy car, a
// stacking-ring tower and a soft ball with a star print, each one vertex-coloured mesh (draw it
// with a white material). Toys sized for the floor: the baby is about 6 units tall, the car some 3
// units long. Y up, the car's nose towards +Z, the origin at the middle of the toy's base.
//
//   auto coche = MakeToyMesh("coche");      // null for an unknown name
//   "procedural/toy/coche"                  // the same, as a resource path
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace mimbelu {

// Every name MakeToyMesh knows, in a stable order.
const std::vector<std::string>& ToyMeshNames();
std::shared_ptr<Mesh> MakeToyMesh(const std::string& name);

// Registers "procedural/toy/<name>" for every name (idempotent; RegisterProceduralAssets calls it).
void RegisterToyMeshes();

}  // namespace mimbelu
