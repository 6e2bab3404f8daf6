#pragma once
// Procedural meshes: every generator returns a mesh with normals and UVs and one sub-mesh,
// centred on the origin (Y up). MeshBuilder glues several into one mesh with several material
// slots, and the blend-shape helpers add inflate/deflate shapes weighted per region.
//
//   auto cabeza = MakeEllipsoid({0.5f, 0.55f, 0.5f}, 24, 16);
//   MeshBuilder b;  b.Add(*cabeza, glm::translate(glm::mat4(1), {0, 1, 0}), /*slot*/ 0, /*bone*/ 2);
//   auto cuerpo = b.Build(7);               // seven material slots
//   AddNormalShape(*cuerpo, "gordo", 0.08f, [](int v, glm::vec3 p) { return 1.0f; });
// Registered as resource generators (see RegisterProceduralAssets; "procedural/sphere" and
// "procedural/box" are the placeholder shapes of Basic.h):
//   procedural/ellipsoid?rx=&ry=&rz=&segments=&rings=   procedural/capsule?radius=&height=&segments=
//   procedural/cuboid?x=&y=&z=   procedural/roundedbox?x=&y=&z=&radius=&segments=
//   procedural/cylinder?radius=&height=&segments=   procedural/torus?radius=&tube=&segments=&sides=
//   procedural/plane?x=&z=&divisions=&uvscale=
#include <functional>
#include <memory>
#include <glm/mat4x4.hpp>

#include "engine/render/Mesh.h"

namespace mimbelu {

std::shared_ptr<Mesh> MakeEllipsoid(glm::vec3 radii, int segments = 24, int rings = 16);
std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments = 20);  // height end to end
std::shared_ptr<Mesh> MakeBox(glm::vec3 size);
std::shared_ptr<Mesh> MakeRoundedBox(glm::vec3 size, float radius, int segments = 4);
std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments = 24);
std::shared_ptr<Mesh> MakeTorus(float radius, float tube, int segments = 32, int sides = 12);
std::shared_ptr<Mesh> MakePlane(glm::vec2 size, int divisions = 1, float uvScale = 1.0f);  // XZ, facing +Y

// Gathers parts into one mesh. Each part lands in a material slot and, optionally, is bound
// wholly to one bone (rigid skinning, what the baby's limbs need).
class MeshBuilder {
public:
  void Add(const Mesh& part, const glm::mat4& placement, int slot, int bone = -1,
           const glm::vec4& color = glm::vec4(1.0f));
  // The mesh with `slots` sub-meshes (empty slots stay empty) and, when any part named a bone,
  // one bone weight per vertex; bind poses are left for the caller.
  std::shared_ptr<Mesh> Build(int slots) const;
  int vertexCount() const { return static_cast<int>(mesh_.vertices.size()); }

private:
  Mesh mesh_;
  std::vector<std::vector<uint32_t>> slots_;
  std::vector<int> bones_;
  bool anyBone_ = false;
};

// Adds a blend shape that moves every vertex along its normal by amount × weight(vertex, pos);
// a negative amount deflates. Normals of the shape are left unchanged (a fair approximation for
// the gentle swelling the body needs).
void AddNormalShape(Mesh& mesh, const std::string& name, float amount,
                    const std::function<float(int vertex, const glm::vec3& position)>& weight);

// Registers the mesh and texture generators under procedural/ (idempotent).
void RegisterProceduralAssets();

}  // namespace mimbelu
