#pragma once
// Field traits that let a component author a record list in a prefab, either as the path of a
// catalogue file or inline:
//   "items": "catalogue"                       // assets/catalogue.json, its "items" (or "rooms")
//   "items": [ {"id": "biberon", ...}, ... ]   // records inline, same keys as the file
// Authoring errors are logged (file, record id, field) and loading goes on. Include after
// "engine/core/Reflect.h", only in .cpp files with MIMBELU_REFLECT blocks.
#include "catalogue/CatalogueFile.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Reflect.h"

namespace mimbelu {

// Loads the list from a path or inline JSON; false (with the reason) only when nothing loaded.
bool LoadItemList(std::vector<std::shared_ptr<InterfazBaseItem>>& out, const nlohmann::json& j, std::string& err);
bool LoadRoomList(std::vector<std::shared_ptr<EscenarioBaseItem>>& out, const nlohmann::json& j, std::string& err);

template <>
struct FieldTraits<ItemsDatabase::ItemsSerializables> {
  static const char* Name() { return "items"; }
  static bool FromJson(ItemsDatabase::ItemsSerializables& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    return LoadItemList(out.items, j.is_object() && j.contains("items") ? j["items"] : j, err);
  }
  static std::string ToText(const ItemsDatabase::ItemsSerializables& v) { return std::to_string(v.items.size()) + " items"; }
  static bool FromValue(ItemsDatabase::ItemsSerializables&, const Value&) { return false; }
};

template <>
struct FieldTraits<DropItems> {
  static const char* Name() { return "rooms"; }
  static bool FromJson(DropItems& out, const nlohmann::json& j, LoadContext&, std::string& err) {
    return LoadRoomList(out.items, j.is_object() && j.contains("items") ? j["items"] : j, err);
  }
  static std::string ToText(const DropItems& v) { return std::to_string(v.items.size()) + " rooms"; }
  static bool FromValue(DropItems&, const Value&) { return false; }
};

}  // namespace mimbelu
