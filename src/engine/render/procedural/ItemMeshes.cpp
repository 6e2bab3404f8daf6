/*
 * Models small props in code and serves them by name. Table pairs a name with a maker function;
 * MakeItemMesh runs a maker directly, while RegisterItemMeshes wraps the makers as resource
 * generators. Makers shape parts with Lathe, Tube, Extrude and the shared mesh generators, and an
 * Item bakes those parts, with their transforms and vertex colours, into one mesh. Item::Build
 * then shifts the origin and settles the number of material slots; BeachBall and Wipe skip Item
 * and fill a mesh directly. The table is built once, on first use, and is not changed afterwards.
 */
#include "engine/render/procedural/ItemMeshes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/procedural/MeshGenerators.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

using glm::mat4;
using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = glm::pi<float>();

// Alpha is fixed at 1, which Spoon relies on to tell a real food colour from none. For example
// 0xFFE14D becomes about (1, 0.88, 0.30, 1).
vec4 Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

mat4 At(vec3 p) { return glm::translate(mat4(1.0f), p); }
// The rotation is multiplied on the right, so it acts on the part before whatever `m` already
// holds. Turn(At(p), ...) therefore spins a part about its own origin and then moves it to p; Grow
// follows the same rule, so a scale applied last works along the part's own axes.
mat4 Turn(mat4 m, float degrees, vec3 axis) { return glm::rotate(m, glm::radians(degrees), axis); }
mat4 Grow(mat4 m, vec3 s) { return glm::scale(m, s); }
const vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// One item mesh in the making: parts keep their own vertex colours (or take one), land in a slot.
class Item {
public:
  // Copies the part's vertices, already transformed, behind those collected so far and shifts its
  // indices by `base`. The part's own sub-meshes are all merged into `slot`, so a finished item
  // can be nested in another one but loses its slot division.
  void Add(const Mesh& part, const mat4& at, vec4 color, int slot = 0) {
    const uint32_t base = static_cast<uint32_t>(m_.vertices.size());
    // The inverse transpose keeps normals perpendicular to the surface when Grow flattens a part
    // unevenly: halving Z doubles the Z of the normal before it is normalised. It needs an
    // invertible matrix, so no scale may be zero.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(at)));
    // Own colours count only when there is one for each vertex. They are multiplied by `color`, so
    // callers pass white to leave a coloured part as it is, while a white part takes the tint.
    const bool own = part.colors.size() == part.vertices.size();
    for (size_t i = 0; i < part.vertices.size(); ++i) {
      m_.vertices.push_back(vec3(at * vec4(part.vertices[i], 1.0f)));
      const vec3 n = i < part.normals.size() ? nm * part.normals[i] : kY;
      m_.normals.push_back(glm::length(n) > 1e-8f ? glm::normalize(n) : kY);
      m_.uv.push_back(i < part.uv.size() ? part.uv[i] : vec2(0.0f));
      m_.colors.push_back(own ? part.colors[i] * color : color);
    }
    // Slots appear on demand and in order. Adding to slot 1 first, as Glasses does with its
    // lenses, leaves slot 0 as an empty list until something lands there, so slot numbers stay
    // put.
    if (m_.submeshes.size() <= static_cast<size_t>(slot)) m_.submeshes.resize(static_cast<size_t>(slot) + 1);
    for (const auto& sub : part.submeshes)
      for (uint32_t i : sub) m_.submeshes[static_cast<size_t>(slot)].push_back(base + i);
  }
  void Add(const std::shared_ptr<Mesh>& part, const mat4& at, vec4 color, int slot = 0) { Add(*part, at, color, slot); }
  // Moves everything so that `origin` becomes (0, 0, 0).
  std::shared_ptr<Mesh> Build(int slots = 1, vec3 origin = vec3(0.0f)) {
    // Works on a copy, so the item still holds its unshifted parts afterwards.
    auto m = std::make_shared<Mesh>(m_);
    for (auto& v : m->vertices) v -= origin;
    // Pads with empty sub-meshes up to `slots` but never drops one in use: with two filled slots,
    // Build(1) still returns two.
    m->submeshes.resize(static_cast<size_t>(std::max(slots, static_cast<int>(m->submeshes.size()))));
    m->Apply();
    return m;
  }

private:
  Mesh m_;
};

// The single sub-mesh has to exist beforehand because Triangles, Tube and Extrude write straight
// into submeshes[0].
std::shared_ptr<Mesh> Empty() {
  auto m = std::make_shared<Mesh>();
  m->submeshes.resize(1);
  return m;
}

// Joins a grid of (cols + 1) by (rows + 1) vertices stored row by row from `base`. With 2 columns
// the stride is 3, and the first cell becomes triangles 0, 3, 1 and 1, 3, 4. Zero or negative rows
// add nothing.
void Triangles(Mesh& m, uint32_t base, int cols, int rows) {
  const uint32_t stride = static_cast<uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const uint32_t i = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
      m.submeshes[0].insert(m.submeshes[0].end(), {i, i + stride, i + 1, i + 1, i + stride, i + stride + 1});
    }
}

// A profile point of a lathed shape: radius, height and the colour of that ring.
struct P {
  float r, y;
  // White by default, so a profile without colours takes the tint later given to Item::Add.
  vec4 c = vec4(1.0f);
};

// Revolves a profile (bottom to top) about Y. A profile that starts and ends on the axis is
// closed; two equal points in a row make a crisp colour edge.
std::shared_ptr<Mesh> Lathe(const std::vector<P>& pts, int segments = 28) {
  // Each profile point becomes a ring of segments + 1 vertices; the extra one repeats the first
  // position so that u can reach 1 at the seam. Neighbouring rings are then joined by Triangles. A
  // profile that does not touch the axis stays open, which the labels on bottles and jars make use
  // of.
  auto m = Empty();
  const int n = static_cast<int>(pts.size());
  for (int i = 0; i < n; ++i) {
    // The slope around the point, from its neighbours; a repeated point looks one further.
    int a = std::max(0, i - 1), b = std::min(n - 1, i + 1);
    // Both copies of a repeated point end up with the same outer neighbours, hence the same
    // normal, so only the colour changes there and the shading stays smooth. With points 3 and 4
    // equal, both take their slope from point 2 to point 5.
    if (i + 1 < n && pts[i + 1].r == pts[i].r && pts[i + 1].y == pts[i].y) b = std::min(n - 1, i + 2);
    if (i > 0 && pts[i - 1].r == pts[i].r && pts[i - 1].y == pts[i].y) a = std::max(0, i - 2);
    vec2 t(pts[b].r - pts[a].r, pts[b].y - pts[a].y);
    if (glm::length(t) < 1e-6f) t = vec2(0, 1);
    // Turns the slope a quarter so that it faces away from the axis: a wall going up, (0, 1),
    // gives (1, 0), and a base running outward, (1, 0), gives (0, -1). This holds only for
    // profiles listed bottom to top; a reversed one would get inward normals.
    const vec2 nrm = glm::normalize(vec2(t.y, -t.x));
    for (int s = 0; s <= segments; ++s) {
      const float ang = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float ca = std::cos(ang), sa = std::sin(ang);
      m->vertices.emplace_back(pts[i].r * ca, pts[i].y, pts[i].r * sa);
      m->normals.emplace_back(nrm.x * ca, nrm.y, nrm.x * sa);
      // v counts profile points rather than distance, so closely spaced rings squeeze a texture.
      // The max avoids dividing by zero for a single point.
      m->uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(i) / std::max(1, n - 1));
      m->colors.push_back(pts[i].c);
    }
  }
  Triangles(*m, 0, segments, n - 1);
  return m;
}

// A tube along a path, radius per point; open ends are closed with a flat cap.
std::shared_ptr<Mesh> Tube(const std::vector<vec3>& path, const std::vector<float>& radius, int sides = 12,
                           const std::vector<vec4>& colors = {}) {
  // Sweeps a circle of sides + 1 vertices along the path. `radius` needs at least one entry; when
  // it or a non-empty `colors` is shorter than the path, its last entry is repeated, so {0.03f}
  // means an even thickness. Fewer than two points give an empty mesh.
  auto m = Empty();
  const int n = static_cast<int>(path.size());
  if (n < 2) return m;
  // Takes the direction from the previous point to the next, which smooths bends; at the two ends
  // only one neighbour is used. Coinciding neighbours fall back to Y instead of normalising a zero
  // vector.
  auto tangent = [&](int i) {
    const vec3 d = path[std::min(n - 1, i + 1)] - path[std::max(0, i - 1)];
    return glm::length(d) > 1e-7f ? glm::normalize(d) : kY;
  };
  vec3 t = tangent(0);
  // The starting spoke may be any direction square to the path. Y serves unless the path is nearly
  // vertical, where that cross product would shrink towards zero, so X replaces it.
  vec3 nrm = std::abs(t.y) < 0.9f ? glm::normalize(glm::cross(t, kY)) : glm::normalize(glm::cross(t, kX));
  for (int i = 0; i < n; ++i) {
    t = tangent(i);
    // Removes the part of the previous ring's spoke that lies along the new direction. Picking a
    // fresh spoke per ring could make it jump from one ring to the next and wring the tube; a
    // fresh one is used only when almost nothing is left after the projection.
    nrm = nrm - glm::dot(nrm, t) * t;  // carried along the path without twisting
    nrm = glm::length(nrm) > 1e-6f ? glm::normalize(nrm) : glm::normalize(glm::cross(t, kX));
    const vec3 bin = glm::cross(t, nrm);
    const float r = radius[static_cast<size_t>(std::min(i, static_cast<int>(radius.size()) - 1))];
    for (int s = 0; s <= sides; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(sides);
      const vec3 dir = std::cos(a) * nrm + std::sin(a) * bin;
      m->vertices.push_back(path[static_cast<size_t>(i)] + dir * r);
      m->normals.push_back(dir);
      m->uv.emplace_back(static_cast<float>(s) / static_cast<float>(sides), static_cast<float>(i) / static_cast<float>(n - 1));
      m->colors.push_back(colors.empty() ? vec4(1.0f) : colors[static_cast<size_t>(std::min(i, static_cast<int>(colors.size()) - 1))]);
    }
  }
  Triangles(*m, 0, sides, n - 1);
  // The end rings are copied so the caps can have flat normals along the path while the wall keeps
  // its round ones. An end whose radius is practically zero is already a point and gets no cap.
  for (int end : {0, n - 1}) {
    const float r = radius[static_cast<size_t>(std::min(end, static_cast<int>(radius.size()) - 1))];
    if (r <= 1e-5f) continue;
    const vec3 out = end == 0 ? -tangent(0) : tangent(n - 1);
    const uint32_t centre = static_cast<uint32_t>(m->vertices.size());
    m->vertices.push_back(path[static_cast<size_t>(end)]);
    m->normals.push_back(out);
    m->uv.emplace_back(0.5f, 0.5f);
    m->colors.push_back(m->colors[static_cast<size_t>(end * (sides + 1))]);
    // The wall vertices come first in the mesh, so the ring of path point `end` starts at end *
    // (sides + 1).
    const uint32_t ring = static_cast<uint32_t>(end * (sides + 1));
    for (int s = 0; s <= sides; ++s) {
      m->vertices.push_back(m->vertices[ring + static_cast<uint32_t>(s)]);
      m->normals.push_back(out);
      m->uv.emplace_back(0.5f, 0.5f);
      m->colors.push_back(m->colors[ring]);
    }
    for (int s = 0; s < sides; ++s)
      m->submeshes[0].insert(m->submeshes[0].end(), {centre, centre + 1 + static_cast<uint32_t>(s), centre + 2 + static_cast<uint32_t>(s)});
  }
  return m;
}

// A flat outline (counter-clockwise, star-shaped about its centroid) extruded along Z, centred.
std::shared_ptr<Mesh> Extrude(const std::vector<vec2>& outline, float depth) {
  // Both faces are fans from the average of the outline points, which is why that point must see
  // the whole outline. The outline may not be empty. Edge vertices are duplicated for the side
  // walls to keep the rim sharp: n points give 6n + 2 vertices, so a five-pointed star has 62.
  auto m = Empty();
  vec2 c(0.0f);
  for (const auto& p : outline) c += p;
  c /= static_cast<float>(outline.size());
  const vec2 lo = [&] { vec2 v = outline[0]; for (const auto& p : outline) v = glm::min(v, p); return v; }();
  const vec2 hi = [&] { vec2 v = outline[0]; for (const auto& p : outline) v = glm::max(v, p); return v; }();
  // UVs stretch the outline's bounding box over 0 to 1; the lower limit prevents division by zero
  // for an outline without width or height.
  auto uvOf = [&](vec2 p) { return (p - lo) / glm::max(hi - lo, vec2(1e-6f)); };
  const uint32_t n = static_cast<uint32_t>(outline.size());
  for (float side : {1.0f, -1.0f}) {
    const uint32_t centre = static_cast<uint32_t>(m->vertices.size());
    m->vertices.emplace_back(c.x, c.y, side * depth * 0.5f);
    m->normals.emplace_back(0, 0, side);
    m->uv.push_back(uvOf(c));
    for (const auto& p : outline) {
      m->vertices.emplace_back(p.x, p.y, side * depth * 0.5f);
      m->normals.emplace_back(0, 0, side);
      m->uv.push_back(uvOf(p));
    }
    for (uint32_t i = 0; i < n; ++i) m->submeshes[0].insert(m->submeshes[0].end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % n});
  }
  for (uint32_t i = 0; i < n; ++i) {
    const vec2 a = outline[i], b = outline[(i + 1) % n];
    const vec2 e = b - a;
    // For a counter-clockwise outline the right-hand side of an edge is outside. An edge of no
    // length takes X, since it cannot be normalised.
    const vec3 out = glm::length(e) > 1e-7f ? glm::normalize(vec3(e.y, -e.x, 0)) : kX;
    const uint32_t base = static_cast<uint32_t>(m->vertices.size());
    for (const vec2& p : {a, b})
      for (float side : {1.0f, -1.0f}) {
        m->vertices.emplace_back(p.x, p.y, side * depth * 0.5f);
        m->normals.push_back(out);
        m->uv.push_back(uvOf(p));
      }
    m->submeshes[0].insert(m->submeshes[0].end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
  }
  // Done last, when the vertex count is final; Feather later overwrites these entries one by one.
  m->colors.assign(m->vertices.size(), vec4(1.0f));
  return m;
}

// Corners alternate between the two radii, starting with an outer one straight up. Five points
// make 10 corners, 36 degrees apart.
std::vector<vec2> Star(int points, float outer, float inner) {
  std::vector<vec2> o;
  for (int i = 0; i < points * 2; ++i) {
    const float a = kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(points);
    const float r = i % 2 == 0 ? outer : inner;
    o.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return o;
}

// `size` is close to half the width: the curve reaches x = 16, scaled to 16/17 of size. The + 2
// lifts it a little, putting the lower tip at -15/17 of size, about -0.12 for size 0.14.
std::vector<vec2> Heart(float size, int n = 40) {
  std::vector<vec2> o;
  for (int i = 0; i < n; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    o.emplace_back(x / 17 * size, (y + 2) / 17 * size);
  }
  return o;
}

// A rounded rectangle outline (superellipse), counter-clockwise.
std::vector<vec2> Rounded(float w, float h, float power = 4, int n = 40) {
  // A power of 2 gives a plain ellipse and larger powers push the corners out: at 45 degrees the
  // point lies at 0.71 of the half width for 2 and at 0.84 for 4. The root is taken of the
  // absolute value because a negative base with a fractional exponent gives NaN; copysign restores
  // the side.
  std::vector<vec2> o;
  for (int i = 0; i < n; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float c = std::cos(t), s = std::sin(t);
    o.emplace_back(w * 0.5f * std::copysign(std::pow(std::abs(c), 2 / power), c),
                   h * 0.5f * std::copysign(std::pow(std::abs(s), 2 / power), s));
  }
  return o;
}

// The division is on integers, so the default of 20 gives 13 for the second count.
std::shared_ptr<Mesh> Ball(float r, int seg = 20) { return MakeEllipsoid(vec3(r), seg, seg * 2 / 3); }
std::shared_ptr<Mesh> Blob(vec3 r, int seg = 20) { return MakeEllipsoid(r, seg, seg * 2 / 3); }
// A stick from a to b.
std::shared_ptr<Mesh> Stick(vec3 a, vec3 b, float r, int sides = 10) { return Tube({a, b}, {r, r}, sides); }

// Points of an arc in the XY plane: centre, radius, angles in degrees.
std::vector<vec3> Arc(vec3 centre, float radius, float from, float to, int n) {
  // `n` is the number of steps, so n + 1 points come back with both ends included; it must not be
  // 0.
  std::vector<vec3> o;
  for (int i = 0; i <= n; ++i) {
    const float a = glm::radians(from + (to - from) * static_cast<float>(i) / static_cast<float>(n));
    o.push_back(centre + vec3(std::cos(a), std::sin(a), 0) * radius);
  }
  return o;
}

// Colour bands: a profile's rings from `y0` up get colours cycling every `step`.
vec4 Band(float y, float step, const std::vector<vec4>& colours) {
  // The second modulo handles heights below zero, where % yields a negative remainder. With three
  // colours, y = -0.1 and step = 0.12 the index is -1, which becomes 2. `colours` must not be
  // empty.
  const int i = static_cast<int>(std::floor(y / step));
  return colours[static_cast<size_t>(((i % static_cast<int>(colours.size())) + static_cast<int>(colours.size())) %
                                     static_cast<int>(colours.size()))];
}

// ---- food and drink ----

std::shared_ptr<Mesh> Bottle(vec4 liquid, vec4 collar) {
  // Contents, glass, collar and teat are one profile; repeated points change the colour without a
  // gap. The liquid therefore shows as a colour edge at height 0.62, not as something seen through
  // transparent glass, as Hex colours are opaque.
  const vec4 clear = Hex(0xE4F1FF), teat = Hex(0xF2C98A);
  Item it;
  it.Add(Lathe({{0, 0, liquid}, {0.25f, 0, liquid}, {0.29f, 0.04f, liquid}, {0.29f, 0.62f, liquid}, {0.29f, 0.62f, clear},
                {0.27f, 0.8f, clear}, {0.29f, 0.94f, clear}, {0.29f, 0.94f, collar}, {0.33f, 0.96f, collar},
                {0.34f, 1.06f, collar}, {0.33f, 1.15f, collar}, {0.2f, 1.17f, collar}, {0.2f, 1.17f, teat},
                {0.15f, 1.22f, teat}, {0.09f, 1.3f, teat}, {0.085f, 1.34f, teat}, {0.115f, 1.41f, teat},
                {0.1f, 1.49f, teat}, {0.05f, 1.53f, teat}, {0, 1.54f, teat}}),
         mat4(1.0f), vec4(1.0f));
  // The marks sit at heights 0.18, 0.32, 0.46 and 0.60, all below the liquid's top, and alternate
  // between widths of 0.12 and 0.09. Centred on the wall radius of 0.29, they are half sunk into
  // it.
  for (int i = 0; i < 4; ++i)  // the measuring marks
    it.Add(MakeBox({0.12f - 0.03f * static_cast<float>(i % 2), 0.02f, 0.03f}), At({0, 0.18f + 0.14f * static_cast<float>(i), 0.29f}), collar);
  return it.Build(1, {0, 0.55f, 0});
}

std::shared_ptr<Mesh> Jar(vec4 food, vec4 lid, vec4 fruit) {
  const vec4 glass = Hex(0xE8F3F8), label = Hex(0xFFF6E0);
  Item it;
  it.Add(Lathe({{0, 0, food}, {0.28f, 0, food}, {0.32f, 0.04f, food}, {0.32f, 0.4f, food}, {0.32f, 0.4f, glass},
                {0.3f, 0.5f, glass}, {0.26f, 0.55f, glass}, {0, 0.55f, glass}}),
         mat4(1.0f), vec4(1.0f));
  // The lid starts at 0.53, below the jar's top at 0.55, so the overlap hides the joint.
  it.Add(Lathe({{0, 0.53f, lid}, {0.3f, 0.53f, lid}, {0.33f, 0.56f, lid}, {0.33f, 0.66f, lid}, {0.3f, 0.69f, lid}, {0, 0.69f, lid}}),
         mat4(1.0f), vec4(1.0f));
  // An open band, 0.006 wider than the jar; at an equal radius the two surfaces would flicker
  // through each other.
  it.Add(Lathe({{0.326f, 0.12f, label}, {0.326f, 0.36f, label}}), mat4(1.0f), vec4(1.0f));
  it.Add(Blob({0.08f, 0.08f, 0.03f}), At({0, 0.24f, 0.33f}), fruit);
  it.Add(Blob({0.03f, 0.05f, 0.015f}), Turn(At({0.03f, 0.32f, 0.335f}), -30, kZ), Hex(0x5DB34A));
  return it.Build(1, {0, 0.3f, 0});
}

std::shared_ptr<Mesh> Spoon(vec4 plastic, vec4 food, float length) {
  Item it;
  it.Add(Tube({{0, -length * 0.5f, 0}, {0, length * 0.3f, 0.02f}, {0, length * 0.5f, 0.05f}}, {0.045f, 0.035f, 0.03f}, 10),
         mat4(1.0f), plastic);
  it.Add(Blob({0.12f, 0.17f, 0.035f}), At({0, length * 0.5f + 0.15f, 0.06f}), plastic);
  // A food colour with alpha 0 leaves the spoon empty. The food is centred 0.03 in front of the
  // bowl so that it shows on the side facing +Z.
  if (food.a > 0) it.Add(Blob({0.08f, 0.1f, 0.04f}), At({0, length * 0.5f + 0.15f, 0.09f}), food);
  return it.Build();
}

std::shared_ptr<Mesh> Cookie() {
  const vec4 dough = Hex(0xD9A05B), chip = Hex(0x4A2C17);
  Item it;
  it.Add(Lathe({{0, -0.06f}, {0.37f, -0.065f}, {0.42f, -0.035f}, {0.435f, 0}, {0.42f, 0.035f}, {0.37f, 0.065f}, {0, 0.06f}}, 32),
         mat4(1.0f), dough);
  const vec2 chips[] = {{0.1f, 0.05f}, {-0.18f, 0.12f}, {0.22f, -0.15f}, {-0.05f, -0.24f}, {-0.25f, -0.1f}, {0.05f, 0.27f}, {0.28f, 0.12f}};
  for (const vec2& c : chips) it.Add(Blob({0.05f, 0.03f, 0.045f}, 10), At({c.x, 0.06f, c.y}), chip);
  // Stood up facing the player.
  auto m = it.Build();
  // The cookie is modelled lying down with its chips at the top. A quarter turn about X carries +Y
  // to +Z, and passing through a second Item turns the normals along with the positions.
  const mat4 up = Turn(mat4(1.0f), 90, kX);
  Item out;
  out.Add(*m, up, vec4(1.0f));
  return out.Build();
}

std::shared_ptr<Mesh> Banana() {
  const vec4 yellow = Hex(0xFFE14D), brown = Hex(0x6B4A1F), green = Hex(0xC9D64A);
  // The arc dips to y = 0 at its middle, 270 degrees, and its 14 steps yield 15 points. The loop
  // below fills exactly one radius and one colour for each of them.
  const auto path = Arc({0, 0.85f, 0}, 0.85f, 215, 325, 14);
  std::vector<float> r;
  std::vector<vec4> c;
  for (size_t i = 0; i < path.size(); ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
    // The swelling peaks a little before the middle, at about 0.17. The factor 1.1 would carry the
    // sine past half a turn near the end and make it negative, so the min holds it at zero there.
    r.push_back(i == 0 ? 0.04f : i + 1 == path.size() ? 0.035f : 0.04f + 0.13f * std::sin(kPi * std::min(1.0f, t * 1.1f)));
    c.push_back(i == 0 || i + 1 == path.size() ? brown : t > 0.85f ? green : yellow);
  }
  Item it;
  it.Add(Tube(path, r, 7, c), mat4(1.0f), vec4(1.0f));
  it.Add(Stick(path.back(), path.back() + vec3(0.08f, 0.1f, 0), 0.035f, 7), mat4(1.0f), brown);
  return it.Build(1, {0, 0.2f, 0});
}

std::shared_ptr<Mesh> Cake() {
  const vec4 sponge = Hex(0xF7B6C8), icing = Hex(0xFFFDF5), cherry = Hex(0xD6213B), candle = Hex(0x6FB6FF), flame = Hex(0xFFB020);
  Item it;
  it.Add(Lathe({{0, 0, sponge}, {0.62f, 0, sponge}, {0.62f, 0.26f, sponge}, {0.62f, 0.26f, icing}, {0.63f, 0.34f, icing},
                {0.6f, 0.37f, icing}, {0, 0.37f, icing}}, 36),
         mat4(1.0f), vec4(1.0f));
  // The upper tier begins at 0.36, just inside the lower tier's top at 0.37, so no gap can show
  // between them.
  it.Add(Lathe({{0, 0.36f, sponge}, {0.4f, 0.36f, sponge}, {0.4f, 0.58f, sponge}, {0.4f, 0.58f, icing}, {0.41f, 0.64f, icing},
                {0.38f, 0.67f, icing}, {0, 0.67f, icing}}, 32),
         mat4(1.0f), vec4(1.0f));
  for (int i = 0; i < 8; ++i) {  // cherries round the lower tier
    const float a = 2 * kPi * static_cast<float>(i) / 8;
    it.Add(Ball(0.06f, 12), At({0.52f * std::cos(a), 0.42f, 0.52f * std::sin(a)}), cherry);
  }
  // The candles stand at 0.67, the top of the upper tier, a third of a turn apart. Flames get
  // their own slot because a slot is what takes a separate material; Build(2) matches this.
  for (int i = 0; i < 3; ++i) {  // candles with their flames (slot 1: drawn unlit)
    const float a = 2 * kPi * static_cast<float>(i) / 3 + 0.5f;
    const vec3 base(0.2f * std::cos(a), 0.67f, 0.2f * std::sin(a));
    it.Add(Lathe({{0, 0, candle}, {0.035f, 0, candle}, {0.035f, 0.08f, candle}, {0.035f, 0.08f, icing}, {0.035f, 0.14f, icing},
                  {0.035f, 0.14f, candle}, {0.035f, 0.22f, candle}, {0.035f, 0.22f, icing}, {0.035f, 0.28f, icing}, {0, 0.28f, icing}}, 10),
           At(base), vec4(1.0f));
    it.Add(Lathe({{0, 0}, {0.035f, 0.03f}, {0.04f, 0.06f}, {0.02f, 0.12f}, {0, 0.15f}}, 10), At(base + vec3(0, 0.29f, 0)), flame, 1);
  }
  return it.Build(2, {0, 0.3f, 0});
}

std::shared_ptr<Mesh> Syrup() {
  const vec4 amber = Hex(0x9A4A16), cap = Hex(0xF4F4F4), label = Hex(0xFFFFFF), red = Hex(0xE0413A), pink = Hex(0xF06A9A);
  Item it;
  it.Add(Lathe({{0, 0, amber}, {0.2f, 0, amber}, {0.23f, 0.03f, amber}, {0.23f, 0.5f, amber}, {0.16f, 0.62f, amber},
                {0.09f, 0.66f, amber}, {0.09f, 0.7f, amber}, {0, 0.7f, amber}}),
         mat4(1.0f), vec4(1.0f));
  it.Add(Lathe({{0, 0.68f}, {0.11f, 0.68f}, {0.115f, 0.7f}, {0.115f, 0.84f}, {0.1f, 0.86f}, {0, 0.86f}}, 16), mat4(1.0f), cap);
  // The label is 0.004 wider than the glass. The two red boxes after it cross at the same depth,
  // and sharing one colour makes them read as a single cross.
  it.Add(Lathe({{0.234f, 0.14f}, {0.234f, 0.42f}}), mat4(1.0f), label);
  it.Add(MakeBox({0.16f, 0.05f, 0.02f}), At({0, 0.28f, 0.24f}), red);
  it.Add(MakeBox({0.05f, 0.16f, 0.02f}), At({0, 0.28f, 0.24f}), red);
  // The dosing spoon leaning on the bottle, with a drop of syrup in it.
  it.Add(Spoon(Hex(0xFFFFFF), pink, 0.5f), Turn(At({0.36f, 0.28f, 0.08f}), -18, kZ), vec4(1.0f));
  return it.Build(1, {0, 0.35f, 0});
}

std::shared_ptr<Mesh> Vitamins() {
  const vec4 white = Hex(0xFAFAFA), cap = Hex(0xFF8A1E), label = Hex(0x63C26B), star = Hex(0xFFE14D);
  Item it;
  it.Add(Lathe({{0, 0}, {0.2f, 0}, {0.22f, 0.03f}, {0.22f, 0.45f}, {0, 0.45f}}), mat4(1.0f), white);
  it.Add(Lathe({{0, 0.43f}, {0.235f, 0.43f}, {0.24f, 0.46f}, {0.24f, 0.58f}, {0.22f, 0.6f}, {0, 0.6f}}, 24), mat4(1.0f), cap);
  it.Add(Lathe({{0.224f, 0.1f}, {0.224f, 0.34f}}), mat4(1.0f), label);
  it.Add(Extrude(Star(5, 0.09f, 0.04f), 0.02f), At({0, 0.22f, 0.23f}), star);
  // Four colours for the four pills below. Their centres are at 0.05, equal to their half height,
  // so they rest on the same ground as the jar.
  const vec4 pills[] = {Hex(0xE8413A), Hex(0xFFD23F), Hex(0x8E5BD6), Hex(0x3FB3E0)};
  for (int i = 0; i < 4; ++i)
    it.Add(Blob({0.085f, 0.05f, 0.085f}, 12), At({-0.3f + 0.2f * static_cast<float>(i), 0.05f, 0.3f + 0.06f * static_cast<float>(i % 2)}), pills[i]);
  return it.Build(1, {0, 0.25f, 0});
}

// ---- toys ----

std::shared_ptr<Mesh> Rattle() {
  const vec4 yellow = Hex(0xFFD23F), red = Hex(0xEE4B4B), blue = Hex(0x4C8DF0), pink = Hex(0xF58FC0);
  Item it;
  it.Add(Stick({0, -0.55f, 0}, {0, 0.1f, 0}, 0.06f, 12), mat4(1.0f), blue);
  it.Add(Ball(0.11f), At({0, -0.58f, 0}), pink);
  // Half a circle from bottom to top, which the lathe turns into a ball. Colours change every two
  // rings without repeated points, so yellow and red blend into each other across the ring between
  // them.
  std::vector<P> head;
  for (int i = 0; i <= 12; ++i) {
    const float a = kPi * static_cast<float>(i) / 12;
    head.push_back({0.3f * std::sin(a), -0.3f * std::cos(a), i % 4 < 2 ? yellow : red});
  }
  it.Add(Lathe(head), At({0, 0.38f, 0}), vec4(1.0f));
  it.Add(MakeTorus(0.31f, 0.04f, 32, 10), At({0, 0.38f, 0}), blue);
  it.Add(MakeTorus(0.31f, 0.04f, 32, 10), Turn(At({0, 0.38f, 0}), 90, kX), pink);
  return it.Build();
}

// A toy block with a raised picture on every face (a star, a heart or a disc).
std::shared_ptr<Mesh> Block(vec4 body, vec4 face, int picture) {
  Item it;
  it.Add(MakeRoundedBox(vec3(0.46f), 0.05f, 3), mat4(1.0f), body);
  const std::vector<vec2> shape = picture == 0 ? Star(5, 0.15f, 0.07f) : picture == 1 ? Heart(0.14f) : Rounded(0.26f, 0.26f, 2, 28);
  // One raised picture is reused for all six faces. The offset to 0.232 is applied before the
  // turn, so it always runs along the face's normal; with a depth of 0.03 the picture is partly
  // sunk into the cube, whose faces lie at 0.23.
  auto relief = Extrude(shape, 0.03f);
  // The turn that brings +Z onto each face's normal.
  const mat4 faces[] = {Turn(mat4(1.0f), 90, kY), Turn(mat4(1.0f), -90, kY), Turn(mat4(1.0f), -90, kX),
                        Turn(mat4(1.0f), 90, kX), mat4(1.0f),                 Turn(mat4(1.0f), 180, kY)};
  for (const mat4& f : faces) it.Add(*relief, f * At({0, 0, 0.232f}), face);
  return it.Build();
}

// The lower cubes are centred at 0.23, half their size, and the third at 0.69 = 0.46 + 0.23,
// exactly on top of them. White keeps the colours each block already has.
std::shared_ptr<Mesh> Blocks() {
  Item it;
  it.Add(*Block(Hex(0xE8413A), Hex(0xFFD23F), 0), Turn(At({-0.25f, 0.23f, 0}), 8, kY), vec4(1.0f));
  it.Add(*Block(Hex(0x3F7FE0), Hex(0xFFFFFF), 1), Turn(At({0.26f, 0.23f, 0.02f}), -12, kY), vec4(1.0f));
  it.Add(*Block(Hex(0x4CB54A), Hex(0xFFB3D1), 2), Turn(At({0, 0.69f, 0}), 25, kY), vec4(1.0f));
  return it.Build(1, {0, 0.45f, 0});
}

std::shared_ptr<Mesh> Duck() {
  const vec4 yellow = Hex(0xFFD93B), orange = Hex(0xFF8C1A), black = Hex(0x1D1D1D);
  Item it;
  it.Add(Blob({0.38f, 0.25f, 0.32f}), At({0, 0.25f, 0}), yellow);
  it.Add(Blob({0.14f, 0.09f, 0.16f}), Turn(At({0, 0.38f, -0.3f}), -35, kX), yellow);
  it.Add(Ball(0.21f), At({0, 0.6f, 0.14f}), yellow);
  it.Add(Blob({0.09f, 0.035f, 0.11f}, 14), At({0, 0.56f, 0.36f}), orange);
  it.Add(Blob({0.08f, 0.025f, 0.09f}, 14), Turn(At({0, 0.53f, 0.34f}), 12, kX), orange);
  // Eyes and wings are mirrored by the sign: it flips both the x offset and the wing's tilt.
  // Flipping only one would break the symmetry, which holds for the other paired parts in these
  // models too.
  for (float s : {1.0f, -1.0f}) {
    it.Add(Ball(0.035f, 10), At({0.09f * s, 0.66f, 0.31f}), black);
    it.Add(Blob({0.05f, 0.12f, 0.2f}), Turn(At({0.33f * s, 0.3f, -0.02f}), 15 * s, kZ), yellow);
  }
  return it.Build(1, {0, 0.35f, 0});
}

std::shared_ptr<Mesh> BeachBall() {
  const vec4 colours[] = {Hex(0xE8413A), Hex(0xFFFFFF), Hex(0x3F7FE0), Hex(0xFFFFFF), Hex(0xFFD23F), Hex(0xFFFFFF)};
  auto m = MakeEllipsoid(vec3(0.45f), 36, 24);
  m->colors.resize(m->vertices.size());
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    const vec3 p = m->vertices[i];
    // Near both poles the sectors narrow to points, so a plain cap covers them.
    if (std::abs(p.y) > 0.42f) {
      m->colors[i] = Hex(0xF4F4F4);
      continue;
    }
    // The grid's u runs round the ball; its sectors are the ball's coloured gores.
    const int sector = std::min(11, static_cast<int>(m->uv[i].x * 12.0f));
    // Twelve sectors run twice through the six colours, white at the odd ones. At the seam u is 1
    // and would give sector 12, hence the limit of 11 above.
    m->colors[i] = colours[sector % 6];
  }
  return m;
}

std::shared_ptr<Mesh> SpinningTop() {
  const vec4 red = Hex(0xE8413A), yellow = Hex(0xFFD23F), blue = Hex(0x3F7FE0), grey = Hex(0x9099A2);
  const std::vector<vec4> bands{red, yellow, blue};
  std::vector<P> prof{{0, -0.45f, grey}, {0.04f, -0.42f, grey}, {0.06f, -0.37f, grey}};
  const vec2 body[] = {{0.06f, -0.37f}, {0.18f, -0.28f}, {0.3f, -0.14f}, {0.38f, -0.02f}, {0.39f, 0.02f}, {0.34f, 0.1f}, {0.2f, 0.16f}, {0.07f, 0.18f}};
  for (const vec2& b : body) {
    // Adding 0.5 makes the heights positive, as the body starts at -0.37. At y = 0.02 this gives
    // 0.52 / 0.12 = 4.33, so band 4 and, with three colours, yellow.
    const vec4 c = Band(b.y + 0.5f, 0.12f, bands);
    // On a colour change the last point is repeated in the new colour, giving Lathe the pair it
    // needs for a crisp edge.
    if (prof.back().c != c) prof.push_back({prof.back().r, prof.back().y, c});
    prof.push_back({b.x, b.y, c});
  }
  prof.push_back({0.07f, 0.18f, red});
  prof.push_back({0.045f, 0.2f, red});
  prof.push_back({0.045f, 0.46f, red});
  prof.push_back({0.03f, 0.48f, red});
  prof.push_back({0, 0.49f, red});
  Item it;
  it.Add(Lathe(prof, 32), mat4(1.0f), vec4(1.0f));
  return it.Build();
}

std::shared_ptr<Mesh> Drum() {
  const vec4 red = Hex(0xE24444), white = Hex(0xFBF7EE), gold = Hex(0xFFC83A);
  Item it;
  it.Add(Lathe({{0, 0, white}, {0.4f, 0, white}, {0.4f, 0, red}, {0.4f, 0.46f, red}, {0.4f, 0.46f, white}, {0, 0.46f, white}}, 32),
         mat4(1.0f), vec4(1.0f));
  it.Add(MakeTorus(0.41f, 0.04f, 36, 8), At({0, 0.02f, 0}), gold);
  it.Add(MakeTorus(0.41f, 0.04f, 36, 8), At({0, 0.44f, 0}), gold);
  // The last of the 17 points returns to the first and closes the lacing. The cords are straight,
  // so their middles come closer to the drum: 0.415 * cos(11.25 degrees) is about 0.407, still
  // outside the shell's 0.4. Fewer, longer cords would cut into it.
  std::vector<vec3> zig;
  for (int i = 0; i <= 16; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 16;
    zig.emplace_back(0.415f * std::cos(a), i % 2 == 0 ? 0.06f : 0.4f, 0.415f * std::sin(a));
  }
  for (size_t i = 0; i + 1 < zig.size(); ++i) it.Add(Stick(zig[i], zig[i + 1], 0.015f, 6), mat4(1.0f), white);
  return it.Build(1, {0, 0.23f, 0});
}

std::shared_ptr<Mesh> Drumstick() {
  Item it;
  it.Add(Tube({{0, -0.45f, 0}, {0, 0.4f, 0}}, {0.03f, 0.022f}, 10), mat4(1.0f), Hex(0xC98C4E));
  it.Add(Ball(0.075f, 14), At({0, 0.45f, 0}), Hex(0xE24444));
  return it.Build();
}

std::shared_ptr<Mesh> MusicBox() {
  const vec4 pink = Hex(0xF5A3C7), gold = Hex(0xFFC83A), white = Hex(0xFFFFFF), purple = Hex(0x9B6FD6);
  Item it;
  it.Add(MakeRoundedBox({0.8f, 0.46f, 0.55f}, 0.05f, 3), At({0, 0.23f, 0}), pink);
  it.Add(MakeRoundedBox({0.84f, 0.05f, 0.59f}, 0.02f, 2), At({0, 0.06f, 0}), gold);
  it.Add(MakeRoundedBox({0.84f, 0.08f, 0.59f}, 0.03f, 2), At({0, 0.48f, 0}), gold);
  for (float x : {-0.22f, 0.0f, 0.22f}) it.Add(Blob({0.06f, 0.06f, 0.02f}, 12), At({x, 0.25f, 0.28f}), white);
  // The crank on the side and the little dancer turning on the lid.
  it.Add(Stick({0.4f, 0.25f, 0}, {0.55f, 0.25f, 0}, 0.025f), mat4(1.0f), gold);
  it.Add(Stick({0.55f, 0.25f, 0}, {0.55f, 0.42f, 0}, 0.025f), mat4(1.0f), gold);
  it.Add(Ball(0.045f, 10), At({0.55f, 0.44f, 0}), purple);
  // The dancer's rod starts at 0.52, the top of the lid: its centre at 0.48 plus half of 0.08.
  it.Add(Stick({0, 0.52f, 0}, {0, 0.62f, 0}, 0.02f), mat4(1.0f), gold);
  it.Add(Lathe({{0, 0.6f}, {0.16f, 0.62f}, {0.1f, 0.68f}, {0.04f, 0.7f}, {0, 0.7f}}, 20), mat4(1.0f), purple);
  it.Add(Blob({0.04f, 0.1f, 0.035f}, 10), At({0, 0.77f, 0}), Hex(0xF7D6C4));
  it.Add(Ball(0.05f, 12), At({0, 0.9f, 0}), Hex(0xF7D6C4));
  return it.Build(1, {0, 0.3f, 0});
}

// A sitting plush animal; `bunny` swaps the round ears for long ones and adds a tail.
std::shared_ptr<Mesh> Plush(vec4 fur, vec4 light, bool bunny) {
  const vec4 black = Hex(0x1E1A18), pink = Hex(0xF58FA8);
  Item it;
  it.Add(Blob({0.32f, 0.36f, 0.28f}), At({0, 0.4f, 0}), fur);
  it.Add(Blob({0.2f, 0.22f, 0.1f}), At({0, 0.38f, 0.2f}), light);
  it.Add(Ball(0.28f), At({0, 0.95f, 0.02f}), fur);
  it.Add(Blob({0.13f, 0.09f, 0.09f}, 14), At({0, 0.88f, 0.24f}), light);
  it.Add(Blob({0.05f, 0.035f, 0.03f}, 10), At({0, 0.93f, 0.33f}), bunny ? pink : black);
  // Limbs and ears come in mirrored pairs. The ears differ by kind: long ones centred at 1.45 for
  // the bunny, round ones at 1.18 otherwise, with the inner colour set slightly forward in both
  // cases so it is not buried in the fur.
  for (float s : {1.0f, -1.0f}) {
    it.Add(Ball(0.04f, 10), At({0.1f * s, 1.03f, 0.24f}), black);
    it.Add(MakeCapsule(0.085f, 0.4f, 12), Turn(At({0.3f * s, 0.5f, 0.08f}), 30 * s, kZ), fur);
    it.Add(MakeCapsule(0.1f, 0.34f, 12), Turn(At({0.16f * s, 0.12f, 0.18f}), 80, kX), fur);
    it.Add(Blob({0.07f, 0.08f, 0.02f}, 12), At({0.16f * s, 0.1f, 0.36f}), light);
    if (bunny) {
      it.Add(Blob({0.075f, 0.3f, 0.045f}), Turn(At({0.11f * s, 1.45f, -0.02f}), -10 * s, kZ), fur);
      it.Add(Blob({0.045f, 0.22f, 0.02f}), Turn(At({0.11f * s, 1.45f, 0.025f}), -10 * s, kZ), pink);
    } else {
      it.Add(Ball(0.1f, 14), At({0.2f * s, 1.18f, 0}), fur);
      it.Add(Blob({0.06f, 0.06f, 0.03f}, 12), At({0.2f * s, 1.18f, 0.07f}), light);
    }
  }
  if (bunny) it.Add(Ball(0.1f, 12), At({0, 0.2f, -0.3f}), Hex(0xFFFFFF));
  return it.Build(1, {0, 0.6f, 0});
}

// ---- touching, tickling, cleaning ----

std::shared_ptr<Mesh> Hand() {
  const vec4 skin = Hex(0xF0BE98), nail = Hex(0xF8D9CF), cuff = Hex(0x6C8CD5);
  Item it;
  it.Add(MakeRoundedBox({0.72f, 0.7f, 0.24f}, 0.11f, 4), mat4(1.0f), skin);
  const float lengths[] = {0.5f, 0.6f, 0.56f, 0.44f};
  for (int i = 0; i < 4; ++i) {
    // The fingers lie at x = -0.27, -0.09, 0.09 and 0.27. The turn of -8 degrees per unit of x
    // leans them outwards by up to about 2 degrees, and their lower ends start at 0.3, inside the
    // palm that reaches 0.35.
    const float x = -0.27f + 0.18f * static_cast<float>(i);
    const float len = lengths[i];
    it.Add(MakeCapsule(0.08f, len, 12), Turn(At({x, 0.3f + len * 0.5f, 0}), (x) * -8, kZ), skin);
    it.Add(Blob({0.05f, 0.06f, 0.015f}, 10), At({x - x * 0.07f * len, 0.3f + len - 0.07f, 0.07f}), nail);
  }
  it.Add(MakeCapsule(0.09f, 0.46f, 12), Turn(At({0.42f, -0.05f, 0.05f}), -55, kZ), skin);
  it.Add(Tube({{0, -0.36f, 0}, {0, -0.75f, 0}}, {0.3f, 0.3f}, 20), Grow(mat4(1.0f), {1, 1, 0.55f}), skin);
  // The cuff is wider than the wrist and overlaps it from -0.62 down to -0.75, which hides the
  // wrist's cut end. Both tubes are flattened in Z by Grow to suit the thickness of the hand.
  it.Add(Tube({{0, -0.62f, 0}, {0, -0.95f, 0}}, {0.34f, 0.34f}, 20), Grow(mat4(1.0f), {1, 1, 0.6f}), cuff);
  return it.Build();
}

// A feather vane with its shaft, `length` long, tip up, bent a little to the side.
std::shared_ptr<Mesh> Feather(vec4 base, vec4 tip, float length) {
  std::vector<vec2> outline;
  const int n = 24;
  // Both edges meet at the tip and at the bottom, so the second loop leaves out those two points
  // to avoid duplicates; 25 + 23 points remain. The sine is held at zero because rounding can make
  // it slightly negative at t = 1, and pow would then return NaN.
  for (int i = 0; i <= n; ++i) {  // right edge, bottom to top, then the left edge back down
    const float t = static_cast<float>(i) / n;
    outline.emplace_back(0.2f * length * std::pow(std::max(0.0f, std::sin(kPi * t)), 0.8f) * (1 - 0.3f * t), length * (t - 0.35f));
  }
  for (int i = n - 1; i > 0; --i) {
    const float t = static_cast<float>(i) / n;
    outline.emplace_back(-0.16f * length * std::pow(std::max(0.0f, std::sin(kPi * t)), 0.8f) * (1 - 0.3f * t), length * (t - 0.35f));
  }
  std::reverse(outline.begin(), outline.end());  // counter-clockwise
  auto vane = Extrude(outline, 0.012f);
  for (size_t i = 0; i < vane->vertices.size(); ++i) {
    // Undoes the 0.35 shift used for the outline: the lowest point, y = -0.35 * length, gives 0
    // and the base colour, and the tip at 0.65 * length gives 1.
    const float t = glm::clamp(vane->vertices[i].y / length + 0.35f, 0.0f, 1.0f);
    vane->colors[i] = glm::mix(base, tip, t);
  }
  Item it;
  it.Add(*vane, mat4(1.0f), vec4(1.0f));
  it.Add(Tube({{0, -0.55f * length, 0}, {0, 0.6f * length, 0.005f}}, {0.018f * length, 0.006f * length}, 8), mat4(1.0f), Hex(0xFFF8E8));
  auto m = it.Build();
  // Applied after Build so that vane and shaft bend together. The shift grows with the square of
  // the height: nothing at y = 0 and about 0.05 * length at the tip.
  for (auto& v : m->vertices) v.x += 0.12f * length * (v.y / length) * (v.y / length);  // the curl of a real feather
  return m;
}

std::shared_ptr<Mesh> Duster() {
  const vec4 wood = Hex(0xB5793F), grip = Hex(0xE24444);
  const vec4 colours[] = {Hex(0xF58FC0), Hex(0x9B6FD6), Hex(0xFFD23F), Hex(0x5EC4E8)};
  Item it;
  it.Add(Tube({{0, -1.0f, 0}, {0, 0.05f, 0}}, {0.05f, 0.045f}, 12), mat4(1.0f), wood);
  it.Add(Tube({{0, -1.0f, 0}, {0, -0.65f, 0}}, {0.062f, 0.062f}, 12), mat4(1.0f), grip);
  // Feathers go round in steps of 30 degrees. The tilt acts first, in the feather's own frame,
  // then the yaw spreads them round the handle. Tilt and colour both follow the parity of i, so
  // the wide-leaning feathers are pink or yellow and the steeper ones purple or blue.
  for (int i = 0; i < 12; ++i) {
    const float yaw = 30.0f * static_cast<float>(i);
    const float tilt = i % 2 == 0 ? 28.0f : 14.0f;
    it.Add(*Feather(Hex(0xFFFFFF), colours[i % 4], 0.75f), Turn(Turn(At({0, 0.1f, 0}), yaw, kY), tilt, kX), vec4(1.0f));
  }
  return it.Build(1, {0, -0.4f, 0});
}

std::shared_ptr<Mesh> Sponge() {
  const vec4 yellow = Hex(0xFFD84A), green = Hex(0x3FA34D), pore = Hex(0xD9A520);
  Item it;
  it.Add(MakeRoundedBox({1.0f, 0.32f, 0.66f}, 0.09f, 4), At({0, -0.06f, 0}), yellow);
  it.Add(MakeRoundedBox({1.0f, 0.12f, 0.66f}, 0.04f, 3), At({0, 0.15f, 0}), green);
  // The same positions serve two sides. On the front, at z = 0.33, the second value is halved to
  // fit the low face; on the underside, at y = -0.22, it is used in full as z.
  const vec2 pores[] = {{-0.35f, 0.1f}, {-0.1f, -0.12f}, {0.2f, 0.05f}, {0.38f, -0.1f}, {-0.25f, -0.2f}, {0.05f, 0.15f}};
  for (const vec2& p : pores) it.Add(Blob({0.04f, 0.035f, 0.012f}, 8), At({p.x, -0.06f + p.y * 0.5f, 0.33f}), pore);
  for (const vec2& p : pores) it.Add(Blob({0.035f, 0.012f, 0.035f}, 8), At({p.x, -0.22f, p.y}), pore);
  return it.Build();
}

std::shared_ptr<Mesh> Wipe() {
  auto m = Empty();
  const int cols = 18, rows = 14;
  const float w = 0.9f, h = 0.7f;
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
      const float x = (u - 0.5f) * w, y = (v - 0.5f) * h;
      // Soft ripples, and the lower right corner folded towards the player.
      float z = 0.03f * std::sin(u * 9.0f) * std::cos(v * 7.0f);
      // Only points with u - v above 0.55 are lifted. At the corner u = 1, v = 0 the fold is 0.45,
      // which raises it by 0.27 towards +Z; the rest of the sheet keeps just the ripples.
      const float fold = std::max(0.0f, (u - v) - 0.55f);
      z += fold * 0.6f;
      m->vertices.emplace_back(x, y, z);
      m->uv.emplace_back(u, v);
      const bool quilt = c % 3 == 0 || r % 3 == 0;
      m->colors.push_back(quilt ? Hex(0xBFE3FA) : Hex(0xFBFDFF));
    }
  Triangles(*m, 0, cols, rows);
  // The ripples and the fold are already in the positions, so the normals are derived from the
  // finished triangles, which must exist by now.
  m->RecalculateNormals();
  return m;
}

std::shared_ptr<Mesh> Shower() {
  const vec4 chrome = Hex(0xC9D3DC), face = Hex(0xF4F7FA), nozzle = Hex(0x6C7A89), hose = Hex(0x9AA6B2), water = Hex(0x7FC8FF);
  Item it;
  it.Add(Tube({{0, -0.9f, 0}, {0, -0.1f, 0}, {0, 0.05f, 0.02f}}, {0.08f, 0.1f, 0.12f}, 14), mat4(1.0f), chrome);
  it.Add(Tube({{0, -0.9f, 0}, {0, -1.1f, -0.1f}, {0.1f, -1.2f, -0.4f}}, {0.05f, 0.05f, 0.05f}, 10), mat4(1.0f), hose);
  // The head: a disc facing the player (+Z), its nozzles, and the water it sprays (slot 1).
  const mat4 head = Turn(At({0, 0.3f, 0}), 90, kX);
  // The profile's height becomes depth after the turn, so the face at 0.08 ends up at z = 0.08,
  // where the nozzles are placed.
  it.Add(Lathe({{0, -0.12f, chrome}, {0.14f, -0.12f, chrome}, {0.34f, 0.02f, chrome}, {0.36f, 0.06f, chrome},
                {0.36f, 0.06f, face}, {0.32f, 0.08f, face}, {0, 0.08f, face}}, 32),
         head, vec4(1.0f));
  // The rings hold 1, 6 and 12 nozzles at radii 0, 0.1 and 0.2. Only alternate nozzles of the
  // outer ring get a drop, six in all, placed 1.3 times further out and at z = 0.3 so that the
  // spray seems to widen.
  for (int ring = 0; ring < 3; ++ring) {
    const int count = ring == 0 ? 1 : 6 * ring;
    for (int i = 0; i < count; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
      const float r = 0.1f * static_cast<float>(ring);
      it.Add(Ball(0.022f, 8), At({r * std::cos(a), 0.3f + r * std::sin(a), 0.08f}), nozzle);
      if (ring == 2 && i % 2 == 0)
        it.Add(Blob({0.025f, 0.025f, 0.06f}, 8), At({r * 1.3f * std::cos(a), 0.3f + r * 1.3f * std::sin(a), 0.3f}), water, 1);
    }
  }
  return it.Build(2);
}

std::shared_ptr<Mesh> WateringCan() {
  const vec4 body = Hex(0x4CB5AE), dark = Hex(0x2F8C86), petal = Hex(0xF58FC0), centre = Hex(0xFFD23F);
  Item it;
  it.Add(Lathe({{0, 0}, {0.4f, 0}, {0.43f, 0.04f}, {0.43f, 0.52f}, {0.36f, 0.66f}, {0.16f, 0.72f}, {0.16f, 0.76f}, {0, 0.76f}}, 32),
         mat4(1.0f), body);
  it.Add(Tube({{0.3f, 0.15f, 0}, {0.6f, 0.42f, 0}, {0.95f, 0.8f, 0}}, {0.07f, 0.05f, 0.04f}, 10), mat4(1.0f), body);
  // The rose sits on the last point of the spout. Turning by -40 degrees about Z tips its axis
  // towards +X, close to the 43 degrees at which the last stretch of spout leans.
  it.Add(Lathe({{0, 0}, {0.05f, 0}, {0.11f, 0.1f}, {0.11f, 0.12f}, {0, 0.12f}}, 16), Turn(At({0.95f, 0.8f, 0}), -40, kZ), dark);
  it.Add(Tube(Arc({-0.2f, 0.5f, 0}, 0.28f, 10, 190, 12), {0.035f}, 8), mat4(1.0f), dark);
  for (int i = 0; i < 5; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 5;
    it.Add(Blob({0.05f, 0.05f, 0.015f}, 10), At({0.07f * std::cos(a), 0.3f + 0.07f * std::sin(a), 0.43f}), petal);
  }
  it.Add(Ball(0.035f, 10), At({0, 0.3f, 0.44f}), centre);
  return it.Build(1, {0, 0.38f, 0});
}

// The diaper held up for the player: an hourglass pad bent into a U, with its two tabs; its UVs
// run over the pad so a print texture tiles on it.
std::shared_ptr<Mesh> Diaper() {
  auto m = Empty();
  const int cols = 12, rows = 24;
  const float length = 1.7f, bend = 0.5f;
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
      // The pad is 1 wide at both ends and 0.58 in the middle.
      const float width = 1.0f * (1 - 0.42f * std::sin(kPi * v));
      // Dividing the distance along the pad by the bend radius gives the angle, so bending does
      // not stretch it. It runs from -1.7 to 1.7 radians, a little over a quarter turn each way,
      // which lifts both ends to about y = 0.56 while the middle stays at 0.
      const float a = (v - 0.5f) * length / bend;
      m->vertices.emplace_back((u - 0.5f) * width, bend - bend * std::cos(a), bend * std::sin(a));
      m->uv.emplace_back(u, v);
    }
  Triangles(*m, 0, cols, rows);
  m->colors.assign(m->vertices.size(), vec4(1.0f));
  m->RecalculateNormals();
  Item it;
  it.Add(*m, mat4(1.0f), vec4(1.0f));
  // The elastic round the legs and the waistband at both ends make it read as a diaper.
  const vec4 elastic = Hex(0x9FD0FF);
  // Looks up vertices of the pad's grid, so the elastic lies exactly on its edge; this depends on
  // the row-by-row layout above. From 0.28 to 0.72 the ten steps are 1.06 rows each and round to
  // rows 7 to 17 without repeats. Changing `rows` may produce repeated points.
  auto edge = [&](float u, float v0, float v1) {
    std::vector<vec3> path;
    for (int i = 0; i <= 10; ++i) {
      const float v = v0 + (v1 - v0) * static_cast<float>(i) / 10;
      path.push_back(m->vertices[static_cast<size_t>(std::lround(v * rows)) * (cols + 1) + static_cast<size_t>(std::lround(u * cols))]);
    }
    return path;
  };
  for (float u : {0.0f, 1.0f}) it.Add(Tube(edge(u, 0.28f, 0.72f), {0.03f}, 8), mat4(1.0f), elastic);
  for (float v : {0.0f, 1.0f}) {
    std::vector<vec3> band;
    for (int c = 0; c <= cols; ++c) band.push_back(m->vertices[static_cast<size_t>(std::lround(v * rows)) * (cols + 1) + static_cast<size_t>(c)]);
    it.Add(Tube(band, {0.035f}, 8), mat4(1.0f), elastic);
  }
  // Equals bend - bend * cos(1.7), about 0.56, the height of the pad's two ends. The tabs hang 0.1
  // below it at z = -0.49, on the back edge.
  const float top = bend + bend * std::sin(length / bend * 0.5f - kPi / 2);
  for (float s : {1.0f, -1.0f})
    it.Add(MakeRoundedBox({0.16f, 0.12f, 0.04f}, 0.02f, 2), At({0.5f * s, top - 0.1f, -bend * 0.98f}), Hex(0x6FB6FF));
  return it.Build(1, {0, 0.45f, 0});
}

std::shared_ptr<Mesh> Mask() {
  const vec4 green = Hex(0x6FBF4A), dark = Hex(0x2E5E22), black = Hex(0x161616), white = Hex(0xFFFFF4), purple = Hex(0x8E4FC9);
  Item it;
  std::vector<P> shell;
  for (int i = 0; i <= 10; ++i) {
    const float a = kPi / 2 * static_cast<float>(i) / 10;
    shell.push_back({std::sin(a), 0.35f * std::cos(a)});
  }
  // The loop runs from the crown of the shell to its rim, but Lathe needs bottom to top for
  // outward normals.
  std::reverse(shell.begin(), shell.end());
  // The scale acts before the turn, along the lathe's axes: X becomes a half width of 0.5, Z a
  // half height of 0.62, and the shell's height of 0.35 ends up as depth towards +Z.
  it.Add(Lathe(shell, 32), Grow(Turn(mat4(1.0f), 90, kX), {0.5f, 1, 0.62f}), green);
  for (float s : {1.0f, -1.0f}) {
    it.Add(Blob({0.12f, 0.08f, 0.05f}, 12), Turn(At({0.19f * s, 0.12f, 0.3f}), 15 * s, kZ), black);
    it.Add(Ball(0.03f, 8), At({0.19f * s, 0.12f, 0.35f}), Hex(0xFFE14D));
    it.Add(MakeRoundedBox({0.22f, 0.05f, 0.06f}, 0.02f, 2), Turn(At({0.19f * s, 0.25f, 0.3f}), -20 * s, kZ), dark);
    it.Add(Lathe({{0, 0}, {0.09f, 0}, {0.06f, 0.15f}, {0.02f, 0.28f}, {0, 0.3f}}, 12), Turn(At({0.32f * s, 0.42f, 0.08f}), -35 * s, kZ), purple);
  }
  it.Add(Blob({0.08f, 0.06f, 0.08f}, 12), At({0, -0.02f, 0.36f}), dark);
  it.Add(Blob({0.25f, 0.09f, 0.05f}, 16), At({0, -0.26f, 0.26f}), black);
  // The teeth are cones turned upside down, so they hang from y = -0.2 to points at -0.29.
  for (int i = 0; i < 4; ++i) {
    const float x = -0.15f + 0.1f * static_cast<float>(i);
    it.Add(Lathe({{0, 0}, {0.035f, 0}, {0, 0.09f}}, 8), Turn(At({x, -0.2f, 0.3f}), 180, kZ), white);
  }
  return it.Build();
}

std::shared_ptr<Mesh> Tongue() {
  const vec4 lips = Hex(0xE0415A), tongue = Hex(0xFF8FA3), groove = Hex(0xE86A82);
  Item it;
  // Wide lips round a dark mouth, the tongue stuck out over the lower lip.
  it.Add(MakeTorus(0.34f, 0.1f, 36, 12), Grow(Turn(mat4(1.0f), 90, kX), {1.25f, 1, 0.5f}), lips);
  it.Add(Blob({0.4f, 0.16f, 0.04f}), At({0, 0, -0.02f}), Hex(0x5A1020));
  // Turning by -30 degrees about X brings the lower end forward and the upper end back into the
  // mouth. The groove uses the same angle, 0.07 further forward, so it follows the tongue's
  // surface.
  it.Add(Blob({0.22f, 0.3f, 0.08f}), Turn(At({0, -0.25f, 0.12f}), -30, kX), tongue);
  it.Add(Blob({0.015f, 0.2f, 0.02f}, 8), Turn(At({0, -0.25f, 0.19f}), -30, kX), groove);
  return it.Build();
}

std::shared_ptr<Mesh> NightLight() {
  const vec4 base = Hex(0xF8F4EC), blue = Hex(0x7FA8E8), glow = Hex(0xFFE9A0);
  Item it;
  it.Add(Lathe({{0, 0, blue}, {0.3f, 0, blue}, {0.32f, 0.04f, blue}, {0.3f, 0.1f, blue}, {0.3f, 0.1f, base}, {0.14f, 0.2f, base}, {0, 0.2f, base}}, 28),
         mat4(1.0f), vec4(1.0f));
  // The globe is the only part in slot 1, so it can take a material of its own, apart from the
  // base and the star.
  it.Add(Ball(0.3f, 24), At({0, 0.45f, 0}), glow, 1);
  it.Add(Extrude(Star(5, 0.12f, 0.05f), 0.03f), At({0, 0.78f, 0}), Hex(0xFFD23F));
  return it.Build(2, {0, 0.35f, 0});
}

// ---- worn on the head (head of radius 1 around the origin, face towards +Z) ----

std::shared_ptr<Mesh> WoolHat() {
  const vec4 red = Hex(0xE94B4B), white = Hex(0xF8F4EC);
  // Worn high on the head, above the eyes (about 0.05 above the centre, out at the face).
  std::vector<P> dome;
  const int n = 14;
  for (int i = n; i >= 0; --i) {  // bottom of the dome up to the crown, striped
    const float a = glm::radians(90.0f) * static_cast<float>(i) / n;
    const vec4 c = (i / 3) % 2 == 0 ? red : white;
    // Same device as in SpinningTop: repeating the point keeps the stripes sharp. Stripes are
    // three steps wide, from i = 14 to 12 red, then 11 to 9 white, and red again at the crown.
    if (!dome.empty() && dome.back().c != c) dome.push_back({dome.back().r, dome.back().y, c});
    dome.push_back({1.0f * std::sin(a), 0.5f + 0.95f * std::cos(a), c});  // a little pointed, as knitted hats sit
  }
  Item it;
  it.Add(Lathe(dome, 40), mat4(1.0f), vec4(1.0f));
  // The ribbed cuff: a thick band whose radius ripples round the head.
  auto cuff = Lathe({{0.98f, 0.3f}, {1.06f, 0.32f}, {1.08f, 0.46f}, {1.06f, 0.6f}, {0.98f, 0.62f}}, 64);
  for (auto& v : cuff->vertices) {
    const float a = std::atan2(v.z, v.x);
    // The radius varies by 2.5 percent either way. A whole number of waves makes both ends of the
    // seam move equally, so the cuff stays closed.
    const float k = 1 + 0.025f * std::cos(24 * a);
    v.x *= k;
    v.z *= k;
  }
  it.Add(*cuff, mat4(1.0f), white);
  auto pompom = MakeEllipsoid(vec3(0.3f), 20, 14);
  for (size_t i = 0; i < pompom->vertices.size(); ++i) {
    const vec3 p = pompom->vertices[i];
    // The fluff depends only on the position, so vertices that share a place, as at a seam, move
    // together and no cracks open. It also makes the result the same on each run. Lengths change
    // by at most 12 percent.
    const float fluff = 1 + 0.12f * std::sin(p.x * 61 + p.y * 37) * std::cos(p.z * 53 - p.y * 29);
    pompom->vertices[i] = p * fluff;
  }
  it.Add(*pompom, At({0, 1.65f, 0}), white);
  return it.Build();
}

std::shared_ptr<Mesh> Crown() {
  const vec4 gold = Hex(0xF6C33B), deep = Hex(0xD99A1E);
  const vec4 gems[] = {Hex(0xE0304A), Hex(0x3F7FE0), Hex(0x3FB35A), Hex(0xE0304A), Hex(0x9B4FD6)};
  Item it;
  // The band rests on the head where its section is as wide as the band.
  it.Add(Lathe({{0.87f, 0.5f, deep}, {0.91f, 0.5f, deep}, {0.92f, 0.54f, gold}, {0.92f, 0.76f, gold}, {0.88f, 0.77f, gold}, {0.87f, 0.5f, gold}}, 40),
         mat4(1.0f), vec4(1.0f));
  // The first spike is at 90 degrees, which is +Z, the front. Gems are half a step further round,
  // 36 degrees, so they fall between the spikes; `gems` must have as many entries as this loop has
  // steps.
  for (int i = 0; i < 5; ++i) {
    const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
    const vec3 at(0.9f * std::cos(a), 0.75f, 0.9f * std::sin(a));
    it.Add(Lathe({{0, 0}, {0.12f, 0}, {0.07f, 0.16f}, {0, 0.3f}}, 14), At(at), gold);
    it.Add(Ball(0.055f, 10), At(at + vec3(0, 0.32f, 0)), gold);
    it.Add(Blob({0.06f, 0.06f, 0.06f}, 10), At(vec3(0.93f * std::cos(a + kPi / 5), 0.63f, 0.93f * std::sin(a + kPi / 5))), gems[i]);
  }
  return it.Build();
}

// Glasses: lens outlines at the eyes, framed; the frame and arms in slot 0, the lenses in slot 1.
std::shared_ptr<Mesh> Glasses(const std::vector<vec2>& lens, vec4 tint) {
  Item it;
  const float z = 1.0f, eyeX = 0.36f, eyeY = 0.045f;
  for (float s : {1.0f, -1.0f}) {
    const vec3 centre(eyeX * s, eyeY, z);
    it.Add(Extrude(lens, 0.03f), At(centre), tint, 1);
    std::vector<vec3> rim;
    // The rim is 4 percent larger than the lens, so it frames the edge. After the loop the first
    // two points are added again: the second overlap gives the joint the same direction at both
    // ends, so it does not kink.
    for (const vec2& p : lens) rim.push_back(centre + vec3(p * 1.04f, 0));
    rim.push_back(rim.front());
    rim.push_back(rim[1]);
    it.Add(Tube(rim, {0.035f}, 8), mat4(1.0f), vec4(1.0f));
    // The arm from the outer edge back over the ear.
    float outer = 0;
    // The same outline is used unmirrored for both eyes, so it has to be symmetric about x = 0 for
    // this distance to fit the left and right hinge alike. For the sunglasses it is 0.23, putting
    // the hinge at x = 0.6.
    for (const vec2& p : lens) outer = std::max(outer, p.x);
    const vec3 hinge = centre + vec3(outer * 1.04f * s, 0.04f, -0.02f);
    it.Add(Tube({hinge, hinge + vec3(0.12f * s, 0, -0.3f), vec3(1.0f * s, eyeY, 0.1f), vec3(1.03f * s, eyeY - 0.1f, -0.15f)}, {0.03f}, 8),
           mat4(1.0f), vec4(1.0f));
  }
  float inner = 1;
  for (const vec2& p : lens) inner = std::min(inner, p.x);
  // The bridge's radius is what remains between the centre line and the rim's inner edge: 0.36 -
  // 0.23 * 1.04, about 0.12, for the sunglasses. A lens with a half width of 0.35 or more would
  // leave nothing for it.
  it.Add(Tube(Arc({0, eyeY - 0.02f, z + 0.02f}, eyeX + inner * 1.04f, 30, 150, 8), {0.03f}, 8), mat4(1.0f), vec4(1.0f));
  return it.Build(2);
}

// ---- the dummy: teat tip at the origin, pointing into the mouth (-Z), shield and ring outside ----

std::shared_ptr<Mesh> Dummy(const std::vector<vec2>& shield, vec4 shieldColour, vec4 ring) {
  const vec4 teat = Hex(0xF3D9A6);
  Item it;
  // The turn lays the profile along +Z, tip first. Its open end at 0.27 is hidden inside the
  // shield, which spans 0.26 to 0.32. Build gets no offset, so the tip stays at the origin.
  it.Add(Lathe({{0, 0}, {0.06f, 0.02f}, {0.09f, 0.08f}, {0.075f, 0.16f}, {0.045f, 0.22f}, {0.05f, 0.27f}}, 16), Turn(mat4(1.0f), 90, kX), teat);
  it.Add(Extrude(shield, 0.06f), At({0, 0, 0.29f}), shieldColour);
  it.Add(Lathe({{0, 0}, {0.1f, 0}, {0.11f, 0.04f}, {0.08f, 0.09f}, {0, 0.1f}}, 16), Turn(At({0, 0, 0.31f}), 90, kX), ring);
  it.Add(MakeTorus(0.17f, 0.035f, 28, 10), Turn(At({0, -0.12f, 0.43f}), 90, kX), ring);
  return it.Build();
}

using Maker = std::function<std::shared_ptr<Mesh>()>;

// Built on the first call and kept for the whole run, so references to it stay valid. The strings
// are the names callers ask for and must be unique: MakeItemMesh stops at the first match. Makers
// are only stored here; no mesh is built until one is called.
const std::vector<std::pair<std::string, Maker>>& Table() {
  static const std::vector<std::pair<std::string, Maker>> table{
      {"biberon", [] { return Bottle(Hex(0xFBF8EE), Hex(0x6FB6FF)); }},
      {"biberon_zumo", [] { return Bottle(Hex(0xFFA62B), Hex(0x5CC65C)); }},
      {"potito", [] { return Jar(Hex(0xF08A2C), Hex(0xE0413A), Hex(0xFF8A1E)); }},
      {"potito_fruta", [] { return Jar(Hex(0xF29BB2), Hex(0x59B54A), Hex(0xE8413A)); }},
      {"cuchara", [] { return Spoon(Hex(0xFF9EC4), Hex(0xF08A2C), 0.8f); }},
      {"galleta", Cookie},
      {"platano", Banana},
      {"tarta", Cake},
      {"jarabe", Syrup},
      {"vitaminas", Vitamins},
      {"sonajero", Rattle},
      {"cubos", Blocks},
      {"cubo_rojo", [] { return Block(Hex(0xE8413A), Hex(0xFFD23F), 0); }},
      {"cubo_azul", [] { return Block(Hex(0x3F7FE0), Hex(0xFFFFFF), 1); }},
      {"patito", Duck},
      {"pelota", BeachBall},
      {"peonza", SpinningTop},
      {"tambor", Drum},
      {"baqueta", Drumstick},
      {"caja_musica", MusicBox},
      {"osito", [] { return Plush(Hex(0xB07A45), Hex(0xE8C9A0), false); }},
      {"conejito", [] { return Plush(Hex(0xF1ECEA), Hex(0xFFFFFF), true); }},
      {"mano", Hand},
      {"pluma", [] { return Feather(Hex(0xFFFFFF), Hex(0xF58FC0), 1.4f); }},
      {"plumero", Duster},
      {"esponja", Sponge},
      {"toallita", Wipe},
      {"ducha", Shower},
      {"regadera", WateringCan},
      {"panial", Diaper},
      {"mascara", Mask},
      {"lengua", Tongue},
      {"lamparita", NightLight},
      {"gorro_lana", WoolHat},
      {"coronita", Crown},
      {"gafas_sol", [] { return Glasses(Rounded(0.46f, 0.34f, 3.5f), Hex(0x26303A)); }},
      {"gafas_corazon", [] { return Glasses(Heart(0.26f), Hex(0xFF5C8A)); }},
      {"chupete", [] { return Dummy(Rounded(0.62f, 0.4f, 2.4f), Hex(0x7FB8F0), Hex(0xFFFFFF)); }},
      {"chupete_estrella", [] { return Dummy(Star(5, 0.34f, 0.17f), Hex(0xFFD23F), Hex(0xF58FC0)); }},
  };
  return table;
}

}  // namespace

// Names come in table order, copied once on first use.
const std::vector<std::string>& ItemMeshNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const auto& [name, make] : Table()) v.push_back(name);
    return v;
  }();
  return names;
}

// Builds a new mesh on each call, so callers may change the result without affecting others.
// Unlike the registered generators it sets no path. An unknown name gives nullptr.
std::shared_ptr<Mesh> MakeItemMesh(const std::string& name) {
  for (const auto& [n, make] : Table())
    if (n == name) return make();
  return nullptr;
}

void RegisterItemMeshes() {
  // Makes repeated calls harmless: the generators are registered the first time only.
  static bool done = false;
  if (done) return;
  done = true;
  // The maker is copied into the lambda because the loop variable is gone by the time the
  // generator runs. Nothing but the path is read from the arguments, so other parameters do not
  // alter an item.
  for (const auto& [name, make] : Table())
    Resources::RegisterGenerator("procedural/item/" + name, [make = make](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
      auto m = make();
      m->path = a.path;
      return m;
    });
}

}  // namespace mimbelu
