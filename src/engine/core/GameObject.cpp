/*
 * Builds and runs a scene node that owns its components, keeps the effective active state in step
 * down the tree and delivers messages by method name. Components other than the transform enter
 * through the private AddComponent, which registers them with the scene and can wake them at once.
 * The transform is made in the constructor and stays at index 0 of components_, a place
 * ReplaceTransform relies on. Callbacks may change the object they run on, so state is tested
 * again around them.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace mimbelu {

// The transform is not registered with the scene here. ReplaceTransform indexes the scene's list
// by its sceneIndex_, so registration has to come before any replacement.
GameObject::GameObject(Scene& scene, std::string n) : scene_(&scene) {
  name = std::move(n);
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* p = transform_->parent();
  UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

// An object with activeSelf_ true under an inactive parent has `now` false; when the parent is
// activated, this recursion turns it on without a SetActive of its own. The field is stored before
// the scene is told, so code run from there reads the new state.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    scene_->ActiveChanged(*this, now);
  }
  for (Transform* child : transform_->children())
    child->gameObject().UpdateActiveInHierarchy(activeInHierarchy_);
}

Component* GameObject::AddComponent(const ClassInfo& cls) {
  if (!cls.create) {
    Log::Error(fmt::format("component {} cannot be created (abstract)", cls.name), this);
    return nullptr;
  }
  return AddComponent(cls.create(), true);
}

Component* GameObject::AddComponentDeferred(std::unique_ptr<Component> c) {
  return AddComponent(std::move(c), false);
}

// The owner is set before registration and Awake, since gameObject() dereferences it. Awake runs
// even on an inactive object; only the enable step depends on the active state.
Component* GameObject::AddComponent(std::unique_ptr<Component> c, bool awakeNow) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  scene_->Register(*raw);
  if (awakeNow) {
    raw->awoken_ = true;
    Scene::Guard("Awake", raw, [raw] { raw->Awake(); });
    // Awake may have destroyed or disabled the component or deactivated the object, so all three
    // are read after it.
    if (raw->IsAlive() && raw->enabled_ && activeInHierarchy_) scene_->CallEnable(*raw);
  }
  return raw;
}

// Moves identity from the old transform to the new one: placement, family links, scene slots and
// lifecycle flags. The old object is freed only by the final assignment, after the lists have been
// redirected.
Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  Transform* old = transform_;
  t->gameObject_ = this;
  t->localPosition = old->localPosition;
  t->localRotation = old->localRotation;
  t->localScale = old->localScale;
  t->parent_ = old->parent_;
  t->children_ = std::move(old->children_);
  old->children_.clear();
  for (Transform* ch : t->children_) ch->parent_ = t.get();
  // Swapped in place, so the sibling order under the parent is kept.
  if (old->parent_)
    for (auto& sibling : old->parent_->children_)
      if (sibling == old) sibling = t.get();
  old->parent_ = nullptr;
  Transform* raw = t.get();
  transform_ = raw;
  // The transform is always the first component; the old one is dropped from the scene lists.
  scene_->components_[old->sceneIndex_] = raw;
  // The scene's start list must not keep the old transform, which is freed below.
  std::replace(scene_->pendingStart_.begin(), scene_->pendingStart_.end(), static_cast<Component*>(old),
               static_cast<Component*>(raw));
  scene_->ReplaceInFrameLists(*old, *raw);
  raw->sceneIndex_ = old->sceneIndex_;
  // With the flags carried over, the replacement continues from the old one's lifecycle stage.
  raw->awoken_ = old->awoken_;
  raw->started_ = old->started_;
  raw->enabledCalled_ = old->enabledCalled_;
  old->MarkDead();
  components_[0] = std::move(t);
  return raw;
}

size_t GameObject::ChildCount() const { return transform_->childCount(); }
GameObject* GameObject::ChildObject(size_t i) const { return &transform_->GetChild(i)->gameObject(); }
GameObject* GameObject::ParentObject() const {
  return transform_->parent() ? &transform_->parent()->gameObject() : nullptr;
}

// Walks each component's class chain, so a base class name also finds a derived component; the
// earliest added live match wins.
Component* GameObject::GetComponent(std::string_view className) const {
  for (const auto& c : components_) {
    if (!c->IsAlive()) continue;
    for (const ClassInfo* k = &c->GetClass(); k; k = k->base)
      if (k->name == className) return c.get();
  }
  return nullptr;
}

// An empty arg looks for a method with no parameters, any other value for one with a single
// parameter. On an inactive object nothing is received, so requireReceiver logs the error there
// too.
void GameObject::SendMessage(std::string_view method, const Value& arg, bool requireReceiver) {
  bool received = false;
  if (activeInHierarchy_) {
    const bool hasArg = !std::holds_alternative<std::monostate>(arg);
    // Index loop: a receiver may add components while we go.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (!c->IsAlive()) continue;
      std::span<const Value> args(&arg, hasArg ? 1 : 0);
      const MethodInfo* m = c->GetClass().FindMethod(method, static_cast<int>(args.size()));
      if (!m) continue;
      received = true;
      Scene::Guard(m->name.c_str(), c, [&] { m->call(*c, args); });
    }
  }
  if (!received && requireReceiver)
    Log::Error(fmt::format("SendMessage {} has no receiver", method), this);
}

// Parent first, then children. The children are copied into Refs beforehand because a handler may
// destroy or move them; dead ones are skipped.
void GameObject::BroadcastMessage(std::string_view method, const Value& arg) {
  SendMessage(method, arg, false);
  std::vector<Ref<GameObject>> kids;
  for (Transform* t : transform_->children()) kids.emplace_back(&t->gameObject());
  for (auto& k : kids)
    if (k) k->BroadcastMessage(method, arg);
}

void GameObject::SetLayerRecursively(int l) {
  layer = l;
  for (Transform* t : transform_->children()) t->gameObject().SetLayerRecursively(l);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  Scene* s = Scene::Active();
  return s ? s->Find(nameOrPath) : nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  Scene* s = Scene::Active();
  return s ? s->FindWithTag(tag) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  Scene* s = Scene::Active();
  return s ? s->FindAllWithTag(tag) : std::vector<GameObject*>{};
}

}  // namespace mimbelu
