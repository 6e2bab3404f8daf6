// Item commands of the baby controller: what a command holds, fires, pays and records, how it
// ends, and when it is refused (busy, saturated, out of stock).
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/prefs/StoredDate.h"
#include "support/BebeFixture.h"

namespace mimbelu {
namespace {

// Items are built in each test with their fields set by a lambda, handed to the baby through
// Apply, and the result is read from the animator triggers, the held objects, cv and the
// Preferences keys made of the item's id plus "value" or "cantidad". A command leaves the baby
// busy until its routine ends or PonerEnStandby is called, so tests that use an item several times
// in a row must call PonerEnStandby in between. Time passes through Run for routines and through
// the fixture's clock for the draining of use records.
class BebeComandosTest : public BebeTest {
protected:
  // The catalogue's bottle, holding something in each hand.
  std::shared_ptr<InterfazBaseItem> Bottle() {
    return Item("bibe", Msg::TomaBiberon, [](InterfazBaseItem& i) {
      i.RutaGeometriaParaBebeAux2 = "pruebas/sostenido";
      i.satura = true;
      i.limite = 2;
      i.horaslimite = 4;
      i.felicidad = 5;
      i.salud = 2;
      i.aportaEstrellasAlUsarse = 6;
      i.PuntosDeNivel = 12;
      i.alimenta = 30;
    });
  }
};

// The starting values are fixed so that the sums are exact: stomach 20 + alimenta 30 = 50,
// happiness 50 + felicidad 5 = 55. One use from an empty record stores a count of 1.
TEST_F(BebeComandosTest, BottleIsHeldFiredPaidAndEndsAfterItsRoutine) {
  auto bibe = Bottle();
  cv->estomago = 20.0f;
  cv->felicidad = 50.0f;
  const int stars = cv->Estrellitas;
  Apply(bibe);
  EXPECT_TRUE(Busy());
  EXPECT_EQ(bebe->CurrentComandoItem, bibe);
  EXPECT_TRUE(cuerpo->IsTriggerSet("TeEstanDandoUnBibe"));
  EXPECT_TRUE(cara->IsTriggerSet("TeEstanDandoUnBibe"));
  EXPECT_EQ(Held(bebe->Aux1), 1u);
  EXPECT_EQ(Held(bebe->Aux2), 1u);
  EXPECT_FLOAT_EQ(cv->estomago, 50.0f);
  EXPECT_FLOAT_EQ(cv->felicidad, 55.0f);
  EXPECT_EQ(Preferences::GetFloat("bibevalue"), 1.0f);

  // The particles come at once, the stars half a second later.
  bebe->QuitarBiberon();  // what the bottle's animation event starts
  // The runs add up from the call to QuitarBiberon: 0.4 s is before the stars, 0.6 s after them,
  // 6.4 s still busy and 6.6 s free. Changing one run shifts every later check.
  Run(0.4);
  EXPECT_EQ(cv->Estrellitas, stars);
  Run(0.2);
  EXPECT_EQ(cv->Estrellitas, stars + 6);

  Run(5.8);  // 6.4 s after the routine started
  EXPECT_TRUE(Busy());
  EXPECT_EQ(Held(bebe->Aux1), 1u);
  Run(0.2);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(Held(bebe->Aux1), 0u);
  EXPECT_EQ(Held(bebe->Aux2), 1u) << "the bottle's routine leaves what the other hand holds";
}

TEST_F(BebeComandosTest, BusyBabyRefusesCommandsButTakesClothes) {
  auto bibe = Bottle();
  auto chupe = Item("chupe", Msg::PonteEsteChupete);
  Apply(bibe);
  // Nothing has consumed the trigger of the first use, so it is cleared by hand. Otherwise the
  // check after the second Apply could not tell a refused command from an accepted one.
  cuerpo->ResetTrigger("TeEstanDandoUnBibe");
  const float felicidad = cv->felicidad;
  Apply(bibe);
  EXPECT_FALSE(cuerpo->IsTriggerSet("TeEstanDandoUnBibe"));
  EXPECT_FLOAT_EQ(cv->felicidad, felicidad);
  EXPECT_EQ(Preferences::GetFloat("bibevalue"), 1.0f) << "no use recorded";
  // The pacifier goes through although the bottle still keeps the baby busy: a lasting bool on the
  // face and a one-time trigger on the body.
  Apply(chupe);
  EXPECT_TRUE(cara->GetBool("Chupete"));
  EXPECT_TRUE(cuerpo->IsTriggerSet("ChupeteNuevo"));
}

// limite 3 over 24 hours, used four times in a row, then eight hours after the third use.
TEST_F(BebeComandosTest, SaturationCountsDrainsAndRefuses) {
  auto toy = Item("sonajo", Msg::JuegaConEsto, [](InterfazBaseItem& i) {
    i.satura = true;
    i.limite = 3;
    i.horaslimite = 24;
    i.felicidad = 4;
    i.consumible = true;
    i.Cantidad = 10;
  });
  struct Use {
    bool saturated;
    float count;
    int stock;
  };
  // The limit itself is still allowed: the third use brings the count to 3 and plays. The fourth
  // would make 4, so it fires Saturado instead and leaves count, stock and happiness as they were.
  const Use uses[] = {{false, 1, 9}, {false, 2, 8}, {false, 3, 7}, {true, 3, 7}};
  for (size_t n = 0; n < std::size(uses); ++n) {
    SCOPED_TRACE("use " + std::to_string(n + 1));
    cuerpo->ResetTrigger("Saturado");
    cuerpo->ResetTrigger("EstasJugandoConAlgo");
    // Happiness goes back to 50 for each use, so a paid use reads 54 and a refused one 50,
    // whatever the earlier rounds did.
    const float felicidad = cv->felicidad = 50.0f;
    Apply(toy);
    EXPECT_EQ(cuerpo->IsTriggerSet("Saturado"), uses[n].saturated);
    EXPECT_EQ(cuerpo->IsTriggerSet("EstasJugandoConAlgo"), !uses[n].saturated);
    EXPECT_FLOAT_EQ(cv->felicidad, uses[n].saturated ? felicidad : felicidad + 4);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("sonajovalue"), uses[n].count);
    EXPECT_EQ(toy->Cantidad, uses[n].stock);
    EXPECT_EQ(Preferences::GetInt("sonajocantidad"), uses[n].stock);
    // Without this the next Apply would be refused because the baby is busy, and saturation would
    // not be tested.
    bebe->PonerEnStandby();
  }
  // A full limit drains over horaslimite, here 3 uses in 24 hours or one per 8 hours. The count
  // falls from 3 to 2, and the next use brings it back to 3.
  g->clock().AdvanceSeconds(8 * 3600);
  EXPECT_TRUE(bebe->DameVistoBuenoItem("sonajo"));
  Apply(toy);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("sonajovalue"), 3.0f);
}

TEST_F(BebeComandosTest, UseRecordUnknownAndFreshItems) {
  EXPECT_FALSE(bebe->DameVistoBuenoItem("no-existe"));
  EXPECT_FALSE(bebe->ConParticulas("no-existe"));
  auto once = Item("unavez", Msg::JuegaConEsto, [](InterfazBaseItem& i) { i.satura = true; i.limite = 0; });
  EXPECT_TRUE(bebe->DameVistoBuenoItem("unavez"));
  Apply(once);  // a first use is never saturated, whatever the limit
  EXPECT_TRUE(cuerpo->IsTriggerSet("EstasJugandoConAlgo"));
  auto plain = Item("simple", Msg::JuegaConEsto);
  EXPECT_FALSE(bebe->ConParticulas("simple")) << "only saturating items sparkle";
}

// The drain of a use record: a clock set back counts as no time, and an item whose horaslimite
// is not positive drains over a day. Each case: limite 2 after `usos` uses, the clock moved,
// then one more use accepted or refused.
TEST_F(BebeComandosTest, UseRecordDrainsAsTheVitalsDo) {
  // With limite 2 drained over a day, 6 hours take 0.5 off two uses, and 1.5 + 1 is over the
  // limit. After 12 hours 1 is left, and 1 + 1 just fits. A clock set back drains nothing, so one
  // use leaves room for another and two do not.
  struct Case {
    const char* name;
    int horaslimite;
    int usos;
    double horas;
    bool accepted;
  } cases[] = {
      {"clock back 4 h after one use", 4, 1, -4, true},
      {"clock back 4 h after two uses", 4, 2, -4, false},
      {"no horaslimite, at once", 0, 2, 0, false},
      {"no horaslimite, 6 h", 0, 2, 6, false},
      {"no horaslimite, 12 h", 0, 2, 12, true},
      {"negative horaslimite, 12 h", -3, 2, 12, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own id, so no use record carries over from the case before.
    const std::string id = "caso" + std::to_string(n++);
    auto item = Item(id, Msg::JuegaConEsto, [&](InterfazBaseItem& i) {
      i.satura = true;
      i.limite = 2;
      i.horaslimite = c.horaslimite;
    });
    for (int u = 0; u < c.usos; ++u) {
      Apply(item);
      bebe->PonerEnStandby();
    }
    g->clock().AdvanceSeconds(c.horas * 3600);
    EXPECT_EQ(bebe->DameVistoBuenoItem(id), c.accepted);
    const float before = Preferences::GetFloat(id + "value");
    // The increment is called directly, even when the check above said no, to show that it refuses
    // by itself and leaves the stored count alone.
    bebe->IncrementaValorItem(id);
    const float after = Preferences::GetFloat(id + "value");
    EXPECT_TRUE(std::isfinite(after));
    if (c.accepted) {
      EXPECT_LE(after, 2.0f);
    } else {
      EXPECT_EQ(after, before) << "a refused use stores nothing";
    }
    // Undoes the case's clock shift, so the next case starts from the same time.
    g->clock().AdvanceSeconds(-c.horas * 3600);
  }
}

TEST_F(BebeComandosTest, ConsumableWithoutStockIsIgnoredLikeABusyBaby) {
  const int cases[] = {0, -3};
  for (int cantidad : cases) {
    SCOPED_TRACE(cantidad);
    const std::string id = "potito" + std::to_string(cantidad);
    auto potito = Item(id, Msg::TomaPotito, [&](InterfazBaseItem& i) {
      i.satura = true;
      i.limite = 5;
      i.felicidad = 5;
      i.aportaEstrellasAlUsarse = 4;
      i.consumible = true;
      i.Cantidad = cantidad;
    });
    const float felicidad = cv->felicidad;
    const int stars = cv->Estrellitas;
    Apply(potito);
    EXPECT_FALSE(Busy());
    EXPECT_FALSE(cuerpo->IsTriggerSet("TeEstanDandoUnPotito"));
    EXPECT_FALSE(Preferences::HasKey(id)) << "no use recorded";
    EXPECT_FALSE(Preferences::HasKey(id + "cantidad")) << "no stock taken";
    EXPECT_EQ(potito->Cantidad, cantidad);
    EXPECT_FLOAT_EQ(cv->felicidad, felicidad);
    // Long enough for a late reward to show: the bottle's stars take half a second to arrive.
    Run(1.0);
    EXPECT_EQ(cv->Estrellitas, stars) << "no reward";
  }
  // The last unit is used, and the one after it is refused: the stock stops at 0.
  auto last = Item("ultimo", Msg::TomaPotito, [](InterfazBaseItem& i) {
    i.consumible = true;
    i.Cantidad = 1;
  });
  Apply(last);
  EXPECT_TRUE(Busy());
  bebe->PonerEnStandby();
  Apply(last);
  EXPECT_FALSE(Busy());
  EXPECT_EQ(last->Cantidad, 0);
  // The default of -99 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Preferences::GetInt("ultimocantidad", -99), 0);
}

TEST_F(BebeComandosTest, MockeryKeepsTheBabyFreeAndClearsItsTrigger) {
  auto burla = Item("burlatest", Msg::Burla, [](InterfazBaseItem& i) { i.felicidad = 3; });
  auto bibe = Bottle();
  Apply(burla);
  EXPECT_FALSE(Busy());
  EXPECT_TRUE(cuerpo->IsTriggerSet("Burla"));
  EXPECT_EQ(Held(bebe->Aux1), 0u) << "mockery holds nothing";
  bebe->QuitarBurla();
  Apply(bibe);  // a second item at once
  EXPECT_TRUE(Busy());
  // Nothing here starts the bottle's own routine, which would take over 6 s anyway. The standby
  // after 0.6 s therefore comes from QuitarBurla, and it also frees a baby that has since taken
  // another item.
  Run(0.6);
  EXPECT_FALSE(cuerpo->IsTriggerSet("Burla"));
  EXPECT_FALSE(cara->IsTriggerSet("Burla"));
  EXPECT_FALSE(Busy()) << "the mockery's routine sets standby";
}

// The fifth is a whole number: 7 / 5 gives 1, so happiness goes from 57 to 58 and not to 58.4.
// With limite 1 the first use already fills the record.
TEST_F(BebeComandosTest, WildPlaySaturatedPaysAFifthAndStillPlays) {
  auto loco = Item("locotest", Msg::JuegaAlocado, [](InterfazBaseItem& i) {
    i.satura = true;
    i.limite = 1;
    i.horaslimite = 24;
    i.felicidad = 7;
  });
  cv->felicidad = 50.0f;
  Apply(loco);
  EXPECT_FLOAT_EQ(cv->felicidad, 57.0f);
  bebe->PonerEnStandby();
  cuerpo->ResetTrigger("JuegaLoco");
  Apply(loco);
  EXPECT_FLOAT_EQ(cv->felicidad, 58.0f);
  EXPECT_TRUE(cuerpo->IsTriggerSet("JuegaLoco"));
  EXPECT_FALSE(cuerpo->IsTriggerSet("Saturado"));
}

TEST_F(BebeComandosTest, PlainItemsPayNoStarsAndHeldObjectsAreReplaced) {
  // satura stays off, which makes this a plain item: its 9 stars and 50 level points are set but
  // not paid, even after a full second.
  auto comida = Item("pan", Msg::CometeEsto, [](InterfazBaseItem& i) {
    i.felicidad = 2;
    i.aportaEstrellasAlUsarse = 9;
    i.PuntosDeNivel = 50;
  });
  const int stars = cv->Estrellitas;
  const float nivel = cv->PorcentajeLevel;
  Apply(comida);
  EXPECT_TRUE(cuerpo->IsTriggerSet("Comer"));
  Run(1.0);
  EXPECT_EQ(cv->Estrellitas, stars);
  EXPECT_FLOAT_EQ(cv->PorcentajeLevel, nivel);
  bebe->PonerEnStandby();
  Frames(1);
  EXPECT_EQ(Held(bebe->Aux1), 0u) << "the standby rule clears the hands";
  Apply(comida);
  Apply(comida);  // busy: ignored
  Frames(1);
  EXPECT_EQ(Held(bebe->Aux1), 1u);
}

// The custom animation wraps the installed controller once; a second use replaces the slot.
TEST_F(BebeComandosTest, CustomAnimationWrapsTheControllerOnce) {
  auto original = AnimatorController::FromText(
      R"({"parameters": [{"name": "PlayCustom", "type": "trigger"}],
          "layers": [{"name": "Base", "states": [{"name": "Quieto"},
                      {"name": "Propia", "slot": "customanimation",
                       "clip": {"name": "customanimation", "length": 1}}]}]})",
      "pruebas/controlador");
  ASSERT_TRUE(original);
  // Only the body gets this controller, and it is kept in a variable so that the wrapper's base
  // can be compared with it after two uses.
  cuerpo->SetController(original);
  if (!Resources::HasGenerator("pruebas/clip"))
    Resources::RegisterGenerator("pruebas/clip", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
      auto clip = std::make_shared<AnimationClip>();
      clip->name = "original";
      // The length comes from the query part of the path, so each clip can be told apart later by
      // its length alone: 2 and 3 for the body, 5 for the face.
      clip->length = a.Float("length", 1);
      return clip;
    });
  auto baile = Item("baile", Msg::PlayAnimation, [](InterfazBaseItem& i) {
    i.AnimacionParaBebeCuerpo = "pruebas/clip?length=2";
    i.AnimacionParaBebeCara = "pruebas/clip?length=5";
  });
  auto canto = Item("canto", Msg::PlayAnimation, [](InterfazBaseItem& i) { i.AnimacionParaBebeCuerpo = "pruebas/clip?length=3"; });
  Apply(baile);
  EXPECT_TRUE(cuerpo->IsTriggerSet("PlayCustom"));
  EXPECT_TRUE(cara->IsTriggerSet("PlayCustom"));
  EXPECT_EQ(Held(bebe->Aux1), 1u);
  bebe->PonerEnStandby();
  Apply(canto);
  auto ov = std::dynamic_pointer_cast<AnimatorOverrideController>(cuerpo->controller());
  ASSERT_TRUE(ov);
  EXPECT_EQ(ov->name, "newname");
  EXPECT_EQ(ov->runtimeAnimatorController(), original) << "one override, not an override of an override";
  auto clip = ov->GetClip("customanimation");
  ASSERT_TRUE(clip);
  // The generator names its clip "original", yet the slot holds one named after the slot itself,
  // so the name is changed on the way in.
  EXPECT_EQ(clip->name, "customanimation");
  EXPECT_FLOAT_EQ(clip->length, 3.0f);
  auto caraOv = std::dynamic_pointer_cast<AnimatorOverrideController>(cara->controller());
  ASSERT_TRUE(caraOv);
  // The second item names no clip for the face, so the face keeps the 5 s clip of the first one
  // while the body has moved on to 3 s.
  EXPECT_FLOAT_EQ(caraOv->GetClip("customanimation")->length, 5.0f);
}

}  // namespace
}  // namespace mimbelu
