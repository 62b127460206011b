/*
 * Turns player records into checksummed byte strings and back. One set of field lists serves both
 * directions: with Saving they write each value, with Loading they read it into place, so the two
 * layouts stay in step. Encoding puts a header before the fields and a CRC after them; decoding
 * checks the CRC, the magic, the version and the record kind before it reads a field. Bad input is
 * reported inside by throwing DecodeError, which Decode turns into a Result without a value.
 */
#include "game/player/save_codec.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "game/data/slot_limits.h"

namespace crankels::SaveCodec {
namespace {

constexpr std::string_view magic = "CRNK";
// The reader accepts only this exact number, so raising it makes files written before undecodable
// unless ReadHeader also learns to take the older layout.
constexpr std::uint16_t formatVersion = 1;
constexpr std::string_view playerDataKind = "PlayerData";
constexpr std::string_view cartKind = "PlayerDataCart";
constexpr std::string_view bufferKind = "OfflineBuffer";
constexpr std::size_t checksumSize = 4;
constexpr std::size_t maxNameLength = 64;
constexpr std::size_t maxIdLength = 64;
constexpr std::size_t maxSudokuCells = 81;
constexpr std::size_t maxBufferedPlayers = 64;

// The common reflected CRC-32, as zlib computes it: the text 123456789 gives 0xCBF43926. The table
// is built once, on the first call.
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

// A type of its own, so that Decode catches only faults in the bytes; other exceptions, such as a
// failed allocation, pass through to the caller.
struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Builds the file in memory with the low byte first, whatever the machine's own byte order.
class Writer {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  void U16(std::uint16_t v) { Little(v, 2); }
  void U32(std::uint32_t v) { Little(v, 4); }
  // The bit pattern is kept: -1 is stored as four bytes of 0xFF, and Reader::I32 turns it back
  // into -1.
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  void Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    bytes_.append(text);
  }
  // The length takes a single byte, so a name may have at most 255 bytes; "money" takes 6 bytes in
  // all. Text uses four bytes for its length instead.
  void Field(std::string_view name) {
    U8(static_cast<std::uint8_t>(name.size()));
    bytes_.append(name);
  }
  void Count(std::size_t n) { U32(static_cast<std::uint32_t>(n)); }

  // The checksum is computed before U32 appends it, so it covers everything but itself. The buffer
  // is moved out, so this must be the last call on a writer.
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

// Walks through the bytes with a cursor that never passes the end: a read first checks what is
// left, and a short file throws. It holds only a view, so the bytes must outlive it.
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
    // The limit is tested before anything is copied, so a damaged length cannot ask for a huge
    // allocation.
    if (length > maxLength) throw DecodeError("a text of " + std::to_string(length) + " bytes is too long");
    Need(length);
    std::string text(bytes_.substr(at_, length));
    at_ += length;
    return text;
  }
  // Reads a field's name and refuses any other than the one expected here.
  void Field(std::string_view name) {
    // Set before the name is compared, so a mismatch is reported under the field expected here. It
    // stays until the next name, and faults in the values that follow are reported under it too.
    field_ = name;
    const std::uint8_t length = U8();
    Need(length);
    if (bytes_.substr(at_, length) != name) throw DecodeError("the field is not the expected one");
    at_ += length;
  }
  // A count of elements, each at least minSize bytes, that must fit in what is left.
  std::size_t Count(std::size_t max, std::size_t minSize) {
    const std::uint32_t n = U32();
    // Testing against max first keeps the product small. With max 64 and minSize 8, a count of 3
    // needs at least 24 bytes left.
    if (n > max || n * minSize > Left()) throw DecodeError("a list of " + std::to_string(n) + " entries is too long");
    return n;
  }
  std::size_t Left() const { return bytes_.size() - at_; }
  void End() const {
    if (Left() != 0) throw DecodeError("bytes are left over after the record");
  }
  const std::string& field() const { return field_; }

 private:
  void Need(std::size_t n) const {
    // Comparing with what is left, rather than adding n to the cursor, cannot overflow.
    if (n > Left()) throw DecodeError("the file ends early");
  }
  std::uint64_t Little(int size) {
    Need(static_cast<std::size_t>(size));
    std::uint64_t v = 0;
    // Each byte passes through unsigned char, as a negative char would fill the higher bits with
    // ones. The bytes 02 01 read as 0x0102.
    for (int i = 0; i < size; ++i)
      v |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
    at_ += static_cast<std::size_t>(size);
    return v;
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
  std::string field_ = "header";
};

// Both ends are allowed values.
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

// The magic has no length before it. For a "PlayerData" file the header takes 4 + 2 + 1 + 10 = 17
// bytes.
void WriteHeader(Writer& out, std::string_view kind) {
  for (const char c : magic) out.U8(static_cast<std::uint8_t>(c));
  out.U16(formatVersion);
  out.Field(kind);
}

// Checks the frame of a file and returns its kind with a reader placed after the header, or throws.
std::string ReadHeader(Reader& in, std::string_view bytes) {
  // The least possible file is 4 + 2 + 1 + 4 = 11 bytes, a header with an empty kind and the
  // checksum. The test also keeps the subtraction below from wrapping.
  if (bytes.size() < magic.size() + 2 + 1 + checksumSize) throw DecodeError("the file is too short");
  const std::string_view body = bytes.substr(0, bytes.size() - checksumSize);
  // A second reader is needed because the caller's one stops before the checksum.
  Reader tail(bytes.substr(body.size()));
  if (tail.U32() != Crc32(body)) throw DecodeError("the checksum does not match");
  for (const char c : magic)
    if (in.U8() != static_cast<std::uint8_t>(c)) throw DecodeError("not a save file");
  if (in.U16() != formatVersion) throw DecodeError("an unknown format version");
  // Read by hand rather than with Field, which throws on any name but the expected one; Decode
  // needs the actual kind to tell a different record from a damaged file.
  const std::uint8_t length = in.U8();
  if (length > maxNameLength || length > in.Left()) throw DecodeError("the record kind is damaged");
  std::string kind;
  for (std::uint8_t i = 0; i < length; ++i) kind.push_back(static_cast<char>(in.U8()));
  return kind;
}

// Writes the values the field lists below hand it, in their order; the limits are the reader's.
class Saving {
 public:
  explicit Saving(Writer& out) : out_(out) {}
  void Field(std::string_view name) { out_.Field(name); }
  void Number(std::int32_t v) { out_.I32(v); }
  void Number(std::int32_t v, std::int32_t, std::int32_t) { out_.I32(v); }
  void Flag(bool v) { out_.Bool(v); }
  void Text(const std::string& text, std::size_t) { out_.Text(text); }
  void PowerUp(PowerUpTypeID id) { out_.I32(static_cast<std::int32_t>(id)); }
  // The map is walked in key order, so equal stocks give equal bytes.
  void Stock(const std::map<PowerUpTypeID, std::int32_t>& stock) {
    out_.Count(stock.size());
    for (const auto& [id, amount] : stock) {
      PowerUp(id);
      out_.I32(amount);
    }
  }
  template <typename T, typename Each>
  void Optional(const std::optional<T>& value, Each each) {
    out_.Bool(value.has_value());
    if (value) each(*value);
  }
  template <typename T, typename Each>
  void List(const std::vector<T>& list, std::size_t, std::size_t, Each each) {
    out_.Count(list.size());
    for (const T& element : list) each(element);
  }
  // The rule must not be evaluated when saving: the player being written is already in the
  // buffer's list, so the search for its owner would find the player itself.
  template <typename Holds>
  void Check(Holds, const char*) {}

 private:
  Writer& out_;
};

// Reads the values the field lists below name, in their order, and refuses any beyond its limits.
class Loading {
 public:
  explicit Loading(Reader& in) : in_(in) {}
  void Field(std::string_view name) { in_.Field(name); }
  void Number(std::int32_t& v) { v = in_.I32(); }
  void Number(std::int32_t& v, std::int32_t low, std::int32_t high) { v = InRange(in_.I32(), low, high); }
  void Flag(bool& v) { v = in_.Bool(); }
  void Text(std::string& text, std::size_t maxLength) { text = in_.Text(maxLength); }
  void PowerUp(PowerUpTypeID& id) { id = ReadPowerUp(in_); }
  void Stock(std::map<PowerUpTypeID, std::int32_t>& stock) {
    // An entry is a 4-byte id and a 4-byte amount, hence 8. As no id may repeat, there cannot be
    // more entries than power-ups.
    const std::size_t n = in_.Count(allPowerUps.size(), 8);
    for (std::size_t i = 0; i < n; ++i) {
      const PowerUpTypeID id = ReadPowerUp(in_);
      const std::int32_t amount = in_.I32();
      // emplace leaves an existing entry alone and reports it. The map must be empty on entry, or
      // a valid file could be refused.
      if (!stock.emplace(id, amount).second) throw DecodeError("a power-up is listed twice");
    }
  }
  template <typename T, typename Each>
  void Optional(std::optional<T>& value, Each each) {
    value.reset();
    if (!in_.Bool()) return;
    T held{};
    each(held);
    value = std::move(held);
  }
  // A list of at most max elements, each at least minSize bytes long.
  template <typename T, typename Each>
  void List(std::vector<T>& list, std::size_t max, std::size_t minSize, Each each) {
    const std::size_t n = in_.Count(max, minSize);
    for (std::size_t i = 0; i < n; ++i) {
      T element{};
      each(element);
      // The element joins the list only after its fields are read, so a Check made inside each
      // sees just the elements before it.
      list.push_back(std::move(element));
    }
  }
  // Refuses the file when what was read so far breaks a rule no single value shows.
  template <typename Holds>
  void Check(Holds holds, const char* broken) {
    if (!holds()) throw DecodeError(broken);
  }

 private:
  Reader& in_;
};

// The records' fields in the order the files keep them, listed once for both ways: with Saving each function
// writes a record, with Loading it reads one back into place.
template <typename Io, typename Progress>
void ProgressFields(Io& io, Progress& progress) {
  // The pair carries no names of its own: 8 bytes, level first.
  io.Number(progress.level);
  io.Number(progress.stage);
}

// Absent progress takes one byte, present progress 1 + 8 = 9.
template <typename Io, typename Progress>
void OptionalProgressFields(Io& io, Progress& progress) {
  io.Optional(progress, [&io](auto& held) { ProgressFields(io, held); });
}

// Cart is deduced as const when saving and as mutable when loading, which lets one body do both.
// The order and names of the fields are the file format: swapping two of them makes existing files
// undecodable.
template <typename Io, typename Cart>
void CartFields(Io& io, Cart& cart) {
  io.Field("powerUps");
  io.Stock(cart.powerUps);
  io.Field("money");
  io.Number(cart.money);
  io.Field("slots");
  io.Number(cart.slots, 0, maxExtraSlots);
  io.Field("storyData");
  OptionalProgressFields(io, cart.storyData);
  io.Field("survivalData");
  OptionalProgressFields(io, cart.survivalData);
  io.Field("infiniteData");
  OptionalProgressFields(io, cart.infiniteData);
  io.Field("tapInfiniteData");
  OptionalProgressFields(io, cart.tapInfiniteData);
}

// Besides the 0 to 8 of the grid, -1 is accepted for row and column, and likewise for the value.
template <typename Io, typename Cell>
void CellFields(Io& io, Cell& cell) {
  io.Number(cell.row, -1, 8);
  io.Number(cell.col, -1, 8);
  io.Number(cell.value, -1, 9);
  io.Flag(cell.original);
  for (auto& mark : cell.noteNumbers) io.Flag(mark);
}
// Three 4-byte numbers, the flag and one byte for each mark. Keep it in step with CellFields: a
// size set too large would make Count refuse valid lists near the end of a file.
constexpr std::size_t cellSize = 4 * 3 + 1 + SudokuCellData::marks;

template <typename Io, typename Data>
void PlayerDataFields(Io& io, Data& data) {
  io.Field("money");
  io.Number(data.money);
  io.Field("storyData");
  ProgressFields(io, data.storyData);
  io.Field("powerUpsQuantity");
  io.Stock(data.powerUpsQuantity);
  io.Field("lastSelectedPowerUps");
  // An id is stored in 4 bytes. Unlike the stock, this list may name the same power-up more than
  // once.
  io.List(data.lastSelectedPowerUps, allPowerUps.size(), 4, [&io](auto& id) { io.PowerUp(id); });
  io.Field("sudokuDifficulty");
  io.Number(data.sudokuDifficulty);
  io.Field("sudokuCells");
  io.List(data.sudokuCells, maxSudokuCells, cellSize, [&io](auto& cell) { CellFields(io, cell); });
  io.Field("slots");
  io.Number(data.slots, 0, maxExtraSlots);
  io.Field("survivalData");
  ProgressFields(io, data.survivalData);
  io.Field("infiniteData");
  ProgressFields(io, data.infiniteData);
  io.Field("tapInfiniteData");
  ProgressFields(io, data.tapInfiniteData);
}

template <typename Io, typename Buffer>
void BufferFields(Io& io, Buffer& buffer) {
  io.Field("players");
  // The 8 is a loose lower bound: the owner field alone takes 6 bytes for its name and 4 for the
  // text's length.
  io.List(buffer.players, maxBufferedPlayers, 8, [&io, &buffer](auto& player) {
    io.Field("owner");
    io.Text(player.owner, maxIdLength);
    io.Field("sendId");
    io.Optional(player.sendId, [&io](auto& id) { io.Text(id, maxIdLength); });
    io.Field("sending");
    CartFields(io, player.sending);
    io.Field("waiting");
    CartFields(io, player.waiting);
    // When loading, the current player is not yet in the list, so only those read earlier are
    // searched: with owners A, B, A the third is refused. An empty owner is compared like any
    // other, so it too can appear only once.
    io.Check(
        [&] {
          return std::none_of(buffer.players.begin(), buffer.players.end(),
                              [&](const auto& other) { return other.owner == player.owner; });
        },
        "a player is listed twice");
  });
}

// A record's file: the header, the fields, the checksum.
template <typename Record, typename Fields>
std::string EncodeRecord(std::string_view kind, const Record& record, Fields fields) {
  Writer out;
  WriteHeader(out, kind);
  Saving io(out);
  fields(io, record);
  return out.Finish();
}

// Reads a record's fields with the reader placed after the header.
template <typename Record, typename Fields>
auto ReadRecord(Fields fields) {
  return [fields](Reader& in) {
    // A fresh record for each call, because Loading adds to maps and lists without clearing them.
    Record record;
    Loading io(in);
    fields(io, record);
    return record;
  };
}

// Ends in one of three ways: Decoded with a value, OtherKind without a value or an error text for
// an intact file of another record, or an error text alone when the bytes break a rule.
template <typename T, typename ReadBody>
Result<T> Decode(std::string_view bytes, std::string_view expectedKind, ReadBody readBody) {
  Result<T> result;
  // Leaving the checksum out lets End demand that nothing remains after the last field. Input too
  // short to hold one is passed whole, and ReadHeader then refuses it.
  Reader in(bytes.size() >= checksumSize ? bytes.substr(0, bytes.size() - checksumSize) : bytes);
  try {
    const std::string kind = ReadHeader(in, bytes);
    if (kind != expectedKind) {
      result.outcome = Outcome::OtherKind;
      return result;
    }
    // Kept apart until End has passed, so a record with bytes left over never reaches the result.
    T value = readBody(in);
    in.End();
    result.outcome = Outcome::Decoded;
    result.value = std::move(value);
  } catch (const DecodeError& error) {
    // Gives, for example, "the file ends early (at money)"; before the first field is reached, the
    // place is "header".
    result.error = std::string(error.what()) + " (at " + in.field() + ")";
  }
  return result;
}

}  // namespace

// The lambda is needed because PlayerDataFields is a template and cannot be passed on by name
// alone.
std::string Encode(const PlayerData& data) {
  return EncodeRecord(playerDataKind, data, [](Saving& io, const PlayerData& record) { PlayerDataFields(io, record); });
}

std::string Encode(const PlayerDataCart& cart) {
  return EncodeRecord(cartKind, cart, [](Saving& io, const PlayerDataCart& record) { CartFields(io, record); });
}

std::string Encode(const BufferRecord& buffer) {
  return EncodeRecord(bufferKind, buffer, [](Saving& io, const BufferRecord& record) { BufferFields(io, record); });
}

// ReadRecord must be told the record type, which cannot be deduced from the lambda.
Result<PlayerData> DecodePlayerData(std::string_view bytes) {
  return Decode<PlayerData>(bytes, playerDataKind,
                            ReadRecord<PlayerData>([](Loading& io, PlayerData& data) { PlayerDataFields(io, data); }));
}

Result<PlayerDataCart> DecodeCart(std::string_view bytes) {
  return Decode<PlayerDataCart>(
      bytes, cartKind, ReadRecord<PlayerDataCart>([](Loading& io, PlayerDataCart& cart) { CartFields(io, cart); }));
}

// One bad entry, such as a repeated owner or slots out of range, fails the whole buffer; the
// players read before it are not returned.
Result<BufferRecord> DecodeBuffer(std::string_view bytes) {
  return Decode<BufferRecord>(
      bytes, bufferKind, ReadRecord<BufferRecord>([](Loading& io, BufferRecord& buffer) { BufferFields(io, buffer); }));
}

}  // namespace crankels::SaveCodec
