#pragma once
// The pets' procedural meshes: a puppy and a kitten, vertex coloured, each rigidly skinned to a
// seven-bone skeleton so the pet clips (assets/anim/mascota_*.json) can walk and wag them.
//
// Units: world units (a pet is not scaled), feet at y = 0, Y up, facing +Z, +X is the pet's
// left, as the baby. The puppy stands about 2.4 units to the top of its head, the kitten 2.2.
//
// Skeleton (bone index: transform name under the pet's root, parent): a prefab lists its bone
// transforms in this order (the mesh's boneNames), each placed at its rest position below, which
// is in the pet root's space:
//   0 "cuerpo" (root bone)   1 "cabeza" (cuerpo)   2 "cola" (cuerpo)
//   3 "pata.DI" 4 "pata.DD" 5 "pata.TI" 6 "pata.TD" (cuerpo): front (D) and hind (T) legs,
//   left (I) and right (D); each leg hangs straight down from its bone.
// Meshes "procedural/mascota/perrito" and "procedural/mascota/gatito": two material slots,
//   0 the fur (vertex colours under a white or lightly textured material), 1 the eyes and nose
//   (vertex colours, meant for a glossier material).
#include <array>
#include <memory>
#include <string_view>
#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace mimbelu {

struct PetBone {
  const char* name;
  int parent;      // -1 for the root bone
  glm::vec3 rest;  // in the pet root's space
};

enum class PetKind { Perrito, Gatito };

// The skeleton of a pet (bone positions differ: the kitten is smaller).
const std::array<PetBone, 7>& PetBones(PetKind kind);
// The local position of a bone under its parent transform, as a prefab places it.
glm::vec3 PetBoneLocal(PetKind kind, int bone);

std::shared_ptr<Mesh> MakePetMesh(PetKind kind);

// "perrito" or "gatito"; false for any other name.
bool PetKindFromName(std::string_view name, PetKind& kind);

void RegisterPetMeshes();

}  // namespace mimbelu
