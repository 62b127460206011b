#pragma once
#include <boost/describe.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace crankels {

class SpriteRenderer;

// Keeps the parts of one character together in depth: Sort (point) gives every renderer its authored sorting
// order minus trunc(z x 1000) of the point, so a character further from the camera draws wholly behind a nearer
// one instead of the two interleaving part by part. Sort () uses the object's own z. The renderers are those
// listed, or, with none listed, every sprite renderer under the object when it first sorts, and their authored
// orders are taken then. With `runOnEnable` it sorts itself one frame after each enable, once a pooled object has
// been placed.
class SpriteSorter : public Component {
  CRANKELS_COMPONENT(SpriteSorter)
 public:
  std::vector<Handle<SpriteRenderer>> renderers;
  bool runOnEnable = false;
  std::vector<int> originalSortingOrder;

  void Sort(const glm::vec3& reference);
  void Sort();

 protected:
  void OnEnable() override;

 private:
  void Setup();
  Routine SortNextFrame();
  bool setUp_ = false;
  BOOST_DESCRIBE_CLASS(SpriteSorter, (), (renderers, runOnEnable), (), ())
};

}  // namespace crankels
