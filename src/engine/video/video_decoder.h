#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace crankels {

// A film's soundtrack, decoded whole: interleaved 16-bit samples.
struct SoundTrack {
  int channels = 0;
  int sampleRate = 0;
  std::vector<std::int16_t> samples;
  // Or, on a platform whose audio decodes files itself: the soundtrack as a file of its own, and its length.
  std::string file;
  double length = 0;
  double seconds() const {
    if (!file.empty()) return length;
    return channels > 0 && sampleRate > 0 ? static_cast<double>(samples.size()) / channels / sampleRate : 0.0;
  }
};

// What a film holds, known once it is open.
struct VideoInfo {
  int width = 0;
  int height = 0;
  int frameCount = 0;
  double duration = 0;  // seconds, to the end of the last frame
};

// Reads a film: its pictures one after another, in order, and its whole soundtrack. This is the seam between the
// player and a platform: the desktop and headless hosts decode WebM themselves; another platform brings its own.
class VideoDecoder {
 public:
  VideoDecoder() = default;
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;
  virtual ~VideoDecoder() = default;

  // Reads the file's header and frame index and decodes the soundtrack; false with error, naming the file, when
  // the file is missing, damaged or in a format this decoder does not play.
  virtual bool Open(const std::string& path, std::string& error) = 0;
  virtual const VideoInfo& info() const = 0;
  // None when the film has no sound.
  virtual const SoundTrack* soundtrack() const = 0;
  // When the next picture shows, in seconds from the start; infinity once every picture has been decoded.
  virtual double NextTime() const = 0;
  // Decodes the next picture and says when it shows. False at the end of the film, or on a damaged picture (with
  // error filled). Pictures decode in order, each on the one before, so none can be left out.
  virtual bool DecodeNext(double& time, std::string& error) = 0;
  // The picture decoded last as opaque RGBA at the film's size; rgba is resized when it differs.
  virtual void Picture(Bitmap& rgba) const = 0;
  // Decodes the next picture into rgba.
  bool NextFrame(Bitmap& rgba, double& time, std::string& error) {
    if (!DecodeNext(time, error)) return false;
    Picture(rgba);
    return true;
  }
  // Starts over from the first picture.
  virtual void Rewind() = 0;
};

// The decoder a host provides; none on a host that plays no films.
class VideoDecoders {
 public:
  using Factory = std::function<std::unique_ptr<VideoDecoder>()>;
  static void Use(Factory factory) { factory_() = std::move(factory); }
  static std::unique_ptr<VideoDecoder> Make() { return factory_() ? factory_()() : nullptr; }

 private:
  static Factory& factory_() {
    static Factory factory;
    return factory;
  }
};

}  // namespace crankels
