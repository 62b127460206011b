/*
 * Plays a full-screen video between two fades and then leaves the scene. The first frame prepares
 * the video and starts the fade routine; the routine asks for playback halfway, and the per-frame
 * update starts the video once it is prepared and watches for its end. The end, a skip and a
 * failure all leave through Exit, which acts only once.
 */
#include "game/film/cinematic_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/data/data_between_scenes.h"
#include "game/shell/audio_manager.h"
#include "game/shell/scene_loader_helper.h"

namespace crankels {

void CinematicManager::SetPanelAlpha(float alpha) const {
  if (Image* panel = fadePanel.get()) panel->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

void CinematicManager::OnFirstFrame() {
  if (SceneObject* container = videoContainer.get()) container->SetActive(false);
  if (SceneObject* button = skipButton.get()) button->SetActive(false);
  SetPanelAlpha(0);
  VideoPlayer* video = videoPlayer.get();
  if (video) video->Prepare();
  if (!video || video->failed()) {
    if (!video) Log::Error("the cinematic has no video player");
    Exit();
    return;
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(0, fadeDuration);
  StartRoutine(Fade());
}

Routine CinematicManager::Fade() {
  // The timer may overshoot: with a duration of 1 and frames of 0.4 the alpha goes 0.4, 0.8, 1.2,
  // and SetPanelAlpha clamps the last to 1. A duration of 0 skips the loop and so the division.
  for (float timer = 0; timer < fadeDuration;) {
    timer += world().clock().delta();
    SetPanelAlpha(timer / fadeDuration);
    co_await NextFrame();
  }
  // The container is shown while the panel covers the screen, so its appearance is hidden.
  if (SceneObject* container = videoContainer.get()) container->SetActive(true);
  PlayCinematic();
  for (float timer = 0; timer < fadeDuration;) {
    timer += world().clock().delta();
    SetPanelAlpha(1 - timer / fadeDuration);
    co_await NextFrame();
  }
  co_await Seconds(skipDelay);
  if (SceneObject* button = skipButton.get()) button->SetActive(true);
}

// Only records the request, because the video may still be preparing; OnFrame makes the actual
// start.
void CinematicManager::PlayCinematic() { waitingForVideo_ = true; }

void CinematicManager::OnFrame() {
  VideoPlayer* video = videoPlayer.get();
  if (exited_) return;
  if (!video || video->failed()) {
    Exit();
    return;
  }
  // Tested before the start below, so the video is first asked whether it still plays on the frame
  // after Play.
  if (watching_) {
    if (!video->isPlaying()) Exit();
    return;
  }
  if (waitingForVideo_ && video->isPrepared()) {
    waitingForVideo_ = false;
    watching_ = true;
    video->Play();
  }
}

// Stops the fade routine first, so it can't go on changing the panel or show the button after the
// exit.
void CinematicManager::Skip() {
  StopRoutines();
  Exit();
}

void CinematicManager::Exit() {
  if (exited_) return;
  exited_ = true;
  // A failed or skipped video is also stored as seen.
  if (Preferences* preferences = world().service<Preferences>()) {
    preferences->SetInt(seenCinematicKey, 1);
    preferences->Save();
  }
  if (VideoPlayer* video = videoPlayer.get(); video && video->isPlaying()) video->Stop();
  if (AudioManager* audio = AudioManager::Instance()) audio->SetMusicVolume(1, fadeDuration);
  if (DataBetweenScenes::LoadMenuAfterCinematic) {
    // Cleared before loading, so the request is used up even when there is no loader.
    DataBetweenScenes::LoadMenuAfterCinematic = false;
    if (SceneLoaderHelper* loader = SceneLoaderHelper::Instance())
      loader->LoadScene(scenes::LevelMenu);
    else
      Log::Error("no scene loader: the level menu cannot be opened after the cinematic");
  }
  world().UnloadScene(object().scene());
}

}  // namespace crankels
