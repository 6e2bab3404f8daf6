#pragma once
// The small game the pointer tests share: the vitals of the vitals tests on an 800 x 600
// screen with the test fixtures as assets, and the pieces each test lays out around them: the
// main camera looking along +Z from z = -10, boxes on the layers the pointer tells apart, and
// the pointer controller under its marker with its carrying point.
//
//   void SetUp() override {
//     InteractionTest::SetUp();   // settings, assets, screen
//     Build();                    // the vitals' scene
//     MainCamera();
//     Caja("colision", UserManager::kCapaBebe, {0, 0, 0}, {2, 2, 2});
//     Controlador({0, 0, 3});
//     StartGame();
//   }
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Project.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "interaction/UserManager.h"
#include "vitals/VitalsFixture.h"

namespace mimbelu {

class InteractionTest : public VitalsTest {
protected:
  void SetUp() override {
    VitalsTest::SetUp();
    ProjectSettings::Load(std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json");
    AssetsDir::Set(MIMBELU_FIXTURES_DIR);
    Resources::ClearCache();
    Screen::SetSize(800, 600);
  }

  void TearDown() override {
    VitalsTest::TearDown();
    ProjectSettings::Load(std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json");
    AssetsDir::Set(MIMBELU_ASSETS_DIR);
    Resources::ClearCache();
  }

  Camera* MainCamera() {
    GameObject& cam = scene->CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -10};
    return cam.AddComponent<Camera>();
  }

  GameObject& Caja(const char* nombre, int capa, glm::vec3 pos, glm::vec3 size) {
    GameObject& go = scene->CreateObject(nombre);
    go.layer = capa;
    go.transform().localPosition = pos;
    go.AddComponent<BoxCollider>()->size = size;
    return go;
  }

  // The marker "esfera" at `donde` with the controller under it, as the main scene has them.
  void Controlador(glm::vec3 donde, int capa = 0) {
    GameObject& marcador = scene->CreateObject("esfera");
    marcador.layer = capa;
    marcador.transform().localPosition = donde;
    esfera = &marcador;
    GameObject& go = scene->CreateObject("UserManager", &marcador.transform());
    go.tag = "UserManager";
    punto = &scene->CreateObject("PosicionColision", &go.transform()).transform();
    auto owned = std::make_unique<UserManager>();
    um = owned.get();
    um->esfera = &marcador;
    go.AddComponentDeferred(std::move(owned));
    scene->AwakeTree(go);
  }

  // One frame with the mouse at `p` (button 0 held if `pulsado`).
  void Frame(glm::vec2 p, bool pulsado = false) {
    Input::BeginFrame();
    Input::SetMousePosition(p);
    Input::SetMouseButton(0, pulsado);
    Tick();
  }

  UserManager* um = nullptr;
  GameObject* esfera = nullptr;
  Transform* punto = nullptr;  // the carrying point
};

}  // namespace mimbelu
