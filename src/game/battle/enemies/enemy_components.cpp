/*
 * Ties the enemies' classes to the strings by which content and animation events refer to them.
 * RegisterEnemyComponents makes one pass over two groups: first it registers the component classes
 * by name, then it offers member functions of some of them as operations called by name. It keeps
 * no state of its own; what it sets up lives in the ComponentTypes it is given and in Operations.
 */
#include "game/battle/enemies/enemy_components.h"

// Reading a reference field needs the type it refers to.
#include "engine/animation/animator.h"
#include "engine/animation/operations.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/enemies/effect_lifetime.h"
#include "game/battle/enemies/enemy.h"
#include "game/battle/enemies/enemy_anim_controller.h"
#include "game/battle/enemies/enemy_projectile.h"
#include "game/battle/enemies/enemy_status_badges.h"
#include "game/battle/enemies/filling_bar.h"
#include "game/battle/enemies/ice_cube.h"
#include "game/battle/enemies/ice_wall.h"
#include "game/battle/enemies/sprite_skin.h"
#include "game/battle/enemies/sprite_swapper_helper.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/bezier_spline.h"

namespace crankels {

void RegisterEnemyComponents(ComponentTypes& types) {
  // The class and its string are spelt alike in each of these lines. The compiler checks the class
  // but not the string, so a mistyped string still builds and shows up no earlier than when
  // content asks for the name.
  types.Register<Enemy>("Enemy");
  types.Register<EnemyStateMachine>("EnemyStateMachine");
  types.Register<IceWall>("IceWall");
  types.Register<IceWallMelter>("IceWallMelter");
  types.Register<Direct>("Direct");
  types.Register<DirectConsecutive>("DirectConsecutive");
  types.Register<Blind>("Blind");
  types.Register<ProjectileMode>("ProjectileMode");
  types.Register<ProjectileModeSpecial>("ProjectileModeSpecial");
  types.Register<MultiProjectileMode>("MultiProjectileMode");
  types.Register<Inspire>("Inspire");
  types.Register<IceCart>("IceCart");
  types.Register<ClownGlove>("ClownGlove");
  // The five shots from here to IceCube derive from EnemyProjectile. That base has no line of its
  // own: its Step is pure virtual, so no object of it can be made.
  types.Register<BasicEP>("BasicEP");
  types.Register<CookieBullet>("CookieBullet");
  types.Register<Fireball>("Fireball");
  types.Register<Mucus>("Mucus");
  types.Register<IceCube>("IceCube");
  types.Register<EnemyAnimController>("EnemyAnimController");
  types.Register<EnemySingleAnimController>("EnemySingleAnimController");
  types.Register<EnemyComposedAnimController>("EnemyComposedAnimController");
  types.Register<EnemyComposedAnimHelper>("EnemyComposedAnimHelper");
  types.Register<EnemyMultiAnimController>("EnemyMultiAnimController");
  types.Register<EnemyMultiAnimVariantController>("EnemyMultiAnimVariantController");
  types.Register<EnemyMultiAnimVariantController2>("EnemyMultiAnimVariantController2");
  types.Register<EnemyMultiAnimVariantHelper>("EnemyMultiAnimVariantHelper");
  types.Register<BodyReferencesHelper>("BodyReferencesHelper");
  types.Register<RandomAnimationHelper>("RandomAnimationHelper");
  types.Register<FillingBar>("FillingBar");
  types.Register<SpriteSwapperHelper>("SpriteSwapperHelper");
  types.Register<SetUpSpriteSkin>("SetUpSpriteSkin");
  types.Register<EffectLifetime>("EffectLifetime");
  types.Register<EnemyStatusBadges>("EnemyStatusBadges");

  // What the attack clips' events call.
  Operations::Offer("EnablePersistentAttacks", &Enemy::EnablePersistentAttacks);
  Operations::Offer("StopPersistentAttacks", &Enemy::StopPersistentAttacks);
  Operations::Offer("ChangeAnimState", &EnemyAnimController::ChangeAnimState);
  Operations::Offer("StartTrigger", &EnemyMultiAnimVariantHelper::StartTrigger);
  Operations::Offer("ResetBody", &EnemyMultiAnimVariantHelper::ResetBody);
  // An operation name carries no class name, so a plain word such as this one says nothing about
  // which class answers it; look here before renaming either side.
  Operations::Offer("Spawn", &ClownGlove::Spawn);
  Operations::Offer("ShowBody", &BodyReferencesHelper::ShowBody);
  Operations::Offer("HideBody", &BodyReferencesHelper::HideBody);
  // What the stage's skin asks of a body.
  Operations::Offer(SpriteSwapperHelper::swapOperation, &SetUpSpriteSkin::SwapSprite);
}

}  // namespace crankels
