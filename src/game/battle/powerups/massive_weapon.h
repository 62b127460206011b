#pragma once
#include <boost/describe.hpp>
#include <string>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "game/battle/stage/game_manager.h"

namespace crankels {

// The blast behind the panic button. Fired, it shows its effect and plays its sound; `waitBeforeImpact` of the
// way through the effect it hurts and stuns every living enemy within `radius`, and from then until the effect
// ends kills bring no currency. The stage camera shakes `waitBeforeShake` seconds after firing. A blast that is
// running refuses another; every wait counts game time, so a pause stretches the blast.
class MassiveWeapon : public PanicBlast {
  CRANKELS_COMPONENT(MassiveWeapon)
 public:
  float radius = 10;
  float waitBeforeImpact = 0.5f;
  float waitBeforeShake = 0;
  Handle<SceneObject> visualEffect;
  // The length of the effect's animation, in seconds.
  float visualEffectLength = 1;
  std::string sound;
  float damage = 0;
  float stunDuration = 0;
  LayerMask enemyLayer = allLayers;

  void TurnOn() override;
  void Activate();
  bool blasting() const { return blasting_; }

 protected:
  void OnCreate() override;

 private:
  Routine Blast();
  Routine ShakeLater();

  bool blasting_ = false;
  BOOST_DESCRIBE_CLASS(MassiveWeapon, (),
                       (radius, waitBeforeImpact, waitBeforeShake, visualEffect, visualEffectLength, sound, damage,
                        stunDuration, enemyLayer, TurnOn),
                       (), ())
};

}  // namespace crankels
