#pragma once
// The baby's procedural meshes, built from the generators and rigidly skinned to a small skeleton.
//
// Skeleton (bone index: transform name, rest position in the body mesh's space, metres, Y up,
// facing +Z, feet at y = 0). A prefab lists its bone transforms in this order, named as here
// (the mesh's boneNames), so that garments can bind to the baby's bones by name:
//   0 "pelvis" (0, 0.30, 0)    1 "spine" (0, 0.40, 0)      2 "head" (0, 0.64, 0)
//   3 "Arm.L" (0.15, 0.56, 0)  4 "Arm.R" (-0.15, 0.56, 0)
//   5 "Leg.L" (0.075, 0.27, 0) 6 "Leg.R" (-0.075, 0.27, 0)
// Body "procedural/bebe/piel": seven material slots — 0 neck, forearms and shins (the skin clothes
//   never cover, and the slot the dirt overlay is set on), 1 upper arms, 2 hands, 3 torso,
//   4 thighs, 5 hips, 6 feet — and two blend shapes: 0 "gordo" (fat), 1 "flaco" (thin).
// Face "procedural/bebe/carota": the head, drawn in the head bone's space (its renderer sits on a
//   child of "head" at the origin); slots 0 ears, 1 nose, 2 hair curl, 3 unused, 4 the face
//   (sphere whose UVs carry the face texture); blend shapes 0 "gordo", 1 "flaco".
// Garments "procedural/bebe/ropa?part=body|legs|arms&inflate=": a shell over the parts a
//   garment covers, bound to the same skeleton (same bone order), with the same two shapes.
#include <array>
#include <memory>
#include <string>
#include <glm/vec3.hpp>

#include "engine/core/Value.h"
#include "engine/render/Mesh.h"

namespace mimbelu {

inline const Color kBabySkin{0.98f, 0.80f, 0.68f, 1.0f};

struct BabyBone {
  const char* name;
  int parent;  // -1 for the root
  glm::vec3 rest;  // position in the body mesh's space
};
extern const std::array<BabyBone, 7> kBabyBones;

std::shared_ptr<Mesh> MakeBabyBody();
std::shared_ptr<Mesh> MakeBabyFace();
// A garment shell: "body" (torso and hips), "legs", "arms"; `inflate` pushes it off the skin.
std::shared_ptr<Mesh> MakeBabyGarment(const std::string& part, float inflate);

void RegisterBabyMeshes();

}  // namespace mimbelu
