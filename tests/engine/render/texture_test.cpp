// Texture::Clone: a copy to paint on that leaves the original as it was.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"

namespace mimbelu {
namespace {

TEST(TextureTest, ACloneIsAnIndependentCopyWithItsOwnUpload) {
  auto original = Texture::Solid(3, 2, {0, 0, 1, 1});
  original->path = "textures/pijama";
  original->repeat = false;
  original->filter = false;
  original->SetPixel(2, 1, {1, 0, 0, 1});
  original->gpuHandle = 42;
  // Matching versions mark the original as already uploaded, so a clone that merely copied both
  // GPU fields would pass for uploaded too and share handle 42.
  original->gpuVersion = original->version();

  const auto copy = original->Clone();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->width(), 3);
  EXPECT_EQ(copy->height(), 2);
  EXPECT_EQ(copy->pixels(), original->pixels());
  EXPECT_EQ(copy->path, "textures/pijama");
  EXPECT_FALSE(copy->repeat);
  EXPECT_FALSE(copy->filter);
  EXPECT_EQ(copy->gpuHandle, 0u) << "the renderer uploads the copy on its own";
  EXPECT_NE(copy->gpuVersion, copy->version());

  // Painting the copy at (0, 0) must leave the original blue there, which a shared pixel buffer
  // would fail; the red texel set before cloning has to survive in the copy.
  copy->SetPixel(0, 0, {0, 1, 0, 1});
  EXPECT_EQ(original->GetPixel(0, 0), Color(0, 0, 1, 1));
  EXPECT_EQ(copy->GetPixel(2, 1), Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace mimbelu
