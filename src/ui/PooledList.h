#pragma once
// PooledList: the item bars of the interface (the left bar, the shop list, the scenario bar).
// A pooled grid of PooledItem tiles over PooledData entries; the interface manager fills it:
//
//   bar->Populate(records);        // replaces the whole content; tiles come on the next frames
//
// A tap on a tile is reported to `ToNotify` as the message `function` with the record's id; a
// press on a tile dragged out of the bar hands the scroll gesture over to the item (`suelta`).
#include <memory>
#include <string>
#include <vector>
#include <glm/vec3.hpp>

#include "engine/core/SceneInstance.h"
#include "ui/AbstractPooledList.h"
#include "ui/PooledItem.h"

namespace mimbelu {

// One entry of a bar: the record and the list that shows it.
struct PooledData : IPooledListData {
  PooledData(std::shared_ptr<BaseItemCommon> record, PooledList* list);
  std::shared_ptr<BaseItemCommon> icon;
  Ref<PooledList> control;

  std::shared_ptr<BaseItemCommon> GetIcon() const override { return icon; }
  PooledList* GetControl() const override;
};

// The list that started last is `instance`.
class PooledList : public AbstractPooledList<PooledItem, PooledData>,
                   public SceneInstance<PooledList, InstanceRule::LastWins> {
  MIMBELU_COMPONENT(PooledList, PooledListBase)

public:
  Ref<GameObject> can;       // gets the pointer-up and end-drag that end the scroll gesture
  Ref<GameObject> ToNotify;  // where taps are reported...
  std::string function;      // ...as this message, with the record's id
  glm::vec3 YGridStartValue{0.0f};  // the grid's world position when the list started
  bool rearrcagrid = false;  // the grid's object is switched on again next frame

  // Replaces the content with these records, in order (null records are skipped, logged).
  void Populate(const std::vector<std::shared_ptr<BaseItemCommon>>& items);
  // Scrolling on (a press on a tile) and off (an item dragged out of the bar).
  void arranca();
  void suelta();
  // A tap on the tile of this record.
  void OnClick(const std::string& id);

  // The tile attached to the record with this id, or null (no such record, or out of view).
  PooledItem* TileFor(const std::string& id) const;
  // The records' ids in order.
  std::vector<std::string> Ids() const;
  // Sets the scroll position through the bar's scrollbar (0..1; 1 is the top of a vertical list).
  void SetScrollValue(float v);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
