/*
 * Drives a subtitle box from a video's own clock. The first frame copies the configured cues into
 * a queue that later frames consume from the front, so textPerTimestamps itself stays whole.
 */
#include "game/shell/localization_subtitles.h"

#include <algorithm>

#include "engine/scene/world.h"
#include "game/shell/localization_manager.h"

namespace crankels {

void LocalizationSubtitles::OnFirstFrame() { actionsQueue_.assign(textPerTimestamps.begin(), textPerTimestamps.end()); }

void LocalizationSubtitles::SetAlpha(float alpha) const {
  if (CanvasGroup* box = subtitleBox.get()) box->alpha = alpha;
}

void LocalizationSubtitles::OnFrame() {
  const VideoPlayer* video = videoPlayer.get();
  if (!video || !video->isPlaying()) return;
  if (actionsQueue_.empty()) {
    SetAlpha(0);
    return;
  }
  // Looks at the front cue alone, so a cue with an earlier time further back waits its turn.
  if (video->time() < actionsQueue_.front().timeStamp) return;
  // Copied, because pop_front destroys the queue's element.
  const TextPerTimestamp cue = actionsQueue_.front();
  actionsQueue_.pop_front();
  if (cue.hide) {
    SetAlpha(0);
    return;
  }
  if (Label* label = text.get()) {
    const LocalizationManager* texts = LocalizationManager::Instance();
    label->SetText(texts ? texts->GetTranslation(cue.key) : std::string());
  }
  // A fade still running from the previous cue would otherwise go on setting the alpha beside the
  // new one.
  StopRoutines();
  StartRoutine(FadeSubtitle());
}

Routine LocalizationSubtitles::FadeSubtitle() {
  float elapsed = 0;
  while (elapsed < fadeDuration) {
    elapsed += world().clock().delta();
    SetAlpha(std::clamp(elapsed / fadeDuration, 0.0f, 1.0f));
    co_await NextFrame();
  }
}

}  // namespace crankels
