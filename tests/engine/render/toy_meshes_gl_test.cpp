// The floor toys' meshes drawn as the game draws them (vertex colours under a white lit
// material), each from the front and from above: each must fill a fair part of its picture and
// show its own colours. With MIMBELU_TOYS_SHEET=<file.png> set, the pictures are saved side by
// side, one row per toy (front, above).
#include <cstdlib>
#include <set>
#include <glm/gtc/quaternion.hpp>

#include "RenderFixture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/procedural/ToyMeshes.h"

namespace mimbelu {
namespace {

class ToySheet : public RenderFixture {};

TEST_F(ToySheet, EveryToyShowsInItsPictureFromTheFrontAndFromAbove) {
  SheetCamera();
  const glm::vec4 sky = kSheetSky;
  auto white = Flat(Color(1, 1, 1, 1), "standard");
  const glm::vec3 views[] = {{10, 30, 0}, {70, 30, 0}};  // front three-quarter, from above
  const auto& names = ToyMeshNames();
  Texture sheet(kW * 2, kH * static_cast<int>(names.size()));
  for (size_t k = 0; k < names.size(); ++k) {
    SCOPED_TRACE(names[k]);
    auto mesh = MakeToyMesh(names[k]);
    ASSERT_NE(mesh, nullptr);
    Fit(*mesh, 2.2f);
    auto& go = Object("toy", mesh, white);
    for (int view = 0; view < 2; ++view) {
      go.transform().localRotation = glm::quat(glm::radians(views[view]));
      auto frame = Frame();
      ASSERT_NE(frame, nullptr);
      int covered = 0;
      std::set<int> hues;  // coarse colours of the toy's pixels
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const glm::ivec4 p = At(*frame, x, y);
          const glm::ivec3 d = glm::abs(glm::ivec3(p) - glm::ivec3(glm::vec3(sky) * 255.0f));
          if (d.x + d.y + d.z > 24) {
            ++covered;
            hues.insert((p.r / 64) * 16 + (p.g / 64) * 4 + p.b / 64);
          }
          uint8_t* out = &sheet.pixels()[((static_cast<size_t>(names.size() - 1 - k) * kH + y) * sheet.width() +
                                          static_cast<size_t>(view) * kW + x) * 4];
          for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(p[c]);
        }
      EXPECT_GT(covered, kW * kH / 12) << "the toy hardly shows, view " << view;
      EXPECT_GE(hues.size(), 4u) << "a toy is drawn in several colours, view " << view;
    }
    scene->Destroy(&go);
    scene->Frame(1.0f / 30);
  }
  if (const char* file = std::getenv("MIMBELU_TOYS_SHEET")) {
    EXPECT_TRUE(ScreenCapture::SaveImage(sheet, file));
  }
}

}  // namespace
}  // namespace mimbelu
