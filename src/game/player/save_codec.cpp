#include "game/player/save_codec.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "game/data/slot_limits.h"

namespace crankels::SaveCodec {
namespace {

constexpr std::string_view magic = "CRNK";
constexpr std::uint16_t formatVersion = 1;
constexpr std::string_view playerDataKind = "PlayerData";
constexpr std::string_view cartKind = "PlayerDataCart";
constexpr std::string_view bufferKind = "OfflineBuffer";
constexpr std::size_t checksumSize = 4;
constexpr std::size_t maxNameLength = 64;
constexpr std::size_t maxIdLength = 64;
constexpr std::size_t maxSudokuCells = 81;
constexpr std::size_t maxBufferedPlayers = 64;

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Writer {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) { Little(v, 2); }
  void U32(std::uint32_t v) { Little(v, 4); }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    bytes_.append(text);
  }
  void Field(std::string_view name) {
    U8(static_cast<std::uint8_t>(name.size()));
    bytes_.append(name);
  }
  void Count(std::size_t n) { U32(static_cast<std::uint32_t>(n)); }

  std::string Finish() {
    U32(Crc32(bytes_));
    return std::move(bytes_);
  }

 private:
  void Little(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  std::string bytes_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::uint8_t U8() {
    Need(1);
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Little(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Little(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  bool Bool() {
    const std::uint8_t v = U8();
    if (v > 1) throw DecodeError("a yes-or-no value is " + std::to_string(v));
    return v == 1;
  }
  std::string Text(std::size_t maxLength) {
    const std::uint32_t length = U32();
    if (length > maxLength) throw DecodeError("a text of " + std::to_string(length) + " bytes is too long");
    Need(length);
    std::string text(bytes_.substr(at_, length));
    at_ += length;
    return text;
  }
  // Reads a field's name and refuses any other than the one expected here.
  void Field(std::string_view name) {
    field_ = name;
    const std::uint8_t length = U8();
    Need(length);
    if (bytes_.substr(at_, length) != name) throw DecodeError("the field is not the expected one");
    at_ += length;
  }
  // A count of elements, each at least minSize bytes, that must fit in what is left.
  std::size_t Count(std::size_t max, std::size_t minSize) {
    const std::uint32_t n = U32();
    if (n > max || n * minSize > Left()) throw DecodeError("a list of " + std::to_string(n) + " entries is too long");
    return n;
  }
  std::size_t Left() const { return bytes_.size() - at_; }
  void End() const {
    if (Left() != 0) throw DecodeError("bytes are left over after the record");
  }
  const std::string& field() const { return field_; }
  void SetField(std::string name) { field_ = std::move(name); }

 private:
  void Need(std::size_t n) const {
    if (n > Left()) throw DecodeError("the file ends early");
  }
  std::uint64_t Little(int size) {
    Need(static_cast<std::size_t>(size));
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += static_cast<std::size_t>(size);
    return v;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::string field_ = "header";
};

std::int32_t InRange(std::int32_t v, std::int32_t low, std::int32_t high) {
  if (v < low || v > high) throw DecodeError("the value " + std::to_string(v) + " is out of range");
  return v;
}

PowerUpTypeID ReadPowerUp(Reader& in) {
  const std::int32_t value = in.I32();
  const auto id = PowerUpFromValue(value);
  if (!id) throw DecodeError("the power-up " + std::to_string(value) + " is out of range");
  return *id;
}

void WriteProgress(Writer& out, const PlayerData::InfiniteData& progress) {
  out.I32(progress.level);
  out.I32(progress.stage);
}

PlayerData::InfiniteData ReadProgress(Reader& in) {
  PlayerData::InfiniteData progress;
  progress.level = in.I32();
  progress.stage = in.I32();
  return progress;
}

void WriteOptionalProgress(Writer& out, const std::optional<PlayerData::InfiniteData>& progress) {
  out.Bool(progress.has_value());
  if (progress) WriteProgress(out, *progress);
}

std::optional<PlayerData::InfiniteData> ReadOptionalProgress(Reader& in) {
  if (!in.Bool()) return std::nullopt;
  return ReadProgress(in);
}

void WriteStock(Writer& out, const std::map<PowerUpTypeID, std::int32_t>& stock) {
  out.Count(stock.size());
  for (const auto& [id, amount] : stock) {
    out.I32(static_cast<std::int32_t>(id));
    out.I32(amount);
  }
}

std::map<PowerUpTypeID, std::int32_t> ReadStock(Reader& in) {
  std::map<PowerUpTypeID, std::int32_t> stock;
  const std::size_t n = in.Count(allPowerUps.size(), 8);
  for (std::size_t i = 0; i < n; ++i) {
    const PowerUpTypeID id = ReadPowerUp(in);
    const std::int32_t amount = in.I32();
    if (!stock.emplace(id, amount).second) throw DecodeError("a power-up is listed twice");
  }
  return stock;
}

void WriteHeader(Writer& out, std::string_view kind) {
  for (const char c : magic) out.U8(static_cast<std::uint8_t>(c));
  out.U16(formatVersion);
  out.Field(kind);
}

// Checks the frame of a file and returns its kind with a reader placed after the header, or throws.
std::string ReadHeader(Reader& in, std::string_view bytes) {
  if (bytes.size() < magic.size() + 2 + 1 + checksumSize) throw DecodeError("the file is too short");
  const std::string_view body = bytes.substr(0, bytes.size() - checksumSize);
  Reader tail(bytes.substr(body.size()));
  if (tail.U32() != Crc32(body)) throw DecodeError("the checksum does not match");
  for (const char c : magic)
    if (in.U8() != static_cast<std::uint8_t>(c)) throw DecodeError("not a save file");
  if (in.U16() != formatVersion) throw DecodeError("an unknown format version");
  const std::uint8_t length = in.U8();
  if (length > maxNameLength || length > in.Left()) throw DecodeError("the record kind is damaged");
  std::string kind;
  for (std::uint8_t i = 0; i < length; ++i) kind.push_back(static_cast<char>(in.U8()));
  return kind;
}

void WriteCartBody(Writer& out, const PlayerDataCart& cart) {
  out.Field("powerUps");
  WriteStock(out, cart.powerUps);
  out.Field("money");
  out.I32(cart.money);
  out.Field("slots");
  out.I32(cart.slots);
  out.Field("storyData");
  WriteOptionalProgress(out, cart.storyData);
  out.Field("survivalData");
  WriteOptionalProgress(out, cart.survivalData);
  out.Field("infiniteData");
  WriteOptionalProgress(out, cart.infiniteData);
  out.Field("tapInfiniteData");
  WriteOptionalProgress(out, cart.tapInfiniteData);
}

PlayerDataCart ReadCartBody(Reader& in) {
  PlayerDataCart cart;
  in.Field("powerUps");
  cart.powerUps = ReadStock(in);
  in.Field("money");
  cart.money = in.I32();
  in.Field("slots");
  cart.slots = InRange(in.I32(), 0, maxExtraSlots);
  in.Field("storyData");
  cart.storyData = ReadOptionalProgress(in);
  in.Field("survivalData");
  cart.survivalData = ReadOptionalProgress(in);
  in.Field("infiniteData");
  cart.infiniteData = ReadOptionalProgress(in);
  in.Field("tapInfiniteData");
  cart.tapInfiniteData = ReadOptionalProgress(in);
  return cart;
}

void WriteCell(Writer& out, const SudokuCellData& cell) {
  out.I32(cell.row);
  out.I32(cell.col);
  out.I32(cell.value);
  out.Bool(cell.original);
  for (const bool mark : cell.noteNumbers) out.Bool(mark);
}

SudokuCellData ReadCell(Reader& in) {
  SudokuCellData cell;
  cell.row = InRange(in.I32(), -1, 8);
  cell.col = InRange(in.I32(), -1, 8);
  cell.value = InRange(in.I32(), -1, 9);
  cell.original = in.Bool();
  for (bool& mark : cell.noteNumbers) mark = in.Bool();
  return cell;
}
constexpr std::size_t cellSize = 4 * 3 + 1 + SudokuCellData::marks;

PlayerData ReadPlayerDataBody(Reader& in) {
  PlayerData data;
  in.Field("money");
  data.money = in.I32();
  in.Field("storyData");
  data.storyData = ReadProgress(in);
  in.Field("powerUpsQuantity");
  data.powerUpsQuantity = ReadStock(in);
  in.Field("lastSelectedPowerUps");
  const std::size_t picks = in.Count(allPowerUps.size(), 4);
  for (std::size_t i = 0; i < picks; ++i) data.lastSelectedPowerUps.push_back(ReadPowerUp(in));
  in.Field("sudokuDifficulty");
  data.sudokuDifficulty = in.I32();
  in.Field("sudokuCells");
  const std::size_t cells = in.Count(maxSudokuCells, cellSize);
  for (std::size_t i = 0; i < cells; ++i) data.sudokuCells.push_back(ReadCell(in));
  in.Field("slots");
  data.slots = InRange(in.I32(), 0, maxExtraSlots);
  in.Field("survivalData");
  data.survivalData = ReadProgress(in);
  in.Field("infiniteData");
  data.infiniteData = ReadProgress(in);
  in.Field("tapInfiniteData");
  data.tapInfiniteData = ReadProgress(in);
  return data;
}

BufferRecord ReadBufferBody(Reader& in) {
  BufferRecord buffer;
  in.Field("players");
  const std::size_t n = in.Count(maxBufferedPlayers, 8);
  for (std::size_t i = 0; i < n; ++i) {
    PendingChanges player;
    in.Field("owner");
    player.owner = in.Text(maxIdLength);
    in.Field("sendId");
    if (in.Bool()) player.sendId = in.Text(maxIdLength);
    in.Field("sending");
    player.sending = ReadCartBody(in);
    in.Field("waiting");
    player.waiting = ReadCartBody(in);
    for (const auto& other : buffer.players)
      if (other.owner == player.owner) throw DecodeError("a player is listed twice");
    buffer.players.push_back(std::move(player));
  }
  return buffer;
}

template <typename T, typename ReadBody>
Result<T> Decode(std::string_view bytes, std::string_view expectedKind, ReadBody readBody) {
  Result<T> result;
  Reader in(bytes.size() >= checksumSize ? bytes.substr(0, bytes.size() - checksumSize) : bytes);
  try {
    const std::string kind = ReadHeader(in, bytes);
    if (kind != expectedKind) {
      result.outcome = Outcome::OtherKind;
      return result;
    }
    T value = readBody(in);
    in.End();
    result.outcome = Outcome::Decoded;
    result.value = std::move(value);
  } catch (const DecodeError& error) {
    result.error = std::string(error.what()) + " (at " + in.field() + ")";
  }
  return result;
}

}  // namespace

std::string Encode(const PlayerData& data) {
  Writer out;
  WriteHeader(out, playerDataKind);
  out.Field("money");
  out.I32(data.money);
  out.Field("storyData");
  WriteProgress(out, data.storyData);
  out.Field("powerUpsQuantity");
  WriteStock(out, data.powerUpsQuantity);
  out.Field("lastSelectedPowerUps");
  out.Count(data.lastSelectedPowerUps.size());
  for (const PowerUpTypeID id : data.lastSelectedPowerUps) out.I32(static_cast<std::int32_t>(id));
  out.Field("sudokuDifficulty");
  out.I32(data.sudokuDifficulty);
  out.Field("sudokuCells");
  out.Count(data.sudokuCells.size());
  for (const SudokuCellData& cell : data.sudokuCells) WriteCell(out, cell);
  out.Field("slots");
  out.I32(data.slots);
  out.Field("survivalData");
  WriteProgress(out, data.survivalData);
  out.Field("infiniteData");
  WriteProgress(out, data.infiniteData);
  out.Field("tapInfiniteData");
  WriteProgress(out, data.tapInfiniteData);
  return out.Finish();
}

std::string Encode(const PlayerDataCart& cart) {
  Writer out;
  WriteHeader(out, cartKind);
  WriteCartBody(out, cart);
  return out.Finish();
}

std::string Encode(const BufferRecord& buffer) {
  Writer out;
  WriteHeader(out, bufferKind);
  out.Field("players");
  out.Count(buffer.players.size());
  for (const PendingChanges& player : buffer.players) {
    out.Field("owner");
    out.Text(player.owner);
    out.Field("sendId");
    out.Bool(player.sendId.has_value());
    if (player.sendId) out.Text(*player.sendId);
    out.Field("sending");
    WriteCartBody(out, player.sending);
    out.Field("waiting");
    WriteCartBody(out, player.waiting);
  }
  return out.Finish();
}

Result<PlayerData> DecodePlayerData(std::string_view bytes) {
  return Decode<PlayerData>(bytes, playerDataKind, ReadPlayerDataBody);
}

Result<PlayerDataCart> DecodeCart(std::string_view bytes) {
  return Decode<PlayerDataCart>(bytes, cartKind, ReadCartBody);
}

Result<BufferRecord> DecodeBuffer(std::string_view bytes) {
  return Decode<BufferRecord>(bytes, bufferKind, ReadBufferBody);
}

}  // namespace crankels::SaveCodec
