/*
 * Checks how catalogue JSON becomes item and room records, and how mistakes in it are reported
 * while loading goes on. Inline texts go through ParseCatalogueText, whose result holds the
 * records beside a list of errors, so a test can compare what was kept with what was complained
 * about. Other tests cover the rule that a record's saved keys may not clash with fixed ones, and
 * the text form of a single field. The ShippedCatalogue tests load the game's own catalogue and
 * hold it to rules about coverage, star payments and resource folders.
 */
#include <gtest/gtest.h>

#include <set>
#include <nlohmann/json.hpp>

#include "catalogue/CatalogueFile.h"

namespace mimbelu {
namespace {

using Item = InterfazBaseItem;

// Returns the first error that matches both id and field, or nullptr. The pointer leads into
// c.errors, so it must not outlive the catalogue.
const AuthoringError* FindError(const Catalogue& c, const std::string& id, const std::string& field) {
  for (const auto& e : c.errors)
    if (e.recordId == id && e.field == field) return &e;
  return nullptr;
}

TEST(CatalogueFile, ReadsFieldsByNameWithEnumNumbersOrNames) {
  // One enum is given by number and the other by name, and both must load. The colour has three
  // parts, so its alpha becomes 1. The room's presenteIZ is a bare list here; an object wrapping
  // the list is accepted as well.
  const Catalogue c = ParseCatalogueText(R"({
    "items": [{"id": "biberon", "MsgBebe": 4, "MsgUser": "ModoLimpiar", "alimenta": 30, "satura": true,
               "limite": 2, "horaslimite": 24, "colorOjos": [0.1, 0.2, 0.3], "TileXParaElPanial": 4}],
    "rooms": [{"id": "cuna", "posicion": 3, "ComportamientoDeLaCamara": 1, "presenteIZ": ["biberon"],
               "MomentoDeDesbloquear": "2021-03-01T11:00:00Z"}]})", "t.json");
  // The message indexes errors[0], which is fine for an empty list because the streamed part is
  // evaluated just when the assertion fails.
  ASSERT_TRUE(c.errors.empty()) << c.errors[0].Text();
  ASSERT_EQ(c.items.size(), 1u);
  const Item& b = *c.items[0];
  EXPECT_EQ(b.MsgBebe, Item::MensajeParaBebe::TomaBiberon);
  EXPECT_EQ(b.MsgUser, Item::MensajeParaUsuario::ModoLimpiar);
  EXPECT_EQ(b.alimenta, 30.0f);
  EXPECT_EQ(b.colorOjos, Color(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(b.TileXParaElPanial, 4.0f);
  EXPECT_EQ(b.precioEstrellas, 100);  // not authored: the default
  ASSERT_EQ(c.rooms.size(), 1u);
  EXPECT_EQ(c.rooms[0]->posicion, EscenarioBaseItem::Posicion::MedioAcuatico);
  EXPECT_EQ(c.rooms[0]->ComportamientoDeLaCamara, EscenarioBaseItem::ComportamientoCamara::Anclada);
  EXPECT_EQ(c.rooms[0]->presenteIZ.presenteIZ, std::vector<std::string>{"biberon"});
  EXPECT_EQ(c.rooms[0]->MomentoDeDesbloquear.ToUniversalTime(), DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc));
}

// Each authoring error names the record and field, and loading goes on with a sound value.
TEST(CatalogueFile, ReportsAuthoringErrorsAndKeepsGoing) {
  struct Case {
    const char* what;
    const char* item;       // one item record
    const char* errorId;    // the record the error names
    const char* errorField;
  };
  // The two big integers catch a range check made after narrowing. 4294967297 is 2^32 + 1 and
  // would be cut to 1; 18446744073709551615 is 2^64 - 1 and would turn into -1 as a signed 64-bit
  // number. A record without an id is named by its position, "#0".
  const Case cases[] = {
      {"unknown field", R"({"id": "pelota", "precio": 5})", "pelota", "precio"},
      {"wrong type", R"({"id": "pelota", "alimenta": "mucho"})", "pelota", "alimenta"},
      {"enum number out of range", R"({"id": "pelota", "MsgBebe": 23})", "pelota", "MsgBebe"},
      {"enum name unknown", R"({"id": "pelota", "MsgUser": "ModoBailar"})", "pelota", "MsgUser"},
      {"fractional int", R"({"id": "pelota", "limite": 2.5})", "pelota", "limite"},
      {"int beyond 32 bits", R"({"id": "pelota", "limite": 4294967297})", "pelota", "limite"},
      {"int that wraps to -1 in 64 bits", R"({"id": "pelota", "precioEstrellas": 18446744073709551615})", "pelota",
       "precioEstrellas"},
      {"colour of two parts", R"({"id": "pelota", "colorOjos": [1, 0]})", "pelota", "colorOjos"},
      {"missing id", R"({"alimenta": 3})", "#0", "id"},
      {"id is a fixed key", R"({"id": "bombilla"})", "bombilla", "id"},
      {"id plus a suffix is a fixed key", R"({"id": "estomago"})", "estomago", "id"},
      {"happiness: felicidad + value", R"({"id": "felicidad"})", "felicidad", "id"},
      {"a wardrobe key", R"({"id": "camiseta"})", "camiseta", "id"},
      {"saturating with no hours", R"({"id": "pelota", "satura": true, "limite": 2})", "pelota", "horaslimite"},
      {"saturating with negative hours", R"({"id": "pelota", "satura": true, "limite": 2, "horaslimite": -4})",
       "pelota", "horaslimite"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A sound record follows the faulty one, so reading its felicidad of 10 proves that the error
    // did not end the parsing.
    const std::string text = std::string(R"({"items": [)") + k.item + R"(, {"id": "sonajero", "felicidad": 10}]})";
    const Catalogue c = ParseCatalogueText(text, "c.json");
    // Exactly one error: a fault may not set off follow-up complaints about the same record. It is
    // fatal because errors[0] is read next.
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_EQ(c.errors[0].recordId, k.errorId);
    EXPECT_EQ(c.errors[0].field, k.errorField);
    EXPECT_EQ(c.errors[0].file, "c.json");
    ASSERT_EQ(c.items.size(), 2u);  // the record is kept, and so is the next one
    EXPECT_EQ(c.items[1]->felicidad, 10);
  }
}

TEST(CatalogueFile, WrongTypeKeepsTheDefault) {
  const Catalogue c = ParseCatalogueText(R"({"items": [{"id": "pelota", "precioEstrellas": "caro", "MsgBebe": 99}]})", "c");
  ASSERT_EQ(c.items.size(), 1u);
  EXPECT_EQ(c.items[0]->precioEstrellas, 100);
  EXPECT_EQ(c.items[0]->MsgBebe, Item::MensajeParaBebe::Ninguno);
  // Both bad fields of the one record are reported, so the first fault does not stop the reading
  // of the rest.
  EXPECT_EQ(c.errors.size(), 2u);
}

TEST(CatalogueFile, NonPositiveHorasLimiteOfASaturatingItemGetsTheFallback) {
  const Catalogue c = ParseCatalogueText(
      R"({"items": [{"id": "a", "satura": true, "limite": 2, "horaslimite": 0}, {"id": "b", "horaslimite": 0}]})", "c");
  ASSERT_EQ(c.items.size(), 2u);
  // The zero is replaced in the loaded record and still reported, so the game can run on while the
  // author learns of it.
  EXPECT_EQ(c.items[0]->horaslimite, Item::kHorasLimiteDeReserva);
  EXPECT_EQ(c.items[1]->horaslimite, 0);  // not saturating: it never drains, nothing to fix
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_NE(c.errors[0].Text().find("horaslimite"), std::string::npos);
}

TEST(CatalogueFile, DuplicateIdKeepsTheFirstRecord) {
  const Catalogue c = ParseCatalogueText(
      R"({"items": [{"id": "osito", "felicidad": 1}, {"id": "pelota"}, {"id": "osito", "felicidad": 2}]})", "c");
  // The second "osito" is dropped whole, felicidad 2 included. Other id errors keep their record;
  // a duplicate cannot be kept, since looking up the id would be ambiguous.
  ASSERT_EQ(c.items.size(), 2u);
  EXPECT_EQ(c.items[0]->felicidad, 1);
  ASSERT_NE(FindError(c, "osito", "id"), nullptr);
  EXPECT_NE(FindError(c, "osito", "id")->message.find("duplicate"), std::string::npos);
}

TEST(CatalogueFile, IdsWhoseSavedKeysCollideWithEachOther) {
  // A room and an item with one id share "<id>comprado"; "osito" + "value" is another id.
  const Catalogue c = ParseCatalogueText(
      R"({"items": [{"id": "osito"}, {"id": "ositovalue"}], "rooms": [{"id": "osito"}]})", "c");
  EXPECT_EQ(c.errors.size(), 3u);  // the shared id, and "ositovalue" from both records
  EXPECT_NE(FindError(c, "osito", "id"), nullptr);
  // Sharing an id with an item is reported, but the room stays. Dropping is for duplicates within
  // one list.
  EXPECT_EQ(c.rooms.size(), 1u);
}

// The unknown "dragon" is reported and also left in the list, which therefore still has two
// entries; code that reads the list must cope with ids that match no item. The section is checked
// because a room and an item can bear the same id.
TEST(CatalogueFile, RoomOfferingAnUnknownItem) {
  const Catalogue c = ParseCatalogueText(
      R"({"items": [{"id": "osito"}], "rooms": [{"id": "cuna", "presenteIZ": {"presenteIZ": ["osito", "dragon"]}}]})", "c");
  ASSERT_EQ(c.errors.size(), 1u);
  EXPECT_EQ(c.errors[0].field, "presenteIZ");
  EXPECT_EQ(c.errors[0].section, AuthoringError::Section::Rooms);
  EXPECT_EQ(c.rooms[0]->presenteIZ.presenteIZ.size(), 2u);
}

TEST(CatalogueFile, BrokenFilesGiveAnEmptyCatalogueAndOneError) {
  // In order: text that breaks off, a top level that is not an object, a section of the wrong
  // type, and a section name that is not known.
  for (const char* text : {"{\"items\": [", "[]", "{\"items\": {}}", "{\"objetos\": []}"}) {
    SCOPED_TRACE(text);
    const Catalogue c = ParseCatalogueText(text, "c");
    EXPECT_TRUE(c.items.empty());
    EXPECT_EQ(c.errors.size(), 1u);
  }
  // A missing file, a path that climbs out and an absolute path end the same way as broken text:
  // one error in the result.
  EXPECT_EQ(LoadCatalogueFile("no/existe").errors.size(), 1u);
  EXPECT_EQ(LoadCatalogueFile("../etc/passwd").errors.size(), 1u);
  EXPECT_EQ(LoadCatalogueFile("/etc/passwd").errors.size(), 1u);
}

TEST(CatalogueFile, FixedKeyCollisions) {
  std::string clash;
  EXPECT_TRUE(IdCollidesWithFixedKey("Level", &clash));
  EXPECT_EQ(clash, "Level");
  EXPECT_TRUE(IdCollidesWithFixedKey("gordura", &clash));
  // The out parameter receives the full saved key that clashes, here the id plus "value", and not
  // the id itself. It may be left out, as in the next call.
  EXPECT_EQ(clash, "gorduravalue");
  EXPECT_TRUE(IdCollidesWithFixedKey("estrellitas"));
  EXPECT_FALSE(IdCollidesWithFixedKey("level"));  // keys are case-sensitive
  EXPECT_FALSE(IdCollidesWithFixedKey("biberon"));
  EXPECT_FALSE(IdCollidesWithFixedKey("ultimocambio"));  // "fecha" is not a record suffix
}

TEST(CatalogueFile, FieldTextForTheRunner) {
  const Catalogue c = ParseCatalogueText(
      R"({"items": [{"id": "biberon", "MsgBebe": 4, "alimenta": 30.5}], "rooms": [{"id": "cuna", "presenteIZ": ["biberon"]}]})", "c");
  std::string s;
  // The return value says whether the record has such a field. Enums are written as name and
  // number, and an unset reference as "null"; presenteIZ belongs to rooms, so asking an item for
  // it gives false.
  ASSERT_TRUE(ItemFieldText(*c.items[0], "MsgBebe", s));
  EXPECT_EQ(s, "TomaBiberon (4)");
  ASSERT_TRUE(ItemFieldText(*c.items[0], "alimenta", s));
  EXPECT_EQ(s, "30.5");
  ASSERT_TRUE(ItemFieldText(*c.items[0], "objetoEnElJuego", s));
  EXPECT_EQ(s, "null");
  EXPECT_FALSE(ItemFieldText(*c.items[0], "presenteIZ", s));
  ASSERT_TRUE(RoomFieldText(*c.rooms[0], "presenteIZ", s));
  EXPECT_EQ(s, "[biberon]");
}

// The catalogue the game ships with.
TEST(ShippedCatalogue, LoadsWithoutAuthoringErrors) {
  const Catalogue c = LoadCatalogueFile("catalogue");
  // ADD_FAILURE does not stop the test, so one run lists all the authoring errors.
  for (const auto& e : c.errors) ADD_FAILURE() << e.Text();
  EXPECT_GE(c.items.size(), 40u);
  EXPECT_GE(c.rooms.size(), 6u);
  // The sets count how many different enum values the records use. If the sole item with some
  // MsgBebe value were removed, that set would shrink from 23 to 22 and the test would fail, so
  // the shipped data keeps exercising these values.
  std::set<int> bebe, usuario, posiciones, camaras;
  for (const auto& i : c.items) {
    bebe.insert(static_cast<int>(i->MsgBebe));
    usuario.insert(static_cast<int>(i->MsgUser));
  }
  for (const auto& r : c.rooms) {
    posiciones.insert(static_cast<int>(r->posicion));
    camaras.insert(static_cast<int>(r->ComportamientoDeLaCamara));
  }
  EXPECT_EQ(bebe.size(), 23u);
  EXPECT_EQ(usuario.size(), 8u);
  EXPECT_EQ(posiciones.size(), 6u);
  EXPECT_EQ(camaras.size(), 2u);
  ASSERT_FALSE(c.rooms.empty());
  EXPECT_TRUE(c.rooms[0]->Comprado);  // the first room is where a new baby starts
}

// Rubbing a cleaning or tickling item pays its stars on every counted use unless it saturates:
// a shipped one that did not saturate would be an endless source of stars.
TEST(ShippedCatalogue, EveryItemThatPaysStarsSaturates) {
  const Catalogue c = LoadCatalogueFile("catalogue");
  for (const auto& i : c.items)
    if (i->aportaEstrellasAlUsarse > 0 || i->PuntosDeNivel > 0) {
      // The flag alone is not enough: a limit and a span of hours must come with it, so the three
      // are checked together.
      EXPECT_TRUE(i->satura) << i->id;
      EXPECT_GT(i->limite, 0) << i->id;
      EXPECT_GT(i->horaslimite, 0) << i->id;
    }
}

// Every resource path lies in the folder its field loads from, so the models, sprites and
// clips that come later have one place each.
TEST(ShippedCatalogue, ResourcePathsLieInTheirFolders) {
  const Catalogue c = LoadCatalogueFile("catalogue");
  // Accepts an empty path, or one that goes on past a listed folder and has no dot in it.
  // "prefabs/ropa/gorro" passes; "prefabs/ropa/" fails for its length, and
  // "prefabs/ropa/gorro.json" fails for the dot, which also rules out "..".
  auto in = [](const std::string& path, std::initializer_list<const char*> folders) {
    if (path.empty()) return true;
    for (const char* f : folders)
      if (path.starts_with(f) && path.size() > std::string_view(f).size() && path.find(".") == std::string::npos)
        return true;
    return false;
  };
  for (const auto& i : c.items) {
    SCOPED_TRACE(i->id);
    EXPECT_TRUE(in(i->iconitoSprite, {"sprites/iconos/"})) << i->iconitoSprite;
    // Pointers to the fields avoid copying the strings; they stay valid because the item outlives
    // the loop.
    for (const std::string* p : {&i->RutaGeometriaParaTienda, &i->RutaGeometriaParaUsuario, &i->RutaGeometriaParaBebeAux1,
                                 &i->RutaGeometriaParaBebeAux2, &i->RutaGeometriaParaBebeAux3})
      EXPECT_TRUE(in(*p, {"prefabs/items/", "prefabs/ropa/", "prefabs/mascotas/"})) << *p;
    for (const std::string* p : {&i->RutaGeometriaParaCabeza, &i->RutaGeometriaParaOjos, &i->GeometriaParaCamiseta,
                                 &i->GeometriaParaPantalones, &i->GeometriaParaCalzado, &i->GeometriaParaChupete})
      EXPECT_TRUE(in(*p, {"prefabs/ropa/"})) << *p;
    EXPECT_TRUE(in(i->TexturaParaElPanial, {"textures/panial/"})) << i->TexturaParaElPanial;
    EXPECT_TRUE(in(i->AnimacionParaBebeCuerpo, {"anim/clips/"})) << i->AnimacionParaBebeCuerpo;
    EXPECT_TRUE(in(i->AnimacionParaBebeCara, {"anim/clips/"})) << i->AnimacionParaBebeCara;
    // The shop shows a 3D preview of whatever it sells.
    if (i->Comprable) {
      // The folder check lets an empty path through, so the path's presence needs a check of its
      // own.
      EXPECT_FALSE(i->RutaGeometriaParaTienda.empty());
    }
  }
  for (const auto& r : c.rooms) {
    SCOPED_TRACE(r->id);
    EXPECT_TRUE(in(r->attachmentRuta, {"prefabs/escenarios/"})) << r->attachmentRuta;
    // A room without a set would pass the folder check, which accepts an empty path.
    EXPECT_FALSE(r->attachmentRuta.empty());
    EXPECT_TRUE(in(r->pantallita, {"sprites/escenarios/"})) << r->pantallita;
    EXPECT_TRUE(in(r->iconitoSprite, {"sprites/escenarios/"})) << r->iconitoSprite;
  }
}

}  // namespace
}  // namespace mimbelu
