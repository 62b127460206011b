/*
 * Checks the static files that the HTTP server can offer next to the backend. The fixture writes a
 * small site to a temporary folder; the first two tests use StaticSite directly, to see which
 * targets it finds and what it keeps for each file. The last one puts a loaded site into an
 * HttpServer and reads raw answers from a socket, covering gzip, etags and the routes that must
 * stay with the backend.
 */
#include "backend/server/static_site.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "backend/server/http_server.h"
#include "process.h"

namespace crankels::backend::testing {
namespace {

using namespace std::chrono_literals;

// Unpacks in a single call, which works only while the result fits the 1 MiB buffer; the largest
// file here has 20020 bytes.
std::string Inflate(const std::string& zipped) {
  z_stream stream{};
  // 15 is zlib's largest window, and the added 16 makes it expect a gzip header and trailer in
  // place of its own format.
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  std::string out(1 << 20, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zipped.data()));
  stream.avail_in = static_cast<uInt>(zipped.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
  // Cuts the buffer down to the bytes really written, so the result can be compared with the
  // original.
  out.resize(stream.total_out);
  inflateEnd(&stream);
  return out;
}

class StaticSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("crankels-site-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "art");
    Write("index.html", "<!doctype html><title>Crankels</title>");
    Write("crankels.js", std::string(20000, 'a') + "console.log('game');");
    // Six bytes. A gzip header and trailer alone take 18, so packing can only make this file
    // larger.
    Write("art/icon.png", "\x89PNG\r\n");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // when Write returns.
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }

  std::filesystem::path folder;
};

TEST_F(StaticSiteTest, ServesOnlyTheFilesReadAtStart) {
  std::string error;
  const auto site = StaticSite::Load(folder, error);
  ASSERT_TRUE(site) << error;
  Write("later.js", "added after the start");
  // A query or fragment is ignored and the bare slash means index.html. A path with .. is not
  // resolved, even where it would lead back to a file of the site, and neither a folder nor a
  // target without its leading slash is found.
  struct Case {
    const char* target;
    const char* file;  // none: not served
  } cases[] = {{"/", "index.html"},
               {"/index.html?fresh=1", "index.html"},
               {"/art/icon.png", "icon"},
               {"/crankels.js#top", "js"},
               {"/later.js", nullptr},
               {"/../index.html", nullptr},
               {"/art/../index.html", nullptr},
               {"index.html", nullptr},
               {"/art", nullptr},
               {"/missing.wasm", nullptr}};
  for (const auto& test : cases) {
    const StaticSite::File* file = site->Find(test.target);
    // Only whether file is null matters; its text is a hint for the reader and is not compared.
    EXPECT_EQ(file != nullptr, test.file != nullptr) << test.target;
  }
  EXPECT_EQ(site->Find("/")->contentType, "text/html; charset=utf-8");
  EXPECT_EQ(site->Find("/art/icon.png")->contentType, "image/png");
  const StaticSite::File* script = site->Find("/crankels.js");
  ASSERT_FALSE(script->gzipped.empty());
  // The script is almost entirely one repeated letter, so it shrinks to far less than a tenth,
  // here 2002 bytes.
  EXPECT_LT(script->gzipped.size(), script->bytes.size() / 10);
  EXPECT_EQ(Inflate(script->gzipped), script->bytes);
  EXPECT_TRUE(site->Find("/art/icon.png")->gzipped.empty()) << "kept plain when gzip does not make it smaller";
}

TEST_F(StaticSiteTest, RefusesAFolderThatIsNotThere) {
  std::string error;
  // A failed load gives an empty pointer and puts the reason, with the folder's name, into error.
  EXPECT_FALSE(StaticSite::Load(folder / "nowhere", error));
  EXPECT_NE(error.find("nowhere"), std::string::npos);
}

// Over HTTP beside the backend: gzipped for a browser that accepts it, unchanged files answered with 304, the
// backend's own paths untouched.
TEST_F(StaticSiteTest, IsServedBesideTheBackend) {
  std::string error;
  const auto site = StaticSite::Load(folder, error);
  ASSERT_TRUE(site) << error;
  ServiceOptions options;
  options.database = ":memory:";
  Service service(std::move(options));
  ServerOptions serverOptions;
  serverOptions.port = 0;
  serverOptions.threads = 1;
  // A plain pointer, so the site has to outlive the server. It does, as does the service: both are
  // declared before the server and are therefore destroyed after it.
  serverOptions.site = site.get();
  HttpServer server(service, serverOptions);
  server.Start();
  // Reads until the server closes and has no time limit of its own, so a request needs Connection:
  // close, which get adds.
  const auto exchange = [&](const std::string& text) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server.port());
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    (void)!send(fd, text.data(), text.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return answer;
  };
  // The last \r\n is the blank line that ends the headers, so a non-empty extra has to bring its
  // own line ending.
  const auto get = [&](const std::string& path, const std::string& extra = "") {
    return exchange("GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + extra + "\r\n");
  };
  const std::string plain = get("/crankels.js");
  EXPECT_EQ(plain.rfind("HTTP/1.1 200", 0), 0u);
  EXPECT_NE(plain.find("console.log('game');"), std::string::npos);
  EXPECT_EQ(plain.find("Content-Encoding"), std::string::npos);
  const std::string zipped = get("/crankels.js", "Accept-Encoding: gzip, br\r\n");
  EXPECT_NE(zipped.find("Content-Encoding: gzip"), std::string::npos);
  // Both sizes include the status line and headers, so the bound is looser than the one on the
  // bare bytes above.
  EXPECT_LT(zipped.size(), plain.size() / 5);
  // Taken from the same site object that the server uses and sent back exactly as stored.
  const std::string etag = site->Find("/crankels.js")->etag;
  EXPECT_EQ(get("/crankels.js", "If-None-Match: " + etag + "\r\n").rfind("HTTP/1.1 304", 0), 0u);
  EXPECT_EQ(get("/missing").rfind("HTTP/1.1 404", 0), 0u);
  EXPECT_NE(get("/health").find("200 OK"), std::string::npos);
  // The answer has to be the backend's 405 for a wrong method; a 404 would mean that the site had
  // taken over the path.
  EXPECT_EQ(get("/v1/session/guest").rfind("HTTP/1.1 405", 0), 0u);
  server.Stop();
}

}  // namespace
}  // namespace crankels::backend::testing
