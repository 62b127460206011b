#pragma once
#include <boost/describe.hpp>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/routine.h"
#include "engine/physics/ray.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"

namespace crankels {

class Material;

// A wall that opens a soft round hole where the characters behind it stand, so the player sees them. Every
// frame, unless its cut-out is still moving, it sweeps a capsule from centre + leftOffset to centre + rightOffset,
// 5 units into the scene, against `targetMask`: characters only left of the wall's centre give `Left`, only right
// `Right`, both `Whole`. Its material ("Cutout", a private copy) then moves its "_CutoutPos", "_CutoutSize" and
// "_FalloffSize" toward that position's entry of `shaderOffsets` at `speed` units a second; with nobody behind
// it any more they move to the `None` entry.
class SeeThroughWall : public Component {
  CRANKELS_COMPONENT(SeeThroughWall)
 public:
  enum class HolePosition : std::int32_t { None = 0, Right = 1, Left = 2, Whole = 3 };
  BOOST_DESCRIBE_NESTED_ENUM(HolePosition, None, Right, Left, Whole)
  struct ShaderOffset {
    glm::vec2 cutoutPosition{0.0f};
    float cutoutSize = 0;
    float falloffSize = 0;
    BOOST_DESCRIBE_CLASS(ShaderOffset, (), (cutoutPosition, cutoutSize, falloffSize), (), ())
  };

  std::vector<ShaderOffset> shaderOffsets;  // indexed by HolePosition
  // The layers of the characters that open a hole.
  std::vector<std::string> targetMask;
  glm::vec3 leftOffset{-1, 0, 0};
  glm::vec3 rightOffset{1, 0, 0};
  float castRadius = 1;
  Handle<SpriteRenderer> rend;
  float speed = 10;
  std::vector<bool> transition;
  glm::vec3 centerPoint{0.0f};
  HolePosition currentHolePosition = HolePosition::None;

  // The sweep's verdict as it stands, without acting on it.
  HolePosition Classify() const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  LayerMask mask_ = 0;
  mutable std::vector<Hit> hits_;  // the sweep's, kept from frame to frame
  Routine MoveCutout(std::shared_ptr<Material> material, std::size_t index);
  BOOST_DESCRIBE_CLASS(SeeThroughWall, (),
                       (shaderOffsets, targetMask, leftOffset, rightOffset, castRadius, rend, speed), (), ())
};

}  // namespace crankels
