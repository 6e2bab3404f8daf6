/*
 * Builds the Bullet shapes for the box, sphere, capsule and mesh colliders and casts rays against
 * a single collider. Enabling a collider hands it to PhysicsWorld and disabling takes it out
 * again. CreateShape bakes the world scale into the shape, while ShapeParams packs the settings
 * that shape depends on into one vector that can be compared for changes.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/MouseEvents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace mimbelu {

MIMBELU_REFLECT(Collider) {
  r.Field("isTrigger", &Collider::isTrigger);
  r.Field("center", &Collider::center);
}
MIMBELU_REFLECT(BoxCollider) { r.Field("size", &BoxCollider::size); }
MIMBELU_REFLECT(SphereCollider) { r.Field("radius", &SphereCollider::radius); }
MIMBELU_REFLECT(CapsuleCollider) {
  r.Field("radius", &CapsuleCollider::radius);
  r.Field("height", &CapsuleCollider::height);
  r.Field("direction", &CapsuleCollider::direction);
}
MIMBELU_REFLECT(MeshCollider) { r.Field("sharedMesh", &MeshCollider::sharedMesh); }

// Defined here because the unique_ptr members need Bullet's complete types to be destroyed, and
// the header only forward-declares them.
Collider::Collider() = default;
Collider::~Collider() = default;

int Collider::layer() const { return gameObject().layer; }

void Collider::Awake() {
  scene().System<PhysicsWorld>();
  scene().System<MouseEvents>();  // a collider is what the pointer can be over
}

void Collider::OnEnable() { scene().System<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  // FindSystem may return null, in which case there is no world to leave.
  if (PhysicsWorld* w = scene().FindSystem<PhysicsWorld>()) w->RemoveCollider(*this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  if (!shape_ || !inWorld_) return false;
  // A collider standing alone has its own object; one that forms part of a body borrows the
  // body's. Bullet's callback reports a hit by storing this object, so without one a hit could not
  // be told from a miss. Only this collider's shape and pose are tested, not the rest of the body.
  const btCollisionObject* owner = object_ ? object_.get()
                                           : attached_ ? static_cast<const btCollisionObject*>(attached_->body_.get())
                                                       : nullptr;
  if (!owner) return false;
  // The placement straight from the transform: this query needs no world sync.
  const btTransform pose = ToBt(transform().TransformPoint(center), transform().rotation());
  btVector3 bmin, bmax;
  shape_->getAabb(pose, bmin, bmax);
  float t0, t1;
  // Bullet gets only the stretch of ray near the shape, which keeps precision when maxDistance is
  // very large.
  if (!ClipToBox(ray.origin, ray.direction, maxDistance, bmin, bmax, t0, t1)) return false;
  const btVector3 from = ToBt(ray.GetPoint(t0)), to = ToBt(ray.GetPoint(t1));
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), const_cast<btCollisionObject*>(owner),
                                  shape_.get(), pose, cb);
  if (!cb.hasHit()) return false;
  // The fraction runs along the clipped stretch, so it is mapped back to the whole ray: with t0 =
  // 8, t1 = 14 and a fraction of 0.25, the distance is 8 + 0.25 * 6 = 9.5.
  hit.distance = t0 + cb.m_closestHitFraction * (t1 - t0);
  hit.point = ray.GetPoint(hit.distance);
  hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  hit.collider = const_cast<Collider*>(this);
  hit.rigidbody = attached_;
  return true;
}

namespace {
float MaxAbs(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
}  // namespace

glm::vec4 BoxCollider::ShapeParams() const { return glm::vec4(size, 0); }
glm::vec4 SphereCollider::ShapeParams() const { return glm::vec4(radius, 0, 0, 0); }
glm::vec4 CapsuleCollider::ShapeParams() const { return glm::vec4(radius, height, static_cast<float>(direction), 0); }
glm::vec4 MeshCollider::ShapeParams() const {
  const Mesh* m = sharedMesh.get();
  if (!m)
    if (auto* mf = GetComponent<MeshFilter>()) m = mf->sharedMesh.get();
  if (!m) return glm::vec4(0.0f);
  // Identity and version of the mesh; a different mesh or edited geometry rebuilds.
  const auto id = reinterpret_cast<uintptr_t>(m);
  // A float holds integers exactly only up to 2^24, so the address is split into 20-bit pieces:
  // 0x12345678 gives 0x45678 and 0x123.
  return glm::vec4(static_cast<float>(id & 0xFFFFFu), static_cast<float>((id >> 20) & 0xFFFFFu),
                   static_cast<float>(m->version()), static_cast<float>(m->vertices.size()));
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) {
  // Bullet takes half extents. The absolute value handles mirrored scales, and the lower bound
  // below keeps a flat box from having zero thickness. Size (2, 0.1, 2) at scale 1 gives half
  // extents (1, 0.05, 1) and a margin of min(0.04, 0.2 * 0.05) = 0.01.
  const glm::vec3 half = glm::abs(size * scale) * 0.5f;
  auto box = std::make_unique<btBoxShape>(ToBt(glm::max(half, glm::vec3(1e-4f))));
  // Bullet's default margin would round off small boxes.
  box->setMargin(std::min(0.04f, 0.2f * std::max(1e-4f, std::min({half.x, half.y, half.z}))));
  return box;
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) {
  // Radius 0.5 under scale (1, -3, 2) gives a sphere of radius 1.5.
  const float s = std::max(MaxAbs(scale.x, scale.y), std::abs(scale.z));
  return std::make_unique<btSphereShape>(std::max(1e-4f, radius * s));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) {
  // Clamped because it also indexes scale below.
  const int axis = std::clamp(direction, 0, 2);
  const float across = axis == 0 ? MaxAbs(scale.y, scale.z) : axis == 1 ? MaxAbs(scale.x, scale.z) : MaxAbs(scale.x, scale.y);
  const float r = std::max(1e-4f, radius * across);
  // Bullet measures a capsule between the centres of its caps, while height includes them. Radius
  // 0.5 and height 2 at scale 1 leave a cylinder of 1; a height below the diameter leaves 0, which
  // is a sphere.
  const float cylinder = std::max(0.0f, height * std::abs(scale[axis]) - 2 * r);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) {
  std::shared_ptr<Mesh> mesh = sharedMesh;
  if (!mesh)
    if (auto* mf = GetComponent<MeshFilter>()) mesh = mf->sharedMesh;
  if (!mesh) {
    Log::Error("MeshCollider has no mesh (set sharedMesh or add a MeshFilter)", this);
    return nullptr;
  }
  // The triangle tree is costly to build, so it is kept unscaled and reused while the mesh and its
  // version stay the same. A change of scale alone needs only a new wrapper.
  if (builtFrom_ != mesh.get() || builtVersion_ != mesh->version() || !unscaled_) {
    // The flags select 32-bit indices and three-component vertices.
    auto tris = std::make_unique<btTriangleMesh>(true, false);
    const auto& v = mesh->vertices;
    for (const auto& sub : mesh->submeshes)
      for (size_t i = 0; i + 2 < sub.size(); i += 3) {
        // A triangle that refers to a vertex outside the mesh is dropped and the rest are kept.
        if (sub[i] >= v.size() || sub[i + 1] >= v.size() || sub[i + 2] >= v.size()) continue;
        // False skips the search for duplicate vertices, which would scan those already added for
        // every new one.
        tris->addTriangle(ToBt(v[sub[i]]), ToBt(v[sub[i + 1]]), ToBt(v[sub[i + 2]]), false);
      }
    if (tris->getNumTriangles() == 0) {
      Log::Error(fmt::format("MeshCollider: mesh '{}' has no triangles", mesh->path), this);
      return nullptr;
    }
    // A new base shape is only built while no scaled shape of ours refers to the old one.
    unscaled_ = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
    // The tree shape keeps a plain pointer to its triangles, so the old triangles are released
    // only after the old shape has been replaced.
    triangles_ = std::move(tris);
    builtFrom_ = mesh.get();
    builtVersion_ = mesh->version();
  }
  // The wrapper refers to the unscaled shape without owning it, so unscaled_ has to stay alive
  // while the wrapper is in use.
  return std::make_unique<btScaledBvhTriangleMeshShape>(static_cast<btBvhTriangleMeshShape*>(unscaled_.get()),
                                                        ToBt(scale));
}

}  // namespace mimbelu
