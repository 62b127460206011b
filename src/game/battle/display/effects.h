#pragma once
#include <boost/describe.hpp>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/content/fields.h"
#include "engine/content/template_ref.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/effects.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/spawn/spawn_point.h"

namespace crankels {

// The burst of a shot that explodes. It sits on the shot (or on an effect of its own) and is told when to go off:
// its sound plays, its animation object is switched on and its particles start. A shot that comes back from its
// pool switches the animation object off first, so the next burst plays from its start. With selfDestruct the
// whole object goes explosionLength seconds of game time after the burst, when it has an animation object.
class Explosion : public Component {
  CRANKELS_COMPONENT(Explosion)
 public:
  // Seconds the burst lasts; the length of explosionClip (a clip of the animation object's animator) when set.
  float explosionLength = 0.5f;
  std::string explosionSound;
  std::string explosionClip;
  Handle<SceneObject> animatorContainer;
  Handle<ParticleSystem> particles;
  bool selfDestruct = false;

  void Explode();
  void ResetAnimator();

 protected:
  void OnCreate() override;

 private:
  void TakeClipLength();
  Routine DestroyLater(float seconds);
  bool clipLengthTaken_ = false;
  BOOST_DESCRIBE_CLASS(Explosion, (),
                       (explosionLength, explosionSound, explosionClip, animatorContainer, particles, selfDestruct,
                        Explode, ResetAnimator),
                       (), ())
};

// Where a room's ice floor runs: the lane it slides back along, and an offset added to every point of it.
struct SpawnIcePerRoom {
  Handle<SpawnPoint> spawnPoint;
  glm::vec3 offset{0.0f};
  BOOST_DESCRIBE_CLASS(SpawnIcePerRoom, (), (spawnPoint, offset), (), ())
};

// The frozen trail the ice beam leaves: from the house it slides out along the room's lane at `speed` percent of
// the path a second until it is a third of the way from the lane's start, stays timeBeforeDisable seconds and
// goes back to its pool. It is gone in the frame the stage stops running.
class IceFloorEffect : public Component {
  CRANKELS_COMPONENT(IceFloorEffect)
 public:
  static constexpr float stopProgress = 0.33f;

  float speed = 60;
  float timeBeforeDisable = 1;
  // 1 at the house end of the path, 0 at the lane's start.
  float currentProgress = 1;
  SpawnIcePerRoom spawnIcePerRoom;
  float timer = 0;

  // Takes the room's lane and steps to the first place on it.
  void SetUp(const SpawnIcePerRoom& spawnInfo);
  // Keeps the trail out: its rest starts again, wherever it is on its way.
  void Hold() { timer = 0; }

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  void MoveToNextPosition();
  BOOST_DESCRIBE_CLASS(IceFloorEffect, (), (speed, timeBeforeDisable, currentProgress, spawnIcePerRoom, timer), (), ())
};

// On an object that mucus can hit: the places where a splat may appear.
class MucusParticlesSpawns : public Component {
  CRANKELS_COMPONENT(MucusParticlesSpawns)
 public:
  std::vector<Handle<SceneObject>> spawnPositions;

 private:
  BOOST_DESCRIBE_CLASS(MucusParticlesSpawns, (), (spawnPositions), (), ())
};

// On a particle system that can hit things: a droplet that hits an object carrying MucusParticlesSpawns leaves a
// splat from the special-effects pool at one of its places. After maxHits hits it rests detectionDelay seconds.
class MucusParticlesCollision : public Component {
  CRANKELS_COMPONENT(MucusParticlesCollision)
 public:
  TemplateRef mucusParticles;
  float detectionDelay = 1;
  int maxHits = 3;
  // Game time of the last rest's start, in seconds.
  double lastHit = 0;
  int hits = 0;

 protected:
  void OnFirstFrame() override;
  void OnContact(const Contact& contact) override;

 private:
  BOOST_DESCRIBE_CLASS(MucusParticlesCollision, (), (mucusParticles, detectionDelay, maxHits), (), ())
};

// Destroys its object once more than `duration` seconds of game time have passed; its particles play at first.
class SelfDestruct : public Component {
  CRANKELS_COMPONENT(SelfDestruct)
 public:
  float duration = 1;
  Handle<ParticleSystem> particles;
  float timer = 0;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(SelfDestruct, (), (duration, particles), (), ())
};

// Switches its object off once more than `duration` seconds of game time have passed since it was switched on,
// which hands a pooled effect back to its pool; every enable starts it afresh.
class SelfDisable : public Component {
  CRANKELS_COMPONENT(SelfDisable)
 public:
  float duration = 1;
  bool playOnEnable = true;
  Handle<ParticleSystem> particles;
  Handle<Animator> animator;
  float timer = 0;

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(SelfDisable, (), (duration, playOnEnable, particles, animator), (), ())
};

// Shows a random one of its sprites every frameRate + 1 frames: frames are counted, not seconds.
class SpriteAnimator : public Component {
  CRANKELS_COMPONENT(SpriteAnimator)
 public:
  float frameRate = 3;
  Handle<SpriteRenderer> spriteRenderer;
  std::vector<std::string> spriteAssets;
  float frameCount = 0;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(SpriteAnimator, (), (frameRate, spriteRenderer, spriteAssets), (), ())
};

// Keeps an interface element on the filled edge of a horizontally filled image: a marker that rides a bar's end.
class FillImageEdgeDetector : public Component {
  CRANKELS_COMPONENT(FillImageEdgeDetector)
 public:
  Handle<Image> fillImage;
  Handle<SceneObject> edgeObject;
  Rect fillImageRect;

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(FillImageEdgeDetector, (), (fillImage, edgeObject), (), ())
};

// Gives particleVisual the colour of baseColor every frame.
class ImageColorUpdater : public Component {
  CRANKELS_COMPONENT(ImageColorUpdater)
 public:
  Handle<Image> baseColor;
  Handle<Image> particleVisual;

 protected:
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(ImageColorUpdater, (), (baseColor, particleVisual), (), ())
};

// Gives an interface particle burst the colour of baseColor every frame.
class ParticlesColorUpdater : public Component {
  CRANKELS_COMPONENT(ParticlesColorUpdater)
 public:
  Handle<Image> baseColor;
  Handle<ParticleBurst> particleVisual;

 protected:
  void OnFrame() override;

 private:
  BOOST_DESCRIBE_CLASS(ParticlesColorUpdater, (), (baseColor, particleVisual), (), ())
};

// An interface particle burst and the object its particles are drawn toward; it finds the burst on its own object.
class ParticlesFollowShape : public Component {
  CRANKELS_COMPONENT(ParticlesFollowShape)
 public:
  Handle<ParticleBurst> particleSystem;
  Handle<SceneObject> attractor;

 protected:
  void OnCreate() override;

 private:
  BOOST_DESCRIBE_CLASS(ParticlesFollowShape, (), (attractor), (), ())
};

}  // namespace crankels
