#pragma once
#include <boost/describe/enum.hpp>
#include <cstdint>
#include <string>

#include "engine/audio/clip_ref.h"
#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// The interface and event sounds that many places play, looked up by key instead of named by each caller.
enum class Clips : std::int32_t {
  click = 0,
  win = 1,
  lose = 2,
  specialClick = 3,
  coins = 4,
  countdown = 5,
  turbines = 6
};
BOOST_DESCRIBE_ENUM(Clips, click, win, lose, specialClick, coins, countdown, turbines)

// A scene's clip for each key, as content sets it.
struct AudioLibraryDictionary {
  ClipRef click;
  ClipRef win;
  ClipRef lose;
  ClipRef specialClick;
  ClipRef coins;
  ClipRef countdown;
  ClipRef turbines;

  const ClipRef& operator[](Clips key) const;
};
BOOST_DESCRIBE_STRUCT(AudioLibraryDictionary, (), (click, win, lose, specialClick, coins, countdown, turbines))

// The current scene's sound library. A key the scene leaves unset takes the clip the sound manifest's library
// gives it. The first library in play is the one in use: a scene loaded on top of another leaves the lower one in
// charge and removes its own (only that component); when the library's scene ends, the next scene's takes over. Callers
// play its clips at High priority.
class AudioLibrary : public Component {
  CRANKELS_COMPONENT(AudioLibrary)
 public:
  AudioLibraryDictionary library;

  static AudioLibrary* Instance() { return instance_; }
  // The clip name of a key, or empty when neither the scene nor the manifest has one.
  std::string Clip(Clips key) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static AudioLibrary* instance_;

  BOOST_DESCRIBE_CLASS(AudioLibrary, (), (library), (), ())
};

// Plays the library's coin sound several times at once, from interface events.
class CoinSounds : public Component {
  CRANKELS_COMPONENT(CoinSounds)
 public:
  // Each play takes another source of the high pool, so they sound together; those with no free source are
  // dropped.
  void playCoinSound(int amount);

 private:
  BOOST_DESCRIBE_CLASS(CoinSounds, (), (playCoinSound), (), ())
};

}  // namespace crankels
