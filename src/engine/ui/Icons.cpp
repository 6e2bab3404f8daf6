#include "engine/ui/Icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

namespace {
using Shape = std::function<bool(float x, float y)>;  // x, y in -1..1, y up

float Cross2(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

bool InPolygon(const std::vector<std::pair<float, float>>& p, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].second > y) != (p[j].second > y) &&
        x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
      in = !in;
  return in;
}

bool RoundedBox(float x, float y, float hx, float hy, float r) {
  const float qx = std::abs(x) - (hx - r), qy = std::abs(y) - (hy - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) <= r;
}

bool Segment(float x, float y, float ax, float ay, float bx, float by, float w) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  const float px = ax + dx * t - x, py = ay + dy * t - y;
  return px * px + py * py <= w * w;
}

const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = [] {
    std::map<std::string, Shape> m;
    m["circle"] = [](float x, float y) { return x * x + y * y <= 0.9f * 0.9f; };
    m["ring"] = [](float x, float y) {
      const float d = x * x + y * y;
      return d <= 0.9f * 0.9f && d >= 0.62f * 0.62f;
    };
    m["rounded"] = [](float x, float y) { return RoundedBox(x, y, 1.0f, 1.0f, 0.5f); };
    m["star"] = [](float x, float y) {
      std::vector<std::pair<float, float>> p;
      for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f / 2 + i * 3.14159265f / 5;
        const float r = i % 2 ? 0.4f : 0.95f;
        p.emplace_back(std::cos(a) * r, std::sin(a) * r - 0.05f);
      }
      return InPolygon(p, x, y);
    };
    m["heart"] = [](float x, float y) {
      const float X = x * 1.15f, Y = y * 1.15f + 0.15f;
      const float a = X * X + Y * Y - 0.6f;
      return a * a * a - X * X * Y * Y * Y <= 0;
    };
    m["padlock"] = [](float x, float y) {
      if (RoundedBox(x, y + 0.35f, 0.7f, 0.52f, 0.12f)) return !(x * x + (y + 0.3f) * (y + 0.3f) < 0.02f);
      const float d = std::sqrt(x * x + (y - 0.2f) * (y - 0.2f));
      return y > 0.15f && d <= 0.55f && d >= 0.36f;
    };
    m["cross"] = [](float x, float y) {
      return Segment(x, y, -0.7f, -0.7f, 0.7f, 0.7f, 0.18f) || Segment(x, y, -0.7f, 0.7f, 0.7f, -0.7f, 0.18f);
    };
    m["check"] = [](float x, float y) {
      return Segment(x, y, -0.7f, 0.0f, -0.2f, -0.55f, 0.17f) || Segment(x, y, -0.2f, -0.55f, 0.75f, 0.6f, 0.17f);
    };
    m["triangle"] = [](float x, float y) {
      return Cross2(1.7f, 0, x + 0.85f, y + 0.75f) >= 0 && Cross2(-0.85f, 1.5f, x - 0.85f, y + 0.75f) >= 0 &&
             Cross2(-0.85f, -1.5f, x, y - 0.75f) >= 0;
    };
    m["arrow"] = [](float x, float y) {
      return InPolygon({{-0.8f, 0.22f}, {0.1f, 0.22f}, {0.1f, 0.6f}, {0.85f, 0.0f}, {0.1f, -0.6f}, {0.1f, -0.22f}, {-0.8f, -0.22f}}, x, y);
    };
    return m;
  }();
  return shapes;
}

const bool kIconGenerator = [] {
  Resources::RegisterGenerator("procedural/icon", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    const std::string shape = a.String("shape", "circle");
    if (!IsIconShape(shape)) Log::Error("procedural/icon: unknown shape \"" + shape + "\"");
    auto t = MakeIcon(shape, std::clamp(a.Int("size", 64), 4, 512));
    t->path = a.path;
    return t;
  });
  return true;
}();
}  // namespace

bool IsIconShape(const std::string& shape) { return Shapes().count(shape) > 0; }

std::shared_ptr<Texture> MakeIcon(const std::string& shape, int size) {
  auto tex = std::make_shared<Texture>(size, size);
  tex->repeat = false;
  auto it = Shapes().find(shape);
  const Shape fn = it != Shapes().end() ? it->second : Shape([](float, float) { return true; });
  constexpr int kSamples = 4;  // per axis, for smooth edges
  auto& px = tex->pixels();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const float fx = ((x + (sx + 0.5f) / kSamples) / size) * 2 - 1;
          const float fy = ((y + (sy + 0.5f) / kSamples) / size) * 2 - 1;  // rows are bottom-up: y up
          hits += fn(fx, fy);
        }
      const size_t i = (static_cast<size_t>(y) * size + x) * 4;
      px[i] = px[i + 1] = px[i + 2] = 255;
      px[i + 3] = static_cast<uint8_t>(hits * 255 / (kSamples * kSamples));
    }
  tex->Apply();
  return tex;
}

}  // namespace mimbelu
