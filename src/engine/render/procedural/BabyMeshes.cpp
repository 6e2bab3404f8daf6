#include "engine/render/procedural/BabyMeshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/render/procedural/MeshGenerators.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

const std::array<BabyBone, 7> kBabyBones{{
    {"pelvis", -1, {0, 0.30f, 0}},
    {"spine", 0, {0, 0.40f, 0}},
    {"head", 0, {0, 0.64f, 0}},
    {"Arm.L", 1, {0.15f, 0.56f, 0}},
    {"Arm.R", 1, {-0.15f, 0.56f, 0}},
    {"Leg.L", 0, {0.075f, 0.27f, 0}},
    {"Leg.R", 0, {-0.075f, 0.27f, 0}},
}};

namespace {

glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

// Places a Y-aligned part so that its axis runs from `a` to `b`.
glm::mat4 Between(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = b - a;
  const float len = glm::length(d);
  const glm::vec3 y(0, 1, 0);
  const glm::vec3 axis = glm::cross(y, d / len);
  glm::mat4 m = At((a + b) * 0.5f);
  const float s = glm::length(axis);
  if (s > 1e-5f) m = glm::rotate(m, std::atan2(s, glm::dot(y, d / len)), axis / s);
  return m;
}

struct Part {
  std::shared_ptr<Mesh> mesh;
  glm::mat4 placement;
  int slot, bone;
  float fat;  // how much the part swells when fat (and shrinks when thin)
};

// Slot 0 is the skin clothes never cover (neck, forearms, shins): the material the dirt overlay
// is set on, so it must be a large, always visible part. Sleeves and trousers are short.
std::vector<Part> BodyParts() {
  std::vector<Part> parts;
  parts.push_back({MakeEllipsoid({0.15f, 0.105f, 0.125f}, 24, 14), At({0, 0.29f, 0}), 5, 0, 1.0f});
  parts.push_back({MakeEllipsoid({0.155f, 0.175f, 0.13f}, 24, 16), At({0, 0.45f, 0}), 3, 1, 1.0f});
  parts.push_back({MakeCylinder(0.06f, 0.09f, 16), At({0, 0.63f, 0}), 0, 1, 0.5f});
  for (int side : {1, -1}) {
    const float s = static_cast<float>(side);
    const glm::vec3 shoulder(0.15f * s, 0.56f, 0);
    const glm::vec3 elbow(0.225f * s, 0.47f, 0.025f);
    const glm::vec3 wrist(0.30f * s, 0.38f, 0.05f);
    const int arm = side > 0 ? 3 : 4;
    parts.push_back({MakeCapsule(0.05f, 0.16f, 14), Between(shoulder, elbow), 1, arm, 0.8f});
    parts.push_back({MakeCapsule(0.047f, 0.15f, 14), Between(elbow, wrist), 0, arm, 0.7f});
    parts.push_back({MakeEllipsoid({0.05f, 0.06f, 0.045f}, 14, 10), At(wrist + glm::vec3(0.015f * s, -0.04f, 0.01f)), 2, arm, 0.35f});
    const glm::vec3 hip(0.075f * s, 0.27f, 0);
    const glm::vec3 knee(0.08f * s, 0.165f, 0.0f);
    const glm::vec3 ankle(0.085f * s, 0.06f, 0.0f);
    const int leg = side > 0 ? 5 : 6;
    parts.push_back({MakeCapsule(0.065f, 0.19f, 14), Between(hip, knee), 4, leg, 0.85f});
    parts.push_back({MakeCapsule(0.06f, 0.17f, 14), Between(knee, ankle), 0, leg, 0.75f});
    parts.push_back({MakeEllipsoid({0.055f, 0.04f, 0.085f}, 14, 10), At({0.085f * s, 0.035f, 0.03f}), 6, leg, 0.3f});
  }
  return parts;
}

void AddBindPoses(Mesh& m) {
  m.bindPoses.clear();
  m.boneNames.clear();
  for (const auto& b : kBabyBones) {
    m.bindPoses.push_back(glm::inverse(At(b.rest)));
    m.boneNames.emplace_back(b.name);
  }
}

void AddFatThin(Mesh& m, const std::vector<float>& regionWeight, float fat, float thin) {
  AddNormalShape(m, "gordo", fat, [&](int v, const glm::vec3&) { return regionWeight[static_cast<size_t>(v)]; });
  AddNormalShape(m, "flaco", -thin, [&](int v, const glm::vec3&) { return regionWeight[static_cast<size_t>(v)]; });
}

}  // namespace

std::shared_ptr<Mesh> MakeBabyBody() {
  MeshBuilder b;
  std::vector<float> weight;
  for (const auto& p : BodyParts()) {
    b.Add(*p.mesh, p.placement, p.slot, p.bone);
    weight.insert(weight.end(), p.mesh->vertices.size(), p.fat);
  }
  auto m = b.Build(7);
  AddBindPoses(*m);
  AddFatThin(*m, weight, 0.055f, 0.025f);
  return m;
}

std::shared_ptr<Mesh> MakeBabyFace() {
  MeshBuilder b;
  std::vector<float> weight;
  auto add = [&](const std::shared_ptr<Mesh>& mesh, const glm::mat4& at, int slot, float w) {
    b.Add(*mesh, at, slot);
    weight.insert(weight.end(), mesh->vertices.size(), w);
  };
  // The sphere's u = 0.5 column faces -X; a quarter turn brings it to +Z, the baby's front.
  const glm::mat4 head = glm::rotate(At({0, 0.17f, 0}), glm::radians(90.0f), glm::vec3(0, 1, 0));
  auto sphere = MakeEllipsoid({0.2f, 0.19f, 0.19f}, 32, 24);
  b.Add(*sphere, head, 4);
  // Cheeks swell most when fat: the front and lower half of the head.
  for (const auto& v : sphere->vertices) {
    const glm::vec3 p = glm::vec3(head * glm::vec4(v, 1.0f)) - glm::vec3(0, 0.17f, 0);
    weight.push_back(0.35f + 0.65f * glm::clamp(p.z / 0.19f, 0.0f, 1.0f) * glm::clamp(0.5f - p.y / 0.19f, 0.0f, 1.0f));
  }
  add(MakeEllipsoid({0.03f, 0.05f, 0.035f}, 12, 8), At({0.2f, 0.17f, 0}), 0, 0.2f);
  add(MakeEllipsoid({0.03f, 0.05f, 0.035f}, 12, 8), At({-0.2f, 0.17f, 0}), 0, 0.2f);
  add(MakeEllipsoid({0.028f, 0.022f, 0.025f}, 12, 8), At({0, 0.15f, 0.19f}), 1, 0.6f);
  add(MakeTorus(0.03f, 0.012f, 16, 8), glm::rotate(At({0, 0.365f, 0.02f}), glm::radians(90.0f), glm::vec3(1, 0, 0)), 2, 0.0f);
  auto m = b.Build(5);
  AddFatThin(*m, weight, 0.035f, 0.018f);
  return m;
}

std::shared_ptr<Mesh> MakeBabyGarment(const std::string& part, float inflate) {
  MeshBuilder b;
  std::vector<float> weight;
  for (const auto& p : BodyParts()) {
    const bool covered = (part == "body" && (p.slot == 3 || p.slot == 5)) || (part == "legs" && (p.slot == 4 || p.slot == 5)) ||
                         (part == "arms" && p.slot == 1);
    if (!covered) continue;
    // Grow the part about its own centre so the garment floats just off the skin.
    auto shell = std::make_shared<Mesh>(*p.mesh);
    for (size_t i = 0; i < shell->vertices.size(); ++i) shell->vertices[i] += shell->normals[i] * inflate;
    b.Add(*shell, p.placement, 0, p.bone);
    weight.insert(weight.end(), shell->vertices.size(), p.fat);
  }
  auto m = b.Build(1);
  AddBindPoses(*m);
  AddFatThin(*m, weight, 0.055f, 0.025f);
  return m;
}

void RegisterBabyMeshes() {
  Resources::RegisterGenerator("procedural/bebe/piel", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    auto m = MakeBabyBody();
    m->path = a.path;
    return m;
  });
  Resources::RegisterGenerator("procedural/bebe/carota", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    auto m = MakeBabyFace();
    m->path = a.path;
    return m;
  });
  Resources::RegisterGenerator("procedural/bebe/ropa", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    auto m = MakeBabyGarment(a.String("part", "body"), a.Float("inflate", 0.012f));
    m->path = a.path;
    return m;
  });
}

}  // namespace mimbelu
