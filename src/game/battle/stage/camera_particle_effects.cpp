/*
 * Plays a splash by animating the splat pictures of one group. CreateParticles picks the group and
 * makes the roll; Splash records each picture's place and scale, computes every frame from those
 * records and restores them at the end, so the next splash starts from the same layout. The
 * showing_ flag is set before the routine starts and cleared when it ends.
 */
#include "game/battle/stage/camera_particle_effects.h"

#include <algorithm>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace crankels {
namespace {

struct Splat {
  Handle<SpriteRenderer> picture;
  glm::vec3 place{0.0f};
  glm::vec3 scale{1.0f};
};

}  // namespace

void CameraParticleEffects::OnFirstFrame() {
  for (SceneObject* group : {mucusParticles.get(), diaperParticles.get()})
    if (group) group->SetActive(false);
}

void CameraParticleEffects::CreateParticles(std::string type) {
  SceneObject* group = type == "Mucus" ? mucusParticles.get() : type == "Diaper" ? diaperParticles.get() : nullptr;
  if (!group || showing_) return;
  const int roll = world().random().Range(0, 99);
  // The roll is at most 99, so a chance of 100 always passes and a chance of 0 never does.
  if (!(displayChance > static_cast<float>(roll))) return;
  showing_ = true;
  StartRoutine(Splash(Handle<SceneObject>(group)));
}

Routine CameraParticleEffects::Splash(Handle<SceneObject> group) {
  if (!group) {
    showing_ = false;
    co_return;
  }
  std::vector<SpriteRenderer*> pictures;
  group->GetComponentsInChildren(pictures, true);
  std::vector<Splat> splats;
  for (SpriteRenderer* picture : pictures)
    splats.push_back(
        {Handle<SpriteRenderer>(picture), picture->object().transform().position, picture->object().transform().scale});
  group->SetActive(true);
  // The lower bound keeps the division below valid when displayEffect is 0.
  const float length = std::max(displayEffect, 0.01f);
  for (float time = 0; time < length; time += world().clock().delta()) {
    const float share = time / length;
    const float pop = popTime > 0 ? std::min(time / popTime, 1.0f) : 1.0f;
    // A little overshoot as it lands, then the splat sits.
    const float landing = pop < 1 ? pop * (1.15f - 0.15f * pop) : 1.0f;
    // Opaque for the first 60 percent, then linear: a share of 0.8 gives an alpha of 0.5.
    const float fade = share < 0.6f ? 1.0f : 1.0f - (share - 0.6f) / 0.4f;
    for (const Splat& splat : splats) {
      // The handle is read anew each frame, as a picture may be gone by then.
      SpriteRenderer* picture = splat.picture.get();
      if (!picture) continue;
      Transform& place = picture->object().transform();
      place.scale = splat.scale * landing;
      place.position = splat.place - glm::vec3(0, runDown * share * share, 0);
      picture->color.a = fade;
    }
    co_await NextFrame();
  }
  for (const Splat& splat : splats)
    if (SpriteRenderer* picture = splat.picture.get()) {
      picture->object().transform().position = splat.place;
      picture->object().transform().scale = splat.scale;
      picture->color.a = 1;
    }
  if (SceneObject* shown = group.get()) shown->SetActive(false);
  showing_ = false;
}

}  // namespace crankels
