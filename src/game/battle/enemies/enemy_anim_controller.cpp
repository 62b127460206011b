/*
 * Turns an enemy's state changes into animator parameters and, for drivers with several bodies,
 * into a swap of the visible body. Bodies are hidden by render layer, so a swap hides the old one
 * before showing the next and then records which is current. The single driver only sets
 * parameters; the composed one adds a body switch around one shared animator; the multi-body one
 * switches body and animator together, then sets the parameter on the incoming animator. Body
 * lists are indexed by the transition's number, so their order matters, and a transition past the
 * end of the list switches nothing.
 */
#include "game/battle/enemies/enemy_anim_controller.h"

#include "engine/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {

void BodyReferencesHelper::OnCreate() {
  // Only records the layer and moves no renderer. It lets IsHidden answer correctly before the
  // first Show or Hide.
  if (currentLayer == 0) currentLayer = normalLayer;
}

void BodyReferencesHelper::Show() {
  currentLayer = normalLayer;
  ChangeLayers(currentLayer);
}

void BodyReferencesHelper::Hide() {
  currentLayer = hidingLayer;
  ChangeLayers(currentLayer);
}

void BodyReferencesHelper::ChangeLayers(int layer) {
  for (const auto& reference : spriteReferences)
    if (SpriteRenderer* renderer = reference.get()) renderer->object().SetLayer(layer);
}

void BodyReferencesHelper::GetReferences() {
  spriteReferences.clear();
  // Without an assigned body, the search starts at this component's own object.
  SceneObject* root = body ? body.get() : &object();
  std::vector<SpriteRenderer*> found;
  root->GetComponentsInChildren(found, true);
  for (SpriteRenderer* renderer : found) spriteReferences.emplace_back(renderer);
}

void RandomAnimationHelper::OnFirstFrame() {
  timer = 0;
  triggered = false;
  nextTriggerTime = world().random().Range(applyInterval.x, applyInterval.y);
}

float RandomAnimationHelper::ClipLength() const {
  const Animator* played = animator.get();
  return played ? played->ClipLength(triggeredAnimation) : 0;
}

void RandomAnimationHelper::OnFrame() {
  timer += world().clock().delta();
  // The timer restarts at the trigger, not at the clip's end, so the drawn interval includes the
  // clip. With a 1 s clip and an interval of 3, the next trigger comes 3 s after the last; with a
  // 4 s clip it waits for the clip to end and fires on the following frame.
  if (triggered) {
    if (timer >= ClipLength()) triggered = false;
    return;
  }
  if (timer < nextTriggerTime) return;
  triggered = true;
  nextTriggerTime = world().random().Range(applyInterval.x, applyInterval.y);
  if (Animator* played = animator.get()) played->SetTrigger(triggerToApply);
  timer = 0;
}

// The numbers are those of AnimTransition. The calls are virtual, so an animation event runs the
// concrete driver's version, body switch included.
void EnemyAnimController::ChangeAnimState(int transition) {
  switch (transition) {
    case 0:
      Idle();
      break;
    case 1:
      Move();
      break;
    case 2:
      Attack();
      break;
    case 3:
      Stunned();
      break;
    case 4:
      KeepAttacking();
      break;
    case 5:
      StopAttacking();
      break;
    case 6:
      ResetAttack();
      break;
    default:
      break;
  }
}

// The single driver: parameters only.

void EnemySingleAnimController::Idle() {
  if (Animator* played = animator.get()) {
    played->SetBool(MOVE, false);
    // Idle is the only call here that clears STUN; Move leaves it set, so a stun is ended by going
    // through Idle.
    played->SetBool(STUN, false);
  }
}

void EnemySingleAnimController::Move() {
  if (Animator* played = animator.get()) played->SetBool(MOVE, true);
}

void EnemySingleAnimController::Attack() {
  if (Animator* played = animator.get()) played->SetTrigger(ATTACK);
}

void EnemySingleAnimController::Stunned() {
  if (Animator* played = animator.get()) played->SetBool(STUN, true);
}

void EnemySingleAnimController::KeepAttacking() {
  if (Animator* played = animator.get()) played->SetBool(KEEP_ATTACK, true);
}

void EnemySingleAnimController::StopAttacking() {
  if (Animator* played = animator.get()) played->SetBool(KEEP_ATTACK, false);
}

void EnemySingleAnimController::ResetAttack() {
  if (Animator* played = animator.get()) played->ResetTrigger(ATTACK);
}

void EnemySingleAnimController::ChangeAnimSpeed(float newSpeed) {
  if (Animator* played = animator.get()) played->SetSpeed(newSpeed);
}

float EnemySingleAnimController::ClipLength(std::string_view clip) const {
  const Animator* played = animator.get();
  return played ? played->ClipLength(clip) : 0;
}

// The composed driver: the parameter, then the body of that transition.

void EnemyComposedAnimHelper::OnCreate() {
  if (!animators.empty()) currentAnimBody = animators.front();
}

// The entry is picked by position, not by its transition label. With four entries, Idle to Stunned
// have bodies, while StopAttacking (5) returns early and leaves the current body showing. Giving
// StopAttacking a body takes six entries, even though KeepAttacking (4) never switches in this
// driver.
void EnemyComposedAnimHelper::Switch(EnemyAnimController::AnimTransition transition) {
  const auto index = static_cast<std::size_t>(transition);
  if (index >= animators.size()) return;
  const AnimBody& next = animators[index];
  // Compares bodies rather than transitions, so two transitions that share a body don't hide and
  // show it again.
  if (next.bodyReferences != currentAnimBody.bodyReferences) {
    if (BodyReferencesHelper* shown = currentAnimBody.bodyReferences.get()) shown->Hide();
    currentAnimBody = next;
    if (BodyReferencesHelper* body = currentAnimBody.bodyReferences.get()) body->Show();
    return;
  }
  currentAnimBody = next;
  if (BodyReferencesHelper* body = currentAnimBody.bodyReferences.get(); body && body->IsHidden()) body->Show();
}

void EnemyComposedAnimController::SwitchTo(AnimTransition transition) {
  if (EnemyComposedAnimHelper* bodies = helper.get()) bodies->Switch(transition);
}

void EnemyComposedAnimController::Idle() {
  EnemySingleAnimController::Idle();
  SwitchTo(AnimTransition::Idle);
}

void EnemyComposedAnimController::Move() {
  EnemySingleAnimController::Move();
  SwitchTo(AnimTransition::Move);
}

void EnemyComposedAnimController::Attack() {
  EnemySingleAnimController::Attack();
  SwitchTo(AnimTransition::Attack);
}

void EnemyComposedAnimController::Stunned() {
  EnemySingleAnimController::Stunned();
  SwitchTo(AnimTransition::Stunned);
}

void EnemyComposedAnimController::StopAttacking() {
  EnemySingleAnimController::StopAttacking();
  SwitchTo(AnimTransition::StopAttacking);
}

// The multi-body driver.

void EnemyMultiAnimController::OnCreate() {
  if (!animators.empty()) currentAnimBody = animators.front();
  currentSpeed = 1;
}

const EnemyMultiAnimController::AnimBody* EnemyMultiAnimController::BodyAt(AnimTransition transition) const {
  const auto index = static_cast<std::size_t>(transition);
  return index < animators.size() ? &animators[index] : nullptr;
}

// A call whose entry carries the current label is dropped whole, parameter included, so repeating
// a transition doesn't set its trigger twice. A transition without an entry is dropped the same
// way. The parameter is set after the switch because it belongs to the new body's animator.
void EnemyMultiAnimController::Go(AnimTransition transition, const std::function<void(Animator&)>& parameter) {
  const AnimBody* next = BodyAt(transition);
  if (!next || next->transition == currentAnimBody.transition) return;
  const AnimBody copy = *next;
  SwitchCurrentAnim(copy);
  if (Animator* played = currentAnimBody.anim.get()) parameter(*played);
}

void EnemyMultiAnimController::SwitchCurrentAnim(const AnimBody& next) {
  // The test is on the animator, not the body. Entries that share an animator should share a body
  // too, since the path below hides nothing.
  if (next.anim != currentAnimBody.anim) {
    if (BodyReferencesHelper* shown = currentAnimBody.bodyReferences.get()) shown->Hide();
    currentAnimBody = next;
    if (BodyReferencesHelper* body = currentAnimBody.bodyReferences.get()) body->Show();
    // Speed changes reach only the current animator, so the incoming one may hold an older speed.
    // If the enemy was slowed to 0.5 while moving, the attack animator gets 0.5 here.
    ChangeAnimSpeed(currentSpeed);
    return;
  }
  currentAnimBody = next;
  if (BodyReferencesHelper* body = currentAnimBody.bodyReferences.get(); body && body->IsHidden()) body->Show();
}

void EnemyMultiAnimController::Idle() {
  Go(AnimTransition::Idle, [](Animator& played) {
    played.SetBool(MOVE, false);
    played.SetBool(STUN, false);
  });
}

void EnemyMultiAnimController::Move() {
  Go(AnimTransition::Move, [](Animator& played) { played.SetBool(MOVE, true); });
}

void EnemyMultiAnimController::Attack() {
  Go(AnimTransition::Attack, [](Animator& played) { played.SetTrigger(ATTACK); });
}

void EnemyMultiAnimController::Stunned() {
  Go(AnimTransition::Stunned, [](Animator& played) { played.SetBool(STUN, true); });
}

void EnemyMultiAnimController::KeepAttacking() {
  Go(AnimTransition::KeepAttacking, [](Animator& played) { played.SetBool(KEEP_ATTACK, true); });
}

void EnemyMultiAnimController::StopAttacking() {
  Go(AnimTransition::StopAttacking, [](Animator& played) { played.SetBool(KEEP_ATTACK, false); });
}

void EnemyMultiAnimController::ResetAttack() {
  Go(AnimTransition::ResetAttack, [](Animator& played) { played.ResetTrigger(ATTACK); });
}

void EnemyMultiAnimController::ChangeAnimSpeed(float newSpeed) {
  currentSpeed = newSpeed;
  if (Animator* played = currentAnimBody.anim.get()) played->SetSpeed(newSpeed);
}

float EnemyMultiAnimController::ClipLength(std::string_view clip) const {
  // Reads the attack entry whichever body is showing, so the length can be asked before the attack
  // starts. The current animator is used only when the list has fewer than three entries.
  const AnimBody* attack = BodyAt(AnimTransition::Attack);
  const Animator* played = attack ? attack->anim.get() : currentAnimBody.anim.get();
  return played ? played->ClipLength(clip) : 0;
}

// Two-part attacks.

void EnemyMultiAnimVariantController::Attack() {
  // Switches directly instead of through Go, whose label test would drop an attack begun while the
  // idle body is already current.
  if (const AnimBody* first = BodyAt(AnimTransition::Idle)) {
    const AnimBody copy = *first;
    SwitchCurrentAnim(copy);
  }
  if (Animator* played = currentAnimBody.anim.get()) played->SetTrigger(ATTACK);
}

// Names the base version on purpose: a plain Attack() would dispatch back to the first part.
void EnemyMultiAnimVariantController::TriggerSecondPartAnimation() { EnemyMultiAnimController::Attack(); }

void EnemyMultiAnimVariantController2::SwitchCurrentAnim(const AnimBody& next) {
  // Runs for a repeated attack as well as for leaving one. The second body is put away first, then
  // the base shows the attack body again if the second part had hidden it.
  if (currentAnimBody.transition == AnimTransition::Attack) {
    if (Animator* second = secondAttackBody.anim.get()) second->Reset();
    if (BodyReferencesHelper* body = secondAttackBody.bodyReferences.get()) body->Hide();
  }
  EnemyMultiAnimController::SwitchCurrentAnim(next);
}

void EnemyMultiAnimVariantController2::Attack() {
  if (const AnimBody* attack = BodyAt(AnimTransition::Attack)) {
    const AnimBody copy = *attack;
    SwitchCurrentAnim(copy);
  }
  if (Animator* played = currentAnimBody.anim.get()) played->SetTrigger(ATTACK);
}

void EnemyMultiAnimVariantController2::TriggerSecondPartAnimation() {
  // An event arriving after the attack was left, say by a stun, is ignored. Otherwise the second
  // body would appear beside the new one and stay, since SwitchCurrentAnim puts it away only while
  // Attack is current. For the same reason currentAnimBody is left on the attack entry here.
  if (currentAnimBody.transition != AnimTransition::Attack) return;
  if (BodyReferencesHelper* shown = currentAnimBody.bodyReferences.get()) shown->Hide();
  if (BodyReferencesHelper* second = secondAttackBody.bodyReferences.get()) second->Show();
  if (Animator* played = secondAttackBody.anim.get()) {
    played->SetTrigger(ATTACK);
    // ChangeAnimSpeed doesn't reach this animator, so it takes the stored speed each time its part
    // starts.
    played->SetSpeed(currentSpeed);
  }
}

void EnemyMultiAnimVariantHelper::StartTrigger() {
  if (EnemyMultiAnimVariantController* driver = controller.get()) driver->TriggerSecondPartAnimation();
}

}  // namespace crankels
