#pragma once
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/enemies/enemy.h"

namespace crankels {

class IceCart;

// Melts one part of an ice wall into the floor: after meltDelay seconds its height shrinks at meltingSpeed (scale
// units a second) while "_DissolveIntensity" of its own copy of baseMaterial rises at dissolveSpeed, until the
// height is 0 and the dissolve 1. When it is set up, its renderers' objects are raised by positionOffset and the
// part itself lowered by as much, so that it stays in place while it shrinks toward its foot. Without renderers it
// takes every sprite renderer below it.
class IceWallMelter : public Component {
  CRANKELS_COMPONENT(IceWallMelter)
 public:
  std::string baseMaterial = "Dissolve";
  std::vector<Handle<SpriteRenderer>> renderers;
  float meltingSpeed = 1.5f;
  float dissolveSpeed = 1.5f;
  float meltDelay = 0;
  float positionOffset = 0;
  MaterialPtr currentMaterial;

  void MeltWall();
  bool IsMelting() const { return melting_; }
  // Collects the sprite renderers below the part.
  void Setup();

 protected:
  // The set-up waits for the first frame, once the part's sprites have taken their drawn places.
  void OnFirstFrame() override;

 private:
  void SetUpPart();
  Routine Melt();
  bool setUp_ = false;
  bool melting_ = false;
  BOOST_DESCRIBE_CLASS(IceWallMelter, (),
                       (baseMaterial, renderers, meltingSpeed, dissolveSpeed, meltDelay, positionOffset, Setup), (), ())
};

// The ice in front of a room, built by an ice cart's cubes or dropped whole from the sky. It stands in its lane's
// list so that the room's Crankel can shoot it and the room's fire can melt it, but it never moves, attacks or
// pays. While it is being built it lies on layer 0, which no weapon targets; it melts when its health is gone or
// when timeBeforeMelting seconds pass without a cube of its own cart landing, and leaves once its melt is over.
class IceWall : public Enemy {
  CRANKELS_COMPONENT(IceWall)
 public:
  Handle<SceneObject> iceBlocksContainer;
  Handle<SceneObject> shardsContainer;
  bool built = false;
  Handle<IceCart> iceCart;
  std::vector<Handle<SceneObject>> iceBlocks;
  std::vector<Handle<SceneObject>> shards;
  // The crack played on every hit: an object that offers "Rotate".
  Handle<SceneObject> fractureRotation;
  std::vector<Handle<IceWallMelter>> melters;
  float timeBeforeMelting = 8;
  int layer = 0;
  bool melting = false;
  int hitsReceived = 0;
  float refreshmentTimer = 0;

  // One build step by the given cart (none for a wall from the sky); a step by another cart is ignored.
  void BuildWall(Room& room, int steps, IceCart* cart);
  // Fills the part lists with the children of the two containers, in child order.
  void SetIceWallParts();

  void TakeDamage(float value, WeaponType type, float damageOvertimeDuration) override;
  void ReceivingDamageIndicator(DamageIndicator indicator) override;
  // A wall has no weaknesses panel: taps pass it by.
  std::uint32_t pointerEvents() const override { return 0; }
  void ReduceMovementSpeed(float, float) override {}
  void GetStunned(float) override {}
  void GetScared(float) override {}
  void ReduceAttackSpeed(float, float) override {}
  void IncreaseAttackSpeed(float, float) override {}

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  static void ShowShare(const std::vector<Handle<SceneObject>>& parts, int hit, int steps);
  BOOST_DESCRIBE_CLASS(IceWall, (Enemy),
                       (iceBlocksContainer, shardsContainer, iceBlocks, shards, fractureRotation, melters,
                        timeBeforeMelting),
                       (), ())
};

}  // namespace crankels
