#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace crankels {

// The playing time of an Ogg Vorbis file in seconds, read from its headers without decoding: the sample rate of
// the first page and the sample position of the last. None, with error filled, for a file that is not Ogg Vorbis.
std::optional<float> OggVorbisLength(const std::filesystem::path& file, std::string& error);
std::optional<float> OggVorbisLength(std::string_view head, std::string_view tail, std::string& error);

}  // namespace crankels
