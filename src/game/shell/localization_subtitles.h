#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/video/video_player.h"

namespace crankels {

// Timed subtitles over a playing film. Cues are taken in order, one a frame, once the film's own time reaches
// them: a showing cue puts the translation of its key in the label and fades the box in; a hiding cue hides it at
// once. Nothing happens while the film does not play, and the box stays hidden once every cue has been taken.
class LocalizationSubtitles : public Component {
  CRANKELS_COMPONENT(LocalizationSubtitles)
 public:
  struct TextPerTimestamp {
    float timeStamp = 0;  // seconds of the film
    std::string key;
    bool hide = false;
  };

  Handle<Label> text;
  Handle<CanvasGroup> subtitleBox;
  Handle<VideoPlayer> videoPlayer;
  float fadeDuration = 0.25f;
  std::vector<TextPerTimestamp> textPerTimestamps;

  // The cues still to come.
  const std::deque<TextPerTimestamp>& actionsQueue() const { return actionsQueue_; }

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void SetAlpha(float alpha) const;
  Routine FadeSubtitle();

  std::deque<TextPerTimestamp> actionsQueue_;

  BOOST_DESCRIBE_CLASS(LocalizationSubtitles, (), (text, subtitleBox, videoPlayer, fadeDuration, textPerTimestamps), (),
                       ())
};

BOOST_DESCRIBE_STRUCT(LocalizationSubtitles::TextPerTimestamp, (), (timeStamp, key, hide))

}  // namespace crankels
