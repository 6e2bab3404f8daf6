/*
 * Loads the authored lists of items and rooms and lays the player's saved purchases and stock over
 * the item records. Both list loaders share one template, which accepts a path or an inline array
 * and registers the icons of what it loaded. RestauraEstado then changes the records in place, so
 * whoever holds a shared pointer to one sees the restored values.
 */
#include "catalogue/ItemsDatabase.h"

#include <nlohmann/json.hpp>

#include "catalogue/CatalogueReflect.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "ui/ItemIcons.h"

namespace mimbelu {

MIMBELU_REFLECT(ItemsDatabase) {
  r.Field("items", &ItemsDatabase::items);
  r.Field("SistemaEscenarios", &ItemsDatabase::SistemaEscenarios);
  r.Field("Boton", &ItemsDatabase::Boton);
  r.Method("RestauraEstado", &ItemsDatabase::RestauraEstado);
}

namespace {

// Fills `out` only once the JSON has the right shape; on a refusal `out` keeps its old content and
// `err` says why.
template <class List>
bool LoadList(List& out, const nlohmann::json& j, const char* key, AuthoringError::Section section,
              std::string& err) {
  Catalogue c;
  if (j.is_string()) {
    c = LoadCatalogueFile(j.get<std::string>());
  } else if (j.is_array()) {
    // The bare array is wrapped under its key so that it parses like a whole catalogue.
    c = ParseCatalogue(nlohmann::json{{key, j}}, "(inline list)");
  } else {
    err = "expected a catalogue path or a list of records";
    return false;
  }
  // Only the file's errors and those of the requested section are reported, so loading the items
  // does not repeat the mistakes of the rooms.
  ReportAuthoringErrors(c, {AuthoringError::Section::File, section});
  if constexpr (std::is_same_v<typename List::value_type, std::shared_ptr<InterfazBaseItem>>) out = std::move(c.items);
  else out = std::move(c.rooms);
  ItemIcons::Register(out);  // the records' icon and picture paths load from here on
  return true;
}

}  // namespace

bool LoadItemList(std::vector<std::shared_ptr<InterfazBaseItem>>& out, const nlohmann::json& j, std::string& err) {
  return LoadList(out, j, "items", AuthoringError::Section::Items, err);
}

bool LoadRoomList(std::vector<std::shared_ptr<EscenarioBaseItem>>& out, const nlohmann::json& j, std::string& err) {
  return LoadList(out, j, "rooms", AuthoringError::Section::Rooms, err);
}

std::shared_ptr<InterfazBaseItem> ItemsDatabase::FindByIDNoStatic(std::string_view id) const {
  // Null entries are skipped, and of two records with the same id the earlier one is found.
  for (const auto& item : items.items)
    if (item && item->id == id) return item;
  return nullptr;
}

void ItemsDatabase::RestauraEstado() {
  for (const auto& item : items.items) {
    if (!item) continue;
    // Without a stored key the authored value stands; a stored 0 does overwrite it.
    if (const std::string key = item->id + "comprado"; Preferences::HasKey(key))
      item->Comprado = Preferences::GetInt(key) != 0;
    if (const std::string key = item->id + "cantidad"; Preferences::HasKey(key)) {
      item->Cantidad = Preferences::GetInt(key);
      if (item->Cantidad < 0) {
        // A damaged save: a purchase would otherwise first pay off the missing units.
        Log::Warning("ItemsDatabase: the stored " + key + " is " + std::to_string(item->Cantidad) + "; the stock is 0",
                     this);
        item->Cantidad = 0;
      }
    }
  }
}

void ItemsDatabase::Awake() { ClaimInstance(this); }

// Claimed again at start: of several catalogues, the one started last counts.
void ItemsDatabase::Start() {
  ClaimInstance(this);
  RestauraEstado();
}

void ItemsDatabase::OnDestroy() { ReleaseInstance(this); }

}  // namespace mimbelu
