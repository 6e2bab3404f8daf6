#pragma once
// A small main scene for the zones, the sponge and the star particles: the vitals of the vitals
// tests, a main camera looking along +Z at the baby (a box on the baby's layer at the origin)
// with a wall behind it, the pointer controller under its marker, and the zones' own camera far
// above with the play area and the two reset zones laid out on the screen as the game has them
// (an 800 x 600 screen for an interface of that reference size: one interface unit is a pixel).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Log.h"
#include "engine/resources/Prefab.h"
#include "interaction/InteractionFixture.h"
#include "interaction/Zonas.h"

namespace mimbelu {

class ZonasTest : public InteractionTest {
protected:
  static constexpr glm::vec2 kSobreBebe{400, 300};     // the screen centre, in the play area
  static constexpr glm::vec2 kSobrePared{480, 300};    // past the baby, still in the play area
  static constexpr glm::vec2 kIzquierda{60, 300};      // over the item bar
  static constexpr glm::vec2 kDerecha{700, 300};       // over the shop bar
  static constexpr glm::vec2 kSeguridad{170, 300};     // the strip between the bar and the play area

  // A carried sponge: the sponge effect with its bubbles and its scrub, on a kinematic body with
  // a trigger box, as the game's sponge is.
  static constexpr const char* kEsponja = R"({"name": "esponja", "layer": 17, "components": [
      {"type": "AudioSource", "clip": "audio/synth/efectos/frotar", "loop": true, "playOnAwake": false,
       "volume": 0.8},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
      {"type": "BoxCollider", "isTrigger": true, "size": [1, 1, 1]},
      {"type": "esponja"}],
    "children": [{"name": "burbujas", "components": [
      {"type": "ParticleSystem", "emissionEnabled": false, "rateOverTime": 24}]}]})";

  void SetUp() override {
    InteractionTest::SetUp();
    ProjectSettings::Get().canvasWidth = 800;
    ProjectSettings::Get().canvasHeight = 600;
    if (!Resources::HasGenerator("pruebas/esponja"))
      Resources::RegisterGenerator("pruebas/esponja", [](const GeneratorArgs&) -> std::shared_ptr<Asset> {
        return Prefab::FromJson(std::string(kEsponja), "pruebas/esponja");
      });
    Build();

    MainCamera()->cullingMask = ~LayerMask::Bit(LayerMask::NameToLayer("top"));
    Caja("colision", UserManager::kCapaBebe, {0, 0, 0}, {2, 2, 2});
    Caja("Pared", UserManager::kCapaEscenario, {0, 0, 5}, {40, 40, 0.2f});
    Controlador({0, 0, -3}, 2);

    BuildZones();
    StartGame();
  }

  // The zones as assets/prefabs/main.json authors them.
  void BuildZones() {
    GameObject& zonas = scene->CreateObject("Zonas");
    zonas.transform().localPosition = {0, 1000, 0};
    GameObject& camGo = scene->CreateObject("camarados", &zonas.transform());
    camarados = camGo.AddComponent<Camera>();
    camarados->orthographic = true;
    camarados->orthographicSize = 3.0f;
    camarados->farClipPlane = 20;
    camarados->depth = 2;
    camarados->cullingMask = LayerMask::Bit(5);
    camarados->clearFlags = CameraClear::Nothing;
    izquierda = Zona<OnHoverReset>(zonas, "ResetIzquierda", 5, {0, 0}, {0, 1}, {-4000, -4000}, {120, 4000});
    derecha = Zona<OnHoverReset>(zonas, "ResetDerecha", 5, {1, 0}, {1, 1}, {-244, -4000}, {4000, 4000});
    juego = Zona<ZonaJuego>(zonas, "ZonaJuego", 2, {0, 0}, {1, 1}, {230, 0}, {-244, 0});
    juego->zonauno = izquierda;
    juego->zonados = derecha;
  }

  template <class Z>
  Z* Zona(GameObject& padre, const char* nombre, int capa, glm::vec2 amin, glm::vec2 amax, glm::vec2 omin, glm::vec2 omax) {
    GameObject& go = scene->CreateObject(nombre, &padre.transform());
    go.layer = capa;
    go.AddComponent<BoxCollider>()->isTrigger = true;
    auto* sitio = go.AddComponent<ZonaEnPantalla>();
    sitio->camara = camarados;
    sitio->anchorMin = amin;
    sitio->anchorMax = amax;
    sitio->offsetMin = omin;
    sitio->offsetMax = omax;
    Z* z = go.AddComponent<Z>();
    z->camarados = camarados;
    return z;
  }

  static std::shared_ptr<InterfazBaseItem> Item(const char* id, const char* ruta = "prefabs/llevado") {
    auto item = std::make_shared<InterfazBaseItem>();
    item->id = id;
    item->MsgUser = InterfazBaseItem::MensajeParaUsuario::ModoLimpiar;
    item->RutaGeometriaParaUsuario = ruta;
    return item;
  }

  static int LinesWith(const Log::Capture& log, const std::string& text) {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [&](const auto& l) { return l.text.find(text) != std::string::npos; }));
  }

  Camera* camarados = nullptr;
  OnHoverReset* izquierda = nullptr;
  OnHoverReset* derecha = nullptr;
  ZonaJuego* juego = nullptr;
};

}  // namespace mimbelu
