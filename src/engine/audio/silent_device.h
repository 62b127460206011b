#pragma once
#include <vector>

#include "engine/audio/audio_device.h"

namespace crankels {

// A sound device that plays nothing but keeps time: a voice plays for its clip's length of real time, advanced
// once a frame, so that a headless game, a test and a machine without sound behave as if they were heard. A clip's
// length comes from its Ogg Vorbis file.
class SilentDevice : public AudioDevice {
 public:
  bool Load(AudioClip& clip, std::string& error) override;
  Voice Play(const AudioClip& clip, bool loop, float gain) override;
  void SetGain(Voice voice, float gain) override;
  void Stop(Voice voice) override;
  bool Playing(Voice voice) const override;
  void Advance(float seconds) override;
  std::string_view name() const override { return "silent"; }

  // The gain a voice was last given, or -1 when it does not play; tests read what the mixer made of a volume.
  float GainOf(Voice voice) const;

 private:
  struct Playback {
    Voice voice;
    float length;
    float elapsed;
    bool loop;
    float gain;
  };
  const Playback* Find(Voice voice) const;

  std::vector<Playback> playing_;
  Voice next_ = 1;
};

}  // namespace crankels
