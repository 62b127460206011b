/*
 * Runs an ice wall from its first block to its removal, together with the melters that dissolve
 * its parts. BuildWall reveals blocks and shards hit by hit and puts the wall on its own layer
 * when complete. Damage or a lapsed timer brings its health down, after which OnFrame starts the
 * melters, waits for them all and then destroys the wall. Each melter sets itself up once and
 * animates its own material and height.
 */
#include "game/battle/enemies/ice_wall.h"

#include <algorithm>

#include "engine/animation/operations.h"
#include "engine/core/log.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/house/room.h"
#include "game/battle/spawn/enemy_manager.h"

namespace crankels {

void IceWallMelter::Setup() {
  renderers.clear();
  std::vector<SpriteRenderer*> found;
  object().GetComponentsInChildren(found, true);
  for (SpriteRenderer* renderer : found) renderers.emplace_back(renderer);
}

void IceWallMelter::OnFirstFrame() { SetUpPart(); }

// Reached from the first frame or from MeltWall, whichever comes first. The guard matters because
// the shifts below add to the positions and would pile up on a second run.
void IceWallMelter::SetUpPart() {
  if (setUp_) return;
  setUp_ = true;
  if (renderers.empty()) Setup();
  const Shader* shader = Shader::Find(baseMaterial);
  if (!shader) Log::Warning("IceWallMelter on '{}': no shader named '{}'", object().name(), baseMaterial);
  // One copy serves all renderers of this melter, so its dissolve value does not touch other users
  // of the default material.
  currentMaterial = Material::Default(shader ? *shader : Shader::Sprite())->Copy();
  for (const Handle<SpriteRenderer>& renderer : renderers) {
    SpriteRenderer* shown = renderer.get();
    if (!shown) continue;
    shown->material = currentMaterial;
    if (&shown->object() != &object()) shown->object().transform().position.y += positionOffset;
  }
  // Scaling works around the object's origin. Lowering the origin while raising the children keeps
  // a direct child of an unscaled, unrotated part where it was, but lets it shrink toward a lower
  // point.
  object().transform().position.y -= positionOffset;
}

void IceWallMelter::MeltWall() {
  if (melting_) return;
  SetUpPart();
  // Raised before the routine's delay, so a second call in that time is turned away.
  melting_ = true;
  StartRoutine(Melt());
}

Routine IceWallMelter::Melt() {
  // Melting starts on a later frame than the call, also without a delay.
  if (meltDelay > 0) {
    co_await Seconds(meltDelay);
  } else {
    co_await NextFrame();
  }
  float dissolve = 0;
  float& height = object().transform().scale.y;
  for (;;) {
    const float step = world().clock().delta();
    // A speed of 0 or less would never end the melt, and the wall would never leave: it ends at once.
    dissolve = dissolveSpeed > 0 ? std::min(1.0f, dissolve + dissolveSpeed * step) : 1.0f;
    height = meltingSpeed > 0 ? std::max(0.0f, height - meltingSpeed * step) : 0.0f;
    if (currentMaterial) currentMaterial->SetFloat("_DissolveIntensity", dissolve);
    // Both must finish. From height 1, a dissolve speed of 2 is done after 0.5 seconds and a
    // melting speed of 0.5 after 2, so the melt lasts 2 seconds.
    if (dissolve >= 1 && height <= 0) break;
    co_await NextFrame();
  }
  melting_ = false;
}

void IceWall::OnCreate() {
  // Remembered before the layer is set to 0; BuildWall gives it back once the wall is complete.
  layer = object().layer();
  object().SetLayer(0);
  hitsReceived = 0;
  built = false;
  melting = false;
  refreshmentTimer = 0;
  auto shuffle = [this](std::vector<Handle<SceneObject>>& parts) {
    for (const auto& part : parts)
      if (SceneObject* shown = part.get()) shown->SetActive(false);
    // Swaps the last unsettled part with a random one from the start of the list up to it, so the
    // parts appear in a different order for each wall. Lists of one or none skip the loop.
    for (std::size_t k = parts.size(); k >= 2; --k) {
      const auto j = static_cast<std::size_t>(world().random().Range(0, static_cast<int>(k) - 1));
      std::swap(parts[k - 1], parts[j]);
    }
  };
  shuffle(iceBlocks);
  shuffle(shards);
}

void IceWall::OnFirstFrame() {
  overtimeStacks.clear();
  timesHitByCrankel = {0, 0};
}

void IceWall::SetIceWallParts() {
  auto fill = [](const Handle<SceneObject>& container, std::vector<Handle<SceneObject>>& parts) {
    parts.clear();
    if (SceneObject* holder = container.get())
      for (const auto& child : holder->children()) parts.emplace_back(child.get());
  };
  fill(iceBlocksContainer, iceBlocks);
  fill(shardsContainer, shards);
}

void IceWall::ShowShare(const std::vector<Handle<SceneObject>>& parts, int hit, int steps) {
  if (steps <= 0 || parts.empty()) return;
  const int count = static_cast<int>(parts.size());
  // Rounds up so that the shares cover all parts: 10 parts in 4 steps give 3, 3, 3 and 1. With 5
  // parts the share is 2 and the fourth hit finds nothing left to show.
  const int per = (count + steps - 1) / steps;
  const int from = (hit - 1) * per;
  const int to = hit >= steps ? count : std::min(count, hit * per);
  for (int i = from; i < to; ++i)
    if (SceneObject* part = parts[static_cast<std::size_t>(i)].get()) part->SetActive(true);
}

void IceWall::BuildWall(Room& room, int steps, IceCart* cart) {
  if (iceCart.get() != cart) return;
  // Comes before the test for a finished wall, so further hits from its own cart keep the wall
  // from melting.
  refreshmentTimer = 0;
  if (built) return;
  ++hitsReceived;
  ShowShare(iceBlocks, hitsReceived, steps);
  ShowShare(shards, hitsReceived, steps);
  built = hitsReceived >= steps;
  if (!built) return;
  const bool changed = object().layer() != layer;
  object().SetLayer(layer);
  // The room is told only on a real change of layer, and only if this wall is the one blocking it.
  if (changed && room.Blocked.get() == &object()) room.MakeCrankelHitObstacle();
}

void IceWall::TakeDamage(float value, WeaponType type, float damageOvertimeDuration) {
  const float dealt = CheckDamageModifiers(type, value);
  health -= dealt;
  ReceivingDamageIndicator(DamageIndicator::None);
  // Damage over time needs a positive duration and a modifier that raised the hit: 10 dealt as 20
  // qualifies, 10 dealt as 10 does not.
  if (!(damageOvertimeDuration > 0) || !(dealt > value)) return;
  if (Overtime* stack = FindStack(type)) {
    // A type keeps a single stack. An equal or stronger hit replaces its damage and restarts its
    // duration; a weaker one leaves it alone.
    if (dealt >= stack->damage) {
      stack->duration = damageOvertimeDuration;
      stack->damage = dealt;
    }
    return;
  }
  overtimeStacks.push_back({damageOvertimeDuration, dealt, DamageIndicator::None, type});
  StartOvertime(type);
}

void IceWall::ReceivingDamageIndicator(DamageIndicator) {
  if (SceneObject* crack = fractureRotation.get()) Operations::CallOn(*crack, "Rotate", {});
}

void IceWall::OnFrame() {
  if (CheckIfDead()) {
    if (!melting) {
      // Leaves its layer as soon as melting begins. The melters are asked from the next frame on,
      // and a wall without any is removed then.
      object().SetLayer(0);
      melting = true;
      for (const auto& melter : melters)
        if (IceWallMelter* part = melter.get()) part->MeltWall();
    } else if (std::none_of(melters.begin(), melters.end(),
                            [](const Handle<IceWallMelter>& melter) { return melter && melter->IsMelting(); })) {
      SetEnabled(false);
      if (EnemyManager* spawner = EnemyManager::Instance()) {
        const Room* target = room();
        spawner->RemoveExtraEnemy(this, target ? target->roomId : -1);
      }
      DestroyObject();
      return;
    }
  }
  refreshmentTimer += world().clock().delta();
  // Running out of time uses the same path as being destroyed: the next frame finds the health at
  // 0 and starts the melt.
  if (refreshmentTimer >= timeBeforeMelting) health = 0;
}

}  // namespace crankels
