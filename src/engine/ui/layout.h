#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/label_layout.h"

namespace crankels {

class RectTransform;

// Arranges the active children of its object. Layouts run before touches are handled and before drawing,
// parents before children, so a list built this frame is in place when it is drawn.
class LayoutGroup : public Component {
 public:
  glm::vec4 padding{0.0f};  // left, top, right, bottom
  glm::vec2 spacing{0.0f};
  Alignment childAlignment = Alignment::TopLeft;
  // Grows the object's own rectangle to hold its children, as a scroll view's content needs.
  bool fitContent = false;

  virtual void Apply() = 0;

 protected:
  // The children placed by the last Apply, kept so that laying out every frame allocates nothing.
  std::vector<RectTransform*> children_;

 private:
  BOOST_DESCRIBE_CLASS(LayoutGroup, (), (padding, spacing, childAlignment, fitContent), (), ())
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
BOOST_DESCRIBE_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

// Children in cells of one size, filled row by row (or column by column when the row count is fixed).
class GridLayout : public LayoutGroup {
  CRANKELS_COMPONENT(GridLayout)
 public:
  glm::vec2 cellSize{100.0f};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 1;

  void Apply() override;
  // Columns and rows the current children take.
  glm::ivec2 Cells() const;

 private:
  BOOST_DESCRIBE_CLASS(GridLayout, (LayoutGroup), (cellSize, constraint, constraintCount), (), ())
};

// Children side by side, or one above the other, each at its own size (or stretched across when asked).
class RowLayout : public LayoutGroup {
  CRANKELS_COMPONENT(RowLayout)
 public:
  bool vertical = false;
  bool stretchAcross = false;

  void Apply() override;

 private:
  BOOST_DESCRIBE_CLASS(RowLayout, (LayoutGroup), (vertical, stretchAcross), (), ())
};

}  // namespace crankels
