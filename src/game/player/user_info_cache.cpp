/*
 * Turns the cached player data into a compact JSON object and back. Encode writes the three
 * members in a fixed order, passing each value through AppendString. Decode checks the size, then
 * lets a Reader move one cursor from left to right and give up at the first departure from the
 * expected shape. Members with other names are read and dropped, and a repeated member keeps its
 * last value.
 */
#include "game/player/user_info_cache.h"

#include <cstdint>

namespace crankels {
namespace {

// The largest text in bytes that Decode accepts; 4096 itself still passes.
constexpr std::size_t maxFileSize = 4096;

// Bytes from 0x80 up are copied unchanged, so UTF-8 text stays UTF-8 without needing escapes.
void AppendString(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20;
    // the unsigned copy keeps it out of the control branch.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (byte < 0x20) {
      out += "\\u00";
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xF]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

// A strict reader of the one shape this file has: an object whose members are all strings.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // Fills the cache member by member, so a false return can leave it partly filled; Decode then
  // discards it.
  bool Object(UserInfoCache& cache) {
    if (!Take('{')) return false;
    Space();
    if (Peek() == '}') return Take('}') && End();
    for (;;) {
      // Fresh strings for each member, since String appends to what it is given.
      std::string name;
      std::string value;
      if (!String(name) || !Take(':') || !String(value)) return false;
      if (name == "id")
        cache.id = std::move(value);
      else if (name == "alias")
        cache.alias = std::move(value);
      else if (name == "avatar")
        cache.avatar = std::move(value);
      Space();
      // After a comma the loop demands another name, so {"id":"1",} is refused.
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      return Take('}') && End();
    }
  }

 private:
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void Space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  // Skips white space before the token; a mismatch leaves the token itself unread.
  bool Take(char c) {
    Space();
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  bool End() {
    Space();
    return at_ == text_.size();
  }
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Three bytes are enough, as four hex digits give at most 0xFFFF. For example 0xE9 takes the
  // middle branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
  void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char escaped = text_[at_++];
      switch (escaped) {
        case '"':
          out.push_back('"');
          break;
        case '\\':
          out.push_back('\\');
          break;
        case '/':
          out.push_back('/');
          break;
        case 'b':
          out.push_back('\b');
          break;
        case 'f':
          out.push_back('\f');
          break;
        case 'n':
          out.push_back('\n');
          break;
        case 'r':
          out.push_back('\r');
          break;
        case 't':
          out.push_back('\t');
          break;
        case 'u': {
          // The four reads below are unchecked, so all the digits must be present first.
          if (at_ + 4 > text_.size()) return false;
          std::uint32_t code = 0;
          for (int i = 0; i < 4; ++i) {
            const int digit = Hex(text_[at_++]);
            if (digit < 0) return false;
            code = code * 16 + static_cast<std::uint32_t>(digit);
          }
          // A lone half of a surrogate pair is no character; the writer never makes one.
          if (code >= 0xD800 && code <= 0xDFFF) return false;
          AppendUtf8(out, code);
          break;
        }
        default:
          return false;
      }
    }
    return false;
  }

  // Borrowed, not copied: the characters must outlive the reader.
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::string UserInfoCache::Encode() const {
  std::string out = "{\"id\":";
  AppendString(out, id);
  out += ",\"alias\":";
  AppendString(out, alias);
  out += ",\"avatar\":";
  AppendString(out, avatar);
  out += "}";
  return out;
}

std::optional<UserInfoCache> UserInfoCache::Decode(std::string_view text) {
  if (text.size() > maxFileSize) return std::nullopt;
  UserInfoCache cache;
  // Stands when the text has no avatar member; even {} decodes, with id and alias empty.
  cache.avatar = "0";
  Reader reader(text);
  if (!reader.Object(cache)) return std::nullopt;
  return cache;
}

}  // namespace crankels
