// Resource loaders of the animation assets:
//   Resources::Load<RuntimeAnimatorController>("anim/bebe_cuerpo")   a controller or an override
//   Resources::Load<AnimatorController>("anim/bebe_cuerpo")          the same object, if a controller
//   Resources::Load<AnimationClip>("anim/clips/comer")
// A file holding {"override": ...} is an override controller, any other object a controller.
// The typed loaders go through the RuntimeAnimatorController one so that one file is one asset.
#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

// The context handed to controllers while they are built from JSON. An asset has no scene objects
// to point at, so object references resolve to null; nested assets go through the inline loaders,
// which leave the reason of a failure in lastError.
class ResourceAssets : public animjson::AssetContext {
public:
  GameObject* ResolveObject(const std::string&) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(const std::type_info& type, const nlohmann::json& j) override {
    return Resources::LoadInline(type, j, lastError);
  }
};

std::shared_ptr<RuntimeAnimatorController> ControllerFromJson(const nlohmann::json& j, const std::string& file,
                                                              std::string& error) {
  // Checked before the file is marked as loading, so this early return leaves no mark behind.
  if (!j.is_object()) {
    error = "a controller must be a JSON object";
    return nullptr;
  }
  // An override naming itself (or a chain coming back to it) would load forever.
  static std::vector<std::string> loading;
  // If A overrides B and B overrides A, the list holds A and B when A is asked for again, and that
  // request fails here. Inline JSON has no file name and is exempt from the test.
  if (!file.empty() && std::find(loading.begin(), loading.end(), file) != loading.end()) {
    error = "the override refers back to itself";
    return nullptr;
  }
  // Every push needs the pop below. A return added between them would leave the file marked, and
  // later loads of it would be refused as circular.
  loading.push_back(file);
  ResourceAssets assets;
  std::shared_ptr<RuntimeAnimatorController> c;
  // The presence of the key alone picks the class, whatever its value.
  if (j.contains("override")) c = AnimatorOverrideController::FromJson(j, file, nullptr, &assets);
  else c = AnimatorController::FromJson(j, file, nullptr, &assets);
  loading.pop_back();
  return c;
}

template <class T>
std::shared_ptr<T> Delegate(const AssetSource& src, std::string& error) {
  // Loads under the base type and then narrows the result, so a typed request gets the same object
  // as a general one.
  auto a = Resources::TryLoad(typeid(RuntimeAnimatorController), src.path, error);
  auto typed = std::dynamic_pointer_cast<T>(a);
  // Written only when something did load but is of the other kind; after a failed load the reason
  // from TryLoad stays in place.
  if (a && !typed) error = "is not that kind of controller";
  return typed;
}

// The loaders are registered as a side effect of initialising this constant; its value carries no
// information.
const bool kRegistered = [] {
  Resources::RegisterLoader<RuntimeAnimatorController>(
      {".json"}, [](const AssetSource& src, std::string& error) -> std::shared_ptr<RuntimeAnimatorController> {
        nlohmann::json j;
        if (!Resources::ReadJsonFile(src, j, error)) return nullptr;
        return ControllerFromJson(j, src.file, error);
      });
  Resources::RegisterInlineLoader<RuntimeAnimatorController>(
      [](const nlohmann::json& j, std::string& error) { return ControllerFromJson(j, "", error); });
  Resources::RegisterLoader<AnimatorController>({".json"}, &Delegate<AnimatorController>);
  Resources::RegisterLoader<AnimatorOverrideController>({".json"}, &Delegate<AnimatorOverrideController>);

  Resources::RegisterLoader<AnimationClip>({".json"}, [](const AssetSource& src, std::string& error) -> std::shared_ptr<AnimationClip> {
    nlohmann::json j;
    if (!Resources::ReadJsonFile(src, j, error)) return nullptr;
    // Valid JSON can still be an array or a number, so the shape is tested before FromJson gets
    // it.
    if (!j.is_object()) {
      error = "a clip must be a JSON object";
      return nullptr;
    }
    return AnimationClip::FromJson(j, src.file);
  });
  // Takes a clip written directly inside another asset, with an empty file name because it has no
  // file of its own.
  Resources::RegisterInlineLoader<AnimationClip>([](const nlohmann::json& j, std::string& error) -> std::shared_ptr<AnimationClip> {
    if (!j.is_object()) {
      error = "a clip must be a JSON object";
      return nullptr;
    }
    return AnimationClip::FromJson(j, "");
  });
  return true;
}();

}  // namespace
}  // namespace mimbelu
