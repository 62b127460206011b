/*
 * Plays a film against its own clock. Prepare opens the decoder, publishes one texture as an atlas
 * sprite and defines the soundtrack as an audio clip; Advance then moves time_ on, and CatchUp
 * decodes whatever has come due into that same texture. Play does nothing until Prepare has
 * succeeded. Failures go through Fail, after which Prepare and Play return at once.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/content/library.h"
#include "engine/core/log.h"
#include "engine/render/sprite_catalog.h"
#include "engine/scene/world.h"

namespace crankels {

void VideoPlayer::Fail(std::string error) {
  Log::Error("video '{}': {}", clip, error);
  error_ = std::move(error);
  failed_ = true;
  prepared_ = false;
  Stop();
}

void VideoPlayer::Prepare() {
  if (prepared_ || failed_) return;
  decoder_ = VideoDecoders::Make();
  if (!decoder_) return Fail("this platform plays no films");
  if (clip.empty()) return Fail("no film is set");
  const ContentLibrary* content = created() ? world().service<ContentLibrary>() : nullptr;
  const std::string path = content ? (content->root() / clip).string() : clip;
  std::string error;
  if (!decoder_->Open(path, error)) return Fail(error);
  info_ = decoder_->info();

  // The sprite keeps this one texture for the whole film; CatchUp overwrites its pixels, so the
  // atlas entry never has to change.
  texture_ = std::make_shared<Texture>("video/" + sprite, Bitmap(info_.width, info_.height, 4));
  std::shared_ptr<Atlas> atlas = SpriteCatalog::FindAtlas(atlasName);
  if (!atlas) {
    atlas = std::make_shared<Atlas>(atlasName, std::vector<TexturePtr>{});
    SpriteCatalog::Add(atlas);
  }
  Sprite picture;
  picture.name = sprite;
  picture.texture = texture_;
  picture.width = info_.width;
  picture.height = info_.height;
  picture.pivot = {info_.width * 0.5f, info_.height * 0.5f};
  picture.pixelsPerUnit = 1;
  atlas->Add(std::move(picture));

  // The soundtrack becomes a clip of the audio service, decoded once per process.
  soundClip_.clear();
  Audio* audio = created() ? world().service<Audio>() : nullptr;
  if (const SoundTrack* sound = decoder_->soundtrack(); sound && audio) {
    soundClip_ = "video/" + clip;
    // Players of the same film share one clip by name, so the samples are copied only for the
    // first of them.
    if (!audio->HasClip(soundClip_)) {
      AudioClip made;
      made.name = soundClip_;
      if (sound->file.empty()) {
        made.samples = std::make_shared<const std::vector<std::int16_t>>(sound->samples);
        made.sampleRate = sound->sampleRate;
        made.sampleChannels = sound->channels;
      } else {
        made.file = sound->file;
      }
      made.length = static_cast<float>(sound->seconds());
      audio->DefineClip(std::move(made));
    }
    // A soundtrack in a file of its own starts loading now, so that it is there when the film starts.
    if (!sound->file.empty()) audio->Clip(soundClip_);
  }
  // Set before Rewind, because a damaged first picture makes Rewind call Fail, which must be able
  // to clear it again.
  prepared_ = true;
  Rewind();
}

void VideoPlayer::Rewind() {
  decoder_->Rewind();
  framesShown_ = 0;
  time_ = 0;
  CatchUp();
}

bool VideoPlayer::CatchUp() {
  bool decoded = false;
  // With pictures at 0, 0.04 and 0.08 and time_ at 0.1, all three are decoded but only the last is
  // converted and shown. NextTime turns to infinity after the last picture, which ends the loop.
  while (decoder_->NextTime() <= time_) {
    double at = 0;
    std::string error;
    if (!decoder_->DecodeNext(at, error)) {
      Fail(error.empty() ? "a picture cannot be decoded" : error);
      return false;
    }
    ++framesShown_;
    decoded = true;
  }
  if (decoded) {
    decoder_->Picture(texture_->pixels());
    texture_->Touch();
  }
  return true;
}

void VideoPlayer::Play() {
  // Prepare normally leaves one picture shown, so the first Play skips the costlier rewind below.
  if (!prepared_ || failed_) return;
  // Playing again starts from the first picture.
  if (playing_ || framesShown_ > 1) {
    Stop();
    Rewind();
    if (failed_) return;
  }
  playing_ = true;
  time_ = 0;
  Audio* audio = created() ? world().service<Audio>() : nullptr;
  if (audio && !soundClip_.empty()) voice_ = audio->Play(soundClip_, channel, std::clamp(volume, 0.0f, 1.0f), false);
}

void VideoPlayer::Stop() {
  playing_ = false;
  if (voice_ != 0 && created())
    if (Audio* audio = world().service<Audio>()) audio->Stop(voice_);
  voice_ = 0;
}

void VideoPlayer::Advance(double seconds) {
  if (!playing_) return;
  time_ += std::max(0.0, seconds);
  if (!CatchUp()) return;
  // The last picture stays up for its own duration: with pictures at 0, 0.04 and 0.08 and a
  // duration of 0.12, playing ends at 0.12, not at 0.08.
  if (std::isinf(decoder_->NextTime()) && time_ >= info_.duration) Stop();
}

// The soundtrack plays on in real time however slow the frames come, so the pictures follow the real time too.
void VideoPlayer::OnFrame() { Advance(world().clock().realDelta()); }

}  // namespace crankels
