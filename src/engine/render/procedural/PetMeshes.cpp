#include "engine/render/procedural/PetMeshes.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/procedural/MeshGenerators.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

constexpr int kCuerpo = 0, kCabeza = 1, kCola = 2;
constexpr int kFur = 0, kEyes = 1;

// Legs in bone order 3..6: front left, front right, hind left, hind right (x side, z side).
constexpr float kLegSide[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

const std::array<PetBone, 7> kPerrito{{
    {"cuerpo", -1, {0, 1.1f, 0}},
    {"cabeza", 0, {0, 1.55f, 0.85f}},
    {"cola", 0, {0, 1.4f, -0.95f}},
    {"pata.DI", 0, {0.33f, 0.85f, 0.62f}},
    {"pata.DD", 0, {-0.33f, 0.85f, 0.62f}},
    {"pata.TI", 0, {0.33f, 0.85f, -0.62f}},
    {"pata.TD", 0, {-0.33f, 0.85f, -0.62f}},
}};

const std::array<PetBone, 7> kGatito{{
    {"cuerpo", -1, {0, 1.05f, 0}},
    {"cabeza", 0, {0, 1.4f, 0.7f}},
    {"cola", 0, {0, 1.25f, -0.8f}},
    {"pata.DI", 0, {0.24f, 0.85f, 0.5f}},
    {"pata.DD", 0, {-0.24f, 0.85f, 0.5f}},
    {"pata.TI", 0, {0.24f, 0.85f, -0.5f}},
    {"pata.TD", 0, {-0.24f, 0.85f, -0.5f}},
}};

vec4 Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

mat4 At(vec3 p) { return glm::translate(mat4(1.0f), p); }
mat4 Turn(mat4 m, float degrees, vec3 axis) { return glm::rotate(m, glm::radians(degrees), axis); }

// Places a Y-aligned part so that its axis runs from `a` to `b`.
mat4 Between(vec3 a, vec3 b) {
  const vec3 d = glm::normalize(b - a);
  const vec3 y(0, 1, 0);
  const vec3 axis = glm::cross(y, d);
  mat4 m = At((a + b) * 0.5f);
  const float s = glm::length(axis);
  if (s > 1e-5f) m = glm::rotate(m, std::atan2(s, glm::dot(y, d)), axis / s);
  else if (glm::dot(y, d) < 0) m = glm::rotate(m, glm::radians(180.0f), vec3(1, 0, 0));
  return m;
}

// A cone standing on its base (base at y = -height/2, tip at +height/2), for a kitten's ears.
std::shared_ptr<Mesh> MakeCone(float radius, float height, int segments) {
  auto m = MakeCylinder(radius, height, segments);
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    vec3& v = m->vertices[i];
    const float k = glm::clamp(0.5f - v.y / height, 0.0f, 1.0f);
    v.x *= k;
    v.z *= k;
    vec3& n = m->normals[i];
    if (std::abs(n.y) < 0.5f) n = glm::normalize(vec3(n.x * height, radius, n.z * height));
  }
  m->Apply();
  return m;
}

// A pet in the making: every part is bound wholly to one bone and carries its colour.
class Pet {
public:
  void Add(const std::shared_ptr<Mesh>& part, const mat4& at, uint32_t colour, int bone, int slot = kFur) {
    b_.Add(*part, at, slot, bone, Hex(colour));
  }
  void Ellipsoid(vec3 radii, vec3 at, uint32_t colour, int bone, int slot = kFur) {
    Add(MakeEllipsoid(radii, 20, 12), At(at), colour, bone, slot);
  }
  // A limb or a tail piece from `a` to `b`, `radius` thick.
  void Limb(vec3 a, vec3 b, float radius, uint32_t colour, int bone) {
    Add(MakeCapsule(radius, glm::length(b - a) + 1.2f * radius, 14), Between(a, b), colour, bone);
  }
  // A ring round a limb or the tail at `p`, across the direction `d` (stripes).
  void Band(vec3 p, vec3 d, float radius, float tube, uint32_t colour, int bone) {
    const vec3 n = glm::normalize(d) * 0.01f;
    Add(MakeTorus(radius, tube, 18, 6), Between(p - n, p + n), colour, bone);
  }
  std::shared_ptr<Mesh> Build(const std::array<PetBone, 7>& bones) {
    auto m = b_.Build(2);
    m->bindPoses.clear();
    m->boneNames.clear();
    for (const PetBone& bone : bones) {
      m->bindPoses.push_back(glm::inverse(At(bone.rest)));
      m->boneNames.emplace_back(bone.name);
    }
    m->Apply();
    return m;
  }

private:
  MeshBuilder b_;
};

// A white puppy with brown patches (one over an eye, one on its back), floppy brown ears, a
// red collar, short sturdy legs and a tail held up. Body, head and tail are placed by their
// heights on longer legs and lowered by `kLift` together: a puppy's legs are short.
std::shared_ptr<Mesh> MakePerrito() {
  constexpr uint32_t fur = 0xF3ECDF, white = 0xFFFCF6, brown = 0x8E5A32, ear = 0x6E4024, dark = 0x21160F, pink = 0xE9818C;
  constexpr float kLift = -0.2f;
  const auto up = [](float x, float y, float z) { return vec3(x, y + kLift, z); };
  Pet p;
  p.Ellipsoid({0.55f, 0.5f, 1.0f}, up(0, 1.35f, 0), fur, kCuerpo);
  p.Ellipsoid({0.45f, 0.36f, 0.78f}, up(0, 1.12f, 0.08f), white, kCuerpo);
  p.Ellipsoid({0.38f, 0.42f, 0.3f}, up(0, 1.36f, 0.8f), white, kCuerpo);
  p.Ellipsoid({0.36f, 0.2f, 0.42f}, up(0.18f, 1.72f, -0.25f), brown, kCuerpo);
  p.Ellipsoid({0.2f, 0.3f, 0.3f}, up(-0.42f, 1.45f, -0.45f), brown, kCuerpo);
  // Neck, collar and head.
  p.Ellipsoid({0.3f, 0.38f, 0.32f}, up(0, 1.8f, 0.95f), fur, kCabeza);
  p.Add(MakeTorus(0.31f, 0.055f, 24, 8), Turn(At(up(0, 1.72f, 0.96f)), -22, {1, 0, 0}), 0xD8362F, kCabeza);
  p.Ellipsoid({0.05f, 0.06f, 0.03f}, up(0, 1.58f, 1.27f), 0xF2C53D, kCabeza);  // the tag
  p.Ellipsoid({0.46f, 0.44f, 0.46f}, up(0, 2.15f, 1.15f), fur, kCabeza);
  p.Ellipsoid({0.21f, 0.2f, 0.12f}, up(0.2f, 2.28f, 1.45f), brown, kCabeza);  // the patch round the left eye
  p.Ellipsoid({0.25f, 0.21f, 0.3f}, up(0, 1.98f, 1.52f), white, kCabeza);
  p.Ellipsoid({0.1f, 0.08f, 0.07f}, up(0, 2.08f, 1.81f), dark, kCabeza, kEyes);
  p.Ellipsoid({0.07f, 0.025f, 0.1f}, up(0, 1.83f, 1.66f), pink, kCabeza);
  for (float s : {1.0f, -1.0f}) {
    p.Ellipsoid({0.075f, 0.085f, 0.05f}, up(0.18f * s, 2.3f, 1.56f), dark, kCabeza, kEyes);
    p.Ellipsoid({0.022f, 0.022f, 0.015f}, up(0.16f * s, 2.335f, 1.605f), 0xFFFFFF, kCabeza, kEyes);
    // Floppy ears hang beside the head, flaring out at the tips.
    p.Add(MakeEllipsoid({0.11f, 0.32f, 0.21f}, 16, 10), Turn(At(up(0.45f * s, 2.1f, 1.08f)), 25 * s, {0, 0, 1}), ear, kCabeza);
  }
  for (int leg = 0; leg < 4; ++leg) {
    const float sx = kLegSide[leg][0], sz = kLegSide[leg][1];
    const vec3 joint(0.33f * sx, 1.05f + kLift, 0.62f * sz);
    const uint32_t coat = leg == 3 ? brown : fur;  // the back patch runs down one hind leg
    if (sz < 0) p.Ellipsoid({0.22f, 0.34f, 0.3f}, joint + vec3(0, -0.02f, -0.02f), coat, 3 + leg);
    else p.Ellipsoid({0.2f, 0.28f, 0.22f}, joint + vec3(0, 0.02f, 0.02f), fur, 3 + leg);
    p.Limb(joint + vec3(0, 0.05f, 0), {joint.x, 0.16f, joint.z}, 0.17f, fur, 3 + leg);
    p.Ellipsoid({0.19f, 0.11f, 0.24f}, {joint.x, 0.1f, joint.z + 0.06f}, white, 3 + leg);
  }
  p.Limb(up(0, 1.6f, -0.92f), up(0, 2.12f, -1.36f), 0.09f, brown, kCola);
  p.Ellipsoid({0.1f, 0.12f, 0.1f}, up(0, 2.16f, -1.4f), white, kCola);
  return p.Build(kPerrito);
}

// An orange tabby kitten: white chest, muzzle and socks, pointed ears pink inside, green eyes,
// whiskers, and a long striped tail curling up.
std::shared_ptr<Mesh> MakeGatito() {
  constexpr uint32_t fur = 0xEE9A4E, stripe = 0xB65A25, white = 0xFBF4EA, pink = 0xF29AA8, green = 0x79C043,
                     dark = 0x1A1410;
  Pet p;
  p.Ellipsoid({0.4f, 0.4f, 0.85f}, {0, 1.08f, 0}, fur, kCuerpo);
  p.Ellipsoid({0.32f, 0.28f, 0.66f}, {0, 0.9f, 0.06f}, white, kCuerpo);
  p.Ellipsoid({0.28f, 0.32f, 0.22f}, {0, 1.1f, 0.7f}, white, kCuerpo);
  // Stripes across the back: thin shells just over the body's top.
  for (float z : {-0.45f, -0.1f, 0.25f}) {
    const float r = 0.4f * std::sqrt(1.0f - (z / 0.85f) * (z / 0.85f));
    p.Ellipsoid({r + 0.015f, 0.12f, 0.07f}, {0, 1.08f + r - 0.1f, z}, stripe, kCuerpo);
  }
  p.Ellipsoid({0.24f, 0.3f, 0.24f}, {0, 1.42f, 0.8f}, fur, kCabeza);
  p.Ellipsoid({0.42f, 0.37f, 0.37f}, {0, 1.72f, 0.98f}, fur, kCabeza);
  p.Ellipsoid({0.2f, 0.06f, 0.12f}, {0, 2.06f, 0.98f}, stripe, kCabeza);  // the tabby's forehead
  p.Ellipsoid({0.08f, 0.06f, 0.07f}, {0, 1.52f, 1.25f}, white, kCabeza);
  p.Ellipsoid({0.055f, 0.04f, 0.035f}, {0, 1.68f, 1.36f}, pink, kCabeza, kEyes);
  for (float s : {1.0f, -1.0f}) {
    p.Ellipsoid({0.12f, 0.1f, 0.1f}, {0.08f * s, 1.6f, 1.29f}, white, kCabeza);
    p.Ellipsoid({0.09f, 0.105f, 0.05f}, {0.16f * s, 1.8f, 1.3f}, green, kCabeza, kEyes);
    p.Ellipsoid({0.025f, 0.08f, 0.03f}, {0.16f * s, 1.8f, 1.337f}, dark, kCabeza, kEyes);
    p.Ellipsoid({0.018f, 0.018f, 0.012f}, {0.14f * s, 1.84f, 1.35f}, 0xFFFFFF, kCabeza, kEyes);
    // Pointed ears, tipped a little outwards, pink inside.
    const mat4 ear = Turn(At({0.24f * s, 2.02f, 0.95f}), -16 * s, {0, 0, 1});
    p.Add(MakeCone(0.15f, 0.34f, 16), ear, fur, kCabeza);
    p.Add(MakeCone(0.09f, 0.24f, 12), ear * At({0, -0.02f, 0.06f}), pink, kCabeza);
    for (int w = 0; w < 3; ++w) {
      const float dy = 0.035f * static_cast<float>(w - 1);
      p.Add(MakeCylinder(0.008f, 1.0f, 4), Between({0.12f * s, 1.6f + dy, 1.33f}, {0.52f * s, 1.62f + 2.5f * dy, 1.22f}) *
                                               glm::scale(mat4(1.0f), {1, 0.41f, 1}),
            white, kCabeza);
    }
  }
  for (int leg = 0; leg < 4; ++leg) {
    const float sx = kLegSide[leg][0], sz = kLegSide[leg][1];
    const vec3 joint(0.24f * sx, 0.85f, 0.5f * sz);
    if (sz < 0) p.Ellipsoid({0.16f, 0.27f, 0.23f}, joint + vec3(0, 0.02f, -0.02f), fur, 3 + leg);
    p.Limb(joint + vec3(0, 0.05f, 0), {joint.x, 0.12f, joint.z}, 0.11f, fur, 3 + leg);
    p.Ellipsoid({0.125f, 0.08f, 0.16f}, {joint.x, 0.08f, joint.z + 0.05f}, white, 3 + leg);
  }
  const vec3 t0(0, 1.25f, -0.78f), t1(0, 1.47f, -1.36f), t2(0, 2.05f, -1.56f);
  p.Limb(t0, t1, 0.075f, fur, kCola);
  p.Limb(t1, t2, 0.075f, fur, kCola);
  p.Band(glm::mix(t0, t1, 0.55f), t1 - t0, 0.075f, 0.02f, stripe, kCola);
  p.Band(glm::mix(t1, t2, 0.3f), t2 - t1, 0.075f, 0.02f, stripe, kCola);
  p.Band(glm::mix(t1, t2, 0.65f), t2 - t1, 0.075f, 0.02f, stripe, kCola);
  p.Ellipsoid({0.085f, 0.1f, 0.085f}, t2 + vec3(0, 0.04f, 0), stripe, kCola);
  return p.Build(kGatito);
}

}  // namespace

const std::array<PetBone, 7>& PetBones(PetKind kind) { return kind == PetKind::Perrito ? kPerrito : kGatito; }

glm::vec3 PetBoneLocal(PetKind kind, int bone) {
  const auto& bones = PetBones(kind);
  const PetBone& b = bones[static_cast<size_t>(bone)];
  return b.parent < 0 ? b.rest : b.rest - bones[static_cast<size_t>(b.parent)].rest;
}

std::shared_ptr<Mesh> MakePetMesh(PetKind kind) { return kind == PetKind::Perrito ? MakePerrito() : MakeGatito(); }

bool PetKindFromName(std::string_view name, PetKind& kind) {
  if (name == "perrito") kind = PetKind::Perrito;
  else if (name == "gatito") kind = PetKind::Gatito;
  else return false;
  return true;
}

void RegisterPetMeshes() {
  for (const char* name : {"perrito", "gatito"}) {
    PetKind kind = PetKind::Perrito;
    PetKindFromName(name, kind);
    Resources::RegisterGenerator(std::string("procedural/mascota/") + name, [kind](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
      auto m = MakePetMesh(kind);
      m->path = a.path;
      return m;
    });
  }
}

}  // namespace mimbelu
