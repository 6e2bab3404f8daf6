#pragma once
// GameObject: a named node of the scene with a tag, a layer, an active flag, a Transform and
// components. The Scene owns it; hold Ref<GameObject> elsewhere.
//
//   GameObject& go = scene.CreateObject("Biberon");
//   auto* r = go.AddComponent<Rigidbody>();        // Awake (and OnEnable) run at once
//   go.SetActive(false);                            // OnDisable on its enabled components
//   go.SendMessage("muerete");                      // every component that has the method
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Value.h"

namespace mimbelu {

class Component;
class Transform;
class Scene;

class GameObject : public Object {
public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  Scene& scene() const { return *scene_; }
  Transform& transform() const { return *transform_; }

  std::string tag = "Untagged";
  int layer = 0;
  bool CompareTag(std::string_view t) const { return tag == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Adds a component; Awake runs at once (and OnEnable when active).
  template <class T> T* AddComponent() {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T()), true));
  }
  Component* AddComponent(const ClassInfo& cls);
  // For loaders that set fields first: the caller runs Scene::AwakeTree afterwards.
  Component* AddComponentDeferred(std::unique_ptr<Component> c);

  // Replaces the Transform with a subclass (a RectTransform), keeping parent, children and
  // local placement. Must be called before anything holds the old transform.
  template <class T> T* UseTransform() {
    return static_cast<T*>(ReplaceTransform(std::unique_ptr<Transform>(new T())));
  }

  template <class T> T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
    return out;
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  Component* GetComponent(std::string_view className) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls `method` on every component of this object that registered it. Inactive objects
  // receive nothing. With requireReceiver, a message nobody takes is logged as an error.
  void SendMessage(std::string_view method, const Value& arg = Value{}, bool requireReceiver = false);
  // The same on this object and all its descendants.
  void BroadcastMessage(std::string_view method, const Value& arg = Value{});

  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int layer);

  // Lookups in the active scene (see Scene for the rules).
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
  friend class Scene;
  friend class Transform;
  Component* AddComponent(std::unique_ptr<Component> c, bool awakeNow);
  Transform* ReplaceTransform(std::unique_ptr<Transform> t);
  void UpdateActiveInHierarchy(bool parentActive);
  template <class T, class F> void VisitDescendants(bool includeInactive, F&& f) const;
  size_t ChildCount() const;
  GameObject* ChildObject(size_t i) const;
  GameObject* ParentObject() const;

  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  size_t sceneIndex_ = 0;
};

}  // namespace mimbelu

namespace mimbelu {

template <class T, class F>
void GameObject::VisitDescendants(bool includeInactive, F&& f) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
      if (!f(t)) return;
  for (size_t i = 0, n = ChildCount(); i < n; ++i) ChildObject(i)->VisitDescendants<T>(includeInactive, f);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitDescendants<T>(includeInactive, [&](T* t) { if (!found) found = t; return false; });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitDescendants<T>(includeInactive, [&](T* t) { out.push_back(t); return true; });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->ParentObject())
    if (auto* c = g->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace mimbelu
