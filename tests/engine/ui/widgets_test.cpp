/*
 * Builds small widget trees on the fixture's canvas, then works them through their setters,
 * simulated pointer and typed input, or whole frames. The checks read back three things: the
 * values a widget holds, the events its listeners hear, and the geometry it emits as text layouts,
 * quads or canvas draw lists. The canvas is unscaled on a 1366 x 768 screen with y pointing up, so
 * sizes in units can be compared directly with pixels. The last test loads the same kinds of
 * widget from prefab JSON, where events are bound to methods by name through reflection.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Reflect.h"
#include "engine/core/Log.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace mimbelu::testing {

// Writes each call down as text with its argument, so one vector comparison checks which methods
// ran, in what order and with what values.
class WidgetProbe : public Component {
  MIMBELU_COMPONENT(WidgetProbe, Component)
  std::vector<std::string> calls;
  void Abre() { calls.push_back("Abre"); }
  void Volumen(float v) { calls.push_back("Volumen " + FloatToText(v)); }
  void Elige(std::string id) { calls.push_back("Elige " + id); }
};
// These strings are the names the prefab JSON uses in its "method" entries, so renaming one here
// breaks the bindings in the last test.
MIMBELU_REFLECT(WidgetProbe) {
  r.Method("Abre", &WidgetProbe::Abre);
  r.Method("Volumen", &WidgetProbe::Volumen);
  r.Method("Elige", &WidgetProbe::Elige);
}

namespace {

using WidgetsTest = UiFixture;

TEST_F(WidgetsTest, SliderClampsToItsRangeAndReportsChangesOnce) {
  RectTransform* rt = Rect("Slider", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
  RectTransform* area = Rect("Fill Area", &rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // With a zero size delta the fill covers exactly the span between its anchors. The slider moves
  // only the right anchor: 25 of 100 gives 0.25, which is 50 of the 200 units.
  RectTransform* fill = Rect("Fill", &area->gameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->gameObject().AddComponent<Image>();
  rt->gameObject().AddComponent<Image>();  // the background takes the pointer
  auto* s = rt->gameObject().AddComponent<Slider>();
  s->fillRect = fill;
  s->SetMaxValue(100);
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  struct Case {
    float set, expected;
  };
  // Five sets give four events: 150 is heard as 100 and -5 as 0, after which setting 0 changes
  // nothing.
  for (const Case c : {Case{50, 50}, Case{150, 100}, Case{-5, 0}, Case{0, 0}, Case{25, 25}}) {
    s->SetValue(c.set);
    EXPECT_EQ(s->value(), c.expected) << "set " << c.set;
  }
  EXPECT_EQ(heard, (std::vector<float>{50, 100, 0, 25})) << "setting the same value again is silent";
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f) << "the fill spans the value's fraction";
  EXPECT_NEAR(fill->ScreenRect().width, 50.0f, 0.01f);
  EXPECT_EQ(s->fillImage(), fill->gameObject().GetComponent<Image>());
  // The value was 25, so narrowing the range has to pull it down to 10 without another SetValue.
  s->SetMaxValue(10);
  EXPECT_EQ(s->value(), 10) << "a smaller range clamps the value";
  s->wholeNumbers = true;
  s->SetValue(3.6f);
  EXPECT_EQ(s->value(), 4);
  // Pressing on the slider sets the value from the pointer.
  heard.clear();
  // Qualified because plain Rect is the helper that builds rectangles here. Halfway along a range
  // of 0 to 10 gives 5, already a whole number, so the rounding switched on above does not disturb
  // the check.
  const mimbelu::Rect r = area->ScreenRect();
  Press({r.x + r.width * 0.5f, r.center().y});
  Release({r.x + r.width * 0.5f, r.center().y});
  EXPECT_EQ(s->value(), 5);
}

TEST_F(WidgetsTest, ScrollbarValuesAndListenersAlsoWhileDeactivated) {
  RectTransform* rt = Rect("Scrollbar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 300});
  auto* bar = rt->gameObject().AddComponent<Scrollbar>();
  bar->direction = Scrollbar::Direction::BottomToTop;
  std::vector<float> heard;
  bar->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  bar->SetValue(0.4f);
  // Clamped to 1 before it is stored and reported, which makes the next call a repeat: three sets,
  // but only two events.
  bar->SetValue(2.0f);
  bar->SetValue(1.0f);
  EXPECT_EQ(bar->value(), 1.0f);
  rt->gameObject().SetActive(false);
  bar->SetValue(0.25f);
  EXPECT_EQ(bar->value(), 0.25f) << "a deactivated scrollbar still carries its value";
  EXPECT_EQ(heard, (std::vector<float>{0.4f, 1.0f, 0.25f})) << "and still reports it";
  bar->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(WidgetsTest, AScrollViewMovesItsHiddenScrollbar) {
  RectTransform* view = Rect("Scroll", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 300});
  view->gameObject().AddComponent<Image>();
  // Anchored and pivoted at the view's top edge, so anchoredPosition.y is the distance scrolled
  // down. Of the 900 units 300 are visible, which leaves a range of 0 to 600.
  RectTransform* content = Rect("Content", &view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 900});
  RectTransform* sbRt = Rect("Bar", &view->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {10, 0});
  auto* sb = sbRt->gameObject().AddComponent<Scrollbar>();
  sb->direction = Scrollbar::Direction::BottomToTop;
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  scroll->verticalScrollbar = sb;
  std::vector<float> heard;
  sb->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  // Switched off before the first frame, so the scroll view has to drive a bar that gets no
  // updates of its own.
  sbRt->gameObject().SetActive(false);
  Frame();
  EXPECT_FLOAT_EQ(sb->value(), 1.0f) << "the top of the content is at the top of the view";
  // The bar runs from 1 at the top to 0 at the bottom: 1 - 300 / 600 = 0.5. Its size is the
  // visible share, 300 of 900.
  content->anchoredPosition.y = 300;  // half of the 600 hidden units
  Frame();
  EXPECT_NEAR(sb->value(), 0.5f, 1e-4f);
  ASSERT_FALSE(heard.empty());
  EXPECT_NEAR(heard.back(), 0.5f, 1e-4f);
  EXPECT_NEAR(sb->size(), 300.0f / 900.0f, 1e-4f);
  // And the scrollbar moves the content back.
  sb->SetValue(0.0f);
  EXPECT_NEAR(content->anchoredPosition.y, 600.0f, 0.01f);
}

TEST_F(WidgetsTest, AScrollViewCoastsAfterAFlingUntilStoppedAndSpringsBackFromItsEdge) {
  RectTransform* view = Rect("Scroll", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 300});
  view->gameObject().AddComponent<Image>();
  // The 2700 hidden units leave plenty of room, so a 100-unit fling cannot reach the far edge and
  // be slowed by it.
  RectTransform* content = Rect("Content", &view->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 3000});
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  Frame();
  // A quick upward fling: the content goes on moving after the finger lifts, slower each frame.
  const glm::vec2 c = Center(&view->gameObject());
  Drag(c, c + glm::vec2(0, 100), 4);
  const float released = content->anchoredPosition.y;
  ASSERT_GT(scroll->velocity.y, 0.0f);
  Frame();
  const float step1 = content->anchoredPosition.y - released;
  const float before = content->anchoredPosition.y;
  Frame();
  const float step2 = content->anchoredPosition.y - before;
  EXPECT_GT(step1, 0.0f) << "inertia";
  EXPECT_LT(step2, step1) << "decelerating";
  scroll->StopMovement();
  const float stopped = content->anchoredPosition.y;
  Frame();
  EXPECT_EQ(content->anchoredPosition.y, stopped) << "StopMovement halts it at once";
  // Without inertia the content stays where the finger left it.
  scroll->inertia = false;
  Drag(c, c + glm::vec2(0, 100), 4);
  const float left = content->anchoredPosition.y;
  Frame();
  EXPECT_EQ(content->anchoredPosition.y, left);
  // Pulled down past the top edge, the elastic content springs back to the top.
  scroll->SetVerticalNormalizedPosition(1);
  Drag(c, c + glm::vec2(0, -120), 4);
  EXPECT_LT(content->anchoredPosition.y, 0.0f);
  EXPECT_GT(content->anchoredPosition.y, -120.0f) << "resisting the pull";
  // One second's worth of frames or thereabouts is not the point; the loop just gives the spring
  // time to settle within half a unit.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);
  // Clamped: never past the edge.
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag(c, c + glm::vec2(0, -120), 4);
  EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.01f);
  // Disabled, it ignores drags.
  scroll->SetEnabled(false);
  const float idle = content->anchoredPosition.y;
  Drag(c, c + glm::vec2(0, 100), 4);
  EXPECT_EQ(content->anchoredPosition.y, idle);
}

TEST_F(WidgetsTest, TextIsPlacedInItsRectangleByItsAlignment) {
  RectTransform* rt = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  auto* t = rt->gameObject().AddComponent<Text>();
  t->fontSize = 20;
  t->text = "Hola";
  const mimbelu::Rect r = rt->rect();
  struct Case {
    TextAnchor anchor;
    float x, y;  // where the glyphs' box sits: 0 left/bottom, 0.5 centre, 1 right/top
  };
  // The expected pair is the share of free space to the left of and below the text: a left-aligned
  // label has almost none on its left, so x is near 0, and an upper one has almost all of it
  // below, so y is near 1.
  const Case cases[] = {{TextAnchor::UpperLeft, 0, 1},     {TextAnchor::UpperCenter, 0.5f, 1},
                        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
                        {TextAnchor::LowerLeft, 0, 0},     {TextAnchor::LowerRight, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    t->alignment = c.anchor;
    // The same Text is laid out again after each change, so a layout kept from the previous
    // alignment would fail here. One quad per glyph makes four for "Hola".
    const TextLayout& l = t->Layout(r, 1.0f);
    ASSERT_EQ(l.quads.size(), 4u);
    // The box starts inside out, with min huge and max hugely negative, so the first quad replaces
    // both.
    glm::vec2 mn{1e9f}, mx{-1e9f};
    for (const auto& q : l.quads) {
      mn = glm::min(mn, q.min);
      mx = glm::max(mx, q.max);
    }
    // The ink's free space on each side divides as the alignment says (glyph side bearings
    // and the line's ascent and descent leave a few units).
    const float freeLeft = mn.x - r.x, freeRight = r.x + r.width - mx.x;
    const float freeBottom = mn.y - r.y, freeTop = r.y + r.height - mx.y;
    EXPECT_NEAR(freeLeft / (freeLeft + freeRight), c.x, 0.05f);
    EXPECT_NEAR(freeBottom / (freeBottom + freeTop), c.y, 0.1f);
  }
}

TEST_F(WidgetsTest, InputFieldEditsUtf8ByCharacter) {
  GameObject* box = Box("Nombre", nullptr, {0, 0}, {300, 40});
  RectTransform* textRt = Rect("Text", box, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* text = textRt->gameObject().AddComponent<Text>();
  auto* field = box->AddComponent<InputField>();
  field->textComponent = text;
  field->characterLimit = 6;
  std::vector<std::string> changes;
  field->onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
  // A click gives it the keyboard; typed text arrives through Input.
  Press(Center(box));
  Release(Center(box));
  ASSERT_TRUE(field->isFocused());
  Input::BeginFrame();
  // One, two, three and four bytes in UTF-8: ten bytes, but four characters, which is what the
  // caret counts.
  Input::AddText("añ€😀");
  Frame();
  EXPECT_EQ(field->text(), "añ€😀");
  EXPECT_EQ(text->text, "añ€😀");
  EXPECT_EQ(field->caretPosition(), 4);
  field->Backspace();
  EXPECT_EQ(field->text(), "añ€") << "one backspace removes the whole four-byte character";
  // Between ñ and €. Backspace then removes the ñ and leaves the caret after the a, so the forward
  // delete takes the €.
  field->SetCaretPosition(2);
  field->Backspace();
  EXPECT_EQ(field->text(), "a€");
  field->DeleteForward();
  EXPECT_EQ(field->text(), "a");
  // With one character present and a limit of six, five more fit: ßçdéf goes in and g and h are
  // cut off.
  field->Insert("ßçdéfgh\n");
  EXPECT_EQ(field->text(), "aßçdéf") << "the limit counts characters; control characters are dropped";
  EXPECT_EQ(changes.back(), "aßçdéf");
  field->SetCaretPosition(0);
  field->Backspace();
  EXPECT_EQ(field->text(), "aßçdéf") << "nothing before the caret";
  // Return ends the edit.
  std::string ended;
  field->onEndEdit.AddListener([&](std::string s) { ended = s; });
  // Return has to be set after the new input frame begins so that it counts as pressed in the
  // frame that follows. It is released afterwards so it does not stay held.
  Input::BeginFrame();
  Input::SetKey(Key::Return, true);
  Frame();
  Input::SetKey(Key::Return, false);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "aßçdéf");
}

TEST_F(WidgetsTest, TextWrapsAtSpacesAndBreaksLines) {
  RectTransform* rt = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 100});
  auto* t = rt->gameObject().AddComponent<Text>();
  t->fontSize = 20;
  t->text = "uno dos tres cuatro";
  const mimbelu::Rect r = rt->rect();
  const int wrapped = t->Layout(r, 1.0f).lineCount;
  EXPECT_GE(wrapped, 2);
  for (const auto& q : t->Layout(r, 1.0f).quads) EXPECT_LE(q.max.x, r.x + r.width + 0.5f) << "within the width";
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(t->Layout(r, 1.0f).lineCount, 1);
  // The newline at the end opens an empty third line. Wrapping is still off, so only the line
  // breaks are counted.
  t->text = "uno\ndos\n";
  EXPECT_EQ(t->Layout(r, 1.0f).lineCount, 3);
  t->text = "日本語のテキスト";
  t->horizontalOverflow = HorizontalWrapMode::Wrap;
  // The built-in text checks above need no extra font, but these characters are only tested where
  // a fallback is present. Eight of them at size 20 need about 160 units, more than the 120
  // available.
  if (FontLibrary::Get().hasFallback()) {
    const auto& l = t->Layout(r, 1.0f);
    EXPECT_EQ(l.quads.size(), 8u) << "every CJK glyph drawn";
    EXPECT_GE(l.lineCount, 2) << "text without spaces breaks anywhere";
  }
}

// The quads an image emits for a rectangle, in its own space (no canvas transform).
struct EmittedQuad {
  glm::vec2 min, max, uvMin, uvMax;
};
// Relies on each quad being four consecutive vertices with opposite corners at offsets 0 and 2,
// the lower-left first. Two corners describe it fully only because the transform is the identity
// and the quads are upright.
std::vector<EmittedQuad> QuadsOf(Image& image, const mimbelu::Rect& r) {
  DrawList2D list;
  const glm::mat4 identity(1.0f);
  UIQuads quads(list, identity, glm::vec4(0.0f));
  image.Populate(quads, r);
  std::vector<EmittedQuad> out;
  for (size_t v = 0; v + 3 < list.vertices.size(); v += 4)
    out.push_back({list.vertices[v].position, list.vertices[v + 2].position, list.vertices[v].uv, list.vertices[v + 2].uv});
  return out;
}

TEST_F(WidgetsTest, FilledImagesShowTheirFillAmountFromTheirOrigin) {
  auto* image = Box("Barra", nullptr, {0, 0}, {200, 40})->GetComponent<Image>();
  image->sprite = Texture::Solid(8, 8, Color(1.0f));
  image->type = Image::Type::Filled;
  const mimbelu::Rect r{-100, -20, 200, 40};
  struct Case {
    const char* name;
    Image::FillMethod method;
    int origin;
    float amount;
    glm::vec2 min, max, uvMin, uvMax;
  };
  // The fill crops the sprite instead of squeezing it, so the texture range shrinks with the
  // rectangle. A quarter of 200 units is 50: from the left that is -100 to -50 with u from 0 to
  // 0.25, from the right 50 to 100 with u from 0.75 to 1.
  const Case cases[] = {
      {"horizontal from the left", Image::FillMethod::Horizontal, 0, 0.25f, {-100, -20}, {-50, 20}, {0, 0}, {0.25f, 1}},
      {"horizontal from the right", Image::FillMethod::Horizontal, 1, 0.25f, {50, -20}, {100, 20}, {0.75f, 0}, {1, 1}},
      {"vertical from the bottom", Image::FillMethod::Vertical, 0, 0.5f, {-100, -20}, {100, 0}, {0, 0}, {1, 0.5f}},
      {"vertical from the top", Image::FillMethod::Vertical, 1, 0.5f, {-100, 0}, {100, 20}, {0, 0.5f}, {1, 1}},
      {"more than full is full", Image::FillMethod::Horizontal, 0, 1.5f, {-100, -20}, {100, 20}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    const auto q = QuadsOf(*image, r);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].min, c.min);
    EXPECT_EQ(q[0].max, c.max);
    EXPECT_EQ(q[0].uvMin, c.uvMin);
    EXPECT_EQ(q[0].uvMax, c.uvMax);
  }
  // Nothing at all is emitted, rather than a quad without width.
  image->fillAmount = 0;
  EXPECT_TRUE(QuadsOf(*image, r).empty()) << "an empty fill draws nothing";
}

TEST_F(WidgetsTest, SlicedImagesKeepTheirBordersUnstretched) {
  auto* image = Box("Panel", nullptr, {0, 0}, {300, 100})->GetComponent<Image>();
  image->sprite = Texture::Solid(64, 64, Color(1.0f));
  image->type = Image::Type::Sliced;
  image->border = {16, 16, 16, 16};
  // Nine patches; the bottom-left corner keeps 16 units and a quarter of the sprite.
  auto q = QuadsOf(*image, {0, 0, 300, 100});
  // Patches come row by row from the bottom-left, so 0 is that corner, 4 the centre and 8 the
  // top-right. A border of 16 on a 64-pixel sprite is 0.25 of the texture, and the centre ends at
  // 300 - 16 = 284 and 100 - 16 = 84.
  ASSERT_EQ(q.size(), 9u);
  EXPECT_EQ(q[0].min, glm::vec2(0, 0));
  EXPECT_EQ(q[0].max, glm::vec2(16, 16));
  EXPECT_EQ(q[0].uvMax, glm::vec2(0.25f, 0.25f));
  EXPECT_EQ(q[4].min, glm::vec2(16, 16)) << "the centre stretches";
  EXPECT_EQ(q[4].max, glm::vec2(284, 84));
  EXPECT_EQ(q[8].max, glm::vec2(300, 100));
  EXPECT_EQ(q[8].uvMin, glm::vec2(0.75f, 0.75f));
  // Twice the sprite pixels per unit: borders half as wide on screen.
  image->pixelsPerUnit = 2;
  EXPECT_EQ(QuadsOf(*image, {0, 0, 300, 100})[0].max, glm::vec2(8, 8));
  // A rectangle lower than its two borders shrinks them together; the middle row vanishes.
  image->pixelsPerUnit = 1;
  // The two borders want 32 units of height and get 20, so each is scaled to 10. The width has
  // room and keeps 16, which makes the corner 16 x 10. Without the three middle patches six
  // remain, and the last one is still the top-right corner.
  q = QuadsOf(*image, {0, 0, 300, 20});
  ASSERT_EQ(q.size(), 6u);
  EXPECT_EQ(q[0].max, glm::vec2(16, 10));
  EXPECT_EQ(q[5].min, glm::vec2(284, 10));
}

TEST_F(WidgetsTest, OutlinesDrawFourOffsetCopiesBehindTheirGraphic) {
  GameObject* box = Box("Etiqueta", nullptr, {0, 0}, {100, 40});
  box->GetComponent<Image>()->color = {1, 1, 1, 1};
  auto* outline = box->AddComponent<Outline>();
  outline->effectColor = {1, 0, 0, 1};
  outline->effectDistance = {3, 2};
  const auto lists = scene->System<CanvasSystem>().Build();
  ASSERT_EQ(lists.size(), 1u);
  const auto& v = lists[0]->vertices;
  // Four copies and the graphic make five quads of four vertices, so the graphic's own start at
  // index 16.
  ASSERT_EQ(v.size(), 5u * 4u);
  const glm::vec2 body = v[16].position;  // the graphic itself comes last, on top
  EXPECT_EQ(v[16].color, glm::vec4(1, 1, 1, 1));
  const glm::vec2 expected[4] = {{3, 2}, {3, -2}, {-3, 2}, {-3, -2}};
  for (int i = 0; i < 4; ++i) {
    // Both vertices are the same corner of their quads, so the difference is purely the copy's
    // offset: every sign combination of (3, 2).
    EXPECT_EQ(v[i * 4].position - body, expected[i]) << "copy " << i;
    EXPECT_EQ(v[i * 4].color, glm::vec4(1, 0, 0, 1));
  }
  outline->SetEnabled(false);
  EXPECT_EQ(scene->System<CanvasSystem>().Build()[0]->vertices.size(), 4u);
}

TEST_F(WidgetsTest, ProceduralIconsLoadByPathAsWhiteShapesOnClearPixels) {
  struct Case {
    const char* path;
    int size;
    bool centre, corner;  // opaque or clear
  };
  // The ring is the case with a clear centre, since its middle is a hole.
  const Case cases[] = {{"procedural/icon?shape=circle&size=32", 32, true, false},
                        {"procedural/icon?shape=ring&size=40", 40, false, false},
                        {"procedural/icon?shape=rounded&size=16", 16, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto t = Resources::Load<Texture>(c.path);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->width(), c.size);
    EXPECT_EQ(t->GetPixel(c.size / 2, c.size / 2).a > 0.99f, c.centre);
    EXPECT_EQ(t->GetPixel(0, 0).a > 0.01f, c.corner);
    // Checked for the ring too, whose centre is transparent: clear pixels must also be white, or
    // filtering would blend a dark fringe into the edges.
    EXPECT_EQ(t->GetPixel(c.size / 2, c.size / 2).r, 1.0f) << "white, for the image colour to tint";
  }
  // An unknown shape is a filled square, with an error line.
  Log::Capture log;
  auto square = Resources::Load<Texture>("procedural/icon?shape=blob&size=8");
  ASSERT_TRUE(square);
  EXPECT_EQ(square->GetPixel(0, 0).a, 1.0f);
  EXPECT_TRUE(log.Contains("unknown shape \"blob\""));
}

TEST_F(WidgetsTest, ScrollContentIsClippedToItsMask) {
  // A 100 x 100 view at the centre of the screen; one tile half inside it, one far below.
  RectTransform* view = Rect("Vista", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  view->gameObject().AddComponent<RectMask2D>();
  // Spans 20 to 80 across while the view ends at 50, so it is only partly visible. The next tile
  // spans -330 to -270 down, wholly below the view's edge at -50.
  Rect("Medio", &view->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {60, 60})->gameObject().AddComponent<Image>();
  Rect("Fuera", &view->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {60, 60})->gameObject().AddComponent<Image>();
  const auto lists = scene->System<CanvasSystem>().Build();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0]->vertices.size(), 4u) << "the tile outside the view is not drawn";
  ASSERT_EQ(lists[0]->commands.size(), 1u);
  // The clip is x, y, width and height in screen pixels from the bottom-left: (1366 - 100) / 2 =
  // 633 and (768 - 100) / 2 = 334.
  EXPECT_EQ(lists[0]->commands[0].clip, glm::vec4(633, 334, 100, 100)) << "the other is cut at the view's edge";
}

TEST_F(WidgetsTest, WidgetsLoadFromPrefabsWithTheirBindings) {
  // Covers both ways of writing an event, a list of bindings and a single object. Targets are
  // given by object name, and the slider's value of 40 deliberately exceeds its maximum of 10.
  const char* json = R"({
    "name": "Panel",
    "components": [{"type": "RectTransform", "sizeDelta": [400, 300]}],
    "children": [
      {"name": "Manager", "components": [{"type": "WidgetProbe"}]},
      {"name": "Abrir",
       "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                       "anchoredPosition": [10, -10], "sizeDelta": [120, 40]},
                      {"type": "Image", "color": [0.2, 0.6, 1, 1]},
                      {"type": "Button", "onClick": [{"target": "Manager", "method": "Abre"},
                                                     {"target": "Manager", "method": "Elige", "argument": "salon"}]}]},
      {"name": "Volumen",
       "components": [{"type": "RectTransform", "sizeDelta": [200, 20]},
                      {"type": "Slider", "maxValue": 10, "value": 40,
                       "onValueChanged": {"target": "Manager", "method": "Volumen"}}]}
    ]})";
  auto prefab = Prefab::FromJson(std::string(json), "prefabs/test_panel.json");
  ASSERT_TRUE(prefab);
  GameObject* panel = Instantiate(*prefab, &canvasObject->transform());
  ASSERT_TRUE(panel);
  auto* probe = panel->transform().Find("Manager")->gameObject().GetComponent<WidgetProbe>();
  auto* slider = panel->transform().Find("Volumen")->gameObject().GetComponent<Slider>();
  ASSERT_TRUE(probe && slider);
  EXPECT_EQ(slider->value(), 10) << "clamped on load";
  EXPECT_TRUE(probe->calls.empty()) << "loading reports no change";
  GameObject* abrir = &panel->transform().Find("Abrir")->gameObject();
  // The JSON lists RectTransform among the components, but it has to become the object's transform
  // itself, not sit beside a plain one.
  ASSERT_TRUE(dynamic_cast<RectTransform*>(&abrir->transform()));
  Press(Center(abrir));
  Release(Center(abrir));
  slider->SetValue(2.5f);
  // One click runs both bindings in the order listed, passing the fixed argument "salon" to the
  // second, whereas the slider passes its current value.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Abre", "Elige salon", "Volumen 2.5"}));
  // A clone calls its own copy of the target.
  GameObject* copy = Instantiate(*panel, &canvasObject->transform());
  auto* copyProbe = copy->transform().Find("Manager")->gameObject().GetComponent<WidgetProbe>();
  // Pressed through the component, not the pointer, so the result does not depend on which of the
  // two panels is on top.
  copy->transform().Find("Abrir")->gameObject().GetComponent<Button>()->Press();
  EXPECT_EQ(copyProbe->calls, (std::vector<std::string>{"Abre", "Elige salon"}));
  // Still the three calls from before, so the clone's button did not also reach the original's
  // probe.
  EXPECT_EQ(probe->calls.size(), 3u);
}

}  // namespace
}  // namespace mimbelu::testing
