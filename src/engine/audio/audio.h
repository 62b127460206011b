#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_manifest.h"
#include "engine/core/event.h"

namespace crankels {

class ContentLibrary;
class World;

// The game's sound: the device, the mixer and the clips of the sound manifest. One per game, set as the world's
// service; sources play through it by clip name. A clip is loaded on its first play and kept. What plays is
// heard at its source's volume times its channel's gain, and follows the mixer when a level changes. A clip that
// cannot be loaded is logged once and plays as silence.
//
// So that a heavy battle neither drones nor piles up past full scale, voices are capped: a clip sounds at most
// maxVoicesPerClip times at once, the oldest of them making room for a new play, and the effects at most
// maxEffectVoices at once, the quietest (the oldest among equals) making room; a play quieter than every effect
// already sounding is dropped instead. Music is never cut for an effect.
class Audio {
 public:
  using Voice = AudioDevice::Voice;
  static constexpr int maxVoicesPerClip = 3;
  static constexpr int maxEffectVoices = 16;

  explicit Audio(std::unique_ptr<AudioDevice> device);
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Takes the clips and the library of the content's sound manifest; logs its faults.
  void UseManifest(ContentLibrary& content);
  // Adds or replaces a clip by hand; one without a file keeps the length it is given.
  void DefineClip(AudioClip clip);

  bool HasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }
  // The clip of that name, loaded; none for a name the manifest does not know (logged).
  const AudioClip* Clip(std::string_view name);
  // The clip name the manifest's library gives a key, or empty.
  std::string LibraryClip(std::string_view key) const;

  Mixer& mixer() { return mixer_; }
  AudioDevice& device() { return *device_; }

  // Starts a clip from its beginning, looped when asked or when the clip is made to loop; 0 when there is no such
  // clip or the device cannot play it.
  Voice Play(std::string_view clip, MixerChannel channel, float volume, bool loop);
  void SetVolume(Voice voice, float volume);
  void Stop(Voice voice);
  bool Playing(Voice voice) const { return voice != 0 && device_->Playing(voice); }

  // Advances the device by the real time of a frame and applies changed mixer levels.
  void Advance(float seconds);
  // Makes this the world's audio service and advances it at the start of every frame for as long as the returned
  // subscription lives. The audio must outlive the world's objects.
  [[nodiscard]] Subscription Attach(World& world);

 private:
  struct Sounding {
    Voice voice;
    MixerChannel channel;
    float volume;
    const AudioClip* clip;
    std::uint64_t started;
  };
  float GainFor(MixerChannel channel, float volume) const;
  // Stops what must give way for a new play; false when the new play is the one to drop.
  bool MakeRoom(const AudioClip& clip, MixerChannel channel, float volume);

  std::unique_ptr<AudioDevice> device_;
  Mixer mixer_;
  std::map<std::string, AudioClip, std::less<>> clips_;
  std::map<std::string, std::string, std::less<>> library_;
  std::vector<Sounding> playing_;
  int appliedMixer_ = 0;
  std::uint64_t plays_ = 0;
};

}  // namespace crankels
