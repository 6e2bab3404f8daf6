/*
 * Checks where rectangles and grid cells end up, with expected numbers worked out from the canvas
 * size. The first tests read screen rectangles, often with no frame run after a write, so they
 * also show that ScreenRect gives the current layout. The middle ones mix local position, anchored
 * position and parent changes, where the order of writes matters. The grid tests compare the
 * children's anchored positions and check when the grid arranges them.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/GridLayoutGroup.h"

namespace mimbelu::testing {
namespace {

void ExpectRect(const mimbelu::Rect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.width, w, 0.01f) << what;
  EXPECT_NEAR(r.height, h, 0.01f) << what;
}

using LayoutTest = UiFixture;

// A 400x200 panel centred on a 1366x768 canvas spans (483, 284) to (883, 484) on screen.
TEST_F(LayoutTest, AnchorsAndPivotsPlaceChildrenInTheParentRectangle) {
  struct Case {
    const char* name;
    glm::vec2 aMin, aMax, pivot, pos, size;
    float x, y, w, h;  // expected screen rectangle
  };
  // A size is added to the span between the anchors. The middle half case spans 0.5 of 400, so it
  // is 200 wide; its left pivot sits at 483 + 100 + 5 = 588, and its bottom at 384 - 10 = 374.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 633, 359, 100, 50},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, 493, 304, 100, 50},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, 773, 414, 100, 50},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, 493, 304, 380, 160},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}, 483, 449, 400, 30},
      {"middle half, pivot left", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {5, 0}, {0, 20}, 588, 374, 200, 20},
      {"bottom centre, pivot below", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {50, 50}, 658, 284, 50, 50},
  };
  RectTransform* panel = Rect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  ExpectRect(panel->ScreenRect(), 483, 284, 400, 200, "panel");
  for (const Case& c : cases) {
    RectTransform* rt = Rect(c.name, &panel->gameObject(), c.aMin, c.aMax, c.pivot, c.pos, c.size);
    ExpectRect(rt->ScreenRect(), c.x, c.y, c.w, c.h, c.name);
    // The own-space rectangle has the pivot at the origin.
    ExpectRect(rt->rect(), -c.pivot.x * c.w, -c.pivot.y * c.h, c.w, c.h, std::string(c.name) + " (local)");
  }
}

TEST_F(LayoutTest, NestedRectanglesFollowTheirParentsSizeChange) {
  RectTransform* panel = Rect("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  RectTransform* inner = Rect("Inner", &panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  RectTransform* corner = Rect("Corner", &inner->gameObject(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
  // The inner box ends 10 inside the panel, at (873, 474), and the 10x10 corner hangs from there,
  // so it starts at (863, 464).
  ExpectRect(corner->ScreenRect(), 863, 464, 10, 10, "before");
  panel->sizeDelta = {600, 300};
  // No frame runs between the resize and this read. The panel now ends at (983, 534), so the
  // corner moves by half the growth, 100 and 50.
  ExpectRect(corner->ScreenRect(), 963, 514, 10, 10, "after the panel grew");
}

TEST_F(LayoutTest, CanvasScalesFromTheReferenceSizeToTheWindow) {
  struct Case {
    int w, h;
    float scale;
  };
  // Twice the reference: twice as big. A tall window: the geometric mean of 1 and 2.
  for (const Case& c : {Case{2732, 1536, 2.0f}, Case{1366, 1536, std::sqrt(2.0f)}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    Frame();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    auto& root = dynamic_cast<RectTransform&>(canvasObject->transform());
    ExpectRect(root.ScreenRect(), 0, 0, static_cast<float>(c.w), static_cast<float>(c.h), "canvas");
    // In its own units the canvas is the window divided by the scale: 1366 wide for the doubled
    // window, about 966 for the tall one.
    EXPECT_NEAR(root.size().x, c.w / c.scale, 0.01f);
    // A 100x50 label 10 units in from the top-right corner.
    static int n = 0;
    RectTransform* label = Rect("Label" + std::to_string(n++), nullptr, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    const float s = c.scale;
    // Margins grow with the scale too: at 2 the label starts at x 2732 - 220 = 2512 and y 1536 -
    // 120 = 1416.
    ExpectRect(label->ScreenRect(), c.w - 110 * s, c.h - 60 * s, 100 * s, 50 * s, "label");
  }
}

TEST_F(LayoutTest, LocalPositionWritesAndReparentingKeepTheAnchoredLayoutConsistent) {
  RectTransform* panel = Rect("Panel", nullptr, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {400, 200});
  RectTransform* other = Rect("Other", nullptr, {1, 0}, {1, 0}, {1, 0}, {-50, 50}, {300, 300});
  // A widget made at run time: local position and scale first, then its anchored position.
  RectTransform* w = Rect("Particle", &panel->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {40, -40}, {20, 20});
  // Settles the anchored layout first; the local position is then written on top of it, and the
  // second Sync must not undo that write.
  w->Sync();
  w->localPosition = {0, 0, 0};
  w->localScale = {1, 1, 1};
  w->Sync();
  EXPECT_NEAR(glm::length(w->localPosition), 0.0f, 1e-4f) << "a direct local position write holds";
  w->anchoredPosition = {30, -30};
  // The panel's top-left corner is at (100, 668), so the centre lands at (130, 638) and the 20x20
  // box starts 10 before it each way.
  ExpectRect(w->ScreenRect(), 100 + 20, 768 - 100 - 40, 20, 20, "placed by its anchored position");
  // Moving it under another parent without keeping the world placement keeps its layout.
  w->SetParent(&other->gameObject().transform(), false);
  EXPECT_EQ(w->anchoredPosition, glm::vec2(30, -30));
  ExpectRect(w->ScreenRect(), 1366 - 350 + 20, 50 + 300 - 40, 20, 20, "under the other parent");
  // Keeping the world placement changes the anchored position instead.
  const mimbelu::Rect before = w->ScreenRect();
  // The centre stays at (1046, 320) on screen; measured from the panel's corner at (100, 668), the
  // anchored position has to become (946, -348).
  w->SetParent(&panel->gameObject().transform(), true);
  ExpectRect(w->ScreenRect(), before.x, before.y, 20, 20, "world placement kept");
}

TEST_F(LayoutTest, AnAnchoredPositionWrittenAfterALocalPositionWins) {
  // A reward particle: made under the canvas, local position zeroed, then placed by its
  // anchored position, all in one frame.
  RectTransform* panel = Rect("Panel", nullptr, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {400, 200});
  RectTransform* w = Rect("Particula", &panel->gameObject(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {40, -40}, {20, 20});
  // A frame first settles the starting layout. The writes after it share the next frame, with no
  // Sync between them.
  Frame();
  w->localScale = {1, 1, 1};
  w->localPosition = {0, 0, 0};
  w->anchoredPosition = {60, -50};
  Frame();
  EXPECT_EQ(w->anchoredPosition, glm::vec2(60, -50));
  ExpectRect(w->ScreenRect(), 100 + 50, 768 - 100 - 60, 20, 20, "placed by the anchored position");
}

// ---- grid --------------------------------------------------------------------------------------

TEST_F(LayoutTest, GridPlacesCellsForFixedColumnsAndFixedRows) {
  using G = GridLayoutGroup;
  // Children are counted from 0. Index 4 in three columns is column 1, row 1, so (160, -80). From
  // the upper right, child 0 takes column 2 at x 270: columns are mirrored within the three used,
  // not pushed to the 400 edge. Flexible gets three columns, as 3 * 100 + 2 * 10 = 320 fits and a
  // fourth would need 430.
  struct Case {
    const char* name;
    G::Constraint constraint;
    int count;
    G::Axis axis;
    G::Corner corner;
    int children;
    int index;
    glm::vec2 expected;  // anchored position of that child (pivot centre, top-left anchors)
  };
  // Cells 100x50, spacing 10x5: column c, row r sits at (110 c + 50, -(55 r + 25)).
  const Case cases[] = {
      {"3 columns, 5th child", G::Constraint::FixedColumnCount, 3, G::Axis::Horizontal, G::Corner::UpperLeft, 7, 4, {160, -80}},
      {"3 columns, 7th child on the third line", G::Constraint::FixedColumnCount, 3, G::Axis::Horizontal, G::Corner::UpperLeft, 7, 6, {50, -135}},
      {"2 rows filled down first, 4th child", G::Constraint::FixedRowCount, 2, G::Axis::Vertical, G::Corner::UpperLeft, 5, 3, {160, -80}},
      {"2 rows filled down first, 5th child", G::Constraint::FixedRowCount, 2, G::Axis::Vertical, G::Corner::UpperLeft, 5, 4, {270, -25}},
      {"3 columns from the upper right", G::Constraint::FixedColumnCount, 3, G::Axis::Horizontal, G::Corner::UpperRight, 7, 0, {270, -25}},
      {"flexible: as many columns as fit in 400 units", G::Constraint::Flexible, 0, G::Axis::Horizontal, G::Corner::UpperLeft, 7, 4, {160, -80}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* gridRt = Rect("Grid" + std::to_string(n++), nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 300});
    GameObject& gridGo = gridRt->gameObject();
    // Kept inactive while it is set up, so that no arranging happens before the settings and
    // children are in place.
    gridGo.SetActive(false);
    auto* grid = gridGo.AddComponent<G>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->constraint = c.constraint;
    grid->constraintCount = c.count;
    grid->startAxis = c.axis;
    grid->startCorner = c.corner;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < c.children; ++i)
      kids.push_back(Rect("Cell" + std::to_string(i), &gridGo, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
    EXPECT_EQ(kids[c.index]->anchoredPosition, glm::vec2(0, 0)) << "an inactive grid arranges nothing";
    gridGo.SetActive(true);  // arranging happens as the object becomes active
    EXPECT_NEAR(kids[c.index]->anchoredPosition.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(kids[c.index]->anchoredPosition.y, c.expected.y, 1e-3f);
    // The children began as 1x1; the grid overwrites their size with the cell's.
    EXPECT_EQ(kids[c.index]->sizeDelta, glm::vec2(100, 50));
    gridGo.SetActive(false);
  }
}

TEST_F(LayoutTest, GridRearrangesWhenChildrenChangeAndNotOtherwise) {
  RectTransform* gridRt = Rect("Grid", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 300});
  auto* grid = gridRt->gameObject().AddComponent<GridLayoutGroup>();
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->cellSize = {50, 50};
  RectTransform* a = Rect("A", &gridRt->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
  Frame();
  // Only the change from here on matters, not how many passes the first frame took.
  const int count = grid->arrangeCount();
  Frame();
  EXPECT_EQ(grid->arrangeCount(), count) << "nothing changed, nothing rearranged";
  RectTransform* b = Rect("B", &gridRt->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
  Frame();
  // Cells are 50 wide with no gap, so the second one is centred at 50 + 25 = 75.
  EXPECT_EQ(b->anchoredPosition, glm::vec2(75, -25));
  a->gameObject().SetActive(false);
  Frame();
  // With A out, B is the first child counted and takes the cell centred at 25.
  EXPECT_EQ(b->anchoredPosition, glm::vec2(25, -25)) << "an inactive child leaves its cell";
}

}  // namespace
}  // namespace mimbelu::testing
