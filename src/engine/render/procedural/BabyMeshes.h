#pragma once
// The baby's procedural meshes, built from the generators and rigidly skinned to a small skeleton,
// with the garments and the diaper that go over it.
//
// Units: the body is modelled in the local units of the baby's geometry object ("BebeGeometria"),
// kBabyHeight tall, feet at y = 0, Y up, facing +Z (+X is the baby's left). That object's scale is
// the baby's growth, so the newborn (0.75) stands 4.5 world units tall (assets/README.md).
//
// Skeleton (bone index: transform name, rest position in the body mesh's space). A prefab lists its
// bone transforms in this order, named as here (the mesh's boneNames), so that garments can bind
// to the baby's bones by name:
//   0 "pelvis" (0, 1.8, 0)    1 "spine" (0, 2.4, 0)      2 "head" (0, 3.84, 0)
//   3 "Arm.L" (0.9, 3.36, 0)  4 "Arm.R" (-0.9, 3.36, 0)
//   5 "Leg.L" (0.45, 1.62, 0) 6 "Leg.R" (-0.45, 1.62, 0)
// Body "procedural/bebe/piel": seven material slots — 0 neck, forearms and shins (the skin clothes
//   never cover, and the slot the dirt overlay is set on), 1 upper arms, 2 hands, 3 torso,
//   4 thighs, 5 hips, 6 feet — and two blend shapes: 0 "gordo" (fat), 1 "flaco" (thin).
// Face "procedural/bebe/carota": the head, drawn in the head bone's space (its renderer sits on a
//   child of "head" at the origin); slots 0 ears, 1 nose, 2 hair curl, 3 unused, 4 the face
//   (sphere whose UVs carry the face texture); blend shapes 0 "gordo", 1 "flaco". The head ball's
//   centre is kHeadCentre in the head bone's space.
// Garments "procedural/bebe/ropa?part=<regions>&inflate=": a shell over the body regions listed
//   (comma-separated: torso, hips, neck, upperarms, forearms, hands, thighs, shins, feet, each
//   optionally "region:lift" to lift it further than `inflate`; or the
//   groups body = torso,hips, legs = hips,thighs, arms = upperarms), bound to the same skeleton
//   (same bone order and names), with the same two shapes; `inflate` (body units) lifts it off the
//   skin. One material slot.
// Diaper "procedural/bebe/panial?part=1|2|3": the diaper's three meshes, in hundredths of a body
//   unit (the diaper hangs under a hip node scaled 0.01): 1 the back and sides, 2 the front panel
//   that carries the print, 3 the two fastening tabs.
// Censor "procedural/bebe/censura": a coarse skin-and-pink mosaic texture (nearest filtering).
// Diaper prints "textures/panial/blanco", "textures/panial/estrellas", "textures/panial/rayas".
#include <array>
#include <memory>
#include <string>
#include <glm/vec3.hpp>

#include "engine/core/Value.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace mimbelu {

inline const Color kBabySkin{0.98f, 0.80f, 0.68f, 1.0f};
inline constexpr float kBabyHeight = 6.0f;  // body units, from the soles to the top of the head
inline const glm::vec3 kHeadCentre{0.0f, 1.02f, 0.0f};

struct BabyBone {
  const char* name;
  int parent;  // -1 for the root
  glm::vec3 rest;  // position in the body mesh's space
};
extern const std::array<BabyBone, 7> kBabyBones;

std::shared_ptr<Mesh> MakeBabyBody();
std::shared_ptr<Mesh> MakeBabyFace();
// A garment shell over the listed regions (see above); nullptr when no region is known.
std::shared_ptr<Mesh> MakeBabyGarment(const std::string& regions, float inflate);
// One of the diaper's three meshes (1, 2 or 3); nullptr for any other part.
std::shared_ptr<Mesh> MakeDiaperPart(int part);
std::shared_ptr<Texture> MakeCensorTexture();

void RegisterBabyMeshes();

}  // namespace mimbelu
