// The pictures the catalogue's records name by path: every one loads headless, without an error
// line, as the same texture every time, and the drawn ones show something.
#include <gtest/gtest.h>

#include <set>

#include "catalogue/CatalogueFile.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/PrefabSnapshot.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Icons.h"
#include "ui/ItemIcons.h"

namespace mimbelu {
namespace {

// Reads the fourth byte of each four-byte pixel, its alpha, and counts those above 128, so faint
// edges do not pass for a drawn picture.
int Opaque(const Texture& t) {
  int n = 0;
  for (size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] > 128;
  return n;
}

class ItemIconsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so a snapshot flag left on elsewhere
    // cannot turn these headless checks into photographs.
    ASSERT_FALSE(PrefabSnapshot::Available()) << "headless tests draw nothing";
    catalogue = LoadCatalogueFile("catalogue");
    ASSERT_TRUE(catalogue.errors.empty());
    // Both lists are registered before a test asks for a path, since a record's picture is found
    // through its registration.
    ItemIcons::Register(catalogue.items);
    ItemIcons::Register(catalogue.rooms);
  }
  Catalogue catalogue;
};

TEST_F(ItemIconsTest, EveryRecordsIconAndPictureLoadsWithoutAnErrorLine) {
  Log::Capture log;
  std::set<const Texture*> seen;
  std::vector<std::string> paths;
  for (const auto& item : catalogue.items) paths.push_back(item->iconitoSprite);
  for (const auto& room : catalogue.rooms) {
    paths.push_back(room->iconitoSprite);
    paths.push_back(room->pantallita);
  }
  // 49 item icons plus an icon and a picture for 7 rooms make 63 paths; the count also keeps the
  // loop below from passing on an empty catalogue.
  ASSERT_EQ(paths.size(), 49u + 2 * 7u);
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    const auto tex = Resources::Load<Texture>(path);
    ASSERT_NE(tex, nullptr);
    EXPECT_GT(tex->width(), 1);
    EXPECT_GT(Opaque(*tex), 0) << "even a stand-in shows something";
    EXPECT_TRUE(seen.insert(tex.get()).second) << "each record has a texture of its own";
    // A new game start empties the resource cache; the picture stays the same object.
    Resources::ClearCache();
    // The local tex still holds the first object, so a texture made anew could not share its
    // address and pass as the same one.
    EXPECT_EQ(Resources::Load<Texture>(path), tex);
    EXPECT_EQ(ItemIcons::Get(path), tex);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  const auto picture = Resources::Load<Texture>("sprites/escenarios/cuna");
  EXPECT_EQ(picture->width(), ItemIcons::kPictureWidth);
  EXPECT_EQ(picture->height(), ItemIcons::kPictureHeight);
  EXPECT_EQ(Resources::Load<Texture>("sprites/iconos/lengua")->width(), ItemIcons::kIconSize);
}

TEST_F(ItemIconsTest, TheModelIsTheShopsThenThePlayersThenTheHandsAndTheRestIsDrawn) {
  InterfazBaseItem item;
  // The fields are filled from the lowest rank to the highest and stay set, so each check proves
  // that the new field wins over those before it: c, then b over c, then a over both.
  item.RutaGeometriaParaBebeAux1 = "prefabs/items/c";
  EXPECT_EQ(ItemIcons::ModelOf(item), "prefabs/items/c");
  item.RutaGeometriaParaUsuario = "prefabs/items/b";
  EXPECT_EQ(ItemIcons::ModelOf(item), "prefabs/items/b");
  item.RutaGeometriaParaTienda = "prefabs/items/a";
  EXPECT_EQ(ItemIcons::ModelOf(item), "prefabs/items/a");

  // Every record without a model has a drawing of its own, which is its final picture headless.
  int drawn = 0;
  for (const auto& it : catalogue.items) {
    if (!ItemIcons::ModelOf(*it).empty()) {
      EXPECT_FALSE(ItemIcons::IsFinal(it->iconitoSprite)) << it->id << ": waits for its photograph";
      continue;
    }
    SCOPED_TRACE(it->id);
    const std::string drawing = ItemIcons::DrawingOf(it->id);
    EXPECT_TRUE(IsDrawing(drawing)) << drawing;
    // The picture is asked for before IsFinal is checked, so the answer is about one that has been
    // made.
    ItemIcons::Get(it->iconitoSprite);
    EXPECT_TRUE(ItemIcons::IsFinal(it->iconitoSprite));
    ++drawn;
  }
  // The loop would also pass if no record lacked a model; this floor makes sure that the drawing
  // branch was really taken.
  EXPECT_GE(drawn, 8);
}

TEST_F(ItemIconsTest, APathThatAlreadyLoadsIsLeftAloneAndOtherPathsAreNotTaken) {
  // A path that was not registered gives null, even under the icons' own folder, and so does one
  // that climbs out of it.
  EXPECT_EQ(ItemIcons::Get("sprites/iconos/no-such-record"), nullptr);
  EXPECT_EQ(ItemIcons::Get("../outside"), nullptr);
  // A record whose icon path already loads (here a generator of its own) keeps that picture.
  auto item = std::make_shared<InterfazBaseItem>();
  item->id = "conimagen";
  item->iconitoSprite = "procedural/icon?shape=star";
  // The generator already answers for this path, so registering the record adds no picture: Get
  // stays null while Resources still loads the star.
  ItemIcons::Register({item});
  EXPECT_EQ(ItemIcons::Get(item->iconitoSprite), nullptr);
  EXPECT_NE(Resources::Load<Texture>(item->iconitoSprite), nullptr);
}

TEST(IconShapesTest, EveryShapeAndDrawingCoversPartOfItsSquareAndTheFacesDiffer) {
  Log::Capture log;
  for (const char* shape : {"house", "gear", "chart", "play", "film", "wrench", "bottle", "drop", "heartcross",
                            "face_cry", "face_sad", "face_smile", "face_laugh", "crossout", "lock"}) {
    SCOPED_TRACE(shape);
    ASSERT_TRUE(IsIconShape(shape));
    const auto t = MakeIcon(shape, 64);
    const int n = Opaque(*t);
    // At 64 by 64 there are 4096 pixels, so the count must lie above 341 and below 3686: neither
    // nearly blank nor a filled tile.
    EXPECT_GT(n, 64 * 64 / 12);
    EXPECT_LT(n, 64 * 64 * 9 / 10) << "a shape, not a square";
  }
  // A set of whole pixel buffers folds equal faces into one, so two that look alike would leave
  // fewer than four.
  std::set<std::vector<uint8_t>> faces;
  for (const char* f : {"face_cry", "face_sad", "face_smile", "face_laugh"}) faces.insert(MakeIcon(f, 48)->pixels());
  EXPECT_EQ(faces.size(), 4u);
  for (const char* d : {"shirt", "trousers", "shoes", "dummy", "shirt_off", "tongue", "raspberry", "lamp", "turn", "hand",
                        "feather"}) {
    SCOPED_TRACE(d);
    // Drawings are reached through a resource path that carries size and name, so this also covers
    // the parsing of that path; the floor is 273 of 4096 pixels.
    const auto t = Resources::Load<Texture>(std::string("procedural/drawing?size=64&name=") + d);
    ASSERT_NE(t, nullptr);
    EXPECT_GT(Opaque(*t), 64 * 64 / 15);
  }
  // Counted before the unknown name below is loaded, because that load writes a line of its own.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // A name that is no drawing says so, and still gives a tile.
  EXPECT_NE(Resources::Load<Texture>("procedural/drawing?name=nonesuch"), nullptr);
  EXPECT_TRUE(log.Contains("unknown drawing \"nonesuch\""));
}

}  // namespace
}  // namespace mimbelu
