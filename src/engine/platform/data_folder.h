#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crankels {

// The application's persistent data folder. Files are named by a plain file name, never a path, so nothing
// read from outside can reach beyond the folder. A replaced file is written whole to a temporary file, flushed
// to the device and renamed over the old one, so a crash leaves either the old content or the new, never a
// mix. A file that cannot be decoded is set aside under a new name instead of being overwritten, so that
// nothing a player saved is destroyed by the program that failed to read it.
//
// Operations report failure by their result and log it with the file name; none throws. Methods are virtual
// so that a test can put a failing disk in its place.
class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root);
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  virtual ~DataFolder() = default;

  const std::filesystem::path& root() const { return root_; }

  // Whether a name is one this folder accepts: not empty, no separator, not "." or "..", no control byte.
  static bool IsPlainName(std::string_view name);

  virtual bool Exists(std::string_view name) const;
  // The whole content, or none when the file is missing or cannot be read (the second case is logged).
  virtual std::optional<std::string> Read(std::string_view name) const;
  // Replaces the file's content atomically. Returns false, with the old content still in place, on failure.
  virtual bool Replace(std::string_view name, std::string_view bytes);
  // Deletes the file; returns whether it existed.
  virtual bool Remove(std::string_view name);
  // Renames a damaged file to "<name>.damaged" (or "<name>.damaged-2" and on when that exists) and returns the
  // new name, or none when there was no file or it could not be renamed.
  virtual std::optional<std::string> SetAside(std::string_view name);
  // The plain files in the folder, sorted by name. Temporary files of an interrupted replace are not listed.
  virtual std::vector<std::string> List() const;

 private:
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;

  std::filesystem::path root_;
};

}  // namespace crankels
