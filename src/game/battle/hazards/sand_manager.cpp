/*
 * Times the storms and draws them. When the manager's timer reaches its interval it calls Play,
 * and from then on the storm advances its own clock, moves its layers and sets their alpha through
 * Show until the duration is over. Captured alphas must be read before the first Show, which
 * overwrites the colours they come from.
 */
#include "game/battle/hazards/sand_manager.h"

#include <algorithm>

#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "game/battle/stage/game_manager.h"
#include "game/shell/audio_manager.h"

namespace crankels {

// The layers' own alphas are their full strength; their pictures set them when they are made, after the storm.
void SandStorm::Capture() {
  if (!alphas_.empty()) return;
  for (const Layer& layer : layers) {
    const SceneObject* shown = layer.picture.get();
    const SpriteRenderer* sprite = shown ? shown->GetComponent<SpriteRenderer>() : nullptr;
    // A layer without a sprite stores 1, so that indexes match those of layers.
    alphas_.push_back(sprite ? sprite->color.a : 1.0f);
  }
}

void SandStorm::OnFirstFrame() {
  Capture();
  // Play may have come before the first frame; a gust under way is not hidden.
  if (!playing_) Show(0);
}

void SandStorm::Play() {
  Capture();
  playing_ = true;
  time_ = 0;
  for (const Layer& layer : layers)
    if (SceneObject* shown = layer.picture.get()) shown->transform().position.x = layer.startX;
  object().SetActive(true);
  Show(0);
}

void SandStorm::Stop() {
  playing_ = false;
  Show(0);
}

float SandStorm::strength() const {
  if (!playing_) return 0;
  if (fade <= 0) return 1;
  // The nearer end of the gust sets the strength: with duration 8 and fade 1.5, both 0.75 and 7.25
  // seconds give 0.5, and 1.5 to 6.5 give 1.
  return std::clamp(std::min(time_, duration - time_) / fade, 0.0f, 1.0f);
}

void SandStorm::Show(float alpha) {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    SceneObject* shown = layers[i].picture.get();
    SpriteRenderer* sprite = shown ? shown->GetComponent<SpriteRenderer>() : nullptr;
    if (!sprite) continue;
    sprite->color.a = (i < alphas_.size() ? alphas_[i] : 1.0f) * alpha;
    sprite->SetEnabled(alpha > 0);
  }
}

void SandStorm::OnFrame() {
  if (!playing_) return;
  const float step = world().clock().delta();
  time_ += step;
  if (time_ >= duration) {
    Stop();
    return;
  }
  for (const Layer& layer : layers)
    if (SceneObject* shown = layer.picture.get()) shown->transform().position.x += layer.speed * step;
  Show(strength());
}

void SandManager::OnFirstFrame() { nextInterval = world().random().Range(cooldown.x, cooldown.y); }

void SandManager::OnFrame() {
  const GameManager* stage = GameManager::Instance();
  if (!stage || !stage->IsGameRunning()) return;
  timer += world().clock().delta();
  if (nextInterval > timer) return;
  nextInterval = world().random().Range(cooldown.x, cooldown.y);
  timer = 0;
  if (SandStorm* storm = sandParticles.get()) storm->Play();
  if (AudioManager* audio = AudioManager::Instance(); audio && !sound.empty())
    audio->AddAudioClip(sound, AudioManager::Prio::High);
}

}  // namespace crankels
