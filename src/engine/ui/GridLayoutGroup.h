#pragma once
// GridLayoutGroup: places the active children of its object in a grid of equal cells.
//
//   {"type": "GridLayoutGroup", "cellSize": [90, 90], "spacing": [8, 8], "constraint": 1,
//    "constraintCount": 3}
// constraint: 0 flexible (as many columns as fit), 1 a fixed column count, 2 a fixed row count.
// Cells fill along startAxis (0 horizontal: rows first) from startCorner (0 upper left,
// 1 upper right, 2 lower left, 3 lower right); the block of cells is aligned in the padded
// rectangle by childAlignment (a TextAnchor number). Children get top-left anchors, the cell
// size and their place. The grid arranges when its object becomes active and again whenever its
// children, their active state or its own settings or size change (checked by the canvas pass
// each frame).
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace mimbelu {

class GridLayoutGroup : public Component {
  MIMBELU_COMPONENT(GridLayoutGroup, Component)

  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  glm::vec4 padding{0.0f};  // left, right, top, bottom
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  int childAlignment = 0;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  // Arranges now.
  void SetLayout();
  // Arranges when something changed since the last arrangement (the canvas pass calls it).
  void SetLayoutIfChanged(glm::vec2 ownSize);
  int arrangeCount() const { return arrangeCount_; }

  void OnEnable() override;

private:
  uint64_t Signature(glm::vec2 ownSize) const;
  void Arrange(glm::vec2 ownSize);
  uint64_t signature_ = 0;
  int arrangeCount_ = 0;
};

}  // namespace mimbelu
