/*
 * Switches drawn bodies and animator parameters in answer to numbered transitions. ChangeAnimState
 * maps 0 to 7 onto the methods from Idle to TeleportOut. SingleAnimController answers them with
 * one main animator plus a normal and a transformed body, while MultiAnimController looks up an
 * entry in animators by the same number and remembers it in currentAnimBody. Both show and hide
 * bodies mostly through BodyVisibility, which enables or disables renderables and leaves the
 * object itself active.
 */
#include "game/battle/crankels/anim_controllers.h"

#include <vector>

#include "engine/animation/animator.h"
#include "engine/render/renderable.h"
#include "engine/scene/scene_object.h"

namespace crankels {

void BodyVisibility::OnCreate() { Put(!startHidden); }

void BodyVisibility::Show() { Put(true); }
void BodyVisibility::Hide() { Put(false); }

void BodyVisibility::Put(bool shown) {
  hidden_ = !shown;
  std::vector<Renderable*> drawings;
  // Gathered anew on each call, so renderables added under the object since the last call are
  // covered too.
  object().GetComponentsInChildren(drawings, true);
  for (Renderable* drawing : drawings) drawing->SetEnabled(shown);
}

void AnimController::ChangeAnimState(int transition) {
  switch (transition) {
    case 0:
      Idle();
      break;
    case 1:
      Move();
      break;
    case 2:
      Stop();
      break;
    case 3:
      Shoot();
      break;
    case 4:
      Transform();
      break;
    case 5:
      Appear();
      break;
    case 6:
      TeleportIn();
      break;
    case 7:
      TeleportOut();
      break;
    // Numbers outside 0 to 7 are ignored.
    default:
      break;
  }
}

// One body.

void SingleAnimController::Idle() {
  // Reverses the body swap made by Transform. The hidden() tests spare a walk through the children
  // when nothing would change.
  if (normalBodyReferences && normalBodyReferences->hidden()) normalBodyReferences->Show();
  if (transfBodyReferences && !transfBodyReferences->hidden()) transfBodyReferences->Hide();
}

void SingleAnimController::Move() {
  if (animator) animator->SetBool(MOVE, true);
}

void SingleAnimController::Stop() {
  if (animator) animator->SetBool(MOVE, false);
}

void SingleAnimController::Shoot() {
  if (animator) animator->SetTrigger(SHOOT);
}

void SingleAnimController::Transform() {
  if (transfBodyReferences) transfBodyReferences->Show();
  if (normalBodyReferences) normalBodyReferences->Hide();
  if (transfAnim) transfAnim->SetTrigger(TRANSFORM);
}

void SingleAnimController::Appear() {
  // Unlike Transform, this leaves the normal body as it is.
  if (transfBodyReferences) transfBodyReferences->Show();
  if (transfAnim) transfAnim->SetTrigger(APPEAR);
}

void SingleAnimController::TeleportIn() {
  if (normalBodyReferences) normalBodyReferences->Hide();
  // The teleport body is switched as a whole object, not through BodyVisibility; TeleportOut
  // undoes both steps.
  if (teleportBody) teleportBody->SetActive(true);
}

void SingleAnimController::TeleportOut() {
  if (normalBodyReferences) normalBodyReferences->Show();
  if (teleportBody) teleportBody->SetActive(false);
}

void SingleAnimController::ChangeAnimSpeed(float newSpeed) {
  if (animator) animator->SetSpeed(newSpeed);
}

void SingleAnimController::Climb(bool climbing) {
  // An empty parameter name turns climbing off, and the flag is written only when it differs from
  // the animator's.
  if (animator && !climbParameter.empty() && animator->GetBool(climbParameter) != climbing)
    animator->SetBool(climbParameter, climbing);
}

float SingleAnimController::ClipLength(std::string_view clip) const {
  return animator ? animator->ClipLength(clip) : 0.0f;
}

// One body per transition.

void MultiAnimController::OnCreate() {
  currentSpeed = 1;
  if (const AnimBody* first = Body(0)) {
    currentAnimBody = *first;
    if (first->bodyReferences) first->bodyReferences->Show();
  }
}

const MultiAnimController::AnimBody* MultiAnimController::Body(int k) const {
  // An index outside the list gives null, so the list may be short: with five bodies, Body(5) is
  // null and Appear does nothing.
  return k >= 0 && k < static_cast<int>(animators.size()) ? &animators[static_cast<std::size_t>(k)] : nullptr;
}

void MultiAnimController::SwitchCurrentAnim(const AnimBody& next) {
  // Entries may share an animator. Then nothing is hidden and the speed already applies; otherwise
  // the old body goes first, and the new animator has to be given the current speed.
  if (next.anim.get() != currentAnimBody.anim.get()) {
    if (currentAnimBody.bodyReferences) currentAnimBody.bodyReferences->Hide();
    currentAnimBody = next;
    if (next.bodyReferences) next.bodyReferences->Show();
    ChangeAnimSpeed(currentSpeed);
  } else {
    currentAnimBody = next;
    if (next.bodyReferences && next.bodyReferences->hidden()) next.bodyReferences->Show();
  }
}

bool MultiAnimController::SwitchTo(int k) {
  const AnimBody* next = Body(k);
  // False when there is no such body or its transition is already current, so callers set their
  // parameter only on a real change: a second Move in a row does nothing.
  if (!next || next->transition == currentAnimBody.transition) return false;
  SwitchCurrentAnim(*next);
  return true;
}

void MultiAnimController::Idle() { SwitchTo(0); }

void MultiAnimController::Move() {
  // By now currentAnimBody is the new body, so the flag reaches its animator and not the old
  // one's.
  if (SwitchTo(1) && currentAnimBody.anim) currentAnimBody.anim->SetBool(MOVE, true);
}

void MultiAnimController::Stop() {
  if (SwitchTo(2) && currentAnimBody.anim) currentAnimBody.anim->SetBool(MOVE, false);
}

void MultiAnimController::Shoot() {
  if (SwitchTo(3) && currentAnimBody.anim) currentAnimBody.anim->SetTrigger(SHOOT);
}

void MultiAnimController::Transform() {
  // Goes round SwitchTo and its check of the current transition, so a repeated Transform fires the
  // trigger again.
  const AnimBody* next = Body(4);
  if (!next) return;
  if (currentAnimBody.bodyReferences) currentAnimBody.bodyReferences->Hide();
  currentAnimBody = *next;
  if (next->bodyReferences) next->bodyReferences->Show();
  if (next->anim) next->anim->SetTrigger(TRANSFORM);
}

void MultiAnimController::Appear() {
  const AnimBody* next = Body(5);
  if (!next) return;
  currentAnimBody = *next;
  if (next->bodyReferences) next->bodyReferences->Show();
  if (next->anim) next->anim->SetTrigger(APPEAR);
}

void MultiAnimController::TeleportIn() {
  const AnimBody* next = Body(6);
  if (!next || next->transition == currentAnimBody.transition) return;
  if (currentAnimBody.bodyReferences) currentAnimBody.bodyReferences->Hide();
  if (next->bodyReferences) next->bodyReferences->object().SetActive(true);
  currentAnimBody = *next;
}

void MultiAnimController::TeleportOut() {
  const AnimBody* next = Body(7);
  if (!next || next->transition == currentAnimBody.transition) return;
  // Switches off the object of the body being left, then marks it shown, so that hidden() does not
  // answer true when the object is next activated.
  if (currentAnimBody.bodyReferences) {
    currentAnimBody.bodyReferences->object().SetActive(false);
    currentAnimBody.bodyReferences->Show();
  }
  currentAnimBody = *next;
}

void MultiAnimController::ChangeAnimSpeed(float newSpeed) {
  if (currentAnimBody.anim) currentAnimBody.anim->SetSpeed(newSpeed);
  // Remembered even when the current body has no animator, for SwitchCurrentAnim to pass on later.
  currentSpeed = newSpeed;
}

float MultiAnimController::ClipLength(std::string_view clip) const {
  // The shot plays on the shooting body.
  const AnimBody* shooting = Body(3);
  return shooting && shooting->anim ? shooting->anim->ClipLength(clip) : 0.0f;
}

void MultiAnimVariantController::Shoot() {
  // The first part of the shot plays on body 0. Calling SwitchCurrentAnim directly avoids the
  // check of the current transition, so every shot fires the trigger.
  if (const AnimBody* first = Body(0)) SwitchCurrentAnim(*first);
  if (currentAnimBody.anim) currentAnimBody.anim->SetTrigger(SHOOT);
}

// The second part is the base class's shot, which switches to body 3 and triggers it there.
void MultiAnimVariantController::TriggerSecondPartAnimation() { MultiAnimController::Shoot(); }

void MultiAnimVariantHelper::StartTrigger() {
  if (controller) controller->TriggerSecondPartAnimation();
}

}  // namespace crankels
