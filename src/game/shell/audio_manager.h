#pragma once
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// Every sound of the game: short sounds through three pools of sources chosen by priority, and one music source
// whose clip is switched with volume fades. One per process: the first scene brings it and it is kept across
// scene loads; a later one removes its whole object. Sounds can be played from its first frame on.
//
// A sound is dropped, without a trace, when every source of its pool is busy with a sound of the same or a higher
// priority; a busy source is taken over, cut off, only by a sound of higher priority. Music fades count scaled
// time, so they hold while the game is paused, and they are never cancelled: when several overlap, each writes
// the volume every frame until its own end, and the one that ends last leaves its target.
class AudioManager : public Component {
  CRANKELS_COMPONENT(AudioManager)
 public:
  enum class Prio : std::int32_t { Low = 0, Medium = 1, High = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(Prio, Low, Medium, High)

  // One pooled source and what it last played.
  struct AudioSourcePrio {
    Handle<AudioSource> Source;
    Prio Priority = Prio::Low;
    int Consecutive = 0;  // the play count at which it last started a sound

    bool IsFree() const { return !Source || !Source->isPlaying(); }
    // Idle before playing, then the lower priority, then the one started longer ago. A source that is gone sorts
    // last and is never chosen.
    int CompareTo(const AudioSourcePrio& other) const;
  };

  std::vector<Handle<AudioSource>> lowPrioAudioSources;
  std::vector<Handle<AudioSource>> mediumPrioAudioSources;
  std::vector<Handle<AudioSource>> highPrioAudioSources;
  Handle<AudioSource> music;
  float timeToChangeMusic = 0;  // seconds; what a switch time of 0 or less stands for

  static AudioManager* Instance() { return instance_; }

  // Plays a short clip on the pool of its priority (Medium and High have their own, anything else plays on Low).
  void AddAudioClip(std::string_view clip, Prio prio);
  // Switches to another clip (fading out, then in, over half the time each), fades the current clip back to full
  // volume over a second when it is the one given, or with no clip fades out and stops. A time of 0 or less means
  // timeToChangeMusic.
  void ChangeMusic(std::string_view clip, float switchMusicTime);
  // Sets the music source's volume (0 to 1) at once with a time of 0 or less, otherwise fades it over that time.
  void SetMusicVolume(float targetVolume, float switchMusicTime);

  AudioSourcePrio* GetFirstAvailableAudioSource(Prio prio);
  const std::vector<AudioSourcePrio>& pool(Prio prio) const;
  int consecutive() const { return consecutive_; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  // One fade of the music source's volume, stepped once a frame.
  struct Fade {
    float start;
    float target;
    float time;
    float elapsed = 0;
  };
  std::vector<AudioSourcePrio>& PoolOf(Prio prio);
  std::optional<Fade> BeginFade(float targetVolume, float fadeTime) const;
  // Writes the fade's volume for this frame; true once it has reached its end (or the music source is gone).
  bool StepFade(Fade& fade) const;
  Routine FadeAudio(float targetVolume, float fadeTime);
  Routine FadeAudioAndSwitch(std::string newClip, float fadeTime);
  Routine FadeAudioAndStop(float fadeTime);

  static AudioManager* instance_;
  std::vector<AudioSourcePrio> lowPrioList_;
  std::vector<AudioSourcePrio> mediumPrioList_;
  std::vector<AudioSourcePrio> highPrioList_;
  int consecutive_ = 0;

  BOOST_DESCRIBE_CLASS(AudioManager, (),
                       (lowPrioAudioSources, mediumPrioAudioSources, highPrioAudioSources, music, timeToChangeMusic),
                       (), ())
};

}  // namespace crankels
