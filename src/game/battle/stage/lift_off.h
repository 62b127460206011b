#pragma once
#include <boost/describe.hpp>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// The house leaving at the end of a stage: its turbines splutter for `delay` seconds of game time, then burn
// full and carry the house and its riders upwards, ever faster. It sits on the turbines' object, which the house
// makes under itself; `house` defaults to that object's parent and `riders` to the stage's Crankels.
class LiftOff : public Component {
  CRANKELS_COMPONENT(LiftOff)
 public:
  Handle<SceneObject> house;
  std::vector<Handle<SceneObject>> riders;
  // The flames under the turbines: they flicker, small while the turbines splutter and long once they burn.
  std::vector<Handle<SceneObject>> flames;
  float delay = 1.5f;
  // Units a second, each second.
  float acceleration = 4;
  float flicker = 14;

  float height() const { return height_; }
  bool rising() const { return time_ >= delay; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  std::vector<float> flameScales_;
  float time_ = 0;
  float speed_ = 0;
  float height_ = 0;

  BOOST_DESCRIBE_CLASS(LiftOff, (), (house, riders, flames, delay, acceleration, flicker), (), ())
};

}  // namespace crankels
