#pragma once
#include <string>

#include "online/transport.h"

namespace crankels::online {

// Carries the client's requests to a backend server over HTTP(S): `POST <base>/v1/<route>`, and `GET
// <base>/health` for the "health" route. An https base has its certificate and host name verified; a plain http
// base is accepted only for a loopback host, so a sign-in never crosses a network in the clear.
class HttpTransport final : public Transport {
 public:
  // Throws std::invalid_argument for a base that is not http(s), or plain http to another host.
  explicit HttpTransport(std::string baseUrl);
  ~HttpTransport() override;
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  WireResponse Exchange(const WireRequest& request) override;

 private:
  std::string base_;
  void* curl_ = nullptr;  // one handle, so connections are kept alive between requests
};

}  // namespace crankels::online
