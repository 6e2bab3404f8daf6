/*
 * Fills a scrolling grid with records and checks which lines of slots hold tiles as the view
 * moves, resizes or is refilled. A test builds the bar with MakeBar, adjusts the grid, zone or
 * template, and then fills it, because the fill works from those settings. A slot stays with its
 * line, while the tile in it comes from a pool and returns there when the line leaves the active
 * range. Scrollbar changes take effect in the next frame, so tests run frames before they read the
 * lines. Cells of 90 with gaps of 10 put line n at 100 * n, before padding.
 */
#include <gtest/gtest.h>

#include <set>

#include "PooledFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "audio/Sonidos.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "ui/TileSet.h"

namespace mimbelu::testing {

// Counts how often its tile was given a record.
class CountingTile : public TileSet {
  MIMBELU_COMPONENT(CountingTile, TileSet)
  int setted = 0;
  // A tile taken from the pool keeps its count, which lets a test tell a first use from a reuse.
  void OnSetted() override { ++setted; }
};
MIMBELU_REFLECT(CountingTile) {}

// Hears the taps of a bar.
class TapReceiver : public Component {
  MIMBELU_COMPONENT(TapReceiver, Component)
  std::vector<std::string> ids;
  void itemParaTienda(std::string id) { ids.push_back(std::move(id)); }
};
// The list is given its receiver's method as a string, so the method has to be registered under
// that same name to be called.
MIMBELU_REFLECT(TapReceiver) { r.Method("itemParaTienda", &TapReceiver::itemParaTienda); }

namespace {

using PooledListTest = PooledFixture;

TEST_F(PooledListTest, SevenRecordsInThreeColumnsMakeLinesOfThreeThreeAndOne) {
  MakeBar(3);
  Fill(7);
  ASSERT_EQ(list->LineCount(), 3);
  EXPECT_EQ(list->Lines()[0].size(), 3u);
  EXPECT_EQ(list->Lines()[1].size(), 3u);
  EXPECT_EQ(list->Lines()[2].size(), 1u);
  // 3 cells of 90 and 2 gaps of 10 both ways.
  EXPECT_EQ(content->sizeDelta, glm::vec2(290, 290));
  EXPECT_EQ(list->Ids(), (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4", "r5", "r6"}));
  // The grid placed the slots in reading order.
  auto pos = [&](int line, int i) { return dynamic_cast<RectTransform&>(list->Lines()[line][i]->transform()).anchoredPosition; };
  // Positions are cell centres measured from the top left with y pointing up: the second cell is
  // at x = 100 + 45, the third line at y = -(200 + 45).
  EXPECT_EQ(pos(0, 1), glm::vec2(145, -45));
  EXPECT_EQ(pos(2, 0), glm::vec2(45, -245));
  // The grid's padding frames the cells: the content holds it too, so the last line is not cut.
  grid->padding = {4, 6, 8, 10};
  // The padding is left, right, top, bottom: 290 + 4 + 6 = 300 wide and 290 + 8 + 10 = 308 tall.
  Fill(7);
  EXPECT_EQ(content->sizeDelta, glm::vec2(300, 308));
}

TEST_F(PooledListTest, RowGridListsAlongColumns) {
  // A negative count fixes rows instead of columns, so a line is a column of two: 5 records give
  // 2, 2 and 1, in content 290 wide and 2 * 90 + 10 = 190 tall.
  MakeBar(-2);
  Fill(5);
  ASSERT_EQ(list->LineCount(), 3);
  EXPECT_EQ(content->sizeDelta, glm::vec2(290, 190));
  EXPECT_FALSE(list->IsVertical());
  EXPECT_EQ(list->AxisScrollbar(), hbar);
  EXPECT_FALSE(vbar->gameObject().activeSelf()) << "the scrollbar of the other axis is hidden";
}

TEST_F(PooledListTest, AtTheTopTheBufferLineBelowTheViewGetsTilesButNeverPastTheLastLine) {
  struct Case {
    int records, buffer;
    const char* lines;
  };
  // A 400-tall view shows lines 0 to 4 (the line at its bottom edge included).
  for (const Case c : {Case{30, 1, "0 1 2 3 4 5"}, Case{30, 0, "0 1 2 3 4"}, Case{12, 1, "0 1 2 3"},
                       Case{30, 2, "0 1 2 3 4 5 6"}}) {
    // The fixture is rebuilt for each case, so no tiles or scroll position carry over from the one
    // before.
    SetUp();
    MakeBar(3, 400, 60, c.buffer);
    Fill(c.records);
    EXPECT_EQ(AttachedLines(), c.lines) << c.records << " records, buffer " << c.buffer;
    EXPECT_TRUE(list->HasActiveRange());
    // With one-digit line numbers the text is 2n - 1 characters long for n lines: "0 1 2 3 4 5"
    // has 11, and 3 * 12 / 2 = 18 tiles for 6 lines of 3.
    EXPECT_EQ(list->InUseCount(), 3 * static_cast<int>(std::string(c.lines).size() + 1) / 2);
    TearDown();
  }
}

TEST_F(PooledListTest, ScrollingLessThanALineChangesNoTileAndMoreMovesOnlyTheEdges) {
  MakeBar(3, 400, 60, 1);
  Fill(30);  // 10 lines, content 990 tall: a scroll range of 590
  ASSERT_EQ(AttachedLines(), "0 1 2 3 4 5");
  // Tiles are compared as a set of pointers, which shows that the same objects stay attached and
  // not merely the same number.
  std::set<Component*> before;
  for (int i = 0; i <= 5; ++i)
    for (auto* s : list->Lines()[i]) before.insert(s->item);
  {
    Log::Capture log;
    vbar->SetValue(1.0f - 50.0f / 590.0f);  // 50 units down
    Frames(2);
    EXPECT_FALSE(log.Contains("diff: "));
  }
  EXPECT_EQ(AttachedLines(), "0 1 2 3 4 5");
  std::set<Component*> after;
  for (int i = 0; i <= 5; ++i)
    for (auto* s : list->Lines()[i]) after.insert(s->item);
  EXPECT_EQ(before, after);

  Log::Capture log;
  vbar->SetValue(1.0f - 250.0f / 590.0f);  // 250 down: lines 2..6 in view
  Frames(2);
  EXPECT_EQ(AttachedLines(), "1 2 3 4 5 6 7");
  // The diff is the new range minus the active one, end by end: 1 - 0 = 1 and 7 - 5 = 2.
  EXPECT_TRUE(log.Contains("diff: (1, 2) active: (0, 5) new: (1, 7)"));
  EXPECT_EQ(list->InUseCount(), 21);
  EXPECT_EQ(list->FreeCount(), 0) << "line 0's tiles went to lines 6 and 7";
}

TEST_F(PooledListTest, SlotsInViewSitWhereTheFullGridPutsThemAndTheOthersRest) {
  MakeBar(3, 400, 60, 0);
  grid->padding = {4, 4, 6, 6};
  Fill(30);
  // The padding adds 12 to the 990 of content, so the scroll range is 1002 - 400 = 602 here.
  vbar->SetValue(1.0f - 250.0f / 602.0f);  // 250 down: lines 2..6
  Frames(2);
  ASSERT_EQ(AttachedLines(), "2 3 4 5 6");
  auto slot = [&](int line, int i) { return list->Lines()[line][i]; };
  auto pos = [&](int line, int i) { return dynamic_cast<RectTransform&>(slot(line, i)->transform()).anchoredPosition; };
  // Left padding 4 plus half a cell; top padding 6, two lines of 100 and half a cell. Lines above
  // that hold no tiles still count in the offset.
  EXPECT_EQ(pos(2, 0), glm::vec2(4 + 45, -(6 + 200 + 45)));
  EXPECT_EQ(pos(6, 1), glm::vec2(4 + 145, -(6 + 600 + 45)));
  EXPECT_TRUE(slot(6, 1)->gameObject().activeSelf());
  EXPECT_FALSE(slot(1, 0)->gameObject().activeSelf());
  EXPECT_FALSE(slot(9, 2)->gameObject().activeSelf());
  EXPECT_EQ(content->sizeDelta, glm::vec2(298, 1002)) << "the content keeps the authored padding";
  // The tile of a slot in view is drawn in the view.
  const mimbelu::Rect view = barRect->ScreenRect();
  const mimbelu::Rect shown = dynamic_cast<RectTransform&>(slot(4, 0)->item->transform()).ScreenRect();
  EXPECT_TRUE(view.Contains(shown.center()));
}

TEST_F(PooledListTest, ManyScrollEventsInOneFrameMakeOneUpdate) {
  MakeBar(3, 400, 60, 0);
  Fill(30);
  Log::Capture log;
  for (float v : {0.9f, 0.5f, 0.2f, 0.0f}) vbar->SetValue(v);
  // The events only raise the flag; the work waits for the frame, which then sees just the last
  // value.
  EXPECT_EQ(list->pxUpdate, 0.0f);
  EXPECT_TRUE(list->OnScroll);
  Frame();
  int diffs = 0;
  for (const auto& l : log.Lines()) diffs += l.text.find("diff: ") != std::string::npos;
  EXPECT_EQ(diffs, 1);
  EXPECT_EQ(AttachedLines(), "5 6 7 8 9");
}

TEST_F(PooledListTest, AnEmptyFillLeavesNoSlotsAndKeepsTheTilesInThePool) {
  MakeBar(3);
  Fill(0);
  EXPECT_EQ(list->LineCount(), 0);
  EXPECT_EQ(list->InUseCount(), 0);
  EXPECT_FALSE(list->HasActiveRange());
  Fill(7);
  EXPECT_EQ(list->InUseCount(), 7);
  Fill(0);
  EXPECT_EQ(list->LineCount(), 0);
  EXPECT_EQ(list->InUseCount(), 0);
  // The tiles go back to the pool instead of being destroyed, ready for the next fill.
  EXPECT_EQ(list->FreeCount(), 7);
  for (Transform* child : grid->transform().children())
    EXPECT_FALSE(child->gameObject().activeSelf()) << "a slot left from the last content is spare";
  Transform* holder = barRect->transform().Find("PoolParent");
  ASSERT_NE(holder, nullptr);
  // An inactive holder keeps the pooled tiles from being drawn or tapped.
  EXPECT_FALSE(holder->gameObject().activeSelf());
  EXPECT_EQ(holder->childCount(), 7u);
  // The next content takes the spare slots in grid order, and new ones after them.
  list->Populate(Records(10, "n"));
  Frames(3);
  EXPECT_EQ(list->Ids().front(), "n0");
  EXPECT_EQ(list->Ids().back(), "n9");
  EXPECT_EQ(AttachedLines(), "0 1 2 3");
  EXPECT_EQ(dynamic_cast<RectTransform&>(list->Lines()[3][0]->transform()).anchoredPosition, glm::vec2(45, -345));
  EXPECT_EQ(list->TileFor("n9")->Key(), "n9");
}

TEST_F(PooledListTest, APoolTooSmallForTheVisibleLinesFailsWithItsSize) {
  // Six lines of three need 18 tiles, so both sizes run out; 0 means no tiles at all, not an
  // unlimited pool.
  for (int size : {5, 0}) {
    SetUp();
    MakeBar(3, 400, size, 1);
    list->Populate(Records(30));
    try {
      // Called directly instead of through a frame, so that the exception arrives in this try
      // block.
      list->Refresca();
      ADD_FAILURE() << "no exception for PoolSize " << size;
    } catch (const PooledListException& e) {
      EXPECT_EQ(std::string(e.what()), "Pool Limit Exceeded. PoolSize: " + std::to_string(size));
    }
    // Even after the failure the pool has not handed out more than its size.
    EXPECT_LE(list->InUseCount(), size);
    TearDown();
  }
}

TEST_F(PooledListTest, ANewTileGetsItsDataTwiceAndAReusedOneOnce) {
  MakeBar(3, 400, 60, 0);
  // Added to the template before the fill, so that the tiles copied from it carry the counter.
  tile->AddComponent<CountingTile>();
  Fill(30);
  auto* first = list->Lines()[0][0]->item->GetComponent<CountingTile>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->setted, 2);
  vbar->SetValue(0.0f);  // the bottom: line 0's tiles are reused further down
  Frames(2);
  EXPECT_EQ(first->setted, 3);
  const std::string shown = first->GetComponent<PooledItem>()->Key();
  EXPECT_GE(std::stoi(shown.substr(1)), 15) << "the reused tile shows a record of the lines now in view, not " << shown;
}

TEST_F(PooledListTest, ATapPlaysTheButtonSoundAndReportsTheIdToToNotifyUnderFunction) {
  MakeBar(3);
  // The tile's button calls its OnClick, as the layout binds it.
  tile->AddComponent<Button>()->onClick.persistent.push_back({Ref<GameObject>(tile), "", "OnClick", {}, false});
  GameObject& sound = scene->CreateObject("Sonidos");
  sound.AddComponent<AudioSource>()->playOnAwake = false;
  sound.AddComponent<Sonidos>()->Boton = AudioClip::FromSamples("Boton", 8000, 1, std::vector<float>(800, 0.25f));
  GameObject& manager = scene->CreateObject("Interfaz");
  auto* receiver = manager.AddComponent<TapReceiver>();
  list->ToNotify = &manager;
  list->function = "itemParaTienda";
  Fill(7);
  PooledItem* t = list->TileFor("r4");
  ASSERT_NE(t, nullptr);
  // The history may already hold sounds, so the checks count from here: one for the direct call,
  // one for the real tap and one for the tap without a receiver.
  const size_t played = AudioEngine::Get().History().size();
  t->OnClick();
  EXPECT_EQ(receiver->ids, std::vector<std::string>{"r4"});
  ASSERT_EQ(AudioEngine::Get().History().size(), played + 1);
  EXPECT_EQ(AudioEngine::Get().History().back().clip, "Boton");
  // A real tap through the event system on another tile.
  const glm::vec2 c = Center(&list->TileFor("r1")->gameObject());
  Press(c);
  Release(c);
  EXPECT_EQ(receiver->ids, (std::vector<std::string>{"r4", "r1"}));
  // With no one to tell, the tap only sounds.
  list->ToNotify = nullptr;
  t->OnClick();
  EXPECT_EQ(receiver->ids, (std::vector<std::string>{"r4", "r1"}));
  EXPECT_EQ(AudioEngine::Get().History().size(), played + 3);
}

TEST_F(PooledListTest, PressDraggedOutOverTheSafetyZoneStopsScrollingAndAReleaseFirstTakesNothing) {
  MakeBar(1, 400, 60, 1);
  zone->sizeDelta.x = -90;  // the play area touches the tiles' right edge
  Fill(10);
  PooledItem* t = list->TileFor("r0");
  ASSERT_NE(t, nullptr);
  const glm::vec2 start = Center(&t->gameObject());
  Press(start);
  EXPECT_TRUE(t->presionado);
  EXPECT_TRUE(scroll->enabled());
  Log::Capture log;
  // Eight steps of 60 carry the finger 480 to the right, off the tile and over the zone, as a run
  // of moves and not one jump.
  for (int i = 1; i <= 8; ++i) MoveTo(start + glm::vec2(60.0f * i, 0));
  EXPECT_FALSE(t->presionado);
  EXPECT_TRUE(log.Contains("soltamos"));
  EXPECT_FALSE(scroll->enabled()) << "scrolling stops until the next press";
  EXPECT_FALSE(scroll->dragging());
  Release(start + glm::vec2(480, 0));

  // Pressed and released without a drag: the press is over, leaving the tile later takes nothing.
  PooledItem* u = list->TileFor("r1");
  const glm::vec2 c = Center(&u->gameObject());
  Press(c);
  EXPECT_TRUE(u->presionado);
  EXPECT_TRUE(scroll->enabled()) << "a press on a tile turns scrolling back on";
  Release(c);
  EXPECT_FALSE(u->presionado);
  // Drops the line logged by the first drag, which would otherwise fail the check after this one.
  log.Clear();
  for (int i = 1; i <= 8; ++i) MoveTo(c + glm::vec2(60.0f * i, 0));
  EXPECT_FALSE(log.Contains("soltamos"));
  Release(c + glm::vec2(480, 0));

  // A bar refilled under a held finger: the tile, back in the pool, forgets the press, so the
  // record it shows next is not taken when the finger leaves.
  PooledItem* w = list->TileFor("r2");
  const glm::vec2 d = Center(&w->gameObject());
  Press(d);
  ASSERT_TRUE(w->presionado);
  list->Populate(Records(10, "n"));
  // Checked with no frame in between: Populate itself has to clear the press as it takes the tile
  // back.
  EXPECT_FALSE(w->presionado);
}

TEST_F(PooledListTest, DraggedIntoTheShopsGuardAreaTheTileOnlyStopsTheScrolling) {
  MakeBar(1, 400, 60, 1);
  // Renamed before the fill and the press, so the whole drag runs against the shop's area; the
  // press must still end and scrolling stop.
  zone->gameObject().name = "ZonaSeguridadTienda";
  zone->sizeDelta.x = -90;
  Fill(10);
  PooledItem* t = list->TileFor("r2");
  const glm::vec2 start = Center(&t->gameObject());
  Press(start);
  ASSERT_TRUE(t->presionado);
  Log::Capture log;
  for (int i = 1; i <= 8; ++i) MoveTo(start + glm::vec2(60.0f * i, 0));
  EXPECT_FALSE(t->presionado);
  EXPECT_TRUE(log.Contains("soltamos"));
  EXPECT_FALSE(scroll->enabled());
  Release(start + glm::vec2(480, 0));
}

// ---- mends ---------------------------------------------------------------------------------

TEST_F(PooledListTest, RefillsKeepOneScrollbarSubscription) {
  MakeBar(3);
  Fill(7);
  // Taken after the first fill, so the list's own subscription is included and a refill that added
  // another would show.
  const size_t listeners = vbar->onValueChanged.listenerCount();
  for (int i = 0; i < 3; ++i) Fill(7 + i);
  EXPECT_EQ(vbar->onValueChanged.listenerCount(), listeners);
}

TEST_F(PooledListTest, AResizedScrollViewRecomputesTheVisibleLines) {
  MakeBar(3, 400, 60, 0);
  Fill(30);
  ASSERT_EQ(AttachedLines(), "0 1 2 3 4");
  barRect->sizeDelta.y = 700;  // a taller window
  Frames(2);
  EXPECT_EQ(AttachedLines(), "0 1 2 3 4 5 6 7");
  barRect->sizeDelta.y = 200;
  Frames(2);
  EXPECT_EQ(AttachedLines(), "0 1 2");
}

TEST_F(PooledListTest, ACellWithNoSizeIsReportedAtCreationAndListsNothing) {
  MakeBar(3);
  grid->cellSize = {0, 0};
  grid->spacing = {0, 0};
  Log::Capture log;
  Frame();  // the list starts
  EXPECT_TRUE(log.Contains("cell size plus spacing is 0"));
  list->Populate(Records(7));
  Frames(3);
  // Records are still split into lines of 3, 3 and 1, but without a line pitch no visible range
  // can be worked out, so no tile is attached.
  EXPECT_EQ(list->LineCount(), 3);
  EXPECT_EQ(list->InUseCount(), 0);
  EXPECT_FALSE(list->HasActiveRange());
}

TEST_F(PooledListTest, LineZeroAloneIsARangeThatIsDetachedWhenTheViewMovesOn) {
  // A view 90 tall with no buffer shows exactly line 0.
  MakeBar(3, 90, 60, 0);
  Fill(7);
  ASSERT_EQ(AttachedLines(), "0");
  ASSERT_TRUE(list->HasActiveRange());
  // This range equals a zeroed vector, so (0, 0) cannot stand for "no range"; HasActiveRange has
  // to tell the two apart.
  EXPECT_EQ(list->ActiveIndices, glm::vec2(0, 0));
  vbar->SetValue(0.0f);  // the bottom: line 2 alone
  Frames(2);
  EXPECT_EQ(AttachedLines(), "2");
  EXPECT_EQ(list->InUseCount(), 1);
  EXPECT_EQ(list->FreeCount(), 2);
}

TEST_F(PooledListTest, AFlexibleGridIsReportedAndRefused) {
  MakeBar(3);
  grid->constraint = GridLayoutGroup::Constraint::Flexible;
  Log::Capture log;
  Frame();
  // Reported when the list starts, before there are records; filling it anyway throws.
  EXPECT_TRUE(log.Contains("PooledList does not yet support Flexible Grid constraint"));
  try {
    list->Populate(Records(3));
    ADD_FAILURE() << "a flexible grid was filled";
  } catch (const PooledListException& e) {
    EXPECT_EQ(std::string(e.what()), "PooledList does not support the Flexible GridConstraint");
  }
}

TEST_F(PooledListTest, AMissingTemplateIsLoggedAndLeavesTheSlotsBare) {
  MakeBar(3);
  list->Tile = nullptr;
  Log::Capture log;
  Fill(4);
  EXPECT_TRUE(log.Contains("the tile template is not set"));
  EXPECT_TRUE(log.Contains("Tile is not set"));
  EXPECT_EQ(list->InUseCount(), 0);
  // Four records still make lines of 3 and 1, since slots do not depend on the template; the
  // missing tile is logged and does not throw.
  EXPECT_EQ(list->LineCount(), 2);
}

}  // namespace
}  // namespace mimbelu::testing
