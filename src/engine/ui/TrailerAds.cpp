/*
 * Plays a full-screen trailer filmed live in the game's scene and reports how it ended. Show puts
 * a TrailerPlayer on a new object and hooks the window's events; the player then moves its own
 * camera, draws the picture and captions over the window and lets a TrailerClock decide the
 * outcome. Service and player share one State, which the hook holds only weakly. Closing just
 * raises closeRequested, which the player's next Update turns into an outcome. Endings go through
 * State::End, which frees the service before calling the game back.
 */
#include "engine/ui/TrailerAds.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Font.h"

namespace mimbelu {

// ---- timing -------------------------------------------------------------------------------------

TrailerClock::TrailerClock(float seconds, int shots)
    : length_(std::clamp(std::isfinite(seconds) ? seconds : 20.0f, 15.0f, 30.0f)), shots_(std::max(1, shots)) {}

// The first outcome wins: once one is set, time stops. Elapsed time is capped, so a long frame
// lands exactly on the end: at 19.5 of 20 seconds, a step of 2 gives 20 and Finished.
void TrailerClock::Tick(float dt) {
  if (outcome_ || !(dt > 0) || !std::isfinite(dt)) return;
  elapsed_ = std::min(length_, elapsed_ + dt);
  if (elapsed_ >= length_) outcome_ = ShowResult::Finished;
}

void TrailerClock::Close() {
  if (!outcome_) outcome_ = ShowResult::Skipped;
}

void TrailerClock::Fail() {
  if (!outcome_) outcome_ = ShowResult::Failed;
}

// The small subtraction absorbs float drift: 19.00001 seconds left would otherwise round up to 20.
// A fresh 20-second clock still shows 20, and a finished one 0.
int TrailerClock::secondsLeft() const { return static_cast<int>(std::ceil(length_ - elapsed_ - 1e-4f)); }

// With 20 seconds and 4 shots, 12 seconds gives 0.6 * 4 = 2.4, so shot 2, counted from zero. At
// the very end the product is 4, and the cap keeps the index on the last shot.
int TrailerClock::shot() const {
  return std::min(shots_ - 1, static_cast<int>(elapsed_ / length_ * static_cast<float>(shots_)));
}

// At 12 of 20 seconds with 4 shots, shot 2 began at 10 and lasts 5, so this gives 0.4.
float TrailerClock::shotProgress() const {
  const float per = length_ / static_cast<float>(shots_);
  return std::clamp((elapsed_ - static_cast<float>(shot()) * per) / per, 0.0f, 1.0f);
}

// ---- the service's state, shared with the trailer on screen ------------------------------------

class TrailerPlayer;

struct TrailerAds::State {
  TrailerOptions options;
  std::string gameId;
  bool testMode = false;
  bool showing = false;
  bool closeRequested = false;
  // Minus infinity makes the first trailer ready whatever instant the clock counts from.
  double readyAt = -std::numeric_limits<double>::infinity();
  ResultCallback done;
  Ref<GameObject> object;
  Window* hookWindow = nullptr;
  int eventHook = 0;

  double Now() const {
    if (options.now) return options.now();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
  // The stored window is only compared, not dereferenced, until it proves to be the current one,
  // so a window already gone is left alone. Clearing both fields makes a second call do nothing.
  void RemoveHook() {
    if (hookWindow && eventHook && Window::Current() == hookWindow) hookWindow->RemoveEventHook(eventHook);
    hookWindow = nullptr;
    eventHook = 0;
  }
  // The trailer ended: the service is free again (after the cool-down) and the game hears how.
  void End(ShowResult result) {
    if (!showing) return;
    showing = false;
    closeRequested = false;
    readyAt = Now() + std::max(0.0f, options.coolDownSeconds);
    RemoveHook();
    // The callback is moved out and run last, when the service is already free: it may call Show
    // itself, which stores a new done that must not be overwritten here.
    auto callback = std::move(done);
    done = nullptr;
    Log::Message(fmt::format("adverts: the trailer ended ({})", ShowResultName(result)));
    if (callback) callback(result);
  }
};

namespace {

// The static list lives for the whole run, so Shots can hand out a reference to it.
const std::vector<TrailerShot>& BuiltInShots() {
  static const std::vector<TrailerShot> shots = {
      {"Mimbelu", "", 1.25f, 1.5f, -25, 20, 0},
      {"Feed, bathe and dress your baby", "Trailer_care", 0.65f, 1.0f, 15, -5, 0.3f},
      {"Toys, pets and seven rooms to play in", "Trailer_play", 0.9f, -0.8f, -40, -15, 0.5f},
      {"Watch to the end for your stars!", "Trailer_end", 1.5f, 5, 20, -10, -1},
  };
  return shots;
}

// Where the close button sits, in screen pixels (origin bottom-left): x, y, w, h.
glm::vec4 CloseButton(int w, int h) {
  const float s = std::max(36.0f, 56.0f * static_cast<float>(h) / 768.0f);
  const float m = s * 0.4f;
  return {static_cast<float>(w) - m - s, static_cast<float>(h) - m - s, s, s};
}

bool Inside(const glm::vec4& r, glm::vec2 p) { return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w; }

void AddRect(DrawList2D& l, glm::vec2 mn, glm::vec2 mx, glm::vec4 color, const std::shared_ptr<Texture>& tex = nullptr) {
  const glm::vec2 c[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  l.AddQuad(c, uv, color, tex, glm::vec4(0));
}

// Adds up the same advances AddText steps by, so centring with this width matches what is drawn.
float TextWidth(std::string_view s, int px) {
  FontLibrary& f = FontLibrary::Get();
  float w = 0;
  for (uint32_t cp : FontLibrary::DecodeUtf8(s)) w += f.GetGlyph(cp, px).advance;
  return w;
}

// One line of text with its baseline at `pen`, and a soft shadow under it.
void AddText(DrawList2D& l, std::string_view s, glm::vec2 pen, int px, glm::vec4 color) {
  FontLibrary& f = FontLibrary::Get();
  const float drop = std::max(1.0f, static_cast<float>(px) / 16.0f);
  // The whole shadow goes first, then the whole text, so no letter's shadow falls on its
  // neighbour.
  for (int pass = 0; pass < 2; ++pass) {
    glm::vec2 at = pen + (pass == 0 ? glm::vec2(drop, -drop) : glm::vec2(0));
    const glm::vec4 c = pass == 0 ? glm::vec4(0, 0, 0, 0.6f * color.a) : color;
    for (uint32_t cp : FontLibrary::DecodeUtf8(s)) {
      const Glyph& g = f.GetGlyph(cp, px);
      if (g.page) {
        const glm::vec2 mn = at + g.offset;
        const glm::vec2 mx = mn + g.size;
        const glm::vec2 corners[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
        const glm::vec2 uvs[4] = {{g.uvMin.x, g.uvMin.y}, {g.uvMax.x, g.uvMin.y}, {g.uvMax.x, g.uvMax.y},
                                  {g.uvMin.x, g.uvMax.y}};
        l.AddQuad(corners, uvs, c, g.page, glm::vec4(0));
      }
      at.x += g.advance;
    }
  }
}

}  // namespace

// ---- the trailer on screen ----------------------------------------------------------------------

// Films the scene with its own camera into a picture the size of the screen and covers the
// window with it; lives on an object of its own, destroyed when the trailer ends.
class TrailerPlayer : public Component {
  MIMBELU_COMPONENT(TrailerPlayer, Component)

public:
  std::shared_ptr<TrailerAds::State> state;

  // Show sets state right after adding the component, and this reads it unchecked, so state must
  // be in place before Start runs. The clock gets its shot count from the same list that Place and
  // BuildOverlay index.
  void Start() override {
    const auto& shots = Shots();
    clock_ = TrailerClock(state->options.seconds, static_cast<int>(shots.size()));
    for (const std::string& name : state->options.targets)
      if (GameObject* go = scene().Find(name)) {
        target_ = go;
        break;
      }
    if (Camera* main = Camera::main()) {
      // Without a target: the point the player's camera looks at, about 10 units ahead.
      fallback_ = main->transform().position() + main->transform().forward() * 10.0f;
      // The fallback point has to be known first, since without a target the offset is measured
      // from it. Without a main camera both keep their defaults.
      offset_ = main->transform().position() - (target_ ? target_->transform().position() : fallback_);
    }
    GameObject& go = scene().CreateObject("TrailerCamara", &transform());
    camera_ = go.AddComponent<Camera>();
    camera_->depth = -1000;  // it films into its picture; the screen cameras stay as they are
    if (Camera* main = Camera::main()) {
      camera_->clearFlags = main->clearFlags;
      camera_->backgroundColor = main->backgroundColor;
      camera_->cullingMask = main->cullingMask;
      camera_->nearClipPlane = main->nearClipPlane;
      camera_->farClipPlane = main->farClipPlane;
    }
    camera_->fieldOfView = 38;
    Place();
  }

  // Closing is handled before the clock ticks and a missing picture after it. As the first outcome
  // stands, a close on the last frame gives Skipped, while a trailer that finishes on that frame
  // is not turned into Failed.
  void Update() override {
    if (ended_) return;
    if (state->closeRequested || Input::GetKeyDown(Key::Escape) ||
        (Input::GetPointerDown() && Inside(CloseButton(Screen::width(), Screen::height()), Input::pointerPosition())))
      clock_.Close();
    // Unscaled time keeps the trailer running when the game's time scale is zero.
    clock_.Tick(Time::unscaledDeltaTime());
    ++frames_;
    // The renderer gives the picture a handle the first time it films it; a few frames without
    // one mean nothing can be filmed here.
    if (state->options.requireRendering && frames_ > 5 && picture_ && picture_->gpuHandle == 0) {
      Log::Warning("adverts: the trailer could not be drawn");
      clock_.Fail();
    }
    if (const auto result = clock_.outcome()) return Finish(*result);
    Place();
  }

  void LateUpdate() override {
    if (ended_ || !camera_) return;
    const int w = Screen::width(), h = Screen::height();
    // A new picture is made on the first frame and whenever the screen size changes, and the
    // camera must be pointed at it, or it would go on filming into the old one.
    if (!picture_ || picture_->width() != w || picture_->height() != h) {
      picture_ = std::make_shared<RenderTexture>(w, h);
      camera_->targetTexture = picture_;
    }
    BuildOverlay(w, h);
    // The overlay receives a pointer, so list_ must stay alive and unchanged until it has been
    // drawn.
    scene().System<Overlay2D>().lists.push_back(&list_);
  }

  void OnDestroy() override {
    // The scene went away with the trailer on screen (the game closed): it did not reach its end.
    if (!ended_) {
      ended_ = true;
      state->End(ShowResult::Skipped);
    }
  }

  const TrailerClock& clock() const { return clock_; }

private:
  const std::vector<TrailerShot>& Shots() const {
    return state->options.shots.empty() ? BuiltInShots() : state->options.shots;
  }

  std::string Say(const std::string& key, const std::string& fallback) const {
    if (key.empty() || !state->options.text) return fallback;
    std::string said = state->options.text(key);
    return said.empty() ? fallback : said;
  }

  // ended_ is raised first so that OnDestroy does not report Skipped on top of this result. state
  // is read after Destroy, so the component must still exist at that point.
  void Finish(ShowResult result) {
    ended_ = true;
    scene().Destroy(&gameObject());
    state->End(result);
  }

  void Place() {
    if (!camera_) return;
    const TrailerShot& s = Shots()[static_cast<size_t>(clock_.shot())];
    const glm::vec3 at = target_ ? target_->transform().position() : fallback_;
    // Eased, so each shot drifts rather than jerks.
    const float t = clock_.shotProgress();
    // Smoothstep: a quarter into the shot, e is 0.0625 * 2.5 = 0.156, and the speed is zero at
    // both ends. A turn from -25 to 20 degrees then stands at about -18.
    const float e = t * t * (3 - 2 * t);
    const float a = glm::radians(s.fromAngle + (s.toAngle - s.fromAngle) * e);
    const glm::vec3 turned{std::cos(a) * offset_.x - std::sin(a) * offset_.z, offset_.y,
                           std::sin(a) * offset_.x + std::cos(a) * offset_.z};
    // Distance scales the whole offset, its height included, before the extra height is added.
    // Offset (10, 1, 0) at angle 0 with distance 1.25 and height 1.5 gives (12.5, 2.75, 0) from
    // the target.
    const glm::vec3 from = at + turned * s.distance + glm::vec3(0, s.height, 0);
    camera_->transform().SetPosition(from);
    camera_->transform().LookAt(at + glm::vec3(0, s.lookUp, 0));
  }

  void BuildOverlay(int w, int h) {
    list_.Clear();
    list_.sortOrder = std::numeric_limits<int>::max() - 1;  // over every canvas
    const float W = static_cast<float>(w), H = static_cast<float>(h), k = H / 768.0f;
    // The film itself, then the bars of a cinema screen.
    AddRect(list_, {0, 0}, {W, H}, glm::vec4(1), picture_);
    const float bottom = 120 * k, top = 64 * k;
    AddRect(list_, {0, 0}, {W, bottom}, {0.06f, 0.03f, 0.08f, 0.88f});
    AddRect(list_, {0, H - top}, {W, H}, {0.06f, 0.03f, 0.08f, 0.7f});
    // How far the trailer is, along the bottom bar's top edge.
    const float done = clock_.elapsed() / clock_.length();
    AddRect(list_, {0, bottom - 6 * k}, {W, bottom}, {1, 1, 1, 0.18f});
    AddRect(list_, {0, bottom - 6 * k}, {W * done, bottom}, {1.0f, 0.62f, 0.78f, 1});

    const TrailerShot& s = Shots()[static_cast<size_t>(clock_.shot())];
    // Each caption fades in and out with its shot.
    const float p = clock_.shotProgress();
    // Opaque from a sixth of the shot until a sixth before its end; at p = 0.1 alpha is 0.6. In a
    // 5-second shot each fade takes about 0.83 seconds.
    const float alpha = std::clamp(std::min(p, 1 - p) * 6.0f, 0.0f, 1.0f);
    const std::string caption = Say(s.key, s.caption);
    const int big = std::max(12, static_cast<int>(std::lround((s.key.empty() ? 56 : 40) * k)));
    AddText(list_, caption, {(W - TextWidth(caption, big)) * 0.5f, bottom * 0.5f - big * 0.32f}, big,
            {1, 1, 1, alpha});

    const int small = std::max(10, static_cast<int>(std::lround(24 * k)));
    std::string left = Say("Trailer_countdown", "Your stars in {} s");
    // Only the first {} is replaced, by plain search, so a translation without it or with other
    // braces is shown as it stands.
    if (const size_t at = left.find("{}"); at != std::string::npos)
      left.replace(at, 2, std::to_string(std::max(0, clock_.secondsLeft())));
    AddText(list_, left, {28 * k, H - top * 0.5f - small * 0.35f}, small, {1, 1, 1, 0.95f});
    if (state->testMode) {
      const std::string tag = Say("Trailer_test", "TEST ADVERT");
      AddText(list_, tag, {(W - TextWidth(tag, small)) * 0.5f, H - top * 0.5f - small * 0.35f}, small,
              {1, 0.85f, 0.3f, 0.95f});
    }
    // The close button: a round-cornered dark square with a cross.
    const glm::vec4 b = CloseButton(w, h);
    AddRect(list_, {b.x, b.y}, {b.x + b.z, b.y + b.w}, {1, 1, 1, 0.22f});
    AddRect(list_, {b.x + 2 * k, b.y + 2 * k}, {b.x + b.z - 2 * k, b.y + b.w - 2 * k}, {0.1f, 0.05f, 0.12f, 0.85f});
    const int cross = std::max(12, static_cast<int>(std::lround(b.w * 0.62f)));
    const std::string x = "\xC3\x97";  // the multiplication sign: a cross in every font
    AddText(list_, x, {b.x + (b.z - TextWidth(x, cross)) * 0.5f, b.y + b.w * 0.5f - cross * 0.36f}, cross,
            {1, 1, 1, 1});
  }

  TrailerClock clock_{20, 4};
  Camera* camera_ = nullptr;
  GameObject* target_ = nullptr;
  glm::vec3 fallback_{0, 3, 0};
  glm::vec3 offset_{10, 1, 0};  // the player's camera from the target (the rooms open towards +X)
  std::shared_ptr<RenderTexture> picture_;
  DrawList2D list_;
  int frames_ = 0;
  bool ended_ = false;
};

MIMBELU_REFLECT(TrailerPlayer) {}

// ---- the service --------------------------------------------------------------------------------

TrailerAds::TrailerAds(TrailerOptions options) : options_(std::move(options)), state_(std::make_shared<State>()) {
  // The player reads this copy, so it does not depend on the service staying alive.
  state_->options = options_;
}

// Destroying the object makes the player's OnDestroy report Skipped if the trailer was still
// playing, so the game's callback can still arrive through the state the player shares.
TrailerAds::~TrailerAds() {
  state_->RemoveHook();
  if (GameObject* go = state_->object.Get()) go->scene().Destroy(go);
}

void TrailerAds::Initialize(const std::string& gameId, bool testMode) {
  if (state_->gameId != gameId || state_->testMode != testMode)
    Log::Message(fmt::format("adverts: the built-in trailer for \"{}\"{}", gameId, testMode ? " (test mode)" : ""));
  state_->gameId = gameId;
  state_->testMode = testMode;
}

bool TrailerAds::IsReady(std::string_view) {
  if (state_->showing || state_->Now() < state_->readyAt) return false;
  return Scene::Active() != nullptr;
}

bool TrailerAds::Showing() const { return state_->showing; }

void TrailerAds::Close() {
  if (state_->showing) state_->closeRequested = true;
}

// When this returns false, done has not been stored and will not be called.
bool TrailerAds::Show(std::string_view placement, ResultCallback done) {
  if (!IsReady(placement)) return false;
  Scene* scene = Scene::Active();
  state_->showing = true;
  state_->closeRequested = false;
  state_->done = std::move(done);
  GameObject& go = scene->CreateObject("TrailerAnuncio");
  auto* player = go.AddComponent<TrailerPlayer>();
  player->state = state_;
  state_->object = &go;
  // While it plays, the keys and the pointer belong to the trailer: escape and the close button
  // end it, and nothing reaches the game under it. Closing the window still quits the game.
  if (Window* w = Window::Current()) {
    state_->hookWindow = w;
    // A weak reference keeps the hook from holding the state alive; once the state is gone or
    // idle, events pass through.
    std::weak_ptr<State> weak = state_;
    state_->eventHook = w->AddEventHook([weak, w](const SDL_Event& e) {
      const auto s = weak.lock();
      if (!s || !s->showing) return false;
      switch (e.type) {
        case SDL_KEYDOWN:
          if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) s->closeRequested = true;
          return true;
        case SDL_MOUSEBUTTONDOWN: {
          int ww = 0, wh = 0;
          SDL_GetWindowSize(w->sdlWindow(), &ww, &wh);
          const glm::ivec2 px = w->drawableSize();
          const float sx = ww > 0 ? static_cast<float>(px.x) / ww : 1, sy = wh > 0 ? static_cast<float>(px.y) / wh : 1;
          // SDL counts from the top in window units, CloseButton from the bottom in pixels. In a
          // 1280x720 window with 2560x1440 pixels, a click at (1240, 30) becomes (2480, 1380),
          // which is inside the button.
          const glm::vec2 p{e.button.x * sx, static_cast<float>(px.y) - e.button.y * sy};
          if (e.button.button == SDL_BUTTON_LEFT && Inside(CloseButton(px.x, px.y), p)) s->closeRequested = true;
          return true;
        }
        case SDL_FINGERDOWN: {
          const glm::ivec2 px = w->drawableSize();
          const glm::vec2 p{e.tfinger.x * px.x, (1 - e.tfinger.y) * px.y};
          if (Inside(CloseButton(px.x, px.y), p)) s->closeRequested = true;
          return true;
        }
        case SDL_KEYUP: case SDL_TEXTINPUT: case SDL_TEXTEDITING: case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL: case SDL_FINGERUP: case SDL_FINGERMOTION: case SDL_MULTIGESTURE:
          return true;
        default:
          return false;  // the window's own events (closing, resizing) go on as ever
      }
    });
  }
  // A throwaway clock gives the length really used: 60 seconds asked for is logged as 30.
  Log::Message(fmt::format("adverts: the trailer starts ({} s)", TrailerClock(options_.seconds, 1).length()));
  return true;
}

}  // namespace mimbelu
