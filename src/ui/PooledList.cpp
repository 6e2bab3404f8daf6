/*
 * Shows a long list of records in a scrolling grid with a limited number of tiles. Each entry gets
 * a light slot in the grid, and only slots in lines near the view hold a tile. Populate clears the
 * old content, adds slots and fires the scrollbar's listeners, which merely raises `OnScroll`; the
 * next Update goes through Refresca to UpdateVisibleLines, which moves tiles between slots and
 * pool. ActiveIndices and `hasActive_` must agree with the slots that hold tiles, and Reconcile
 * restores that when they do not.
 */
#include "ui/PooledList.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "catalogue/BaseItemCommon.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

namespace mimbelu {

MIMBELU_REFLECT(PoolEmptyObject) {}

MIMBELU_REFLECT(PooledListBase) {
  r.Field("ScrollView", &PooledListBase::ScrollView);
  r.Field("Grid", &PooledListBase::Grid);
  r.Field("Tile", &PooledListBase::Tile);
  r.Field("PoolSize", &PooledListBase::PoolSize);
  r.Field("Buffer", &PooledListBase::Buffer);
  r.Field("pxUpdate", &PooledListBase::pxUpdate);
  r.Field("OnScroll", &PooledListBase::OnScroll);
  r.Field("ActiveIndices", &PooledListBase::ActiveIndices);
  r.Method("Clear", &PooledListBase::Clear);
  r.Method("Refresca", &PooledListBase::Refresca);
  r.Method("OnScrollbarValue", &PooledListBase::OnScrollbarValue);
}

MIMBELU_REFLECT(PooledList) {
  r.Field("can", &PooledList::can);
  r.Field("ToNotify", &PooledList::ToNotify);
  r.Field("function", &PooledList::function);
  r.Field("YGridStartValue", &PooledList::YGridStartValue);
  r.Field("rearrcagrid", &PooledList::rearrcagrid);
  r.Method("arranca", &PooledList::arranca);
  r.Method("suelta", &PooledList::suelta);
  r.Method("OnClick", &PooledList::OnClick);
}

namespace {

RectTransform* RectOf(Component* c) { return c ? dynamic_cast<RectTransform*>(&c->transform()) : nullptr; }

}  // namespace

// ---- geometry --------------------------------------------------------------------------------

bool PooledListBase::IsVertical() const {
  // A fixed column count makes lines rows, scrolled vertically; otherwise lines are columns. A
  // missing grid throws just like a Flexible one, so code that may run without a grid must test
  // `Grid` first.
  GridLayoutGroup* g = Grid.Get();
  if (!g || g->constraint == GridLayoutGroup::Constraint::Flexible)
    throw PooledListException("PooledList does not support the Flexible GridConstraint");
  return g->constraint == GridLayoutGroup::Constraint::FixedColumnCount;
}

Scrollbar* PooledListBase::AxisScrollbar() const {
  ScrollRect* s = ScrollView.Get();
  if (!s) return nullptr;
  return IsVertical() ? s->verticalScrollbar.Get() : s->horizontalScrollbar.Get();
}

float PooledListBase::LineStep() const {
  GridLayoutGroup* g = Grid.Get();
  return IsVertical() ? g->cellSize.y + g->spacing.y : g->cellSize.x + g->spacing.x;
}

glm::vec2 PooledListBase::ViewableArea() {
  if (!visibleRect_ && ScrollView) visibleRect_ = RectOf(ScrollView.Get());
  // Kept once known; still (0, 0) means not laid out yet, so it is asked again.
  if (viewable_ == glm::vec2(0.0f) && visibleRect_) viewable_ = visibleRect_->rect().size();
  return viewable_;
}

// Returns the padding without the offset PlaceActiveLines adds. With 20 authored at the top and 30
// lines of 100 skipped, the grid holds 3020; that equals `placedPadding_`, so the answer is still
// 20. An offset written without being recorded there would be taken for authored and added again.
glm::vec4 PooledListBase::Padding() const {
  if (!Grid) return glm::vec4(0.0f);
  // A padding other than the one the list last set was written by someone else: authored.
  if (!paddingKnown_ || Grid->padding != placedPadding_) {
    authoredPadding_ = placedPadding_ = Grid->padding;
    paddingKnown_ = true;
  }
  return authoredPadding_;
}

float PooledListBase::ScrollValue() const {
  Scrollbar* bar = AxisScrollbar();
  return bar ? bar->value() : 0.0f;
}

void PooledListBase::UpdateContentSize() {
  GridLayoutGroup* g = Grid.Get();
  RectTransform* content = RectOf(g);
  if (!content) return;
  const int cc = std::max(g->constraintCount, 1);
  const int lines = LineCount();
  const bool vertical = IsVertical();
  const int columns = vertical ? cc : lines;
  const int rows = vertical ? lines : cc;
  // The grid's padding (left, right, top, bottom) frames the cells, so it is part of the content.
  const glm::vec4 pad = Padding();
  content->sizeDelta = {columns * g->cellSize.x + std::max(columns - 1, 0) * g->spacing.x + pad.x + pad.y,
                        rows * g->cellSize.y + std::max(rows - 1, 0) * g->spacing.y + pad.z + pad.w};
}

// Gives the first and last line to hold tiles, both inclusive. Example: 100 rows with cell 90,
// spacing 10 and no padding are 9990 high; a view of 500 leaves 9490 to scroll. A vertical
// scrollbar is 1 at the top: the offset is 0, rows 0 to 5 are in view, and a Buffer of 2 makes
// that 0 to 7. At value 0 the offset is 9490, so rows 94 to 99 become 92 to 99.
std::optional<PooledListBase::Range> PooledListBase::ComputeRange() {
  const int lines = LineCount();
  if (lines == 0 || zeroStep_) return std::nullopt;
  if (!ScrollView || !RectOf(ScrollView.Get())) return Range{0, 0};
  const bool vertical = IsVertical();
  const glm::vec2 view = ViewableArea();
  RectTransform* content = RectOf(Grid.Get());
  const glm::vec2 contentSize = content ? content->sizeDelta : glm::vec2(0.0f);
  const float range = vertical ? contentSize.y - view.y : contentSize.x - view.x;
  // The scrollbar's value now, not the one that came with the event.
  const float v = ScrollValue();
  const float p = vertical ? (1.0f - v) * range : v * range;
  const float step = LineStep();
  const float lead = vertical ? Padding().z : Padding().x;  // the padding before the first line
  auto lineAt = [step, lead](float q) { return static_cast<int>(std::trunc((q - lead) / step)); };
  Range r;
  r.first = std::max(lineAt(p) - Buffer, 0);
  r.last = std::min(lineAt(p + (vertical ? view.y : view.x)) + Buffer, lines - 1);
  if (r.first > r.last) r.first = r.last;  // scrolled past the end: keep the last line
  return r;
}

// ---- creation --------------------------------------------------------------------------------

void PooledListBase::Awake() {
  if (!ScrollView) ScrollView = GetComponent<ScrollRect>();
}

void PooledListBase::OnDestroy() {
  if (Scrollbar* bar = subscribed_.Get()) bar->onValueChanged.RemoveListener(token_);
  subscribed_.Reset();
}

// Runs its checks once, from Start or the first fill, whichever comes first, so a setup error is
// not logged on each fill. Flexible is ruled out before IsVertical is asked, as that would throw,
// and `zeroStep_` keeps ComputeRange from dividing by 0.
void PooledListBase::EnsureCreated() {
  if (createdChecked_) return;
  createdChecked_ = true;
  if (!ScrollView) ScrollView = GetComponent<ScrollRect>();
  GridLayoutGroup* g = Grid.Get();
  bool flexible = false;
  if (!g) Log::Error("PooledList: the grid is not set", this);
  else if (g->constraint == GridLayoutGroup::Constraint::Flexible) {
    Log::Error("PooledList does not yet support Flexible Grid constraint", this);
    flexible = true;
  }
  ScrollRect* s = ScrollView.Get();
  if (!s) Log::Error("PooledList: the scroll view is not set", this);
  if (g && !flexible && s && !AxisScrollbar())
    Log::Error(fmt::format("PooledList: the scroll view has no {} scrollbar", IsVertical() ? "vertical" : "horizontal"),
               this);
  if (!Tile) Log::Error("PooledList: the tile template is not set", this);
  // Lines are found by dividing by cell plus spacing: with 0 there are no lines to show.
  if (g && !flexible && LineStep() <= 0.0f) {
    Log::Error(fmt::format("PooledList: the {} cell size plus spacing is {}, the list stays empty",
                           IsVertical() ? "vertical" : "horizontal", FloatToText(LineStep())),
               this);
    zeroStep_ = true;
  }
  if (g) {
    Padding();
    // Switched-off slots let the remaining ones move up to the start of the grid. Leading padding
    // can make up for that only in a grid filled from the upper left with `childAlignment` 0;
    // other grids keep their slots active.
    compact_ = g->startCorner == GridLayoutGroup::Corner::UpperLeft && g->childAlignment == 0;
  }
  // The scrollbar of the other axis is hidden; a hidden scrollbar still carries its value.
  if (s && g && !flexible) {
    if (IsVertical() && s->horizontalScrollbar) s->horizontalScrollbar->gameObject().SetActive(false);
    else if (!IsVertical() && s->verticalScrollbar) s->verticalScrollbar->gameObject().SetActive(false);
  }
  Subscribe();
}

// One subscription for the life of the list: each fill reuses it.
void PooledListBase::Subscribe() {
  if (!Grid || Grid->constraint == GridLayoutGroup::Constraint::Flexible) return;
  Scrollbar* bar = AxisScrollbar();
  if (!bar || bar == subscribed_.Get()) return;
  if (Scrollbar* old = subscribed_.Get()) old->onValueChanged.RemoveListener(token_);
  token_ = bar->onValueChanged.AddListener(this, [this](float v) { OnScrollbarValue(v); });
  subscribed_ = bar;
}

// ---- entries ---------------------------------------------------------------------------------

void PooledListBase::AddEntries(const std::vector<std::shared_ptr<IPooledListData>>& entries) {
  EnsureCreated();
  GridLayoutGroup* g = Grid.Get();
  if (!g) return;
  const bool vertical = IsVertical();
  const size_t cc = static_cast<size_t>(std::max(g->constraintCount, 1));
  Scene& sc = scene();
  for (const auto& entry : entries) {
    PoolEmptyObject* slot = NextSlot(sc, *g);
    slot->data = entry;
    // The last line is full when its size is a multiple of the constraint count: with 3 columns,
    // the 4th entry opens the second line. The content size is updated only then, as more slots in
    // the same line take no further space along the scrolling axis.
    if (Empties.empty() || Empties.back().size() % cc == 0) {
      Empties.emplace_back();
      Empties.back().reserve(cc);
      Empties.back().push_back(slot);
      UpdateContentSize();
    } else {
      Empties.back().push_back(slot);
    }
    ++slotCount_;
  }
  // The scrollbar's listeners hear its default value; its own value is left as it is.
  if (Scrollbar* bar = AxisScrollbar()) bar->onValueChanged.Invoke(vertical ? 1.0f : 0.0f);
}

// A slot for the next entry: a spare one left by the last clear, in grid order, or a new one.
PoolEmptyObject* PooledListBase::NextSlot(Scene& sc, GridLayoutGroup& g) {
  while (spareNext_ < slots_.size()) {
    PoolEmptyObject* spare = slots_[spareNext_++].Get();
    if (!spare) continue;
    if (!compact_) spare->gameObject().SetActive(true);
    return spare;
  }
  // Given its rectangle before it joins the grid: swapping the transform of a child costs a
  // walk over all its siblings.
  GameObject& slotObject = sc.CreateObject("TileParent");
  if (compact_) slotObject.SetActive(false);
  slotObject.UseTransform<RectTransform>()->SetParent(&g.transform(), false);
  auto* slot = slotObject.AddComponent<PoolEmptyObject>();
  slots_.emplace_back(slot);
  // The new slot is in use already, so the search for spares must continue past it.
  spareNext_ = slots_.size();
  return slot;
}

// Sends the tiles to the pool and strips the slots, keeping both for the next fill. With no line
// active any more, PlaceActiveLines takes the offset out of the grid's padding.
void PooledListBase::Clear() {
  // `false` leaves InUse alone, since erasing from it would break this loop; the vector is cleared
  // as a whole afterwards.
  for (Component* tile : InUse) ReturnTile(tile, false);
  InUse.clear();
  Empties.clear();
  // The slots stay, emptied and switched off, for the next content: destroying ten thousand
  // children one by one costs a walk over the remaining ones each. Anything else in the grid goes.
  for (const Ref<PoolEmptyObject>& r : slots_)
    if (PoolEmptyObject* slot = r.Get()) {
      slot->data.reset();
      slot->item = nullptr;
      if (slot->gameObject().activeSelf()) slot->gameObject().SetActive(false);
    }
  spareNext_ = 0;
  slotCount_ = 0;
  ActiveIndices = {0.0f, 0.0f};
  hasActive_ = false;
  needsReconcile_ = false;
  PlaceActiveLines();
  if (GridLayoutGroup* g = Grid.Get()) {
    const std::vector<Transform*> children = g->transform().children();
    for (Transform* child : children)
      if (!child->gameObject().GetComponent<PoolEmptyObject>()) scene().DestroyImmediate(&child->gameObject());
  }
}

// With equal ids the first entry wins. The slot is found whether or not it holds a tile.
PoolEmptyObject* PooledListBase::SlotFor(const std::string& id) const {
  for (const auto& line : Empties)
    for (PoolEmptyObject* slot : line)
      if (slot->data && slot->data->GetIcon() && slot->data->GetIcon()->id == id) return slot;
  return nullptr;
}

int PooledListBase::LineOf(const PoolEmptyObject* slot) const {
  for (size_t i = 0; i < Empties.size(); ++i)
    if (std::find(Empties[i].begin(), Empties[i].end(), slot) != Empties[i].end()) return static_cast<int>(i);
  return -1;
}

// ---- scrolling -------------------------------------------------------------------------------

void PooledListBase::OnScrollbarValue(float px) {
  // Only marks the work, so several changes between two calls of Refresca lead to one update.
  pxUpdate = px;
  OnScroll = true;
}

void PooledListBase::Refresca() {
  // A new size of the scroll view (a window resize) changes which lines are in view.
  if (visibleRect_ && viewable_ != glm::vec2(0.0f)) {
    const glm::vec2 now = visibleRect_->rect().size();
    if (now != viewable_ && now != glm::vec2(0.0f)) {
      viewable_ = now;
      OnScroll = true;
    }
  }
  if (!OnScroll) return;
  OnScroll = false;
  UpdateVisibleLines();
}

void PooledListBase::UpdateVisibleLines() {
  if (!Grid || !ScrollView) return;
  const std::optional<Range> next = ComputeRange();
  const Range old{static_cast<int>(ActiveIndices.x), static_cast<int>(ActiveIndices.y)};
  bool mismatch = false;
  auto finish = [&] {
    hasActive_ = next.has_value();
    ActiveIndices = next ? glm::vec2(next->first, next->last) : glm::vec2(0.0f);
    PlaceActiveLines();
  };
  try {
    // Tested before the ranges are compared, because after a failure the range can be unchanged
    // while tiles are still missing.
    if (needsReconcile_) {
      mismatch = true;  // a failed update left the lines half done
    } else if (!hasActive_) {
      if (next)
        for (int i = next->first; i <= next->last && !mismatch; ++i) mismatch = !AttachLine(i);
    } else if (!next) {
      for (int i = old.first; i <= old.last && !mismatch; ++i) mismatch = !DetachLine(i);
    } else if (*next == old) {
      return;
    } else {
      Log::Message(fmt::format("diff: ({}, {}) active: ({}, {}) new: ({}, {}) pool: {} inuse: {}",
                               next->first - old.first, next->last - old.last, old.first, old.last, next->first,
                               next->last, Pool.size(), InUse.size()),
                   this);
      for (int i = old.first; i < next->first && !mismatch; ++i) mismatch = !DetachLine(i);
      for (int i = old.last; i > next->last && !mismatch; --i) mismatch = !DetachLine(i);
      for (int i = next->first; i < old.first && !mismatch; ++i) mismatch = !AttachLine(i);
      for (int i = old.last + 1; i <= next->last && !mismatch; ++i) mismatch = !AttachLine(i);
    }
    finish();
    needsReconcile_ = false;
    if (mismatch) Reconcile();
  } catch (const PooledListException&) {
    // The pool ran out part way: the next update puts every line right.
    finish();
    needsReconcile_ = true;
    throw;
  }
}

// Gives the slots of one line their tiles. False means a slot already holds one, so range and
// slots disagree and the caller must reconcile; a line outside the list counts as done. A slot
// whose tile cannot be made stays empty, and TakeTile may throw halfway through the line.
bool PooledListBase::AttachLine(int line) {
  if (line < 0 || line >= LineCount()) return true;
  for (PoolEmptyObject* slot : Empties[line]) {
    if (slot->item) return false;
    if (compact_) slot->gameObject().SetActive(true);
    Component* tile = TakeTile(slot->data);
    if (!tile) continue;
    slot->item = tile;
    tile->transform().SetParent(&slot->transform(), false);
  }
  return true;
}

// False when a slot has no tile, either because the line was not shown or because its tile could
// not be made. Slots before that one have already given theirs back.
bool PooledListBase::DetachLine(int line) {
  if (line < 0 || line >= LineCount()) return true;
  for (PoolEmptyObject* slot : Empties[line]) {
    if (!slot->item) return false;
    ReturnTile(slot->item, true);
    slot->item = nullptr;
    if (compact_) slot->gameObject().SetActive(false);
  }
  return true;
}

// Compares each slot with the stored range instead of the previous one, so it can start from a
// half-done update. It walks the whole list, a cost that small scroll steps avoid through
// AttachLine and DetachLine.
void PooledListBase::Reconcile() {
  for (int i = 0; i < LineCount(); ++i) {
    const bool shown = hasActive_ && i >= ActiveIndices.x && i <= ActiveIndices.y;
    for (PoolEmptyObject* slot : Empties[i]) {
      if (compact_ && slot->gameObject().activeSelf() != shown) slot->gameObject().SetActive(shown);
      if (shown && !slot->item) {
        if (Component* tile = TakeTile(slot->data)) {
          slot->item = tile;
          tile->transform().SetParent(&slot->transform(), false);
        }
      } else if (!shown && slot->item) {
        ReturnTile(slot->item, true);
        slot->item = nullptr;
      }
    }
  }
}

// Only the slots of the lines with tiles are active, so the frame's interface pass and the grid's
// arrangement cost the same for ten records or ten thousand; the grid's leading padding grows by
// the lines above them, which puts them where the full grid would.
void PooledListBase::PlaceActiveLines() {
  GridLayoutGroup* g = Grid.Get();
  if (!compact_ || !g) return;
  glm::vec4 pad = Padding();
  if (hasActive_ && g->constraint != GridLayoutGroup::Constraint::Flexible) {
    const float offset = ActiveIndices.x * LineStep();
    if (IsVertical()) pad.z += offset;
    else pad.x += offset;
  }
  if (g->padding != pad) g->padding = placedPadding_ = pad;
}

// ---- the pool --------------------------------------------------------------------------------

Component* PooledListBase::TakeTile(const std::shared_ptr<IPooledListData>& data) {
  // Pooled tiles are used up before a new one is cloned, so PoolSize limits how many exist: with
  // PoolSize 20 and 20 in use, the next request throws. A missing template, or one without a tile
  // component, gives null instead and the slot stays empty.
  Component* tile = nullptr;
  if (!Pool.empty()) {
    tile = Pool.back();
    Pool.pop_back();
  } else {
    if (PoolSize < 1 || static_cast<int>(Pool.size() + InUse.size()) >= PoolSize)
      throw PooledListException(fmt::format("Pool Limit Exceeded. PoolSize: {}", PoolSize));
    if (!Tile) {
      Log::Error("Tile is not set", this);
      return nullptr;
    }
    GameObject* clone = Instantiate(*Tile, &Grid->transform());
    if (!clone) return nullptr;
    tile = TileComponentOf(*clone);
    if (!tile) {
      Log::Error(fmt::format("PooledList: the tile template {} has no tile component", Tile->name), this);
      scene().DestroyImmediate(clone);
      return nullptr;
    }
    GiveData(*tile, data);
  }
  GiveData(*tile, data);
  InUse.push_back(tile);
  return tile;
}

// Parking the tile under the inactive holder hides it without changing its own active flag.
void PooledListBase::ReturnTile(Component* tile, bool removeFromInUse) {
  if (!tile) return;
  tile->transform().SetParent(PoolHolder(), false);
  Pool.push_back(tile);
  if (removeFromInUse) {
    auto it = std::find(InUse.begin(), InUse.end(), tile);
    if (it != InUse.end()) InUse.erase(it);
  }
}

Transform* PooledListBase::PoolHolder() {
  // Made on first use as a child of the list's object rather than of the grid, where Clear
  // destroys whatever is not a slot.
  if (!poolParent_) {
    GameObject& holder = scene().CreateObject("PoolParent", &transform());
    holder.UseTransform<RectTransform>();
    holder.SetActive(false);
    poolParent_ = &holder;
  }
  return &poolParent_->transform();
}

// ---- PooledData and PooledList ---------------------------------------------------------------

PooledData::PooledData(std::shared_ptr<BaseItemCommon> record, PooledList* list)
    : icon(std::move(record)), control(list) {}

PooledList* PooledData::GetControl() const { return control.Get(); }

void PooledList::Start() {
  ClaimInstance(this);
  if (Grid) YGridStartValue = Grid->transform().position();
  EnsureCreated();
}

void PooledList::OnDestroy() {
  ReleaseInstance(this);
  // This override replaces the base's cleanup, so it must call it, or the scrollbar would keep a
  // listener that captures this list.
  PooledListBase::OnDestroy();
}

void PooledList::Update() {
  // Tiles are placed before the grid is switched back on, so the arrangement that follows already
  // includes them.
  Refresca();
  if (rearrcagrid) {
    if (Grid) Grid->gameObject().SetActive(true);
    rearrcagrid = false;
  }
}

// Replaces the whole content. EnsureCreated must come before Clear, which relies on `compact_`
// being known when it resets the padding. Each entry carries a pointer to this list, through which
// its tile later reports taps and drags.
void PooledList::Populate(const std::vector<std::shared_ptr<BaseItemCommon>>& items) {
  EnsureCreated();
  Clear();
  if (RectTransform* content = RectOf(Grid.Get())) content->anchoredPosition = {0.0f, 0.0f};
  std::vector<std::shared_ptr<PooledData>> data;
  data.reserve(items.size());
  for (const auto& record : items) {
    if (!record) {
      Log::Warning("PooledList: an empty record was skipped", this);
      continue;
    }
    data.push_back(std::make_shared<PooledData>(record, this));
  }
  AddData(data);
  if (ScrollView) ScrollView->SetEnabled(true);
  if (Grid) {
    // Off now and on next frame: the grid arranges all the new slots in one pass.
    Grid->gameObject().SetActive(false);
    rearrcagrid = true;
  }
}

void PooledList::arranca() {
  if (ScrollView) ScrollView->SetEnabled(true);
}

// Ends the scroll so that an item can be dragged out of the bar: movement stops, `can` is sent a
// pointer-up and an end of drag, and only then is the scroll view switched off. It stays off until
// arranca or the next Populate switches it on.
void PooledList::suelta() {
  if (ScrollRect* s = ScrollView.Get()) s->StopMovement();
  if (EventSystem* es = EventSystem::current(); es && can) {
    es->SendPointerUp(can.Get());
    es->SendEndDrag(can.Get());
  }
  Log::Message("soltamos", this);
  if (ScrollView) ScrollView->SetEnabled(false);
}

void PooledList::OnClick(const std::string& id) {
  if (GameObject* target = ToNotify.Get()) target->SendMessage(function, Value(id));
}

// Null both for an unknown id and for an entry outside the active lines, whose slot has no tile at
// the moment.
PooledItem* PooledList::TileFor(const std::string& id) const {
  PoolEmptyObject* slot = SlotFor(id);
  return slot ? dynamic_cast<PooledItem*>(slot->item) : nullptr;
}

// Gives one id per slot in list order, with "" for an entry without a record, so an index here
// matches the entry's position.
std::vector<std::string> PooledList::Ids() const {
  std::vector<std::string> ids;
  ids.reserve(SlotCount());
  for (const auto& line : Lines())
    for (PoolEmptyObject* slot : line) ids.push_back(slot->data && slot->data->GetIcon() ? slot->data->GetIcon()->id : "");
  return ids;
}

// Uses the scrollbar's own scale: on a vertical list 1 is the top and 0 the bottom.
void PooledList::SetScrollValue(float v) {
  if (Scrollbar* bar = AxisScrollbar()) bar->SetValue(v);
}

}  // namespace mimbelu
