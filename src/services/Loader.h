#pragma once
// Loader: the loading screen. When its scene starts it loads the game's main scene (the build's
// scene 1) in pieces, and every frame while it holds that load it sets its bar to the progress;
// the main scene takes over by itself once it is loaded (SceneLoad.h).
//
//   {"type": "Loader", "barra": "Barra", "texto": "Cargando",
//    "languageFiles": ["lang/en", "lang/ja", ...], "textKey": "Loading"}
//
// The loading screen shows its one label in the player's language before any language manager
// is awake (the main scene's is part of what loads), so it reads that text from the language
// files itself: the language the player chose ("idioma"), else the system's, as the language
// manager picks it. A language without the key keeps the label's authored text.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class SceneLoad;
class Slider;
class Text;
class TextAsset;

class Loader : public Component {
  MIMBELU_COMPONENT(Loader, Component)

  // The main scene's index in the build's list (the loading screen is 0).
  static constexpr int kMainScene = 1;

  Ref<Slider> barra;                   // 0 to 100
  std::shared_ptr<SceneLoad> loadOp;   // the running load, from Start on
  Ref<Text> texto;
  std::string textKey = "Loading";
  std::vector<std::shared_ptr<TextAsset>> languageFiles;

  void Start() override;
  void Update() override;

private:
  void ShowText();
};

}  // namespace mimbelu
