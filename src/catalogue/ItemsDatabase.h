#pragma once
// ItemsDatabase: the item catalogue, on the object tagged "SistemaItems". It holds the shared
// item records in authored order and restores what was bought and the stock when it starts.
//
//   auto* db = GameObject::FindWithTag("SistemaItems")->GetComponent<ItemsDatabase>();
//   if (auto item = db->FindByIDNoStatic("biberon")) item->Cantidad -= 1;   // seen by every holder
//
// In a prefab the list is authored as a catalogue file path ("items": "catalogue") or inline
// ("items": [ {record}, ... ]); see CatalogueFile.h for the format.
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

// The catalogue created (and started) last is the one the fronts use.
class ItemsDatabase : public Component, public SceneInstance<ItemsDatabase, InstanceRule::LastWins> {
  MIMBELU_COMPONENT(ItemsDatabase, Component)

  struct ItemsSerializables {
    std::vector<std::shared_ptr<InterfazBaseItem>> items;
  };

  ItemsSerializables items;
  Ref<GameObject> SistemaEscenarios;  // authored; nothing depends on it
  Ref<GameObject> Boton;              // authored; nothing depends on it

  // The first record whose id equals `id` exactly (case-sensitive); null when none does.
  std::shared_ptr<InterfazBaseItem> FindByIDNoStatic(std::string_view id) const;
  // Applies the stored "comprado" and "cantidad" of every record (Start runs it).
  void RestauraEstado();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
