/*
 * Forwards animation events to the object tagged "Bebe" by sending it a message with the event's
 * own name. Each handler hands its name to Relay, which holds the one lookup, the warning and the
 * send. The reflection table is what lets a clip call the handlers by text, so an event added here
 * needs a handler, an entry in that table and a method of the same name on the receiving object.
 */
#include "baby/Eventos.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

MIMBELU_REFLECT(Eventos) {
  r.Field("UserManagerAtt", &Eventos::UserManagerAtt);
  r.Field("BebeAtt", &Eventos::BebeAtt);
  r.Method("QuitarBiberon", &Eventos::QuitarBiberon);
  r.Method("QuitarJuguetes", &Eventos::QuitarJuguetes);
  r.Method("QuitaPotito", &Eventos::QuitaPotito);
  r.Method("QuitaComer", &Eventos::QuitaComer);
  r.Method("QuitaTomateEstaMedicina", &Eventos::QuitaTomateEstaMedicina);
  r.Method("QuitaJuegaAlocado", &Eventos::QuitaJuegaAlocado);
  r.Method("QuitarSusto", &Eventos::QuitarSusto);
  r.Method("QuitarBurla", &Eventos::QuitarBurla);
  r.Method("DestruirAux1", &Eventos::DestruirAux1);
  r.Method("DestruirAux2", &Eventos::DestruirAux2);
  r.Method("BorrarAux", &Eventos::BorrarAux);
  r.Method("EjecutaRopaNueva", &Eventos::EjecutaRopaNueva);
  r.Method("cambiaaejecutando", &Eventos::cambiaaejecutando);
  r.Method("PonerEnStandby", &Eventos::PonerEnStandby);
}

void Eventos::Awake() {
  if (!UserManagerAtt) UserManagerAtt = scene().FindWithTag("UserManager");
  // A miss here is not final, because Relay repeats the search at each event for as long as the
  // reference is empty.
  if (!BebeAtt) BebeAtt = scene().FindWithTag("Bebe");
}

void Eventos::Relay(std::string_view method) {
  // The baby may be created after the relay (another prefab, a restart): look again.
  if (!BebeAtt) BebeAtt = scene().FindWithTag("Bebe");
  // Without a baby the event is dropped, not kept for later; the warning names it so the clip that
  // sent it can be traced.
  if (!BebeAtt) {
    Log::Warning(fmt::format("Eventos: no object tagged \"Bebe\" for {}", method), this);
    return;
  }
  BebeAtt->SendMessage(method, Value{}, /*requireReceiver=*/true);
}

void Eventos::QuitarBiberon() { Relay("QuitarBiberon"); }
void Eventos::QuitarJuguetes() { Relay("QuitarJuguetes"); }
void Eventos::QuitaPotito() { Relay("QuitaPotito"); }
void Eventos::QuitaComer() { Relay("QuitaComer"); }
void Eventos::QuitaTomateEstaMedicina() { Relay("QuitaTomateEstaMedicina"); }
void Eventos::QuitaJuegaAlocado() { Relay("QuitaJuegaAlocado"); }
void Eventos::QuitarSusto() { Relay("QuitarSusto"); }
void Eventos::QuitarBurla() { Relay("QuitarBurla"); }
void Eventos::DestruirAux1() { Relay("DestruirAux1"); }
void Eventos::DestruirAux2() { Relay("DestruirAux2"); }
void Eventos::BorrarAux() { Relay("BorrarAux"); }
void Eventos::EjecutaRopaNueva() { Relay("EjecutaRopaNueva"); }
void Eventos::cambiaaejecutando() { Relay("cambiaaejecutando"); }
void Eventos::PonerEnStandby() { Relay("PonerEnStandby"); }

}  // namespace mimbelu
