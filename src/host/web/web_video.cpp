#include <emscripten.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/video/webm/webm_decoder.h"

// The page's side lives in pre.js as Module.crankelsVideo; these only forward to it.
// clang-format off
EM_JS(int, crankels_video_open, (const char* url), { return Module.crankelsVideo.open(UTF8ToString(url)); });
EM_JS(void, crankels_video_close, (int film), { Module.crankelsVideo.close(film); });
EM_JS(void, crankels_video_seek, (int film, double seconds, int play), {
  Module.crankelsVideo.follow(film, seconds, play !== 0);
});
EM_JS(int, crankels_video_draw, (int film, unsigned char* rgba, int width, int height), {
  return Module.crankelsVideo.draw(film, rgba, width, height) ? 1 : 0;
});
// clang-format on

namespace crankels {
namespace {

// Plays a film through the browser's own video element, which decodes it in the page. The pictures are drawn
// from the element as the player asks for them, so they follow the player's clock; the element plays muted, and
// the soundtrack is a separate file that the audio device fetches and plays on the player's mixer channel.
//
// The film is not packed with the content, so the first download stays small: the build lists each film in its
// folder's `films.txt` ("name.webm", a tab, width, height, pictures and seconds, tab-separated), writes the
// soundtrack beside it as "name.webm.ogg", and puts both in the site under their own paths.
class BrowserVideoDecoder final : public VideoDecoder {
 public:
  ~BrowserVideoDecoder() override {
    if (film_ > 0) crankels_video_close(film_);
  }

  bool Open(const std::string& path, std::string& error) override {
    const std::filesystem::path file(path);
    std::ifstream list(file.parent_path() / "films.txt");
    std::string line;
    bool listed = false;
    while (!listed && std::getline(list, line)) {
      std::istringstream fields(line);
      std::string name;
      if (!std::getline(fields, name, '\t') || name != file.filename().string()) continue;
      listed = static_cast<bool>(fields >> info_.width >> info_.height >> info_.frameCount >> info_.duration);
    }
    if (!listed || info_.width <= 0 || info_.height <= 0 || info_.frameCount <= 0 || !(info_.duration > 0)) {
      error = path + ": not among the films this build carries";
      return false;
    }
    step_ = info_.duration / info_.frameCount;
    film_ = crankels_video_open(file.relative_path().generic_string().c_str());
    if (film_ <= 0) {
      error = path + ": this browser cannot play films";
      return false;
    }
    sound_.file = path + ".ogg";
    sound_.length = info_.duration;
    return true;
  }
  const VideoInfo& info() const override { return info_; }
  const SoundTrack* soundtrack() const override { return &sound_; }
  double NextTime() const override {
    return next_ < info_.frameCount ? next_ * step_ : std::numeric_limits<double>::infinity();
  }
  bool DecodeNext(double& time, std::string&) override {
    if (next_ >= info_.frameCount) return false;
    time = next_ * step_;
    ++next_;
    // The first picture is shown still; from the second on the element plays, kept near the player's time.
    crankels_video_seek(film_, time, next_ > 1 ? 1 : 0);
    return true;
  }
  void Picture(Bitmap& rgba) const override {
    if (rgba.width != info_.width || rgba.height != info_.height || rgba.channels != 4)
      rgba = Bitmap(info_.width, info_.height, 4);
    // Until the element has a picture the bitmap keeps what it had.
    crankels_video_draw(film_, rgba.pixels.data(), rgba.width, rgba.height);
  }
  void Rewind() override {
    next_ = 0;
    crankels_video_seek(film_, 0, 0);
  }

 private:
  VideoInfo info_;
  SoundTrack sound_;
  double step_ = 0;
  int next_ = 0;
  int film_ = 0;
};

}  // namespace

// GameApp names the desktop's decoder; in the browser the same call installs the page's.
void WebmDecoder::UseForVideoPlayers() {
  VideoDecoders::Use([] { return std::make_unique<BrowserVideoDecoder>(); });
}

}  // namespace crankels
