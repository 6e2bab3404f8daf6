// The relay on the baby's geometry: a by-name call from an animation event reaches the baby
// controller's object under the same name, the baby found by tag even when it comes later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baby/Eventos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

// Stands in for the baby controller: records each operation called on it.
class RelayedBebe : public Component {
  MIMBELU_COMPONENT(RelayedBebe, Component)
  std::vector<std::string> calls;
// The # operator turns the method's own name into the recorded string, so a call logged under the
// wrong name cannot come from a typing slip here.
#define RELAYED_OP(name) \
  void name() { calls.push_back(#name); }
  RELAYED_OP(QuitarBiberon)
  RELAYED_OP(QuitarJuguetes)
  RELAYED_OP(QuitaPotito)
  RELAYED_OP(QuitaComer)
  RELAYED_OP(QuitaTomateEstaMedicina)
  RELAYED_OP(QuitaJuegaAlocado)
  RELAYED_OP(QuitarSusto)
  RELAYED_OP(QuitarBurla)
  RELAYED_OP(DestruirAux1)
  RELAYED_OP(DestruirAux2)
  RELAYED_OP(BorrarAux)
  RELAYED_OP(EjecutaRopaNueva)
  RELAYED_OP(cambiaaejecutando)
  RELAYED_OP(PonerEnStandby)
#undef RELAYED_OP
};

// SendMessage finds a method by its registered string, so each operation declared above needs a
// line here, with string and pointer naming the same method.
MIMBELU_REFLECT(RelayedBebe) {
  r.Method("QuitarBiberon", &RelayedBebe::QuitarBiberon);
  r.Method("QuitarJuguetes", &RelayedBebe::QuitarJuguetes);
  r.Method("QuitaPotito", &RelayedBebe::QuitaPotito);
  r.Method("QuitaComer", &RelayedBebe::QuitaComer);
  r.Method("QuitaTomateEstaMedicina", &RelayedBebe::QuitaTomateEstaMedicina);
  r.Method("QuitaJuegaAlocado", &RelayedBebe::QuitaJuegaAlocado);
  r.Method("QuitarSusto", &RelayedBebe::QuitarSusto);
  r.Method("QuitarBurla", &RelayedBebe::QuitarBurla);
  r.Method("DestruirAux1", &RelayedBebe::DestruirAux1);
  r.Method("DestruirAux2", &RelayedBebe::DestruirAux2);
  r.Method("BorrarAux", &RelayedBebe::BorrarAux);
  r.Method("EjecutaRopaNueva", &RelayedBebe::EjecutaRopaNueva);
  r.Method("cambiaaejecutando", &RelayedBebe::cambiaaejecutando);
  r.Method("PonerEnStandby", &RelayedBebe::PonerEnStandby);
}

namespace {

// The fourteen names must match the registrations above. An operation missing from this list is
// simply never tested.
const char* const kRelayed[] = {"QuitarBiberon", "QuitarJuguetes", "QuitaPotito", "QuitaComer",
                                "QuitaTomateEstaMedicina", "QuitaJuegaAlocado", "QuitarSusto", "QuitarBurla",
                                "DestruirAux1", "DestruirAux2", "BorrarAux", "EjecutaRopaNueva",
                                "cambiaaejecutando", "PonerEnStandby"};

// Each test picks the order in which baby and relay are created, because that order decides when
// the relay can find its target. Both pointers stay null until the matching Make method has run.
class EventosTest : public ::testing::Test {
protected:
  GameObject& MakeBebe() {
    GameObject& go = scene.CreateObject("Bebe");
    // The tag, not the object's name, is what the relay searches for.
    go.tag = "Bebe";
    bebe = go.AddComponent<RelayedBebe>();
    return go;
  }
  GameObject& MakeGeometria() {
    GameObject& go = scene.CreateObject("BebeGeometria");
    go.tag = "BebeGeometria";
    eventos = go.AddComponent<Eventos>();
    return go;
  }
  Scene scene;
  RelayedBebe* bebe = nullptr;
  Eventos* eventos = nullptr;
};

TEST_F(EventosTest, EveryByNameCallReachesTheBabyUnderItsName) {
  MakeBebe();
  GameObject& geo = MakeGeometria();
  // With the baby created first, the relay already holds its reference before any call arrives.
  ASSERT_TRUE(eventos->BebeAtt);
  for (const char* name : kRelayed) {
    // Clearing first lets the comparison demand exactly one call per name, so a doubled or
    // misdirected relay fails too.
    bebe->calls.clear();
    geo.SendMessage(name, Value{}, /*requireReceiver=*/true);
    EXPECT_EQ(bebe->calls, std::vector<std::string>{name});
  }
}

TEST_F(EventosTest, ABabyCreatedAfterTheRelayIsFoundWhenACallComes) {
  GameObject& geo = MakeGeometria();
  {
    // The inner block ends the capture before the baby exists, keeping the failed call apart from
    // the one that must succeed.
    Log::Capture log;
    geo.SendMessage("QuitarBiberon");
    EXPECT_TRUE(log.Contains("no object tagged \"Bebe\"")) << "a call with no baby is reported, not lost silently";
  }
  MakeBebe();
  geo.SendMessage("QuitarBurla");
  // Only QuitarBurla is recorded: the earlier QuitarBiberon was dropped, not queued for the baby's
  // arrival.
  EXPECT_EQ(bebe->calls, std::vector<std::string>{"QuitarBurla"});
}

TEST_F(EventosTest, ABabyWithoutTheOperationIsAnErrorInTheLog) {
  // Built by hand instead of with MakeBebe, so the tag is found but no component there offers the
  // operation.
  GameObject& b = scene.CreateObject("Bebe");
  b.tag = "Bebe";
  GameObject& geo = MakeGeometria();
  Log::Capture log;
  geo.SendMessage("QuitaComer");
  // Exactly one error is allowed, and it must name the operation that found no receiver.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("QuitaComer"));
}

}  // namespace
}  // namespace mimbelu
