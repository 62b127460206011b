/*
 * Keeps time for sounds that nobody hears. Load works out a clip's length, Play files a playback
 * with that length in playing_, and Advance adds elapsed time and drops what has run out. SetGain,
 * Stop, Playing and GainOf find a playback by its voice number, so a voice that has ended or been
 * stopped simply matches nothing.
 */
#include "engine/audio/silent_device.h"

#include <algorithm>

#include "engine/audio/ogg_length.h"

namespace crankels {

bool SilentDevice::Load(AudioClip& clip, std::string& error) {
  if (clip.samples) {
    if (clip.sampleChannels <= 0 || clip.sampleRate <= 0) {
      error = "decoded sound without channels or rate";
      return false;
    }
    // Samples count every channel, so 88200 samples at 2 channels and 44100 Hz last 1 second.
    clip.length = static_cast<float>(static_cast<double>(clip.samples->size()) / clip.sampleChannels / clip.sampleRate);
    return true;
  }
  // A clip with neither samples nor file loads successfully and keeps the length it had.
  if (clip.file.empty()) return true;
  const std::optional<float> length = OggVorbisLength(clip.file, error);
  if (!length) return false;
  clip.length = *length;
  return true;
}

AudioDevice::Voice SilentDevice::Play(const AudioClip& clip, bool loop, float gain) {
  const Voice voice = next_++;
  // The length is copied here, so loading the clip again does not change a voice already playing.
  playing_.push_back({voice, clip.length, 0, loop, gain});
  return voice;
}

void SilentDevice::SetGain(Voice voice, float gain) {
  for (auto& playback : playing_)
    if (playback.voice == voice) playback.gain = gain;
}

void SilentDevice::Stop(Voice voice) {
  std::erase_if(playing_, [voice](const Playback& playback) { return playback.voice == voice; });
}

bool SilentDevice::Playing(Voice voice) const { return Find(voice) != nullptr; }

void SilentDevice::Advance(float seconds) {
  // A voice ends when elapsed reaches its length exactly; one of length 0 counts as playing until
  // the next Advance.
  for (auto& playback : playing_) playback.elapsed += seconds;
  // A looped clip of no length would never end; it plays until stopped, like any looped clip.
  std::erase_if(playing_,
                [](const Playback& playback) { return !playback.loop && playback.elapsed >= playback.length; });
}

float SilentDevice::GainOf(Voice voice) const {
  const Playback* playback = Find(voice);
  return playback ? playback->gain : -1.0f;
}

// The pointer leads into playing_, so use it before the next Play, Stop or Advance.
const SilentDevice::Playback* SilentDevice::Find(Voice voice) const {
  auto found = std::find_if(playing_.begin(), playing_.end(),
                            [voice](const Playback& playback) { return playback.voice == voice; });
  return found == playing_.end() ? nullptr : &*found;
}

}  // namespace crankels
