#include "engine/render/procedural/RoomMeshes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/procedural/MeshGenerators.h"
#include "engine/render/procedural/TextureGenerators.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

using glm::mat4;
using glm::vec3;
using glm::vec4;
using H = RoomHeights;

constexpr float kPi = glm::pi<float>();

vec4 Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

mat4 At(vec3 p) { return glm::translate(mat4(1.0f), p); }

// One piece of furniture in the making: shapes placed by their centre, each with one colour.
class Piece {
public:
  void Box(vec3 centre, vec3 size, vec4 c, int slot = 0) { b_.Add(*MakeBox(size), At(centre), slot, -1, c); }
  void Soft(vec3 centre, vec3 size, float radius, vec4 c) {
    b_.Add(*MakeRoundedBox(size, std::min(radius, 0.49f * std::min({size.x, size.y, size.z})), 3), At(centre), 0, -1, c);
  }
  void Ball(vec3 centre, vec3 radii, vec4 c, int segments = 16) {
    b_.Add(*MakeEllipsoid(radii, segments, segments * 2 / 3), At(centre), 0, -1, c);
  }
  // A round rod from a to b (a cylinder, or a capsule with rounded ends).
  void Rod(vec3 a, vec3 b, float r, vec4 c, bool rounded = false, int sides = 10) {
    const vec3 d = b - a;
    const float len = glm::length(d);
    if (len < 1e-5f) return;
    const glm::quat q(vec3(0, 1, 0), d / len);  // the shortest turn from +Y onto the rod
    const mat4 m = At((a + b) * 0.5f) * glm::mat4_cast(q);
    if (rounded) b_.Add(*MakeCapsule(r, len + 2 * r, sides), m, 0, -1, c);
    else b_.Add(*MakeCylinder(r, len, sides), m, 0, -1, c);
  }
  void Ring(vec3 centre, float radius, float tube, vec4 c) { b_.Add(*MakeTorus(radius, tube, 28, 8), At(centre), 0, -1, c); }
  void Water(vec3 centre, vec3 size, vec4 c) { Box(centre, size, c, 1); }
  std::shared_ptr<Mesh> Build(int slots = 1) {
    auto m = b_.Build(slots);
    m->Apply();
    return m;
  }

private:
  MeshBuilder b_;
};

// A row of upright bars from y0 to y1 between two points on the floor plan.
void Bars(Piece& p, vec3 from, vec3 to, int count, float y0, float y1, float r, vec4 c) {
  for (int i = 0; i < count; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const vec3 at = from + (to - from) * t;
    p.Rod({at.x, y0, at.z}, {at.x, y1, at.z}, r, c);
  }
}

// The crib: white bars on four sides, a pale blue mattress and a mobile over the head end (-X).
std::shared_ptr<Mesh> Cuna() {
  Piece p;
  const vec4 wood = Hex(0xDDBF96), rail = Hex(0xCDA97E), mattress = Hex(0x6FAEDC), sheet = Hex(0x8CC3E8);  // mid tones: the lamp above would burn white out
  const float hx = 7.5f, hz = 5.0f, top = 11.0f, m = H::kColchonCuna;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      p.Soft({sx * hx, top * 0.5f, sz * hz}, {0.8f, top, 0.8f}, 0.2f, wood);
      p.Ball({sx * hx, top + 0.25f, sz * hz}, vec3(0.5f), rail);
    }
  // Frame under the mattress and rails along the top of every side.
  for (float sz : {-1.0f, 1.0f}) {
    p.Soft({0, m - 1.1f, sz * hz}, {2 * hx, 1.0f, 0.5f}, 0.15f, wood);
    p.Rod({-hx, top - 0.4f, sz * hz}, {hx, top - 0.4f, sz * hz}, 0.3f, rail, true);
  }
  for (float sx : {-1.0f, 1.0f}) {
    p.Soft({sx * hx, m - 1.1f, 0}, {0.5f, 1.0f, 2 * hz}, 0.15f, wood);
    p.Rod({sx * hx, top - 0.4f, -hz}, {sx * hx, top - 0.4f, hz}, 0.3f, rail, true);
  }
  for (float sz : {-1.0f, 1.0f}) Bars(p, {-hx, 0, sz * hz}, {hx, 0, sz * hz}, 14, m - 0.6f, top - 0.4f, 0.16f, wood);
  Bars(p, {hx, 0, -hz}, {hx, 0, hz}, 9, m - 0.6f, top - 0.4f, 0.16f, wood);
  // The head end is a panel with an arched top, a heart in the middle.
  p.Soft({-hx, m + 1.8f, 0}, {0.5f, 4.6f, 2 * hz}, 0.2f, wood);
  p.Ball({-hx, top - 0.2f, 0}, {0.3f, 1.6f, hz * 0.8f}, wood);
  p.Ball({-hx + 0.3f, m + 2.4f, -0.45f}, {0.15f, 0.6f, 0.6f}, Hex(0xF7A8C4));
  p.Ball({-hx + 0.3f, m + 2.4f, 0.45f}, {0.15f, 0.6f, 0.6f}, Hex(0xF7A8C4));
  p.Ball({-hx + 0.3f, m + 1.8f, 0}, {0.15f, 0.6f, 0.7f}, Hex(0xF7A8C4));
  // Mattress with a sheet, a folded blanket in a foot corner.
  p.Soft({0, m - 0.6f, 0}, {2 * hx - 0.4f, 1.2f, 2 * hz - 0.4f}, 0.4f, mattress);
  p.Box({0, m - 0.005f, 0}, {2 * hx - 1.4f, 0.02f, 2 * hz - 1.4f}, sheet);
  p.Soft({hx - 2.0f, m + 0.3f, -hz + 2.0f}, {2.6f, 0.6f, 2.6f}, 0.25f, Hex(0xF9C6D6));
  // The mobile: an arm from the head end, a ring and four hanging toys.
  const vec3 hub(-hx + 3.5f, top + 5.0f, 0);
  p.Rod({-hx, top, -hz * 0.6f}, {-hx, top + 6.0f, -hz * 0.6f}, 0.18f, rail);
  p.Rod({-hx, top + 6.0f, -hz * 0.6f}, hub + vec3(0, 1.0f, 0), 0.15f, rail);
  p.Rod(hub, hub + vec3(0, 1.0f, 0), 0.1f, rail);
  p.Ring(hub, 1.8f, 0.12f, Hex(0xFFD166));
  const vec4 toys[] = {Hex(0xFF8FA3), Hex(0x7FC8F8), Hex(0xFFD166), Hex(0x9BE3A8)};
  for (int i = 0; i < 4; ++i) {
    const float a = static_cast<float>(i) * kPi * 0.5f + 0.4f;
    const vec3 at = hub + vec3(std::cos(a) * 1.8f, 0, std::sin(a) * 1.8f);
    p.Rod(at, at - vec3(0, 1.4f, 0), 0.04f, rail);
    p.Ball(at - vec3(0, 1.9f, 0), vec3(0.5f), toys[i]);
  }
  return p.Build();
}

// The changing table: a cabinet with drawers towards the room, a padded mat with raised sides,
// a stack of diapers and a tub of cream beside the mat.
std::shared_ptr<Mesh> Cambiador() {
  Piece p;
  const vec4 body = Hex(0xFBF7F0), drawer = Hex(0xFFE3B3), knob = Hex(0xF49AB4), mat = Hex(0x8FD0F0), edge = Hex(0x6CBDE6);
  const float hx = 6.5f, hz = 8.5f, top = H::kColchonetaCambiador - 1.0f;
  p.Soft({0, top * 0.5f + 0.4f, 0}, {2 * hx, top - 0.8f, 2 * hz}, 0.3f, body);
  p.Soft({0, top + 0.1f, 0}, {2 * hx + 0.4f, 0.4f, 2 * hz + 0.4f}, 0.15f, body);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) p.Soft({sx * (hx - 0.6f), 0.25f, sz * (hz - 0.6f)}, {1.0f, 0.5f, 1.0f}, 0.2f, body);
  // Three rows of two drawers on the front (+X).
  for (int row = 0; row < 3; ++row)
    for (float sz : {-1.0f, 1.0f}) {
      const float y = 1.5f + static_cast<float>(row) * 1.75f;
      p.Soft({hx + 0.05f, y, sz * hz * 0.5f}, {0.3f, 1.45f, hz - 0.5f}, 0.1f, drawer);
      p.Ball({hx + 0.3f, y, sz * hz * 0.5f}, vec3(0.28f), knob);
    }
  // The mat on top, with soft rolls along both sides and the head end.
  const float mx = 5.8f, mz = 4.8f, my = H::kColchonetaCambiador;
  p.Soft({0, my - 0.5f, 0}, {2 * mx, 1.0f, 2 * mz}, 0.35f, mat);
  for (float sz : {-1.0f, 1.0f}) p.Rod({-mx + 0.7f, my + 0.1f, sz * (mz - 0.5f)}, {mx - 0.7f, my + 0.1f, sz * (mz - 0.5f)}, 0.7f, edge, true);
  p.Rod({-mx + 0.5f, my + 0.1f, -mz + 0.5f}, {-mx + 0.5f, my + 0.1f, mz - 0.5f}, 0.7f, edge, true);
  // Diapers stacked on the -Z side, the cream on the +Z side.
  for (int i = 0; i < 4; ++i)
    p.Soft({-2.0f, top + 0.6f + static_cast<float>(i) * 0.72f, -hz + 1.6f}, {2.4f, 0.65f, 1.8f}, 0.25f,
           i % 2 ? Hex(0xFFFFFF) : Hex(0xEAF4FF));
  p.Rod({-1.0f, top + 0.3f, hz - 1.5f}, {-1.0f, top + 1.5f, hz - 1.5f}, 0.8f, Hex(0xFFFFFF), false, 18);
  p.Rod({-1.0f, top + 1.5f, hz - 1.5f}, {-1.0f, top + 1.9f, hz - 1.5f}, 0.85f, Hex(0x7FC8F8), false, 18);
  p.Soft({1.8f, top + 0.5f, hz - 1.6f}, {2.2f, 0.8f, 1.6f}, 0.3f, Hex(0x9BE3A8));
  return p.Build();
}

// The wardrobe: two tall doors with round knobs over two drawers, a moulding on top; it stands
// with its back at x = 0 and its doors towards +X.
std::shared_ptr<Mesh> Armario() {
  Piece p;
  const vec4 body = Hex(0xF6EBDD), door = Hex(0xFFF3C4), trim = Hex(0xE9C98F), knob = Hex(0xF49AB4);
  const float d = 4.5f, hz = 9.0f, h = 15.0f;
  p.Soft({d * 0.5f, h * 0.5f + 0.5f, 0}, {d, h - 1.0f, 2 * hz}, 0.3f, body);
  p.Soft({d * 0.5f + 0.1f, h + 0.3f, 0}, {d + 0.6f, 0.8f, 2 * hz + 0.6f}, 0.2f, trim);
  for (float sz : {-1.0f, 1.0f}) {
    p.Soft({d * 0.5f, 0.25f, sz * (hz - 0.8f)}, {d - 0.6f, 0.5f, 1.0f}, 0.2f, trim);
    // A door with a raised inner panel, and its knob beside the middle line.
    p.Soft({d + 0.05f, 9.0f, sz * hz * 0.5f}, {0.3f, 10.6f, hz - 0.4f}, 0.15f, door);
    p.Soft({d + 0.25f, 9.0f, sz * hz * 0.5f}, {0.2f, 8.6f, hz - 2.4f}, 0.1f, Hex(0xFFF8DE));
    p.Ball({d + 0.5f, 9.0f, sz * 0.9f}, vec3(0.35f), knob);
    p.Soft({d + 0.05f, 2.3f, sz * hz * 0.5f}, {0.3f, 2.6f, hz - 0.4f}, 0.15f, door);
    p.Ball({d + 0.4f, 2.3f, sz * hz * 0.5f}, vec3(0.3f), knob);
  }
  // A star painted on each door.
  for (float sz : {-1.0f, 1.0f}) p.Ball({d + 0.38f, 11.5f, sz * hz * 0.5f}, {0.05f, 0.9f, 0.9f}, Hex(0xFFD166), 10);
  return p.Build();
}

// A child's clothes rail on two feet with hangers: little shirts and a dress in bright colours,
// running along Z; low, so the room's camera sees the clothes.
std::shared_ptr<Mesh> Perchero() {
  Piece p;
  const vec4 metal = Hex(0xC9CED6), hanger = Hex(0xD9B382);
  const float hz = 5.0f, h = 6.5f;
  for (float sz : {-1.0f, 1.0f}) {
    p.Rod({0, 0.3f, sz * hz}, {0, h, sz * hz}, 0.18f, metal);
    p.Rod({-1.6f, 0.3f, sz * hz}, {1.6f, 0.3f, sz * hz}, 0.22f, metal, true);
  }
  p.Rod({0, h, -hz - 0.3f}, {0, h, hz + 0.3f}, 0.16f, metal, true);
  const vec4 clothes[] = {Hex(0xFF8FA3), Hex(0x7FC8F8), Hex(0xFFD166), Hex(0x9BE3A8), Hex(0xC3A6F5), Hex(0xFFB38A)};
  for (int i = 0; i < 6; ++i) {
    const float z = -hz + 0.9f + static_cast<float>(i) * (2 * hz - 1.8f) / 5.0f;
    const vec4 c = clothes[i];
    p.Ring({0, h - 0.1f, z}, 0.25f, 0.05f, hanger);
    p.Rod({0, h - 0.8f, z - 0.7f}, {0, h - 0.3f, z}, 0.06f, hanger);
    p.Rod({0, h - 0.8f, z + 0.7f}, {0, h - 0.3f, z}, 0.06f, hanger);
    if (i % 3 == 2) {  // a dress: narrow top, wide skirt
      p.Soft({0, h - 1.8f, z}, {0.5f, 2.0f, 1.3f}, 0.2f, c);
      p.Ball({0, h - 3.6f, z}, {0.4f, 1.6f, 1.1f}, c);
    } else {  // a shirt with short sleeves
      p.Soft({0, h - 2.3f, z}, {0.5f, 3.0f, 1.4f}, 0.25f, c);
      p.Rod({0, h - 1.2f, z - 0.6f}, {0, h - 1.9f, z - 1.2f}, 0.3f, c, true);
      p.Rod({0, h - 1.2f, z + 0.6f}, {0, h - 1.9f, z + 1.2f}, 0.3f, c, true);
    }
  }
  return p.Build();
}

// The high chair: splayed legs, a seat with a high back behind the baby (-X), arms, and the tray
// in front (+X) with a raised rim.
std::shared_ptr<Mesh> Trona() {
  Piece p;
  const vec4 frame = Hex(0xFFFFFF), seat = Hex(0x8EDBC4), tray = Hex(0xFFC9A0), rim = Hex(0xFFB07A);
  const float s = H::kAsientoTrona;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      p.Rod({sx * 3.2f, 0.2f, sz * 3.2f}, {sx * 1.6f, s - 0.7f, sz * 1.8f}, 0.28f, frame, true);
      p.Ball({sx * 3.2f, 0.2f, sz * 3.2f}, {0.45f, 0.2f, 0.45f}, Hex(0xB8C2CC));
    }
  for (float sz : {-1.0f, 1.0f}) p.Rod({-2.5f, 2.5f, sz * 2.5f}, {2.5f, 2.5f, sz * 2.5f}, 0.18f, frame);
  p.Rod({2.3f, 3.2f, -2.3f}, {2.3f, 3.2f, 2.3f}, 0.22f, frame);  // footrest
  p.Soft({0, s - 0.55f, 0}, {4.4f, 0.9f, 4.4f}, 0.3f, frame);
  p.Soft({0, s - 0.1f, 0}, {4.0f, 0.25f, 3.8f}, 0.12f, seat);
  p.Soft({-2.3f, s + 2.6f, 0}, {0.7f, 5.6f, 4.2f}, 0.3f, frame);
  p.Soft({-1.9f, s + 2.4f, 0}, {0.2f, 4.6f, 3.6f}, 0.1f, seat);
  for (float sz : {-1.0f, 1.0f}) {
    p.Soft({0, s + 1.2f, sz * 2.3f}, {4.4f, 0.5f, 0.6f}, 0.2f, frame);
    p.Rod({1.6f, s, sz * 2.3f}, {1.6f, s + 1.2f, sz * 2.3f}, 0.2f, frame);
  }
  // The tray, at belly height, reaching out in front of the arms.
  p.Soft({3.6f, s + 1.55f, 0}, {3.6f, 0.35f, 6.4f}, 0.15f, tray);
  p.Rod({5.25f, s + 1.8f, -2.9f}, {5.25f, s + 1.8f, 2.9f}, 0.25f, rim, true);
  for (float sz : {-1.0f, 1.0f}) p.Rod({2.2f, s + 1.8f, sz * 3.05f}, {5.25f, s + 1.8f, sz * 3.05f}, 0.25f, rim, true);
  return p.Build();
}

// A kitchen along a back wall: base cabinets with a worktop, wall cupboards, a fridge at the +Z
// end and a few pots; its back at x = 0, its doors towards +X.
std::shared_ptr<Mesh> Cocina() {
  Piece p;
  const vec4 unit = Hex(0xFFFFFF), door = Hex(0xB9E4D8), top = Hex(0xD8CBB8), handle = Hex(0x9AA5B1);
  const float hz = 12.0f;
  p.Box({1.75f, 3.0f, -2.5f}, {3.5f, 6.0f, 2 * hz - 5.0f}, unit);
  p.Box({1.9f, 6.2f, -2.5f}, {3.8f, 0.4f, 2 * hz - 5.0f + 0.2f}, top);
  for (int i = 0; i < 5; ++i) {
    const float z = -hz + 2.0f + static_cast<float>(i) * 3.8f;
    p.Soft({3.55f, 3.1f, z}, {0.2f, 5.2f, 3.5f}, 0.08f, door);
    p.Rod({3.75f, 4.6f, z + 1.3f}, {3.75f, 5.4f, z + 1.3f}, 0.1f, handle, true);
    p.Soft({1.1f, 12.0f, z}, {2.2f, 4.0f, 3.6f}, 0.1f, unit);
    p.Soft({2.25f, 12.0f, z}, {0.15f, 3.6f, 3.3f}, 0.06f, door);
    p.Rod({2.4f, 10.5f, z + 1.3f}, {2.4f, 11.2f, z + 1.3f}, 0.1f, handle, true);
  }
  // The fridge.
  p.Soft({2.0f, 7.0f, hz - 1.8f}, {4.0f, 14.0f, 4.2f}, 0.4f, Hex(0xF2F6FA));
  p.Box({4.01f, 9.0f, hz - 1.8f}, {0.02f, 0.08f, 4.0f}, handle);
  p.Rod({4.2f, 10.0f, hz - 3.4f}, {4.2f, 12.5f, hz - 3.4f}, 0.15f, handle, true);
  p.Rod({4.2f, 5.0f, hz - 3.4f}, {4.2f, 7.5f, hz - 3.4f}, 0.15f, handle, true);
  // A red pot and two jars on the worktop.
  p.Rod({1.8f, 6.4f, -7.0f}, {1.8f, 8.0f, -7.0f}, 1.1f, Hex(0xF2665A), false, 18);
  p.Rod({1.8f, 8.0f, -7.0f}, {1.8f, 8.2f, -7.0f}, 1.15f, Hex(0xD9534A), false, 18);
  p.Rod({1.4f, 6.4f, -1.5f}, {1.4f, 8.2f, -1.5f}, 0.55f, Hex(0xFFE08A), false, 14);
  p.Rod({1.4f, 6.4f, 0.0f}, {1.4f, 7.7f, 0.0f}, 0.55f, Hex(0xC6E8A8), false, 14);
  return p.Build();
}

// The bath tub on four feet, long along Z, with water (slot 1) and foam along the water's edge.
std::shared_ptr<Mesh> Banera() {
  Piece p;
  const vec4 enamel = Hex(0xFFFFFF), inside = Hex(0xE8F4FB), foot = Hex(0xE8C26A), foam = Hex(0xFAFDFF);
  const float hx = 4.6f, hz = 7.5f, wall = 0.7f, bottom = H::kFondoBanera, rim = 2.9f;  // low: the camera may look in from 15 degrees
  p.Soft({0, bottom - 0.25f, 0}, {2 * hx, 0.5f, 2 * hz}, 0.2f, inside);
  for (float sx : {-1.0f, 1.0f}) p.Soft({sx * (hx - wall * 0.5f), (bottom + rim) * 0.5f - 0.2f, 0}, {wall, rim - bottom + 0.4f, 2 * hz}, 0.3f, enamel);
  for (float sz : {-1.0f, 1.0f}) p.Soft({0, (bottom + rim) * 0.5f - 0.2f, sz * (hz - wall * 0.5f)}, {2 * hx, rim - bottom + 0.4f, wall}, 0.3f, enamel);
  for (float sx : {-1.0f, 1.0f}) p.Rod({sx * (hx - wall * 0.5f), rim, -hz + 0.4f}, {sx * (hx - wall * 0.5f), rim, hz - 0.4f}, 0.45f, enamel, true);
  for (float sz : {-1.0f, 1.0f}) p.Rod({-hx + 0.4f, rim, sz * (hz - wall * 0.5f)}, {hx - 0.4f, rim, sz * (hz - wall * 0.5f)}, 0.45f, enamel, true);
  p.Soft({0, bottom * 0.5f - 0.2f, 0}, {2 * hx - 1.0f, bottom - 0.2f, 2 * hz - 1.0f}, 0.2f, enamel);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) p.Ball({sx * (hx - 1.0f), 0.35f, sz * (hz - 1.2f)}, {0.6f, 0.45f, 0.6f}, foot);
  // The tap on the -Z end.
  p.Rod({-1.8f, rim, -hz + 0.4f}, {-1.8f, rim + 2.0f, -hz + 0.4f}, 0.25f, Hex(0xC9CED6));
  p.Rod({-1.8f, rim + 2.0f, -hz + 0.4f}, {-1.8f, rim + 2.0f, -hz + 1.8f}, 0.22f, Hex(0xC9CED6), true);
  p.Ball({-1.8f, rim + 2.6f, -hz + 0.4f}, {0.5f, 0.3f, 0.5f}, Hex(0x7FC8F8));
  // Water and foam.
  const float w = H::kAguaBanera;
  p.Water({0, w - 0.05f, 0}, {2 * (hx - wall) + 0.1f, 0.1f, 2 * (hz - wall) + 0.1f}, Hex(0x8CCBF0));
  const float fx = hx - wall - 0.4f, fz = hz - wall - 0.4f;
  for (int i = 0; i < 28; ++i) {
    const float a = static_cast<float>(i) / 28.0f * 2 * kPi;
    const vec3 at(std::cos(a) * fx, w, std::sin(a) * fz);
    const float r = 0.45f + 0.25f * std::sin(static_cast<float>(i) * 2.7f);
    p.Ball(at, {r, r * 0.6f, r}, foam, 10);
  }
  return p.Build(2);
}

// The sofa, long along Z and facing +X: a base on wooden feet, three seat cushions, three back
// cushions behind (-X), round arms, and two throw cushions in the corners.
std::shared_ptr<Mesh> Sofa() {
  Piece p;
  const vec4 cover = Hex(0xEF8A7C), cushion = Hex(0xF6A596), feet = Hex(0xA9774E);
  const float hz = 10.0f, d = 4.2f, seat = H::kAsientoSofa;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) p.Rod({sx * (d - 0.8f), 0, sz * (hz - 0.8f)}, {sx * (d - 0.8f), 0.9f, sz * (hz - 0.8f)}, 0.3f, feet);
  p.Soft({0, 2.3f, 0}, {2 * d, 2.8f, 2 * hz}, 0.5f, cover);
  p.Soft({-d + 0.9f, 6.5f, 0}, {1.8f, 8.0f, 2 * hz}, 0.6f, cover);
  for (float sz : {-1.0f, 1.0f}) p.Soft({0.2f, 4.3f, sz * (hz - 0.9f)}, {2 * d - 0.2f, 5.2f, 1.8f}, 0.8f, cover);
  for (int i = 0; i < 3; ++i) {
    const float z = -hz + 1.8f + (static_cast<float>(i) + 0.5f) * (2 * hz - 3.6f) / 3.0f;
    p.Soft({0.9f, seat - 0.7f, z}, {2 * d - 2.0f, 1.4f, (2 * hz - 3.6f) / 3.0f - 0.15f}, 0.5f, cushion);
    p.Soft({-d + 2.3f, seat + 2.8f, z}, {1.4f, 4.8f, (2 * hz - 3.6f) / 3.0f - 0.2f}, 0.6f, cushion);
  }
  p.Soft({-d + 3.2f, seat + 1.8f, -hz + 3.2f}, {1.0f, 3.0f, 3.0f}, 0.5f, Hex(0xFFD166));
  p.Soft({-d + 3.2f, seat + 1.8f, hz - 3.2f}, {1.0f, 3.0f, 3.0f}, 0.5f, Hex(0x7FD1C8));
  return p.Build();
}

// A floor lamp: round foot, thin pole, a wide shade.
std::shared_ptr<Mesh> Lampara() {
  Piece p;
  p.Rod({0, 0, 0}, {0, 0.3f, 0}, 1.2f, Hex(0x8A6A4E), false, 20);
  p.Rod({0, 0.3f, 0}, {0, 12.0f, 0}, 0.14f, Hex(0x8A6A4E));
  p.Rod({0, 11.8f, 0}, {0, 14.6f, 0}, 1.8f, Hex(0xFFF1C9), false, 24);
  return p.Build();
}

// A potted plant: a terracotta pot and round leaves.
std::shared_ptr<Mesh> Planta() {
  Piece p;
  p.Rod({0, 0, 0}, {0, 2.6f, 0}, 1.3f, Hex(0xD9825B), false, 18);
  p.Rod({0, 2.4f, 0}, {0, 2.9f, 0}, 1.5f, Hex(0xC66F4A), false, 18);
  const vec3 leaves[] = {{0, 5.0f, 0}, {0.9f, 4.2f, 0.6f}, {-0.8f, 4.4f, -0.7f}, {0.4f, 6.2f, -0.5f}, {-0.6f, 5.7f, 0.8f}};
  for (int i = 0; i < 5; ++i) p.Ball(leaves[i], {1.3f, 1.6f, 1.3f}, i % 2 ? Hex(0x5DBB63) : Hex(0x4CA35A));
  return p.Build();
}

// A towel rail with a folded striped towel, for the bathroom wall (along Z, front +X).
std::shared_ptr<Mesh> Toallero() {
  Piece p;
  const vec4 metal = Hex(0xC9CED6);
  for (float sz : {-1.0f, 1.0f}) p.Rod({0, 0, sz * 2.6f}, {0.8f, 0, sz * 2.6f}, 0.12f, metal);
  p.Rod({0.8f, 0, -2.8f}, {0.8f, 0, 2.8f}, 0.12f, metal, true);
  p.Soft({0.8f, -1.8f, 0}, {0.5f, 3.8f, 4.2f}, 0.2f, Hex(0xFFB3C6));
  p.Box({0.8f, -3.0f, 0}, {0.56f, 0.4f, 4.0f}, Hex(0xFFFFFF));
  return p.Build();
}

// One side of a white picket fence, `length` long along Z: pointed pickets on two rails.
std::shared_ptr<Mesh> Valla(float length) {
  Piece p;
  const vec4 paint = Hex(0xFFFFFF), rail = Hex(0xF1EEE8);
  for (float y : {1.0f, 2.6f}) p.Box({-0.25f, y, 0}, {0.25f, 0.35f, length}, rail);
  const int n = static_cast<int>(length / 1.1f);
  for (int i = 0; i <= n; ++i) {
    const float z = -length * 0.5f + static_cast<float>(i) * length / static_cast<float>(n);
    p.Box({0, 1.6f, z}, {0.22f, 3.2f, 0.6f}, paint);
    p.Ball({0, 3.25f, z}, {0.11f, 0.42f, 0.3f}, paint, 8);
  }
  return p.Build();
}

// A round tree: a trunk and a crown of overlapping leaf balls.
std::shared_ptr<Mesh> Arbol() {
  Piece p;
  p.Rod({0, 0, 0}, {0, 9.0f, 0}, 0.9f, Hex(0x8A5A3B), false, 14);
  p.Rod({0, 6.0f, 0}, {1.8f, 9.5f, 0.4f}, 0.4f, Hex(0x8A5A3B));
  const vec3 crown[] = {{0, 12.0f, 0}, {2.6f, 10.5f, 0.8f}, {-2.4f, 10.8f, -0.6f}, {0.6f, 10.0f, -2.5f}, {-0.5f, 10.3f, 2.4f}, {0.3f, 14.2f, 0.2f}};
  for (int i = 0; i < 6; ++i) p.Ball(crown[i], vec3(3.4f - 0.2f * static_cast<float>(i)), i % 2 ? Hex(0x6CC46A) : Hex(0x58B05C));
  return p.Build();
}

// A round bush.
std::shared_ptr<Mesh> Arbusto() {
  Piece p;
  const vec3 balls[] = {{0, 1.8f, 0}, {1.5f, 1.6f, 0.5f}, {-1.4f, 1.4f, -0.4f}, {0.2f, 2.8f, 0.1f}};  // each rests on the grass
  for (int i = 0; i < 4; ++i) p.Ball(balls[i], vec3(1.8f - 0.2f * static_cast<float>(i)), i % 2 ? Hex(0x4FA65A) : Hex(0x5FB968));
  return p.Build();
}

// A bed of flowers: stems with five-petal heads in bright colours, over about 6 x 3.
std::shared_ptr<Mesh> Flores() {
  Piece p;
  const vec4 petals[] = {Hex(0xFF6F91), Hex(0xFFD166), Hex(0xC3A6F5), Hex(0xFFFFFF), Hex(0xFF9F5A)};
  p.Soft({0, 0.15f, 0}, {3.4f, 0.3f, 6.8f}, 0.15f, Hex(0x7A5336));
  for (int i = 0; i < 14; ++i) {
    const float z = -3.0f + static_cast<float>(i) * 6.0f / 13.0f;
    const float x = (i % 2 ? 0.7f : -0.7f) + 0.2f * std::sin(static_cast<float>(i) * 1.7f);
    const float h = 1.6f + 0.5f * std::sin(static_cast<float>(i) * 2.3f);
    p.Rod({x, 0.2f, z}, {x, h, z}, 0.07f, Hex(0x3F9A4A));
    p.Ball({x + 0.25f, h * 0.6f, z}, {0.35f, 0.1f, 0.2f}, Hex(0x4CAF50), 8);
    const vec4 c = petals[i % 5];
    for (int k = 0; k < 5; ++k) {
      const float a = static_cast<float>(k) / 5.0f * 2 * kPi;
      p.Ball({x + std::cos(a) * 0.3f, h, z + std::sin(a) * 0.3f}, {0.25f, 0.1f, 0.25f}, c, 8);
    }
    p.Ball({x, h + 0.05f, z}, vec3(0.17f), Hex(0xFFE27A), 8);
  }
  return p.Build();
}

const std::vector<std::pair<std::string, std::function<std::shared_ptr<Mesh>()>>>& Table() {
  static const std::vector<std::pair<std::string, std::function<std::shared_ptr<Mesh>()>>> table = {
      {"cuna", Cuna},
      {"cambiador", Cambiador},
      {"armario", Armario},
      {"perchero", Perchero},
      {"trona", Trona},
      {"cocina", Cocina},
      {"banera", Banera},
      {"toallero", Toallero},
      {"sofa", Sofa},
      {"lampara", Lampara},
      {"planta", Planta},
      {"valla", [] { return Valla(36.0f); }},
      {"arbol", Arbol},
      {"arbusto", Arbusto},
      {"flores", Flores},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& RoomMeshNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& [name, make] : Table()) v.push_back(name);
    return v;
  }();
  return names;
}

std::shared_ptr<Mesh> MakeRoomMesh(const std::string& name) {
  for (const auto& [n, make] : Table())
    if (n == name) return make();
  return nullptr;
}

std::shared_ptr<Texture> MakeTilesTexture(int size, const Color& a, const Color& b, const Color& grout, int count) {
  size = std::clamp(size, 8, 2048);
  count = std::clamp(count, 1, size / 4);
  auto t = std::make_shared<Texture>(size, size);
  const float cell = static_cast<float>(size) / static_cast<float>(count);
  const float line = std::max(2.0f, cell * 0.08f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float fx = std::fmod(static_cast<float>(x) + 0.5f, cell), fy = std::fmod(static_cast<float>(y) + 0.5f, cell);
      const bool joint = fx < line * 0.5f || fx > cell - line * 0.5f || fy < line * 0.5f || fy > cell - line * 0.5f;
      const int cx = static_cast<int>(static_cast<float>(x) / cell), cy = static_cast<int>(static_cast<float>(y) / cell);
      t->SetPixel(x, y, joint ? grout : ((cx + cy) % 2 ? b : a));
    }
  t->Apply();
  return t;
}

void RegisterRoomMeshes() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const auto& [name, make] : Table())
    Resources::RegisterGenerator("procedural/room/" + name, [make = make](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
      auto m = make();
      m->path = a.path;
      return m;
    });
  Resources::RegisterGenerator("procedural/texture/tiles", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    auto colour = [&](std::string_view key, Color fallback) {
      Color c;
      if (!a.Has(key)) return fallback;
      if (ParseHexColor(a.String(key), c)) return c;
      Log::Warning(fmt::format("{}: \"{}\" is not a colour (RRGGBB or RRGGBBAA)", a.path, a.String(key)));
      return fallback;
    };
    auto t = MakeTilesTexture(a.Int("size", 128), colour("a", Color(1.0f)), colour("b", Color(0.85f, 0.93f, 1.0f, 1.0f)),
                              colour("grout", Color(0.8f, 0.8f, 0.82f, 1.0f)), a.Int("count", 4));
    t->path = a.path;
    return t;
  });
}

}  // namespace mimbelu
