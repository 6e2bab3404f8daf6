// Dressing by slot and dressing again from the store.
#include <string>
#include <vector>

#include "WardrobeFixture.h"

namespace mimbelu {
namespace {

using WardrobeSlots = WardrobeTest;

// One item can dress several slots. Each key stores the item's id, "pijama", and not the
// geometry's name such as "pijama_camiseta", so restoring starts again from the item.
TEST_F(WardrobeSlots, AGarmentItemPutsOnEachOfItsGeometriesAndStoresEachKey) {
  Build();
  cm->PontePrendas(item("pijama"));
  EXPECT_EQ(Worn(cm->CurrentCamisetaAtt), "pijama_camiseta");
  EXPECT_EQ(Worn(cm->CurrentPantalonesAtt), "pijama_pantalon");
  EXPECT_EQ(Worn(cm->CurrentCalzadoAtt), "pijama_patucos");
  for (const char* key : {"camiseta", "pantalon", "calzado"}) EXPECT_EQ(Preferences::GetString(key), "pijama") << key;
}

TEST_F(WardrobeSlots, ANewShirtReplacesTheOldOneAndLeavesTheOtherSlots) {
  Build();
  cm->PontePrendas(item("pijama"));
  // This second Ref goes on watching the old top after the slot has been given the new shirt; it
  // turns empty once that object is destroyed.
  Ref<GameObject> pijamaTop = cm->CurrentCamisetaAtt;
  cm->PontePrendas(item("camisetarayas"));
  // Destruction needs a frame to take effect before the old Ref can be checked.
  scene->Frame(0.02f);
  EXPECT_EQ(Worn(cm->CurrentCamisetaAtt), "rayas");
  EXPECT_EQ(Worn(cm->CurrentPantalonesAtt), "pijama_pantalon");
  EXPECT_FALSE(pijamaTop) << "the pijama top is destroyed";
  EXPECT_EQ(Preferences::GetString("camiseta"), "camisetarayas");
  EXPECT_EQ(Preferences::GetString("pantalon"), "pijama");
}

// The pijama is remembered for trousers and footwear, the striped shirt for the shirt: dressing
// again puts each slot's own garment on and rewrites no other slot's key.
TEST_F(WardrobeSlots, RestoringASlotPutsOnOnlyThatSlotsGarment) {
  Build();
  cm->PontePrendas(item("pijama"));
  cm->PontePrendas(item("camisetarayas"));
  Build();  // a restart
  // Putting on the whole pijama for the trousers key would replace the striped top and write
  // "pijama" into "camiseta"; the checks on both the worn name and the key would catch it.
  cm->VolverAVestirBebe();
  EXPECT_EQ(Worn(cm->CurrentCamisetaAtt), "rayas");
  EXPECT_EQ(Worn(cm->CurrentPantalonesAtt), "pijama_pantalon");
  EXPECT_EQ(Worn(cm->CurrentCalzadoAtt), "pijama_patucos");
  EXPECT_EQ(Preferences::GetString("camiseta"), "camisetarayas");
  EXPECT_EQ(Preferences::GetString("pantalon"), "pijama");
  EXPECT_EQ(Preferences::GetString("calzado"), "pijama");
  // Restoring twice changes nothing either.
  cm->VolverAVestirBebe();
  EXPECT_EQ(Worn(cm->CurrentCamisetaAtt), "rayas");
  EXPECT_EQ(Preferences::GetString("camiseta"), "camisetarayas");
}

TEST_F(WardrobeSlots, EachSlotKeyRestoresOnlyItsSlot) {
  // The last three fields are the names expected in the slots; a blank one means that the slot
  // must stay bare.
  struct Case { const char* key; std::string camiseta, pantalon, calzado; };
  const std::vector<Case> cases = {
      {"camiseta", "pijama_camiseta", "", ""},
      {"pantalon", "", "pijama_pantalon", ""},
      {"calzado", "", "", "pijama_patucos"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Preferences::ResetInMemory();
    // The pijama could fill three slots, but a single key is stored, so anything worn in the other
    // two came from ignoring the slot.
    Preferences::SetString(c.key, "pijama");
    Build();
    cm->vestir();
    EXPECT_EQ(Worn(cm->CurrentCamisetaAtt), c.camiseta);
    EXPECT_EQ(Worn(cm->CurrentPantalonesAtt), c.pantalon);
    EXPECT_EQ(Worn(cm->CurrentCalzadoAtt), c.calzado);
    // The loop also proves that restoring writes no new keys: HasKey must be true for the row's
    // own key and false for the other two. One side is made a std::string because comparing two
    // char pointers would compare addresses.
    for (const char* key : {"camiseta", "pantalon", "calzado"})
      EXPECT_EQ(Preferences::HasKey(key), std::string(key) == c.key) << key;
  }
}

TEST_F(WardrobeSlots, RemovingAGarmentForgetsItsKeyAndTheOthersStay) {
  Build();
  cm->PontePrendas(item("pijama"));
  cm->QuitarCamiseta();
  cm->QuitarZapatillas();
  EXPECT_FALSE(cm->CurrentCamisetaAtt);
  EXPECT_FALSE(cm->CurrentCalzadoAtt);
  EXPECT_FALSE(Preferences::HasKey("camiseta"));
  EXPECT_FALSE(Preferences::HasKey("calzado"));
  EXPECT_EQ(Preferences::GetString("pantalon"), "pijama");
  // After a restart the removed shirt has no key to come back from, while the trousers, which were
  // not touched, return.
  Build();
  cm->VolverAVestirBebe();
  EXPECT_FALSE(cm->CurrentCamisetaAtt);
  EXPECT_EQ(Worn(cm->CurrentPantalonesAtt), "pijama_pantalon");
}

TEST_F(WardrobeSlots, AMissingTemplateSkipsOnlyThatGarmentAndAnUnknownIdIsSkipped) {
  Build();
  cm->PontePrendas(item("camisetarayas"));
  cm->PontePrendas(item("roto"));
  EXPECT_EQ(Worn(cm->CurrentCamisetaAtt), "rayas");
  EXPECT_EQ(Preferences::GetString("camiseta"), "camisetarayas");

  // An id that the catalogue does not know is written straight into the store. The shirt must
  // still be restored, so one bad key may not end the dressing of the other slots.
  Preferences::SetString("pantalon", "ya_no_existe");
  Build();
  cm->VolverAVestirBebe();
  EXPECT_EQ(Worn(cm->CurrentCamisetaAtt), "rayas");
  EXPECT_FALSE(cm->CurrentPantalonesAtt);
}

// Room states switch the garments' active flag and keep the objects, which is why the slots can
// still be dereferenced after each call.
TEST_F(WardrobeSlots, RoomDressingStatesShowAndHideTheGarments) {
  Build();
  cm->PontePrendas(item("pijama"));
  cm->ConPanial();
  EXPECT_FALSE(cm->CurrentCamisetaAtt->activeSelf());
  EXPECT_FALSE(cm->CurrentPantalonesAtt->activeSelf());
  EXPECT_TRUE(cm->CurrentCalzadoAtt->activeSelf()) << "the diaper-only room leaves the footwear on";
  cm->SinPanial();
  EXPECT_TRUE(cm->CurrentCamisetaAtt->activeSelf());
  EXPECT_TRUE(cm->CurrentPantalonesAtt->activeSelf());
  // Going bare hides the footwear too, which ConPanial had left visible.
  cm->DesnudarBebe();
  EXPECT_FALSE(cm->CurrentCalzadoAtt->activeSelf());
  EXPECT_EQ(Preferences::GetString("camiseta"), "pijama") << "undressing for a room forgets nothing";
}

}  // namespace
}  // namespace mimbelu

namespace mimbelu {
namespace {

TEST_F(WardrobeSlots, TheCensorCoversABareBottomOnly) {
  // Untouched means that the row makes no claim about the diaper mesh, so its check is skipped
  // further down.
  enum Diaper { Hidden, Shown, Untouched };
  struct Case { const char* items; bool censor; Diaper diaper; };
  const std::vector<Case> cases = {
      {"camisetarayas", true, Hidden},                     // shirt only
      {"pantalonvaquero", false, Untouched},               // trousers only
      {"camisetarayas pantalonvaquero", false, Untouched}, // both
      {"", false, Shown},                                  // neither: diaper only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    Preferences::ResetInMemory();
    Build();
    std::string ids = c.items;
    // Splits the ids at spaces. For "camisetarayas pantalonvaquero" the space is at 13, so the
    // first id is characters 0 to 12 and the next search starts at 14; it finds no space, takes
    // the rest and sets at to npos, which ends the loop. An empty list never enters it, so no
    // blank id is looked up.
    for (size_t at = 0; !ids.empty() && at != std::string::npos;) {
      const size_t end = ids.find(' ', at);
      cm->PontePrendas(item(ids.substr(at, end == std::string::npos ? end : end - at)));
      at = end == std::string::npos ? end : end + 1;
    }
    panial->mesh2Att->SetActive(false);
    panial->mesh2Att->SetActive(c.diaper != Shown);  // so that both ways show a change
    cm->ConCamisetaOPantalon();
    EXPECT_EQ(censura->enabled(), c.censor);
    if (c.diaper != Untouched) {
      EXPECT_EQ(panial->mesh2Att->activeSelf(), c.diaper == Shown);
    }
  }
}

}  // namespace
}  // namespace mimbelu

namespace mimbelu {
namespace {

// What a restart puts on by itself, room by room.
TEST_F(WardrobeSlots, ARestartDressesTheBabyForTheRoomItStartsIn) {
  // The first three flags describe the room; the other five say what the baby must be wearing
  // after the start.
  struct Case {
    const char* name;
    bool panial, desnudo, sinChupete;
    bool shirt, glasses, hat, dummy, dummyShown;
  };
  // The dummy has two ways of being absent: diaper-only and undressed rooms do not put it on,
  // while the "no dummy" room puts it on and hides it. Hence the separate dummyShown column.
  const std::vector<Case> cases = {
      {"normal", false, false, false, true, true, true, true, true},
      {"diaper only", true, false, false, false, true, true, false, false},
      {"undressed", false, true, false, false, false, true, false, false},
      {"no dummy", false, false, true, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::ResetInMemory();
    Build();
    cm->PontePrendas(item("camisetarayas"));
    cm->PonEnCabeza(item("gorro"));
    cm->PonEnOjos(item("gafas"));
    cm->PonChupete(item("chupete"));
    auto room = std::make_shared<EscenarioBaseItem>();
    room->panial = c.panial;
    room->Desnudo = c.desnudo;
    room->SinChupete = c.sinChupete;
    // The room is handed to Build, and no dressing method is called afterwards: what is checked
    // below was put on by the start itself.
    Build({}, room);
    EXPECT_EQ(Worn(cm->CurrentCamisetaAtt), c.shirt ? "rayas" : "");
    EXPECT_EQ(static_cast<bool>(cm->CurrentPuestoEnOjosAtt), c.glasses);
    EXPECT_EQ(static_cast<bool>(cm->CurrentPuestoEnCabezaAtt), c.hat);
    // Fatal on a mismatch, because the block below dereferences the dummy when the row expects
    // one.
    ASSERT_EQ(static_cast<bool>(cm->CurrentChupeteAtt), c.dummy);
    if (c.dummy) {
      EXPECT_EQ(cm->CurrentChupeteAtt->activeSelf(), c.dummyShown);
    }
    for (const char* key : {"camiseta", "puestoencabeza", "puestoenojos", "puestoenchupete"})
      EXPECT_TRUE(Preferences::HasKey(key)) << key << ": no room forgets what was worn";
  }
}

}  // namespace
}  // namespace mimbelu

namespace mimbelu {
namespace {

TEST_F(WardrobeSlots, TheDiaperPrintIsACopyAndComesBackOutsideDiaperOnlyRooms) {
  Build();
  cm->ponpanial(item("panialestrellas"));
  ASSERT_NE(panial->Tex, nullptr);
  EXPECT_NE(panial->Tex, Resources::Load<Texture>("test/estampado")) << "the shared texture stays untouched";
  EXPECT_EQ(panial->Tex->width(), 4);
  EXPECT_EQ(panial->nuevoTile, glm::vec2(2, 3));

  // The test writes this key itself, so the restore is checked without relying on ponpanial to
  // store it.
  Preferences::SetString("texturapanial", "panialestrellas");
  Build();
  EXPECT_NE(panial->Tex, nullptr) << "a normal room prints the remembered diaper";
  auto room = std::make_shared<EscenarioBaseItem>();
  room->panial = true;
  Build({}, room);
  EXPECT_EQ(panial->Tex, nullptr) << "a diaper-only room keeps the authored print";
}

}  // namespace
}  // namespace mimbelu

namespace mimbelu {
namespace {

// Trousers show the body by their flags, but the shirt worn before them still covers it.
TEST_F(WardrobeSlots, AGarmentUncoversOnlyThePartsItsOwnGeometriesCovered) {
  // The values are indexes into parteTransparente, so they must keep step with the order of the
  // parts there.
  enum Parte { Brazos = 1, Cuerpo = 3, Piernas = 4, Cadera = 5 };
  // Reads vitals through this at each call, so after a Build it sees the new baby's flags.
  auto hidden = [this](Parte p) { return vitals->parteTransparente[p]; };
  Build();
  cm->PontePrendas(item("camisetarayas"));
  EXPECT_FALSE(hidden(Brazos)) << "short sleeves";
  EXPECT_TRUE(hidden(Cuerpo));
  cm->PontePrendas(item("pantalonvaquero"));
  // The first pass checks the flags as set by putting the clothes on. The Build at its end makes
  // the second pass check flags worked out again from the stored keys.
  for (int restart = 0; restart < 2; ++restart) {
    SCOPED_TRACE(restart ? "after a restart" : "put on");
    EXPECT_FALSE(hidden(Brazos));
    EXPECT_TRUE(hidden(Cuerpo));
    EXPECT_TRUE(hidden(Piernas));
    EXPECT_TRUE(hidden(Cadera));
    Build();
  }
  // The garments removed here were put on by a restart, so the restore must also have noted which
  // parts each one covers, or these flags would stay set.
  cm->QuitarCamiseta();
  cm->QuitarPantalones();
  for (Parte p : {Brazos, Cuerpo, Piernas, Cadera}) EXPECT_FALSE(hidden(p)) << p;
}

}  // namespace
}  // namespace mimbelu
