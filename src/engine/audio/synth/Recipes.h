#pragma once
// The recipes of each family of synthesized sounds (voice, interface, music), gathered by
// SynthClips.cpp into the resource generators "audio/synth/<name>".
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/SynthClips.h"

namespace mimbelu::synth {

struct Recipe {
  std::string_view name;  // "voz/lloro", "ui/boton", "musica/nana", ...
  SynthFamily family;
  int rate;               // frames per second of the mono clip it renders
  std::vector<float> (*render)();
};

std::span<const Recipe> VoiceRecipes();
std::span<const Recipe> InterfaceRecipes();
std::span<const Recipe> MusicRecipes();
std::span<const Recipe> EffectRecipes();  // the sponge's scrub, a landing star
std::span<const Recipe> PetRecipes();     // the pets' voices when they play

}  // namespace mimbelu::synth
