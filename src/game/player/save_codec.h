#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/player/pending_changes.h"
#include "game/player/player_data.h"

namespace crankels {

// The byte form of the save files. Each file holds one record: a header with the record's kind, every field
// by name in the record's order, and a checksum of the whole. Decoding checks every length against what is
// left, every value against its range and the checksum, so that a truncated or damaged file is reported as
// undecodable instead of being read as wrong numbers.
namespace SaveCodec {

enum class Outcome {
  Decoded,
  // The bytes are a well-formed record of another kind.
  OtherKind,
  Undecodable,
};

template <typename T>
struct Result {
  Outcome outcome = Outcome::Undecodable;
  std::optional<T> value;
  // Why the bytes were undecodable, naming the field where that was found.
  std::string error;
};

std::string Encode(const PlayerData& data);
std::string Encode(const PlayerDataCart& cart);
std::string Encode(const BufferRecord& buffer);

Result<PlayerData> DecodePlayerData(std::string_view bytes);
Result<PlayerDataCart> DecodeCart(std::string_view bytes);
Result<BufferRecord> DecodeBuffer(std::string_view bytes);

}  // namespace SaveCodec
}  // namespace crankels
