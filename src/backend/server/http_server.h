#pragma once
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "backend/server/static_site.h"
#include "backend/service.h"

namespace crankels::backend {

struct ServerOptions {
  std::string address = "127.0.0.1";
  unsigned short port = 8080;  // 0: any free port, see HttpServer::port()
  // Threads for the requests that may write: each waits for its commit, and the writes that wait together share
  // one. Reads and the HTTP work run beside them on threads that never wait for the disk.
  int threads = 4;
  std::size_t maxBodyBytes = 64 * 1024;
  std::size_t maxHeaderBytes = 8 * 1024;
  // A request must arrive whole within this time, and an idle connection is closed after it.
  std::chrono::milliseconds requestTimeout{10000};
  // A site served beside the backend: a GET of any path outside /v1/ and /health is answered from it.
  const StaticSite* site = nullptr;
};

// The backend over HTTP/1.1: `POST /v1/<route>` with a JSON body, the sign-in in "Authorization: Bearer" and the
// device id in "X-Crankels-Device"; `GET /health`; with a site, `GET` of its files, gzipped for a browser that
// accepts it. A request that is too large, too slow or not HTTP gets a 4xx
// or a closed connection. TLS is left to a reverse proxy in front of it.
class HttpServer {
 public:
  HttpServer(Service& service, ServerOptions options);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // The port listened on, also when the options asked for any.
  unsigned short port() const;

  // Serves on the option's threads until Stop; Run blocks, Start returns at once.
  void Run();
  void Start();
  // Stops accepting, ends the connections and returns when every thread has finished. Answers already being
  // worked out are finished first, so an acknowledged update is always committed.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace crankels::backend
