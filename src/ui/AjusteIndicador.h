#pragma once
// AjusteIndicador: the "On" / "Off" caption of a settings toggle (music or all sound), in the
// current language, and the colour of its button. It follows the settings manager every frame,
// so it shows what a toggle did whoever pressed it (a control, the runner, a test):
//   {"type": "Text"}, {"type": "AjusteIndicador", "ajuste": "musica", "fondo": "Panel/Boton",
//    "colorEncendido": [0.4, 0.8, 0.6, 1], "colorApagado": [0.9, 0.4, 0.4, 1]}
// Without a settings manager both read as on, the state every run starts in. A language button
// shows whether its language is the current one, by colour only (its caption stays):
//   {"type": "AjusteIndicador", "ajuste": "idioma", "idioma": 7, "fondo": "Panel/IdiomaES"}
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace mimbelu {

class Graphic;
class Text;

class AjusteIndicador : public Component {
  MIMBELU_COMPONENT(AjusteIndicador, Component)

  std::string ajuste = "musica";  // "musica", "efectos" or "idioma"
  int idioma = 0;                 // for "idioma": the language identifier of the button
  Ref<Graphic> fondo;             // the button's background, coloured by the state (optional)
  Color colorEncendido{0.42f, 0.80f, 0.60f, 1.0f};
  Color colorApagado{0.95f, 0.43f, 0.40f, 1.0f};

  // The toggle's state now.
  bool Encendido() const;

  void Awake() override;
  void Update() override;

private:
  Ref<Text> texto_;
};

}  // namespace mimbelu
