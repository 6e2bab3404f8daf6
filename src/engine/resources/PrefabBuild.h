#pragma once
// Instantiating a prefab a piece at a time, so that a loading screen can draw between pieces.
//
//   PrefabBuild build(prefab, scene);        // every object and component made, none awake
//   while (build.SetFields(1)) {}            // one component's fields a call (its assets load)
//   GameObject* root = build.Finish();       // the inactive flags, then Awake/OnEnable
//
// The same result as Instantiate(*prefab) in one go. Until Finish() no component code has run,
// so a scene torn down half-built runs none either. Nothing else may touch the half-built
// objects meanwhile.
#include <memory>
#include <string>
#include <vector>

namespace mimbelu {

class GameObject;
class Prefab;
class Scene;
class Transform;

class PrefabBuild {
public:
  PrefabBuild(std::shared_ptr<const Prefab> prefab, Scene& scene, Transform* parent = nullptr);
  ~PrefabBuild();
  PrefabBuild(const PrefabBuild&) = delete;
  PrefabBuild& operator=(const PrefabBuild&) = delete;

  // Components whose fields are set one by one (an object's transform counts when authored).
  size_t componentCount() const;
  size_t fieldsSet() const;
  // Sets the next `count` components' fields; false once every component has its fields.
  bool SetFields(size_t count);
  // Sets what is left and wakes the tree; the root, or null when its own Awake destroyed it.
  GameObject* Finish();
  // The generator paths ("procedural/...", "synth/...") the fields of component `i` (in the
  // order SetFields sets them) name, each once: what a load can make before the fields ask.
  std::vector<std::string> GeneratedPaths(size_t component) const;

private:
  struct State;
  std::shared_ptr<const Prefab> prefab_;
  std::unique_ptr<State> state_;
};

}  // namespace mimbelu
