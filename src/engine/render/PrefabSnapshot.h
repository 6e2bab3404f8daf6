#pragma once
// PrefabSnapshot: pictures of prefabs drawn offscreen, for interface icons (an item's own 3D
// model as its list button) and room pictures (a room set seen from its camera spot).
//
//   PrefabSnapshot::SetAvailable(true);            // the window, once its GL context is current
//   PrefabSnapshot shots;                          // a private scene and renderer
//   auto icon = shots.Render("prefabs/items/biberon", {});
//   SnapshotView room;  room.viewFrom = "Camera001";  room.lookAt = "bebe position";
//   auto picture = shots.Render("prefabs/escenarios/cuna", room);
//
// The prefab is instantiated in a scene of its own (never the game's) with a soft key light,
// framed to its vertices from a three-quarter view unless the view names a camera spot, drawn
// into a render texture at `supersample` times the size and averaged down by coverage, so edges
// are smooth on a transparent background. The result is a plain texture (CPU pixels); the
// instance is removed again at once. The private scene lives while GL is available. Without GL (headless,
// or before the window) Render returns null and says why in `error`; so does a prefab that does
// not load or draws nothing. Nothing is logged: the caller decides whether that is a fault.
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <glm/vec3.hpp>

#include "engine/core/Value.h"
#include "engine/render/Texture.h"

namespace mimbelu {

class GLRenderer;
class Scene;

struct SnapshotView {
  int width = 128, height = 128;  // pixels of the result
  int supersample = 3;
  // Framing by bounds: the camera looks at the bounds' centre from this direction (towards the
  // camera, world space), at the distance that fits them with `margin` to spare.
  glm::vec3 direction{0.55f, 0.45f, -1.0f};
  float margin = 1.08f;
  // Framing by a camera spot: stand at the child `viewFrom`, look at the child `lookAt` (or,
  // without one, along the spot's forward), raised by `lookAtOffset`.
  std::string viewFrom, lookAt;
  glm::vec3 lookAtOffset{0.0f};
  float pullBack = 1.0f;  // the camera steps back along its line of sight by this factor
  float fieldOfView = 30.0f;
  Color background{0.0f, 0.0f, 0.0f, 0.0f};
  // Whether a spot named by the view must exist; false frames by bounds when it is missing.
  bool requireViewFrom = false;
};

class PrefabSnapshot {
public:
  // Whether a GL context is there to draw in; whoever opens a window sets it. Becoming
  // available runs the callbacks of WhenAvailable (pictures drawn as stand-ins headless are
  // photographed then), in the order added.
  static void SetAvailable(bool available);
  static bool Available();
  static void WhenAvailable(std::function<void()> fn);
  // The private scene snapshots draw in (with its GLRenderer), made on first use while GL is
  // available and torn down by SetAvailable(false); null without GL. Other offscreen pictures
  // (the icon contact sheet) build under a root object of their own there and destroy it after:
  // a scene of their own would reset the game's instances when it is torn down.
  static Scene* Stage();

  PrefabSnapshot();
  ~PrefabSnapshot();
  PrefabSnapshot(const PrefabSnapshot&) = delete;
  PrefabSnapshot& operator=(const PrefabSnapshot&) = delete;

  std::shared_ptr<Texture> Render(const std::string& prefabPath, const SnapshotView& view, std::string* error = nullptr);

private:
  Scene* scene_ = nullptr;
  GLRenderer* renderer_ = nullptr;
};

}  // namespace mimbelu
