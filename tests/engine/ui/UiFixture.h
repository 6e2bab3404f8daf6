/*
 * Builds a fresh active scene and a canvas at 1366x768 before each test and throws both away after
 * it. Rect and Box place objects by raw layout values; Press, MoveTo, Release and Drag go through
 * TouchFrame, which starts a new input frame, sets finger 0 and runs one scene frame. A test can
 * therefore check the events of a step as soon as the call returns.
 */
#pragma once
// A scene with a screen canvas and helpers that drive touches through whole frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace mimbelu::testing {

class UiFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Input::Reset();
    // Set again for each test, because a test may change the screen size, as the canvas scaling
    // test does.
    Screen::SetSize(1366, 768);
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    canvasObject = &scene->CreateObject("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }
  void TearDown() override {
    scene.reset();
    Input::Reset();
  }

  // A child with a RectTransform placed by anchors, pivot, position and size.
  RectTransform* Rect(const std::string& name, GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 pivot,
                      glm::vec2 pos, glm::vec2 size) {
    GameObject& go = scene->CreateObject(name, parent ? &parent->transform() : &canvasObject->transform());
    auto* rt = go.UseTransform<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }
  // A centred box with an Image (a raycast target).
  GameObject* Box(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    RectTransform* rt = Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    rt->gameObject().AddComponent<Image>();
    return &rt->gameObject();
  }

  void Frame() { scene->Frame(1.0f / 60.0f); }
  void TouchFrame(glm::vec2 p, TouchPhase phase) {
    Input::BeginFrame();
    Touch t;
    t.fingerId = 0;
    t.position = p;
    t.phase = phase;
    Input::SetTouches({t});
    Frame();
  }
  void Press(glm::vec2 p) { TouchFrame(p, TouchPhase::Began); }
  void MoveTo(glm::vec2 p) { TouchFrame(p, TouchPhase::Moved); }
  void Release(glm::vec2 p) {
    TouchFrame(p, TouchPhase::Ended);
    Input::BeginFrame();
    Frame();
  }
  void Drag(glm::vec2 from, glm::vec2 to, int steps, bool release = true) {
    Press(from);
    // The last move lands on the end point itself: from x 100 to 500 in 8 steps the moves stop at
    // 150, 200 and so on up to 500. With zero steps no move is sent.
    for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
    if (release) Release(to);
  }
  // The reference cast throws std::bad_cast if the object has no RectTransform.
  static glm::vec2 Center(GameObject* go) {
    return dynamic_cast<RectTransform&>(go->transform()).ScreenRect().center();
  }

  std::unique_ptr<Scene> scene;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace mimbelu::testing
