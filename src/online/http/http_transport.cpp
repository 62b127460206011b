/*
 * Performs one blocking libcurl exchange per call and turns its result into a WireResponse. The
 * constructor checks the base address once, so Exchange only appends a route to it. Exchange sets
 * the same easy handle up afresh for each request, gathers the answer through Collect, and reports
 * a failed transfer as status 0. The handle has no lock, so calls on one transport must not
 * overlap.
 */
#include "online/http/http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace crankels::online {

namespace {

constexpr std::size_t kMaxAnswer = 1024 * 1024;

// libcurl hands over the answer in pieces, so the cap is checked against the running total:
// 1,048,576 bytes still pass, one more does not. Taking fewer bytes than offered makes
// curl_easy_perform fail.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* out = static_cast<std::string*>(user);
  const std::size_t n = size * count;
  if (out->size() + n > kMaxAnswer) return 0;  // ends the transfer with an error
  out->append(data, n);
  return n;
}

bool LoopbackHost(const std::string& host) {
  return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]";
}

// Gives an empty string when the address does not parse, which the constructor refuses. Since
// libcurl's own parser splits the address, a user name before an @ is not taken for the host.
std::string HostOf(const std::string& url) {
  CURLU* parsed = curl_url();
  std::string host;
  if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* part = nullptr;
    if (curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
      host = part;
      curl_free(part);
    }
  }
  curl_url_cleanup(parsed);
  return host;
}

}  // namespace

HttpTransport::HttpTransport(std::string baseUrl) : base_(std::move(baseUrl)) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
  const bool https = base_.rfind("https://", 0) == 0;
  const bool http = base_.rfind("http://", 0) == 0;
  const std::string host = HostOf(base_);
  if ((!https && !http) || host.empty()) throw std::invalid_argument("the backend's address must be an http(s) URL");
  if (http && !LoopbackHost(host)) {
    throw std::invalid_argument("a backend on another host must be reached over https");
  }
  // Made after the checks, because the destructor does not run when the constructor throws.
  curl_ = curl_easy_init();
  if (curl_ == nullptr) throw std::runtime_error("libcurl could not start");
}

HttpTransport::~HttpTransport() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

WireResponse HttpTransport::Exchange(const WireRequest& request) {
  CURL* curl = static_cast<CURL*>(curl_);
  // Drops the previous request's options, so a POST body cannot carry over into a health GET; open
  // connections survive the reset.
  curl_easy_reset(curl);
  const bool health = request.route == "health";
  const std::string url = base_ + (health ? "/health" : "/v1/" + request.route);
  std::string answer;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  const std::string authorization = "Authorization: Bearer " + request.token;
  if (!request.token.empty()) headers = curl_slist_append(headers, authorization.c_str());
  const std::string device = "X-Crankels-Device: " + request.device;
  if (!request.device.empty()) headers = curl_slist_append(headers, device.c_str());
  // A header name without a value removes libcurl's own Expect header, so larger bodies do not
  // wait for a 100 Continue.
  headers = curl_slist_append(headers, "Expect:");

  // At least 1 ms, because libcurl reads 0 as no time limit.
  const long timeout = static_cast<long>(std::max<std::int64_t>(1, request.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  if (!health) {
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps only this pointer, so the body must stay alive until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeout, 3000L));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);

  const CURLcode result = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  WireResponse response;
  if (result != CURLE_OK) {
    response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    return response;
  }
  long code = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  response.status = static_cast<int>(code);
  response.body = std::move(answer);
  return response;
}

}  // namespace crankels::online
