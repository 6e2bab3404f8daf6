// The authored interface of the game screen (prefabs/hud, nested in the main scene), read the
// way the code uses it: the references the manager, the bars and the displays follow are bound,
// every button's call names a method its target has, the panels wait off screen at the places
// their slides start from, the bars slide to places on screen, the area that turns a tile drag
// into taking the item touches the tiles without covering the baby, and every label's key is
// in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/ItemsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/resources/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizationUIText.h"
#include "support/GameFixture.h"
#include "ui/InterfaceManager.h"

namespace mimbelu {
namespace {

constexpr float kEps = 0.5f;  // half a pixel

// Every object under `root`, root included, active or not.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* c : go->transform().children()) Collect(&c->gameObject(), out);
}

class HudLayout : public ::testing::Test {
protected:
  void SetUp() override {
    Screen::SetSize(1366, 768);
    Log::Capture log;
    ASSERT_TRUE(g.Boot());
    errors = 0;
    for (const auto& l : log.Lines())
      if (l.level == LogLevel::Error) {
        ++errors;
        firstErrors += l.text + "\n";
      }
    for (Canvas* c : g.scene().FindObjectsOfType<Canvas>(true)) c->ApplyScreen(1366, 768);
    hud = g.scene().Find("Interfaz");
    ASSERT_NE(hud, nullptr) << "no interface in the main scene";
    manager = hud->GetComponent<InterfaceManager>();
    ASSERT_NE(manager, nullptr);
    Collect(hud, objects);
  }

  GameObject* Child(const std::string& path) {
    Transform* t = hud->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  RectTransform* RectOf(const std::string& path) {
    GameObject* go = Child(path);
    return go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
  }
  // Every component of that class in the interface now, templates included.
  std::vector<Component*> All(const std::string& className) {
    objects.clear();
    Collect(hud, objects);
    std::vector<Component*> out;
    const ClassInfo* cls = ClassRegistry::Find(className);
    if (!cls) return out;
    for (GameObject* go : objects)
      for (const auto& c : go->components())
        if (c->GetClass().IsA(*cls)) out.push_back(c.get());
    return out;
  }
  std::string FieldText(Component& c, const std::string& field) {
    const FieldInfo* f = c.GetClass().FindField(field);
    return f ? f->toText(c) : "(no field " + field + ")";
  }

  GameFixture g{"hud_layout"};
  GameObject* hud = nullptr;
  InterfaceManager* manager = nullptr;
  std::vector<GameObject*> objects;
  int errors = 0;
  std::string firstErrors;
};

TEST_F(HudLayout, TheMainSceneLoadsItsInterfaceWithoutAnErrorLine) {
  EXPECT_EQ(errors, 0) << firstErrors;
  EXPECT_NE(hud->GetComponent<Canvas>(), nullptr);
  // One interface: the fronts reach this manager.
  EXPECT_EQ(g.scene().FindObjectsOfType<InterfaceManager>(true).size(), 1u);
}

// The game classes whose references come from the layout. A reference the code fills in at run
// time, or that a later part of the game authors, is named here with the reason.
TEST_F(HudLayout, EveryReferenceTheCodeFollowsIsBound) {
  const std::set<std::pair<std::string, std::string>> leftOpen = {
      {"InterfaceManager", "dumitiendaAtt"},   // the shop's 3D preview holder stands in the 3D world (by tag)
      {"InterfaceManager", "VistaPrevia"},     // the preview model, made when an item is shown
      {"PooledList", "ToNotify"},              // the left bar reports no taps: its tiles are dragged
      {"PooledItem", "itemAtt"},               // the record, given when the tile is attached
      {"PooledItem", "padre"},
      {"BotonInterface", "item"},
      {"BotonEscenario", "PooledItem"},        // found on the tile at run time
  };
  const char* classes[] = {"InterfaceManager", "PooledList", "PooledItem", "BotonInterface", "BotonTienda",
                           "BotonEscenario", "DisplayBarraFelicidad", "DisplayBarraHambre", "DisplayBarraHigiene",
                           "DisplayBarraSalud", "DisplayFelicidad", "DisplayHambre", "DisplayHigiene", "DisplaySalud",
                           "DisplayEstrellitas"};
  for (const char* cls : classes) {
    const ClassInfo* info = ClassRegistry::Find(cls);
    ASSERT_NE(info, nullptr) << cls << " is not a registered component";
    const auto found = All(cls);
    EXPECT_FALSE(found.empty()) << "the interface holds no " << cls;
    for (Component* c : found)
      for (const ClassInfo* k = &c->GetClass(); k; k = k->base)
        for (const FieldInfo& f : k->fields) {
          if (f.typeName != "ref" && f.typeName != "asset") continue;
          bool optional = leftOpen.count({k->name, f.name}) > 0;
          // Taps on the shop and room tiles are reported; the left bar's tiles are dragged.
          if (k->name == "PooledList" && f.name == "ToNotify") optional = c->gameObject().name == "LeftBar";
          // The left bar's tiles show no caption; the shop's and the rooms' show the level.
          if (k->name == "PooledItem" && (f.name == "Text" || f.name == "TextOutline"))
            optional = c->gameObject().GetComponent("BotonInterface") != nullptr;
          if (optional) continue;
          EXPECT_NE(f.toText(*c), "null") << c->gameObject().transform().Path() << ": " << cls << "." << f.name;
        }
  }
  // Each need display twice: on the top strip and on the statistics panel.
  for (const char* cls : {"DisplayBarraFelicidad", "DisplayBarraHambre", "DisplayBarraHigiene", "DisplayBarraSalud",
                          "DisplayFelicidad", "DisplayHambre", "DisplayHigiene", "DisplaySalud"})
    EXPECT_EQ(All(cls).size(), 2u) << cls;
  // The star counter is the object tagged "estrellitas", where the reward stars fly to.
  GameObject* estrellitas = g.scene().FindWithTag("estrellitas");
  ASSERT_NE(estrellitas, nullptr);
  EXPECT_NE(estrellitas->GetComponent("DisplayEstrellitas"), nullptr);
}

TEST_F(HudLayout, EachBarScrollsAlongItsOwnAxisAndItsTilesAreTemplates) {
  const struct {
    const char* bar;
    bool vertical;
    const char* tileClass;
    const char* notifyMethod;  // what a tap reaches, "" for none
    const char* thenCalls;     // a second call of the tap on the tile itself, "" for none
  } bars[] = {
      {"LeftBar", true, "BotonInterface", "", ""},
      {"RightBar", true, "BotonTienda", "itemParaTienda", "PonTienda"},  // the shop stops the camera
      {"BottonBar", false, "BotonEscenario", "Siguiente", ""},
  };
  for (const auto& b : bars) {
    SCOPED_TRACE(b.bar);
    GameObject* bar = Child(b.bar);
    ASSERT_NE(bar, nullptr);
    auto* scroll = bar->GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->vertical, b.vertical);
    EXPECT_EQ(scroll->horizontal, !b.vertical);
    EXPECT_TRUE(scroll->content && scroll->viewport);
    EXPECT_TRUE(b.vertical ? bool(scroll->verticalScrollbar) : bool(scroll->horizontalScrollbar));
    Component* list = bar->GetComponent("PooledList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(FieldText(*list, "can"), b.bar);
    // The template: tagged for the press that may become a drag, a placeholder icon so the
    // record's icon replaces it, and the tap bound to the tile's own OnClick.
    GameObject* tile = Child(std::string("Plantillas/") + b.tileClass);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(FieldText(*list, "Tile"), tile->name);
    EXPECT_FALSE(tile->activeSelf());
    EXPECT_EQ(tile->tag, "botoninterfaz");
    EXPECT_NE(tile->GetComponent(b.tileClass), nullptr);
    Component* item = tile->GetComponent("PooledItem");
    ASSERT_NE(item, nullptr);
    Transform* icon = tile->transform().Find("Icono");
    ASSERT_NE(icon, nullptr);
    auto* iconImage = icon->gameObject().GetComponent<Image>();
    ASSERT_NE(iconImage, nullptr);
    EXPECT_TRUE(iconImage->sprite) << "the icon needs a sprite to be replaced by the record's";
    auto* button = tile->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.persistent.size(), *b.thenCalls ? 2u : 1u);
    EXPECT_EQ(button->onClick.persistent[0].method, "OnClick");
    EXPECT_EQ(button->onClick.persistent[0].target.Get(), tile);
    if (*b.thenCalls) {
      EXPECT_EQ(button->onClick.persistent[1].method, b.thenCalls);
      EXPECT_EQ(button->onClick.persistent[1].target.Get(), tile);
    }
    if (*b.notifyMethod) {
      EXPECT_EQ(FieldText(*list, "function"), b.notifyMethod);
      bool has = false;
      for (const auto& c : hud->components()) has |= c->GetClass().FindMethod(b.notifyMethod) != nullptr;
      EXPECT_TRUE(has) << "no component of the tap's target has " << b.notifyMethod;
    }
  }
}

// A call bound to a method nobody has would only show when the player presses the button.
TEST_F(HudLayout, EveryButtonCallsAMethodItsTargetHas) {
  int calls = 0;
  for (GameObject* go : objects) {
    auto* button = go->GetComponent<Button>();
    if (!button) continue;
    for (const PersistentCall& call : button->onClick.persistent) {
      ++calls;
      GameObject* target = call.target.Get();
      ASSERT_NE(target, nullptr) << go->transform().Path();
      bool has = false;
      for (const auto& c : target->components()) has |= c->GetClass().FindMethod(call.method) != nullptr;
      EXPECT_TRUE(has) << go->transform().Path() << " calls " << call.method << " on " << target->name;
    }
  }
  EXPECT_GT(calls, 20);
}

// Panels wait just off the left edge at (-w, Y), their slide's start, and are inactive until
// shown; shown at (0, Y) they lie inside the canvas, clear of the top strip where the table
// trims them, beside the shop bar when their width gives way to it, and the room unlock panel
// above the scenario bar.
TEST_F(HudLayout, PanelsWaitInactiveAtTheStartOfTheirSlide) {
  using M = InterfaceManager;
  const struct {
    const char* name;
    Ref<RectTransform> M::*rect;
    float y;
    glm::vec2 size;
  } panels[] = {
      {"settings", &M::ConfigRect, 0, {0, -142}},
      {"statistics", &M::EstadisticasRect, 0, {0, -142}},
      {"development", &M::DesarrolloRect, 0, {0, -142}},
      {"name", &M::NombreRect, 0, {0, -142}},
      {"item purchase", &M::CompraDeItemRect, 0, {-244, -142}},
      {"item unlock", &M::DesbloquearItemRect, 0, {-244, 0}},
      {"buy stars", &M::ComprarEstrellasRect, 0, {0, -142}},
      {"room unlock", &M::DesbloquearEscenarioRect, 225, {0, -367}},
  };
  RectTransform* right = RectOf("RightBar");
  RectTransform* bottom = RectOf("BottonBar");
  ASSERT_TRUE(right && bottom);
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name);
    RectTransform* rt = (manager->*p.rect).Get();
    ASSERT_NE(rt, nullptr);
    EXPECT_FALSE(rt->gameObject().activeSelf());
    const float w = rt->rect().width;
    EXPECT_NEAR(rt->anchoredPosition.x, -w, kEps);
    EXPECT_NEAR(rt->anchoredPosition.y, p.y, kEps);
    EXPECT_NEAR(rt->sizeDelta.x, p.size.x, kEps);
    EXPECT_NEAR(rt->sizeDelta.y, p.size.y, kEps);
    EXPECT_LE(rt->ScreenRect().max().x, kEps) << "a hidden panel shows at the left edge";
    // Shown.
    rt->anchoredPosition = {0, p.y};
    rt->Sync();
    const Rect shown = rt->ScreenRect();
    EXPECT_GE(shown.x, -kEps);
    EXPECT_GE(shown.y, -kEps);
    EXPECT_LE(shown.max().x, 1366 + kEps);
    EXPECT_LE(shown.max().y, 768 + kEps);
    if (p.size.y < 0) {
      EXPECT_LE(shown.max().y, 768 - 142 + kEps) << "covers the top strip";
    }
    if (p.size.x < 0) {
      right->anchoredPosition.x = 0;
      right->Sync();
      EXPECT_NEAR(shown.max().x, right->ScreenRect().x, kEps) << "does not sit beside the shop bar";
    }
    if (p.y > 0) {
      bottom->anchoredPosition.y = 0;
      bottom->Sync();
      EXPECT_GE(shown.y, bottom->ScreenRect().max().y - kEps) << "overlaps the scenario bar";
    }
  }
  // The poster and the advert approval are placed at (0, 0) at start and hidden.
  for (RectTransform* rt : {manager->NivelSuperadoRect.Get(), manager->AprobacionDeAnunciosRect.Get()}) {
    ASSERT_NE(rt, nullptr);
    EXPECT_FALSE(rt->gameObject().activeSelf()) << rt->gameObject().name;
    EXPECT_NEAR(rt->anchoredPosition.x, 0, kEps) << rt->gameObject().name;
    EXPECT_NEAR(rt->anchoredPosition.y, 0, kEps) << rt->gameObject().name;
  }
  // The level-up poster can be hidden again: its own button closes it.
  GameObject* poster = manager->NivelSuperadoObjeto.Get();
  ASSERT_NE(poster, nullptr);
  InterfaceManager::SeSuperoElNivel(5);
  ASSERT_TRUE(poster->activeSelf());
  auto* shade = poster->GetComponent<Button>();
  ASSERT_NE(shade, nullptr);
  shade->Press();
  EXPECT_FALSE(poster->activeSelf());
}

// Before the first second the bars and the home button wait off screen; slid in they sit at
// the screen's edges, below the top strip.
TEST_F(HudLayout, BarsWaitOffScreenAndSlideToTheEdges) {
  RectTransform* left = RectOf("LeftBar");
  RectTransform* right = RectOf("RightBar");
  RectTransform* home = manager->BotonHomeRect.Get();
  RectTransform* bottom = RectOf("BottonBar");
  ASSERT_TRUE(left && right && home && bottom);
  EXPECT_NEAR(left->anchoredPosition.x, -left->rect().width, kEps);
  EXPECT_NEAR(right->anchoredPosition.x, right->rect().width, kEps);
  EXPECT_NEAR(home->anchoredPosition.y, -home->rect().height, kEps);
  EXPECT_NEAR(bottom->anchoredPosition.y, -bottom->rect().height, kEps);
  for (RectTransform* rt : {left, right, home, bottom}) {
    const Rect r = rt->ScreenRect();
    const bool off = r.max().x <= kEps || r.x >= 1366 - kEps || r.max().y <= kEps;
    EXPECT_TRUE(off) << rt->gameObject().name << " shows before it slides in";
  }

  InterfaceManager::SacaLeftBar();
  InterfaceManager::SacaRightBar();
  InterfaceManager::SacaBotonHome();
  g.scene().Run(1.0, 0.02f);
  const Rect l = left->ScreenRect(), r = right->ScreenRect(), h = home->ScreenRect();
  EXPECT_NEAR(l.x, 0, kEps);
  EXPECT_NEAR(r.max().x, 1366, kEps);
  EXPECT_NEAR(home->anchoredPosition.y, 65, kEps);
  EXPECT_NEAR(h.y, 65, kEps);
  for (const Rect& b : {l, r}) EXPECT_LE(b.max().y, 768 - 142 + kEps) << "a bar covers the top strip";
  EXPECT_FALSE(h.Overlaps(l)) << "the home button sits under the item bar";
  EXPECT_GE(h.x, 0);
}

// The guard strip beside the left bar: the first point a finger reaches when it drags a tile
// out sideways must be on it, and it must not block the pointer over the baby. The shop bar's
// guard strip meets its tiles the same way.
TEST_F(HudLayout, ZonaSeguridadTouchesTheTilesAndLeavesTheBabyFree) {
  auto* items = g.scene().FindWithTag("SistemaItems");
  ASSERT_NE(items, nullptr);
  auto* db = items->GetComponent<ItemsDatabase>();
  ASSERT_NE(db, nullptr);
  std::vector<std::string> ids;
  for (const auto& it : db->items.items) ids.push_back(it->id);
  ASSERT_GT(ids.size(), 5u);

  for (const glm::ivec2& screen : {glm::ivec2{1366, 768}, glm::ivec2{1920, 1080}, glm::ivec2{1024, 768}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    Screen::SetSize(screen.x, screen.y);
    for (Canvas* c : g.scene().FindObjectsOfType<Canvas>(true)) c->ApplyScreen(screen.x, screen.y);
    InterfaceManager::PopulateLeftBar(ids);
    InterfaceManager::PopulateRightBar(ids);
    InterfaceManager::SacaLeftBar();
    InterfaceManager::SacaRightBar();
    g.scene().Run(1.0, 0.02f);

    RectTransform* zona = RectOf("LeftBar/ZonaSeguridad");
    RectTransform* vista = RectOf("LeftBar/Vista");
    ASSERT_TRUE(zona && vista);
    ASSERT_TRUE(zona->gameObject().activeInHierarchy());
    auto* zonaImage = zona->gameObject().GetComponent<Image>();
    ASSERT_NE(zonaImage, nullptr);
    EXPECT_TRUE(zonaImage->raycastTarget) << "the pointer must find it";
    const Rect z = zona->ScreenRect();
    const Rect v = vista->ScreenRect();
    int tiles = 0;
    for (Component* it : All("PooledItem")) {
      if (!it->gameObject().activeInHierarchy() || !it->gameObject().transform().IsChildOf(vista->gameObject().transform()))
        continue;
      const Rect t = dynamic_cast<RectTransform&>(it->gameObject().transform()).ScreenRect();
      if (!t.Overlaps(v)) continue;
      ++tiles;
      EXPECT_NEAR(t.max().x, z.x, kEps) << "the strip does not start at the tile's outer edge";
    }
    EXPECT_GT(tiles, 2);
    // It spans the visible tiles and is wider than one step of a quick drag (a tenth of the way
    // from the bar to the middle of the screen).
    EXPECT_LE(z.y, v.y + kEps);
    EXPECT_GE(z.max().y, v.max().y - kEps);
    EXPECT_GE(z.width, (screen.x / 2.0f - z.x) / 10.0f);

    // The shop's guard strip touches its tiles' outer edge the same way, on the other side.
    RectTransform* guard = RectOf("RightBar/ZonaSeguridadTienda");
    RectTransform* shop = RectOf("RightBar/Vista");
    ASSERT_TRUE(guard && shop);
    const Rect gz = guard->ScreenRect(), sv = shop->ScreenRect();
    int shopTiles = 0;
    for (Component* it : All("PooledItem")) {
      if (!it->gameObject().activeInHierarchy() || !it->gameObject().transform().IsChildOf(shop->gameObject().transform()))
        continue;
      const Rect t = dynamic_cast<RectTransform&>(it->gameObject().transform()).ScreenRect();
      if (!t.Overlaps(sv) || t.x > sv.x + t.width) continue;  // the first column only
      ++shopTiles;
      EXPECT_NEAR(t.x, gz.max().x, kEps) << "the shop's guard does not reach its tiles";
    }
    EXPECT_GT(shopTiles, 1);
    EXPECT_LE(gz.y, sv.y + kEps);
    EXPECT_GE(gz.max().y, sv.max().y - kEps);

    // The baby: its bones seen by the main camera, with a margin of a head's width.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const char* bone : {"pelvis", "head", "Arm.L", "Arm.R", "Leg.L", "Leg.R", "targetcamara"}) {
      GameObject* b = g.scene().Find(bone);
      ASSERT_NE(b, nullptr) << bone;
      const glm::vec3 s = cam->WorldToScreenPoint(b->transform().position());
      ASSERT_GT(s.z, 0) << bone;
      minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
      minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    }
    const float margin = 0.08f * screen.y;
    const Rect baby = Rect::MinMax({minX - margin, minY - margin}, {maxX + margin, maxY + margin});
    EXPECT_FALSE(z.Overlaps(baby)) << "the strip covers the baby";
    EXPECT_FALSE(z.Contains({screen.x / 2.0f, screen.y / 2.0f}));
  }
  Screen::SetSize(1366, 768);
}

// A reward star flies to the counter's anchored x at y = -2 in its own anchoring: it lands on
// the counter only when both hang from the same corner and the counter sits at that edge.
TEST_F(HudLayout, TheRewardStarLandsOnTheStarCounter) {
  GameObject* counter = g.scene().FindWithTag("estrellitas");
  ASSERT_NE(counter, nullptr);
  auto* c = dynamic_cast<RectTransform*>(&counter->transform());
  ASSERT_TRUE(c && manager->Particula && manager->canvaspadre);
  GameObject* star = Instantiate(*manager->Particula, manager->canvaspadre.Get());
  ASSERT_NE(star, nullptr);
  auto* s = dynamic_cast<RectTransform*>(&star->transform());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->anchorMin, c->anchorMin);
  EXPECT_EQ(s->anchorMax, c->anchorMax);
  s->anchoredPosition = {c->anchoredPosition.x, -2};
  s->Sync();
  c->Sync();
  const glm::vec2 landing = s->ScreenRect().center();
  const Rect target = c->ScreenRect();
  EXPECT_GE(landing.x, target.x);
  EXPECT_LE(landing.x, target.max().x);
  EXPECT_NEAR(landing.y, target.max().y, 12.0f) << "the star ends away from the counter";
}

// Every label's key has a text in each of the nine languages (a missing one shows an empty label).
TEST_F(HudLayout, EveryLabelHasItsTextInEveryLanguage) {
  std::set<std::string> keys;
  for (Component* c : All("LocalizationUIText")) keys.insert(static_cast<LocalizationUIText*>(c)->key);
  EXPECT_GT(keys.size(), 20u);
  ASSERT_NE(LocalizationManager::instance, nullptr);
  for (int id = 0; id < 9; ++id) {
    LocalizationManager::instance->SetCurrentID(id);
    for (const std::string& k : keys)
      EXPECT_FALSE(LocalizationManager::GetText(k).empty()) << LocalizationManager::LanguageCode(id) << ": " << k;
  }
}

// The JSON is written by tools/gen_hud.py: an edit of one without the other would be lost or
// unreviewed at the next run of the generator.
TEST(HudLayoutFiles, TheCommittedLayoutIsWhatTheGeneratorWrites) {
  const std::string tool = std::string(MIMBELU_FIXTURES_DIR) + "/../../tools/gen_hud.py";
  EXPECT_EQ(std::system(("python3 '" + tool + "' --check").c_str()), 0) << "run tools/gen_hud.py";
}

}  // namespace
}  // namespace mimbelu
