#pragma once
// ControDeSonidos: the baby's voice and body sounds, on the object tagged "BebeGeometria"
// (next to the vitals). Animation events call it by sound name, animation states with a clip:
//   contro->suena("lloro");          // the voice: replaces whatever voice clip plays
//   contro->suenaEfecto("burbujas"); // an effect: overlaps the other effects
//   ControlVariables::PonClip(clip, /*loop=*/true, /*efecto=*/false);   // forwards here
// `bebe` is the voice source, `efectos` the effects source. Sound names match exactly
// ("lloro" plays the clip `llorar`; "llorar" is no sound name and plays nothing).
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class AudioClip;
class AudioSource;

class ControDeSonidos : public Component {
  MIMBELU_COMPONENT(ControDeSonidos, Component)

  std::shared_ptr<AudioClip> llorar, caricias, panial, cosquillas, susto, burla, encabronado, saturado, normal,
      volando, burbujas, mudo, bahido, tos1, tos2, tos3, dedoarriba, noquierojugar, comer;
  Ref<AudioSource> bebe;
  Ref<AudioSource> efectos;

  // One sound name and the clip field it selects.
  struct NamedSound {
    std::string_view sonido;
    std::string_view field;
    std::shared_ptr<AudioClip> ControDeSonidos::*clip;
  };
  // The 19 sound names, sorted by name.
  static std::span<const NamedSound> Sounds();
  // The clip a sound name selects: null for an unknown name (or an unset clip).
  std::shared_ptr<AudioClip> ClipFor(std::string_view sonido) const;

  // The voice: looping off; an empty name stops the voice; a known one plays its clip in place of
  // the current voice clip; an unknown one plays nothing.
  void suena(std::string sonido);
  // An effect: looping of the effects source off; a known name plays its clip once, overlapping.
  void suenaEfecto(std::string sonido);
  // With `efecto`, plays the clip once on the effects source (`loop` does not apply).
  // Otherwise stops the voice, sets its looping and, if a clip is given, plays it as the voice.
  void PonClipNoStatic(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto);
};

}  // namespace mimbelu
