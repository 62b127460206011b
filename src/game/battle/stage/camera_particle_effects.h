#pragma once
#include <boost/describe.hpp>
#include <string>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// The full-screen splashes of a stage, on its camera: a sneeze's mucus or a diaper's poison lands on the glass.
// A splash is a group of splat pictures just in front of the camera; when one is asked for, no splash shows and a
// roll of 0 to 99 comes below `displayChance`, the group shows for `displayEffect` seconds of game time: each splat
// pops onto the glass, runs down a little and fades out over the last part. One splash shows at a time.
class CameraParticleEffects : public Component {
  CRANKELS_COMPONENT(CameraParticleEffects)
 public:
  Handle<SceneObject> mucusParticles;
  Handle<SceneObject> diaperParticles;
  float displayEffect = 2.5f;  // seconds
  float displayChance = 100;   // percent
  float popTime = 0.12f;       // seconds a splat takes to land
  float runDown = 0.4f;        // world units a splat runs down over the splash

  // "Mucus" or "Diaper"; another name shows nothing.
  void CreateParticles(std::string type);
  bool showing() const { return showing_; }

 protected:
  void OnFirstFrame() override;

 private:
  Routine Splash(Handle<SceneObject> group);
  bool showing_ = false;
  BOOST_DESCRIBE_CLASS(CameraParticleEffects, (),
                       (mucusParticles, diaperParticles, displayEffect, displayChance, popTime, runDown,
                        CreateParticles),
                       (), ())
};

}  // namespace crankels
