#include "engine/render/procedural/BabyMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/procedural/MeshGenerators.h"
#include "engine/render/procedural/TextureGenerators.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

const std::array<BabyBone, 7> kBabyBones{{
    {"pelvis", -1, {0, 1.8f, 0}},
    {"spine", 0, {0, 2.4f, 0}},
    {"head", 0, {0, 3.84f, 0}},
    {"Arm.L", 1, {0.9f, 3.36f, 0}},
    {"Arm.R", 1, {-0.9f, 3.36f, 0}},
    {"Leg.L", 0, {0.45f, 1.62f, 0}},
    {"Leg.R", 0, {-0.45f, 1.62f, 0}},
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

enum class Region { torso, hips, neck, upperarms, forearms, hands, thighs, shins, feet };

struct Part {
  std::shared_ptr<Mesh> mesh;
  glm::mat4 placement;
  int slot, bone;
  float fat;  // how much the part swells when fat (and shrinks when thin)
  Region region;
};

// The parts are drawn to the proportions of a baby one unit tall and the built mesh is scaled to
// kBabyHeight: the proportions read better than the scaled numbers.
void ScaleMesh(Mesh& m, float k) {
  for (auto& v : m.vertices) v *= k;
  for (auto& s : m.blendShapes)
    for (auto& d : s.deltaPositions) d *= k;
  m.Apply();
}

// Slot 0 is the skin clothes never cover (neck, forearms, shins): the material the dirt overlay
// is set on, so it must be a large, always visible part. Sleeves and trousers are short.
std::vector<Part> BodyParts() {
  std::vector<Part> parts;
  parts.push_back({MakeEllipsoid({0.15f, 0.105f, 0.125f}, 24, 14), At({0, 0.29f, 0}), 5, 0, 1.0f, Region::hips});
  parts.push_back({MakeEllipsoid({0.155f, 0.175f, 0.13f}, 24, 16), At({0, 0.45f, 0}), 3, 1, 1.0f, Region::torso});
  parts.push_back({MakeCylinder(0.06f, 0.09f, 16), At({0, 0.63f, 0}), 0, 1, 0.5f, Region::neck});
  for (int side : {1, -1}) {
    const float s = static_cast<float>(side);
    const glm::vec3 shoulder(0.15f * s, 0.56f, 0);
    const glm::vec3 elbow(0.225f * s, 0.47f, 0.025f);
    const glm::vec3 wrist(0.30f * s, 0.38f, 0.05f);
    const int arm = side > 0 ? 3 : 4;
    parts.push_back({MakeCapsule(0.05f, 0.16f, 14), Between(shoulder, elbow), 1, arm, 0.8f, Region::upperarms});
    parts.push_back({MakeCapsule(0.047f, 0.15f, 14), Between(elbow, wrist), 0, arm, 0.7f, Region::forearms});
    parts.push_back({MakeEllipsoid({0.05f, 0.06f, 0.045f}, 14, 10), At(wrist + glm::vec3(0.015f * s, -0.04f, 0.01f)), 2, arm,
                     0.35f, Region::hands});
    const glm::vec3 hip(0.075f * s, 0.27f, 0);
    const glm::vec3 knee(0.08f * s, 0.165f, 0.0f);
    const glm::vec3 ankle(0.085f * s, 0.06f, 0.0f);
    const int leg = side > 0 ? 5 : 6;
    parts.push_back({MakeCapsule(0.065f, 0.19f, 14), Between(hip, knee), 4, leg, 0.85f, Region::thighs});
    parts.push_back({MakeCapsule(0.06f, 0.17f, 14), Between(knee, ankle), 0, leg, 0.75f, Region::shins});
    parts.push_back({MakeEllipsoid({0.055f, 0.04f, 0.085f}, 14, 10), At({0.085f * s, 0.035f, 0.03f}), 6, leg, 0.3f, Region::feet});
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

// Fat and thin amounts are given in the one-unit proportions, like the parts.
void AddFatThin(Mesh& m, const std::vector<float>& regionWeight, float fat, float thin) {
  AddNormalShape(m, "gordo", fat * kBabyHeight, [&](int v, const glm::vec3&) { return regionWeight[static_cast<size_t>(v)]; });
  AddNormalShape(m, "flaco", -thin * kBabyHeight, [&](int v, const glm::vec3&) { return regionWeight[static_cast<size_t>(v)]; });
}

// The regions a garment names, each with its own lift off the skin ("hips:0.16" lifts the hips
// further, so trousers close over the diaper); false when a region is unknown.
struct Covered {
  Region region;
  float inflate;
};
bool ParseRegions(const std::string& text, float inflate, std::vector<Covered>& out) {
  static const std::pair<const char*, std::vector<Region>> kNames[] = {
      {"torso", {Region::torso}},       {"hips", {Region::hips}},
      {"neck", {Region::neck}},         {"upperarms", {Region::upperarms}},
      {"forearms", {Region::forearms}}, {"hands", {Region::hands}},
      {"thighs", {Region::thighs}},     {"shins", {Region::shins}},
      {"feet", {Region::feet}},         {"body", {Region::torso, Region::hips}},
      {"legs", {Region::hips, Region::thighs}}, {"arms", {Region::upperarms}},
  };
  size_t from = 0;
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    std::string name = text.substr(from, comma - from);
    float lift = inflate;
    if (const size_t colon = name.find(':'); colon != std::string::npos) {
      const std::string number = name.substr(colon + 1);
      char* end = nullptr;
      lift = std::strtof(number.c_str(), &end);
      if (number.empty() || *end != '\0' || !std::isfinite(lift)) return false;
      name.resize(colon);
    }
    bool known = false;
    for (const auto& [key, regions] : kNames)
      if (name == key) {
        for (Region r : regions) out.push_back({r, lift});
        known = true;
      }
    if (!known) return false;
    from = comma + 1;
  }
  return !out.empty();
}

// A copy of `m` keeping only the triangles whose centre passes `keep`.
std::shared_ptr<Mesh> Cut(const Mesh& m, const std::function<bool(const glm::vec3&)>& keep) {
  auto out = std::make_shared<Mesh>(m);
  out->submeshes.assign(1, {});
  for (const auto& sub : m.submeshes)
    for (size_t i = 0; i + 2 < sub.size(); i += 3) {
      const glm::vec3 c = (m.vertices[sub[i]] + m.vertices[sub[i + 1]] + m.vertices[sub[i + 2]]) / 3.0f;
      if (keep(c)) out->submeshes[0].insert(out->submeshes[0].end(), {sub[i], sub[i + 1], sub[i + 2]});
    }
  return out;
}

// The diaper's shell, in the hip node's hundredths: a wide ellipsoid round the lower hips, cut at
// the waist; the front panel is the part facing +Z.
constexpr glm::vec3 kDiaperCentre{0, -8, 0};
constexpr glm::vec3 kDiaperRadii{100, 64, 88};
constexpr float kDiaperWaist = 24;  // height of the top edge
bool DiaperFront(const glm::vec3& p) { return p.z - kDiaperCentre.z > 0.35f * kDiaperRadii.z; }

std::shared_ptr<Mesh> DiaperShell() {
  auto shell = MakeEllipsoid(glm::vec3(1.0f), 32, 20);
  for (size_t i = 0; i < shell->vertices.size(); ++i) {
    shell->vertices[i] = kDiaperCentre + shell->vertices[i] * kDiaperRadii;
    shell->normals[i] = glm::normalize(shell->normals[i] / kDiaperRadii);
  }
  return Cut(*shell, [](const glm::vec3& c) { return c.y < kDiaperWaist; });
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
  ScaleMesh(*m, kBabyHeight);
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
  const glm::vec3 centre = kHeadCentre / kBabyHeight;
  const glm::mat4 head = glm::rotate(At(centre), glm::radians(90.0f), glm::vec3(0, 1, 0));
  auto sphere = MakeEllipsoid({0.2f, 0.19f, 0.19f}, 32, 24);
  b.Add(*sphere, head, 4);
  // Cheeks swell most when fat: the front and lower half of the head.
  for (const auto& v : sphere->vertices) {
    const glm::vec3 p = glm::vec3(head * glm::vec4(v, 1.0f)) - centre;
    weight.push_back(0.35f + 0.65f * glm::clamp(p.z / 0.19f, 0.0f, 1.0f) * glm::clamp(0.5f - p.y / 0.19f, 0.0f, 1.0f));
  }
  add(MakeEllipsoid({0.03f, 0.05f, 0.035f}, 12, 8), At({0.2f, 0.17f, 0}), 0, 0.2f);
  add(MakeEllipsoid({0.03f, 0.05f, 0.035f}, 12, 8), At({-0.2f, 0.17f, 0}), 0, 0.2f);
  add(MakeEllipsoid({0.028f, 0.022f, 0.025f}, 12, 8), At({0, 0.15f, 0.19f}), 1, 0.6f);
  add(MakeTorus(0.03f, 0.012f, 16, 8), glm::rotate(At({0, 0.365f, 0.02f}), glm::radians(90.0f), glm::vec3(1, 0, 0)), 2, 0.0f);
  auto m = b.Build(5);
  ScaleMesh(*m, kBabyHeight);
  AddFatThin(*m, weight, 0.035f, 0.018f);
  return m;
}

std::shared_ptr<Mesh> MakeBabyGarment(const std::string& regions, float inflate) {
  std::vector<Covered> covered;
  if (!ParseRegions(regions, inflate, covered)) return nullptr;
  MeshBuilder b;
  std::vector<float> weight;
  for (const auto& p : BodyParts()) {
    const auto c = std::find_if(covered.begin(), covered.end(), [&](const Covered& x) { return x.region == p.region; });
    if (c == covered.end()) continue;
    // Grow the part about its own centre so the garment floats just off the skin.
    auto shell = std::make_shared<Mesh>(*p.mesh);
    for (size_t i = 0; i < shell->vertices.size(); ++i) shell->vertices[i] += shell->normals[i] * (c->inflate / kBabyHeight);
    b.Add(*shell, p.placement, 0, p.bone);
    weight.insert(weight.end(), shell->vertices.size(), p.fat);
  }
  auto m = b.Build(1);
  ScaleMesh(*m, kBabyHeight);
  AddBindPoses(*m);
  AddFatThin(*m, weight, 0.055f, 0.025f);
  return m;
}

std::shared_ptr<Mesh> MakeDiaperPart(int part) {
  if (part == 1) {
    // The back and sides, and a soft band round the waist that hides the cut edge.
    MeshBuilder b;
    b.Add(*Cut(*DiaperShell(), [](const glm::vec3& c) { return !DiaperFront(c); }), glm::mat4(1.0f), 0);
    const float y = kDiaperWaist - kDiaperCentre.y;
    const float ring = std::sqrt(1.0f - (y * y) / (kDiaperRadii.y * kDiaperRadii.y));
    const glm::vec3 band(kDiaperRadii.x * ring, kDiaperRadii.x * ring, kDiaperRadii.z * ring);
    b.Add(*MakeTorus(1.0f, 0.06f, 32, 8), glm::scale(At({0, kDiaperWaist, 0}), band), 0);
    return b.Build(1);
  }
  if (part == 2) {
    auto front = Cut(*DiaperShell(), DiaperFront);
    // Flat UVs across the front, so a tiled print reads as rows and columns of its motif; the
    // cut leaves the top row of triangles reaching a little past the waist.
    float top = kDiaperCentre.y - kDiaperRadii.y;
    for (uint32_t i : front->submeshes[0]) top = std::max(top, front->vertices[i].y);
    const float bottom = kDiaperCentre.y - kDiaperRadii.y;
    for (size_t i = 0; i < front->vertices.size(); ++i) {
      const glm::vec3 p = front->vertices[i] - kDiaperCentre;
      front->uv[i] = {0.5f + 0.5f * p.x / kDiaperRadii.x, (front->vertices[i].y - bottom) / (top - bottom)};
    }
    return front;
  }
  if (part == 3) {
    MeshBuilder b;
    for (int side : {1, -1}) {
      const float s = static_cast<float>(side);
      auto tab = MakeRoundedBox({34, 16, 6}, 3, 2);
      const glm::mat4 at = glm::rotate(At({72 * s, 14, 52}), glm::radians(40.0f * s), glm::vec3(0, 1, 0));
      b.Add(*tab, at, 0);
    }
    return b.Build(1);
  }
  return nullptr;
}

std::shared_ptr<Texture> MakeCensorTexture() {
  // Blocks of skin and pink: the usual mosaic over what must not be seen.
  const Color tones[] = {kBabySkin, {0.99f, 0.72f, 0.78f, 1}, {0.93f, 0.70f, 0.60f, 1}, {1.0f, 0.86f, 0.80f, 1}};
  auto t = std::make_shared<Texture>(8, 8);
  uint32_t h = 2166136261u;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      h = (h ^ static_cast<uint32_t>(x * 31 + y * 7)) * 16777619u;
      t->SetPixel(x, y, tones[(h >> 13) % 4]);
    }
  t->filter = false;
  t->Apply();
  return t;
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
    auto m = MakeBabyGarment(a.String("part", "body"), a.Float("inflate", 0.072f));
    if (!m) {
      Log::Warning(fmt::format("{}: unknown body region in \"{}\"", a.path, a.String("part")));
      return nullptr;
    }
    m->path = a.path;
    return m;
  });
  Resources::RegisterGenerator("procedural/bebe/panial", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    auto m = MakeDiaperPart(a.Int("part", 1));
    if (!m) {
      Log::Warning(fmt::format("{}: the diaper has parts 1, 2 and 3", a.path));
      return nullptr;
    }
    m->path = a.path;
    return m;
  });
  Resources::RegisterGenerator("procedural/bebe/censura", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    auto t = MakeCensorTexture();
    t->path = a.path;
    return t;
  });
  // The diaper prints the catalogue names: plain white, stars and stripes.
  Resources::RegisterGenerator("textures/panial/blanco", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    auto t = MakeNoiseTexture(64, 64, {1, 1, 1, 1}, {0.92f, 0.94f, 0.98f, 1}, 6, 21);
    t->path = a.path;
    return t;
  });
  Resources::RegisterGenerator("textures/panial/estrellas", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    auto t = MakeIconTexture(64, "star", {1.0f, 0.82f, 0.15f, 1}, {0.78f, 0.90f, 1.0f, 1});
    t->repeat = true;  // the catalogue tiles it
    t->path = a.path;
    return t;
  });
  Resources::RegisterGenerator("textures/panial/rayas", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    auto t = MakeStripesTexture(64, 64, {1, 1, 1, 1}, {1.0f, 0.55f, 0.65f, 1}, 2, false);
    t->path = a.path;
    return t;
  });
}

}  // namespace mimbelu
