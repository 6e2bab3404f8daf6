#pragma once
// Transform: position, rotation and scale of a GameObject in a parent-child hierarchy.
//
// Coordinates follow the authoring convention of the content: Y up, +Z forward, +X right
// (left-handed); Euler angles are degrees applied Z, then X, then Y.
//   t.SetParent(&other, /*worldPositionStays=*/true);   // keeps the world placement
//   t.localPosition = {0, 1, 0};  glm::vec3 p = t.position();
#include <string_view>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace mimbelu {

class Transform : public Component {
  MIMBELU_COMPONENT(Transform, Component)

  ~Transform() override;

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  // World placement.
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  glm::vec3 lossyScale() const;
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::mat4 localMatrix() const;
  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  // Rotates by Euler degrees, in local space (the default) or world space.
  void Rotate(const glm::vec3& degrees, bool worldSpace = false);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
  void Translate(const glm::vec3& delta, bool worldSpace = false);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root();
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return children_.at(i); }
  const std::vector<Transform*>& children() const { return children_; }
  // A descendant by name or slash-separated path ("Cuerpo/Cabeza"); null when absent.
  Transform* Find(std::string_view path) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;
  // Path from the root, names joined by '/'.
  std::string Path() const;

  // Quaternion from Euler degrees in the content's Z-X-Y order, and back.
  static glm::quat Euler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

private:
  friend class GameObject;
  friend class Scene;
  void DetachFromParent();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace mimbelu
