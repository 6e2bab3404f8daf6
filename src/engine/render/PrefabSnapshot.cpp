/*
 * Draws a prefab offscreen and returns the picture as a plain texture. Render instantiates it
 * under a temporary root in the shared private scene, aims a camera from a named child or by
 * fitting the vertices, adds two lights, draws at a multiple of the size and averages the result
 * down. SetAvailable governs the whole: it must have been given true before a PrefabSnapshot is
 * constructed, since the constructor fetches the scene and renderer once. Its change from false to
 * true also runs the waiting callbacks.
 */
#include "engine/render/PrefabSnapshot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

namespace {
bool g_available = false;

// The world positions of every vertex the prefab draws.
std::vector<glm::vec3> WorldPoints(GameObject& root) {
  std::vector<glm::vec3> points;
  for (Renderer* r : root.GetComponentsInChildren<Renderer>()) {
    const auto mesh = r->DrawnMesh();
    if (!mesh) continue;
    const glm::mat4 m = r->transform().localToWorldMatrix();
    for (const auto& v : mesh->vertices) points.emplace_back(m * glm::vec4(v, 1.0f));
  }
  return points;
}

// Places the camera on the line from `centre` along `dir` so that every point is in view, then
// shifts it sideways so the picture is centred (twice: the shift changes the fit a little).
void Frame(Transform& cam, const std::vector<glm::vec3>& points, glm::vec3 centre, const glm::vec3& dir, float tanH,
           float tanV) {
  for (int pass = 0; pass < 3; ++pass) {
    // A provisional spot, used only to let LookAt produce the camera's axes; the real distance is
    // worked out from them below.
    cam.SetPosition(centre + dir);
    cam.LookAt(centre);
    const glm::vec3 right = cam.right(), up = cam.up(), fwd = cam.forward();
    float d = 0;
    for (const auto& c : points) {
      const glm::vec3 p = c - centre;
      const float x = glm::dot(p, right), y = glm::dot(p, up), z = glm::dot(p, fwd);
      // A point at x, y, z along the camera's axes has depth d + z and fits when |x| <= (d + z) *
      // tanH, so d must be at least |x| / tanH - z. With x = 1, z = -1 and tanH = 0.5 that is 3:
      // the depth is then 2, and 2 * 0.5 just reaches 1.
      d = std::max({d, std::abs(x) / tanH - z, std::abs(y) / tanV - z});
    }
    // Keeps the camera off the centre when the points all coincide with it.
    d = std::max(d, 0.01f);
    cam.SetPosition(centre - fwd * d);
    if (pass == 2) return;
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const auto& c : points) {
      const glm::vec3 p = c - centre;
      const float depth = glm::dot(p, fwd) + d;
      // A point at the camera's own depth has no usable slope, and dividing by it would blow up
      // the extents.
      if (depth <= 1e-4f) continue;
      const float sx = glm::dot(p, right) / depth, sy = glm::dot(p, up) / depth;
      lo[0] = std::min(lo[0], sx), hi[0] = std::max(hi[0], sx);
      lo[1] = std::min(lo[1], sy), hi[1] = std::max(hi[1], sy);
    }
    if (lo[0] > hi[0]) return;
    // The middle of the slopes times d is the offset at the centre's depth: slopes from -0.1 to
    // 0.3 at d = 10 move it 1 unit to the right.
    centre += right * ((lo[0] + hi[0]) * 0.5f * d) + up * ((lo[1] + hi[1]) * 0.5f * d);
  }
}

// Averages `s`×`s` blocks weighting colour by coverage, so a transparent background leaves no
// dark fringe around the shape.
std::shared_ptr<Texture> Downsample(const Texture& big, int w, int h, int s) {
  auto out = std::make_shared<Texture>(w, h);
  out->repeat = false;
  const auto& src = big.pixels();
  auto& dst = out->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double r = 0, g = 0, bl = 0, a = 0;
      for (int sy = 0; sy < s; ++sy)
        for (int sx = 0; sx < s; ++sx) {
          // Relies on `big` being exactly w * s by h * s pixels, four bytes each.
          const size_t i = (static_cast<size_t>(y * s + sy) * big.width() + (x * s + sx)) * 4;
          const double pa = src[i + 3] / 255.0;
          r += src[i] * pa;
          g += src[i + 1] * pa;
          bl += src[i + 2] * pa;
          a += pa;
        }
      const size_t o = (static_cast<size_t>(y) * w + x) * 4;
      // One opaque pixel of red 255 among three clear ones (s = 2) gives red 255 with alpha 64,
      // not a darkened red. A fully clear block has no colour to divide out and only gets its
      // alpha of 0.
      if (a > 0) {
        dst[o] = static_cast<uint8_t>(std::lround(r / a));
        dst[o + 1] = static_cast<uint8_t>(std::lround(g / a));
        dst[o + 2] = static_cast<uint8_t>(std::lround(bl / a));
      }
      dst[o + 3] = static_cast<uint8_t>(std::lround(a / (s * s) * 255.0));
    }
  out->Apply();
  return out;
}

// The scene-wide ambient light is shared by every scene: set ours for the pass, then put back.
struct AmbientScope {
  // Member initialisers run before the constructor's body, so these hold the old values by the
  // time the body overwrites them.
  AmbientMode mode = RenderSettings::ambientMode;
  Color sky = RenderSettings::ambientSkyColor, equator = RenderSettings::ambientEquatorColor,
        ground = RenderSettings::ambientGroundColor;
  float intensity = RenderSettings::ambientIntensity;
  AmbientScope() {
    RenderSettings::ambientMode = AmbientMode::Trilight;
    RenderSettings::ambientSkyColor = {0.62f, 0.64f, 0.7f, 1};
    RenderSettings::ambientEquatorColor = {0.5f, 0.5f, 0.5f, 1};
    RenderSettings::ambientGroundColor = {0.38f, 0.36f, 0.36f, 1};
    RenderSettings::ambientIntensity = 1.0f;
  }
  ~AmbientScope() {
    RenderSettings::ambientMode = mode;
    RenderSettings::ambientSkyColor = sky;
    RenderSettings::ambientEquatorColor = equator;
    RenderSettings::ambientGroundColor = ground;
    RenderSettings::ambientIntensity = intensity;
  }
};
}  // namespace

// A static inside a function is built at the first call, so callbacks can be registered even
// during static initialisation elsewhere.
static std::vector<std::function<void()>>& AvailableCallbacks() {
  static std::vector<std::function<void()>> callbacks;
  return callbacks;
}

// The one private scene every snapshot draws in. Tearing a scene down resets every scene-wide
// instance (the baby, the interface...), so it is made once per GL context and torn down only
// when the context goes, never while the game's scene runs.
static std::unique_ptr<Scene>& StageScene() {
  static auto* stage = new std::unique_ptr<Scene>();  // left to the process at exit, like the GL context
  return *stage;
}

void PrefabSnapshot::SetAvailable(bool available) {
  // Repeating true runs nothing, while going to false and back runs all the callbacks again, as
  // they are never removed from the list.
  const bool became = available && !g_available;
  g_available = available;
  if (!available) {
    // Snapshots constructed earlier keep raw pointers into this scene, so they must not be used
    // past this point; construct new ones when GL returns.
    StageScene().reset();
    return;
  }
  if (!became) return;
  const auto callbacks = AvailableCallbacks();  // a callback may add another
  for (const auto& fn : callbacks) fn();
}
bool PrefabSnapshot::Available() { return g_available; }
void PrefabSnapshot::WhenAvailable(std::function<void()> fn) { AvailableCallbacks().push_back(std::move(fn)); }

Scene* PrefabSnapshot::Stage() {
  if (!g_available) return nullptr;
  auto& stage = StageScene();
  if (!stage) {
    Scene* previous = Scene::Active();
    stage = std::make_unique<Scene>();
    if (previous) previous->MakeActive();  // the game's lookups stay on the game's scene
    stage->System<GLRenderer>();
  }
  return stage.get();
}

PrefabSnapshot::PrefabSnapshot() {
  scene_ = Stage();
  renderer_ = scene_ ? scene_->FindSystem<GLRenderer>() : nullptr;
}

PrefabSnapshot::~PrefabSnapshot() = default;

std::shared_ptr<Texture> PrefabSnapshot::Render(const std::string& prefabPath, const SnapshotView& view,
                                                std::string* error) {
  const auto fail = [error](std::string why) -> std::shared_ptr<Texture> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!scene_ || !renderer_) return fail("no GL context to draw in");
  if (!renderer_->ok()) return fail("the renderer did not start");
  std::string why;
  const auto prefab = std::dynamic_pointer_cast<Prefab>(Resources::TryLoad(typeid(Prefab), prefabPath, why));
  if (!prefab) return fail(why.empty() ? "no prefab path" : why);

  const int w = std::clamp(view.width, 4, 1024), h = std::clamp(view.height, 4, 1024);
  const int s = std::clamp(view.supersample, 1, 4);
  Scene& scene = *scene_;
  // The item, camera and lights all hang under this root, so destroying it clears the shared
  // scene; each return from here on has to do that first.
  GameObject& stage = scene.CreateObject("snapshot");
  GameObject* item = Instantiate(*prefab, &stage.transform());
  if (!item) {
    scene.DestroyImmediate(&stage);
    return fail("the prefab made nothing");
  }

  // A garment binds itself to the baby of whatever scene is active; here it is shown on its own.
  for (auto* skin : item->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    skin->bones.clear();
    skin->rootBone = Ref<Transform>();
  }

  GameObject& camGo = scene.CreateObject("snapshot camera", &stage.transform());
  auto* cam = camGo.AddComponent<Camera>();
  cam->fieldOfView = view.fieldOfView;
  cam->nearClipPlane = 0.05f;
  cam->farClipPlane = 2000.0f;
  cam->clearFlags = CameraClear::SolidColor;
  cam->backgroundColor = view.background;
  // A 128 by 128 picture at supersample 3 is drawn at 384 by 384.
  auto target = std::make_shared<RenderTexture>(w * s, h * s);
  cam->targetTexture = target;

  // The field of view is the full vertical angle: 30 degrees gives tanV = tan 15 = 0.268, and a
  // picture twice as wide as high gets tanH = 0.536.
  const float tanV = std::tan(glm::radians(view.fieldOfView) / 2);
  const float tanH = tanV * static_cast<float>(w) / static_cast<float>(h);
  // A name that is not found falls through to framing by the vertices unless the view requires the
  // spot.
  Transform* spot = view.viewFrom.empty() ? nullptr : item->transform().Find(view.viewFrom);
  if (!spot && view.requireViewFrom) {
    scene.DestroyImmediate(&stage);
    return fail("no \"" + view.viewFrom + "\" in " + prefabPath);
  }
  glm::vec3 centre;
  if (spot) {
    Transform* look = view.lookAt.empty() ? nullptr : item->transform().Find(view.lookAt);
    centre = (look ? look->position() : spot->position() + spot->forward() * 10.0f) + view.lookAtOffset;
    // A pullBack of 1 stays on the spot and 2 doubles the distance to the centre; the floor of 0.1
    // stops the camera from reaching the centre or passing it.
    camGo.transform().SetPosition(centre + (spot->position() - centre) * std::max(view.pullBack, 0.1f));
    camGo.transform().LookAt(centre);
  } else {
    const auto points = WorldPoints(*item);
    if (points.empty()) {
      scene.DestroyImmediate(&stage);
      return fail(prefabPath + " draws nothing");
    }
    glm::vec3 lo = points.front(), hi = points.front();
    for (const auto& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    centre = (lo + hi) * 0.5f;
    const float margin = std::max(view.margin, 1.0f);
    // Dividing the tangents makes Frame fit a narrower view than the one drawn: at 1.08 the
    // outermost points reach about 93% of the way to the edge.
    Frame(camGo.transform(), points, centre, glm::normalize(view.direction), tanH / margin, tanV / margin);
    const float d = glm::length(camGo.transform().position() - centre);
    cam->nearClipPlane = std::max(0.01f, d * 0.02f);
    // Frame shifts its own copy of the centre, so the point ahead of the camera is taken afresh
    // here for the lights to aim at.
    centre = camGo.transform().position() + camGo.transform().forward() * d;
  }

  // A key light from the upper left behind the camera, and a weaker fill from the right.
  const glm::vec3 eye = camGo.transform().position();
  const glm::vec3 toEye = glm::normalize(eye - centre);
  const glm::vec3 right = camGo.transform().right();
  GameObject& key = scene.CreateObject("key light", &stage.transform());
  key.transform().SetPosition(centre + toEye * 10.0f - right * 6.0f + glm::vec3(0, 8, 0));
  key.transform().LookAt(centre);
  auto* keyLight = key.AddComponent<Light>();
  keyLight->intensity = 0.75f;
  GameObject& fill = scene.CreateObject("fill light", &stage.transform());
  fill.transform().SetPosition(centre + toEye * 6.0f + right * 8.0f);
  fill.transform().LookAt(centre);
  auto* fillLight = fill.AddComponent<Light>();
  fillLight->intensity = 0.3f;

  {
    // Lives until the end of this block, so the game's ambient values are back before anything
    // else runs.
    AmbientScope ambient;
    renderer_->Draw();
    // Downsample reads the target's CPU pixels, so they have to be fetched before it runs.
    renderer_->ReadBack(*target);
  }
  // The local `target` pointer keeps the drawn pixels alive after the camera is gone.
  scene.DestroyImmediate(&stage);
  auto out = Downsample(*target, w, h, s);
  bool drawn = false;
  // Starts at 3 and steps by 4 to look at alpha alone. The result counts only with a fully clear
  // background, as any other would show up in the alpha by itself.
  for (size_t i = 3; i < out->pixels().size() && !drawn; i += 4) drawn = out->pixels()[i] != 0;
  if (!drawn && view.background.a == 0) return fail(prefabPath + " left the picture empty");
  return out;
}

}  // namespace mimbelu
