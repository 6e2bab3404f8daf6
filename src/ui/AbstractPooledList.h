#pragma once
// A scrolling grid that lists many records while creating only a few tiles. Every record gets a
// bare slot object ("TileParent", a PoolEmptyObject) in the grid; real tiles are attached only to
// the slots of the lines in view (plus `Buffer` lines each side) and recycled last in, first out
// through an inactive holder ("PoolParent") as the view scrolls.
//
//   list->AddData(entries);      // one slot per entry, lines of Grid->constraintCount slots
//   list->Refresca();            // once per frame: the visible lines, if a scroll value arrived
//   list->Clear();               // tiles go back to the pool; slots are destroyed
//
// The work lives in the non-template PooledListBase; AbstractPooledList<T, U> only types the
// entries (U) and the tile component (T), so the generic part costs the compiler nothing.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class GameObject;
class GridLayoutGroup;
class PooledList;
class RectTransform;
class ScrollRect;
class Scrollbar;
struct BaseItemCommon;

// Raised when the list cannot do what was asked: the pool is exhausted, or the grid's constraint
// gives the list no axis.
class PooledListException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// ---- contracts -------------------------------------------------------------------------------

// A data entry: the record it shows and the list that owns it.
struct IPooledListData {
  virtual ~IPooledListData() = default;
  virtual std::shared_ptr<BaseItemCommon> GetIcon() const = 0;
  virtual PooledList* GetControl() const = 0;
};

// A tile: takes an entry, and names what it shows.
struct IPooledItem {
  virtual ~IPooledItem() = default;
  virtual void SetData(const std::shared_ptr<IPooledListData>& data) = 0;
  virtual std::string Key() const = 0;
};

// A list: takes entries, one or many, and forgets them all.
template <class U>
struct IPooledList {
  virtual ~IPooledList() = default;
  virtual void AddData(const std::vector<std::shared_ptr<U>>& data) = 0;
  virtual void AddData(const std::shared_ptr<U>& data) = 0;
  virtual void Clear() = 0;
};

// The slot of one entry in the grid, and the tile attached to it (none while out of view).
class PoolEmptyObject : public Component {
  MIMBELU_COMPONENT(PoolEmptyObject, Component)

  std::shared_ptr<IPooledListData> data;
  Component* item = nullptr;  // the tile component; owned by the list's pool
};

// ---- the list --------------------------------------------------------------------------------

class PooledListBase : public Component {
  MIMBELU_COMPONENT(PooledListBase, Component)

public:
  // The scroll view showing the grid; when not authored, the one on the list's own object.
  Ref<ScrollRect> ScrollView;
  // The grid layout holding the slots: a fixed column count (a vertical list) or a fixed row
  // count (a horizontal list).
  Ref<GridLayoutGroup> Grid;
  // The tile template (an inactive object, cloned on demand).
  Ref<GameObject> Tile;
  int PoolSize = 30;  // the most tiles ever created
  int Buffer = 1;     // lines beyond the visible ones, each side, that get tiles
  float pxUpdate = 0;  // the last scroll value received
  bool OnScroll = false;  // a scroll value arrived since the last refresh
  // The first and last lines with tiles; (0, 0) also while nothing is attached (see HasActiveRange).
  glm::vec2 ActiveIndices{0.0f, 0.0f};

  // Contract of the list (typed in AbstractPooledList).
  void Clear();
  // Recomputes the visible lines if a scroll value arrived (or the view changed size).
  void Refresca();
  // The scrollbar listener: only records the value, merged into one update per frame.
  void OnScrollbarValue(float px);

  // ---- read-outs (the runner, tests) ----
  int LineCount() const { return static_cast<int>(Empties.size()); }
  int SlotCount() const { return slotCount_; }
  const std::vector<std::vector<PoolEmptyObject*>>& Lines() const { return Empties; }
  bool HasActiveRange() const { return hasActive_; }
  int InUseCount() const { return static_cast<int>(InUse.size()); }
  int FreeCount() const { return static_cast<int>(Pool.size()); }
  // True for a fixed column count; throws PooledListException for a flexible grid.
  bool IsVertical() const;
  Scrollbar* AxisScrollbar() const;
  glm::vec2 ViewableArea();
  // The slot of the record with this id (the first), or null.
  PoolEmptyObject* SlotFor(const std::string& id) const;
  int LineOf(const PoolEmptyObject* slot) const;
  float ScrollValue() const;

  void Awake() override;
  void OnDestroy() override;

protected:
  // What the typed layer supplies: the tile component of a fresh clone, and giving it data.
  virtual Component* TileComponentOf(GameObject& clone) const = 0;
  virtual void GiveData(Component& tile, const std::shared_ptr<IPooledListData>& data) = 0;

  // Makes the slots of these entries (step 3 raises the scrollbar event with its default value).
  void AddEntries(const std::vector<std::shared_ptr<IPooledListData>>& entries);
  // The checks and the scrollbar subscription of a new list; runs once, from Start or from the
  // first fill, whichever comes first.
  void EnsureCreated();

private:
  struct Range {
    int first = 0, last = -1;
    bool operator==(const Range&) const = default;
  };
  std::optional<Range> ComputeRange();
  void UpdateVisibleLines();
  bool AttachLine(int line);   // false: a mismatch stopped the visit
  bool DetachLine(int line);
  void Reconcile();            // every line to its proper state, slot by slot
  Component* TakeTile(const std::shared_ptr<IPooledListData>& data);
  void ReturnTile(Component* tile, bool removeFromInUse);
  Transform* PoolHolder();
  float LineStep() const;      // cell plus spacing along the scroll axis
  void UpdateContentSize();
  void Subscribe();
  void PlaceActiveLines();
  PoolEmptyObject* NextSlot(Scene& scene, GridLayoutGroup& grid);
  // The grid's padding as authored (the list moves the leading side while scrolling).
  glm::vec4 Padding() const;

  std::vector<std::vector<PoolEmptyObject*>> Empties;
  std::vector<Component*> Pool;   // free tiles, a stack
  std::vector<Component*> InUse;  // attached tiles
  Ref<GameObject> poolParent_;
  Ref<RectTransform> visibleRect_;
  glm::vec2 viewable_{0.0f};
  bool hasActive_ = false;   // some lines have tiles: ActiveIndices is meaningful
  bool needsReconcile_ = false;
  bool createdChecked_ = false;
  bool zeroStep_ = false;    // a cell plus spacing of 0: the list shows nothing
  int slotCount_ = 0;
  std::vector<Ref<PoolEmptyObject>> slots_;  // every slot made, in grid order; spares after a clear
  size_t spareNext_ = 0;
  mutable glm::vec4 authoredPadding_{0.0f}, placedPadding_{0.0f};
  mutable bool paddingKnown_ = false;
  bool compact_ = false;     // slots out of view are inactive (an upper-left grid)
  Ref<Scrollbar> subscribed_;
  EventToken token_ = 0;
};

// The typed front: entries of type U (an IPooledListData), tiles whose component is T (an
// IPooledItem).
template <class T, class U>
class AbstractPooledList : public PooledListBase, public IPooledList<U> {
public:
  void AddData(const std::vector<std::shared_ptr<U>>& data) override {
    AddEntries(std::vector<std::shared_ptr<IPooledListData>>(data.begin(), data.end()));
  }
  void AddData(const std::shared_ptr<U>& data) override { AddEntries({data}); }
  void Clear() override { PooledListBase::Clear(); }

protected:
  Component* TileComponentOf(GameObject& clone) const override { return clone.GetComponent<T>(); }
  void GiveData(Component& tile, const std::shared_ptr<IPooledListData>& data) override {
    static_cast<T&>(tile).SetData(data);
  }
};

}  // namespace mimbelu
