#pragma once
// ControDeSonidos: the baby's voice and body sounds, on the object tagged "BebeGeometria"
// (next to the vitals). Animation states play clips through it:
//   ControlVariables::PonClip(clip, /*loop=*/true, /*efecto=*/false);   // forwards here
// `bebe` is the voice source, `efectos` the effects source. The named sounds come with the
// sound subsystem.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class AudioClip;
class AudioSource;

class ControDeSonidos : public Component {
  MIMBELU_COMPONENT(ControDeSonidos, Component)

  Ref<AudioSource> bebe;
  Ref<AudioSource> efectos;

  // With `efecto`, plays the clip once on the effects source (`loop` does not apply).
  // Otherwise stops the voice, sets its looping and, if a clip is given, plays it as the voice.
  void PonClipNoStatic(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto);
};

}  // namespace mimbelu
