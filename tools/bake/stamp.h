#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace crankels::bake {

// A fingerprint of everything one atlas is made from: the baker's own format, each source file's path and the
// hash of its bytes. The baker writes it beside the atlas once the atlas is complete, and bakes the atlas again
// only when the fingerprint differs or an output is missing. Hashing contents rather than comparing times means a
// checkout or a touched file does not cost a bake, and a file changed within one second is still seen.
class SourceStamp {
 public:
  SourceStamp(const std::filesystem::path& root, std::string format);

  void Add(const std::filesystem::path& file);
  const std::string& text() const { return text_; }

  // Whether `stampFile` holds this same fingerprint.
  bool Matches(const std::filesystem::path& stampFile) const;
  void Write(const std::filesystem::path& stampFile) const;

 private:
  std::filesystem::path root_;
  std::string text_;
};

// The 64-bit FNV-1a hash of a file's bytes.
std::uint64_t HashFile(const std::filesystem::path& file);

}  // namespace crankels::bake
