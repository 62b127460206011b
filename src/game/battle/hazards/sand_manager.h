#pragma once
#include <boost/describe.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// A gust of blown sand across the stage: its layers of dust sweep sideways, each at its own speed, fading in and
// out over `duration` seconds of game time, so a pause holds it. Playing again during a gust starts it over.
class SandStorm : public Component {
  CRANKELS_COMPONENT(SandStorm)
 public:
  struct Layer {
    Handle<SceneObject> picture;
    // Units a second along x, and where the layer starts, relative to the storm.
    float speed = 0;
    float startX = 0;
    BOOST_DESCRIBE_CLASS(Layer, (), (picture, speed, startX), (), ())
  };

  std::vector<Layer> layers;
  float duration = 8;
  // Seconds to fade in at the start and out at the end.
  float fade = 1.5f;

  void Play();
  void Stop();
  bool playing() const { return playing_; }
  // How far it has faded in, 0 to 1.
  float strength() const;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Capture();
  void Show(float alpha);

  std::vector<float> alphas_;
  float time_ = 0;
  bool playing_ = false;

  BOOST_DESCRIBE_CLASS(SandStorm, (), (layers, duration, fade, Play, Stop), (), ())
};

// Blows a sand storm over the stage at random intervals while it runs, and plays its sound. It changes nothing in
// play; while the stage waits the timer keeps its value.
class SandManager : public Component {
  CRANKELS_COMPONENT(SandManager)
 public:
  Handle<SandStorm> sandParticles;
  // The least and the most seconds between two storms.
  glm::vec2 cooldown{10.0f, 20.0f};
  std::string sound;
  float timer = 0;
  float nextInterval = 0;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(SandManager, (), (sandParticles, cooldown, sound), (), ())
};

}  // namespace crankels
