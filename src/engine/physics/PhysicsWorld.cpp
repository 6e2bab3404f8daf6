/*
 * Mirrors the scene's colliders and rigidbodies into a Bullet world, steps it, and turns the
 * results into transforms, contact callbacks and ray hits. Solid non-mesh colliders under a body
 * become children of its compound shape; triggers, mesh colliders and colliders without a body get
 * a Bullet object of their own. A fixed step pushes scene changes in, simulates, writes poses
 * back, then compares the touching pairs with those remembered in pairs_ to raise Enter, Stay and
 * Exit. Ray casts sync first when needsSync_ is set. Callbacks may add or remove colliders, so
 * pairs_ is brought up to date before they run.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace mimbelu {

namespace {

// Contact points farther apart than this are not touching; resting contacts jitter around 0.
constexpr float kTouchDistance = 0.01f;
// Compared with squared lengths, so positions count as equal up to 1e-5 units apart.
constexpr float kPosEpsilon2 = 1e-10f;
constexpr float kRestingDepth = 0.002f;

// The dot product is taken as an absolute value because q and -q are the same rotation; otherwise
// a mere change of sign would look like a move and teleport a body.
bool SamePose(const glm::vec3& p0, const glm::quat& q0, const glm::vec3& p1, const glm::quat& q1) {
  const glm::vec3 d = p0 - p1;
  return glm::dot(d, d) <= kPosEpsilon2 && std::abs(glm::dot(q0, q1)) >= 1.0f - 1e-7f;
}

bool SameScale(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) <= 1e-10f;
}

// Compares the present chain of parents, nearest first, with the one stored when the collider was
// added. This catches a new parent at any level, and also a chain that only became shorter: a
// stored [A, B] against a present [A] ends with i = 1 and a size of 2.
bool AncestorsChanged(const Transform& t, const std::vector<const Transform*>& seen) {
  size_t i = 0;
  for (const Transform* p = t.parent(); p; p = p->parent(), ++i)
    if (i >= seen.size() || seen[i] != p) return true;
  return i != seen.size();
}

// Scale is not part of the pose, since Bullet transforms are rigid; CreateShape receives it
// instead.
void ColliderPose(const Collider& c, glm::vec3& pos, glm::quat& rot) {
  pos = c.transform().TransformPoint(c.center);
  rot = glm::normalize(c.transform().rotation());
}

// Bullet asks this when two bounds begin to overlap and then caches the pair. It therefore tests
// only which body each side belongs to, which does not change without the Bullet object being made
// again. Settings that can change at any moment are left to PairAllowed in the near callback.
struct OverlapFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const Rigidbody* ra = PhysicsWorld::BodyOf(a);
    const Rigidbody* rb = PhysicsWorld::BodyOf(b);
    if (!ra && !rb) return false;  // static against static never matters
    return ra != rb;
  }
};

// Runs for the overlapping pairs in each step, so a changed layer rule, detectCollisions value or
// trigger flag also takes effect on pairs that already exist.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!PhysicsWorld::PairAllowed(a, b)) {
    // Drop the pair's contacts too, or the solver would keep pushing on stale points.
    if (pair.m_algorithm) {
      // The algorithm's memory belongs to the dispatcher, so it is destroyed by hand and the
      // memory handed back. The null lets Bullet create a new one if the pair is allowed again
      // later.
      pair.m_algorithm->~btCollisionAlgorithm();
      dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
      pair.m_algorithm = nullptr;
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  dispatcher_->setNearCallback(&NearCallback);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<OverlapFilter>();
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static colliders moved by code get their bounds refreshed explicitly.
  world_->setForceUpdateAllAabbs(false);
  // Push penetrating bodies apart without adding velocity: a dropped toy lands, it does not hop.
  world_->getSolverInfo().m_splitImpulse = 1;
  // The threshold is compared with the signed penetration, so at zero shallow overlaps take the
  // split path as well as deep ones.
  world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  // Resting contacts settle this far inside instead of exactly face to face. Bullet drops a
  // compound child's contact as soon as the two bounds stop overlapping, with no margin: at zero
  // depth float noise alone did that every so often, and the toy fell one step and "landed" again.
  world_->getSolverInfo().m_linearSlop = kRestingDepth;
  appliedGravity_ = Physics::gravity;
  world_->setGravity(ToBt(appliedGravity_));
}

// Colliders go first, because taking a child out of a compound rebuilds its body, which must still
// be in place. No Exit is raised. The Bullet world is freed before the dispatcher, broadphase and
// solver it points to.
PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) RemoveFromBullet(*c), c->inWorld_ = false;
  for (Rigidbody* rb : bodies_) {
    world_->removeRigidBody(rb->body_.get());
    rb->inWorld_ = false;
  }
  world_.reset();
}

// ---- what Bullet objects stand for -----------------------------------------------------------

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* o) {
  // The user index tells which type the user pointer holds, so it has to be checked before the
  // cast. A collider with its own Bullet object still answers with the body it follows.
  if (o->getUserIndex() == kTagBody) return static_cast<Rigidbody*>(o->getUserPointer());
  if (o->getUserIndex() == kTagCollider) return static_cast<Collider*>(o->getUserPointer())->attached_;
  return nullptr;
}

// For a body, the child index is a position in the compound, which has the same order as
// children_. An index out of range, such as -1 when none was reported, falls back to the first
// child.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kTagCollider) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kTagBody) return nullptr;
  const auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
  if (rb->children_.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(rb->children_.size())) childIndex = 0;
  return rb->children_[childIndex];
}

// The full rule for whether two objects may touch. A body takes part with the layer of its own
// object, not that of the child being hit. A pair with a trigger needs a body of either kind on
// one side; a pair of solids needs a dynamic one. So, layers permitting, a kinematic platform
// against a static wall gives false, but against a static trigger gives true.
bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) {
  struct Side {
    const Rigidbody* rb = nullptr;
    bool trigger = false;
    int layer = 0;
  };
  auto side = [](const btCollisionObject* o, Side& s) {
    if (o->getUserIndex() == kTagBody) {
      s.rb = static_cast<const Rigidbody*>(o->getUserPointer());
      if (s.rb->children_.empty()) return false;  // a body without colliders touches nothing
      s.layer = s.rb->gameObject().layer;
      return true;
    }
    if (o->getUserIndex() != kTagCollider) return false;
    const auto* c = static_cast<const Collider*>(o->getUserPointer());
    s.rb = c->attached_;
    s.trigger = c->isTrigger;
    s.layer = c->gameObject().layer;
    return true;
  };
  Side sa, sb;
  if (!side(a, sa) || !side(b, sb)) return false;
  if (!sa.rb && !sb.rb) return false;
  if (sa.rb == sb.rb) return false;
  if ((sa.rb && !sa.rb->detectCollisions) || (sb.rb && !sb.rb->detectCollisions)) return false;
  if (Physics::GetIgnoreLayerCollision(sa.layer, sb.layer)) return false;
  if (sa.trigger || sb.trigger) return true;
  const bool dynA = sa.rb && !sa.rb->appliedKinematic_, dynB = sb.rb && !sb.rb->appliedKinematic_;
  return dynA || dynB;
}

// ---- membership ------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(const Collider& c) {
  // The nearest body wins, starting at the collider's own object. Bodies not in the world are
  // passed over, and AddBody and RemoveBody rely on that when they change inWorld_ before adding
  // colliders again.
  for (Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody* b : t->gameObject().GetComponents<Rigidbody>())
      if (b->inWorld_) return b;
  return nullptr;
}

// Records the state the shape is built from before trying to build it, so a later sync can tell
// that something changed. If no shape can be made, the collider stays in the list with attached_
// set and waits for such a change. A second call does nothing.
void PhysicsWorld::AddCollider(Collider& c) {
  if (c.inWorld_) return;
  c.inWorld_ = true;
  colliders_.push_back(&c);
  c.builtTrigger_ = c.isTrigger;
  c.builtCenter_ = c.center;
  c.builtParams_ = c.ShapeParams();
  c.builtScale_ = c.transform().lossyScale();
  c.ancestors_.clear();
  for (const Transform* p = c.transform().parent(); p; p = p->parent()) c.ancestors_.push_back(p);
  c.shape_.reset();
  c.shape_ = c.CreateShape(c.builtScale_);
  Rigidbody* rb = FindBody(c);
  c.attached_ = rb;
  needsSync_ = true;
  if (!c.shape_) return;
  // Triggers and mesh colliders stay out of the compound even under a body. They get a separate
  // object that follows it, and attached_ still ties their contacts to that body.
  if (rb && !c.isTrigger && !dynamic_cast<MeshCollider*>(&c)) {
    rb->children_.push_back(&c);
    RebuildBody(*rb);
  } else {
    AddStandalone(c);
  }
}

void PhysicsWorld::AddStandalone(Collider& c) {
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(c.shape_.get());
  glm::vec3 p;
  glm::quat q;
  ColliderPose(c, p, q);
  // Must match the pose given to Bullet, because SyncColliders moves the object only when the
  // present pose differs from this one.
  c.lastPos_ = p;
  c.lastRot_ = q;
  obj->setWorldTransform(ToBt(p, q));
  obj->setUserIndex(kTagCollider);
  obj->setUserPointer(&c);
  int flags = 0;
  // Bullet still finds contacts for such an object, but the solver does not push on them.
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (c.attached_) {
    // Follows its body: kinematic, so Bullet checks it against static colliders too.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  obj->setCollisionFlags(flags);
  world_->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  c.object_ = std::move(obj);
}

// Takes the collider out of Bullet but leaves colliders_, inWorld_ and pairs_ alone, so a caller
// that adds it again at once causes no false Exit and Enter. The Bullet object or the compound
// that points to the shape is dealt with before shape_ is freed, because both hold it by raw
// pointer.
void PhysicsWorld::RemoveFromBullet(Collider& c) {
  if (c.object_) {
    world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
  } else if (Rigidbody* rb = c.attached_) {
    auto& kids = rb->children_;
    if (auto it = std::find(kids.begin(), kids.end(), &c); it != kids.end()) {
      kids.erase(it);
      RebuildBody(*rb);
    }
  }
  c.attached_ = nullptr;
  c.childIndex_ = -1;
  c.shape_.reset();
}

void PhysicsWorld::RemoveCollider(Collider& c, bool raiseExits) {
  if (!c.inWorld_) return;
  RemoveFromBullet(c);
  c.inWorld_ = false;
  std::erase(colliders_, &c);
  needsSync_ = true;
  if (!raiseExits) return;
  // The ended pairs are copied and erased before anyone is told. A callback may remove further
  // colliders and so change the map during the walk, and Dispatch relies on the missing entry to
  // drop events still queued for the pair.
  std::vector<Pair> gone;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.a == &c || it->first.b == &c) {
      gone.push_back(it->second);
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pair& p : gone) {
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) continue;
    Deliver(*a, *b, Phase::Exit, p.trigger, nullptr, false);
    Deliver(*b, *a, Phase::Exit, p.trigger, nullptr, false);
  }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.inWorld_ || !rb.body_) return;
  // Set before ReattachSubtree, since FindBody returns only bodies in the world. Colliders below
  // that were static or belonged to a body further up then move to this one, while those with a
  // nearer body go back to theirs.
  rb.inWorld_ = true;
  bodies_.push_back(&rb);
  const glm::vec3 p = rb.transform().position();
  const glm::quat q = glm::normalize(rb.transform().rotation());
  rb.body_->setWorldTransform(ToBt(p, q));
  rb.body_->setInterpolationWorldTransform(rb.body_->getWorldTransform());
  rb.writtenPos_ = p;
  rb.writtenRot_ = q;
  rb.appliedMass_ = -1;  // force a full settings pass
  world_->addRigidBody(rb.body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  ReattachSubtree(rb.gameObject());
  RebuildBody(rb);
  needsSync_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (!rb.inWorld_) return;
  // Cleared first, so FindBody skips this body when its colliders are added again, and RebuildBody
  // leaves the Bullet world alone while they detach one by one.
  rb.inWorld_ = false;
  world_->removeRigidBody(rb.body_.get());
  std::erase(bodies_, &rb);
  // Its colliders fall back to a body further up, or become static.
  std::vector<Collider*> owned;
  // Gathered into a separate list because adding a collider again edits colliders_.
  for (Collider* c : colliders_)
    if (c->attached_ == &rb) owned.push_back(c);
  for (Collider* c : owned) {
    RemoveFromBullet(*c);
    c->inWorld_ = false;
    std::erase(colliders_, c);
    AddCollider(*c);
  }
  rb.children_.clear();
  needsSync_ = true;
}

void PhysicsWorld::ReattachSubtree(GameObject& root) {
  for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
    if (!c->inWorld_) continue;
    // Internal move between Bullet objects: the collider keeps its touching pairs.
    RemoveFromBullet(*c);
    c->inWorld_ = false;
    std::erase(colliders_, c);
    AddCollider(*c);
  }
}

void PhysicsWorld::ReattachReparented() {
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    if (!AncestorsChanged(c.transform(), c.ancestors_)) continue;
    // Internal move, as above; the collider goes to the end of the list and is seen again.
    RemoveFromBullet(c);
    c.inWorld_ = false;
    colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(i));
    AddCollider(c);
    // Steps back over the erased slot; at i = 0 the unsigned value wraps and the loop's increment
    // brings it back to 0. The loop ends because AddCollider has stored the new ancestors, so the
    // collider passes the test when it is met again.
    --i;
  }
}

void PhysicsWorld::OnDestroyComponent(Component& c) {
  if (auto* col = dynamic_cast<Collider*>(&c)) RemoveCollider(*col);
  else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) RemoveBody(*rb);
}

// ---- bodies ----------------------------------------------------------------------------------

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
  rb.shapeDirty_ = false;
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.children_.size()));
  // Children are placed relative to the body: with the body at x = 10 and a collider centre at x =
  // 12, both unrotated, the child sits at x = 2.
  const btTransform inv = ToBt(rb.transform().position(), glm::normalize(rb.transform().rotation())).inverse();
  for (size_t i = 0; i < rb.children_.size(); ++i) {
    Collider& c = *rb.children_[i];
    glm::vec3 p;
    glm::quat q;
    ColliderPose(c, p, q);
    c.childIndex_ = static_cast<int>(i);
    compound->addChildShape(inv * ToBt(p, q), c.shape_.get());
  }
  // A body without colliders still needs a shape in Bullet, so it gets the placeholder, and
  // PairAllowed keeps it from touching anything.
  btCollisionShape* shape = rb.children_.empty() ? rb.placeholder_.get() : compound.get();
  // Removing the body also drops its cached pairs and contacts, which refer to the old shape. The
  // new shape is set before compound_ is replaced, since that frees the old one.
  if (rb.inWorld_) world_->removeRigidBody(rb.body_.get());
  rb.body_->setCollisionShape(shape);
  rb.compound_ = std::move(compound);
  // No real mass equals -1, so ApplySettings has to work out the inertia and sweep sizes again for
  // the new shape.
  rb.appliedMass_ = -1;
  if (rb.inWorld_) {
    world_->addRigidBody(rb.body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    ApplySettings(rb, rb.appliedDt_ > 0 ? rb.appliedDt_ : scene().time().fixedDeltaTime);
  }
}

void PhysicsWorld::ApplySettings(Rigidbody& rb, float dt) {
  btRigidBody& body = *rb.body_;
  // Bullet takes a mass of zero to mean immovable, so a dynamic body gets at least 1e-4.
  const float mass = std::max(rb.mass, 1e-4f);
  if (rb.isKinematic != rb.appliedKinematic_ || mass != rb.appliedMass_) {
    // The body is taken out and added again around the change because addRigidBody treats it by
    // its state at that moment; for example, it gives the world's gravity only to bodies that are
    // neither static nor kinematic.
    if (rb.inWorld_) world_->removeRigidBody(&body);
    if (rb.isKinematic) {
      // A zero mass makes setMassProps mark the body as static, so the flags are put right after
      // this call, not before it.
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setActivationState(DISABLE_DEACTIVATION);
    } else {
      btVector3 inertia(0, 0, 0);
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(mass, inertia);
      if (rb.appliedKinematic_ && !rb.velocityWritten_) {
        // What Bullet measured while it was moved by hand is no throw: a released body starts at
        // rest unless code gave it a velocity.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
      body.forceActivationState(ACTIVE_TAG);
      body.activate(true);
      // Fast small toys would pass through thin floors in one step.
      btVector3 bmin, bmax;
      body.getCollisionShape()->getAabb(btTransform::getIdentity(), bmin, bmax);
      const btVector3 ext = bmax - bmin;
      // The thinnest side decides. Bounds of 1 x 0.2 x 1 give a sweep once the body moves more
      // than 0.1 in a step, with a sphere of radius 0.08. The lower limit of 0.01 keeps flat
      // shapes from getting a threshold of zero, which would switch the sweep off.
      const float minExtent = std::max(0.01f, std::min({ext.x(), ext.y(), ext.z()}));
      body.setCcdMotionThreshold(minExtent * 0.5f);
      body.setCcdSweptSphereRadius(minExtent * 0.4f);
    }
    body.updateInertiaTensor();
    rb.appliedKinematic_ = rb.isKinematic;
    rb.appliedMass_ = mass;
    rb.appliedGravity_ = !rb.useGravity;  // re-apply below after re-adding
    if (rb.inWorld_) world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  if (rb.useGravity != rb.appliedGravity_) {
    if (rb.useGravity) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(world_->getGravity());
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    rb.appliedGravity_ = rb.useGravity;
  }
  if (rb.constraints != rb.appliedConstraints_) {
    const int c = rb.constraints;
    const btVector3 lin(c & RigidbodyConstraints::FreezePositionX ? 0 : 1, c & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                        c & RigidbodyConstraints::FreezePositionZ ? 0 : 1);
    const btVector3 ang(c & RigidbodyConstraints::FreezeRotationX ? 0 : 1, c & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                        c & RigidbodyConstraints::FreezeRotationZ ? 0 : 1);
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    // The factors only scale what forces and impulses add, so speed the body already has along a
    // frozen axis is removed here. With constraints of 10 (positions X and Z), a velocity of (3,
    // -1, 2) becomes (0, -1, 0).
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
    rb.appliedConstraints_ = c;
  }
  if (rb.drag != rb.appliedDrag_ || rb.angularDrag != rb.appliedAngularDrag_ || dt != rb.appliedDt_) {
    // Bullet damps by (1 - d)^dt; this d gives the content engine's 1 / (1 + drag * dt) per step.
    auto damping = [dt](float drag) {
      if (drag <= 0 || dt <= 0) return 0.0f;
      // With drag 1 and dt 0.02 the speed should shrink by 1 / 1.02 = 0.9804 per step. Raised to 1
      // / dt = 50 that is about 0.372, so d is about 0.628, and (1 - 0.628)^0.02 gives 0.9804
      // again.
      return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
    };
    body.setDamping(damping(rb.drag), damping(rb.angularDrag));
    rb.appliedDrag_ = rb.drag;
    rb.appliedAngularDrag_ = rb.angularDrag;
    rb.appliedDt_ = dt;
  }
}

void PhysicsWorld::UpdateChildPoses(Rigidbody& rb) {
  if (rb.children_.empty()) return;
  // A child whose shape must change (scale, centre, trigger flag) rebuilds the whole body.
  for (Collider* c : rb.children_) {
    if (c->isTrigger != c->builtTrigger_) {
      // This edits the children_ list being walked, so the method returns at once; the other
      // children are looked at again in the next sync.
      ReattachSubtree(c->gameObject());
      return;
    }
    const glm::vec3 scale = c->transform().lossyScale();
    if (!SameScale(scale, c->builtScale_) || c->center != c->builtCenter_ || c->ShapeParams() != c->builtParams_)
      rb.shapeDirty_ = true;
  }
  if (rb.shapeDirty_) {
    for (Collider* c : rb.children_) {
      c->builtScale_ = c->transform().lossyScale();
      c->builtCenter_ = c->center;
      c->builtParams_ = c->ShapeParams();
      c->shape_.reset();
      c->shape_ = c->CreateShape(c->builtScale_);
    }
    // A child whose shape could not be made leaves the compound but keeps attached_; SyncColliders
    // tries it again when its shape parameters change.
    std::erase_if(rb.children_, [](Collider* c) { return !c->shape_; });
    RebuildBody(rb);
    return;
  }
  const btTransform inv = ToBt(rb.transform().position(), glm::normalize(rb.transform().rotation())).inverse();
  bool moved = false;
  for (size_t i = 0; i < rb.children_.size(); ++i) {
    glm::vec3 p;
    glm::quat q;
    ColliderPose(*rb.children_[i], p, q);
    const btTransform local = inv * ToBt(p, q);
    const btTransform& old = rb.compound_->getChildTransform(static_cast<int>(i));
    if ((local.getOrigin() - old.getOrigin()).length2() > kPosEpsilon2 ||
        std::abs(local.getRotation().dot(old.getRotation())) < 1.0f - 1e-7f) {
      // The false puts off the new bounds, which are computed once after the loop instead of for
      // each moved child.
      rb.compound_->updateChildTransform(static_cast<int>(i), local, false);
      moved = true;
    }
  }
  if (moved) rb.compound_->recalculateLocalAabb();
}

// Decides for each body which side wins. A kinematic body takes the transform's pose or, in a
// step, its move target. A dynamic body keeps Bullet's pose unless its transform no longer matches
// what was last recorded, which means code moved it, or the step has a move target.
void PhysicsWorld::SyncBodies(bool forStep, float dt) {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& rb = *bodies_[i];
    if (rb.shapeDirty_) RebuildBody(rb);
    ApplySettings(rb, dt);
    UpdateChildPoses(rb);
    btRigidBody& body = *rb.body_;
    const glm::vec3 p = rb.transform().position();
    const glm::quat q = glm::normalize(rb.transform().rotation());
    if (rb.isKinematic) {
      const glm::vec3 tp = forStep && rb.hasMovePosition_ ? rb.movePosition_ : p;
      const glm::quat tq = forStep && rb.hasMoveRotation_ ? rb.moveRotation_ : q;
      body.setWorldTransform(ToBt(tp, tq));
      rb.stepVelocity_ = ToGlm(body.getLinearVelocity());
      continue;
    }
    glm::vec3 tp = p;
    glm::quat tq = q;
    bool teleport = !SamePose(p, q, rb.writtenPos_, rb.writtenRot_);  // moved by code
    if (!teleport) {
      // Starts from the simulated pose, so that a move target for the position alone keeps the
      // current rotation, and the other way round.
      tp = ToGlm(body.getWorldTransform().getOrigin());
      tq = ToGlm(body.getWorldTransform().getRotation());
    }
    if (forStep && rb.hasMovePosition_) tp = rb.movePosition_, teleport = true;
    if (forStep && rb.hasMoveRotation_) tq = rb.moveRotation_, teleport = true;
    if (teleport) {
      body.setWorldTransform(ToBt(tp, tq));
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.activate(true);
      rb.writtenPos_ = p;
      rb.writtenRot_ = q;
    }
    // Saved before the step because the solver changes the velocity on impact, while Deliver
    // reports the speed at which the two met.
    if (forStep) rb.stepVelocity_ = ToGlm(body.getLinearVelocity());
  }
}

// Handles colliders with their own Bullet object and those still without a shape. Built compound
// children are skipped, since UpdateChildPoses places them.
void PhysicsWorld::SyncColliders(bool forStep) {
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider& c = *colliders_[i];
    // A collider whose shape could not be built (no mesh yet) is retried when its shape changes.
    const bool unbuilt = !c.shape_ && c.ShapeParams() != c.builtParams_;
    if (!c.object_ && !unbuilt) continue;
    const glm::vec3 scale = c.transform().lossyScale();
    if (unbuilt || c.isTrigger != c.builtTrigger_ || c.center != c.builtCenter_ || !SameScale(scale, c.builtScale_) ||
        c.ShapeParams() != c.builtParams_) {
      // Rebuilt in place; a trigger that became solid may join its body.
      RemoveFromBullet(c);
      c.inWorld_ = false;
      std::erase(colliders_, &c);
      AddCollider(c);
      // The collider went to the end of the list, so this slot now holds the next one.
      --i;
      continue;
    }
    glm::vec3 p;
    glm::quat q;
    ColliderPose(c, p, q);
    if (SamePose(p, q, c.lastPos_, c.lastRot_)) continue;
    c.lastPos_ = p;
    c.lastRot_ = q;
    c.object_->setWorldTransform(ToBt(p, q));
    // Static bounds have to be refreshed here, as the forced refresh of all bounds is off. Those
    // of an attached object follow in the step or at the end of SyncTransforms.
    if (!c.attached_) world_->updateSingleAabb(c.object_.get());
  }
}

void PhysicsWorld::SyncTransforms() {
  // Parents are settled first; otherwise a collider that changed body would be posed inside the
  // compound it has left.
  ReattachReparented();
  SyncBodies(false, scene().time().fixedDeltaTime);
  SyncColliders(false);
  // Kinematic and dynamic bounds are otherwise only refreshed inside a step.
  for (Rigidbody* rb : bodies_) world_->updateSingleAabb(rb->body_.get());
  for (Collider* c : colliders_)
    if (c->object_ && c->attached_) world_->updateSingleAabb(c->object_.get());
  needsSync_ = false;
}

// Sleeping dynamic bodies without a move target are not written. The recorded pose is read back
// from the transform, not copied from Bullet, so that rounding on the way does not pass for a move
// by code in the next SyncBodies.
void PhysicsWorld::WriteBack() {
  for (Rigidbody* rb : bodies_) {
    if (rb->isKinematic) {
      if (rb->hasMovePosition_) rb->transform().SetPosition(rb->movePosition_);
      if (rb->hasMoveRotation_) rb->transform().SetRotation(rb->moveRotation_);
    } else if (rb->body_->isActive() || rb->hasMovePosition_ || rb->hasMoveRotation_) {
      const btTransform& t = rb->body_->getWorldTransform();
      rb->transform().SetPositionAndRotation(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
    }
    rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
    rb->velocityWritten_ = false;
    rb->writtenPos_ = rb->transform().position();
    rb->writtenRot_ = glm::normalize(rb->transform().rotation());
  }
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
  if (dt <= 0) return;
  // Pairs seen in this step are stamped with this number; CollectContacts ends those that keep an
  // older one.
  ++stepCount_;
  dying_.clear();
  if (Physics::gravity != appliedGravity_) {
    appliedGravity_ = Physics::gravity;
    // Bullet passes the new value on to active bodies only, so the bodies that use gravity also
    // get it directly and are woken. A sleeping one would otherwise stay where it is.
    world_->setGravity(ToBt(appliedGravity_));
    for (Rigidbody* rb : bodies_)
      if (rb->useGravity) rb->body_->setGravity(ToBt(appliedGravity_)), rb->body_->activate(true);
  }
  ReattachReparented();
  SyncBodies(true, dt);
  SyncColliders(true);
  // With zero sub-steps allowed, Bullet advances by exactly dt in a single step and carries no
  // time over.
  world_->stepSimulation(dt, 0, dt);
  WriteBack();
  // Events are gathered in full before the first callback runs, because a callback may change the
  // world and with it the manifolds being read.
  std::vector<Event> events;
  CollectContacts(events);
  Dispatch(events);
  needsSync_ = true;
}

void PhysicsWorld::EndOfFrame() {
  needsSync_ = true;
  dying_.clear();
}

// Merges Bullet's contact points into one event per collider pair, however many points or
// manifolds it has. A pair not yet in pairs_ gives Enter, a known one Stay, and one without this
// step's stamp Exit. Enter and Stay events come in no fixed order, with the Exits after them.
void PhysicsWorld::CollectContacts(std::vector<Event>& out) {
  struct Touch {
    const Collider* a;
    const Collider* b;
    std::vector<ContactPoint> contacts;
  };
  std::unordered_map<PairKey, Touch, PairHash> touching;
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = ColliderOf(o0, pt.m_index0);
      Collider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->inWorld_ || !c1->inWorld_) continue;
      const PairKey key = KeyOf(c0, c1);
      // A trigger needs real overlap. Solid contacts start within a small gap and, once touching,
      // last while Bullet keeps the contact point, so a landing does not flicker exit/enter.
      const bool trig = c0->isTrigger || c1->isTrigger;
      // A solid pair 0.015 apart is ignored when new but kept if it was already touching; a
      // trigger pair at that distance does not count in either case.
      if (pt.getDistance() > (trig ? 0.0f : kTouchDistance) && (trig || !pairs_.count(key))) continue;
      auto [it, fresh] = touching.try_emplace(key, Touch{key.a, key.b, {}});
      // The pair is already noted as touching, but trigger callbacks receive no contact points.
      if (c0->isTrigger || c1->isTrigger) continue;
      // Stored as seen from key.a: the normal points from the other collider towards it.
      const bool aIs0 = key.a == c0;
      ContactPoint cp;
      cp.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);  // the same for both sides
      // Bullet's normal points from its second object towards its first, so it is negated when
      // key.a is the second.
      cp.normal = ToGlm(aIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
      cp.separation = pt.getDistance();
      cp.thisCollider = const_cast<Collider*>(key.a);
      cp.otherCollider = const_cast<Collider*>(key.b);
      it->second.contacts.push_back(cp);
    }
  }
  for (auto& [key, t] : touching) {
    Collider* a = const_cast<Collider*>(t.a);
    Collider* b = const_cast<Collider*>(t.b);
    const bool trigger = a->isTrigger || b->isTrigger;
    auto it = pairs_.find(key);
    Phase phase = Phase::Stay;
    if (it == pairs_.end()) {
      it = pairs_.emplace(key, Pair{Ref<Collider>(a), Ref<Collider>(b), trigger, stepCount_}).first;
      phase = Phase::Enter;
    }
    it->second.lastStep = stepCount_;
    it->second.trigger = trigger;
    out.push_back(Event{Ref<Collider>(a), Ref<Collider>(b), phase, trigger, std::move(t.contacts), key});
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.lastStep != stepCount_) {
      out.push_back(Event{it->second.a, it->second.b, Phase::Exit, it->second.trigger, {}, it->first});
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsWorld::Dispatch(std::vector<Event>& events) {
  for (Event& e : events) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) continue;
    // A callback earlier in this batch may have removed one of the two (its Exit went out then).
    if (e.phase != Phase::Exit && !pairs_.count(e.key)) continue;
    Deliver(*a, *b, e.phase, e.trigger, &e.contacts, false);
    // The first delivery may have removed either collider, so the pair and both references are
    // checked again before the other side is told.
    if (e.phase != Phase::Exit && !pairs_.count(e.key)) continue;
    if (!e.a.Get() || !e.b.Get()) continue;
    Deliver(*b, *a, e.phase, e.trigger, &e.contacts, true);
  }
}

// Tells self's object about other, and also the object of self's body if that is a different one.
// Contacts are stored as seen from the first collider, so flip negates the normals and swaps the
// sides for the second: a toy that gets (0, 1, 0) from a floor means (0, -1, 0) for the floor.
void PhysicsWorld::Deliver(Collider& self, Collider& other, Phase phase, bool trigger,
                           const std::vector<ContactPoint>* contacts, bool flip) {
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (Rigidbody* rb = self.attached_; rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
  Collision collision;
  if (!trigger) {
    collision.collider = &other;
    collision.rigidbody = other.attached_;
    auto vel = [](const Collider& c) {
      const Rigidbody* rb = c.attached_;
      return rb ? (rb->isKinematic ? rb->velocity() : rb->stepVelocity_) : glm::vec3(0.0f);
    };
    collision.relativeVelocity = vel(other) - vel(self);
    if (contacts) {
      collision.contacts = *contacts;
      if (flip)
        for (ContactPoint& cp : collision.contacts) {
          cp.normal = -cp.normal;
          std::swap(cp.thisCollider, cp.otherCollider);
        }
    }
  }
  Ref<Collider> otherRef(&other);
  for (GameObject* go : targets) {
    if (!go || !go->IsAlive() || !go->activeInHierarchy()) continue;
    bool dying = false;
    // Objects whose alive flag is listed in dying_ get no further callbacks; the flags are matched
    // by identity.
    for (const auto& f : dying_) dying = dying || f.get() == go->AliveFlag().get();
    if (dying) continue;
    // The components are copied as references because a callback may add or destroy some, which
    // would upset a walk over the live list. Those destroyed meanwhile are skipped, and so are the
    // rest once the other collider is gone.
    std::vector<Ref<Component>> comps;
    comps.reserve(go->components().size());
    for (const auto& c : go->components()) comps.emplace_back(c.get());
    for (const Ref<Component>& ref : comps) {
      Component* c = ref.Get();
      if (!c || !otherRef) continue;
      Scene::Guard(trigger ? "OnTrigger" : "OnCollision", c, [&] {
        if (trigger) {
          if (phase == Phase::Enter) c->OnTriggerEnter(other);
          else if (phase == Phase::Stay) c->OnTriggerStay(other);
          else c->OnTriggerExit(other);
        } else {
          if (phase == Phase::Enter) c->OnCollisionEnter(collision);
          else if (phase == Phase::Stay) c->OnCollisionStay(collision);
          else c->OnCollisionExit(collision);
        }
      });
    }
  }
}

// ---- queries ---------------------------------------------------------------------------------

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  bool triggers;
  bool all;
  glm::vec3 origin, direction;
  float t0, t1;
  std::vector<RaycastHit> hits;

  // Layers are not tested here: the children of one body may be on different layers, and only the
  // hit itself tells which child was struck.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o->getUserIndex() == kTagCollider || o->getUserIndex() == kTagBody;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, index);
    // Returning the fraction unchanged rejects the hit without shortening the ray, so colliders
    // behind it can still be found.
    if (!c || !(mask & LayerMask::Bit(c->layer())) || (!triggers && c->isTrigger)) return m_closestHitFraction;
    RaycastHit h;
    // The fraction covers only the clipped part of the ray: with t0 = 2, t1 = 12 and a fraction of
    // 0.3 the distance is 5. It is in world units only if the direction has length 1.
    h.distance = t0 + r.m_hitFraction * (t1 - t0);
    h.point = origin + direction * h.distance;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    h.normal = n.length2() > 0 ? glm::normalize(ToGlm(n)) : glm::vec3(0.0f);
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    if (all) {
      // The ray keeps its full length here, so farther hits are still reported; they arrive in no
      // promised order.
      hits.push_back(std::move(h));
      return m_closestHitFraction;
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hits.assign(1, std::move(h));
    return r.m_hitFraction;
  }
};

}  // namespace

// Syncs first if anything may have moved, then casts from t0 to t1, the part of the ray inside the
// broadphase bounds. The distance test is written as a negation so that NaN finds nothing, just
// like zero and negative values.
std::vector<RaycastHit> PhysicsWorld::CastRay(const Ray& ray, float maxDistance, uint32_t mask, bool triggers, bool all) {
  if (needsSync_) SyncTransforms();
  btVector3 bmin, bmax;
  broadphase_->getBroadphaseAabb(bmin, bmax);
  RayCallback cb;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.all = all;
  cb.origin = ray.origin;
  cb.direction = ray.direction;
  // Only the part of the ray inside the world is cast: long rays lose precision in Bullet.
  if (colliders_.empty() || !(maxDistance > 0) ||
      !ClipToBox(ray.origin, ray.direction, maxDistance, bmin, bmax, cb.t0, cb.t1))
    return {};
  world_->rayTest(ToBt(ray.GetPoint(cb.t0)), ToBt(ray.GetPoint(cb.t1)), cb);
  return std::move(cb.hits);
}

// Each accepted hit replaces the last one and shortens the ray, so the single hit left is the
// nearest. On a miss the caller's hit is not touched.
bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t mask, bool triggers) {
  std::vector<RaycastHit> hits = CastRay(ray, maxDistance, mask, triggers, false);
  if (hits.empty()) return false;
  hit = std::move(hits.front());
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t mask, bool triggers) {
  std::vector<RaycastHit> hits = CastRay(ray, maxDistance, mask, triggers, true);
  // Sorting comes first so that the hit kept for each collider is its nearest: a mesh crossed at 2
  // and 5 and a box at 3 give the mesh at 2, then the box at 3.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // One hit per collider: a mesh reports every triangle it crosses.
  std::vector<RaycastHit> out;
  for (RaycastHit& h : hits) {
    const Collider* c = h.collider.Get();
    if (std::none_of(out.begin(), out.end(), [c](const RaycastHit& o) { return o.collider.Get() == c; }))
      out.push_back(std::move(h));
  }
  return out;
}

}  // namespace mimbelu
