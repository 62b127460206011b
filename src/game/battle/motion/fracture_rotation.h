#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "game/battle/house/breakable_part.h"

namespace crankels {

// Breaks an object into its pieces: each Rotate turns every piece a little at random, and a piece turned past
// `limitRotation` drops away (listed again at every later Rotate, so it falls faster). Rollback puts every piece
// back. The object counts as destroyable while fewer than `maxFallingPieces` of its pieces fall. Without listed
// pieces, its children are its pieces.
class FractureRotation : public Component, public BreakablePart {
  CRANKELS_COMPONENT(FractureRotation)
 public:
  static constexpr float DROP_DISTANCE = 1000;
  static constexpr float fallSpeed = 50;

  struct Piece {
    Handle<SceneObject> transform;
    glm::vec3 destPos{0.0f};
    glm::vec3 origPos{0.0f};
    BOOST_DESCRIBE_CLASS(Piece, (), (transform), (), ())
  };

  float minMaxVariation = 10;
  float limitRotation = 30;
  float maxFallingPieces = 0.8f;
  std::vector<Piece> pieces;
  // Indices into pieces; a piece may be listed more than once.
  std::vector<int> fallingPieces;

  void Rotate() override;
  bool IsDestroyable() const override;
  void Rollback() override;
  // Fills the pieces from the object's children, in child order.
  void SetUp();

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  bool prepared_ = false;
  BOOST_DESCRIBE_CLASS(FractureRotation, (),
                       (minMaxVariation, limitRotation, maxFallingPieces, pieces, Rotate, Rollback), (), ())
};

}  // namespace crankels
