#pragma once
// The catalogue file (assets/catalogue.json): every item and room record of the game.
//
//   { "items": [ { "id": "biberon", "MsgBebe": 4, "alimenta": 30, ... }, ... ],
//     "rooms": [ { "id": "cuna", "posicion": 0, "presenteIZ": ["biberon", ...], ... }, ... ] }
//
//   Catalogue c = LoadCatalogueFile("catalogue");        // assets/catalogue.json
//   for (const auto& e : c.errors) Log::Error(e.Text());
//
// Keys are the records' field names; enums are stored as their numbers (their names are
// accepted too); colours are [r, g, b] or [r, g, b, a] in 0..1; dates are ISO-8601 instants.
// Loading never stops at an authoring error: it reports it (file, record id, field) and keeps a
// sound value. Unknown field or wrong type: the field keeps its default. Duplicate id: the
// first record wins and the later one is dropped. An id that collides with a fixed preference
// key (or would, once a suffix is added): reported, kept. A saturating item whose horaslimite
// is not positive: reported, and it drains over InterfazBaseItem::kHorasLimiteDeReserva hours.
// Each load makes fresh records, so run-time changes never leak from one scene into the next.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <nlohmann/json_fwd.hpp>

#include "catalogue/EscenarioBaseItem.h"
#include "catalogue/InterfazBaseItem.h"

namespace mimbelu {

struct AuthoringError {
  enum class Section { File, Items, Rooms };
  Section section = Section::File;
  std::string file;      // "catalogue.json"
  std::string recordId;  // the record's id, or "#<index>" for a record without one
  std::string field;     // empty for an error about the whole record or file
  std::string message;
  // "catalogue.json: item \"biberon\": field \"alimenta\": expected a number, found string"
  std::string Text() const;
};

struct Catalogue {
  std::vector<std::shared_ptr<InterfazBaseItem>> items;
  std::vector<std::shared_ptr<EscenarioBaseItem>> rooms;
  std::vector<AuthoringError> errors;
};

Catalogue ParseCatalogue(const nlohmann::json& doc, const std::string& file);
Catalogue ParseCatalogueText(std::string_view text, const std::string& file);
// A resource path under assets/ (".json" optional). Absolute paths and ".." are refused.
Catalogue LoadCatalogueFile(std::string_view resourcePath);
// Writes every error of the given sections to the debug log as an error line.
void ReportAuthoringErrors(const Catalogue& catalogue, std::initializer_list<AuthoringError::Section> sections);

// True when a record called `id` would share a preference key with the game's fixed keys:
// the id itself, or the id followed by a per-record suffix, equals a fixed key. `clash` names it.
bool IdCollidesWithFixedKey(std::string_view id, std::string* clash = nullptr);

// The text of one field of a record, as the runner prints it; false for an unknown field.
bool ItemFieldText(const InterfazBaseItem& item, std::string_view field, std::string& out);
bool RoomFieldText(const EscenarioBaseItem& room, std::string_view field, std::string& out);

}  // namespace mimbelu
