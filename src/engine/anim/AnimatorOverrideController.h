#pragma once
// AnimatorOverrideController: runs the state machine of the controller it wraps with some clips
// replaced. A slot is named by the original clip's name (or the state's "slot"). Wrapping an
// override again works: the outermost replacement of a slot wins, the others show through.
//
//   auto ov = std::make_shared<AnimatorOverrideController>(animator->controller());
//   ov->name = "newname";
//   ov->SetClip("customanimation", clip);
//   animator->SetController(ov);   // same state machine underneath: states and parameters stay
//
// JSON (an asset file of its own): { "override": "anim/bebe_cuerpo", "name": "...",
//                                    "clips": { "customanimation": "anim/clips/baile" } }
// A clip value may also be an inline clip object.
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimatorController.h"

namespace mimbelu {

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
  AnimatorOverrideController() = default;
  explicit AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> wrapped);

  const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return wrapped_; }
  void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> wrapped);

  // Replaces the clip of a slot (null puts the original back).
  void SetClip(const std::string& slot, std::shared_ptr<AnimationClip> clip);
  std::shared_ptr<AnimationClip> GetClip(const std::string& slot) const;
  const std::map<std::string, std::shared_ptr<AnimationClip>>& overrides() const { return overrides_; }

  const AnimatorController* definition() const override;
  std::shared_ptr<AnimationClip> ResolveClip(const std::string& slot,
                                             const std::shared_ptr<AnimationClip>& original) const override;
  uint64_t revision() const override;

  // Builds an override from JSON; the wrapped controller and clip paths load through `assets`.
  // Returns null when `j` is not an object; a wrapped controller that does not load is
  // reported and leaves an override that plays nothing.
  static std::shared_ptr<AnimatorOverrideController> FromJson(const nlohmann::json& j, std::string_view file,
                                                              std::vector<std::string>* errors = nullptr,
                                                              LoadContext* assets = nullptr);

private:
  std::shared_ptr<RuntimeAnimatorController> wrapped_;
  std::map<std::string, std::shared_ptr<AnimationClip>> overrides_;
  uint64_t revision_ = 0;
};

}  // namespace mimbelu
