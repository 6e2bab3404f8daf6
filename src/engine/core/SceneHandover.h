#pragma once
// One scene taking over from another (the loading screen giving way to the scene it loaded):
//
//   HandOverScene(std::move(loadingScene), *mainScene);   // mainScene is active from now on
//
// Tearing a scene down normally resets every class-wide state (StaticState), so the next scene
// starts clean. Here the next scene has already woken and recorded its managers' instances, its
// settings and its listeners while the leaving one still drew; the leaving scene's teardown
// leaves all of that alone. Everything else of the leaving scene goes as usual (OnDisable,
// OnDestroy, its systems).
#include <memory>

namespace mimbelu {

class Scene;

void HandOverScene(std::unique_ptr<Scene> leaving, Scene& next);

}  // namespace mimbelu
