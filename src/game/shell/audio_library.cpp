/*
 * Resolves a sound key to a clip name, first from the scene's own dictionary and then, by the
 * key's enumerator name, from the world's audio service. CoinSounds resolves its clip once and
 * queues it with the audio manager for each repetition.
 */
#include "game/shell/audio_library.h"

#include <boost/describe/enum_to_string.hpp>

#include "engine/audio/audio.h"
#include "engine/scene/world.h"
#include "game/shell/audio_manager.h"

namespace crankels {

const ClipRef& AudioLibraryDictionary::operator[](Clips key) const {
  switch (key) {
    case Clips::click:
      return click;
    case Clips::win:
      return win;
    case Clips::lose:
      return lose;
    case Clips::specialClick:
      return specialClick;
    case Clips::coins:
      return coins;
    case Clips::countdown:
      return countdown;
    case Clips::turbines:
      return turbines;
  }
  // Reached by a value outside the enumeration; static because the caller receives a reference.
  static const ClipRef none;
  return none;
}

AudioLibrary* AudioLibrary::instance_ = nullptr;

void AudioLibrary::OnCreate() {
  if (instance_ && instance_ != this) {
    Destroy();  // only this component: its object may carry others
    return;
  }
  instance_ = this;
}

void AudioLibrary::OnDestroy() {
  // A duplicate that removed itself must not clear the pointer to the library in charge.
  if (instance_ == this) instance_ = nullptr;
}

std::string AudioLibrary::Clip(Clips key) const {
  if (const ClipRef& own = library[key]; !own.empty()) return own.name;
  const Audio* audio = world().service<Audio>();
  const char* name = boost::describe::enum_to_string(key, nullptr);
  return audio && name ? audio->LibraryClip(name) : std::string();
}

void CoinSounds::playCoinSound(int amount) {
  AudioManager* manager = AudioManager::Instance();
  AudioLibrary* sounds = AudioLibrary::Instance();
  if (!manager || !sounds) return;
  const std::string clip = sounds->Clip(Clips::coins);
  // An amount of zero or less plays nothing.
  for (int i = 0; i < amount; ++i) manager->AddAudioClip(clip, AudioManager::Prio::High);
}

}  // namespace crankels
