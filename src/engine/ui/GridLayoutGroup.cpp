/*
 * Works out a grid place for each active child rectangle and writes it into that child's anchors,
 * size and position. Both public entry points end in Arrange, which stores a hash of its inputs;
 * SetLayoutIfChanged compares a fresh hash with the stored one and skips the work when they agree.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"

namespace mimbelu {

MIMBELU_REFLECT(GridLayoutGroup) {
  r.Field("padding", &GridLayoutGroup::padding);
  r.Field("cellSize", &GridLayoutGroup::cellSize);
  r.Field("spacing", &GridLayoutGroup::spacing);
  r.Field("startCorner", &GridLayoutGroup::startCorner);
  r.Field("startAxis", &GridLayoutGroup::startAxis);
  r.Field("childAlignment", &GridLayoutGroup::childAlignment);
  r.Field("constraint", &GridLayoutGroup::constraint);
  r.Field("constraintCount", &GridLayoutGroup::constraintCount);
  r.Method("SetLayout", &GridLayoutGroup::SetLayout);
}

namespace {
uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull; }
uint64_t Bits(float f) {
  // Copies the bits instead of converting, so 0.1 and 0.2 don't both hash as 0.
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
}  // namespace

void GridLayoutGroup::OnEnable() {
  EnsureRectTransform(gameObject());
  SetLayout();
}

void GridLayoutGroup::SetLayout() {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt) return;
  rt->Sync();
  Arrange(rt->size());
}

uint64_t GridLayoutGroup::Signature(glm::vec2 own) const {
  uint64_t h = 0xcbf29ce484222325ull;
  for (float f : {own.x, own.y, cellSize.x, cellSize.y, spacing.x, spacing.y, padding.x, padding.y, padding.z, padding.w})
    h = Mix(h, Bits(f));
  h = Mix(h, static_cast<uint64_t>(startCorner));
  h = Mix(h, static_cast<uint64_t>(startAxis) + 7);
  h = Mix(h, static_cast<uint64_t>(constraint) + 17);
  h = Mix(h, static_cast<uint64_t>(constraintCount) + 31);
  h = Mix(h, static_cast<uint64_t>(childAlignment) + 63);
  // Child identity and order count, but not a child's own position or pivot, so a change to those
  // alone triggers no new arrangement.
  for (const Transform* c : transform().children())
    if (c->gameObject().activeSelf()) h = Mix(h, reinterpret_cast<uintptr_t>(c));
  return h;
}

void GridLayoutGroup::SetLayoutIfChanged(glm::vec2 own) {
  if (Signature(own) != signature_) Arrange(own);
}

void GridLayoutGroup::Arrange(glm::vec2 own) {
  // Stored before the early return, so an empty grid isn't arranged again at every check.
  signature_ = Signature(own);
  ++arrangeCount_;
  std::vector<RectTransform*> kids;
  for (Transform* c : transform().children())
    if (c->gameObject().activeSelf())
      if (auto* r = dynamic_cast<RectTransform*>(c)) kids.push_back(r);
  const int n = static_cast<int>(kids.size());
  if (n == 0) return;
  const float padH = padding.x + padding.y, padV = padding.z + padding.w;
  int countX = 1, countY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    countX = std::max(1, constraintCount);
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    countY = (n + countX - 1) / countX;
  } else if (constraint == Constraint::FixedRowCount) {
    countY = std::max(1, constraintCount);
    countX = (n + countY - 1) / countY;
  } else {
    // There is one gap fewer than cells, so one spacing is added to the room before dividing: 300
    // wide with 90 cells and spacing 8 gives 308 / 98, so 3. The 0.001 absorbs rounding on exact
    // fits.
    countX = cellSize.x + spacing.x <= 0 ? 1
           : std::max(1, static_cast<int>(std::floor((own.x - padH + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    countY = cellSize.y + spacing.y <= 0 ? 1
           : std::max(1, static_cast<int>(std::floor((own.y - padV + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
  }
  const int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = countX;
    // Counts only the columns in use, so 2 children in room for 5 align as a block 2 wide.
    actualX = std::clamp(countX, 1, n);
    actualY = std::clamp(countY, 1, (n + perMain - 1) / perMain);
  } else {
    perMain = countY;
    actualY = std::clamp(countY, 1, n);
    actualX = std::clamp(countX, 1, (n + perMain - 1) / perMain);
  }
  const glm::vec2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                           actualY * cellSize.y + (actualY - 1) * spacing.y};
  // Anchor 5 gives 5 % 3 = 2, so alignX 1 (right), and 5 / 3 = 1, so alignY 0.5 (middle).
  const float alignX = (childAlignment % 3) * 0.5f, alignY = (childAlignment / 3) * 0.5f;
  const float startX = padding.x + (own.x - (required.x + padH)) * alignX;
  const float startY = padding.z + (own.y - (required.y + padV)) * alignY;  // down from the top
  for (int i = 0; i < n; ++i) {
    int x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % perMain;
      y = i / perMain;
    } else {
      x = i / perMain;
      y = i % perMain;
    }
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform* k = kids[i];
    k->anchorMin = k->anchorMax = {0.0f, 1.0f};
    k->sizeDelta = cellSize;
    const float px = startX + (cellSize.x + spacing.x) * x;
    const float py = startY + (cellSize.y + spacing.y) * y;
    // Moves from the cell's top-left, measured down, to the pivot, measured up: py 100, height 90
    // and pivot 0.5 give -145.
    k->anchoredPosition = {px + cellSize.x * k->pivot.x, -py - cellSize.y * (1 - k->pivot.y)};
  }
}

}  // namespace mimbelu
