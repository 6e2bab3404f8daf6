#pragma once
// Synthesized clips for the game's sounds, so nothing has to be recorded or copied in. Each is
// also a resource generator: a prefab names "audio/synth/lloro" like any clip file.
//   audio/synth/lloro (a short cry)   audio/synth/risa (a giggle)   audio/synth/boton (a click)
//   audio/synth/panel (a soft swoosh) audio/synth/estrella (a chime)  audio/synth/pop
//   audio/synth/burbujas              audio/synth/tos (a cough)      audio/synth/musica (a loop)
// Unknown names give a short beep and a warning. Same name, same samples (fixed seeds).
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace mimbelu {

std::shared_ptr<AudioClip> SynthesizeClip(const std::string& name);

}  // namespace mimbelu
