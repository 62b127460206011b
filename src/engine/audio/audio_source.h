#pragma once
#include "engine/audio/audio.h"
#include "engine/audio/clip_ref.h"
#include "engine/scene/component.h"

namespace crankels {

// A place sound comes from: a clip, a volume from 0 to 1, once or looped, on a mixer channel. It plays through
// the world's audio service; without one it stays silent and never counts as playing. It stops when it is disabled
// or destroyed. Change the volume with SetVolume while it plays; the field is what content sets.
class AudioSource : public Component {
  CRANKELS_COMPONENT(AudioSource)
 public:
  ClipRef clip;
  float volume = 1;
  bool loop = false;
  MixerChannel channel = MixerChannel::Effects;

  // Starts the clip from its beginning, cutting off what this source played.
  void Play();
  void Stop();
  // Assigns a clip without playing it. The clip that plays goes on until the next Play or Stop.
  void SetClip(std::string name) { clip.name = std::move(name); }
  void SetVolume(float value);
  bool isPlaying() const;
  // Seconds of the assigned clip; 0 without one.
  float clipLength() const;

 protected:
  void OnDisable() override { Stop(); }

 private:
  Audio* audio() const;

  Audio::Voice voice_ = 0;

  BOOST_DESCRIBE_CLASS(AudioSource, (), (clip, volume, loop, channel, Play, Stop), (), ())
};

}  // namespace crankels
