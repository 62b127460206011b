#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/video/video_decoder.h"

namespace crankels {

// Plays WebM files: VP9 pictures and an optional Vorbis soundtrack. The file is read into memory and indexed once;
// pictures are decoded one at a time as the player asks, the soundtrack all at once when the file opens.
class WebmDecoder : public VideoDecoder {
 public:
  WebmDecoder();
  ~WebmDecoder() override;

  bool Open(const std::string& path, std::string& error) override;
  const VideoInfo& info() const override { return info_; }
  const SoundTrack* soundtrack() const override { return sound_ ? &*sound_ : nullptr; }
  double NextTime() const override;
  bool DecodeNext(double& time, std::string& error) override;
  void Picture(Bitmap& rgba) const override;
  void Rewind() override;

  // Makes this the decoder every video player of the process uses.
  static void UseForVideoPlayers();

  struct Packet {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    double time = 0;
  };

 private:
  bool DecodeSound(const std::vector<std::uint8_t>& codecPrivate, int channels, std::string& error);
  void CloseCodec();

  std::string path_;
  std::vector<std::uint8_t> file_;
  std::vector<Packet> pictures_;
  std::vector<Packet> sounds_;
  std::size_t next_ = 0;
  VideoInfo info_;
  std::optional<SoundTrack> sound_;
  struct Codec;
  std::unique_ptr<Codec> codec_;
  const void* picture_ = nullptr;  // the codec's last image, valid until the next decode
};

}  // namespace crankels
