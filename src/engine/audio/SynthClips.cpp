/*
 * Gathers the recipes of all sound families into one table, adds short aliases, and registers a
 * resource generator for each name during static initialization. Nothing is rendered then: a load
 * calls SynthesizeClip, which resolves the name to a recipe, renders its samples on first request
 * and builds each later clip from the kept samples. The tables are function-local statics, so they
 * are built when first needed, whatever the initialization order.
 */
#include "engine/audio/SynthClips.h"

#include <cmath>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <vector>

#include "engine/audio/synth/Recipes.h"
#include "engine/audio/synth/SynthKit.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

struct Alias {
  std::string_view name, target;
};
// Each target must be the full name of a recipe: BuildNames dereferences the lookup without a null
// check, and an alias of an alias is not followed.
constexpr Alias kAliases[] = {
    {"lloro", "voz/lloro"},     {"risa", "voz/cosquillas"}, {"tos", "voz/tos1"},
    {"burbujas", "voz/burbujas"}, {"boton", "ui/boton"},    {"pop", "ui/boton"},
    {"panel", "ui/abrirpanel"}, {"estrella", "ui/incrementoestrellas"}, {"musica", "musica/nana"},
};

std::vector<synth::Recipe> AllRecipes() {
  std::vector<synth::Recipe> all;
  for (auto family : {synth::VoiceRecipes(), synth::InterfaceRecipes(), synth::MusicRecipes(), synth::EffectRecipes(),
                      synth::PetRecipes()})
    all.insert(all.end(), family.begin(), family.end());
  return all;
}

const std::vector<synth::Recipe>& Recipes() {
  static const std::vector<synth::Recipe> all = AllRecipes();
  return all;
}

// The pointer stays valid for the whole run, because the static table is never changed after it is
// built.
const synth::Recipe* FindRecipe(std::string_view name) {
  for (const auto& r : Recipes())
    if (r.name == name) return &r;
  return nullptr;
}

std::string_view StripPrefix(std::string_view nameOrPath) {
  if (nameOrPath.substr(0, kSynthPathPrefix.size()) == kSynthPathPrefix) nameOrPath.remove_prefix(kSynthPathPrefix.size());
  return nameOrPath;
}

// The recipe a name stands for, through its alias if it is one.
const synth::Recipe* Resolve(std::string_view name) {
  for (const auto& a : kAliases)
    if (a.name == name) return FindRecipe(a.target);
  return FindRecipe(name);
}

std::vector<SynthClipInfo> BuildNames() {
  std::vector<SynthClipInfo> names;
  for (const auto& r : Recipes()) names.push_back({r.name, r.family, {}});
  for (const auto& a : kAliases) names.push_back({a.name, FindRecipe(a.target)->family, a.target});
  return names;
}

std::shared_ptr<AudioClip> Beep(std::string_view name) {
  Log::Warning(fmt::format("audio/synth/{}: no such sound; a beep instead", name));
  constexpr int rate = 22050;
  // A fifth of a second: 22050 / 5 = 4410 samples.
  std::vector<float> s(rate / 5);
  for (size_t i = 0; i < s.size(); ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(s.size());
    // The factor 1 - u falls linearly from 1 to almost 0, so the beep fades out instead of ending
    // in a click.
    s[i] = 0.3f * std::sin(synth::kTau * 880.0f * static_cast<float>(i) / rate) * (1 - u);
  }
  return AudioClip::FromSamples(std::string(kSynthFallbackName), rate, 1, std::move(s));
}

const bool kSynthGenerators = [] {
  for (const auto& info : SynthClipNames()) {
    const std::string name(info.name);
    Resources::RegisterGenerator(std::string(kSynthPathPrefix) + name, [name](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
      auto c = SynthesizeClip(name);
      c->path = a.path;
      return c;
    });
  }
  return true;
}();

}  // namespace

std::span<const SynthClipInfo> SynthClipNames() {
  static const std::vector<SynthClipInfo> names = BuildNames();
  return names;
}

bool IsSynthClip(std::string_view nameOrPath) { return Resolve(StripPrefix(nameOrPath)) != nullptr; }

std::shared_ptr<AudioClip> SynthesizeClip(std::string_view nameOrPath) {
  const std::string_view name = StripPrefix(nameOrPath);
  const synth::Recipe* r = Resolve(name);
  if (!r) return Beep(name);
  // The game clears its resource cache on every start; the samples are made from code, not
  // content, so they are kept for the whole run and only copied into each new clip.
  static std::mutex mutex;
  // Keyed by the recipe's own name, so "lloro" and "voz/lloro" share one rendering. The caller's
  // view would not do as a key, since its string may be gone before the next lookup.
  static std::map<std::string_view, std::vector<float>> made;
  // Held during rendering as well, so two threads asking for the same new sound render it once; a
  // request for another sound waits meanwhile.
  std::lock_guard lock(mutex);
  auto it = made.find(r->name);
  if (it == made.end()) it = made.emplace(r->name, r->render()).first;
  // The clip carries the name asked for, so one loaded through an alias is named after the alias,
  // not the recipe.
  return AudioClip::FromSamples(std::string(name), r->rate, 1, it->second);
}

}  // namespace mimbelu
