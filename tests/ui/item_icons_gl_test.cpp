// The records' pictures when a window opens (run under xvfb-run): stand-ins made headless are
// photographed into the same textures, every item and room gets a picture of its own.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "audio/Sonidos.h"
#include "catalogue/CatalogueFile.h"
#include "engine/core/Scene.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/platform/Window.h"
#include "engine/render/PrefabSnapshot.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "support/HiddenWindow.h"
#include "ui/ItemIcons.h"

namespace mimbelu {
namespace {

TEST(ItemIconsGlTest, AWindowPhotographsTheStandInsIntoTheSameTextures) {
  ProjectSettings::Load(AssetsDir::Get() / "project.json");  // the layer names, as the game loads them
  Catalogue c = LoadCatalogueFile("catalogue");
  ASSERT_TRUE(c.errors.empty());
  ItemIcons::Register(c.items);
  ItemIcons::Register(c.rooms);
  // Before any window: a stand-in for the bottle, whose tile may already show it.
  const auto bottle = Resources::Load<Texture>("sprites/iconos/biberon");
  const auto room = Resources::Load<Texture>("sprites/escenarios/cuna");
  ASSERT_NE(bottle, nullptr);
  EXPECT_FALSE(ItemIcons::IsFinal("sprites/iconos/biberon"));
  const auto standIn = bottle->pixels();
  const auto drawnRoom = room->pixels();

  Window window;
  if (!OpenHiddenWindow(window, 320, 240)) GTEST_SKIP() << "no display";
  Log::Capture log;
  PrefabSnapshot::SetAvailable(true);
  EXPECT_TRUE(ItemIcons::IsFinal("sprites/iconos/biberon"));
  EXPECT_NE(bottle->pixels(), standIn) << "the same texture now holds the photograph";
  EXPECT_EQ(bottle->width(), ItemIcons::kIconSize);
  EXPECT_EQ(Resources::Load<Texture>("sprites/iconos/biberon"), bottle);
  EXPECT_EQ(ItemIcons::Get("sprites/iconos/biberon"), bottle) << "the cache hands out the one texture";
  std::string why;
  if (Resources::TryLoad(typeid(Prefab), c.rooms.front()->attachmentRuta, why)) {
    EXPECT_NE(room->pixels(), drawnRoom) << "a room whose set exists is photographed";
  }

  // The pass at window start makes every picture; each one differs from every other.
  ItemIcons::PrepareAll();
  std::map<std::vector<uint8_t>, std::string> seen;
  for (const auto& path : ItemIcons::Paths()) {
    SCOPED_TRACE(path);
    const auto t = ItemIcons::Get(path);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(ItemIcons::IsFinal(path));
    int opaque = 0;
    for (size_t i = 3; i < t->pixels().size(); i += 4) opaque += t->pixels()[i] > 128;
    EXPECT_GT(opaque, t->width() * t->height() / 25);
    const auto [it, fresh] = seen.emplace(t->pixels(), path);
    EXPECT_TRUE(fresh) << "looks the same as " << it->second;
  }
  EXPECT_EQ(ItemIcons::Paths().size(), 49u + 14u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "every model the catalogue names is photographed";
  PrefabSnapshot::SetAvailable(false);
}

// Tearing down a scene resets every scene-wide instance; photographing while the game runs must
// leave the game's own instances alone.
TEST(ItemIconsGlTest, PhotographingMidGameKeepsTheGamesInstances) {
  ProjectSettings::Load(AssetsDir::Get() / "project.json");
  ItemIcons::Register(LoadCatalogueFile("catalogue").items);
  Window window;
  if (!OpenHiddenWindow(window, 320, 240)) GTEST_SKIP() << "no display";
  Scene game;
  game.MakeActive();
  GameObject& go = game.CreateObject("Sonidos");
  go.AddComponent<Sonidos>();
  ASSERT_NE(Sonidos::instance, nullptr);
  PrefabSnapshot::SetAvailable(true);
  for (int i = 0; i < 2; ++i) {
    PrefabSnapshot shots;
    EXPECT_NE(shots.Render("prefabs/items/pelota", {}), nullptr);
  }
  EXPECT_NE(ItemIcons::Get("sprites/iconos/sonajero"), nullptr);
  EXPECT_EQ(Sonidos::instance, go.GetComponent<Sonidos>());
  EXPECT_EQ(Scene::Active(), &game);
  PrefabSnapshot::SetAvailable(false);
}

}  // namespace
}  // namespace mimbelu
