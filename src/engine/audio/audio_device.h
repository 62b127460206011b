#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace crankels {

// What the engine asks of a sound device: load a clip, play it once or looped at a gain, change the gain, stop it,
// and say whether it still plays. A voice is one play of a clip; 0 is no voice. A voice counts as playing from the
// moment it is started until its clip has ended or it is stopped, so several plays in one frame get different
// voices. The device is used from the main thread only.
class AudioDevice {
 public:
  using Voice = std::uint32_t;

  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  virtual ~AudioDevice() = default;

  // Reads the clip's file and sets its length; fills error and returns false when it cannot.
  virtual bool Load(AudioClip& clip, std::string& error) = 0;
  // Starts a loaded clip from its beginning. Returns 0 when it cannot be played.
  virtual Voice Play(const AudioClip& clip, bool loop, float gain) = 0;
  virtual void SetGain(Voice voice, float gain) = 0;
  virtual void Stop(Voice voice) = 0;
  virtual bool Playing(Voice voice) const = 0;
  // Called once a frame with the real time that passed.
  virtual void Advance(float seconds) { (void)seconds; }
  virtual std::string_view name() const = 0;
};

}  // namespace crankels
