/*
 * Drives the short-lived effects of a stage and a few interface helpers that follow another
 * element. Bursts, ice floors and mucus splats are set off by a call or a contact, then run on
 * game time until they are destroyed, switched off or left to another component. Effects that are
 * switched off start their timers again in OnEnable, which lets the same object be used
 * repeatedly. The interface helpers hold no progress of their own and copy a position or colour
 * every frame.
 */
#include "game/battle/display/effects.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/physics/contact.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/ui/effects.h"
#include "engine/ui/graphic.h"
#include "game/battle/spawn/bezier_spline.h"
#include "game/battle/spawn/spawn_point.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"

namespace crankels {

// The burst.

void Explosion::OnCreate() {
  if (animatorContainer && animatorContainer->activeInHierarchy()) TakeClipLength();
}

// The animation object's animator knows its clips once it has come into play; a container that starts switched
// off gives the length at the first burst, before anyone reads it.
void Explosion::TakeClipLength() {
  if (clipLengthTaken_ || explosionClip.empty() || !animatorContainer) return;
  // Set before the lookup, so the clip is searched for once only; if no animator or no positive
  // length is found, the configured explosionLength stays in force.
  clipLengthTaken_ = true;
  if (const Animator* animator = animatorContainer->GetComponentInChildren<Animator>(true)) {
    const float length = animator->ClipLength(explosionClip);
    if (length > 0) explosionLength = length;
  }
}

void Explosion::Explode() {
  if (!explosionSound.empty())
    if (GameManager* stage = GameManager::Instance()) stage->PlaySound(explosionSound, 100, AudioManager::Prio::Medium);
  if (SceneObject* shown = animatorContainer.get()) {
    // The order matters: the object must be active before its animator can give the clip length,
    // and that length must be known before the destruction is timed with it.
    shown->SetActive(true);
    TakeClipLength();
    if (selfDestruct) StartRoutine(DestroyLater(explosionLength));
  }
  if (ParticleSystem* burst = particles.get()) burst->Play();
}

void Explosion::ResetAnimator() {
  if (SceneObject* shown = animatorContainer.get()) shown->SetActive(false);
}

Routine Explosion::DestroyLater(float seconds) {
  co_await Seconds(seconds);
  DestroyObject();
}

// The ice floor.

void IceFloorEffect::OnEnable() {
  timer = 0;
  currentProgress = 1;
}

void IceFloorEffect::SetUp(const SpawnIcePerRoom& spawnInfo) {
  spawnIcePerRoom = spawnInfo;
  currentProgress = 1;
  MoveToNextPosition();
}

// Progress falls by speed percent a second: at speed 60 it loses 0.6 a second, so the way from 1
// to 0.33 takes about 1.1 seconds. It falls even when there is no lane to follow, so the effect
// still reaches its end.
void IceFloorEffect::MoveToNextPosition() {
  currentProgress -= speed * world().clock().delta() * 0.01f;
  const SpawnPoint* point = spawnIcePerRoom.spawnPoint.get();
  const BezierSpline* lane = point ? point->pathToHouse.get() : nullptr;
  if (!lane || lane->path.empty()) return;
  const auto last = static_cast<float>(lane->path.size() - 1);
  // Truncates to a path point: with 101 points, progress 0.5 gives index 50. The clamp keeps the
  // index inside the path when a long frame carries progress below 0.
  const auto index = static_cast<std::size_t>(std::clamp(currentProgress, 0.0f, 1.0f) * last);
  object().SetWorldPosition(lane->path[index] + spawnIcePerRoom.offset);
}

void IceFloorEffect::OnFrame() {
  const GameManager* stage = GameManager::Instance();
  if (!stage || !stage->IsGameRunning()) {
    object().SetActive(false);
    return;
  }
  if (currentProgress > stopProgress) {
    MoveToNextPosition();
    return;
  }
  // The rest is counted only once the floor is fully out, and Hold sets it back to 0.
  timer += world().clock().delta();
  if (timer >= timeBeforeDisable) object().SetActive(false);
}

// Mucus splats.

void MucusParticlesCollision::OnFirstFrame() {
  lastHit = 0;
  hits = 0;
}

void MucusParticlesCollision::OnContact(const Contact& contact) {
  if (contact.phase != ContactPhase::Particle || !contact.otherObject) return;
  const double now = world().clock().time();
  // lastHit moves only when a rest begins, so hits between rests are not spaced out. With a delay
  // of 1 and a rest begun at 10.0, contacts count again after 11.0.
  if (!(now - lastHit > detectionDelay)) return;
  const auto* spawns = contact.otherObject->GetComponent<MucusParticlesSpawns>();
  if (!spawns || spawns->spawnPositions.empty()) return;
  const GameManager* stage = GameManager::Instance();
  ObjectPooler* pool = stage ? stage->specialEffectsPooler.get() : nullptr;
  if (SceneObject* splat = pool ? pool->GetPooledObject(mucusParticles) : nullptr) {
    const int last = static_cast<int>(spawns->spawnPositions.size()) - 1;
    const SceneObject* place = spawns->spawnPositions[static_cast<std::size_t>(world().random().Range(0, last))].get();
    // A place that no longer exists is replaced by the point of contact.
    splat->SetWorldPosition(place ? place->WorldPosition() : contact.point);
    splat->transform().rotation = glm::quat(1, 0, 0, 0);
    // Switched on last, so the splat comes into play already in its place and with its rotation
    // reset.
    splat->SetActive(true);
  }
  // The hit counts even when the pool gave no splat, so an empty pool does not put off the rest.
  if (++hits >= maxHits) {
    hits = 0;
    lastHit = now;
  }
}

// Timers.

void SelfDestruct::OnFirstFrame() {
  timer = 0;
  if (ParticleSystem* shown = particles.get()) shown->Play();
}

void SelfDestruct::OnFrame() {
  // The test comes before the addition, so the object goes one frame after the timer has passed
  // the duration. With duration 1 and frames of 0.25 seconds, the fifth frame brings the timer to
  // 1.25 and the sixth destroys the object.
  if (timer > duration) {
    DestroyObject();
    return;
  }
  timer += world().clock().delta();
}

void SelfDisable::OnEnable() {
  timer = 0;
  if (ParticleSystem* shown = particles.get(); shown && playOnEnable) shown->Play();
  // The animator is switched off when the time runs out, so a reused effect must have it switched
  // on again here.
  if (Animator* playing = animator.get()) playing->SetEnabled(true);
}

void SelfDisable::OnFrame() {
  if (timer > duration) {
    if (ParticleSystem* shown = particles.get()) shown->Stop();
    if (Animator* playing = animator.get()) playing->SetEnabled(false);
    object().SetActive(false);
    return;
  }
  timer += world().clock().delta();
}

void SpriteAnimator::OnFirstFrame() { frameCount = 0; }

void SpriteAnimator::OnFrame() {
  if (frameCount >= frameRate) {
    if (SpriteRenderer* shown = spriteRenderer.get(); shown && !spriteAssets.empty()) {
      const int last = static_cast<int>(spriteAssets.size()) - 1;
      shown->SetSprite(spriteAssets[static_cast<std::size_t>(world().random().Range(0, last))]);
    }
    // The increment below still runs after this reset. With frameRate 3 the first pick falls on
    // the fourth frame and later ones on the seventh and tenth.
    frameCount = 0;
  }
  frameCount += 1;
}

// Interface helpers.

void FillImageEdgeDetector::OnFirstFrame() {
  if (const Image* image = fillImage.get())
    if (const auto* rect = image->GetComponent<RectTransform>()) fillImageRect = rect->LocalRect();
}

void FillImageEdgeDetector::OnFrame() {
  const Image* image = fillImage.get();
  SceneObject* edge = edgeObject.get();
  const auto* from = image ? image->GetComponent<RectTransform>() : nullptr;
  auto* to = edge ? edge->GetComponent<RectTransform>() : nullptr;
  if (!from || !to) return;
  // The bar's rectangle may follow the screen's shape, so it is read again each frame.
  fillImageRect = from->LocalRect();
  const float width = fillImageRect.size().x;
  // The filled edge at mid-height, measured from the rectangle's centre: a width of 200 and a fill
  // of 0.25 give -50, which is 50 from the left end.
  const glm::vec2 local = fillImageRect.center() + glm::vec2(width * image->fillAmount - width / 2, 0);
  const glm::vec2 canvas(from->ToCanvas() * glm::vec3(local, 1));
  const RectTransform* parent = to->parentRect();
  // The point goes through canvas space because the bar and the marker may sit under different
  // parents.
  const glm::vec2 inParent = parent ? glm::vec2(glm::inverse(parent->ToCanvas()) * glm::vec3(canvas, 1)) : canvas;
  // Where the edge object's pivot would stand with no offset; the offset makes up the rest.
  const glm::vec2 before = to->LocalRect().min + to->LocalRect().size() * to->pivot - to->anchoredPosition;
  to->anchoredPosition = inParent - before;
}

void ImageColorUpdater::OnFrame() {
  if (baseColor && particleVisual) particleVisual->color = baseColor->color;
}

void ParticlesColorUpdater::OnFrame() {
  if (baseColor && particleVisual) particleVisual->color = baseColor->color;
}

void ParticlesFollowShape::OnCreate() { particleSystem = GetComponent<ParticleBurst>(); }

}  // namespace crankels
