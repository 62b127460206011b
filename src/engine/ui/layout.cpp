/*
 * Positions the children of grid and row layouts inside their parent's rectangle. Apply gathers
 * the active children, works out the space they use, optionally resizes its own rectangle to fit,
 * and then writes each child's anchors, size and position through PlaceTopLeft. Offsets are
 * measured from the parent's top left with y growing downwards, and PlaceTopLeft flips them. The
 * resize has to come before the free space is read, or the alignment would use the old size.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace crankels {
namespace {

// The rectangles of the children a layout places, in order, into `out`.
void ActiveChildren(const SceneObject& object, std::vector<RectTransform*>& out) {
  out.clear();
  for (const auto& child : object.children())
    if (child->activeSelf() && !child->markedForDestroy())
      if (auto* rect = child->GetComponent<RectTransform>()) out.push_back(rect);
}

// Places a child's rectangle with its top-left corner at a point of the parent, measured from the parent's top left.
void PlaceTopLeft(RectTransform& child, glm::vec2 fromTopLeft, glm::vec2 size) {
  child.anchorMin = child.anchorMax = {0.0f, 1.0f};
  child.sizeDelta = size;
  // The position is that of the pivot, so the pivot's share of the size is added. A 100 by 40
  // child with a centred pivot at (10, 20) from the top left gets (60, -40).
  child.anchoredPosition = {fromTopLeft.x + size.x * child.pivot.x, -fromTopLeft.y - size.y * (1.0f - child.pivot.y)};
}

glm::vec2 AlignmentOffset(Alignment align, glm::vec2 free) {
  const int column = static_cast<int>(align) % 3;
  const int row = static_cast<int>(align) / 3;
  // Left and top take none of the free space, the middle half, right and bottom all of it: Right
  // with 80 by 40 free gives (80, 20).
  return {free.x * 0.5f * static_cast<float>(column), free.y * 0.5f * static_cast<float>(row)};
}

}  // namespace

glm::ivec2 GridLayout::Cells() const {
  int count = 0;
  // This filter has to match ActiveChildren, or the cells would not agree with the children that
  // Apply places.
  for (const auto& child : object().children())
    if (child->activeSelf() && !child->markedForDestroy() && child->GetComponent<RectTransform>()) ++count;
  const RectTransform* own = GetComponent<RectTransform>();
  int columns = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = std::max(1, constraintCount);
  } else if (constraint == GridConstraint::FixedRowCount) {
    const int rows = std::max(1, constraintCount);
    // Rounds up, so 7 children in 3 rows take 3 columns.
    columns = std::max(1, (count + rows - 1) / rows);
  } else if (own) {
    const float width = own->LocalRect().size().x - padding.x - padding.z;
    // n columns have n - 1 gaps, so one spacing is added to the width before dividing: 320 with
    // cells of 100 and gaps of 10 gives 330 / 110 = 3.
    columns = std::max(1, static_cast<int>(std::floor((width + spacing.x) / (cellSize.x + spacing.x))));
  }
  const int rows = std::max(1, (count + columns - 1) / columns);
  // Both values are at least 1, which Apply needs because it divides by them. A fixed row count is
  // kept even when there are fewer children.
  return {columns, constraint == GridConstraint::FixedRowCount ? std::max(1, constraintCount) : rows};
}

void GridLayout::Apply() {
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*>& children = children_;
  ActiveChildren(object(), children);
  const glm::ivec2 cells = Cells();
  const glm::vec2 used(cells.x * cellSize.x + std::max(0, cells.x - 1) * spacing.x + padding.x + padding.z,
                       cells.y * cellSize.y + std::max(0, cells.y - 1) * spacing.y + padding.y + padding.w);
  if (fitContent) own->SetSize(used);
  // Clamped at zero, so content larger than the rectangle starts at the top left and runs over the
  // far edges.
  const glm::vec2 offset = AlignmentOffset(childAlignment, glm::max(glm::vec2(0.0f), own->LocalRect().size() - used));
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int index = static_cast<int>(i);
    const bool byColumn = constraint == GridConstraint::FixedRowCount;
    // With three to a line, index 5 lands in column 2, row 1 when filling by rows, and in column
    // 1, row 2 when filling by columns.
    const int column = byColumn ? index / cells.y : index % cells.x;
    const int row = byColumn ? index % cells.y : index / cells.x;
    PlaceTopLeft(
        *children[i],
        offset + glm::vec2(padding.x + column * (cellSize.x + spacing.x), padding.y + row * (cellSize.y + spacing.y)),
        cellSize);
  }
}

void RowLayout::Apply() {
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*>& children = children_;
  ActiveChildren(object(), children);
  const int axis = vertical ? 1 : 0;
  float length = 0, across = 0;
  for (const RectTransform* child : children) {
    const glm::vec2 size = child->sizeDelta;
    length += size[axis];
    across = std::max(across, size[1 - axis]);
  }
  // The count is made signed before subtracting, as an unsigned 0 - 1 would wrap to a huge number
  // of gaps.
  length += std::max<int>(0, static_cast<int>(children.size()) - 1) * spacing[axis];
  const glm::vec2 pad(padding.x + padding.z, padding.y + padding.w);
  glm::vec2 used = vertical ? glm::vec2(across, length) : glm::vec2(length, across);
  used += pad;
  if (fitContent) {
    glm::vec2 size = own->LocalRect().size();
    // Only the length along the row is fitted; the size across stays as it was.
    size[axis] = used[axis];
    own->SetSize(size);
  }
  const glm::vec2 inner = own->LocalRect().size() - pad;
  glm::vec2 free = glm::max(glm::vec2(0.0f), own->LocalRect().size() - used);
  // The mask keeps the alignment to the row's own direction. Across it, each child is aligned
  // separately below.
  glm::vec2 pen = glm::vec2(padding.x, padding.y) +
                  AlignmentOffset(childAlignment, free) * (axis == 0 ? glm::vec2(1, 0) : glm::vec2(0, 1));
  for (RectTransform* child : children) {
    glm::vec2 size = child->sizeDelta;
    if (stretchAcross) size[1 - axis] = inner[1 - axis];
    glm::vec2 at = pen;
    const float slack = inner[1 - axis] - size[1 - axis];
    // A child 40 high in an inner height of 100 has a slack of 60, so middle alignment moves it
    // down by 30. A stretched child has no slack.
    at[1 - axis] += AlignmentOffset(childAlignment, glm::vec2(slack))[1 - axis];
    PlaceTopLeft(*child, at, size);
    pen[axis] += size[axis] + spacing[axis];
  }
}

}  // namespace crankels
