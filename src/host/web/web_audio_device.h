#pragma once
#include <string>

#include "engine/audio/silent_device.h"

namespace crankels {

// Sound through the browser's Web Audio. It keeps time as the silent device does, so a voice plays for its clip's
// length of game time whatever the browser does, and hands each play to an AudioContext: clips are decoded
// from the packed content when loaded, each voice is a buffer source behind its own gain. Browsers start such a
// context suspended until the player first touches the page; the page resumes it then, and suspends it while
// the game is in the background. A one-shot started while the context is suspended is not heard later.
class WebAudioDevice final : public SilentDevice {
 public:
  WebAudioDevice();
  // Whether the browser has Web Audio at all; without it every call only keeps time.
  bool available() const { return available_; }

  bool Load(AudioClip& clip, std::string& error) override;
  Voice Play(const AudioClip& clip, bool loop, float gain) override;
  void SetGain(Voice voice, float gain) override;
  void Stop(Voice voice) override;
  void Advance(float seconds) override;
  std::string_view name() const override { return "web audio"; }

 private:
  bool available_ = false;
  int nextSlot_ = 0;
};

}  // namespace crankels
