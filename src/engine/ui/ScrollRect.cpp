/*
 * Moves a content rectangle behind a view by drag, wheel, scrollbars or code. UpdateBounds
 * measures both rectangles in the view's space, and CalculateOffset uses those cached bounds to
 * tell how far the content must shift to cover the view again, so bounds have to be refreshed
 * before offsets are asked for. Input handlers place the content at once; LateUpdate then adds
 * spring and inertia, and reports to scrollbars and listeners when something changed. Scrollbars
 * feed back through listeners, which a flag silences while the bars are being updated.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEventReflect.h"

namespace mimbelu {

MIMBELU_REFLECT(ScrollRect) {
  r.Field("content", &ScrollRect::content);
  r.Field("viewport", &ScrollRect::viewport);
  r.Field("horizontal", &ScrollRect::horizontal);
  r.Field("vertical", &ScrollRect::vertical);
  r.Field("movementType", &ScrollRect::movementType);
  r.Field("elasticity", &ScrollRect::elasticity);
  r.Field("inertia", &ScrollRect::inertia);
  r.Field("decelerationRate", &ScrollRect::decelerationRate);
  r.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  r.Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
  r.Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
  r.Field("onValueChanged", &ScrollRect::onValueChanged);
  r.Field("velocity", &ScrollRect::velocity);
  r.Method("StopMovement", &ScrollRect::StopMovement);
}

namespace {
// Canvas units one wheel step scrolls (times scrollSensitivity).
constexpr float kWheelStep = 30.0f;

// Turns a pull past the edge into a shorter visible one that approaches the view size but never
// reaches it. With a view of 100, a pull of 100 shows as about 35.5. The sign of the pull is kept.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// One step of a critically damped spring towards target. The velocity is read and written back, so
// the caller must keep it between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Polynomial approximation of exp(-x), the decay over this step.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // When the step would pass the target, it lands exactly on it and the velocity becomes zero.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}
}  // namespace

void ScrollRect::Awake() { EnsureRectTransform(gameObject()); }

// Without a viewport the object's own rectangle is the view; null if its transform is not a
// RectTransform.
RectTransform* ScrollRect::View() {
  if (viewport) return viewport.Get();
  return dynamic_cast<RectTransform*>(&transform());
}

// Moves the listeners to the scrollbars now assigned. It does nothing while they are unchanged, so
// it can be called every frame.
void ScrollRect::Subscribe() {
  if (subscribedH_.Get() != horizontalScrollbar.Get()) {
    if (subscribedH_) subscribedH_->onValueChanged.RemoveListener(tokenH_);
    subscribedH_ = horizontalScrollbar;
    if (subscribedH_)
      tokenH_ = subscribedH_->onValueChanged.AddListener(this, [this](float v) {
        // Ignores values that UpdateScrollbars itself writes; otherwise the bar would move the
        // content it is reporting on.
        if (!updatingScrollbars_) SetNormalizedAxis(v, 0);
      });
  }
  if (subscribedV_.Get() != verticalScrollbar.Get()) {
    if (subscribedV_) subscribedV_->onValueChanged.RemoveListener(tokenV_);
    subscribedV_ = verticalScrollbar;
    if (subscribedV_)
      tokenV_ = subscribedV_->onValueChanged.AddListener(this, [this](float v) {
        if (!updatingScrollbars_) SetNormalizedAxis(v, 1);
      });
  }
}

void ScrollRect::OnEnable() { Subscribe(); }

void ScrollRect::OnDisable() {
  if (subscribedH_) subscribedH_->onValueChanged.RemoveListener(tokenH_);
  if (subscribedV_) subscribedV_->onValueChanged.RemoveListener(tokenV_);
  // Clearing these makes the next Subscribe see a difference and add the listeners again.
  subscribedH_ = nullptr;
  subscribedV_ = nullptr;
  dragging_ = false;
  velocity = {0, 0};
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = View();
  if (!view) return;
  viewBounds_ = view->rect();
  if (!content) {
    contentBounds_ = {};
    return;
  }
  glm::vec3 corners[4];
  content->GetWorldCorners(corners);
  const glm::mat4 toView = view->worldToLocalMatrix();
  glm::vec2 mn{std::numeric_limits<float>::max()}, mx{-std::numeric_limits<float>::max()};
  // The box around all four corners also covers content that is rotated or scaled relative to the
  // view.
  for (const auto& c : corners) {
    const glm::vec2 p{toView * glm::vec4(c, 1.0f)};
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  // Content smaller than the view behaves as if it filled the view, placed by its pivot.
  glm::vec2 size = mx - mn, center = (mn + mx) * 0.5f;
  const glm::vec2 excess = viewBounds_.size() - size;
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      // Content 60 tall in a view of 100 with pivot 1 has an excess of 40: the centre drops by 20
      // and the height becomes 100, so the top edge stays where it was.
      center[a] -= excess[a] * (content->pivot[a] - 0.5f);
      size[a] = viewBounds_.size()[a];
    }
  contentBounds_ = Rect::MinMax(center - size * 0.5f, center + size * 0.5f);
}

// Returns the shift that would close the gap left if the content moved by delta, or zero on axes
// that are covered or locked. It moves nothing itself.
glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
  glm::vec2 offset{0.0f};
  if (movementType == MovementType::Unrestricted) return offset;
  glm::vec2 mn = contentBounds_.min(), mx = contentBounds_.max();
  const bool axes[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!axes[a]) continue;
    mn[a] += delta[a];
    mx[a] += delta[a];
    // A positive maxOffset is a gap at the right or top, a negative minOffset one at the left or
    // bottom. With a view from 0 to 100 and content from 0 to 300, a delta of 20 gives a minOffset
    // of -20. The small tolerance hides rounding noise.
    const float maxOffset = viewBounds_.max()[a] - mx[a];
    const float minOffset = viewBounds_.min()[a] - mn[a];
    if (a == 0) {
      if (minOffset < -0.001f) offset[a] = minOffset;
      else if (maxOffset > 0.001f) offset[a] = maxOffset;
    } else {
      if (maxOffset > 0.001f) offset[a] = maxOffset;
      else if (minOffset < -0.001f) offset[a] = minOffset;
    }
  }
  return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 p) {
  if (!content) return;
  // A locked axis keeps its present position, whatever the caller asked for.
  if (!horizontal) p.x = content->anchoredPosition.x;
  if (!vertical) p.y = content->anchoredPosition.y;
  if (p != content->anchoredPosition) {
    content->anchoredPosition = p;
    // Later offset calculations in the same frame must see the new place.
    UpdateBounds();
  }
}

// On each axis 0 means the left or bottom edges meet and 1 the right or top edges. With a view
// from 0 to 100 and content from -50 to 250, 200 units are hidden and the result is 0.25.
glm::vec2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  glm::vec2 out{0.0f};
  for (int a = 0; a < 2; ++a) {
    const float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
    // With nothing hidden the division has no meaning, so the answer is just one end or the other.
    if (hidden <= 0.0001f) out[a] = viewBounds_.min()[a] > contentBounds_.min()[a] ? 1.0f : 0.0f;
    else out[a] = (viewBounds_.min()[a] - contentBounds_.min()[a]) / hidden;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  SetNormalizedAxis(p.x, 0);
  SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  if (!content) return;
  UpdateBounds();
  const float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // The inverse of normalizedPosition: with 200 hidden and the view starting at 0, a value of 0.25
  // puts the content's lower edge at -50. The content then moves by the difference from its
  // present edge.
  const float contentMin = viewBounds_.min()[axis] - value * hidden;
  const float now = content->anchoredPosition[axis];
  const float target = now + contentMin - contentBounds_.min()[axis];
  if (std::abs(now - target) > 0.01f) {
    content->anchoredPosition[axis] = target;
    // Stops any glide, which would otherwise carry the content away from the requested place.
    velocity[axis] = 0;
    UpdateBounds();
  }
}

void ScrollRect::UpdateScrollbars() {
  updatingScrollbars_ = true;
  const glm::vec2 n = normalizedPosition();
  // Relies on normalizedPosition having just refreshed the bounds.
  const glm::vec2 offset = CalculateOffset({0, 0});
  Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
  for (int a = 0; a < 2; ++a)
    if (Scrollbar* s = bars[a]) {
      const float cs = contentBounds_.size()[a];
      // The handle is the visible share of the content: a view of 100 over 400 gives 0.25. Pulled
      // 20 past an edge it shrinks to 0.2.
      s->SetSize(cs > 0 ? std::clamp((viewBounds_.size()[a] - std::abs(offset[a])) / cs, 0.0f, 1.0f) : 1.0f);
      s->SetValue(n[a]);
    }
  updatingScrollbars_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  // Picks up a scrollbar assigned since the last frame.
  Subscribe();
  UpdateBounds();
  const float dt = scene().time().deltaTime;
  const glm::vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (offset != glm::vec2(0.0f) || velocity != glm::vec2(0.0f)) && dt > 0) {
    glm::vec2 position = content->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      // An axis outside its bounds springs back even without inertia; the other axis may keep
      // gliding meanwhile.
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity[a];
        position[a] = SmoothDamp(content->anchoredPosition[a], content->anchoredPosition[a] + offset[a], speed,
                                 elasticity, dt);
        // Drops slow remainders, so the velocity reaches zero instead of fading endlessly.
        if (std::abs(speed) < 1) speed = 0;
        velocity[a] = speed;
      } else if (inertia) {
        // The rate is the fraction of velocity left after one second, whatever the frame rate: at
        // 0.25, half a second takes 100 down to 50.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[a]) < 1) velocity[a] = 0;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    const glm::vec2 newVelocity = (content->anchoredPosition - prevPosition_) / dt;
    // Follows the pointer's speed smoothly, a fifth of the way per frame at 0.02 seconds, so one
    // uneven frame does not decide the glide after release. It must run before prevPosition_ is
    // overwritten below.
    velocity += (newVelocity - velocity) * std::min(1.0f, dt * 10);
  }
  // Listeners and scrollbars hear nothing while content and view stay still; hasPrev_ forces the
  // first report.
  if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      content->anchoredPosition != prevPosition_) {
    UpdateScrollbars();
    onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = content->anchoredPosition;
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    hasPrev_ = true;
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  // Pressing stops a gliding content at once, before any drag begins.
  if (e.button == PointerButton::Left) velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  // From the press, not from where the drag threshold was passed: the content stays under the finger.
  pointerStart_ = View()->ScreenToLocal(e.pressPosition);
  contentStart_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  UpdateBounds();
  const glm::vec2 cursor = View()->ScreenToLocal(e.position);
  // Measured from the start of the drag rather than the last event, so clamping and rounding do
  // not build up.
  glm::vec2 position = contentStart_ + (cursor - pointerStart_);
  const glm::vec2 offset = CalculateOffset(position - content->anchoredPosition);
  // Puts the content back on its edge. Elastic movement then lets it out again by the damped
  // amount: 100 too far in a view of 100 ends about 35.5 past the edge.
  position += offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  glm::vec2 delta = e.scrollDelta;
  // A positive wheel step lowers the content and so reveals what is above.
  delta.y *= -1;
  if (vertical && !horizontal) {
    // With one free axis, the stronger wheel direction drives it, so a sideways wheel also scrolls
    // a vertical list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  glm::vec2 position = content->anchoredPosition + delta * scrollSensitivity * kWheelStep;
  // Elastic content may overshoot here; the spring in LateUpdate brings it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition);
  SetContentPosition(position);
}

}  // namespace mimbelu
