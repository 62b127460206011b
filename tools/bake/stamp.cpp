/*
 * Gathers a text fingerprint, a format line and then one line per added file, which Matches
 * compares whole with a stored one and Write saves. Files must be added in the same order each
 * time, since the order is part of the text.
 */
#include "stamp.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "bake_error.h"

namespace crankels::bake {

std::uint64_t HashFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BakeError(file.string() + ": cannot be read");
  std::uint64_t hash = 0xcbf29ce484222325ull;
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last read comes up short and ends the outer loop, but its bytes still count: 70000 bytes
    // arrive as 65536 and then 4464.
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      // Where char is signed, a byte from 0x80 up would otherwise be sign-extended and change the
      // upper bits too.
      hash ^= static_cast<unsigned char>(buffer[i]);
      hash *= 0x100000001b3ull;
    }
  }
  return hash;
}

SourceStamp::SourceStamp(const std::filesystem::path& root, std::string format)
    : root_(root), text_("format " + std::move(format) + "\n") {}

void SourceStamp::Add(const std::filesystem::path& file) {
  // A relative path with forward slashes keeps the text the same when the art root lies elsewhere.
  text_ += fmt::format("{} {:016x}\n", file.lexically_relative(root_).generic_string(), HashFile(file));
}

bool SourceStamp::Matches(const std::filesystem::path& stampFile) const {
  std::ifstream in(stampFile, std::ios::binary);
  // A stamp that cannot be opened counts as a mismatch, not an error.
  if (!in) return false;
  std::stringstream old;
  old << in.rdbuf();
  return old.str() == text_;
}

void SourceStamp::Write(const std::filesystem::path& stampFile) const {
  std::ofstream out(stampFile, std::ios::binary | std::ios::trunc);
  out << text_;
  if (!out) throw BakeError(stampFile.string() + ": cannot be written");
}

}  // namespace crankels::bake
