/*
 * Converts between UTF-8 bytes and code points. The indexed DecodeUtf8 does the checking and
 * always moves forward, so the counting and whole-string loops built on it end on any input.
 * AppendUtf8 is the reverse step, which EncodeUtf8 repeats for each code point.
 */
#include "engine/core/utf8.h"

namespace crankels {

// `index` must be below text.size() on entry, as the first byte is read unchecked.
char32_t DecodeUtf8(std::string_view text, std::size_t& index) {
  constexpr char32_t replacement = 0xFFFD;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(index);
  int length;
  char32_t codepoint;
  if (lead < 0x80) {
    ++index;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    codepoint = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    codepoint = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    codepoint = lead & 0x07;
  } else {
    ++index;
    return replacement;
  }
  if (index + length > text.size()) {
    ++index;
    return replacement;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(index + i);
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: E2 41
      // gives U+FFFD, then 'A'.
      ++index;
      return replacement;
    }
    // E2 82 AC starts at 0x2, becomes 0x82, then 0x20AC.
    codepoint = codepoint << 6 | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past the last plane are not text.
  static constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80 decodes to 0, below the 0x80 a two-byte form must reach, so it is rejected.
  if (codepoint < smallest[length] || codepoint > 0x10FFFF || (codepoint >= 0xD800 && codepoint <= 0xDFFF)) {
    ++index;
    return replacement;
  }
  index += length;
  return codepoint;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::size_t CountCodepoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t index = 0; index < text.size(); ++count) DecodeUtf8(text, index);
  return count;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // A code point takes at least one byte, so this is always room enough.
  out.reserve(text.size());
  for (std::size_t index = 0; index < text.size();) out.push_back(DecodeUtf8(text, index));
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

}  // namespace crankels
