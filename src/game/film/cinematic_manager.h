#pragma once
#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/video/video_player.h"

namespace crankels {

// The opening film's scene, always loaded over another: it fades the music and the screen out, shows the film
// as the screen clears, offers a skip button five seconds later, and when the film ends or is skipped records
// "SeenCinematic", brings the music back and unloads itself, going on to the level menu when the main menu's
// first Play asked for it. A film that cannot be played is logged and ends the cinematic at once.
class CinematicManager : public Component {
  CRANKELS_COMPONENT(CinematicManager)
 public:
  static constexpr const char* seenCinematicKey = "SeenCinematic";
  static constexpr float skipDelay = 5;

  Handle<VideoPlayer> videoPlayer;
  float fadeDuration = 1;
  Handle<Image> fadePanel;
  Handle<SceneObject> videoContainer;
  Handle<SceneObject> skipButton;

  void Skip();
  void Exit();
  // Starts the film once it is prepared; the fade calls it when the screen is black.
  void PlayCinematic();

  bool exited() const { return exited_; }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void SetPanelAlpha(float alpha) const;
  Routine Fade();

  bool waitingForVideo_ = false;
  bool watching_ = false;
  bool exited_ = false;

  BOOST_DESCRIBE_CLASS(CinematicManager, (),
                       (videoPlayer, fadeDuration, fadePanel, videoContainer, skipButton, Skip, Exit), (), ())
};

}  // namespace crankels
