/*
 * Turns catalogue JSON into shared item and room records plus a list of authoring errors. Two
 * static tables pair each field name with a reader and a text function, and both the parser and
 * the field lookups at the end of the code go through them. A load checks the path, parses the
 * JSON, fills the two record lists, and only then runs the checks on values, ids and room
 * contents, because the id checks compare records of both lists. Problems are appended to
 * Catalogue::errors and loading continues; logging them is a separate call.
 */
#include "catalogue/CatalogueFile.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <unordered_set>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/time/DateTimeReflect.h"

namespace mimbelu {

using nlohmann::json;

namespace {

// ---- reading one value ------------------------------------------------------------------

// One value of a record, by the shared rules of the engine's JSON reader.
bool Read(int32_t& out, const json& j, std::string& err) { return jsonread::Int32(j, out, err); }
bool Read(float& out, const json& j, std::string& err) { return jsonread::Float(j, out, err); }
bool Read(bool& out, const json& j, std::string& err) { return jsonread::Bool(j, out, err); }
bool Read(std::string& out, const json& j, std::string& err) { return jsonread::String(j, out, err); }
bool Read(Color& out, const json& j, std::string& err) { return jsonread::Colour(j, out, err); }
bool Read(DateTime& out, const json& j, std::string& err) { return jsonread::Date(j, out, err); }

// Accepts a bare list of ids or an object whose single key is "presenteIZ". The ids are collected
// in a local vector and moved into `out` at the end, so a list with one bad entry leaves the
// field's default whole instead of half replaced.
bool Read(ItemsInterfazSerializables& out, const json& j, std::string& err) {
  const json* list = &j;
  if (j.is_object()) {
    // An object with a second key is refused even when "presenteIZ" is there, so a misplaced field
    // inside it is reported instead of ignored.
    if (j.size() != 1 || !j.contains("presenteIZ")) {
      err = "expected a list of item ids or {\"presenteIZ\": [...]}";
      return false;
    }
    list = &j["presenteIZ"];
  }
  if (!list->is_array()) { err = "expected a list of item ids, found " + JsonTypeName(*list); return false; }
  std::vector<std::string> ids;
  for (const auto& e : *list) {
    if (!e.is_string()) { err = "item ids must be strings, found " + JsonTypeName(e); return false; }
    ids.push_back(e.get<std::string>());
  }
  out.presenteIZ = std::move(ids);
  return true;
}

// Reads an enum from its number or its exact name. The position in EnumNames is cast straight to
// the enum, so the values must run from 0 without gaps and the names must be in the same order:
// Posicion has values 0 to 5, so 5 gives Gateando and 6 is refused.
template <class E>
bool ReadEnum(E& out, const json& j, std::string& err) {
  const auto names = EnumNames<E>();
  if (j.is_number_integer() || j.is_number_unsigned()) {
    int64_t v = -1;
    std::string ignored;
    jsonread::Integer(j, v, ignored);  // out of range leaves -1, refused below
    // The upper bound is the number of names, so an enum value added without its name is refused
    // here.
    if (v < 0 || v >= static_cast<int64_t>(names.size())) {
      err = fmt::format("{} is not a value of this enum (0 to {})", j.dump(), names.size() - 1);
      return false;
    }
    out = static_cast<E>(v);
    return true;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
      if (s == names[i]) { out = static_cast<E>(i); return true; }
    err = "\"" + s + "\" is not a value of this enum";
    return false;
  }
  err = "expected an enum number, found " + JsonTypeName(j);
  return false;
}

// The single entry point the field tables use: enum members go to ReadEnum, other types to the
// matching Read overload. A field of a new type needs both a Read and a Text overload before it
// can be listed in a table.
template <class M>
bool ReadValue(M& out, const json& j, std::string& err) {
  if constexpr (std::is_enum_v<M>) return ReadEnum(out, j, err);
  else return Read(out, j, err);
}

// ---- the text of one value ----------------------------------------------------------------

std::string Text(int32_t v) { return std::to_string(v); }
std::string Text(float v) { return FloatToText(v); }
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(const std::string& v) { return v; }
std::string Text(const Color& c) {
  return fmt::format("({}, {}, {}, {})", FloatToText(c.r), FloatToText(c.g), FloatToText(c.b), FloatToText(c.a));
}
std::string Text(const DateTime& d) { return d.ToIso8601(); }
// Joins the ids with a comma and a space, none before the first: two ids a and b give [a, b], and
// an empty list gives [].
std::string Text(const ItemsInterfazSerializables& l) {
  std::string s = "[";
  for (size_t i = 0; i < l.presenteIZ.size(); ++i) s += (i ? ", " : "") + l.presenteIZ[i];
  return s + "]";
}
// The output counterpart of ReadValue. Enums print their name and then the number in brackets, the
// two forms ReadEnum takes as input.
template <class M>
std::string TextValue(const M& v) {
  if constexpr (std::is_enum_v<M>) return fmt::format("{} ({})", EnumName(v), static_cast<int>(v));
  else return Text(v);
}

// ---- field tables -------------------------------------------------------------------------

template <class T> struct MemberOf;
template <class C, class M> struct MemberOf<M C::*> { using Type = M; };

// One row of a field table. Plain function pointers hide the member's type, so ints, colours,
// dates and enums can sit in one vector and be handled by one loop.
template <class R>
struct RecordField {
  const char* name;
  bool (*read)(R&, const json&, std::string&);
  std::string (*text)(const R&);
};

// The member pointer is a template argument, so each field gets a function of its own whose
// address fits RecordField::read.
template <class R, auto Member>
bool ReadMember(R& r, const json& j, std::string& err) {
  return ReadValue(r.*Member, j, err);
}
template <class R, auto Member>
std::string TextMember(const R& r) {
  return TextValue(r.*Member);
}

// #field turns the C++ member name into the JSON key, so renaming a member also changes the key
// that catalogue files must use. Class is the struct that declares the member, R the record type
// the table belongs to.
#define MIMBELU_RECORD_FIELD(R, Class, field) \
  RecordField<R> { #field, &ReadMember<R, &Class::field>, &TextMember<R, &Class::field> }
// Fields shared by items and rooms. They are listed once so that both tables accept the same base
// keys.
#define MIMBELU_BASE_FIELDS(R)                                                             \
  MIMBELU_RECORD_FIELD(R, BaseItemCommon, MinimumLevel),                                   \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, precioEstrellas),                            \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, LevelUnlockBuyed),                           \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, id),                                         \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, iconitoSprite),                              \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, color),                                      \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, Comprado),                                   \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, RutaGeometriaParaTienda),                    \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, AutomaticUnlockMinutes),                     \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, notificado),                                 \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, notificationid),                             \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, Health),                                     \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, Nutrition),                                  \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, Fun),                                        \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, Hygiene),                                    \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, Quality),                                    \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, MomentoDeDesbloquear),                       \
      MIMBELU_RECORD_FIELD(R, BaseItemCommon, Desbloqueandose)

using Item = InterfazBaseItem;
using Room = EscenarioBaseItem;

// The table is built on the first call and then reused. A member left out of it is reported as an
// unknown field when a catalogue names it; objetoEnElJuego is not listed, and ItemFieldText
// answers for it separately.
const std::vector<RecordField<Item>>& ItemFields() {
  static const std::vector<RecordField<Item>> fields = {
      MIMBELU_BASE_FIELDS(Item),
      MIMBELU_RECORD_FIELD(Item, Item, MsgUser),
      MIMBELU_RECORD_FIELD(Item, Item, MsgBebe),
      MIMBELU_RECORD_FIELD(Item, Item, MsgEscenario),
      MIMBELU_RECORD_FIELD(Item, Item, alimenta),
      MIMBELU_RECORD_FIELD(Item, Item, RutaGeometriaParaUsuario),
      MIMBELU_RECORD_FIELD(Item, Item, RutaGeometriaParaBebeAux1),
      MIMBELU_RECORD_FIELD(Item, Item, RutaGeometriaParaBebeAux2),
      MIMBELU_RECORD_FIELD(Item, Item, RutaGeometriaParaBebeAux3),
      MIMBELU_RECORD_FIELD(Item, Item, RutaGeometriaParaCabeza),
      MIMBELU_RECORD_FIELD(Item, Item, colorCabeza),
      MIMBELU_RECORD_FIELD(Item, Item, colorOjos),
      MIMBELU_RECORD_FIELD(Item, Item, RutaGeometriaParaOjos),
      MIMBELU_RECORD_FIELD(Item, Item, GeometriaParaCamiseta),
      MIMBELU_RECORD_FIELD(Item, Item, GeometriaParaPantalones),
      MIMBELU_RECORD_FIELD(Item, Item, GeometriaParaCalzado),
      MIMBELU_RECORD_FIELD(Item, Item, GeometriaParaChupete),
      MIMBELU_RECORD_FIELD(Item, Item, TexturaParaElPanial),
      MIMBELU_RECORD_FIELD(Item, Item, TileXParaElPanial),
      MIMBELU_RECORD_FIELD(Item, Item, TileYParaElPanial),
      MIMBELU_RECORD_FIELD(Item, Item, satura),
      MIMBELU_RECORD_FIELD(Item, Item, limite),
      MIMBELU_RECORD_FIELD(Item, Item, felicidad),
      MIMBELU_RECORD_FIELD(Item, Item, salud),
      MIMBELU_RECORD_FIELD(Item, Item, PuntosDeNivel),
      MIMBELU_RECORD_FIELD(Item, Item, horaslimite),
      MIMBELU_RECORD_FIELD(Item, Item, minItemLevel),
      MIMBELU_RECORD_FIELD(Item, Item, maxItemLevel),
      MIMBELU_RECORD_FIELD(Item, Item, consumible),
      MIMBELU_RECORD_FIELD(Item, Item, Cantidad),
      MIMBELU_RECORD_FIELD(Item, Item, CantidadPorCompra),
      MIMBELU_RECORD_FIELD(Item, Item, aportaEstrellasAlUsarse),
      MIMBELU_RECORD_FIELD(Item, Item, Comprable),
      MIMBELU_RECORD_FIELD(Item, Item, MuestraCuerpo),
      MIMBELU_RECORD_FIELD(Item, Item, MuestraBrazos),
      MIMBELU_RECORD_FIELD(Item, Item, MuestraPiernas),
      MIMBELU_RECORD_FIELD(Item, Item, MuestraCadera),
      MIMBELU_RECORD_FIELD(Item, Item, imageName),
      MIMBELU_RECORD_FIELD(Item, Item, colorCamiseta),
      MIMBELU_RECORD_FIELD(Item, Item, AnimacionParaBebeCuerpo),
      MIMBELU_RECORD_FIELD(Item, Item, AnimacionParaBebeCara),
      MIMBELU_RECORD_FIELD(Item, Item, Sonidito),
  };
  return fields;
}

// The room counterpart of ItemFields. minItemLevel and maxItemLevel appear in both tables because
// they belong to the two record types and not to BaseItemCommon.
const std::vector<RecordField<Room>>& RoomFields() {
  static const std::vector<RecordField<Room>> fields = {
      MIMBELU_BASE_FIELDS(Room),
      MIMBELU_RECORD_FIELD(Room, Room, presenteIZ),
      MIMBELU_RECORD_FIELD(Room, Room, Desnudo),
      MIMBELU_RECORD_FIELD(Room, Room, panial),
      MIMBELU_RECORD_FIELD(Room, Room, SinChupete),
      MIMBELU_RECORD_FIELD(Room, Room, posicion),
      MIMBELU_RECORD_FIELD(Room, Room, ComportamientoDeLaCamara),
      MIMBELU_RECORD_FIELD(Room, Room, minItemLevel),
      MIMBELU_RECORD_FIELD(Room, Room, maxItemLevel),
      MIMBELU_RECORD_FIELD(Room, Room, TopeVertical),
      MIMBELU_RECORD_FIELD(Room, Room, attachmentRuta),
      MIMBELU_RECORD_FIELD(Room, Room, pantallita),
  };
  return fields;
}

#undef MIMBELU_BASE_FIELDS
#undef MIMBELU_RECORD_FIELD

// Linear, case-sensitive search; null means the field is unknown. The result points into the table
// passed in, which here is one of the two static ones, so it stays valid after the call.
template <class R>
const RecordField<R>* FindField(const std::vector<RecordField<R>>& fields, std::string_view name) {
  for (const auto& f : fields)
    if (name == f.name) return &f;
  return nullptr;
}

// ---- preference keys the records share a name space with ----------------------------------

constexpr std::array<const char*, 42> kFixedKeys = {
    "Nombre", "TieneNombre", "nacio", "naciofecha", "estomagovalue", "estomagofecha",
    "Sobreestomagovalue", "Sobreestomagofecha", "AlimentacionEfectivavalue",
    "AlimentacionEfectivafecha", "gorduravalue", "gordurafecha", "felicidadvalue", "felicidadfecha",
    "saludvalue", "saludfecha", "suciedadvalue", "suciedadfecha", "ultimocambiofecha", "estrellitas",
    "estrellitasganadas", "estrellitasgastadas", "Level", "PorcentajeLevel", "anunciosVistos",
    "anuncios_aprobados", "texturapanial", "camiseta", "pantalon", "calzado", "puestoencabeza",
    "puestoenojos", "puestoenchupete", "configmusica", "configeffects", "idioma", "sfxVol",
    "musicVol", "InterfaceVol", "escenarioidentificador", "bombilla", "Idnueva"};
// Endings that are put after a record id to form its saved keys, such as id + "comprado" in
// EscenarioDatabase. A new per-record key needs its ending added here, or the collision checks
// will not see it.
constexpr std::array<const char*, 7> kRecordSuffixes = {
    "value", "cantidad", "comprado", "Desbloqueandose", "MomentoDeDesbloquear", "notificationbool",
    "notificationid"};

// ---- parsing records ----------------------------------------------------------------------

struct Parser {
  // Copied into every error this parser reports, so that a message names its source.
  std::string file;
  // The catalogue being filled, owned by the caller; the parser must not outlive it.
  Catalogue& out;

  void Error(AuthoringError::Section section, std::string recordId, std::string field, std::string message) {
    out.errors.push_back({section, file, std::move(recordId), std::move(field), std::move(message)});
  }

  // Builds one record, starting from the struct's defaults, so a key absent from the JSON keeps
  // its default. Null is returned only when the entry is not an object; a bad or unknown field
  // adds an error and the rest of the record is still read.
  template <class R>
  std::shared_ptr<R> ParseRecord(const json& j, size_t index, AuthoringError::Section section,
                                 const std::vector<RecordField<R>>& fields) {
    // Errors use the position, such as #3 for the fourth entry, until a readable id replaces it.
    std::string label = "#" + std::to_string(index);
    if (!j.is_object()) {
      Error(section, label, "", "expected a record (an object), found " + JsonTypeName(j));
      return nullptr;
    }
    auto record = std::make_shared<R>();
    // The id first, so every later error names the record.
    if (const auto it = j.find("id"); it != j.end()) {
      std::string err;
      if (Read(record->id, *it, err)) label = record->id;
      else Error(section, label, "id", err);
    } else {
      // The record is still returned and keeps its default id. For rooms that is "cambiame", so a
      // second room without an id is dropped by ParseList as a duplicate of the first.
      Error(section, label, "id", "missing: every record needs an id (its saved keys start with it)");
    }
    for (const auto& [key, value] : j.items()) {
      // Already read above; going through the table again would report a bad id twice.
      if (key == "id") continue;
      const RecordField<R>* f = FindField(fields, key);
      if (!f) {
        Error(section, label, key, "unknown field");
        continue;
      }
      std::string err;
      if (!f->read(*record, value, err)) Error(section, label, key, err + "; the default is kept");
    }
    return record;
  }

  // Fills one record list in authored order. A missing key is no error and leaves the list empty,
  // which is what lets a document hold only rooms or only items.
  template <class R>
  void ParseList(const json& doc, const char* key, AuthoringError::Section section,
                 const std::vector<RecordField<R>>& fields, std::vector<std::shared_ptr<R>>& list) {
    const auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_array()) {
      Error(section, "", key, "expected a list of records, found " + JsonTypeName(*it));
      return;
    }
    // Covers this list only. An id shared by an item and a room is found later, in CheckIds.
    std::unordered_set<std::string> seen;
    for (size_t i = 0; i < it->size(); ++i) {
      auto record = ParseRecord((*it)[i], i, section, fields);
      if (!record) continue;
      // insert().second is false when the id was already in the set, so the earlier record stays
      // and this one is not added.
      if (!seen.insert(record->id).second) {
        Error(section, record->id, "id", "duplicate id: the first record with it is kept, this one is dropped");
        continue;
      }
      list.push_back(std::move(record));
    }
  }

  // Prices and waits that would pay the player or end before they start: reported, and made
  // "not for sale" (-1) and "no wait" (0).
  void CheckBase(BaseItemCommon& record, AuthoringError::Section section) {
    // The limit is -1 and not 0 because -1 is the valid mark for "not for sale": -5 becomes -1,
    // while -1 and 0 pass unchanged.
    if (record.precioEstrellas < -1) {
      Error(section, record.id, "precioEstrellas",
            fmt::format("a price below -1 ({}) is not a price; the record is not for sale (-1)", record.precioEstrellas));
      record.precioEstrellas = -1;
    }
    if (record.AutomaticUnlockMinutes < 0) {
      Error(section, record.id, "AutomaticUnlockMinutes",
            fmt::format("a negative wait ({} minutes) is not a wait; it unlocks at once (0)", record.AutomaticUnlockMinutes));
      record.AutomaticUnlockMinutes = 0;
    }
  }

  // Corrects the item in place after the base checks. Each error text is built before its value is
  // replaced, so it shows the number the author wrote.
  void CheckItem(InterfazBaseItem& item) {
    CheckBase(item, AuthoringError::Section::Items);
    if (item.CantidadPorCompra < 1) {
      Error(AuthoringError::Section::Items, item.id, "CantidadPorCompra",
            fmt::format("a purchase must add at least one unit (found {}); it adds 1", item.CantidadPorCompra));
      item.CantidadPorCompra = 1;
    }
    // horaslimite is checked only for saturating items; any other item may leave it at zero or
    // below without an error.
    if (item.satura && item.horaslimite <= 0) {
      Error(AuthoringError::Section::Items, item.id, "horaslimite",
            fmt::format("a saturating item needs a positive horaslimite (found {}); it drains over {} hours",
                        item.horaslimite, InterfazBaseItem::kHorasLimiteDeReserva));
      item.horaslimite = InterfazBaseItem::kHorasLimiteDeReserva;
    }
  }

  // Ids and keys share one name space: an id may not be a fixed key, nor become one (or
  // another record's id) once a suffix is added.
  void CheckIds() {
    // The order matters here. The set first holds item ids alone, so a hit while walking the rooms
    // is a true clash between the lists; with room ids already in it, each room would match
    // itself. The room ids are added afterwards, because the suffix check below needs the ids of
    // both lists.
    std::unordered_set<std::string> ids;
    for (const auto& i : out.items) ids.insert(i->id);
    for (const auto& r : out.rooms)
      if (ids.count(r->id))
        Error(AuthoringError::Section::Rooms, r->id, "id", "an item has the same id: their saved keys would collide");
    for (const auto& r : out.rooms) ids.insert(r->id);
    // Reports at most one clash per id, fixed keys first. The record is kept in either case.
    auto check = [&](const std::string& id, AuthoringError::Section section) {
      std::string clash;
      if (IdCollidesWithFixedKey(id, &clash)) {
        Error(section, id, "id", "collides with the fixed preference key \"" + clash + "\"");
        return;
      }
      // With the ids "pelota" and "pelotacantidad", the first is reported, since its saved key
      // "pelota" + "cantidad" equals the second.
      for (const char* suffix : kRecordSuffixes) {
        const std::string key = id + suffix;
        if (ids.count(key)) {
          Error(section, id, "id", "its saved key \"" + key + "\" is another record's id");
          return;
        }
      }
    };
    for (const auto& i : out.items) check(i->id, AuthoringError::Section::Items);
    for (const auto& r : out.rooms) check(r->id, AuthoringError::Section::Rooms);
  }

  // Reports room entries that name no loaded item; the unknown id stays in the room's list. Items
  // dropped as duplicates do no harm here, as the record kept has the same id.
  void CheckRoomItems() {
    std::unordered_set<std::string> itemIds;
    for (const auto& i : out.items) itemIds.insert(i->id);
    for (const auto& r : out.rooms)
      for (const auto& id : r->presenteIZ.presenteIZ)
        if (!itemIds.count(id))
          Error(AuthoringError::Section::Rooms, r->id, "presenteIZ", "no item has the id \"" + id + "\"");
  }
};

const char* SectionWord(AuthoringError::Section s) {
  switch (s) {
    case AuthoringError::Section::Items: return "item";
    case AuthoringError::Section::Rooms: return "room";
    default: return "";
  }
}

}  // namespace

// Empty parts are left out, so an error about the whole file reads "catalogue.json: not valid
// JSON", with no record or field in between.
std::string AuthoringError::Text() const {
  std::string s = file + ":";
  if (!recordId.empty()) s += fmt::format(" {} \"{}\":", SectionWord(section), recordId);
  if (!field.empty()) s += fmt::format(" field \"{}\":", field);
  return s + " " + message;
}

// `clash` is written only when the result is true, and it may be null.
bool IdCollidesWithFixedKey(std::string_view id, std::string* clash) {
  for (const char* key : kFixedKeys) {
    const std::string_view k = key;
    if (k == id) {
      if (clash) *clash = key;
      return true;
    }
    for (const std::string_view suffix : kRecordSuffixes)
      if (k.size() == id.size() + suffix.size() && k.starts_with(id) && k.ends_with(suffix)) {
        // The length test makes id and suffix cover the whole key. "estomago" (8) with "value" (5)
        // matches "estomagovalue" (13), whereas "Sobre" (5) with "value" needs 10 characters and
        // so does not match "Sobreestomagovalue" (18), although that key starts and ends the right
        // way.
        if (clash) *clash = key;
        return true;
      }
  }
  return false;
}

// Returns a catalogue even for a document of the wrong shape, in which case it holds one File
// error and no records.
Catalogue ParseCatalogue(const json& doc, const std::string& file) {
  Catalogue out;
  Parser p{file, out};
  if (!doc.is_object()) {
    p.Error(AuthoringError::Section::File, "", "", "expected an object with \"items\" and \"rooms\", found " + JsonTypeName(doc));
    return out;
  }
  // An unknown top-level key, such as a misspelt "items", is reported, and the lists that can be
  // recognised are still loaded.
  for (const auto& [key, value] : doc.items())
    if (key != "items" && key != "rooms") p.Error(AuthoringError::Section::File, "", key, "unknown field");
  p.ParseList(doc, "items", AuthoringError::Section::Items, ItemFields(), out.items);
  p.ParseList(doc, "rooms", AuthoringError::Section::Rooms, RoomFields(), out.rooms);
  // Runs after both lists are complete, so a duplicate that was dropped is neither checked nor
  // corrected.
  for (const auto& item : out.items) p.CheckItem(*item);
  for (const auto& room : out.rooms) p.CheckBase(*room, AuthoringError::Section::Rooms);
  p.CheckIds();
  // A rooms-only document (a prefab's inline list) has no items to check the ids against.
  if (doc.contains("items")) p.CheckRoomItems();
  return out;
}

Catalogue ParseCatalogueText(std::string_view text, const std::string& file) {
  // The last argument turns exceptions off: bad syntax gives a discarded value, which becomes an
  // ordinary File error below.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Catalogue out;
    out.errors.push_back({AuthoringError::Section::File, file, "", "", "not valid JSON"});
    return out;
  }
  return ParseCatalogue(doc, file);
}

// Resolves the path under the assets directory and reads the whole file before parsing. A refused
// path and a file that cannot be opened both come back as an empty catalogue with one File error.
Catalogue LoadCatalogueFile(std::string_view resourcePath) {
  std::string path(resourcePath);
  if (!path.ends_with(".json")) path += ".json";
  const std::filesystem::path rel(path);
  // The test goes part by part: "a/../b" is refused because one part is exactly "..", while a file
  // name that merely contains two dots is accepted.
  const bool escapes = rel.is_absolute() ||
                       std::any_of(rel.begin(), rel.end(), [](const auto& part) { return part == ".."; });
  if (path.empty() || escapes) {
    Catalogue out;
    out.errors.push_back({AuthoringError::Section::File, path, "", "", "a catalogue path must stay inside assets/"});
    return out;
  }
  std::ifstream in(AssetsDir::Get() / rel, std::ios::binary);
  if (!in) {
    Catalogue out;
    out.errors.push_back({AuthoringError::Section::File, path, "", "", "file not found in assets/"});
    return out;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseCatalogueText(text.str(), path);
}

// Errors of sections that are not listed are skipped without a trace, so a caller that wants bad
// paths or bad JSON logged must pass Section::File too.
void ReportAuthoringErrors(const Catalogue& catalogue, std::initializer_list<AuthoringError::Section> sections) {
  for (const auto& e : catalogue.errors)
    if (std::find(sections.begin(), sections.end(), e.section) != sections.end()) Log::Error(e.Text());
}

// Looks up one field's text through the same table the parser uses. `out` is left alone when the
// field is unknown.
bool ItemFieldText(const InterfazBaseItem& item, std::string_view field, std::string& out) {
  // Handled before the table because it is a link to a scene object and not an authored field; its
  // text is the object's name, or "null" when the link is empty.
  if (field == "objetoEnElJuego") {
    out = item.objetoEnElJuego ? item.objetoEnElJuego->name : "null";
    return true;
  }
  const auto* f = FindField(ItemFields(), field);
  if (!f) return false;
  out = f->text(item);
  return true;
}

bool RoomFieldText(const EscenarioBaseItem& room, std::string_view field, std::string& out) {
  const auto* f = FindField(RoomFields(), field);
  if (!f) return false;
  out = f->text(room);
  return true;
}

}  // namespace mimbelu
