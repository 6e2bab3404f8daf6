// The baby controller itself: the standby rule by room, and a second controller in the scene.
#include <gtest/gtest.h>

#include "catalogue/EscenarioBaseItem.h"
#include "support/BebeFixture.h"

namespace mimbelu {
namespace {

using BebeControladorTest = BebeTest;
using Pos = EscenarioBaseItem::Posicion;

// Drives the real baby controller through its fixture and checks the state it settles in. The
// first test ends a running command under different rooms, the second calls operations by their
// string names, and the last wakes two controllers in one bare scene. The room in
// EscenarioDeDestino decides which Estado and SubEstado follow PonerEnStandby.
TEST_F(BebeControladorTest, StandbyRuleByRoom) {
  const struct {
    const char* name;
    bool room;
    int posicion;
    Bebe::state estado;
    Bebe::Substate subestado;
  } cases[] = {
      {"before the first placement", false, 0, Bebe::state::standby, Bebe::Substate::none},
      {"lying", true, static_cast<int>(Pos::Tumbado), Bebe::state::standby, Bebe::Substate::none},
      {"standing", true, static_cast<int>(Pos::DePie), Bebe::state::standby, Bebe::Substate::none},
      {"crawling", true, static_cast<int>(Pos::Gateando), Bebe::state::standby, Bebe::Substate::pululando},
      {"a pose out of range", true, 9, Bebe::state::ejecutando, Bebe::Substate::moviendo},
  };
  auto bibe = Item("bibe", Msg::TomaBiberon, [](InterfazBaseItem& i) { i.RutaGeometriaParaBebeAux2 = "pruebas/sostenido"; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.room) {
      bebe->EscenarioDeDestino = std::make_shared<EscenarioBaseItem>();
      bebe->EscenarioDeDestino->posicion = static_cast<Pos>(c.posicion);
    } else {
      bebe->EscenarioDeDestino.reset();
    }
    bebe->Estado = Bebe::state::standby;
    Apply(bibe);
    // Preset to a value that standby must overwrite, so none or pululando afterwards proves a
    // write. With pose 9 no case matches, and ejecutando with moviendo survive.
    bebe->SubEstado = Bebe::Substate::moviendo;
    Frames(1);
    // Guards the later zero: without something held first, an empty Aux1 would prove nothing.
    ASSERT_EQ(Held(bebe->Aux1), 1u);
    bebe->PonerEnStandby();
    Frames(1);
    // Both hands are emptied in every row, even when the pose is out of range and the state stays
    // put.
    EXPECT_EQ(Held(bebe->Aux1), 0u);
    EXPECT_EQ(Held(bebe->Aux2), 0u);
    EXPECT_EQ(bebe->Estado, c.estado);
    EXPECT_EQ(bebe->SubEstado, c.subestado);
  }
}

TEST_F(BebeControladorTest, ByNameEntryPointsReachTheController) {
  auto bibe = Item("bibe", Msg::TomaBiberon);
  // The item id travels as a string in the Value, and the final true demands a receiver, so a lost
  // registration cannot pass unnoticed.
  bebe->gameObject().SendMessage("EjecutaOnClickItemID", Value(std::string("bibe")), true);
  EXPECT_TRUE(Busy());
  bebe->gameObject().SendMessage("BorrarAux", Value{}, true);
  EXPECT_FALSE(Busy());
  // Makes the baby busy without any item, giving QuitarSusto something to end.
  bebe->gameObject().SendMessage("cambiaaejecutando", Value{}, true);
  EXPECT_TRUE(Busy());
  bebe->gameObject().SendMessage("QuitarSusto", Value{}, true);
  Run(0.6);
  EXPECT_FALSE(Busy());
  Bebe::EjecutaOnClickItemStatic("no-existe");  // ignored
  EXPECT_FALSE(Busy());
}

// A second controller removes its own object while the scene starts; the first stays.
TEST(BebeSegundoTest, ASecondControllerRemovesItselfWithoutHarm) {
  Scene scene;
  scene.MakeActive();
  GameObject& root = scene.CreateObject("raiz");
  GameObject& primero = scene.CreateObject("Bebe", &root.transform());
  GameObject& segundo = scene.CreateObject("Bebe otro", &root.transform());
  primero.AddComponentDeferred(std::make_unique<Bebe>());
  segundo.AddComponentDeferred(std::make_unique<Bebe>());
  // The Ref turns false once the object is destroyed, whereas the plain reference segundo must not
  // be used after that.
  Ref<GameObject> otro(&segundo);
  scene.AwakeTree(root);
  scene.Frame(0.02f);
  scene.Frame(0.02f);
  ASSERT_NE(Bebe::instance, nullptr);
  EXPECT_EQ(&Bebe::instance->gameObject(), &primero);
  EXPECT_FALSE(otro) << "the second controller's object is gone";
  // Removing the duplicate must leave the shared flag set, since the first controller is still
  // alive.
  EXPECT_TRUE(Bebe::creado);
}

}  // namespace
}  // namespace mimbelu
