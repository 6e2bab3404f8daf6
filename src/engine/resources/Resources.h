#pragma once
// Resources: authored content loaded by resource path, relative to AssetsDir::Get() (assets/).
//
//   auto biberon = Resources::Load<Prefab>("prefabs/items/biberon");   // assets/prefabs/items/biberon.json
//   auto tex = Resources::Load<Texture>("textures/panial/estrellas");   // .png, .jpg or .jpeg
//   auto mat = Resources::Load<Material>("materials/piel");             // .json
//   auto esfera = Resources::Load<Mesh>("procedural/sphere?segments=16"); // a registered generator
//
// Paths use '/' and are normalised ("a//b/./c" is "a/b/c"); the extension is optional and tried
// per asset type in the order the type's loader registered them. Absolute paths and ".." are
// refused with an error line, so content can never reach outside assets/. An empty path loads
// nothing, silently (the content's way of saying "no object here"). Everything loaded is cached
// and shared: loading the same path twice gives the same object. Change an asset only through a
// copy (Material::Clone) unless every holder should see the change.
//
// Asset types plug in with a loader per type:
//   Resources::RegisterLoader<AnimatorController>({".json"},
//       [](const AssetSource& src, std::string& error) -> std::shared_ptr<AnimatorController> {...});
//   Resources::RegisterInlineLoader<Texture>([](const nlohmann::json& def, std::string& error) {...});
// and procedural assets with a generator named by the path before '?':
//   Resources::RegisterGenerator("procedural/sphere", [](const GeneratorArgs& a) {
//     return MakeSphere(a.Int("segments", 16), a.Float("radius", 1)); });
// A loader returns null with a one-line reason in `error`; Load logs it with the path.
//
// Built-in loaders: Prefab (see Prefab.h); Material, Texture and Mesh live with the render
// module (engine/render/RenderLoaders.cpp), as the animation loaders live in engine/anim.
// Their formats, summarised:
//   Material (.json or inline): {"shader": "standard", "blend": "opaque"|"transparent",
//     "color": [r,g,b,a], "floats": {"_Blend": 0.5}, "colors": {"_Color": [1,1,1]},
//     "textures": {"_MainTex": "textures/piel" | {"texture": <path or inline>, "scale": [4,4],
//     "offset": [0,0]}}}
//   Texture (.png/.jpg/.jpeg, or inline): {"solid": [r,g,b,a], "width": 4, "height": 4,
//     "repeat": true, "filter": true}
//   Mesh (.json or inline): {"vertices": [[x,y,z],..], "normals": [..], "uv": [[u,v],..],
//     "triangles": [i,..] | "submeshes": [[i,..],..]}
//   Any type inline: {"generator": "procedural/sphere?segments=16"} is the same as that path.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflection.h"

namespace mimbelu {

// What a file loader gets: the normalised resource path (as the content wrote it, without the
// extension) and the file it resolved to.
struct AssetSource {
  std::string path;            // "prefabs/items/biberon"
  std::string file;            // "prefabs/items/biberon.json", relative to assets/ (for messages)
  std::filesystem::path full;  // the file on disk
};

// The query of a generator path: "procedural/sphere?segments=16&radius=0.5".
struct GeneratorArgs {
  std::string path;  // the whole normalised path, query included
  std::map<std::string, std::string, std::less<>> values;
  bool Has(std::string_view key) const { return values.find(key) != values.end(); }
  std::string String(std::string_view key, std::string fallback = {}) const;
  float Float(std::string_view key, float fallback) const;
  int Int(std::string_view key, int fallback) const;
};

class Resources {
public:
  using FileLoader = std::function<std::shared_ptr<Asset>(const AssetSource&, std::string& error)>;
  using InlineLoader = std::function<std::shared_ptr<Asset>(const nlohmann::json&, std::string& error)>;
  using Generator = std::function<std::shared_ptr<Asset>(const GeneratorArgs&)>;

  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(Load(typeid(T), path));
  }
  // Logs one error line when a non-empty path does not load.
  static std::shared_ptr<Asset> Load(const std::type_info& type, std::string_view path);
  // The same without logging; the reason is left in `error` (empty for an empty path).
  static std::shared_ptr<Asset> TryLoad(const std::type_info& type, std::string_view path, std::string& error);
  // An asset defined inline in authored JSON (not cached: each definition is its own asset).
  static std::shared_ptr<Asset> LoadInline(const std::type_info& type, const nlohmann::json& def,
                                           std::string& error);

  // Reads a loader's JSON file and parses it; false with "cannot be read" or
  // "malformed JSON: <where and why>" in `error`. The one reader every JSON loader uses.
  static bool ReadJsonFile(const AssetSource& src, nlohmann::json& out, std::string& error);

  // Normalises a resource path; false (with the reason) for absolute paths, "..", or a path
  // that is empty after normalising.
  static bool NormalizePath(std::string_view path, std::string& out, std::string& error);
  // The file a path resolves to for a type (normalised, extension tried); false when none.
  static bool ResolveFile(const std::type_info& type, std::string_view path, AssetSource& out,
                          std::string& error);

  template <class T>
  static void RegisterLoader(std::vector<std::string> extensions,
                             std::function<std::shared_ptr<T>(const AssetSource&, std::string&)> fn) {
    RegisterLoader(typeid(T), std::move(extensions),
                   [fn = std::move(fn)](const AssetSource& s, std::string& e) -> std::shared_ptr<Asset> {
                     return fn(s, e);
                   });
  }
  template <class T>
  static void RegisterInlineLoader(std::function<std::shared_ptr<T>(const nlohmann::json&, std::string&)> fn) {
    RegisterInlineLoader(typeid(T), [fn = std::move(fn)](const nlohmann::json& j, std::string& e)
                                        -> std::shared_ptr<Asset> { return fn(j, e); });
  }
  static void RegisterLoader(const std::type_info& type, std::vector<std::string> extensions, FileLoader fn);
  static void RegisterInlineLoader(const std::type_info& type, InlineLoader fn);
  // `name` is the path before '?' ("procedural/sphere"); the result's type is checked on load.
  static void RegisterGenerator(std::string name, Generator fn);
  static bool HasGenerator(std::string_view name);

  // Drops every cached asset (holders keep theirs). Tests, and content reloading.
  static void ClearCache();
  static size_t CacheSize();
};

}  // namespace mimbelu
