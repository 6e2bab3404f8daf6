#pragma once
// Prefab: an authored object tree (assets/prefabs/*.json) that can be instantiated any number
// of times, and Instantiate() for prefabs and for existing objects.
//
//   auto tpl = Resources::Load<Prefab>("prefabs/items/biberon");
//   if (tpl) { GameObject* go = Instantiate(*tpl, &aux1->transform()); ... }
//   GameObject* copy = Instantiate(*existing, holder);   // clones a live tree
//
// The file format, one JSON object per node (every key is optional):
//   {
//     "name": "Biberon",                  // default: the file name for the root, "GameObject" below
//     "tag": "Arrastrables",              // default "Untagged"
//     "layer": 8,                         // a number 0..31 or a layer name from project.json
//     "active": true,
//     "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//                                          // local values; rotation in Euler degrees (Z, X, Y)
//     "components": [
//       {"type": "Osito", "cuantos": 3, "enabled": true,   // fields by their registered names
//        "cabeza": "Cuerpo/Cabeza",        // object, Transform or component reference: a path
//                                          // from the prefab's root ("" or "." is the root)
//        "material": "materials/piel",     // asset by resource path...
//        "textura": {"solid": [1, 0, 0, 1]}}, // ...or defined inline (see Resources.h)
//       {"type": "RectTransform", "sizeDelta": [100, 40]}  // a Transform class sets the node's
//                                          // own transform (replacing it when it is a subclass)
//     ],
//     "children": [ {...node...}, {"prefab": "prefabs/toys/osito", "name": "Osito2",
//                                  "transform": {...}, "active": false} ]
//   }
// A node with "prefab" instantiates that prefab in its place; "name", "tag", "layer", "active"
// and "transform" override the nested root's values (each transform key separately), and its
// own "components" and "children" are added to the nested root. References inside the nested
// prefab resolve from the nested root; the outer prefab reaches into it by path.
//
// Instantiation creates every object, then every component (not awake), then sets every field
// (so references to objects and components anywhere in the tree resolve), then runs
// Scene::AwakeTree: Awake on every component, then OnEnable on the active ones.
//
// Bad content never stops a load: malformed JSON fails the whole file (one error line), while a
// bad piece (unknown component type, unknown field, wrong value type, a reference or asset that
// does not resolve, an unknown key) is skipped with one error line naming the file and the JSON
// path, e.g. "prefabs/main.json: /children/2/components/0/velocidad: expected a number, found a
// string". A piece's error is reported once per prefab, not on every instantiation.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace mimbelu {

class Scene;

class Prefab : public Asset {
public:
  Prefab();
  ~Prefab() override;

  // Parses a prefab from JSON text; `file` names it in error lines. Null when the text is not
  // a JSON object; bad pieces are logged and left out.
  static std::shared_ptr<Prefab> FromJson(const std::string& text, const std::string& file);
  static std::shared_ptr<Prefab> FromJson(const nlohmann::json& j, const std::string& file);
  // The same without logging the fatal reason (the loader's form; pieces are still logged).
  static std::shared_ptr<Prefab> Parse(const std::string& text, const std::string& file, std::string& error);
  static std::shared_ptr<Prefab> Parse(const nlohmann::json& j, const std::string& file, std::string& error);

  const std::string& file() const { return file_; }
  const std::string& rootName() const;
  // Number of objects one instance creates (nested prefabs included).
  int objectCount() const;

  // Transform subclasses (RectTransform) a "components" entry may name; the UI module
  // registers its own: Prefab::RegisterTransformClass<RectTransform>();
  template <class T>
  static void RegisterTransformClass() {
    RegisterTransformClass(T::StaticClass().name, [](GameObject& g) -> Transform* { return g.template UseTransform<T>(); });
  }
  static void RegisterTransformClass(const std::string& className, std::function<Transform*(GameObject&)> use);
  static Transform* UseTransformClass(GameObject& go, const std::string& className);

  struct Node;
  const Node& root() const { return *root_; }
  // Logs an instantiation-time error once per JSON path.
  void ReportOnce(const std::string& pointer, const std::string& message) const;

private:
  friend struct PrefabParser;
  std::string file_;
  std::unique_ptr<Node> root_;
  mutable std::set<std::string> reported_;
};

// Instantiates a prefab in the active scene (or the parent's scene) under `parent`, with the
// prefab's local placement. Null when there is no scene.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// The same, placed at a world position and rotation.
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
// The same, creating only the components `keep` accepts (transforms always): the others are never
// made, so they never wake. A display-only copy (the shop's preview) is made this way.
using ComponentFilter = std::function<bool(const ClassInfo&)>;
GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent, const ComponentFilter& keep);
// Clones a live object tree: names, tags, layers, active flags, local placement, components
// with every registered field. References into the cloned tree point at the clones; others are
// kept. Without a parent the clone takes the original's world position and rotation.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace mimbelu
