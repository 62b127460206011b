#pragma once
#include <boost/describe.hpp>
#include <string>

#include "engine/content/fields.h"
#include "engine/core/color.h"
#include "engine/scene/component.h"

namespace crankels {

// A picture of the stage in the world: it puts the named sprite ("atlas/drawing/group") on its object's
// SpriteRenderer with a sorting order and a tint. A layer of a drawn scene (`placeAsDrawn`) is moved to where
// its pivot lay in the drawing, so the layers of one drawing rebuild it as drawn around the object's parent; the
// object keeps its own depth. A sprite that is not loaded leaves the renderer as it was, with a warning.
class DrawnSprite : public Component {
  CRANKELS_COMPONENT(DrawnSprite)
 public:
  std::string sprite;
  int sortingOrder = 0;
  Color color = Color::White();
  bool placeAsDrawn = true;

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(DrawnSprite, (), (sprite, sortingOrder, color, placeAsDrawn), (), ())
};

}  // namespace crankels
