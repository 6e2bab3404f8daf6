/*
 * Lays replacement clips over another controller while the wrapped state machine stays as it is. A
 * lookup tries this object's own slots first, then goes down the wrapped chain, and ends with the
 * original clip the caller passed in. Both setters take a fresh number, and revision() reports the
 * largest one in the chain, so a reader that remembers the last value can tell when to resolve its
 * clips again. FromJson goes through the same setters, so a loaded override follows the same rules
 * as one built by hand.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"

namespace mimbelu {

using nlohmann::json;
using animjson::Path;

namespace {
// One counter for every override: a change anywhere in a chain takes a value larger than all
// before it, so the chain's maximum grows whatever was swapped in.
uint64_t NextRevision() {
  static uint64_t counter = 0;
  // The first number is 1, above the 0 of an override that was never set. With a counter per
  // object, swapping a wrapped chain at 5 for one at 2 could lower the maximum and hide the
  // change.
  return ++counter;
}
}  // namespace

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<RuntimeAnimatorController> wrapped) {
  SetRuntimeAnimatorController(std::move(wrapped));
}

void AnimatorOverrideController::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> wrapped) {
  // An override wrapping itself (directly or further down) would loop forever when resolving.
  for (const RuntimeAnimatorController* c = wrapped.get(); c;) {
    // The call is dropped here: the old wrapped controller and the old revision both stay.
    if (c == this) return;
    auto* o = dynamic_cast<const AnimatorOverrideController*>(c);
    // Only overrides wrap something, so any other controller type ends the walk.
    c = o ? o->wrapped_.get() : nullptr;
  }
  wrapped_ = std::move(wrapped);
  revision_ = NextRevision();
}

void AnimatorOverrideController::SetClip(const std::string& slot, std::shared_ptr<AnimationClip> clip) {
  // Null is never stored, so a slot found in the map has a real clip and ResolveClip can return it
  // unchecked.
  if (clip) overrides_[slot] = std::move(clip);
  else overrides_.erase(slot);
  revision_ = NextRevision();
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::GetClip(const std::string& slot) const {
  auto it = overrides_.find(slot);
  return it == overrides_.end() ? nullptr : it->second;
}

const AnimatorController* AnimatorOverrideController::definition() const {
  return wrapped_ ? wrapped_->definition() : nullptr;
}

std::shared_ptr<AnimationClip> AnimatorOverrideController::ResolveClip(const std::string& slot,
                                                                       const std::shared_ptr<AnimationClip>& original) const {
  auto it = overrides_.find(slot);
  if (it != overrides_.end()) return it->second;
  return wrapped_ ? wrapped_->ResolveClip(slot, original) : original;
}

uint64_t AnimatorOverrideController::revision() const {
  // With 3 here and 7 below the result is 7; the next change anywhere takes a still larger number.
  return std::max(revision_, wrapped_ ? wrapped_->revision() : 0);
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::FromJson(const json& j, std::string_view file,
                                                                                 std::vector<std::string>* errors,
                                                                                 LoadContext* assets) {
  animjson::Report r{std::string(file), errors};
  if (!j.is_object()) {
    r.Error("", "an override controller must be a JSON object");
    return nullptr;
  }
  auto ov = std::make_shared<AnimatorOverrideController>();
  ov->name = animjson::StemOf(file);
  animjson::ReadString(j, "name", "", r, ov->name);
  auto base = j.find("override");
  if (base == j.end() || !base->is_string()) {
    r.Error("/override", "expected the resource path of the controller to override");
  } else {
    std::shared_ptr<RuntimeAnimatorController> wrapped;
    // An asset of another type casts to null and ends in the same error as a failed load.
    if (assets) wrapped = std::dynamic_pointer_cast<RuntimeAnimatorController>(assets->LoadAsset(typeid(RuntimeAnimatorController), *base));
    if (!wrapped) {
      // Without a loader, or with one that is not an AssetContext, this is null and the message
      // goes out without a reason.
      auto* ctx = dynamic_cast<animjson::AssetContext*>(assets);
      const std::string why = ctx && !ctx->lastError.empty() ? ": " + ctx->lastError : std::string();
      r.Error("/override", fmt::format("controller \"{}\" did not load{}", base->get<std::string>(), why));
    }
    else ov->SetRuntimeAnimatorController(std::move(wrapped));
  }
  if (auto clips = j.find("clips"); clips != j.end()) {
    if (!clips->is_object()) {
      r.Error("/clips", "expected an object of slot name to clip");
    } else {
      for (const auto& [slot, value] : clips->items()) {
        const std::string path = Path("/clips", slot);
        std::shared_ptr<AnimationClip> clip;
        // An inline clip needs no loader. A path without `assets` leaves the clip null and is
        // reported below.
        if (value.is_object()) clip = AnimationClip::FromJson(value, file, errors, path);
        else if (value.is_string() && assets)
          clip = std::dynamic_pointer_cast<AnimationClip>(assets->LoadAsset(typeid(AnimationClip), value));
        if (!clip) {
          r.Error(path, "expected a clip resource path or an inline clip that loads");
          // A bad slot is skipped alone, so the wrapped controller's clip shows through there.
          continue;
        }
        ov->SetClip(slot, std::move(clip));
      }
    }
  }
  return ov;
}

}  // namespace mimbelu
