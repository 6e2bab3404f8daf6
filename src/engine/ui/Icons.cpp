/*
 * Draws small pictures from arithmetic: a shape is a yes-or-no test on a point in a square from -1
 * to 1, and a pixel's look comes from the sample points inside it. Icons are white with the share
 * of passing samples as alpha; drawings are stacks of coloured layers that Paint blends. Two
 * tables built on first use map names to shapes and drawings. The generators registered at
 * start-up read their arguments and go through MakeIcon, MakeDrawing and MakeRoomPicture; an
 * unknown name is logged there but still yields a texture.
 */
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

// Positive when b lies anticlockwise of a, which tells on which side of an edge a point falls.
float Cross2(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// Even-odd rule: a ray towards +x flips the answer at each edge it crosses. Using > on both ends
// counts a vertex shared by two edges once and skips horizontal edges, which also keeps the
// division from meeting a zero height. An empty list gives false, since the loop never runs.
bool InPolygon(const std::vector<std::pair<float, float>>& p, float x, float y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].second > y) != (p[j].second > y) &&
        x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
      in = !in;
  return in;
}

// Takes the signed distance to a box shrunk by r and accepts points up to r away, which rounds the
// corners. hx and hy are half sizes that include the rounding, so r must not exceed either. With
// hx = hy = 1 and r = 0.5, the point (1, 1) is 0.707 from the inner box, so the corner is cut.
bool RoundedBox(float x, float y, float hx, float hy, float r) {
  const float qx = std::abs(x) - (hx - r), qy = std::abs(y) - (hy - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) <= r;
}

bool Segment(float x, float y, float ax, float ay, float bx, float by, float w) {
  const float dx = bx - ax, dy = by - ay;
  // Finds the nearest point on the segment; clamping t to its ends gives round caps of radius w.
  // The two ends must differ, or this divides by zero.
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  const float px = ax + dx * t - x, py = ay + dy * t - y;
  return px * px + py * py <= w * w;
}

const std::map<std::string, Shape>& Shapes() {
  // A function-local static is initialised once, on the first call, so the table is ready even for
  // a lookup made while other statics are still being set up.
  static const std::map<std::string, Shape> shapes = [] {
    std::map<std::string, Shape> m;
    m["circle"] = [](float x, float y) { return x * x + y * y <= 0.9f * 0.9f; };
    m["ring"] = [](float x, float y) {
      // Stays squared and is compared with squared radii, which saves a root per sample.
      const float d = x * x + y * y;
      return d <= 0.9f * 0.9f && d >= 0.62f * 0.62f;
    };
    m["rounded"] = [](float x, float y) { return RoundedBox(x, y, 1.0f, 1.0f, 0.5f); };
    m["star"] = [](float x, float y) {
      // Ten corners, 36 degrees apart from straight up, alternate between radius 0.95 and 0.4.
      // Corner 0 is the top tip, at (0, 0.95) before the shift down by 0.05. The list is rebuilt
      // for every sample.
      std::vector<std::pair<float, float>> p;
      for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f / 2 + i * 3.14159265f / 5;
        const float r = i % 2 ? 0.4f : 0.95f;
        p.emplace_back(std::cos(a) * r, std::sin(a) * r - 0.05f);
      }
      return InPolygon(p, x, y);
    };
    m["heart"] = [](float x, float y) {
      // The scale of 1.15 shrinks the heart and the added 0.15 moves it down. Y cubed keeps its
      // sign in the test below, so the curve swells into two lobes where Y is positive and narrows
      // to a point where it is negative.
      const float X = x * 1.15f, Y = y * 1.15f + 0.15f;
      const float a = X * X + Y * Y - 0.6f;
      return a * a * a - X * X * Y * Y * Y <= 0;
    };
    m["padlock"] = [](float x, float y) {
      // The keyhole, a disc of radius about 0.14, is cut from the body alone. The body reaches up
      // to y = 0.17 and the shackle starts at 0.15, so the two overlap and leave no gap.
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
      // Inside means left of all three edges, walked anticlockwise from the lower left corner; an
      // edge given the other way round would reject the inside. For the centre, the first edge
      // gives 1.7 * 0.75 = 1.275, which passes.
      return Cross2(1.7f, 0, x + 0.85f, y + 0.75f) >= 0 && Cross2(-0.85f, 1.5f, x - 0.85f, y + 0.75f) >= 0 &&
             Cross2(-0.85f, -1.5f, x, y - 0.75f) >= 0;
    };
    m["arrow"] = [](float x, float y) {
      return InPolygon({{-0.8f, 0.22f}, {0.1f, 0.22f}, {0.1f, 0.6f}, {0.85f, 0.0f}, {0.1f, -0.6f}, {0.1f, -0.22f}, {-0.8f, -0.22f}}, x, y);
    };
    // Copies the function stored just above, so it must come after padlock is set: reading a
    // missing key would store an empty function, which throws when called.
    m["lock"] = m["padlock"];
    m["crossout"] = [](float x, float y) {
      const float d = x * x + y * y;
      // The bar with its caps would reach radius 0.96, past the ring's 0.92, so it is limited to a
      // squared distance of 0.8, about radius 0.89, where it ends within the ring.
      return (d <= 0.92f * 0.92f && d >= 0.72f * 0.72f) || (d <= 0.8f && Segment(x, y, -0.6f, -0.6f, 0.6f, 0.6f, 0.11f));
    };
    m["house"] = [](float x, float y) {
      const bool roof = InPolygon({{-0.95f, 0.05f}, {0.0f, 0.85f}, {0.95f, 0.05f}, {0.75f, 0.05f}, {0.75f, -0.05f},
                                   {-0.75f, -0.05f}, {-0.75f, 0.05f}}, x, y);
      const bool body = x >= -0.62f && x <= 0.62f && y >= -0.85f && y <= 0.1f;
      // Starts a little below the body, at -0.86 against -0.85, so cutting it out leaves no sliver
      // at the foot.
      const bool door = x >= -0.17f && x <= 0.17f && y >= -0.86f && y <= -0.3f;
      const bool chimney = x >= 0.38f && x <= 0.58f && y >= 0.3f && y <= 0.75f;
      return (roof || body || chimney) && !door;
    };
    m["gear"] = [](float x, float y) {
      const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
      // The cosine runs through eight periods per turn, giving eight teeth of radius 0.92. The
      // threshold of 0.35 gives a tooth about 39% of its period, so the gaps are wider.
      const float tooth = std::cos(a * 8) > 0.35f ? 0.92f : 0.72f;
      return r <= tooth && r >= 0.3f;
    };
    m["chart"] = [](float x, float y) {
      const bool base = y >= -0.85f && y <= -0.72f && x >= -0.9f && x <= 0.9f;
      const bool b1 = x >= -0.72f && x <= -0.32f && y >= -0.72f && y <= -0.15f;
      const bool b2 = x >= -0.2f && x <= 0.2f && y >= -0.72f && y <= 0.3f;
      const bool b3 = x >= 0.32f && x <= 0.72f && y >= -0.72f && y <= 0.8f;
      return base || b1 || b2 || b3;
    };
    m["play"] = [](float x, float y) { return InPolygon({{-0.55f, -0.8f}, {0.8f, 0.0f}, {-0.55f, 0.8f}}, x, y); };
    m["film"] = [](float x, float y) {
      if (!RoundedBox(x, y, 0.95f, 0.7f, 0.12f)) return false;
      // The first half of every 0.32 is a hole. Adding 2 keeps the argument of fmod positive; a
      // negative x would give a negative remainder, always below 0.16, and cut one long strip on
      // the left.
      const bool rowHole = std::abs(y) >= 0.45f && std::abs(y) <= 0.6f && std::fmod(x + 2.0f, 0.32f) < 0.16f;
      const bool play = InPolygon({{-0.25f, -0.3f}, {0.35f, 0.0f}, {-0.25f, 0.3f}}, x, y);
      return !rowHole && !play;
    };
    m["wrench"] = [](float x, float y) {
      const float hx = x - 0.45f, hy = y - 0.45f;
      const float d = std::sqrt(hx * hx + hy * hy);
      // The slot for the jaw is taken from the head alone; the handle is joined afterwards and
      // isn't cut by it.
      const bool head = d <= 0.42f && !(Segment(x, y, 0.45f, 0.45f, 0.95f, 0.95f, 0.16f));
      const bool handle = Segment(x, y, -0.7f, -0.7f, 0.35f, 0.35f, 0.15f);
      return head || handle;
    };
    m["bottle"] = [](float x, float y) {
      const bool teat = (x * x) / 0.04f + ((y - 0.72f) * (y - 0.72f)) / 0.045f <= 1 && y >= 0.55f;
      const bool collar = RoundedBox(x, y - 0.45f, 0.42f, 0.1f, 0.04f);
      const bool body = RoundedBox(x, y + 0.3f, 0.38f, 0.62f, 0.18f);
      const bool mark = std::abs(x + 0.1f) <= 0.16f &&
                        (std::abs(y + 0.05f) <= 0.035f || std::abs(y + 0.3f) <= 0.035f || std::abs(y + 0.55f) <= 0.035f);
      return teat || collar || (body && !mark);
    };
    m["drop"] = [](float x, float y) {
      const float cy = y + 0.3f;
      if (x * x + cy * cy <= 0.55f * 0.55f) return true;
      // The point: a triangle whose sides touch the circle.
      return y >= -0.3f && y <= 0.9f && std::abs(x) <= 0.55f * (0.9f - y) / 1.2f * 1.15f && y > -0.05f;
    };
    m["heartcross"] = [](float x, float y) {
      const float X = x * 1.15f, Y = y * 1.15f + 0.15f;
      const float a = X * X + Y * Y - 0.6f;
      const bool heart = a * a * a - X * X * Y * Y * Y <= 0;
      const bool plus = (std::abs(x) <= 0.11f && std::abs(y - 0.02f) <= 0.36f) || (std::abs(y - 0.02f) <= 0.11f && std::abs(x) <= 0.36f);
      return heart && !plus;
    };
    // Faces: a disc with the eyes and mouth cut out, saddest first.
    const auto face = [](int mood) {
      // The returned test holds its own copy of mood, so it stays valid after this call. Each
      // feature a point falls in returns false, leaving a hole in the disc.
      return [mood](float x, float y) {
        if (x * x + y * y > 0.92f * 0.92f) return false;
        const auto eye = [&](float ex) {
          const float dx = x - ex, dy = y - 0.25f;
          return dx * dx / 0.012f + dy * dy / 0.03f <= 1;
        };
        if (mood == 0) {  // crying: brows raised in the middle, squeezed eyes and a tear under each
          if (Segment(x, y, -0.55f, 0.42f, -0.18f, 0.52f, 0.045f) || Segment(x, y, 0.18f, 0.52f, 0.55f, 0.42f, 0.045f))
            return false;
          if (Segment(x, y, -0.45f, 0.22f, -0.18f, 0.22f, 0.05f) || Segment(x, y, 0.18f, 0.22f, 0.45f, 0.22f, 0.05f))
            return false;
          for (const float tx : {-0.33f, 0.33f}) {
            const float dx = x - tx, dy = y + 0.02f;
            // A tear is an ellipse with a triangle on top, whose half-width shrinks from 0.075 to
            // nothing 0.16 higher up.
            if (dx * dx / 0.006f + dy * dy / 0.02f <= 1 || (dy > 0 && dy < 0.16f && std::abs(dx) < 0.075f * (1 - dy / 0.16f)))
              return false;
          }
        } else if (eye(-0.3f) || eye(0.3f)) {
          return false;
        }
        const float r = std::sqrt(x * x + (y + 0.05f) * (y + 0.05f));
        switch (mood) {
          case 0: {  // wide frown, open
            const float my = y + 0.62f;
            return !(x * x / 0.16f + my * my / 0.03f <= 1 && y > -0.62f);
          }
          case 1: {  // frown
            // The frown is the top of a circle centred low, at y = -0.85, so its ends turn down.
            // The smile is the bottom of the circle r measures, centred at y = -0.05, so its ends
            // turn up.
            const float fr = std::sqrt(x * x + (y + 0.85f) * (y + 0.85f));
            return !(fr >= 0.42f && fr <= 0.52f && y > -0.5f && std::abs(x) < 0.4f);
          }
          case 2:  // smile
            return !(r >= 0.42f && r <= 0.52f && y < -0.15f && std::abs(x) < 0.45f);
          default:  // laughing: an open D mouth
            return !(r <= 0.55f && y < -0.12f);
        }
      };
    };
    m["face_cry"] = face(0);
    m["face_sad"] = face(1);
    m["face_smile"] = face(2);
    m["face_laugh"] = face(3);
    return m;
  }();
  return shapes;
}

// ---- coloured drawings: layers of shapes, painted back to front ----
struct Layer {
  Shape shape;
  // An alpha below 1 lets the layers painted earlier show through.
  Color color;
};
using Drawing = std::vector<Layer>;

// 0x3F8EDB becomes 63, 142 and 219, each over 255. Alpha is fixed at 1, so a see-through layer has
// to be given a Color directly.
Color Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}

bool Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1;
}

// Every drawing of a garment or dummy also comes crossed out, for the actions that take it off.
void AddCrossOut(Drawing& d) {
  // Goes on top of the layers already in d, so it has to be added once the drawing is complete.
  d.push_back({[](float x, float y) {
                 const float r = x * x + y * y;
                 return (r <= 0.95f * 0.95f && r >= 0.8f * 0.8f) || (r <= 0.85f && Segment(x, y, -0.62f, 0.62f, 0.62f, -0.62f, 0.1f));
               },
               Hex(0xE53935)});
}

Drawing Shirt() {
  const auto body = [](float x, float y) {
    return InPolygon({{-0.35f, 0.7f}, {-0.85f, 0.4f}, {-0.65f, 0.05f}, {-0.45f, 0.15f}, {-0.45f, -0.75f}, {0.45f, -0.75f},
                      {0.45f, 0.15f}, {0.65f, 0.05f}, {0.85f, 0.4f}, {0.35f, 0.7f}, {0.15f, 0.55f}, {-0.15f, 0.55f}},
                     x, y);
  };
  // The stripes test body again so that they stop at its outline. They repeat every 0.36 with the
  // first 0.12 white, and the added 2 keeps fmod's argument positive.
  return {{body, Hex(0x3F8EDB)},
          {[body](float x, float y) { return body(x, y) && std::fmod(y + 2.0f, 0.36f) < 0.12f; }, Hex(0xFFFFFF)}};
}

// Pyjamas: a soft blue top with white dots over matching trousers, and a moon.
Drawing Pyjamas() {
  const auto top = [](float x, float y) {
    return InPolygon({{-0.3f, 0.8f}, {-0.8f, 0.5f}, {-0.62f, 0.18f}, {-0.42f, 0.28f}, {-0.42f, -0.2f}, {0.42f, -0.2f},
                      {0.42f, 0.28f}, {0.62f, 0.18f}, {0.8f, 0.5f}, {0.3f, 0.8f}, {0.12f, 0.66f}, {-0.12f, 0.66f}},
                     x, y);
  };
  const auto legs = [](float x, float y) {
    return InPolygon({{-0.4f, -0.1f}, {0.4f, -0.1f}, {0.45f, -0.92f}, {0.08f, -0.92f}, {0.0f, -0.45f}, {-0.08f, -0.92f},
                      {-0.45f, -0.92f}},
                     x, y);
  };
  const auto dots = [](float x, float y) {
    // Wraps the point into squares 0.3 wide and moves zero to the middle of each, so one small
    // disc test draws the whole grid of dots.
    const float fx = std::fmod(x + 2.05f, 0.3f) - 0.15f, fy = std::fmod(y + 2.05f, 0.3f) - 0.15f;
    return fx * fx + fy * fy <= 0.045f * 0.045f;
  };
  // The top covers the upper end of the trousers, and the dots are limited to the top. The moon is
  // a disc minus a second one shifted up and right, which leaves a crescent.
  return {{legs, Hex(0x7FA7E0)},
          {top, Hex(0x9CC2F2)},
          {[top, dots](float x, float y) { return top(x, y) && dots(x, y); }, Hex(0xFFFFFF)},
          {[](float x, float y) { return Ellipse(x, y, 0.0f, 0.3f, 0.2f, 0.2f) && !Ellipse(x, y, 0.09f, 0.36f, 0.17f, 0.17f); },
           Hex(0xFFE082)}};
}

Drawing Trousers() {
  const auto legs = [](float x, float y) {
    return InPolygon({{-0.55f, 0.75f}, {0.55f, 0.75f}, {0.62f, -0.85f}, {0.12f, -0.85f}, {0.0f, 0.2f}, {-0.12f, -0.85f},
                      {-0.62f, -0.85f}},
                     x, y);
  };
  return {{legs, Hex(0x2F5F9E)},
          {[](float x, float y) { return y >= 0.58f && y <= 0.75f && std::abs(x) <= 0.56f; }, Hex(0x1F3F6E)},
          {[](float x, float y) { return Segment(x, y, 0.0f, 0.58f, 0.0f, 0.25f, 0.025f); }, Hex(0xE0B040)}};
}

Drawing Shoes() {
  const auto shoe = [](float ox) {
    return [ox](float x, float y) {
      // Moves the point instead of the shape; x is a by-value parameter, so the caller's copy is
      // untouched. One test serves both shoes, which therefore face the same way.
      x -= ox;
      return Ellipse(x, y, 0.05f, -0.35f, 0.42f, 0.28f) || RoundedBox(x + 0.12f, y + 0.05f, 0.22f, 0.3f, 0.12f);
    };
  };
  const Shape left = shoe(-0.42f), right = shoe(0.42f);
  return {{left, Hex(0xD8434A)},
          {right, Hex(0xD8434A)},
          {[](float x, float y) { return std::abs(y + 0.6f) <= 0.06f && (std::abs(x + 0.37f) <= 0.42f || std::abs(x - 0.47f) <= 0.42f); },
           Hex(0xFFFFFF)}};
}

Drawing Dummy() {
  return {{[](float x, float y) { return Ellipse(x, y, 0, -0.05f, 0.35f, 0.42f) && y < -0.1f; }, Hex(0xF3D9B1)},  // teat
          {[](float x, float y) {
             // The holes at x = -0.5 and 0.5 lie outside the teat, which reaches only 0.35 to each
             // side, so they stay transparent.
             return Ellipse(x, y, 0, 0.1f, 0.85f, 0.42f) && !Ellipse(x, y, -0.5f, 0.1f, 0.1f, 0.1f) &&
                    !Ellipse(x, y, 0.5f, 0.1f, 0.1f, 0.1f);
           },
           Hex(0x7EC8E3)},  // shield
          {[](float x, float y) {
             const float d = std::sqrt(x * x + (y - 0.45f) * (y - 0.45f));
             return d <= 0.42f && d >= 0.28f && y > 0.2f;
           },
           Hex(0xF48FB1)},  // ring handle
          {[](float x, float y) { return Ellipse(x, y, 0, 0.1f, 0.2f, 0.2f); }, Hex(0xF48FB1)}};
}

Drawing Lips() {
  return {{[](float x, float y) { return Ellipse(x, y, 0, 0.1f, 0.8f, 0.42f); }, Hex(0xE2566E)},
          {[](float x, float y) { return Ellipse(x, y, 0, 0.1f, 0.55f, 0.1f); }, Hex(0x8E1F35)}};
}

const std::map<std::string, std::function<Drawing()>>& Drawings() {
  static const std::map<std::string, std::function<Drawing()>> drawings = [] {
    // Holds builder functions instead of finished layers, so each request makes its own Drawing,
    // which the wrappers below can add to freely.
    std::map<std::string, std::function<Drawing()>> m;
    m["shirt"] = Shirt;
    m["trousers"] = Trousers;
    m["pyjamas"] = Pyjamas;
    m["shoes"] = Shoes;
    m["dummy"] = Dummy;
    // Each wrapper needs its own copy of the base function, because this temporary map is gone
    // once the loop ends.
    for (const auto& [name, base] : std::map<std::string, std::function<Drawing()>>{
             {"shirt_off", Shirt}, {"trousers_off", Trousers}, {"shoes_off", Shoes}, {"dummy_off", Dummy}})
      m[name] = [base = base] {
        Drawing d = base();
        AddCrossOut(d);
        return d;
      };
    m["tongue"] = [] {
      Drawing d = Lips();
      d.push_back({[](float x, float y) {
                     return (Ellipse(x, y, 0, -0.3f, 0.34f, 0.45f) && y < 0.1f && y > -0.75f);
                   },
                   Hex(0xF7899B)});
      d.push_back({[](float x, float y) { return Segment(x, y, 0, 0.0f, 0, -0.45f, 0.03f); }, Hex(0xD45A70)});
      return d;
    };
    m["raspberry"] = [] {
      Drawing d = {{[](float x, float y) { return Ellipse(x, y, -0.15f, 0.0f, 0.45f, 0.38f); }, Hex(0xE2566E)},
                   {[](float x, float y) { return Ellipse(x, y, -0.05f, 0.0f, 0.14f, 0.1f); }, Hex(0x8E1F35)}};
      for (int i = 0; i < 3; ++i) {  // the blow: three drops flying off
        // The drops sit at y = 0.35, 0 and -0.35, and the middle one is pushed out from x = 0.5 to
        // 0.68.
        const float cy = 0.35f - i * 0.35f, cx = 0.5f + (i == 1 ? 0.18f : 0.0f);
        d.push_back({[cx, cy](float x, float y) { return Ellipse(x, y, cx, cy, 0.1f, 0.1f); }, Hex(0x6EC6F0)});
      }
      return d;
    };
    m["lamp"] = [] {
      return Drawing{
          {[](float x, float y) { return Ellipse(x, y, 0, 0.25f, 0.85f, 0.75f); }, Color(1.0f, 0.92f, 0.55f, 0.45f)},  // glow
          {[](float x, float y) { return InPolygon({{-0.55f, -0.05f}, {0.55f, -0.05f}, {0.32f, 0.6f}, {-0.32f, 0.6f}}, x, y); },
           Hex(0xFFC94A)},
          {[](float x, float y) { return std::abs(x) <= 0.06f && y <= -0.05f && y >= -0.7f; }, Hex(0x8D6E63)},
          {[](float x, float y) { return Ellipse(x, y, 0, -0.75f, 0.42f, 0.12f); }, Hex(0x6D4C41)}};
    };
    m["turn"] = [] {
      return Drawing{{[](float x, float y) {
                        const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
                        // The ring leaves out the angles from 0.2 to 1.3 radians, about 11 to 74
                        // degrees, and the arrowhead sits in that gap.
                        const bool arc = r >= 0.5f && r <= 0.75f && !(a > 0.2f && a < 1.3f);
                        const bool head = InPolygon({{0.35f, 0.3f}, {0.95f, 0.3f}, {0.65f, 0.75f}}, x, y);
                        return arc || head;
                      },
                      Hex(0x26A69A)}};
    };
    m["hand"] = [] {
      return Drawing{{[](float x, float y) {
                        if (RoundedBox(x, y + 0.3f, 0.42f, 0.45f, 0.2f)) return true;
                        // Fingers stand at x = -0.3, -0.1, 0.1 and 0.3. The distance of i from 1.5
                        // shortens the outer ones: the middle two end at y = 0.64, the others at
                        // 0.52.
                        for (int i = 0; i < 4; ++i)
                          if (Segment(x, y, -0.3f + i * 0.2f, 0.0f, -0.3f + i * 0.2f, 0.7f - std::abs(i - 1.5f) * 0.12f, 0.09f)) return true;
                        return Segment(x, y, -0.4f, -0.2f, -0.75f, 0.2f, 0.1f);
                      },
                      Hex(0xF5C6A5)}};
    };
    m["feather"] = [] {
      return Drawing{{[](float x, float y) {
                        const float u = (x + y) * 0.7071f, v = (y - x) * 0.7071f;
                        return Ellipse(u, v, 0, 0.1f, 0.28f, 0.8f);
                      },
                      Hex(0xB39DDB)},
                     {[](float x, float y) { return Segment(x, y, -0.75f, -0.75f, 0.5f, 0.5f, 0.03f); }, Hex(0x5E35B1)}};
    };
    return m;
  }();
  return drawings;
}

// A room seen from inside: wall, floor, a window and a rug, in the room's own colour.
Drawing RoomPicture(const Color& wall) {
  // Three quarters of the wall colour plus a reddish quarter. The alphas add up as well, 0.75 +
  // 0.25 = 1, so an opaque wall gives an opaque rug.
  const Color floor = Hex(0xC9A27A), rug = wall * 0.75f + Color(0.25f, 0.1f, 0.1f, 0.25f);
  // The first layer passes everywhere, so an opaque wall leaves no transparent pixel. The white
  // strip from -0.34 to -0.28 comes after the floor because it covers the join at -0.3.
  return {{[](float, float) { return true; }, wall},
          {[](float, float y) { return y < -0.3f; }, floor},
          {[](float, float y) { return y < -0.28f && y > -0.34f; }, Hex(0xFFFFFF)},
          {[](float x, float y) { return RoundedBox(x - 0.35f, y - 0.28f, 0.3f, 0.32f, 0.04f); }, Hex(0xFFFFFF)},
          {[](float x, float y) { return RoundedBox(x - 0.35f, y - 0.28f, 0.25f, 0.27f, 0.02f); }, Hex(0x9ED8F5)},
          {[](float x, float y) { return std::abs(x - 0.35f) < 0.02f && std::abs(y - 0.28f) < 0.27f; }, Hex(0xFFFFFF)},
          {[](float x, float y) { return Ellipse(x, y, -0.1f, -0.65f, 0.55f, 0.18f); }, rug}};
}

std::shared_ptr<Texture> Paint(const Drawing& layers, int width, int height) {
  auto tex = std::make_shared<Texture>(width, height);
  tex->repeat = false;
  // Large pictures need fewer samples per pixel for the same smooth edge.
  const int kSamples = width * height > 128 * 128 ? 2 : 3;
  auto& px = tex->pixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Averaging premultiplied colours means an empty sample adds no colour of its own. Half
      // opaque red and half empty gives red 0.5 and alpha 0.5, which divides back to full red, so
      // edges don't darken.
      Color acc{0.0f};  // premultiplied
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Takes the centre of each sub-square: for x = 0, width 4 and 2 samples, 0.25 / 4 * 2 -
          // 1 = -0.875.
          const float fx = ((x + (sx + 0.5f) / kSamples) / width) * 2 - 1;
          const float fy = ((y + (sy + 0.5f) / kSamples) / height) * 2 - 1;
          Color c{0.0f};
          for (const Layer& l : layers)
            if (l.shape(fx, fy)) {
              const float a = l.color.a;
              // Lays this layer over the result so far, which keeps the share 1 - a: under a layer
              // of alpha 0.45, 55% remains. The order of the layers therefore matters.
              c = glm::vec4(glm::vec3(l.color) * a, a) + c * (1 - a);
            }
          acc += c;
        }
      acc /= static_cast<float>(kSamples * kSamples);
      const size_t i = (static_cast<size_t>(y) * width + x) * 4;
      const float a = acc.a;
      // Divides the alpha back out for storage. A fully clear pixel has no colour to recover and
      // is stored as zero, which avoids dividing by zero.
      for (int k = 0; k < 3; ++k)
        px[i + k] = static_cast<uint8_t>(std::lround(std::clamp(a > 0 ? acc[k] / a : 0.0f, 0.0f, 1.0f) * 255));
      px[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
  tex->Apply();
  return tex;
}

Color ParseTint(const std::string& hex, const Color& fallback) {
  // Only six hex digits with no prefix are accepted; an empty string or any other length gives the
  // fallback. Checking first matters, since stoul throws when it finds no digits and stops quietly
  // at a bad character.
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return fallback;
  return Hex(static_cast<uint32_t>(std::stoul(hex, nullptr, 16)));
}

// Initialising this constant is what registers the generator, so no other code in this namespace
// has to call it.
const bool kDrawingGenerator = [] {
  Resources::RegisterGenerator("procedural/drawing", [](const GeneratorArgs& a) -> std::shared_ptr<Asset> {
    const std::string name = a.String("name", "room");
    // A missing width or height falls back to size, and a missing size to 128. The clamp also
    // bounds the memory a request can take.
    const int w = std::clamp(a.Int("width", a.Int("size", 128)), 4, 1024);
    const int h = std::clamp(a.Int("height", a.Int("size", 128)), 4, 1024);
    if (name != "room" && !IsDrawing(name)) Log::Error("procedural/drawing: unknown drawing \"" + name + "\"");
    // Height and tint count only for the room; a named drawing is square, with the width as its
    // side.
    auto t = name == "room" ? MakeRoomPicture(ParseTint(a.String("tint"), Hex(0xF6E3C8)), w, h) : MakeDrawing(name, w);
    t->path = a.path;
    return t;
  });
  return true;
}();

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
bool IsDrawing(const std::string& name) { return Drawings().count(name) > 0; }

std::shared_ptr<Texture> MakeDrawing(const std::string& name, int size) {
  auto it = Drawings().find(name);
  // An unknown name still gets a texture, a grey rounded square, so the generator can set its path
  // without a null check.
  if (it == Drawings().end()) return Paint({{[](float x, float y) { return RoundedBox(x, y, 0.9f, 0.9f, 0.3f); }, Hex(0xB0BEC5)}}, size, size);
  return Paint(it->second(), size, size);
}

std::shared_ptr<Texture> MakeRoomPicture(const Color& wall, int width, int height) {
  return Paint(RoomPicture(wall), width, height);
}

std::shared_ptr<Texture> MakeIcon(const std::string& shape, int size) {
  auto tex = std::make_shared<Texture>(size, size);
  tex->repeat = false;
  auto it = Shapes().find(shape);
  // An unknown shape passes everywhere, which gives a solid white square.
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
          // The bool adds 0 or 1, so hits ends between 0 and 16.
          hits += fn(fx, fy);
        }
      const size_t i = (static_cast<size_t>(y) * size + x) * 4;
      // Clear pixels are white too, so blending neighbouring pixels at an edge brings in no dark
      // fringe.
      px[i] = px[i + 1] = px[i + 2] = 255;
      // Whole-number division: 8 hits of 16 give 2040 / 16 = 127, and 16 hits give exactly 255.
      px[i + 3] = static_cast<uint8_t>(hits * 255 / (kSamples * kSamples));
    }
  tex->Apply();
  return tex;
}

}  // namespace mimbelu
