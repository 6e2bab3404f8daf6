#pragma once
// Eventos: the relay that lets the baby's body animations reach the baby controller. The body
// Animator sits on "BebeGeometria" while `Bebe` is on "Bebe", so an animation event that names
// a controller operation lands here and is passed on by the same name.
//   {"time": 0, "function": "QuitarBiberon"}   // in a clip of the body controller
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Eventos : public Component {
  MIMBELU_COMPONENT(Eventos, Component)

  // Found by tag when the relay is created ("UserManager", "Bebe") unless authored.
  Ref<GameObject> UserManagerAtt;
  Ref<GameObject> BebeAtt;

  void Awake() override;

  void QuitarBiberon();
  void QuitarJuguetes();
  void QuitaPotito();
  void QuitaComer();
  void QuitaTomateEstaMedicina();
  void QuitaJuegaAlocado();
  void QuitarSusto();
  void QuitarBurla();
  void DestruirAux1();
  void DestruirAux2();
  void BorrarAux();
  void EjecutaRopaNueva();
  void cambiaaejecutando();
  void PonerEnStandby();

private:
  void Relay(std::string_view method);
};

}  // namespace mimbelu
