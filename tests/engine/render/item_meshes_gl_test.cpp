// The item meshes drawn one by one as the game draws them (vertex colours under a white lit
// material, the glowing slot unlit): each must fill a fair part of its picture. With
// MIMBELU_ITEMS_SHEET=<file.png> set, the pictures are also saved as one contact sheet, in the
// order of ItemMeshNames() (docs/items.png is made this way).
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>

#include "RenderFixture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/procedural/ItemMeshes.h"

namespace mimbelu {
namespace {

class ItemSheet : public RenderFixture {};

TEST_F(ItemSheet, EveryItemShowsInItsPicture) {
  SheetCamera();
  const glm::vec4 sky = kSheetSky;
  RenderSettings::ambientSkyColor = Color(0.55f, 0.57f, 0.62f, 1);
  RenderSettings::ambientEquatorColor = Color(0.45f, 0.45f, 0.47f, 1);
  RenderSettings::ambientGroundColor = Color(0.3f, 0.3f, 0.3f, 1);

  auto white = Flat(Color(1, 1, 1, 1), "standard");
  auto glow = Flat(Color(1, 1, 1, 1), "unlit");
  constexpr int kCell = kH, kCols = 8;
  const auto& names = ItemMeshNames();
  const int rows = (static_cast<int>(names.size()) + kCols - 1) / kCols;
  Texture sheet(kCell * kCols, kCell * rows);
  for (size_t i = 0; i < sheet.pixels().size(); ++i)
    sheet.pixels()[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : sky[static_cast<int>(i % 4)] * 255);

  for (size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    auto mesh = MakeItemMesh(names[k]);
    Fit(*mesh, 2.0f);
    auto& go = Object("item", mesh, white);
    go.GetComponent<MeshRenderer>()->sharedMaterials = {white, glow};
    go.transform().localRotation = glm::quat(glm::radians(glm::vec3(12, 28, 0)));
    auto frame = Frame();
    ASSERT_NE(frame, nullptr);
    // The item's pixels, and a picture of the cell's size centred on them.
    auto isItem = [&](int x, int y) {
      const glm::ivec4 p = At(*frame, x, y);
      return std::abs(p.r - static_cast<int>(sky.r * 255)) + std::abs(p.g - static_cast<int>(sky.g * 255)) +
                 std::abs(p.b - static_cast<int>(sky.b * 255)) > 24;
    };
    int covered = 0;
    glm::ivec2 lo2(kW, kH), hi2(-1, -1);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (isItem(x, y)) {
          ++covered;
          lo2 = glm::min(lo2, glm::ivec2(x, y));
          hi2 = glm::max(hi2, glm::ivec2(x, y));
        }
    const glm::ivec2 mid = covered > 0 ? (lo2 + hi2) / 2 : glm::ivec2(kW / 2, kH / 2);
    const int cx = static_cast<int>(k) % kCols, cy = rows - 1 - static_cast<int>(k) / kCols;
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        const int fx = mid.x - kCell / 2 + x, fy = mid.y - kCell / 2 + y;
        const bool inside = fx >= 0 && fy >= 0 && fx < kW && fy < kH;
        const glm::ivec4 p = inside ? At(*frame, fx, fy) : glm::ivec4(glm::vec4(sky) * 255.0f);
        uint8_t* out = &sheet.pixels()[((static_cast<size_t>(cy) * kCell + y) * sheet.width() + cx * kCell + x) * 4];
        for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(p[c]);
      }
    EXPECT_GT(covered, kCell * kCell / 60) << "the item hardly shows";
    // Wholly inside the picture: nothing cut off at its edges.
    EXPECT_GT(lo2.x, 0);
    EXPECT_GT(lo2.y, 0);
    EXPECT_LT(hi2.x, kW - 1);
    EXPECT_LT(hi2.y, kH - 1);
    scene->Destroy(&go);
    scene->Frame(1.0f / 30);
  }
  if (const char* file = std::getenv("MIMBELU_ITEMS_SHEET")) {
    EXPECT_TRUE(ScreenCapture::SaveImage(sheet, file));
  }
  RenderSettings::Reset();
}

}  // namespace
}  // namespace mimbelu
