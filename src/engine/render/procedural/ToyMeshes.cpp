/*
 * Builds toy meshes from primitive shapes with the colours stored in the vertices. Car and Tower
 * collect coloured parts in a MeshBuilder and end in Done, while SoftBall paints the vertices of a
 * single ellipsoid. Table pairs each name with its maker, and the name list, the lookup and the
 * resource registration all read it, so a toy added there reaches all three.
 */
#include "engine/render/procedural/ToyMeshes.h"

#include <cmath>
#include <functional>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/procedural/MeshGenerators.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;

// Takes 0xRRGGBB and gives an opaque colour: 0xE8413A has red 0xE8, which is 232 / 255 or about
// 0.91.
vec4 Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

mat4 At(vec3 p) { return glm::translate(mat4(1.0f), p); }
// glm::rotate multiplies on the right, so the part turns about its own centre first and is then
// moved by m.
mat4 Turn(mat4 m, float degrees, vec3 axis) { return glm::rotate(m, glm::radians(degrees), axis); }
const vec3 kX(1, 0, 0), kZ(0, 0, 1);

std::shared_ptr<Mesh> Done(MeshBuilder& b) {
  auto m = b.Build(1);
  m->Apply();
  return m;
}

// A chunky toy car: a red rounded body with a cabin, blue windows, four black tyres with white
// hubs, yellow headlights and red tail lights.
std::shared_ptr<Mesh> Car() {
  const vec4 red = Hex(0xE8413A), glass = Hex(0x7EC8F5), tyre = Hex(0x2A2A2E), hub = Hex(0xF4F4F4),
             yellow = Hex(0xFFD23F), dark = Hex(0xB02A24), bumper = Hex(0xD9D9D9);
  MeshBuilder b;
  b.Add(*MakeRoundedBox({1.5f, 0.75f, 3.0f}, 0.3f, 4), At({0, 0.8f, 0}), 0, -1, red);
  b.Add(*MakeRoundedBox({1.3f, 0.7f, 1.5f}, 0.15f, 4), At({0, 1.45f, -0.2f}), 0, -1, red);
  // Windows: panes just proud of the cabin's flat faces, the red frame and pillars left round them.
  b.Add(*MakeBox({0.95f, 0.3f, 0.03f}), At({0, 1.47f, 0.56f}), 0, -1, glass);
  // The cabin is 1.5 deep and centred on z = -0.2, so its faces lie at 0.55 and -0.95. The panes
  // sit 0.01 beyond them, so moving or resizing the cabin means moving the panes too.
  b.Add(*MakeBox({0.95f, 0.3f, 0.03f}), At({0, 1.47f, -0.96f}), 0, -1, glass);
  for (float s : {1.0f, -1.0f})
    for (float z : {0.08f, -0.5f}) b.Add(*MakeBox({0.03f, 0.3f, 0.48f}), At({0.656f * s, 1.47f, z}), 0, -1, glass);
  for (float x : {0.78f, -0.78f})
    for (float z : {1.0f, -1.0f}) {
      // The cylinder stands along Y, so a quarter turn about Z lays it along the axle. The centre
      // height equals the tyre radius of 0.45, which rests the wheel on y = 0.
      const mat4 eje = Turn(At({x, 0.45f, z}), 90, kZ);
      b.Add(*MakeCylinder(0.45f, 0.34f, 24), eje, 0, -1, tyre);
      // 0.04 longer than the tyre, so the hub shows 0.02 beyond it on each side.
      b.Add(*MakeCylinder(0.22f, 0.38f, 16), eje, 0, -1, hub);
    }
  for (float s : {1.0f, -1.0f}) {
    b.Add(*MakeEllipsoid({0.16f, 0.13f, 0.06f}, 12, 8), At({0.45f * s, 0.95f, 1.5f}), 0, -1, yellow);
    b.Add(*MakeEllipsoid({0.14f, 0.1f, 0.05f}, 12, 8), At({0.5f * s, 0.95f, -1.5f}), 0, -1, dark);
  }
  b.Add(*MakeRoundedBox({1.6f, 0.2f, 0.2f}, 0.08f, 3), At({0, 0.55f, 1.52f}), 0, -1, bumper);
  b.Add(*MakeRoundedBox({1.6f, 0.2f, 0.2f}, 0.08f, 3), At({0, 0.55f, -1.52f}), 0, -1, bumper);
  return Done(b);
}

// A stacking-ring tower: a wooden base and peg with five rings, largest at the bottom, and a
// round top.
std::shared_ptr<Mesh> Tower() {
  const vec4 wood = Hex(0xE2B77E), rings[] = {Hex(0xE8413A), Hex(0xFF9F1C), Hex(0xFFD23F), Hex(0x4CB54A), Hex(0x3F7FE0)};
  MeshBuilder b;
  b.Add(*MakeCylinder(0.95f, 0.25f, 32), At({0, 0.125f, 0}), 0, -1, wood);
  b.Add(*MakeCylinder(0.14f, 2.3f, 12), At({0, 1.3f, 0}), 0, -1, wood);
  float y = 0.42f;
  for (int i = 0; i < 5; ++i) {
    const float tube = 0.2f - 0.015f * static_cast<float>(i);
    const float radius = 0.72f - 0.1f * static_cast<float>(i);
    b.Add(*MakeTorus(radius, tube, 32, 12), At({0, y, 0}), 0, -1, rings[i]);
    // Climbs by the thickness of the ring just placed plus a gap, giving centres at 0.42, 0.84,
    // 1.23, 1.59 and 1.92. The smallest ring's hole, 0.32 - 0.14 = 0.18, still clears the 0.14
    // peg.
    y += 2 * tube + 0.02f;
  }
  // The peg ends at 1.3 + 1.15 = 2.45, inside this ball, which hides its flat top.
  b.Add(*MakeEllipsoid(vec3(0.3f), 18, 12), At({0, 2.55f, 0}), 0, -1, Hex(0xF58FC0));
  return Done(b);
}

// A soft ball: yellow with red spots dotted round it and a blue band, the origin at its centre.
std::shared_ptr<Mesh> SoftBall() {
  constexpr float kRadio = 0.9f;
  auto m = MakeEllipsoid(vec3(kRadio), 36, 24);
  m->colors.assign(m->vertices.size(), Hex(0xFFD23F));
  const vec3 spots[] = {kX, -kX, kZ, -kZ, glm::normalize(vec3(1, 1, 1)), glm::normalize(vec3(-1, 1, -1)),
                        glm::normalize(vec3(1, -1, -1)), glm::normalize(vec3(-1, -1, 1))};
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    // The ball is centred on the origin, so a normalised vertex is its direction from the centre
    // and the pattern doesn't depend on the radius.
    const vec3 d = glm::normalize(m->vertices[i]);
    // The band reaches about 7 degrees either side of the equator. Spots are tested afterwards, so
    // the four that lie on the equator cover it; 0.93 is the cosine of roughly 21.6 degrees.
    if (std::abs(d.y) < 0.12f) m->colors[i] = Hex(0x3F7FE0);
    for (const vec3& s : spots)
      if (glm::dot(d, s) > 0.93f) m->colors[i] = Hex(0xE8413A);
  }
  m->Apply();
  return m;
}

using Maker = std::function<std::shared_ptr<Mesh>()>;

// Built on the first call, so it doesn't depend on the order in which static objects are
// initialised, and the returned reference stays valid.
const std::vector<std::pair<std::string, Maker>>& Table() {
  static const std::vector<std::pair<std::string, Maker>> table{
      {"coche", Car},
      {"torre", Tower},
      {"pelota", SoftBall},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& ToyMeshNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& [name, make] : Table()) v.push_back(name);
    return v;
  }();
  return names;
}

// Runs the maker on each call, so callers get separate meshes and may change theirs.
std::shared_ptr<Mesh> MakeToyMesh(const std::string& name) {
  for (const auto& [n, make] : Table())
    if (n == name) return make();
  return nullptr;
}

void RegisterToyMeshes() {
  static bool done = false;
  if (done) return;
  done = true;
  // The generator outlives this loop, so it holds its own copy of the maker. The path is set on
  // each new mesh because one generator can be asked with different arguments.
  for (const auto& [name, make] : Table())
    Resources::RegisterGenerator("procedural/toy/" + name, [make = make](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
      auto m = make();
      m->path = a.path;
      return m;
    });
}

}  // namespace mimbelu
