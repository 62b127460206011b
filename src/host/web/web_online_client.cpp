#include "host/web/web_online_client.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "online/link.h"

// The page's side lives in pre.js as Module.crankelsOnline; it answers through crankels_online_answer.
// clang-format off
EM_JS(void, crankels_online_send, (int exchange, const char* route, const char* token, const char* device,
                                   const char* body, int timeout), {
  Module.crankelsOnline.send(exchange, UTF8ToString(route), UTF8ToString(token), UTF8ToString(device),
                             UTF8ToString(body), timeout);
});
// clang-format on

namespace crankels {

using online::WireResponse;

namespace {

// The exchanges in flight, by number, each with what to do with its answer.
std::map<int, std::function<void(WireResponse)>>& Waiting() {
  static std::map<int, std::function<void(WireResponse)>> waiting;
  return waiting;
}
int nextExchange = 1;

// The link on the page's thread: jobs run at once unless one is running, which they then follow; requests go out
// with fetch, and the timer is the page's.
class FetchLink final : public online::Link {
 public:
  FetchLink() = default;
  FetchLink(const FetchLink&) = delete;
  FetchLink& operator=(const FetchLink&) = delete;

  ~FetchLink() override {
    for (int exchange : exchanges_) Waiting().erase(exchange);
    if (timer_ != 0) emscripten_clear_timeout(timer_);
  }

  void Post(std::function<void()> job) override {
    jobs_.push_back(std::move(job));
    if (running_) return;
    running_ = true;
    while (!jobs_.empty()) {
      auto next = std::move(jobs_.front());
      jobs_.pop_front();
      next();
    }
    running_ = false;
  }

  void Send(online::WireRequest request, std::function<void(WireResponse)> answer) override {
    const int exchange = nextExchange++;
    exchanges_.push_back(exchange);
    Waiting()[exchange] = [this, exchange, answer = std::move(answer)](WireResponse response) {
      std::erase(exchanges_, exchange);
      answer(std::move(response));
    };
    crankels_online_send(exchange, request.route.c_str(), request.token.c_str(), request.device.c_str(),
                         request.body.c_str(), static_cast<int>(std::max<std::int64_t>(1, request.timeout.count())));
  }

  void After(std::chrono::milliseconds delay, std::function<void()> due) override {
    if (timer_ != 0) emscripten_clear_timeout(timer_);
    due_ = std::move(due);
    timer_ = emscripten_set_timeout(&FetchLink::Due, static_cast<double>(delay.count()), this);
  }

 private:
  static void Due(void* self) {
    auto* link = static_cast<FetchLink*>(self);
    link->timer_ = 0;
    auto due = std::move(link->due_);
    link->due_ = nullptr;
    if (due) link->Post(std::move(due));
  }

  std::deque<std::function<void()>> jobs_;
  bool running_ = false;
  std::vector<int> exchanges_;  // in flight, forgotten when the link goes
  long timer_ = 0;
  std::function<void()> due_;
};

}  // namespace

std::unique_ptr<online::OnlineClient> MakeWebOnlineClient(online::ClientOptions options) {
  return std::make_unique<online::Client>(std::make_unique<FetchLink>(), std::move(options));
}

}  // namespace crankels

// The page's answer to an exchange: the status (0 for none), whether it timed out, and the body.
extern "C" EMSCRIPTEN_KEEPALIVE void crankels_online_answer(int exchange, int status, int timedOut, const char* body) {
  auto& waiting = crankels::Waiting();
  const auto found = waiting.find(exchange);
  if (found == waiting.end()) return;
  auto then = std::move(found->second);
  waiting.erase(found);
  crankels::online::WireResponse response;
  response.status = status;
  response.timedOut = timedOut != 0;
  response.body = body ? body : "";
  then(std::move(response));
}
