/*
 * Builds the quads that draw a sprite, or a plain rectangle when there is none. Sliced images with
 * a usable sprite take their own path and return early, so the aspect and fill settings do not
 * touch them; everything else ends as one quad whose corners and texture coordinates are adjusted
 * step by step. Aspect fitting runs before filling, so the fill fraction is measured on the fitted
 * rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(Image) {
  r.Field("sprite", &Image::sprite);
  r.Field("imageType", &Image::type);  // "type" names the class in prefabs
  r.Field("preserveAspect", &Image::preserveAspect);
  r.Field("border", &Image::border);
  r.Field("pixelsPerUnit", &Image::pixelsPerUnit);
  r.Field("uvRect", &Image::uvRect);
  r.Field("fillMethod", &Image::fillMethod);
  r.Field("fillOrigin", &Image::fillOrigin);
  r.Field("fillAmount", &Image::fillAmount);
  r.Method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  if (RectTransform* rt = rectTransform()) {
    // A sprite 64 pixels wide with uvRect.z 0.5 and pixelsPerUnit 2 becomes 16 units wide.
    rt->SetSizeWithCurrentAnchors(0, sprite->width() * uvRect.z / pixelsPerUnit);
    rt->SetSizeWithCurrentAnchors(1, sprite->height() * uvRect.w / pixelsPerUnit);
  }
}

void Image::Populate(UIQuads& q, const Rect& rect) {
  glm::vec2 mn = rect.min(), mx = rect.max();
  const glm::vec2 uv0{uvRect.x, uvRect.y};
  const glm::vec2 uv1{uvRect.x + uvRect.z, uvRect.y + uvRect.w};
  if (type == Type::Sliced && sprite && sprite->width() > 0 && sprite->height() > 0) {
    // Nine patches: the borders keep their size (shrunk together when the rectangle is smaller).
    const glm::vec2 tex{static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
    glm::vec2 bMin{border.x, border.y}, bMax{border.z, border.w};
    glm::vec2 lMin = bMin / pixelsPerUnit, lMax = bMax / pixelsPerUnit;
    const glm::vec2 size = mx - mn;
    for (int a = 0; a < 2; ++a) {
      const float sum = lMin[a] + lMax[a];
      // Borders of 30 and 10 in a width of 20 are both halved, to 15 and 5. bMin and bMax stay
      // whole, so the corners are squeezed, not cropped.
      if (sum > size[a] && sum > 0) {
        lMin[a] *= size[a] / sum;
        lMax[a] *= size[a] / sum;
      }
    }
    const float xs[4] = {mn.x, mn.x + lMin.x, mx.x - lMax.x, mx.x};
    const float ys[4] = {mn.y, mn.y + lMin.y, mx.y - lMax.y, mx.y};
    const float us[4] = {uv0.x, uv0.x + bMin.x / tex.x, uv1.x - bMax.x / tex.x, uv1.x};  // border in texture fractions
    const float vs[4] = {uv0.y, uv0.y + bMin.y / tex.y, uv1.y - bMax.y / tex.y, uv1.y};
    // Patches without area, such as those of a zero border, are skipped.
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
          q.Add({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, sprite);
    return;
  }
  if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0) {
    const float spriteAspect = (sprite->width() * uvRect.z) / (sprite->height() * uvRect.w);
    const glm::vec2 size = mx - mn;
    const glm::vec2 c = (mn + mx) * 0.5f;
    glm::vec2 s = size;
    // In a 200 by 100 rectangle a square sprite gets 100 by 100, centred.
    if (size.x / std::max(size.y, 1e-6f) > spriteAspect) s.x = size.y * spriteAspect;
    else s.y = size.x / spriteAspect;
    mn = c - s * 0.5f;
    mx = c + s * 0.5f;
  }
  glm::vec2 u0 = uv0, u1 = uv1;
  if (type == Type::Filled) {
    const float t = std::clamp(fillAmount, 0.0f, 1.0f);
    if (t <= 0) return;
    const int a = fillMethod == FillMethod::Horizontal ? 0 : 1;
    if (fillOrigin == 0) {
      // Position and texture coordinate are cut by the same fraction, so the sprite is cropped
      // rather than squashed.
      mx[a] = mn[a] + (mx[a] - mn[a]) * t;
      u1[a] = u0[a] + (u1[a] - u0[a]) * t;
    } else {
      mn[a] = mx[a] - (mx[a] - mn[a]) * t;
      u0[a] = u1[a] - (u1[a] - u0[a]) * t;
    }
  }
  q.Add(mn, mx, u0, u1, color, sprite);
}

}  // namespace mimbelu
