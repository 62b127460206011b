#pragma once
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/core/random.h"
#include "engine/ui/graphic.h"

namespace crankels {

// A band of light that sweeps across its rectangle every few seconds, on unscaled time: the glint on a main
// button or the logo. Put it under a RectMask to keep it inside a shape.
class Shine : public Graphic {
  CRANKELS_COMPONENT(Shine)
 public:
  float period = 3;       // seconds between sweeps
  float duration = 0.6f;  // seconds a sweep takes
  float width = 0.25f;    // band width, a share of the rectangle's width
  float slant = 0.35f;    // horizontal shift of the band's top, a share of the rectangle's height

  void Build(std::vector<UiQuad>& out, const UiResources& resources, float alpha) const override;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  float time_ = 0;
  BOOST_DESCRIBE_CLASS(Shine, (Graphic), (period, duration, width, slant), (), ())
};

// Turns its object on unscaled time: the coin of a loading overlay.
class Spinner : public Component {
  CRANKELS_COMPONENT(Spinner)
 public:
  float speed = -3;  // radians a second; negative turns clockwise

 protected:
  void OnFrame() override;

 private:
  float angle_ = 0;
  BOOST_DESCRIBE_CLASS(Spinner, (), (speed), (), ())
};

// A burst of small sprites thrown out from its centre, falling and fading: coins at a win, sparks on a press.
// Burst() starts one; the particles live on unscaled time.
class ParticleBurst : public Graphic {
  CRANKELS_COMPONENT(ParticleBurst)
 public:
  std::string sprite;
  int count = 24;
  glm::vec2 speed{120.0f, 320.0f};  // least and most, canvas units a second
  float gravity = -500;
  float lifetime = 1.2f;
  float size = 18;
  float spin = 4;  // most radians a second
  bool playOnEnable = false;

  void Burst();
  bool playing() const { return !particles_.empty(); }
  void Build(std::vector<UiQuad>& out, const UiResources& resources, float alpha) const override;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  struct Particle {
    glm::vec2 position;
    glm::vec2 velocity;
    float age;
    float angle;
    float spin;
  };
  std::vector<Particle> particles_;
  BOOST_DESCRIBE_CLASS(ParticleBurst, (Graphic),
                       (sprite, count, speed, gravity, lifetime, size, spin, playOnEnable, Burst), (), ())
};

}  // namespace crankels
