#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace crankels {

// Reads the code point that starts at `index` and moves `index` past it. A malformed or cut-off sequence reads
// as U+FFFD and moves one byte on, so broken text still shows, marked, and never reads past the end.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);
void AppendUtf8(std::string& out, char32_t codepoint);
std::size_t CountCodepoints(std::string_view text);
// Whole strings, for editing text by characters.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace crankels
