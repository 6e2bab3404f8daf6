#pragma once
// AjusteIndicador: the "On" / "Off" caption of a settings toggle (music or all sound), in the
// current language. It follows the settings manager every frame, so it shows what a toggle
// did whoever pressed it (a control, the runner, a test):
//   {"type": "Text"}, {"type": "AjusteIndicador", "ajuste": "musica"}     // or "efectos"
// Without a settings manager both read as on, the state every run starts in.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Text;

class AjusteIndicador : public Component {
  MIMBELU_COMPONENT(AjusteIndicador, Component)

  std::string ajuste = "musica";  // "musica" or "efectos"

  // The toggle's state now.
  bool Encendido() const;

  void Awake() override;
  void Update() override;

private:
  Ref<Text> texto_;
};

}  // namespace mimbelu
