#pragma once
#include <boost/describe.hpp>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/renderable.h"
#include "engine/render/sprite.h"
#include "engine/scene/layers.h"

namespace crankels {

// A value picked evenly between two bounds for each new particle.
struct MinMax {
  float min = 1.0f;
  float max = 1.0f;
};

struct EmissionBurst {
  float time = 0;  // seconds into each cycle
  int count = 10;
};
BOOST_DESCRIBE_STRUCT(MinMax, (), (min, max))
BOOST_DESCRIBE_STRUCT(EmissionBurst, (), (time, count))

// Where a particle went in one step, for the physics to test.
struct ParticleStep {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
};

// Answers which of the steps hit something, as indices into the steps in `hits` (emptied first, and kept by the
// emitter from step to step); the physics installs one and reports the hits to the emitter's components itself.
using ParticleCollider = std::function<void(SceneObject& emitter, const std::vector<ParticleStep>& steps, float radius,
                                            LayerMask mask, std::vector<int>& hits)>;

// An emitter of short-lived quads that face the camera. It emits `rateOverTime` a second and its bursts over
// each cycle of `duration`, again and again when looping, scaled by the quality level's particle density. It
// steps with the world's animation step, in game time unless `useUnscaledTime`, so pausing freezes it. Stopping
// ends the emission and lets the living particles finish; stopping with clear removes them too.
class ParticleSystem final : public Renderable {
  CRANKELS_COMPONENT(ParticleSystem)
 public:
  enum class Shape { Point, Cone, Sphere, Circle, Box };
  BOOST_DESCRIBE_NESTED_ENUM(Shape, Point, Cone, Sphere, Circle, Box)
  enum class Space { World, Local };
  BOOST_DESCRIBE_NESTED_ENUM(Space, World, Local)

  float duration = 1.0f;
  bool looping = true;
  bool playOnAwake = true;
  bool useUnscaledTime = false;
  MinMax startLifetime{1.0f, 1.0f};
  MinMax startSpeed{1.0f, 1.0f};
  MinMax startSize{0.2f, 0.2f};
  MinMax startRotation{0.0f, 0.0f};  // degrees
  Color startColor = Color::White();
  bool useColorOverLifetime = false;
  Gradient colorOverLifetime;
  float endSize = 1.0f;  // size at the end of life as a share of the start size
  glm::vec3 gravity{0.0f};
  float rateOverTime = 10.0f;
  std::vector<EmissionBurst> bursts;
  Shape shape = Shape::Cone;
  float radius = 0.1f;
  float angle = 25.0f;  // the cone's half angle in degrees around the object's up axis
  glm::vec3 boxSize{1.0f};
  int maxParticles = 500;
  Space simulationSpace = Space::World;
  SpritePtr sprite;  // none: a soft round dot
  MaterialPtr material;
  bool collision = false;
  LayerMask collidesWith = allLayers;
  // Content names the layers its particles hit; when it names any, they replace collidesWith at creation.
  std::vector<std::string> collisionLayers;
  bool killOnCollision = true;
  std::uint32_t randomSeed = 0;  // 0: a seed of its own

  void Play();
  void Stop(bool clear = false);
  void Clear();
  // Emits this many particles at once, whether playing or not.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  std::size_t particleCount() const { return particles_.size(); }

  // Advances by a frame's time; the world's animation step calls it.
  void Step(float seconds);
  void Emit(DrawList& list, const Camera& camera) override;

  static void SetCollider(ParticleCollider collider);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
    float rotation;
  };
  void Spawn();
  int Scaled(int count) const;
  int MostAlive() const;
  void Prepare(int count);

  BOOST_DESCRIBE_CLASS(ParticleSystem, (),
                       (duration, looping, playOnAwake, useUnscaledTime, startLifetime, startSpeed, startSize,
                        startRotation, startColor, useColorOverLifetime, colorOverLifetime, endSize, gravity,
                        rateOverTime, bursts, shape, radius, angle, boxSize, maxParticles, simulationSpace, collision,
                        collisionLayers, killOnCollision, Play, Stop),
                       (), ())
  std::vector<Particle> particles_;
  // A step's moves and the collider's answer, kept from step to step.
  std::vector<ParticleStep> steps_;
  std::vector<int> hits_;
  Random random_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
  bool seeded_ = false;
};

// A soft white dot with premultiplied alpha, drawn for particles without a sprite.
const TexturePtr& SoftDotTexture();

}  // namespace crankels
