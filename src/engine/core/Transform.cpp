/*
 * Keeps each object's place in the hierarchy as local position, rotation and scale, and derives
 * world values by walking up the parent links on each call. Nothing is cached, so a changed local
 * field shows at once in all descendants, and a query costs more the deeper the object sits. World
 * setters convert through the parent and store local values. Parent and child links must change
 * together, which the reparenting code here takes care of.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

MIMBELU_REFLECT(Transform) {
  r.Field("localPosition", &Transform::localPosition);
  r.Field("localRotation", &Transform::localRotation);
  r.Field("localScale", &Transform::localScale);
}

Transform::~Transform() = default;

// Degrees in, applied to a vector as roll about Z, then pitch about X, then yaw about Y. ToEuler
// relies on this exact order.
glm::quat Transform::Euler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
  // With the Y*X*Z order, row 1, column 2 holds -sin(x). The clamp keeps rounding just past 1 from
  // turning asin into NaN.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down, yaw and roll turn about the same axis and only their
    // combination is known, so roll is fixed at 0 and yaw takes it all.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Brings angles into 0 to 360: -30 becomes 330. A tiny negative such as -0.00001 would land
    // just under 360, so the next test snaps it to 0.
    if (e[i] < 0) e[i] += 360.0f;
    if (e[i] >= 359.9999f) e[i] = 0;
  }
  return e;
}

glm::mat4 Transform::localMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::localToWorldMatrix() const {
  return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// The object's own rotation and scale don't move its origin, so the parent's matrix is enough.
glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}
// Inverts the parent's world matrix, so no scale further up may be zero.
void Transform::SetPosition(const glm::vec3& p) {
  localPosition = parent_ ? parent_->InverseTransformPoint(p) : p;
}
glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }
void Transform::SetRotation(const glm::quat& q) {
  localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}
// Multiplies scales per axis and ignores rotations, so it is exact only while no rotated child
// sits under a non-uniform scale.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale : localScale; }
glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Euler(d)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { localRotation = Euler(d); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::Rotate(const glm::vec3& d, bool worldSpace) {
  const glm::quat q = Euler(d);
  // Multiplying on the left turns about world axes, on the right about the object's own.
  if (worldSpace) SetRotation(glm::normalize(q * rotation()));
  else localRotation = glm::normalize(localRotation * q);
}

// The axis must not be zero. Turning 90 degrees about Y around the origin takes (1, 0, 0) to (0,
// 0, -1), and the object's facing turns along.
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  SetPosition(point + q * (position() - point));
  SetRotation(glm::normalize(q * rotation()));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused too.
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent would make an object its own ancestor", &gameObject());
      return;
    }
  // World values must be read before the links change, since they depend on the old parent.
  const glm::vec3 wp = position();
  const glm::quat wr = rotation();
  const glm::vec3 ws = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 2 gives local 3. A parent axis near zero can't be
    // divided by, so the world scale is stored instead.
    for (int i = 0; i < 3; ++i) localScale[i] = std::abs(ps[i]) > 1e-9f ? ws[i] / ps[i] : ws[i];
  }
  // The new parent may be inactive where the old one was not, or the reverse; a root counts as
  // under an active parent.
  gameObject().UpdateActiveInHierarchy(newParent ? newParent->gameObject().activeInHierarchy() : true);
}

// Takes the first living child that matches at each step, without going back to try a namesake.
// Empty parts and "." are skipped, so "A//B" equals "A/B"; a path that never leaves this transform
// gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty() && cur) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject().name == part && c->gameObject().IsAlive()) { next = c; break; }
    cur = next;
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Removal comes first, so the index counts the remaining siblings: moving A to 1 in [A, B, C]
  // gives [B, A, C]. SetAsLastSibling passes 3, which is clamped to 2.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// Starts with the root's name, whereas Find starts below the transform it is called on.
std::string Transform::Path() const {
  return parent_ ? parent_->Path() + "/" + gameObject().name : gameObject().name;
}

}  // namespace mimbelu
