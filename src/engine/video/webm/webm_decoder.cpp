/*
 * Decodes WebM films held whole in memory. Open parses the file once with Indexer, which notes the
 * offset, size and time of the chosen tracks' frames without copying them, then decodes the
 * soundtrack and rewinds. DecodeNext feeds the packet at next_ to libvpx and keeps a pointer to
 * the codec's image, which Picture converts to RGBA when asked. The codec is created by the first
 * DecodeNext after Open or Rewind, and CloseCodec drops it together with that pointer.
 */
#include "engine/video/webm/webm_decoder.h"

#include <vorbis/codec.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>
#include <webm/buffer_reader.h>
#include <webm/callback.h>
#include <webm/webm_parser.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace crankels {
namespace {

// Collects the tracks and the place and time of every frame, skipping the frames' bytes.
class Indexer : public webm::Callback {
 public:
  std::uint64_t timecodeScale = 1000000;  // nanoseconds to a tick
  // Zero means that no such track has been found.
  std::uint64_t pictureTrack = 0, soundTrack = 0;
  int width = 0, height = 0, channels = 0;
  double sampleRate = 0;
  double frameDuration = 0;  // seconds, from the track's default duration
  std::vector<std::uint8_t> soundSetup;
  std::string unplayable;  // a codec that is not ours, when the file has no VP9 picture track
  std::vector<WebmDecoder::Packet> pictures, sounds;

  webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override {
    if (info.timecode_scale.is_present()) timecodeScale = info.timecode_scale.value();
    return Ok();
  }
  webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& track) override {
    const std::string& codec = track.codec_id.value();
    if (track.track_type.value() == webm::TrackType::kVideo) {
      // Noted for any video track in another codec, but Open reads it only when pictureTrack is
      // still 0 at the end.
      if (codec != "V_VP9") {
        unplayable = codec;
        return Ok();
      }
      // The first VP9 track wins; later ones are ignored, as are later Vorbis tracks below.
      if (pictureTrack != 0) return Ok();
      pictureTrack = track.track_number.value();
      width = static_cast<int>(track.video.value().pixel_width.value());
      height = static_cast<int>(track.video.value().pixel_height.value());
      // Stored in nanoseconds: 40000000 becomes 0.04 seconds.
      if (track.default_duration.is_present()) frameDuration = track.default_duration.value() * 1e-9;
    } else if (track.track_type.value() == webm::TrackType::kAudio && codec == "A_VORBIS" && soundTrack == 0) {
      soundTrack = track.track_number.value();
      channels = static_cast<int>(track.audio.value().channels.value());
      sampleRate = track.audio.value().sampling_frequency.value();
      soundSetup = track.codec_private.value();
    }
    return Ok();
  }
  webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                              webm::Action* action) override {
    clusterTime_ = static_cast<std::int64_t>(cluster.timecode.value());
    *action = webm::Action::kRead;
    return Ok();
  }
  webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                  webm::Action* action) override {
    return Begin(block, action);
  }
  webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block, webm::Action* action) override {
    return Begin(block, action);
  }
  webm::Status OnFrame(const webm::FrameMetadata& frame, webm::Reader* reader, std::uint64_t* remaining) override {
    // The position counts from the start of the file, so it serves later as an index into file_.
    // At the default scale, tick 5033 becomes 5033 * 1000000 * 1e-9 = 5.033 seconds.
    const WebmDecoder::Packet packet{frame.position, frame.size,
                                     static_cast<double>(blockTime_) * timecodeScale * 1e-9};
    // The test against zero keeps a block numbered 0 from matching a track that was not found.
    // Frames that come before their track's entry are not recorded.
    if (blockTrack_ == pictureTrack && pictureTrack != 0) pictures.push_back(packet);
    if (blockTrack_ == soundTrack && soundTrack != 0) sounds.push_back(packet);
    // The frame's bytes have to be consumed before the parser can go on. A partial skip goes round
    // again, and one that makes no progress ends with an error instead of looping forever.
    while (*remaining > 0) {
      std::uint64_t skipped = 0;
      const webm::Status status = reader->Skip(*remaining, &skipped);
      *remaining -= skipped;
      if (!status.completed_ok() && status.code != webm::Status::kOkPartial) return status;
      if (skipped == 0 && *remaining > 0) return webm::Status(webm::Status::kEndOfFile);
    }
    return Ok();
  }

 private:
  static webm::Status Ok() { return webm::Status(webm::Status::kOkCompleted); }
  webm::Status Begin(const webm::Block& block, webm::Action* action) {
    blockTrack_ = block.track_number;
    // A block's time is relative to its cluster: cluster 5000 and block 33 give tick 5033. The
    // block callbacks run before OnFrame, which reads both fields.
    blockTime_ = clusterTime_ + block.timecode;
    *action = webm::Action::kRead;
    return Ok();
  }
  std::int64_t clusterTime_ = 0;
  std::int64_t blockTime_ = 0;
  std::uint64_t blockTrack_ = 0;
};

// The colour sums do leave the byte range: luma 255 with neutral chroma comes to 278 and is cut to
// 255, while luma 0 comes to -19 and is raised to 0.
std::uint8_t Clamp8(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Studio-range BT.601 4:2:0 to opaque RGBA, the colours the film's encoder was given.
void ToRgba(const vpx_image_t& image, Bitmap& rgba) {
  const int width = static_cast<int>(image.d_w), height = static_cast<int>(image.d_h);
  // Reallocates only when the shape differs, so a film played into the same bitmap reuses its
  // memory.
  if (rgba.width != width || rgba.height != height || rgba.channels != 4) rgba = Bitmap(width, height, 4);
  for (int y = 0; y < height; ++y) {
    // Rows are found by stride, which may be larger than the width. The two chroma planes have
    // half the size each way, so rows 0 and 1 share chroma row 0, and columns pair up likewise.
    const std::uint8_t* luma = image.planes[0] + static_cast<std::ptrdiff_t>(y) * image.stride[0];
    const std::uint8_t* blue = image.planes[1] + static_cast<std::ptrdiff_t>(y / 2) * image.stride[1];
    const std::uint8_t* red = image.planes[2] + static_cast<std::ptrdiff_t>(y / 2) * image.stride[2];
    std::uint8_t* out = rgba.At(0, y);
    for (int x = 0; x < width; ++x) {
      // Fixed point with 8 fractional bits, where adding 128 rounds before the shift. With neutral
      // chroma (128), luma 16 gives 0 and luma 235 gives (298 * 219 + 128) >> 8 = 255.
      const int c = 298 * (luma[x] - 16);
      const int d = blue[x / 2] - 128, e = red[x / 2] - 128;
      *out++ = Clamp8((c + 409 * e + 128) >> 8);
      *out++ = Clamp8((c - 100 * d - 208 * e + 128) >> 8);
      *out++ = Clamp8((c + 516 * d + 128) >> 8);
      *out++ = 255;
    }
  }
}

// Matroska keeps Vorbis's three setup packets in one block: a count, the Xiph-laced sizes of all but the last, then
// the packets.
bool SplitSetup(const std::vector<std::uint8_t>& setup, std::vector<std::vector<std::uint8_t>>& packets) {
  // The count byte holds one less than the number of packets, so 2 stands for three.
  if (setup.empty() || setup[0] != 2) return false;
  std::size_t at = 1;
  std::size_t sizes[2] = {0, 0};
  // Bytes of 255 add up until a smaller byte ends the size: 255, 20 means 275, and exactly 255 is
  // written 255, 0.
  for (std::size_t& size : sizes) {
    while (at < setup.size() && setup[at] == 255) size += setup[at++];
    if (at >= setup.size()) return false;
    size += setup[at++];
  }
  // Checked before any iterator is formed, since the stored sizes could point past the end. The
  // third packet has no stored size and takes whatever is left.
  if (at + sizes[0] + sizes[1] > setup.size()) return false;
  const auto begin = setup.begin() + static_cast<std::ptrdiff_t>(at);
  packets.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(sizes[0]));
  packets.emplace_back(begin + static_cast<std::ptrdiff_t>(sizes[0]),
                       begin + static_cast<std::ptrdiff_t>(sizes[0] + sizes[1]));
  packets.emplace_back(begin + static_cast<std::ptrdiff_t>(sizes[0] + sizes[1]), setup.end());
  return true;
}

}  // namespace

// Keeps the libvpx type out of the header, which only declares the name.
struct WebmDecoder::Codec {
  vpx_codec_ctx_t context{};
};

// Constructor and destructor are defined here because the unique_ptr needs the complete Codec type
// to destroy it.
WebmDecoder::WebmDecoder() = default;
WebmDecoder::~WebmDecoder() { CloseCodec(); }

void WebmDecoder::UseForVideoPlayers() {
  VideoDecoders::Use([] { return std::make_unique<WebmDecoder>(); });
}

void WebmDecoder::CloseCodec() {
  // Freeing the struct alone would not release what libvpx holds behind the context. The image
  // belongs to the codec too, so picture_ must be cleared along with it.
  if (codec_) vpx_codec_destroy(&codec_->context);
  codec_.reset();
  picture_ = nullptr;
}

bool WebmDecoder::Open(const std::string& path, std::string& error) {
  path_ = path;
  CloseCodec();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  Indexer index;
  webm::BufferReader reader(file_);
  webm::WebmParser parser;
  const webm::Status status = parser.Feed(&index, &reader);
  if (!status.completed_ok()) {
    error = path + ": not a readable WebM file (parser status " + std::to_string(status.code) + ")";
    return false;
  }
  if (index.pictureTrack == 0) {
    error = path + (index.unplayable.empty() ? ": has no picture track"
                                             : ": pictures in " + index.unplayable + ", which is not played (VP9 is)");
    return false;
  }
  if (index.pictures.empty() || index.width <= 0 || index.height <= 0) {
    error = path + ": has no pictures";
    return false;
  }
  // NextTime and the duration rely on ascending times. Packets with equal times keep their file
  // order, which matters because a picture is decoded on top of the one before it.
  std::stable_sort(index.pictures.begin(), index.pictures.end(),
                   [](const Packet& a, const Packet& b) { return a.time < b.time; });
  pictures_ = std::move(index.pictures);
  sounds_ = std::move(index.sounds);
  // How long the last picture lasts: the track's default duration, else the gap between the last
  // two pictures, else 0.04 for a single picture. Pictures at 0, 0.04 and 0.08 without a default
  // give a duration of 0.12.
  double step = index.frameDuration;
  if (step <= 0) step = pictures_.size() > 1 ? pictures_.back().time - pictures_[pictures_.size() - 2].time : 0.04;
  info_ = {index.width, index.height, static_cast<int>(pictures_.size()), pictures_.back().time + step};
  // Keeps the soundtrack of a film opened earlier from staying with a silent one.
  sound_.reset();
  if (index.soundTrack != 0) {
    // Needs file_ and sounds_ filled in already. A soundtrack that cannot be decoded fails the
    // whole film.
    if (!DecodeSound(index.soundSetup, index.channels, error)) return false;
  }
  Rewind();
  return true;
}

void WebmDecoder::Rewind() {
  // The codec carries state from the pictures already decoded, so starting over takes a fresh one.
  CloseCodec();
  next_ = 0;
}

double WebmDecoder::NextTime() const {
  return next_ < pictures_.size() ? pictures_[next_].time : std::numeric_limits<double>::infinity();
}

void WebmDecoder::Picture(Bitmap& rgba) const {
  // Before the first decode, and after a rewind, rgba is left as it was.
  if (picture_) ToRgba(*static_cast<const vpx_image_t*>(picture_), rgba);
}

bool WebmDecoder::DecodeNext(double& time, std::string& error) {
  // The end of the film leaves error untouched, while the failures below fill it in.
  if (next_ >= pictures_.size()) return false;
  if (!codec_) {
    codec_ = std::make_unique<Codec>();
    vpx_codec_dec_cfg_t config{};
    config.threads = 1;
    if (vpx_codec_dec_init(&codec_->context, vpx_codec_vp9_dx(), &config, 0) != VPX_CODEC_OK) {
      // Dropped here so that CloseCodec never destroys a context that failed to start, and the
      // next call tries again.
      codec_.reset();
      error = path_ + ": the VP9 decoder cannot start";
      return false;
    }
  }
  // Moves on before the checks, so the messages count pictures from 1 and a failed packet is not
  // tried twice.
  const Packet& packet = pictures_[next_++];
  if (packet.offset + packet.size > file_.size()) {
    error = path_ + ": picture " + std::to_string(next_) + " runs past the end of the file";
    return false;
  }
  if (vpx_codec_decode(&codec_->context, file_.data() + packet.offset, static_cast<unsigned int>(packet.size), nullptr,
                       0) != VPX_CODEC_OK) {
    error = path_ + ": picture " + std::to_string(next_) + " is damaged (" + vpx_codec_error(&codec_->context) + ")";
    return false;
  }
  vpx_codec_iter_t iterator = nullptr;
  const vpx_image_t* image = vpx_codec_get_frame(&codec_->context, &iterator);
  // ToRgba reads 8-bit planes with half-size chroma; any other layout would be misread.
  if (!image || image->fmt != VPX_IMG_FMT_I420) {
    error = path_ + ": picture " + std::to_string(next_) + " gives no 4:2:0 image";
    return false;
  }
  picture_ = image;
  time = packet.time;
  return true;
}

bool WebmDecoder::DecodeSound(const std::vector<std::uint8_t>& setup, int channels, std::string& error) {
  std::vector<std::vector<std::uint8_t>> headers;
  if (!SplitSetup(setup, headers)) {
    error = path_ + ": the Vorbis setup of the soundtrack is damaged";
    return false;
  }
  vorbis_info info;
  vorbis_comment comment;
  vorbis_info_init(&info);
  vorbis_comment_init(&comment);
  bool ok = true;
  // libvorbis takes the three headers strictly in order, with the first marked as the beginning of
  // the stream. The loop stops at the first one it rejects.
  for (std::size_t i = 0; i < headers.size() && ok; ++i) {
    ogg_packet packet{};
    packet.packet = headers[i].data();
    packet.bytes = static_cast<long>(headers[i].size());
    packet.b_o_s = i == 0 ? 1 : 0;
    packet.packetno = static_cast<ogg_int64_t>(i);
    ok = vorbis_synthesis_headerin(&info, &comment, &packet) == 0;
  }
  // The channel count in the Vorbis headers must agree with the one the container gave.
  if (!ok || info.channels != channels || info.channels <= 0) {
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    error = path_ + ": the Vorbis headers of the soundtrack are damaged";
    return false;
  }
  SoundTrack track;
  track.channels = info.channels;
  track.sampleRate = static_cast<int>(info.rate);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_synthesis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  // Audio packets are numbered on from the three headers, 0 to 2.
  ogg_int64_t number = 3;
  for (const Packet& sound : sounds_) {
    if (sound.offset + sound.size > file_.size()) {
      // Leaves the loop rather than the method, so that the libvorbis state below is still
      // cleared.
      ok = false;
      break;
    }
    ogg_packet packet{};
    packet.packet = file_.data() + sound.offset;
    packet.bytes = static_cast<long>(sound.size);
    packet.packetno = number++;
    // Minus one tells libvorbis that the packet's sample position is unknown.
    packet.granulepos = -1;
    if (vorbis_synthesis(&block, &packet) != 0) continue;  // a packet that holds no sound, as the format allows
    // Blocks overlap, so the first packet only primes the decoder and its samples come out with
    // the next one.
    vorbis_synthesis_blockin(&dsp, &block);
    float** pcm = nullptr;
    int count = 0;
    while ((count = vorbis_synthesis_pcmout(&dsp, &pcm)) > 0) {
      // Written sample by sample across the channels, which gives the interleaved order SoundTrack
      // holds. Clamping comes before scaling so that loud peaks cannot wrap round: 1.5 becomes
      // 32767, and 0.5 becomes 16384.
      for (int i = 0; i < count; ++i)
        for (int c = 0; c < track.channels; ++c)
          track.samples.push_back(
              static_cast<std::int16_t>(std::lround(std::clamp(pcm[c][i], -1.0f, 1.0f) * 32767.0f)));
      // Marks the samples as taken; without it the loop would be offered the same ones for ever.
      vorbis_synthesis_read(&dsp, count);
    }
  }
  // Cleared in the reverse order of setup, since the block refers to the synthesis state and that
  // state to info.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (!ok) {
    error = path_ + ": a soundtrack packet runs past the end of the file";
    return false;
  }
  // Stored only once complete, so soundtrack() never hands out a partly decoded track.
  sound_ = std::move(track);
  return true;
}

}  // namespace crankels
