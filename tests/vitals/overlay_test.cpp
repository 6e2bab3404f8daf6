// The vitals' debug overlay worked as a developer works it: a pointer of its own on its sliders
// and buttons, frame after frame, with the ImGui overlay built headless.
#include <gtest/gtest.h>

#include <string>

#include "VitalsFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/ui/ImGuiOverlay.h"

namespace mimbelu {
namespace {

class OverlayTest : public VitalsTest {
protected:
  void Open(const std::function<void(ControlVariables&)>& author = {}) {
    Build(author);
    StartGame();
    overlay = &scene->System<ImGuiOverlay>();
    vitals->GUIswitch();
    Tick();  // the areas exist: the pointer can find them from the next frame on
  }
  const OverlayItem& Item(const std::string& name) {
    const OverlayItem* item = overlay->Item(name);
    if (!item) ADD_FAILURE() << "the overlay shows no " << name;
    static const OverlayItem none;
    return item ? *item : none;
  }
  static glm::vec2 Centre(const OverlayItem& i) { return (i.min + i.max) / 2.0f; }
  // A frame to hover, `held` frames down, a frame to lift, all at `at` (from the top-left).
  void Hold(glm::vec2 at, int held, const std::function<void()>& eachHeldFrame = {}) {
    overlay->SetPointer(OverlayPointer{at, false});
    Tick();
    for (int i = 0; i < held; ++i) {
      overlay->SetPointer(OverlayPointer{at, true});
      Tick();
      if (eachHeldFrame) eachHeldFrame();
    }
    overlay->SetPointer(OverlayPointer{at, false});
    Tick();
  }
  // Presses a slider at a fraction of its track, the ends pressed just past it.
  void Slide(const std::string& box, float fraction) {
    const OverlayItem& s = Item(box + " slider");
    float x = s.trackLow + fraction * (s.trackHigh - s.trackLow);
    if (fraction <= 0) x = s.min.x + 1;
    if (fraction >= 1) x = s.max.x - 1;
    Hold({x, (s.min.y + s.max.y) / 2}, 1);
  }
  ImGuiOverlay* overlay = nullptr;
};

TEST_F(OverlayTest, ClosedItDrawsNothingAndTouchesNothing) {
  Open();
  vitals->GUIswitch();
  Tick();
  EXPECT_FALSE(vitals->GUI);
  EXPECT_EQ(overlay->Item("Gordura"), nullptr);
  EXPECT_EQ(overlay->Item("Llora"), nullptr);
  // Where its widgets were: the head slider's right end, then the four buttons' column.
  Hold({310, 100}, 3);
  for (float y = 5; y < 200; y += 10) Hold({380, y}, 2);
  EXPECT_FLOAT_EQ(vitals->cabezon, 1.0f);
  for (Animator* a : {an, anCara})
    for (const char* p : {"llorar", "dormir", "despertar"}) EXPECT_EQ(a->ParameterText(p), "absent") << p;
  EXPECT_FALSE(llanto->isPlaying());
}

TEST_F(OverlayTest, BoxesShowTheValuesInTheirShortestText) {
  Open([](ControlVariables& cv) {
    cv.size = 2.75f;
    cv.cabezon = 1.0f;
    cv.AdelgazamientoVelocidadDescenso = 0.0f;  // the fatness stays as authored
  });
  vitals->gordura = -12.5f;
  Tick();
  EXPECT_EQ(Item("Gordura").text, "Gordura: -12.5");
  EXPECT_EQ(Item("Tamanio").text, "Tamanio: " + FloatToText(vitals->size));
  EXPECT_EQ(Item("Cabezo").text, "Cabezo: 1");
  // The two areas where they belong: values at x 120 (200 wide), buttons at x 330 (100 wide).
  EXPECT_GE(Item("Gordura").min.x, 120.0f);
  EXPECT_LE(Item("Cabezo slider").max.x, 320.0f);
  EXPECT_GE(Item("Llora").min.x, 330.0f);
  EXPECT_LE(Item("Despierta").max.x, 430.0f);
  EXPECT_LT(Item("Gordura").max.y, Item("Tamanio").min.y) << "one column, in order";
}

TEST_F(OverlayTest, SlidersWriteBackAtOnceAndAreNotStored) {
  Open([](ControlVariables& cv) { cv.AdelgazamientoVelocidadDescenso = 0.0f; });  // no slimming meanwhile
  const float storedFat = Preferences::GetFloat("gorduravalue");
  struct Case {
    const char* box;
    float fraction;
    const Guarded<float>& field;
    float expected;
  };
  const Case cases[] = {{"Cabezo", 1.0f, vitals->cabezon, 3.0f},  {"Cabezo", 0.0f, vitals->cabezon, 0.0f},
                        {"Cabezo", 0.5f, vitals->cabezon, 1.5f},  {"Tamanio", 1.0f, vitals->size, 15.0f},
                        {"Tamanio", 0.0f, vitals->size, -15.0f},  {"Gordura", 1.0f, vitals->gordura, 100.0f},
                        {"Gordura", 0.0f, vitals->gordura, -100.0f}};
  for (const Case& c : cases) {
    Slide(c.box, c.fraction);
    // The ends are exact; between them the pointer lands on whole pixels.
    const OverlayItem& s = Item(std::string(c.box) + " slider");
    const float pixel = (s.high - s.low) / (s.trackHigh - s.trackLow);
    EXPECT_NEAR(c.field, c.expected, c.fraction == 0.5f ? pixel : 0.0f) << c.box << " at " << c.fraction;
  }
  // The last case made the baby thin: the tick showed it on the body at the next step.
  EXPECT_FLOAT_EQ(piel->GetBlendShapeWeight(1), 100.0f);
  EXPECT_FLOAT_EQ(piel->GetBlendShapeWeight(0), 0.0f);
  EXPECT_FLOAT_EQ(Preferences::GetFloat("gorduravalue"), storedFat) << "the fatness waits for the next feeding";
  EXPECT_FALSE(Preferences::HasKey("cabezon"));
  EXPECT_FALSE(Preferences::HasKey("size"));
}

TEST_F(OverlayTest, TheHeadTriplesInTheFrameOfTheDragAndTheTickLeavesIt) {
  Open();
  const OverlayItem& s = Item("Cabezo slider");
  const glm::vec2 end{s.max.x - 1, (s.min.y + s.max.y) / 2};
  overlay->SetPointer(OverlayPointer{end, false});
  Tick();
  EXPECT_EQ(head->localScale, glm::vec3(1.0f));
  overlay->SetPointer(OverlayPointer{end, true});
  Tick();
  EXPECT_FLOAT_EQ(vitals->cabezon, 3.0f);
  EXPECT_EQ(head->localScale, glm::vec3(3.0f)) << "at the end of the frame that moved the slider";
  overlay->SetPointer(OverlayPointer{end, false});
  vitals->alimentar(500);  // the tick now has fatness to show
  Tick(100);
  EXPECT_FLOAT_EQ(vitals->cabezon, 3.0f);
  EXPECT_EQ(head->localScale, glm::vec3(3.0f));
}

TEST_F(OverlayTest, ButtonsActOnEveryFrameWhileHeldAndLeaveTheirParameters) {
  Open();
  // Llora: both controllers and the crying sound, again on every frame it is held.
  int cried = 0, sounded = 0;
  Hold(Centre(Item("Llora")), 5, [&] {
    cried += an->GetBool("llorar") ? 1 : 0;
    sounded += llanto->isPlaying() ? 1 : 0;
    an->SetBool("llorar", false);  // cleared behind its back: the next held frame sets it again
    llanto->Stop();
  });
  EXPECT_EQ(cried, 5);
  EXPECT_EQ(sounded, 5);
  EXPECT_TRUE(anCara->GetBool("llorar")) << "releasing leaves it set";
  Tick(50);
  EXPECT_TRUE(anCara->GetBool("llorar"));

  struct Case {
    const char* button;
    bool dormir, despertar;
  };
  for (const Case& c : {Case{"Duerme", true, false}, Case{"Despierta", false, true}, Case{"Duerme", true, false}}) {
    Hold(Centre(Item(c.button)), 2);
    for (Animator* a : {an, anCara}) {
      EXPECT_EQ(a->GetBool("dormir"), c.dormir) << c.button;
      EXPECT_EQ(a->GetBool("despertar"), c.despertar) << c.button;
    }
  }
  // Rie has no effect.
  an->SetBool("llorar", false);
  Hold(Centre(Item("Rie")), 3);
  EXPECT_FALSE(an->GetBool("llorar"));
  EXPECT_TRUE(an->GetBool("dormir"));
}

TEST_F(OverlayTest, AButtonActsOnWhatItFindsAndSaysOnceWhatIsMissing) {
  Open([](ControlVariables& cv) { cv.anCara = nullptr; });
  DestroyImmediate(llanto);
  Log::Capture log;
  Hold(Centre(Item("Llora")), 10);
  Hold(Centre(Item("Duerme")), 10);
  EXPECT_TRUE(an->GetBool("llorar")) << "the body controller still cries";
  EXPECT_TRUE(an->GetBool("dormir"));
  EXPECT_EQ(anCara->ParameterText("llorar"), "absent") << "the unassigned face controller is left alone";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("anCara"), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(log.Lines()[0].text.find("audio source"), std::string::npos) << log.Lines()[0].text;
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace mimbelu
