// The developer overlay keeps what it uses from the game: the window's event hook asks
// ImGuiOverlay::Consumes before the game's input sees an event. Headless, the overlay's
// frames are fed from Input, so its hover, press and keyboard state are real.
#include <gtest/gtest.h>

#include <SDL.h>
#include <imgui.h>

#include "UiFixture.h"
#include "engine/ui/ImGuiOverlay.h"

namespace mimbelu::testing {
namespace {

SDL_Event EventOfType(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

class OverlayTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A developer window 200 x 150 pixels at (100, 100) from the top-left.
    ImGuiOverlay::Add(nullptr, [this] {
      ImGui::SetNextWindowPos(ImVec2(100, 100));
      ImGui::SetNextWindowSize(ImVec2(200, 150));
      ImGui::Begin("Desarrollo");
      if (focusField) ImGui::SetKeyboardFocusHere();
      ImGui::InputText("nombre", name, sizeof name);
      ImGui::End();
    });
    overlay = &scene->System<ImGuiOverlay>();
  }
  // Frames with the mouse at a point given from the top-left, as ImGui counts.
  void Frames(glm::vec2 topLeft, bool held, int n = 3) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      Input::SetMousePosition({topLeft.x, 768 - topLeft.y});
      Input::SetMouseButton(0, held);
      scene->Frame(1.0f / 60.0f);
    }
  }
  bool ConsumesPointer() {
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_FINGERDOWN,
                        SDL_FINGERMOTION, SDL_FINGERUP})
      if (!overlay->Consumes(EventOfType(type))) return false;
    return true;
  }
  bool ConsumesNoPointer() {
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_FINGERDOWN,
                        SDL_FINGERMOTION, SDL_FINGERUP})
      if (overlay->Consumes(EventOfType(type))) return false;
    return true;
  }
  bool ConsumesKeys() {
    return overlay->Consumes(EventOfType(SDL_KEYDOWN)) && overlay->Consumes(EventOfType(SDL_KEYUP)) &&
           overlay->Consumes(EventOfType(SDL_TEXTINPUT));
  }

  ImGuiOverlay* overlay = nullptr;
  bool focusField = false;
  char name[32] = {};
};

TEST_F(OverlayTest, PointerEventsOverItsWindowAreItsOwn) {
  Frames({200, 175}, false);
  EXPECT_TRUE(ConsumesPointer()) << "the pointer over the overlay window";
  EXPECT_FALSE(ConsumesKeys()) << "no overlay field has the keyboard";
  // A press that began on the overlay stays the overlay's until released, even off its window.
  Frames({200, 175}, true, 1);
  Frames({700, 500}, true);
  EXPECT_TRUE(ConsumesPointer());
  Frames({700, 500}, false);
  EXPECT_TRUE(ConsumesNoPointer()) << "the pointer over the game";
  EXPECT_FALSE(overlay->Consumes(EventOfType(SDL_WINDOWEVENT)));
}

TEST_F(OverlayTest, APressThatBeganOnTheGameIsNotTakenOverByTheOverlay) {
  // Dragging an item across the screen passes over the overlay window: the game keeps it.
  Frames({700, 500}, true, 1);
  Frames({200, 175}, true);
  EXPECT_TRUE(ConsumesNoPointer());
}

TEST_F(OverlayTest, KeysAndTypedTextGoToAFocusedOverlayField) {
  Frames({700, 500}, false);
  EXPECT_FALSE(ConsumesKeys());
  focusField = true;
  Frames({700, 500}, false);
  focusField = false;
  Frames({700, 500}, false);
  EXPECT_TRUE(ConsumesKeys()) << "typing goes into the overlay's field, not the game";
  EXPECT_TRUE(ConsumesNoPointer()) << "the pointer is still the game's";
}

}  // namespace
}  // namespace mimbelu::testing
