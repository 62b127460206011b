#pragma once
#include <array>
#include <glm/glm.hpp>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// An axis-aligned rectangle in canvas units (origin at the bottom left, y up).
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

// Places an interface element inside its parent's rectangle: anchors are fractions of the parent, the pivot a
// fraction of the element, and the offsets in canvas units. The object's transform scale and z rotation turn the
// element about its pivot, so a button can swell without moving its neighbours.
class RectTransform : public Component {
  CRANKELS_COMPONENT(RectTransform)
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // The rectangle before this element's own scale and rotation, in its parent's frame.
  Rect LocalRect() const;
  // Maps a point of that frame to canvas units, with every scale and rotation on the way up.
  glm::mat3 ToCanvas() const;
  // The four corners in canvas units: bottom left, top left, top right, bottom right.
  std::array<glm::vec2, 4> CanvasCorners() const;
  // The bounding box of the corners.
  Rect CanvasRect() const;
  bool Contains(glm::vec2 canvasPoint) const;

  // Sets the size along the anchors' span so that the rectangle has this size.
  void SetSize(glm::vec2 size);
  glm::vec2 size() const { return LocalRect().size(); }
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent.
  void Stretch();

  RectTransform* parentRect() const;

 private:
  BOOST_DESCRIBE_CLASS(RectTransform, (), (anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta), (), ())
};

}  // namespace crankels
