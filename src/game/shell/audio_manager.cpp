/*
 * Plays short sounds on three pools of audio sources and fades the volume of one music source.
 * AddAudioClip sorts the pool of the wanted priority, looks at its front entry and either starts
 * the clip there or drops it. Music changes run as routines that take a Fade from BeginFade and
 * advance it through StepFade once a frame. The pools are filled on the first frame, so a sound
 * requested earlier finds an empty pool and is dropped.
 */
#include "game/shell/audio_manager.h"

#include <algorithm>

#include "engine/scene/world.h"

namespace crankels {
namespace {

std::vector<AudioManager::AudioSourcePrio> MakePool(const std::vector<Handle<AudioSource>>& sources) {
  std::vector<AudioManager::AudioSourcePrio> pool;
  pool.reserve(sources.size());
  for (const auto& source : sources) pool.push_back({source, AudioManager::Prio::Low, 0});
  return pool;
}

SceneObject& RootOf(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  return *root;
}

}  // namespace

AudioManager* AudioManager::instance_ = nullptr;

// A negative result means this entry is the better choice. Of two busy Low entries, the one with
// count 3 comes before the one with count 7, but any idle live source comes before both.
int AudioManager::AudioSourcePrio::CompareTo(const AudioSourcePrio& other) const {
  // This test has to come first: IsFree is also true for a gone source, which would otherwise sort
  // among the idle ones.
  const bool gone = !Source;
  if (gone != !other.Source) return gone ? 1 : -1;
  const bool playing = !IsFree();
  if (playing != !other.IsFree()) return playing ? 1 : -1;
  if (Priority != other.Priority) return Priority < other.Priority ? -1 : 1;
  if (Consecutive != other.Consecutive) return Consecutive < other.Consecutive ? -1 : 1;
  return 0;
}

void AudioManager::OnCreate() {
  if (instance_ && instance_ != this) {
    object().Destroy();
    return;
  }
  instance_ = this;
  world().KeepAcrossLoads(RootOf(object()));
}

void AudioManager::OnFirstFrame() {
  if (instance_ != this) return;
  // The pools are copies, so later changes to the public source lists do not reach them.
  lowPrioList_ = MakePool(lowPrioAudioSources);
  mediumPrioList_ = MakePool(mediumPrioAudioSources);
  highPrioList_ = MakePool(highPrioAudioSources);
  consecutive_ = 0;
}

void AudioManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

std::vector<AudioManager::AudioSourcePrio>& AudioManager::PoolOf(Prio prio) {
  switch (prio) {
    case Prio::Medium:
      return mediumPrioList_;
    case Prio::High:
      return highPrioList_;
    default:
      return lowPrioList_;
  }
}

const std::vector<AudioManager::AudioSourcePrio>& AudioManager::pool(Prio prio) const {
  // PoolOf only selects a member and writes nothing, and the result is handed out as const again.
  return const_cast<AudioManager*>(this)->PoolOf(prio);
}

// Sorts the pool in place, so the returned pointer names the chosen entry only until the next
// sort. Gone sources sort last, so a gone one at the front means that none is left.
AudioManager::AudioSourcePrio* AudioManager::GetFirstAvailableAudioSource(Prio prio) {
  std::vector<AudioSourcePrio>& list = PoolOf(prio);
  if (list.empty()) return nullptr;
  std::stable_sort(list.begin(), list.end(),
                   [](const AudioSourcePrio& a, const AudioSourcePrio& b) { return a.CompareTo(b) < 0; });
  return list.front().Source ? &list.front() : nullptr;
}

void AudioManager::AddAudioClip(std::string_view clip, Prio prio) {
  if (clip.empty()) return;
  AudioSourcePrio* entry = GetFirstAvailableAudioSource(prio);
  if (!entry) return;
  // An entry takes the priority of the sound it plays, so a busy Medium or High entry normally
  // equals the request, which is dropped. A source started from elsewhere can still hold its
  // initial Low and be taken over.
  if (!entry->IsFree() && prio <= entry->Priority) return;
  entry->Priority = prio;
  // One counter serves all three pools; only the order of its values matters.
  entry->Consecutive = ++consecutive_;
  entry->Source->SetClip(std::string(clip));
  entry->Source->Play();
}

void AudioManager::ChangeMusic(std::string_view clip, float switchMusicTime) {
  const float time = switchMusicTime > 0 ? switchMusicTime : timeToChangeMusic;
  if (clip.empty()) {
    StartRoutine(FadeAudioAndStop(time));
  } else if (!music || music->clip.name != clip) {
    // A missing music source also leads here, and the routine then ends at BeginFade.
    StartRoutine(FadeAudioAndSwitch(std::string(clip), time));
  } else {
    SetMusicVolume(1, 1);
  }
}

void AudioManager::SetMusicVolume(float targetVolume, float switchMusicTime) {
  if (switchMusicTime > 0) {
    StartRoutine(FadeAudio(targetVolume, switchMusicTime));
  } else if (music) {
    music->SetVolume(targetVolume);
  }
}

// Starts from the volume of the moment, so a fade begun in the middle of another makes no jump.
std::optional<AudioManager::Fade> AudioManager::BeginFade(float targetVolume, float fadeTime) const {
  if (!music) return std::nullopt;
  return Fade{music->volume, targetVolume, fadeTime};
}

bool AudioManager::StepFade(Fade& fade) const {
  if (!music) return true;
  // A time of 0 or less ends at once, which also keeps a zero divisor out of the division below.
  if (!(fade.elapsed < fade.time)) {
    music->SetVolume(fade.target);
    return true;
  }
  fade.elapsed += world().clock().delta();
  // Fading from 1 to 0 over 2 seconds, an elapsed 0.5 gives 1 - 0.25 = 0.75. The clamp holds the
  // frame that overshoots at the target.
  music->SetVolume(fade.start + (fade.target - fade.start) * std::clamp(fade.elapsed / fade.time, 0.0f, 1.0f));
  return false;
}

// The switch and the stop step their fades inline instead of awaiting FadeAudio as a child routine: a child
// that is waited on when its parent is ended early (its object destroyed mid-fade) is not freed with it.
Routine AudioManager::FadeAudio(float targetVolume, float fadeTime) {
  std::optional<Fade> fade = BeginFade(targetVolume, fadeTime);
  if (!fade) co_return;
  while (!StepFade(*fade)) co_await NextFrame();
}

// Takes the name by value because the caller's view may be gone before the fade-out ends.
Routine AudioManager::FadeAudioAndSwitch(std::string newClip, float fadeTime) {
  std::optional<Fade> out = BeginFade(0, fadeTime / 2);
  if (!out) co_return;
  while (!StepFade(*out)) co_await NextFrame();
  // StepFade also reports the end when the source has gone, so the handle is tested again after
  // the wait.
  if (!music) co_return;
  music->SetClip(std::move(newClip));
  music->Play();
  std::optional<Fade> in = BeginFade(1, fadeTime / 2);
  while (in && !StepFade(*in)) co_await NextFrame();
}

Routine AudioManager::FadeAudioAndStop(float fadeTime) {
  std::optional<Fade> out = BeginFade(0, fadeTime);
  if (!out) co_return;
  while (!StepFade(*out)) co_await NextFrame();
  if (music) music->Stop();
}

}  // namespace crankels
