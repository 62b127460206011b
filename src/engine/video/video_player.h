#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/content/fields.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/video/video_decoder.h"

namespace crankels {

// Plays a film from the content folder: its pictures go into a texture shown as the sprite "video/<sprite>" (an
// interface Image with that sprite shows the film), its soundtrack through the world's audio on a mixer channel.
// Prepare reads the file; Play starts it from the beginning; the film plays in real time (uncapped, so that it keeps
// with its sound on a slow machine) and stops by itself after its last picture. A film that cannot be read, or a host
// without a film decoder, leaves the player failed and never playing, with the reason logged.
class VideoPlayer : public Component {
  CRANKELS_COMPONENT(VideoPlayer)
 public:
  std::string clip;    // below the content folder, e.g. "film/opening.webm"
  std::string sprite;  // the name the pictures are shown under, in the atlas "video"
  float volume = 1;
  MixerChannel channel = MixerChannel::Music;

  static constexpr const char* atlasName = "video";

  // Reads the film and shows its first picture; does nothing once prepared.
  void Prepare();
  void Play();
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  // Seconds since Play, as the film counts them.
  double time() const { return time_; }
  // What the prepared film holds.
  const VideoInfo& info() const { return info_; }
  // Pictures shown since Play, the first included.
  int framesShown() const { return framesShown_; }
  const TexturePtr& texture() const { return texture_; }

  // Moves the film on by seconds of real time; the player's own frame step calls it.
  void Advance(double seconds);

 protected:
  void OnFrame() override;
  void OnDisable() override { Stop(); }

 private:
  void Fail(std::string error);
  // Decodes the pictures due by time_ and shows the last of them.
  bool CatchUp();
  // Back to the first picture, shown.
  void Rewind();

  std::unique_ptr<VideoDecoder> decoder_;
  TexturePtr texture_;
  VideoInfo info_;
  std::string soundClip_;
  Audio::Voice voice_ = 0;
  bool prepared_ = false;
  bool playing_ = false;
  bool failed_ = false;
  std::string error_;
  double time_ = 0;
  int framesShown_ = 0;

  BOOST_DESCRIBE_CLASS(VideoPlayer, (), (clip, sprite, volume, channel, Prepare, Play, Stop), (), ())
};

}  // namespace crankels
