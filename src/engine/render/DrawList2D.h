#pragma once
// DrawList2D: what the interface hands to the renderer each frame — textured, coloured
// triangles in screen pixels (origin bottom-left), grouped in commands by texture and clip
// rectangle. The interface fills Overlay2D's lists in its Draw phase (order below the renderer's),
// the renderer draws them over the 3D scene in the same frame; headless, nobody draws and the
// lists are cleared at the end of the frame.
#include <cstdint>
#include <memory>
#include <vector>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Texture.h"

namespace mimbelu {

struct Vertex2D {
  glm::vec2 position;  // pixels
  glm::vec2 uv;
  glm::vec4 color;
};

struct DrawCommand2D {
  std::shared_ptr<Texture> texture;  // null = white
  glm::vec4 clip{0, 0, 0, 0};         // x, y, w, h in pixels; w <= 0 means no clipping
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct DrawList2D {
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand2D> commands;
  int sortOrder = 0;  // lists draw in increasing order

  void Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
  }
  // Appends a quad (corners bottom-left, bottom-right, top-right, top-left).
  void AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
               const std::shared_ptr<Texture>& texture, const glm::vec4& clip);
};

class Overlay2D : public SceneSystem {
public:
  int order() const override { return 100; }
  std::vector<DrawList2D*> lists;  // owned by their producers; valid for this frame
  void EndOfFrame() override { lists.clear(); }
};

inline void DrawList2D::AddQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                                const std::shared_ptr<Texture>& texture, const glm::vec4& clip) {
  if (commands.empty() || commands.back().texture != texture || commands.back().clip != clip)
    commands.push_back({texture, clip, static_cast<uint32_t>(indices.size()), 0});
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  commands.back().indexCount += 6;
}

}  // namespace mimbelu
