/*
 * Works out a playing time by dividing the sample position of the last Ogg page by the rate in the
 * first. The file overload reads only the two ends of the file and hands them to the overload that
 * parses bytes.
 */
#include "engine/audio/ogg_length.h"

#include <cstdint>
#include <fstream>

namespace crankels {
namespace {

constexpr std::string_view pageMagic = "OggS";
constexpr std::size_t pageHeaderSize = 27;   // up to and including the segment count
// Larger than the largest page, so the tail of a file that ends with a whole page includes that
// page's header.
constexpr std::size_t tailSize = 64 * 1024;  // an Ogg page is at most 65307 bytes

std::uint64_t ReadLittleEndian(std::string_view bytes, std::size_t at, int count) {
  std::uint64_t value = 0;
  // Starts at the highest byte: 44 AC 00 00 in hexadecimal gives 44100.
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::optional<float> OggVorbisLength(std::string_view head, std::string_view tail, std::string& error) {
  if (head.size() < pageHeaderSize || head.substr(0, 4) != pageMagic) {
    error = "not an Ogg file";
    return std::nullopt;
  }
  const std::size_t segments = static_cast<unsigned char>(head[26]);
  // The segment table has one byte per segment and sits between header and data, so with one
  // segment the packet starts at byte 28.
  const std::size_t packet = pageHeaderSize + segments;
  // The identification packet: type 1, "vorbis", version (4 bytes), channels (1 byte), sample rate (4 bytes).
  if (head.size() < packet + 16 || head[packet] != 1 || head.substr(packet + 1, 6) != "vorbis") {
    error = "not an Ogg Vorbis file";
    return std::nullopt;
  }
  const std::uint64_t rate = ReadLittleEndian(head, packet + 12, 4);
  if (rate == 0) {
    error = "the Vorbis header gives no sample rate";
    return std::nullopt;
  }
  const std::size_t last = tail.rfind(pageMagic);
  // The position takes 8 bytes from offset 6 of the page, hence 14.
  if (last == std::string_view::npos || tail.size() < last + 14) {
    error = "no complete last page";
    return std::nullopt;
  }
  const std::uint64_t samples = ReadLittleEndian(tail, last + 6, 8);
  if (samples == ~std::uint64_t{0}) {  // a page on which no packet ends carries no position
    error = "the last page carries no sample position";
    return std::nullopt;
  }
  // Divided as doubles because a float cannot hold large sample counts exactly; 441000 samples at
  // 44100 Hz give 10 seconds.
  return static_cast<float>(static_cast<double>(samples) / static_cast<double>(rate));
}

std::optional<float> OggVorbisLength(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.generic_string();
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  const auto size = static_cast<std::size_t>(in.tellg());
  std::string head(std::min<std::size_t>(size, 4096), '\0');
  in.seekg(0);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // In a short file head and tail overlap, or are both the whole file.
  const std::size_t tailLength = std::min(size, tailSize);
  std::string tail(tailLength, '\0');
  in.seekg(static_cast<std::streamoff>(size - tailLength));
  in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
  // A failed seek or read leaves the stream in a failed state, so one check covers them all.
  if (!in) {
    error = "cannot read " + file.generic_string();
    return std::nullopt;
  }
  std::optional<float> length = OggVorbisLength(head, tail, error);
  if (!length) error = file.generic_string() + ": " + error;
  return length;
}

}  // namespace crankels
