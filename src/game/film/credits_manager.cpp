/*
 * Notes the name of the current clip on the first frame, before it asks for the credits music, and
 * hands that name back on Exit before unloading its own scene.
 */
#include "game/film/credits_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/shell/audio_manager.h"

namespace crankels {

void CreditsManager::OnFirstFrame() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (const AudioSource* music = audio->music.get()) previousMusic = music->clip.name;
  audio->ChangeMusic(creditsMusic.name, -1);
}

void CreditsManager::Exit() {
  // A repeated Exit does nothing.
  if (left_) return;
  left_ = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->ChangeMusic(previousMusic, -1);
  world().UnloadScene(object().scene());
}

}  // namespace crankels
