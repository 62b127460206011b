/*
 * Hands sound clips to the audio manager. PlayOneOf wraps the caller's number into the list's
 * size, so pick 7 among 3 clips plays clips[1].
 */
#include "game/battle/crankels/crankel_sound.h"

#include "game/shell/audio_manager.h"

namespace crankels {

void PlayCrankelSound(const std::string& clip) {
  if (clip.empty()) return;
  if (AudioManager* sound = AudioManager::Instance()) sound->AddAudioClip(clip, AudioManager::Prio::Medium);
}

void PlayOneOf(const std::vector<std::string>& clips, int pick) {
  if (clips.empty()) return;
  const auto index = static_cast<std::size_t>(pick) % clips.size();
  PlayCrankelSound(clips[index]);
}

}  // namespace crankels
