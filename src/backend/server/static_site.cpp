/*
 * Serves a folder of files from memory. Load reads the whole tree once and prepares the type,
 * gzipped form and tag of each file; Find then just looks a request's path up among those names.
 * Requests therefore do not touch the disk, and a changed file shows after the next Load. Load
 * returns null and fills error when the folder or a file cannot be read.
 */
#include "backend/server/static_site.h"

#include <zlib.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>

namespace crankels::backend {

std::unique_ptr<StaticSite> StaticSite::Load(const std::filesystem::path& folder, std::string& error) {
  std::error_code failure;
  if (!std::filesystem::is_directory(folder, failure)) {
    error = folder.string() + ": no such folder to serve";
    return nullptr;
  }
  auto site = std::unique_ptr<StaticSite>(new StaticSite());
  for (auto entry = std::filesystem::recursive_directory_iterator(folder, failure);
       !failure && entry != std::filesystem::recursive_directory_iterator(); entry.increment(failure)) {
    if (!entry->is_regular_file(failure)) continue;
    // The key is the path below the folder with forward slashes, as in a URL: web/js/app.js is
    // stored as "js/app.js" when web is the folder.
    const std::string name = std::filesystem::relative(entry->path(), folder).generic_string();
    std::ifstream in(entry->path(), std::ios::binary);
    File file;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The iterators read past the stream's own state, so what shows here is a file that could not
    // be opened.
    if (!in.good() && !in.eof()) {
      error = entry->path().string() + ": cannot be read";
      return nullptr;
    }
    file.contentType = ContentTypeOf(name);
    std::string zipped = Gzip(file.bytes);
    // Kept only when smaller, so already compressed files such as images usually stay plain. An
    // empty gzipped field tells the server to send the bytes as they are.
    if (!zipped.empty() && zipped.size() < file.bytes.size()) file.gzipped = std::move(zipped);
    // Made from the contents alone, so a file rewritten with the same bytes keeps its tag. The
    // quotes are part of the ETag syntax.
    file.etag = "\"" + std::to_string(std::hash<std::string>{}(file.bytes)) + "\"";
    site->files_.emplace(name, std::move(file));
  }
  // The loop also ends when walking the tree fails; a half-read site is not handed out.
  if (failure) {
    error = folder.string() + ": " + failure.message();
    return nullptr;
  }
  return site;
}

const StaticSite::File* StaticSite::Find(std::string_view target) const {
  // "/js/app.js?v=2" is cut to "/js/app.js" and then looked up as "js/app.js". Percent escapes are
  // not decoded, so the name has to match literally.
  target = target.substr(0, target.find_first_of("?#"));
  if (target.empty() || target.front() != '/') return nullptr;
  target.remove_prefix(1);
  // Applies to the root alone: a path such as "/docs/" is looked up as "docs/" and finds nothing.
  if (target.empty()) target = "index.html";
  const auto found = files_.find(target);
  return found == files_.end() ? nullptr : &found->second;
}

std::string StaticSite::ContentTypeOf(std::string_view name) {
  // Compared with the end of the name and case-sensitive. The server sends nosniff, so browsers
  // rely on this type, and a new kind of file needs an entry here.
  static const std::pair<std::string_view, const char*> types[] = {{".html", "text/html; charset=utf-8"},
                                                                   {".js", "text/javascript; charset=utf-8"},
                                                                   {".wasm", "application/wasm"},
                                                                   {".json", "application/json"},
                                                                   {".webmanifest", "application/manifest+json"},
                                                                   {".png", "image/png"},
                                                                   {".jpg", "image/jpeg"},
                                                                   {".svg", "image/svg+xml"},
                                                                   {".css", "text/css; charset=utf-8"},
                                                                   {".txt", "text/plain; charset=utf-8"},
                                                                   {".ogg", "audio/ogg"},
                                                                   {".webm", "video/webm"}};
  for (const auto& [extension, type] : types)
    if (name.size() >= extension.size() && name.substr(name.size() - extension.size()) == extension) return type;
  return "application/octet-stream";
}

std::string StaticSite::Gzip(std::string_view bytes) {
  z_stream stream{};
  // 15 window bits, plus 16 for the gzip wrapper.
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound is the most the output can take, so a single deflate call with Z_FINISH can
  // complete.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  // Cuts the buffer to what was written; the count has to be read before deflateEnd releases the
  // stream.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return result == Z_STREAM_END ? out : std::string();
}

}  // namespace crankels::backend
