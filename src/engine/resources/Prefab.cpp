/*
 * Turns JSON into a Prefab, a tree of plain nodes, and turns that tree into live scene objects.
 * PrefabParser validates once, logging each problem with its JSON pointer and dropping only the
 * faulty piece. Builder then works in order: create the objects and components, set their fields,
 * and finally wake the tree, so fields can refer to objects anywhere in it. PrefabBuild runs the
 * same steps with the field setting spread over several calls, and Cloner follows a similar order
 * for copying a live tree. A loader registered at start-up ties .json files to the parser.
 */
#include "engine/resources/Prefab.h"
#include "engine/resources/PrefabBuild.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

// The value stays as JSON and is converted on each instantiation, because an object reference can
// only be resolved against the tree being built. The pointer is kept for errors that show up that
// late.
struct FieldSpec {
  const FieldInfo* field;
  nlohmann::json value;
  std::string pointer;
};

struct ComponentSpec {
  // Not owned: it points at the class registry's entry, which must outlive the prefab.
  const ClassInfo* cls;
  bool isTransform = false;
  std::string pointer;
  std::vector<FieldSpec> fields;
};

struct Prefab::Node {
  std::string pointer;  // JSON path of the node, "" for the root
  std::string name = "GameObject";
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  // These tell a written value from a default. A node that includes another prefab overrides just
  // what it wrote; without them the default name "GameObject" would replace the included prefab's
  // own.
  bool hasName = false, hasTag = false, hasLayer = false, hasActive = false;
  bool hasPosition = false, hasRotation = false, hasScale = false;
  std::shared_ptr<const Prefab> nested;
  std::vector<ComponentSpec> components;
  std::vector<Node> children;
};

namespace {

std::string Where(const std::string& pointer) { return pointer.empty() ? "/" : pointer; }

// JSON Pointer escaping for keys that hold '/' or '~'.
std::string Key(const std::string& parent, const std::string& key) {
  // Escapes one character at a time, so an escape is never escaped again: the key "a/b~c" becomes
  // "a~1b~0c".
  std::string k;
  for (char c : key) {
    if (c == '~') k += "~0";
    else if (c == '/') k += "~1";
    else k += c;
  }
  return parent + "/" + k;
}
std::string Index(const std::string& parent, size_t i) { return parent + "/" + std::to_string(i); }

// Field conversions that need no prefab context (transform values) get this one.
class NoContext : public LoadContext {
public:
  GameObject* ResolveObject(const std::string&) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(const std::type_info&, const nlohmann::json&) override { return nullptr; }
};

// Maps a class name to the function that gives an object that kind of transform. The map lives
// inside the function so that it exists even when a registration runs during static
// initialisation.
std::unordered_map<std::string, std::function<Transform*(GameObject&)>>& TransformClasses() {
  static std::unordered_map<std::string, std::function<Transform*(GameObject&)>> classes;
  return classes;
}

// Prefabs being parsed right now, to refuse a prefab that (indirectly) includes itself.
std::vector<std::string>& LoadingStack() {
  static std::vector<std::string> stack;
  return stack;
}

}  // namespace

struct PrefabParser {
  // Deeper trees are a content fault (or an attack on the stack), not a scene.
  static constexpr int kMaxDepth = 64;
  std::string file;

  void Error(const std::string& pointer, const std::string& message) const {
    Log::Error(fmt::format("{}: {}: {}", file, Where(pointer), message));
  }

  bool Vec3(const nlohmann::json& j, const std::string& pointer, glm::vec3& out) const {
    std::string err;
    // Read into a temporary, so a value that fails halfway leaves the node's default untouched.
    glm::vec3 v;
    if (!VectorFromJson<3>(&v[0], j, err)) {
      Error(pointer, err);
      return false;
    }
    out = v;
    return true;
  }

  // Each key stands alone: a bad rotation is logged and keeps its default, while a good position
  // beside it still counts.
  void ParseTransform(const nlohmann::json& j, const std::string& pointer, Prefab::Node& n) const {
    if (!j.is_object()) {
      Error(pointer, "expected an object, found " + JsonTypeName(j));
      return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string p = Key(pointer, it.key());
      if (it.key() == "position") {
        n.hasPosition = Vec3(*it, p, n.position);
      } else if (it.key() == "scale") {
        n.hasScale = Vec3(*it, p, n.scale);
      } else if (it.key() == "rotation") {
        NoContext ctx;
        std::string err;
        glm::quat q;
        if (FieldTraits<glm::quat>::FromJson(q, *it, ctx, err)) {
          n.rotation = q;
          n.hasRotation = true;
        } else {
          Error(p, err);
        }
      } else {
        Error(p, fmt::format("unknown key \"{}\" (position, rotation, scale)", it.key()));
      }
    }
  }

  // False means the component is left out. An unknown field is milder: it is logged and skipped,
  // and the component stays.
  bool ParseComponent(const nlohmann::json& j, const std::string& pointer, ComponentSpec& out) const {
    if (!j.is_object()) {
      Error(pointer, "expected a component object, found " + JsonTypeName(j));
      return false;
    }
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
      Error(pointer, "a component needs a \"type\" with its class name");
      return false;
    }
    const std::string type = t->get<std::string>();
    const ClassInfo* cls = ClassRegistry::Find(type);
    if (!cls) {
      Error(Key(pointer, "type"), fmt::format("unknown component type \"{}\"", type));
      return false;
    }
    out.cls = cls;
    out.pointer = pointer;
    out.isTransform = cls->IsA(Transform::StaticClass());
    // An object already has a plain Transform, so only a subclass needs a registered function to
    // put it in place. For the same reason the create check below skips transforms.
    if (out.isTransform && cls != &Transform::StaticClass() && !TransformClasses().count(type)) {
      Error(Key(pointer, "type"), fmt::format("transform class \"{}\" is not registered for prefabs", type));
      return false;
    }
    if (!out.isTransform && !cls->create) {
      Error(Key(pointer, "type"), fmt::format("component type \"{}\" cannot be created (abstract)", type));
      return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "type") continue;
      const std::string p = Key(pointer, it.key());
      const FieldInfo* f = cls->FindField(it.key());
      if (!f || !f->fromJson) {
        Error(p, fmt::format("{} has no field \"{}\"", type, it.key()));
        continue;
      }
      // The JSON value is copied, so the parsed document can go away once parsing ends.
      out.fields.push_back({f, *it, p});
    }
    return true;
  }

  // False drops this node together with its children, and the caller carries on with the siblings.
  // For the root the result is ignored, so a broken root still yields a prefab holding whatever
  // was read before the fault.
  bool ParseNode(const nlohmann::json& j, const std::string& pointer, Prefab::Node& n, int depth = 0) const {
    n.pointer = pointer;
    // The root is depth 0, so depth 64 is still accepted and 65 is refused. An included prefab
    // file is parsed by its own call and starts again from 0.
    if (depth > kMaxDepth) {
      Error(pointer, fmt::format("children nested deeper than {} levels", kMaxDepth));
      return false;
    }
    if (!j.is_object()) {
      Error(pointer, "expected an object node, found " + JsonTypeName(j));
      return false;
    }
    // Handled ahead of the other keys, whatever their order in the JSON, because an include that
    // fails drops the whole node.
    if (auto pre = j.find("prefab"); pre != j.end()) {
      const std::string p = Key(pointer, "prefab");
      if (!pre->is_string()) {
        Error(p, "expected a prefab resource path, found " + JsonTypeName(*pre));
        return false;
      }
      std::string norm, err;
      if (!Resources::NormalizePath(pre->get<std::string>(), norm, err)) {
        Error(p, err);
        return false;
      }
      AssetSource src;
      // The cycle test has to come before TryLoad, which would otherwise parse the same file again
      // without end. If A includes B and B includes A, the stack holds both when B's node is read,
      // so that node is refused. A path that doesn't resolve is left for TryLoad to report.
      if (Resources::ResolveFile(typeid(Prefab), norm, src, err)) {
        const auto& stack = LoadingStack();
        if (std::find(stack.begin(), stack.end(), src.file) != stack.end()) {
          Error(p, fmt::format("prefab \"{}\" includes itself", norm));
          return false;
        }
      }
      // Also null when the path loads as some other kind of asset.
      n.nested = std::dynamic_pointer_cast<const Prefab>(Resources::TryLoad(typeid(Prefab), norm, err));
      if (!n.nested) {
        Error(p, err.empty() ? fmt::format("prefab \"{}\" did not load", norm) : err);
        return false;
      }
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const std::string p = Key(pointer, key);
      const nlohmann::json& v = *it;
      if (key == "prefab") {
        continue;
      } else if (key == "name") {
        if (v.is_string()) { n.name = v.get<std::string>(); n.hasName = true; }
        else Error(p, "expected a string, found " + JsonTypeName(v));
      } else if (key == "tag") {
        if (v.is_string()) { n.tag = v.get<std::string>(); n.hasTag = true; }
        else Error(p, "expected a string, found " + JsonTypeName(v));
      } else if (key == "layer") {
        if (v.is_number_integer()) {
          // Read as a wide integer, so a huge number fails the range test instead of being cut
          // down to a valid layer.
          const long long l = v.get<long long>();
          if (l >= 0 && l < 32) { n.layer = static_cast<int>(l); n.hasLayer = true; }
          else Error(p, fmt::format("layer {} is outside 0..31", l));
        } else if (v.is_string()) {
          const int l = LayerMask::NameToLayer(v.get<std::string>());
          if (l >= 0) { n.layer = l; n.hasLayer = true; }
          else Error(p, fmt::format("unknown layer \"{}\"", v.get<std::string>()));
        } else {
          Error(p, "expected a layer number or name, found " + JsonTypeName(v));
        }
      } else if (key == "active") {
        if (v.is_boolean()) { n.active = v.get<bool>(); n.hasActive = true; }
        else Error(p, "expected a boolean, found " + JsonTypeName(v));
      } else if (key == "transform") {
        ParseTransform(v, p, n);
      } else if (key == "components") {
        if (!v.is_array()) { Error(p, "expected a list, found " + JsonTypeName(v)); continue; }
        for (size_t i = 0; i < v.size(); ++i) {
          ComponentSpec c;
          // The pointer uses the position in the JSON list, not in n.components, so messages stay
          // right after an earlier entry has been dropped.
          if (ParseComponent(v[i], Index(p, i), c)) n.components.push_back(std::move(c));
        }
      } else if (key == "children") {
        if (!v.is_array()) { Error(p, "expected a list, found " + JsonTypeName(v)); continue; }
        for (size_t i = 0; i < v.size(); ++i) {
          Prefab::Node child;
          if (ParseNode(v[i], Index(p, i), child, depth + 1)) n.children.push_back(std::move(child));
        }
      } else {
        Error(p, fmt::format("unknown key \"{}\"", key));
      }
    }
    return true;
  }
};

Prefab::Prefab() : root_(std::make_unique<Node>()) {}
// Defined here because destroying root_ needs the full definition of Node, which this source file
// provides.
Prefab::~Prefab() = default;

const std::string& Prefab::rootName() const { return root_->name; }

int Prefab::objectCount() const {
  // An including node becomes the included prefab's root rather than an extra object above it.
  // Including a prefab of 3 objects and adding 2 plain children counts 5.
  std::function<int(const Node&)> count = [&](const Node& n) {
    int c = n.nested ? n.nested->objectCount() : 1;
    for (const auto& ch : n.children) c += count(ch);
    return c;
  };
  return count(*root_);
}

// The pointer alone is the key, so a prefab instantiated a hundred times logs a bad field once,
// and a second, different message for the same place stays silent.
void Prefab::ReportOnce(const std::string& pointer, const std::string& message) const {
  if (!reported_.insert(pointer).second) return;
  Log::Error(fmt::format("{}: {}: {}", file_, Where(pointer), message));
}

void Prefab::RegisterTransformClass(const std::string& className, std::function<Transform*(GameObject&)> use) {
  TransformClasses()[className] = std::move(use);
}

// Null means that no function is registered for the class. Builder then reports it and skips that
// component's fields, while Cloner warns and goes on with the transform the object has.
Transform* Prefab::UseTransformClass(GameObject& go, const std::string& className) {
  // A node that already has this transform class (or a subclass of it) keeps it.
  if (const ClassInfo* wanted = ClassRegistry::Find(className); wanted && go.transform().GetClass().IsA(*wanted))
    return &go.transform();
  auto it = TransformClasses().find(className);
  return it == TransformClasses().end() ? nullptr : it->second(go);
}

// Fails only when the top level is not an object. Faults further down are logged and skipped, so a
// returned prefab may be incomplete.
std::shared_ptr<Prefab> Prefab::Parse(const nlohmann::json& j, const std::string& file, std::string& error) {
  if (!j.is_object()) {
    error = "a prefab is a JSON object, found " + JsonTypeName(j);
    return nullptr;
  }
  PrefabParser parser{file};
  auto p = std::make_shared<Prefab>();
  p->file_ = file;
  // The default root name is the file name without its extension, "chair" for "props/chair.json";
  // a "name" key replaces it during ParseNode.
  p->root_->name = std::filesystem::path(file).stem().string();
  if (p->root_->name.empty()) p->root_->name = "GameObject";
  // Must surround ParseNode, since that is where included files are loaded and checked against
  // this stack.
  LoadingStack().push_back(file);
  parser.ParseNode(j, "", *p->root_);
  LoadingStack().pop_back();
  return p;
}

std::shared_ptr<Prefab> Prefab::Parse(const std::string& text, const std::string& file, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    // Parse again with exceptions only to learn where it broke.
    try {
      const auto again = nlohmann::json::parse(text);
      (void)again;
      error = "malformed JSON";
    } catch (const nlohmann::json::exception& e) {
      std::string what = e.what();
      if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        what = what.substr(close + 2);
      error = "malformed JSON: " + what;
    }
    return nullptr;
  }
  return Parse(j, file, error);
}

// For callers with no use for an error string: the failure is logged and shows as null.
std::shared_ptr<Prefab> Prefab::FromJson(const nlohmann::json& j, const std::string& file) {
  std::string error;
  auto p = Parse(j, file, error);
  if (!p) Log::Error(fmt::format("{}: {}", file, error));
  return p;
}

std::shared_ptr<Prefab> Prefab::FromJson(const std::string& text, const std::string& file) {
  std::string error;
  auto p = Parse(text, file, error);
  if (!p) Log::Error(fmt::format("{}: {}", file, error));
  return p;
}

// ---- instantiation ------------------------------------------------------------------------

namespace {

class PrefabContext : public LoadContext {
public:
  GameObject* root = nullptr;
  std::string assetError;

  GameObject* ResolveObject(const std::string& path) override {
    // The root can be destroyed while fields are being set, so it is checked on each lookup.
    if (!root || !root->IsAlive()) return nullptr;
    std::string_view p = path;
    while (!p.empty() && p.front() == '/') p.remove_prefix(1);
    // An empty path, "/" and "." all mean the root itself; other paths are searched from the
    // root's transform.
    if (p.empty() || p == ".") return root;
    Transform* t = root->transform().Find(p);
    return t ? &t->gameObject() : nullptr;
  }
  std::shared_ptr<Asset> LoadAsset(const std::type_info& type, const nlohmann::json& j) override {
    // The reason for a failed load is kept here so that SetFields can append it to the field's own
    // message.
    auto a = Resources::LoadInline(type, j, assetError);
    return a;
  }
};

// A component waiting for its fields. spec and prefab point into prefab data, so the prefab must
// live until the fields are set; PrefabBuild holds a shared pointer for that.
struct PendingComponent {
  GameObject* go;
  Component* component;  // null for the object's transform (it may be replaced meanwhile)
  const ComponentSpec* spec;
  const Prefab* prefab;
  GameObject* contextRoot;
};

class Builder {
public:
  explicit Builder(Scene& scene, const ComponentFilter* keep = nullptr) : scene_(scene), keep_(keep) {}

  GameObject* Build(const Prefab& prefab, const Prefab::Node& n, Transform* parent, GameObject* contextRoot) {
    GameObject* g;
    if (n.nested) {
      // The null context makes the included prefab resolve its object paths from its own root.
      // Components that the including node adds use the outer root instead.
      g = Build(*n.nested, n.nested->root(), parent, nullptr);
      if (n.hasName) g->name = n.name;
      if (n.hasTag) g->tag = n.tag;
      if (n.hasLayer) g->layer = n.layer;
      // The inner build has already recorded this object, so its entry is changed instead of
      // adding another. Wake only switches objects off, so an old false entry would win over a new
      // true one.
      if (n.hasActive)
        for (auto& [obj, active] : actives_)
          if (obj == g) active = n.active;
      Transform& t = g->transform();
      if (n.hasPosition) t.localPosition = n.position;
      if (n.hasRotation) t.localRotation = n.rotation;
      if (n.hasScale) t.localScale = n.scale;
    } else {
      g = &scene_.CreateObject(n.name, parent);
      g->tag = n.tag;
      g->layer = n.layer;
      Transform& t = g->transform();
      t.localPosition = n.position;
      t.localRotation = n.rotation;
      t.localScale = n.scale;
      // Recorded and not applied yet; Wake switches objects off once the fields are set.
      actives_.emplace_back(g, n.active);
    }
    if (!contextRoot) contextRoot = g;
    for (const auto& c : n.components) AddComponent(prefab, *g, c, contextRoot);
    // The transform is fetched again here because adding a transform component may have replaced
    // the one the object started with.
    for (const auto& child : n.children) Build(prefab, child, &g->transform(), contextRoot);
    return g;
  }

  void Finish(GameObject& root) {
    for (const auto& p : pending_) SetFields(p);
    Wake(root);
  }

  // The pieces of Finish, for a build spread over frames (PrefabBuild).
  size_t PendingCount() const { return pending_.size(); }
  const ComponentSpec& SpecOf(size_t i) const { return *pending_[i].spec; }
  void SetFieldsOf(size_t i) { SetFields(pending_[i]); }
  void Wake(GameObject& root) {
    // Comes before AwakeTree, so waking finds the tree with its final active flags.
    for (auto& [g, active] : actives_)
      if (!active) g->SetActive(false);
    scene_.AwakeTree(root);
  }

private:
  void AddComponent(const Prefab& prefab, GameObject& g, const ComponentSpec& c, GameObject* contextRoot) {
    // A filtered-out component is never created: no Awake, no fields, nothing to undo.
    if (!c.isTransform && keep_ && *keep_ && !(*keep_)(*c.cls)) return;
    // Stays null for a transform, which SetFields looks up when needed, as a later entry may
    // replace it again.
    Component* comp = nullptr;
    if (c.isTransform) {
      if (!Prefab::UseTransformClass(g, c.cls->name)) {
        prefab.ReportOnce(c.pointer, fmt::format("transform class \"{}\" is not registered", c.cls->name));
        return;
      }
    } else {
      std::unique_ptr<Component> made;
      Scene::Guard("create", &g, [&] { made = c.cls->create(); });
      if (!made) {
        prefab.ReportOnce(c.pointer, fmt::format("component type \"{}\" could not be created", c.cls->name));
        return;
      }
      // Added without waking it: Awake must not run before the fields are set.
      comp = g.AddComponentDeferred(std::move(made));
    }
    pending_.push_back({&g, comp, &c, &prefab, contextRoot});
  }

  void SetFields(const PendingComponent& p) {
    Component* target = p.component ? p.component : &p.go->transform();
    PrefabContext ctx;
    ctx.root = p.contextRoot;
    // Each field is tried on its own, so a failed or throwing conversion loses just that value.
    // assetError is cleared first, or an earlier field's failed load would be blamed on this one.
    for (const FieldSpec& f : p.spec->fields) {
      std::string err;
      ctx.assetError.clear();
      bool ok = false;
      try {
        ok = f.field->fromJson(*target, f.value, ctx, err);
      } catch (const std::exception& e) {
        err = e.what();
      }
      if (!ok) {
        if (!ctx.assetError.empty()) err += ": " + ctx.assetError;
        // Reported through the prefab that wrote the field, so the message names the included file
        // and not the one including it.
        p.prefab->ReportOnce(f.pointer, err.empty() ? "value not accepted" : err);
      }
    }
  }

  Scene& scene_;
  const ComponentFilter* keep_;
  std::vector<PendingComponent> pending_;
  std::vector<std::pair<GameObject*, bool>> actives_;
};

Scene* SceneFor(Transform* parent) {
  if (parent) return &parent->scene();
  Scene* s = Scene::Active();
  if (!s) Log::Error("Instantiate: there is no active scene");
  return s;
}

GameObject* InstantiatePrefab(const Prefab& prefab, Transform* parent, const glm::vec3* position,
                              const glm::quat* rotation, const ComponentFilter* keep = nullptr) {
  Scene* scene = SceneFor(parent);
  if (!scene) return nullptr;
  Builder b(*scene, keep);
  GameObject* root = b.Build(prefab, prefab.root(), parent, nullptr);
  // Placed before Finish, so components already wake at the requested position.
  if (position && rotation) root->transform().SetPositionAndRotation(*position, *rotation);
  b.Finish(*root);
  // Waking runs component code that may destroy the object, so callers must expect null.
  return root->IsAlive() ? root : nullptr;
}

}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  return InstantiatePrefab(prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  return InstantiatePrefab(prefab, parent, &position, &rotation);
}

GameObject* Instantiate(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent, const ComponentFilter& keep) {
  return InstantiatePrefab(prefab, parent, &position, &rotation, &keep);
}

// ---- instantiation in pieces ----------------------------------------------------------------

struct PrefabBuild::State {
  State(Scene& scene) : builder(scene) {}
  Builder builder;
  GameObject* root = nullptr;
  // Notices when the root is destroyed between calls, which the raw pointer can't.
  Ref<GameObject> rootRef;
  size_t next = 0;
  bool finished = false;
};

PrefabBuild::PrefabBuild(std::shared_ptr<const Prefab> prefab, Scene& scene, Transform* parent)
    : prefab_(std::move(prefab)), state_(std::make_unique<State>(scene)) {
  // Creates all objects and components at once; only setting the fields is spread out. It reads
  // prefab_ because the parameter has already been moved from.
  state_->root = state_->builder.Build(*prefab_, prefab_->root(), parent, nullptr);
  state_->rootRef = Ref<GameObject>(state_->root);
}

PrefabBuild::~PrefabBuild() = default;

size_t PrefabBuild::componentCount() const { return state_->builder.PendingCount(); }
// Counts components whose fields have been handled, not single fields.
size_t PrefabBuild::fieldsSet() const { return state_->next; }

// Handles up to count components, each with its complete set of fields, and returns true while
// some remain. With 5 pending and a count of 2, three calls return true, true and false.
bool PrefabBuild::SetFields(size_t count) {
  const size_t total = state_->builder.PendingCount();
  while (count-- > 0 && state_->next < total) state_->builder.SetFieldsOf(state_->next++);
  return state_->next < total;
}

GameObject* PrefabBuild::Finish() {
  if (state_->finished) return state_->rootRef.Get();
  state_->finished = true;
  // The full total is just an upper limit; SetFields carries on from next and stops at the end.
  SetFields(state_->builder.PendingCount());
  // If the root is gone, the raw pointer must not be used, so waking is skipped.
  if (!state_->rootRef) return nullptr;
  state_->builder.Wake(*state_->root);
  return state_->rootRef.Get();
}

namespace {

void CollectGenerated(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    std::string norm, err;
    // Most strings in a field are not asset paths, so one that doesn't normalise is passed over
    // without a message. Generators are looked up by the part before '?', the whole string if
    // there is none.
    if (!Resources::NormalizePath(j.get<std::string>(), norm, err)) return;
    if (!Resources::HasGenerator(std::string_view(norm).substr(0, norm.find('?')))) return;
    if (std::find(out.begin(), out.end(), norm) == out.end()) out.push_back(std::move(norm));
  } else if (j.is_array()) {
    for (const auto& e : j) CollectGenerated(e, out);
  } else if (j.is_object()) {
    // Only an inline definition by generator is an asset path; other objects are field values.
    if (auto g = j.find("generator"); g != j.end()) CollectGenerated(*g, out);
  }
}

}  // namespace

// Looks at the stored field values and generates nothing. Paths come back normalised and without
// duplicates, in order of first appearance; an index past the end gives an empty list.
std::vector<std::string> PrefabBuild::GeneratedPaths(size_t component) const {
  std::vector<std::string> out;
  if (component >= state_->builder.PendingCount()) return out;
  for (const auto& f : state_->builder.SpecOf(component).fields) CollectGenerated(f.value, out);
  return out;
}

// ---- cloning a live tree ------------------------------------------------------------------

namespace {

// Copies in two passes: Clone creates the objects and records each original with its copy, then
// CopyFields fills them in. One pass would fail for a field that refers to an object further on in
// the tree.
class Cloner {
public:
  explicit Cloner(Scene& scene) : scene_(scene) {}

  GameObject* Clone(const GameObject& o, Transform* parent) {
    GameObject& g = scene_.CreateObject(o.name, parent);
    g.tag = o.tag;
    g.layer = o.layer;
    const std::string& tclass = o.transform().GetClass().name;
    if (!Prefab::UseTransformClass(g, tclass))
      Log::Warning(fmt::format("Instantiate: transform class {} is not registered; {} gets a plain Transform",
                               tclass, o.name));
    map_[&o] = &g;
    // Recorded after UseTransformClass, which may have replaced the transform; an earlier address
    // could be stale.
    map_[&o.transform()] = &g.transform();
    pairs_.emplace_back(&o.transform(), &g.transform());
    // Starts at 1 because the transform, in slot 0, has been paired above.
    for (size_t i = 1; i < o.components().size(); ++i) {
      const Component* c = o.components()[i].get();
      if (!c->IsAlive()) continue;
      const ClassInfo& cls = c->GetClass();
      if (!cls.create) {
        Log::Warning(fmt::format("Instantiate: component {} of {} cannot be created; left out", cls.name, o.name));
        continue;
      }
      Component* n = g.AddComponentDeferred(cls.create());
      n->SetEnabled(c->enabled());  // before Awake this only sets the flag
      map_[c] = n;
      pairs_.emplace_back(c, n);
    }
    actives_.emplace_back(&g, o.activeSelf());
    for (const Transform* child : o.transform().children()) Clone(child->gameObject(), &g.transform());
    return &g;
  }

  void CopyFields() {
    // A reference inside the copied tree moves to the copy. One to anything else, including a
    // component that was left out, keeps pointing at the original target.
    const std::function<Object*(Object*)> remap = [this](Object* o) -> Object* {
      auto it = map_.find(o);
      return it == map_.end() ? o : it->second;
    };
    for (const auto& pair : pairs_) {
      const Component* src = pair.first;
      Component* dst = pair.second;
      const ClassInfo& dstClass = dst->GetClass();
      // Walks from the object's own class up through its bases, as each ClassInfo lists the fields
      // it declares itself.
      for (const ClassInfo* k = &src->GetClass(); k; k = k->base) {
        if (!dstClass.IsA(*k)) continue;  // a transform subclass that fell back to Transform
        for (const FieldInfo& f : k->fields)
          if (f.copy) Scene::Guard("Instantiate", dst, [&] { f.copy(*dst, *src, remap); });
      }
    }
  }

  void Finish(GameObject& root) {
    for (auto& [g, active] : actives_)
      if (!active) g->SetActive(false);
    scene_.AwakeTree(root);
  }

private:
  Scene& scene_;
  std::unordered_map<const Object*, Object*> map_;
  std::vector<std::pair<const Component*, Component*>> pairs_;
  std::vector<std::pair<GameObject*, bool>> actives_;
};

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  if (!original.IsAlive()) {
    Log::Error("Instantiate: the original object is destroyed");
    return nullptr;
  }
  Scene& scene = parent ? parent->scene() : original.scene();
  Cloner c(scene);
  GameObject* root = c.Clone(original, parent);
  c.CopyFields();
  // The copied local values were relative to the original's parent, which this copy doesn't have,
  // so the original's resulting position is set instead. It follows CopyFields, which would
  // overwrite it.
  if (!parent) root->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
  c.Finish(*root);
  return root->IsAlive() ? root : nullptr;
}

// ---- the loader ---------------------------------------------------------------------------

namespace {
// The constant exists so that its initialiser registers the loader at start-up.
const bool kPrefabLoader = [] {
  Resources::RegisterLoader<Prefab>({".json"}, [](const AssetSource& src, std::string& error) -> std::shared_ptr<Prefab> {
    std::ifstream in(src.full, std::ios::binary);
    if (!in) {
      error = "cannot be read";
      return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // Passes src.file and not the full path, because the include check compares that same form
    // against the loading stack.
    return Prefab::Parse(ss.str(), src.file, error);
  });
  return true;
}();
}  // namespace

}  // namespace mimbelu
