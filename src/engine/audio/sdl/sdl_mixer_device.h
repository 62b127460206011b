#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/limiter.h"

struct Mix_Chunk;

namespace crankels {

// The desktop's sound device, on SDL_mixer: clips are Ogg Vorbis files decoded into memory when first played, and
// every voice has a mixing channel of its own, so a pool of sources never steals a channel from another. The
// mixed sound passes the soft limiter on its way out, so however much plays at once it stays under full scale.
class SdlMixerDevice : public AudioDevice {
 public:
  // None, with error filled, when no sound device opens.
  static std::unique_ptr<SdlMixerDevice> Open(std::string& error);
  ~SdlMixerDevice() override;

  bool Load(AudioClip& clip, std::string& error) override;
  Voice Play(const AudioClip& clip, bool loop, float gain) override;
  void SetGain(Voice voice, float gain) override;
  void Stop(Voice voice) override;
  bool Playing(Voice voice) const override;
  std::string_view name() const override { return "SDL_mixer"; }

 private:
  SdlMixerDevice() = default;
  int ChannelOf(Voice voice) const;
  int FreeChannel();
  // SDL_mixer's post-mix hook, on the sound thread: the master bus with its limiter.
  static void MasterBus(void* self, unsigned char* stream, int length);

  std::vector<Mix_Chunk*> chunks_;
  std::vector<Voice> owners_;  // the voice each mixing channel plays, or 0
  Voice next_ = 1;
  int channels_ = 0;
  bool float_ = false;
  std::unique_ptr<SoftLimiter> limiter_;  // touched only on the sound thread once open
  std::vector<float> bus_;
};

// The desktop's device when one opens, otherwise the silent one with a line in the log saying so.
std::unique_ptr<AudioDevice> OpenDesktopAudioDevice();

}  // namespace crankels
