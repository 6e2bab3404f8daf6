#pragma once
// A bar built in code on the interface fixture's canvas: a scroll view with its vertical
// scrollbar, a viewport, a grid of 90x90 cells 10 apart (a line every 100 units), a tile
// template, and a play area named "ZonaSeguridad" beside the bar. Records are bare items "r0"...
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "ui/PooledList.h"

namespace mimbelu::testing {

class PooledFixture : public UiFixture {
protected:
  // The bar at the left edge, `viewHeight` tall; `columns` > 0 a column grid, < 0 a row grid.
  // Call before adding components of the test's own to the template (`tile`).
  PooledList* MakeBar(int columns = 3, float viewHeight = 400, int poolSize = 60, int buffer = 1) {
    zone = Rect("ZonaSeguridad", nullptr, {0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-400, 0});
    zone->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0};
    barRect = Rect("LeftBar", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 100}, {400, viewHeight});
    barRect->gameObject().AddComponent<Image>();
    scroll = barRect->gameObject().AddComponent<ScrollRect>();
    scroll->horizontal = columns < 0;
    scroll->vertical = columns > 0;
    scroll->inertia = false;
    RectTransform* view = Rect("Vista", &barRect->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    view->gameObject().AddComponent<RectMask2D>();
    content = Rect("Contenido", &view->gameObject(), {0, 1}, {0, 1}, {0, 1}, {0, 0}, {0, 0});
    grid = content->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {90, 90};
    grid->spacing = {10, 10};
    grid->constraint = columns > 0 ? GridLayoutGroup::Constraint::FixedColumnCount
                                   : GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = columns > 0 ? columns : -columns;
    scroll->viewport = view;
    scroll->content = content;
    RectTransform* v = Rect("BarraV", &barRect->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {10, 0});
    vbar = v->gameObject().AddComponent<Scrollbar>();
    vbar->direction = Scrollbar::Direction::BottomToTop;
    RectTransform* h = Rect("BarraH", &barRect->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10});
    hbar = h->gameObject().AddComponent<Scrollbar>();
    // As authored: a vertical list starts at its top, a horizontal one at its left end.
    vbar->SetValueWithoutNotify(1.0f);
    scroll->verticalScrollbar = vbar;
    scroll->horizontalScrollbar = hbar;

    RectTransform* t = Rect("Plantilla", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    tile = &t->gameObject();
    tile->tag = "botoninterfaz";
    tile->AddComponent<Image>();
    RectTransform* icon = Rect("Icono", tile, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10});
    icon->gameObject().AddComponent<Image>()->raycastTarget = false;
    auto* item = tile->AddComponent<PooledItem>();
    item->ImageIcon = icon->gameObject().GetComponent<Image>();
    tile->SetActive(false);

    list = barRect->gameObject().AddComponent<PooledList>();
    list->Grid = grid;
    list->Tile = tile;
    list->PoolSize = poolSize;
    list->Buffer = buffer;
    list->can = &barRect->gameObject();
    return list;
  }

  static std::vector<std::shared_ptr<BaseItemCommon>> Records(int n, const std::string& prefix = "r") {
    std::vector<std::shared_ptr<BaseItemCommon>> out;
    for (int i = 0; i < n; ++i) {
      auto r = std::make_shared<InterfazBaseItem>();
      r->id = prefix + std::to_string(i);
      out.push_back(r);
    }
    return out;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Fills and runs the frames the list needs to lay out and attach.
  void Fill(int n) {
    list->Populate(Records(n));
    Frames(3);
  }

  // Which lines have tiles, e.g. "0 1 2".
  std::string AttachedLines() const {
    std::string s;
    for (int i = 0; i < list->LineCount(); ++i) {
      bool any = false;
      for (auto* slot : list->Lines()[i]) any = any || slot->item;
      if (any) s += (s.empty() ? "" : " ") + std::to_string(i);
    }
    return s;
  }

  RectTransform* zone = nullptr;  // the play area, from x = 400 to the right edge
  RectTransform* barRect = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
  Scrollbar* vbar = nullptr;
  Scrollbar* hbar = nullptr;
  GridLayoutGroup* grid = nullptr;
  GameObject* tile = nullptr;
  PooledList* list = nullptr;
};

}  // namespace mimbelu::testing
