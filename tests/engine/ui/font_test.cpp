// The interface font library: which face draws a character for the language being spoken.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/Font.h"

namespace mimbelu {
namespace {

class FontTest : public ::testing::Test {
protected:
  // FontLibrary::Get() hands out one shared library, so a language left set here would reach later
  // tests.
  void TearDown() override { FontLibrary::Get().SetLanguage(""); }
};

TEST_F(FontTest, TheSpokenLanguagesFaceDrawsTheIdeographsTheLanguagesShare) {
  FontLibrary& fonts = FontLibrary::Get();
  if (!fonts.hasFont() || !fonts.hasFallback()) GTEST_SKIP() << "interface fonts not installed (scripts/setup)";
  // Collects the index of the face that draws the same character in each language; three different
  // indexes mean three different faces.
  std::set<int> faces;
  for (const char* language : {"ja", "ko", "zh"}) {
    fonts.SetLanguage(language);
    const Glyph& ideograph = fonts.GetGlyph(U'語', 24);
    ASSERT_GT(ideograph.font, 0) << language << ": a CJK face, not DejaVu or a box";
    faces.insert(ideograph.font);
    EXPECT_EQ(fonts.GetGlyph('A', 24).font, 0) << "Latin letters stay with the main font";
    EXPECT_GT(fonts.GetGlyph(U'한', 24).font, 0) << language << ": Hangul from whichever face has it";
    EXPECT_GT(fonts.GetGlyph(U'ひ', 24).font, 0) << language;
  }
  // With all three faces installed each language draws its own forms.
  if (fonts.FontFile(1) != "" && fonts.FontFile(2) != "" && fonts.FontFile(3) != "") {
    EXPECT_EQ(faces.size(), 3u);
  }

  fonts.SetLanguage("zh_TW");
  // The index is copied out, since the language changes before the next lookup.
  const int chinese = fonts.GetGlyph(U'語', 24).font;
  fonts.SetLanguage("zh");
  EXPECT_EQ(fonts.GetGlyph(U'語', 24).font, chinese) << "a territory does not change the face";
  // An index outside the list gives an empty name and no error.
  EXPECT_EQ(fonts.FontFile(-1), "");
}

TEST_F(FontTest, ACharacterNoFaceHasIsTheBox) {
  FontLibrary& fonts = FontLibrary::Get();
  if (!fonts.hasFont()) GTEST_SKIP() << "no interface font installed (scripts/setup)";
  const Glyph& box = fonts.GetGlyph(0x10FFFD, 24);  // a private-use code point
  // Face index -1 means that no font supplied the glyph; the box still has a width, so unknown
  // text takes up room.
  EXPECT_EQ(box.font, -1);
  EXPECT_GT(box.size.x, 0);
}

}  // namespace
}  // namespace mimbelu
