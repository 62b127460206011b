/*
 * Passes each request to the world's audio service, looked up afresh every time, and remembers
 * only the voice of its latest play.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace crankels {

Audio* AudioSource::audio() const { return created() ? world().service<Audio>() : nullptr; }

void AudioSource::Play() {
  Audio* sound = audio();
  if (!sound) return;
  sound->Stop(voice_);
  // A play without a clip or on an inactive source still ends the old voice and leaves 0.
  voice_ = clip.empty() || !isActiveAndEnabled() ? 0 : sound->Play(clip.name, channel, volume, loop);
}

void AudioSource::Stop() {
  if (Audio* sound = audio()) sound->Stop(voice_);
  voice_ = 0;
}

void AudioSource::SetVolume(float value) {
  volume = std::clamp(value, 0.0f, 1.0f);
  if (Audio* sound = audio()) sound->SetVolume(voice_, volume);
}

bool AudioSource::isPlaying() const {
  const Audio* sound = audio();
  return sound && sound->Playing(voice_);
}

float AudioSource::clipLength() const {
  Audio* sound = audio();
  // Asking for the length loads the clip if needed.
  const AudioClip* assigned = sound && !clip.empty() ? sound->Clip(clip.name) : nullptr;
  return assigned ? assigned->length : 0.0f;
}

}  // namespace crankels
