// The interface zones: the play area arms the reset zones while an item is carried, an armed
// reset zone under the pointer drops the item, the engine's pointer-over callback drops it too
// (armed or not), the safety zone drops only a used item, and the zones keep to the bars'
// places on screens of other sizes.
#include "interaction/ZonasFixture.h"

#include <cmath>
#include <vector>

namespace mimbelu {
namespace {

TEST_F(ZonasTest, ACarriedItemIsDroppedOnAResetZoneAfterThePointerWasInThePlayArea) {
  struct Case {
    const char* what;
    bool hoverCallbacks;  // the reset zones on a layer the zones' camera sees
    std::vector<glm::vec2> path;
    bool dropped;
  };
  const Case cases[] = {
      {"straight onto the item bar", false, {kIzquierda}, false},
      {"play area, then the item bar", false, {kSobreBebe, kIzquierda}, true},
      {"play area, then the shop bar", false, {kSobreBebe, kDerecha}, true},
      {"play area, then the safety strip", false, {kSobreBebe, kSeguridad}, false},
      {"straight onto the item bar, seen by the pointer-over callback", true, {kIzquierda}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int capa = c.hoverCallbacks ? 5 : 2;
    izquierda->gameObject().layer = capa;
    derecha->gameObject().layer = capa;
    Frame(kSeguridad);
    um->Clicked(Item("llevado"));
    ASSERT_TRUE(um->CurrentItemAtt);
    for (glm::vec2 p : c.path) Frame(p);
    Frame(c.path.back());
    EXPECT_EQ(um->CurrentItemAtt == nullptr, c.dropped);
    EXPECT_EQ(punto->childCount() == 0, c.dropped) << "the carried object goes with the item";
    if (c.dropped && !c.hoverCallbacks) {
      const OnHoverReset* hit = c.path.back() == kIzquierda ? izquierda : derecha;
      EXPECT_FALSE(hit->activada) << "a reset zone disarms once it has dropped the item";
    }
    um->LiberaItem();
    izquierda->desactivate();
    derecha->desactivate();
  }
}

TEST_F(ZonasTest, ThePlayAreaArmsTheResetZonesOnlyWhileAnItemIsCarried) {
  Frame(kSobreBebe);
  EXPECT_TRUE(juego->encima);
  EXPECT_FALSE(izquierda->activada);
  EXPECT_FALSE(derecha->activada);
  Frame(kSeguridad);
  EXPECT_FALSE(juego->encima);
  um->Clicked(Item("llevado"));
  Frame(kSeguridad);
  EXPECT_FALSE(izquierda->activada) << "only the play area arms them";
  Frame(kSobreBebe);
  EXPECT_TRUE(izquierda->activada);
  EXPECT_TRUE(derecha->activada);
}

TEST_F(ZonasTest, AResetZoneLogsPressHoverAndRelease) {
  Frame(kSeguridad);
  Log::Capture log;
  Frame(kIzquierda);
  EXPECT_EQ(LinesWith(log, "OnHover ResetIzquierda"), 1);
  Frame(kIzquierda);
  EXPECT_EQ(LinesWith(log, "OnHover ResetIzquierda"), 1) << "once, when the pointer comes over it";
  EXPECT_FALSE(izquierda->apretado);
  Frame(kIzquierda, true);
  EXPECT_EQ(LinesWith(log, "OnPress ResetIzquierda"), 1);
  EXPECT_TRUE(izquierda->apretado);
  Frame(kIzquierda, false);
  EXPECT_EQ(LinesWith(log, "Libera ResetIzquierda"), 1);
  EXPECT_EQ(LinesWith(log, "ResetDerecha"), 0);
}

TEST_F(ZonasTest, TheSafetyZoneDropsOnlyAnItemThatWasUsed) {
  ZonaSeguridad* seguridad = scene->CreateObject("ZonaSeguridad").AddComponent<ZonaSeguridad>();
  um->Clicked(Item("llevado"));
  seguridad->over();
  EXPECT_TRUE(um->CurrentItemAtt) << "a fresh item stays on the pointer";
  um->itemUsado = true;
  seguridad->over();
  EXPECT_FALSE(um->CurrentItemAtt);
  EXPECT_FALSE(um->itemUsado);
}

TEST_F(ZonasTest, TheResetZonesStayOverTheBarsOnAnyScreen) {
  // The item bar's tiles end 120 units from the left edge; the shop bar is 244 units wide. With
  // no canvas in the scene a unit is sqrt(w / 800 * h / 600) pixels, as a default canvas has it.
  for (glm::ivec2 pantalla : {glm::ivec2(800, 600), glm::ivec2(1366, 768), glm::ivec2(1024, 768), glm::ivec2(480, 270)}) {
    SCOPED_TRACE(testing::Message() << pantalla.x << "x" << pantalla.y);
    Screen::SetSize(pantalla.x, pantalla.y);
    Frame(kSeguridad);  // lays the zones out for this screen
    const float w = static_cast<float>(pantalla.x), h = static_cast<float>(pantalla.y);
    const float k = std::sqrt(w / 800 * h / 600);
    auto sobre = [&](const Component& zona, glm::vec2 p) {
      Input::SetMousePosition(p);
      Physics::SyncTransforms();
      RaycastHit hit;
      bool avisado = false;
      return RayoDeZona(zona, camarados, OnHoverReset::kAlcance, hit, avisado);
    };
    EXPECT_TRUE(sobre(*izquierda, {115 * k, h / 2}));
    EXPECT_TRUE(sobre(*izquierda, {2, h - 2}));
    EXPECT_FALSE(sobre(*izquierda, {125 * k, h / 2}));
    EXPECT_TRUE(sobre(*derecha, {w - 238 * k, h / 2}));
    EXPECT_FALSE(sobre(*derecha, {w - 250 * k, h / 2}));
    EXPECT_TRUE(sobre(*juego, {235 * k, h / 2}));
    EXPECT_TRUE(sobre(*juego, {w - 250 * k, 3}));
    EXPECT_FALSE(sobre(*juego, {225 * k, h / 2}));
  }
}

TEST_F(ZonasTest, AZoneWithoutItsCameraSaysSoOnceAndDoesNothing) {
  Log::Capture log;
  juego->camarados = nullptr;
  um->Clicked(Item("llevado"));
  for (int i = 0; i < 5; ++i) Frame(kSobreBebe);
  EXPECT_FALSE(juego->encima);
  EXPECT_FALSE(izquierda->activada);
  EXPECT_EQ(LinesWith(log, "no camera (camarados)"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace mimbelu
