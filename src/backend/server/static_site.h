#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace crankels::backend {

// A folder of files served as they were when the server started: each is read once, with a gzip copy kept when
// that is smaller, so a request never touches the disk and a file added or changed later is not served. Paths
// are matched exactly against what was read; "/" is index.html, and a query is ignored.
class StaticSite {
 public:
  struct File {
    std::string bytes;
    std::string gzipped;  // empty when compressing did not make it smaller
    std::string contentType;
    std::string etag;
  };

  // Reads every file below the folder; none, with the reason in error, when it is not a folder or a file there
  // cannot be read.
  static std::unique_ptr<StaticSite> Load(const std::filesystem::path& folder, std::string& error);

  // The file a request's target names, or none.
  const File* Find(std::string_view target) const;
  std::size_t size() const { return files_.size(); }

  static std::string ContentTypeOf(std::string_view name);
  // The gzip form of bytes, as a browser inflates it.
  static std::string Gzip(std::string_view bytes);

 private:
  std::map<std::string, File, std::less<>> files_;  // by path below the folder, with '/' between parts
};

}  // namespace crankels::backend
