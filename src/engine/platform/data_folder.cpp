/*
 * Stores whole files by name in a single folder. Each name goes through PathOf, which turns away
 * those that are not plain, before the disk is touched. Replace writes a temporary file beside the
 * target, flushes it and renames it over the target, so a failed write leaves the old content in
 * place. Failures come back as false or an empty optional, and a change of the folder's entries is
 * followed by SyncFolder.
 */
#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"

namespace crankels {
namespace {

constexpr std::string_view temporarySuffix = ".tmp";
constexpr std::string_view setAsideSuffix = ".damaged";
constexpr int maxSetAsideCopies = 1000;

// A write may take fewer bytes than it was given: if 4 of 10 are taken, the next round offers the
// other 6.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal came before any byte was written, so the same bytes are offered again.
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A rename is durable only once the folder's own entry list has reached the device.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename or removal has already happened by now, so a folder that cannot be opened does not
  // turn it into a failure.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code error;
  // A folder that already exists is no error. When it cannot be made the object still stands, and
  // later calls fail one by one.
  std::filesystem::create_directories(root_, error);
  if (error) Log::Error("Data folder {} cannot be made: {}", root_.string(), error.message());
}

bool DataFolder::IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    // Separators are refused so that a name stays directly inside the root. The cast matters where
    // char is signed: bytes of 0x80 and above, as in UTF-8 names, would be negative there and
    // count as control characters.
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
}

std::optional<std::filesystem::path> DataFolder::PathOf(std::string_view name) const {
  if (!IsPlainName(name)) {
    Log::Error("Data folder refuses the file name \"{}\"", name);
    return std::nullopt;
  }
  return root_ / std::filesystem::path(std::string(name));
}

bool DataFolder::Exists(std::string_view name) const {
  const auto path = PathOf(name);
  std::error_code error;
  return path && std::filesystem::is_regular_file(*path, error);
}

std::optional<std::string> DataFolder::Read(std::string_view name) const {
  const auto path = PathOf(name);
  // A file that is not there gives none without a log line, while an empty file gives an empty
  // string.
  if (!path || !Exists(name)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  std::string bytes;
  if (in.is_open()) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    Log::Error("Data folder cannot read {}", path->string());
    return std::nullopt;
  }
  return bytes;
}

bool DataFolder::Replace(std::string_view name, std::string_view bytes) {
  const auto path = PathOf(name);
  if (!path) return false;
  // In the same folder as the target, because a rename replaces a file in one step only within one
  // file system.
  std::filesystem::path temporary = *path;
  temporary += std::string(temporarySuffix);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("Data folder cannot write {}: {}", temporary.string(), std::strerror(errno));
    return false;
  }
  // The bytes must reach the device before the rename; otherwise a power cut could leave the new
  // name on incomplete content.
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) {
    Log::Error("Data folder cannot write {}: {}", temporary.string(), std::strerror(savedErrno));
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path->c_str()) != 0) {
    Log::Error("Data folder cannot replace {}: {}", path->string(), std::strerror(errno));
    ::unlink(temporary.c_str());
    return false;
  }
  SyncFolder(root_);
  return true;
}

bool DataFolder::Remove(std::string_view name) {
  const auto path = PathOf(name);
  if (!path) return false;
  std::error_code error;
  // Removing a file that does not exist returns false without setting an error, so it is not
  // logged.
  const bool removed = std::filesystem::remove(*path, error);
  if (error) Log::Error("Data folder cannot delete {}: {}", path->string(), error.message());
  if (removed) SyncFolder(root_);
  return removed;
}

std::optional<std::string> DataFolder::SetAside(std::string_view name) {
  const auto path = PathOf(name);
  if (!path || !Exists(name)) return std::nullopt;
  for (int copy = 1; copy <= maxSetAsideCopies; ++copy) {
    std::string target = std::string(name) + std::string(setAsideSuffix);
    // For "save" the names tried are "save.damaged", "save.damaged-2", "save.damaged-3" and so on.
    if (copy > 1) target += "-" + std::to_string(copy);
    // A rename would silently replace an earlier copy, so a taken name is passed over.
    if (Exists(target)) continue;
    if (::rename(path->c_str(), (root_ / target).c_str()) != 0) {
      Log::Error("Data folder cannot set {} aside: {}", path->string(), std::strerror(errno));
      return std::nullopt;
    }
    SyncFolder(root_);
    Log::Warning("Data folder set the damaged file {} aside as {}", std::string(name), target);
    return target;
  }
  Log::Error("Data folder holds too many damaged copies of {}", path->string());
  return std::nullopt;
}

std::vector<std::string> DataFolder::List() const {
  std::vector<std::string> names;
  std::error_code error;
  // An error while walking ends the loop, and the names found up to then are returned.
  for (std::filesystem::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    std::string name = it->path().filename().string();
    // A Replace cut short can leave its temporary file behind; that is not stored content.
    if (name.ends_with(temporarySuffix)) continue;
    names.push_back(std::move(name));
  }
  // The file system gives entries in no particular order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace crankels
