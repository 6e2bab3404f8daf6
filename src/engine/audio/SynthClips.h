#pragma once
// Synthesized clips for all of the game's sounds, so nothing has to be recorded or copied in.
// Each is a resource generator: a prefab names "audio/synth/voz/lloro" like any clip file. The
// samples are made the first time a name is asked for and kept for the run (a restart that clears
// the resource cache only copies them); the same name always gives the same samples.
//
// The baby's voice and body (mono, 22050 Hz; the sound names of ControDeSonidos):
//   audio/synth/voz/lloro        crying: three wails with breaths between
//   audio/synth/voz/caricias     contented cooing when stroked
//   audio/synth/voz/panial       a relieved, happy "aah-hee" over the rustle of a fresh diaper
//   audio/synth/voz/cosquillas   tickled giggling
//   audio/synth/voz/susto        a fright: a gasp, then a trembling whimper
//   audio/synth/voz/burla        mockery: a raspberry, then a cheeky "heh-heh-hee"
//   audio/synth/voz/encabronado  an angry shout and grunt
//   audio/synth/voz/saturado     fed up: a whiny "nnnaah" and a sigh
//   audio/synth/voz/normal       content babble, "ba-ba-da?"
//   audio/synth/voz/volando      flying: a delighted "wheee" glide
//   audio/synth/voz/burbujas     bubbles popping (an effect)
//   audio/synth/voz/mudo         silence, half a second
//   audio/synth/voz/bahido       a yawn
//   audio/synth/voz/tos1         a single dry cough
//   audio/synth/voz/tos2         a double wet cough
//   audio/synth/voz/tos3         a chesty fit of three coughs and a wheezy breath
//   audio/synth/voz/dedoarriba   thumbs up: a happy "yay!"
//   audio/synth/voz/noquierojugar a refusing whine, "nnnooo, nuh-uh"
//   audio/synth/voz/comer        eating: "mmm", lip smacks and munching, "mm-mm"
// The interface (mono, 44100 Hz; the clips of Sonidos):
//   audio/synth/ui/boton (a soft pop)          audio/synth/ui/avancenivel (a level-up fanfare)
//   audio/synth/ui/abrirpanel (rising swoosh)  audio/synth/ui/cerrarpanel (falling swoosh)
//   audio/synth/ui/incrementovidas (a warm rising chime)
//   audio/synth/ui/incrementoestrellas (a short sparkle tick; it repeats while a counter counts)
//   audio/synth/ui/comprabien (a cheerful purchase chime)
// Effects of carried things and particles (mono, 44100 Hz):
//   audio/synth/efectos/frotar        the sponge's wet scrub, a seamless two-second loop
//   audio/synth/efectos/estrella_cae  a reward star landing: a bright glassy "ting"
// The pets at play (mono, 44100 Hz):
//   audio/synth/mascotas/ladrido   a puppy's two bright yips
//   audio/synth/mascotas/maullido  a kitten's "mi-aow"
// Music (mono, 22050 Hz, each a seamless loop of more than a minute):
//   audio/synth/musica/nana       Brahms' Wiegenlied on a music box and celesta
//   audio/synth/musica/estrellita "Ah vous dirai-je, maman" (Twinkle Twinkle) on marimba and music box
//   audio/synth/musica/luna       "Au clair de la lune" on celesta, harp and a soft pad
//   audio/synth/musica/tienda     the shop: "Frère Jacques" as a brisk round
// Older names, kept for existing content, are aliases: lloro, risa (cosquillas), tos (tos1),
// burbujas, boton, pop (boton), panel (abrirpanel), estrella (incrementoestrellas), musica (nana).
//
//   if (!IsSynthClip("voz/lloro")) ...            // also accepts "audio/synth/voz/lloro"
//   for (const auto& c : SynthClipNames()) ...    // every name, real clips first
// SynthesizeClip of an unknown name warns and gives a short beep named kSynthFallbackName, so a
// player hears that something is missing and a content test can refuse it. An unknown path
// under "audio/synth/" has no generator and does not load at all.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace mimbelu {

enum class SynthFamily { Voice, Effect, Interface, Music };

struct SynthClipInfo {
  std::string_view name;     // without the "audio/synth/" prefix
  SynthFamily family;
  std::string_view aliasOf;  // empty for a clip with its own recipe
};

inline constexpr std::string_view kSynthPathPrefix = "audio/synth/";
inline constexpr std::string_view kSynthFallbackName = "synth-fallback-beep";

// Every known name: the clips with a recipe of their own, then the older aliases.
std::span<const SynthClipInfo> SynthClipNames();
// A name (or "audio/synth/..." path) that has a clip of its own or is an alias of one.
bool IsSynthClip(std::string_view nameOrPath);
// The clip of a name (or path); unknown: a warned beep named kSynthFallbackName. The clip's
// name is the name asked for, without the prefix.
std::shared_ptr<AudioClip> SynthesizeClip(std::string_view nameOrPath);

}  // namespace mimbelu
