#include "host/web/web_online_client.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "online/wire_json.h"

// The page's side lives in pre.js as Module.crankelsOnline; it answers through crankels_online_answer.
// clang-format off
EM_JS(void, crankels_online_send, (int exchange, const char* route, const char* token, const char* device,
                                   const char* body, int timeout), {
  Module.crankelsOnline.send(exchange, UTF8ToString(route), UTF8ToString(token), UTF8ToString(device),
                             UTF8ToString(body), timeout);
});
// clang-format on

namespace crankels {

using nlohmann::json;
using online::Done;
using online::Failure;
using online::FailureKind;
using online::Outcome;
using online::Reply;
using online::WireResponse;
namespace status = online::status;

namespace {

// The exchanges in flight, by number, each with what to do with its answer.
std::map<int, std::function<void(WireResponse)>>& Waiting() {
  static std::map<int, std::function<void(WireResponse)>> waiting;
  return waiting;
}
int nextExchange = 1;

Failure FailureOf(const WireResponse& response) {
  if (response.status == 0) {
    return {response.timedOut ? FailureKind::Timeout : FailureKind::Offline,
            response.timedOut ? "no answer in time" : "backend unreachable"};
  }
  std::string reason;
  try {
    const json body = json::parse(response.body);
    if (body.is_object() && body.contains("reason") && body["reason"].is_string()) reason = body["reason"];
  } catch (const json::exception&) {
    reason = "unreadable answer";
  }
  FailureKind kind = FailureKind::Server;
  switch (response.status) {
    case status::kInvalid:
    case status::kTooLarge:
      kind = FailureKind::Invalid;
      break;
    case status::kUnauthorized:
    case status::kForbidden:
      kind = FailureKind::Unauthorized;
      break;
    case status::kNotFound:
      kind = FailureKind::NotFound;
      break;
    case status::kRefused:
      kind = FailureKind::Refused;
      break;
    case status::kRateLimited:
      kind = FailureKind::RateLimited;
      break;
    default:
      kind = response.status >= 400 && response.status < 500 ? FailureKind::Refused : FailureKind::Server;
  }
  return {kind, reason.empty() ? "status " + std::to_string(response.status) : reason};
}

std::string RandomHex(std::size_t bytes) {
  std::random_device device;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes; ++i) {
    const auto byte = static_cast<unsigned>(device() & 0xffu);
    out += kDigits[byte >> 4u];
    out += kDigits[byte & 0xfu];
  }
  return out;
}

template <typename T>
std::function<Outcome<T>(const json&)> Member(const char* name) {
  return [name](const json& body) -> Outcome<T> { return body.at(name).get<T>(); };
}

std::function<Outcome<Done>(const json&)> Nothing() {
  return [](const json&) -> Outcome<Done> { return Done{}; };
}

}  // namespace

// A job runs one request, or start or stop, and calls its `done` once its last answer has come; the next job
// waits for that, so requests reach the backend in the order they were made.
struct WebOnlineClient::State {
  using Next = std::function<void()>;
  using Job = std::function<void(Next)>;

  online::ClientOptions options;
  std::deque<Job> jobs;
  bool busy = false;
  bool pumping = false;
  std::vector<int> exchanges;  // in flight, forgotten when the client goes
  long probeTimer = 0;

  bool started = false;
  bool stopped = false;
  bool connected = false;
  bool disabled = false;
  std::string device;
  std::string token;
  bool sessionKnown = false;  // the backend confirmed `token` in this run
  online::UserInfo user;
  std::function<void(bool)> listener;

  ~State() {
    for (int exchange : exchanges) Waiting().erase(exchange);
    if (probeTimer != 0) emscripten_clear_timeout(probeTimer);
  }

  void Post(Job job) {
    jobs.push_back(std::move(job));
    Pump();
  }

  void Pump() {
    if (pumping) return;
    pumping = true;
    while (!busy && !jobs.empty()) {
      busy = true;
      Job job = std::move(jobs.front());
      jobs.pop_front();
      job([this] {
        busy = false;
        Pump();
      });
    }
    pumping = false;
  }

  void Hand(std::function<void()> reply) {
    if (options.deliver) {
      options.deliver(std::move(reply));
    } else {
      reply();
    }
  }

  void SetConnected(bool now) {
    if (connected == now) return;
    connected = now;
    Log::Info("online: {}", now ? "connected" : "disconnected");
    if (listener) Hand([listener = listener, now] { listener(now); });
  }

  // While started and offline, the backend's health is asked again after the reconnect interval.
  void ScheduleProbe() {
    if (probeTimer != 0 || connected || disabled || stopped || !started) return;
    probeTimer = emscripten_set_timeout(&State::ProbeDue, static_cast<double>(options.reconnectInterval.count()), this);
  }

  static void ProbeDue(void* self) {
    auto* state = static_cast<State*>(self);
    state->probeTimer = 0;
    if (state->connected || state->disabled || state->stopped) return;
    state->Post([state](Next done) {
      state->Exchange("health", json::object(), state->options.startTimeout, [state, done](WireResponse response) {
        if (response.status == status::kOk && !state->sessionKnown) {
          state->EnsureSession(state->options.startTimeout, [state, done](const std::optional<Failure>&) {
            state->ScheduleProbe();
            done();
          });
          return;
        }
        state->ScheduleProbe();
        done();
      });
    });
  }

  // One exchange, keeping connectivity up to date from its outcome.
  void Exchange(const std::string& route, const json& body, std::chrono::milliseconds timeout,
                std::function<void(WireResponse)> then) {
    const int exchange = nextExchange++;
    exchanges.push_back(exchange);
    Waiting()[exchange] = [this, exchange, then = std::move(then)](WireResponse response) {
      std::erase(exchanges, exchange);
      SetConnected(response.status != 0);
      then(std::move(response));
    };
    const std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    crankels_online_send(exchange, route.c_str(), token.c_str(), device.c_str(), text.c_str(),
                         static_cast<int>(std::max<std::int64_t>(1, timeout.count())));
  }

  void LoadSession() {
    if (options.sessionFile.empty()) return;
    std::ifstream in(options.sessionFile, std::ios::binary);
    if (!in) return;
    try {
      const json stored = json::parse(in);
      if (stored.contains("device") && stored["device"].is_string()) device = stored["device"];
      if (stored.contains("token") && stored["token"].is_string()) token = stored["token"];
    } catch (const json::exception&) {
      Log::Warning("online: the stored sign-in is unreadable; starting as a new guest");
      token.clear();
    }
  }

  // Written to a temporary file and renamed over the old one, so a failed write leaves one whole sign-in or the
  // other.
  void SaveSession() {
    if (options.sessionFile.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(options.sessionFile.parent_path(), error);
    const std::filesystem::path temporary = options.sessionFile.string() + ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << json{{"device", device}, {"token", token}}.dump();
      out.flush();
      if (!out) {
        Log::Warning("online: could not store the sign-in");
        return;
      }
    }
    std::filesystem::rename(temporary, options.sessionFile, error);
    if (error) Log::Warning("online: could not store the sign-in: {}", error.message());
  }

  void Adopt(const json& body) {
    online::UserInfo next = body.at("user").get<online::UserInfo>();
    if (body.contains("token")) token = body.at("token").get<std::string>();
    user = std::move(next);
    sessionKnown = true;
    SaveSession();
  }

  std::optional<Failure> Accept(const WireResponse& response) {
    try {
      Adopt(json::parse(response.body));
      return std::nullopt;
    } catch (const json::exception& error) {
      return Failure{FailureKind::Server, std::string("unreadable sign-in: ") + error.what()};
    }
  }

  // Resumes the stored sign-in, or makes a guest when there is none or the backend no longer knows it.
  void EnsureSession(std::chrono::milliseconds timeout, std::function<void(const std::optional<Failure>&)> then) {
    if (sessionKnown) {
      then(std::nullopt);
      return;
    }
    auto guest = [this, timeout, then] {
      Exchange("session/guest", json::object(), timeout, [this, then](WireResponse response) {
        if (response.status != status::kOk) {
          then(FailureOf(response));
          return;
        }
        then(Accept(response));
      });
    };
    if (token.empty()) {
      guest();
      return;
    }
    Exchange("session/resume", json::object(), timeout, [this, then, guest](WireResponse response) {
      if (response.status == status::kOk) {
        then(Accept(response));
      } else if (response.status != status::kUnauthorized) {
        then(FailureOf(response));
      } else {
        Log::Info("online: the stored sign-in has ended; starting as a new guest");
        token.clear();
        guest();
      }
    });
  }

  // Checks the state, signs in when needed, sends, decodes.
  template <typename T>
  void Send(const std::string& route, const json& body, std::function<Outcome<T>(const json&)> decode,
            bool needsSession, std::function<void(Outcome<T>)> then) {
    if (stopped || disabled) return then(Failure{FailureKind::Offline, "the client is stopped or switched off"});
    if (!started) return then(Failure{FailureKind::Offline, "the client has not started"});
    if (!connected) return then(Failure{FailureKind::Offline, "backend unreachable"});
    auto send = [this, route, body, decode = std::move(decode), needsSession, then]() {
      Exchange(route, body, options.requestTimeout, [this, route, decode, needsSession, then](WireResponse response) {
        if (response.status != status::kOk) {
          if (response.status == status::kUnauthorized && needsSession) sessionKnown = false;
          then(FailureOf(response));
          return;
        }
        std::optional<Outcome<T>> outcome;
        try {
          outcome.emplace(decode(json::parse(response.body)));
        } catch (const json::exception& error) {
          outcome.emplace(Failure{FailureKind::Server, "unreadable answer to " + route + ": " + error.what()});
        }
        then(std::move(*outcome));
      });
    };
    if (!needsSession) return send();
    EnsureSession(options.requestTimeout, [send, then](const std::optional<Failure>& failure) {
      if (failure) return then(*failure);
      send();
    });
  }

  template <typename T>
  void Request(std::string route, json body, std::function<Outcome<T>(const json&)> decode, Reply<T> reply,
               bool needsSession = true) {
    Post([this, route = std::move(route), body = std::move(body), decode = std::move(decode), reply = std::move(reply),
          needsSession](Next done) mutable {
      Send<T>(route, body, std::move(decode), needsSession, [this, reply, done](Outcome<T> outcome) {
        if (reply) Hand([reply, outcome = std::move(outcome)]() mutable { reply(std::move(outcome)); });
        done();
      });
    });
  }
};

WebOnlineClient::WebOnlineClient(online::ClientOptions options) : state_(std::make_shared<State>()) {
  state_->options = std::move(options);
}

WebOnlineClient::~WebOnlineClient() = default;

void WebOnlineClient::Start(Reply<Done> reply) {
  State* state = state_.get();
  state->Post([state, reply = std::move(reply)](State::Next done) mutable {
    const auto answer = [state, reply, done](const std::optional<Failure>& failure) {
      if (reply) {
        Outcome<Done> outcome = failure ? Outcome<Done>(*failure) : Outcome<Done>(Done{});
        state->Hand([reply, outcome = std::move(outcome)]() mutable { reply(std::move(outcome)); });
      }
      done();
    };
    if (state->started) return answer(std::nullopt);
    state->LoadSession();
    if (state->device.empty()) {
      state->device = RandomHex(16);
      state->SaveSession();
    }
    const auto begun = [state, answer](const std::optional<Failure>& failure) {
      state->started = true;
      if (failure) Log::Info("online: started offline ({})", failure->reason);
      state->ScheduleProbe();
      answer(failure);
    };
    if (state->disabled) return begun(Failure{FailureKind::Offline, "connectivity is switched off"});
    state->EnsureSession(state->options.startTimeout, begun);
  });
}

void WebOnlineClient::Stop(Reply<Done> reply) {
  State* state = state_.get();
  state->Post([state, reply = std::move(reply)](State::Next done) mutable {
    state->stopped = true;
    if (reply) state->Hand([reply = std::move(reply)] { reply(Done{}); });
    done();
  });
}

bool WebOnlineClient::IsStarted() const { return state_->started && !state_->stopped; }
bool WebOnlineClient::IsStopped() const { return state_->stopped; }
bool WebOnlineClient::Connected() const { return state_->connected && !state_->disabled && !state_->stopped; }

void WebOnlineClient::SetConnectivityListener(std::function<void(bool)> listener) {
  state_->listener = std::move(listener);
}

void WebOnlineClient::DisableConnectivity() {
  state_->disabled = true;
  state_->SetConnected(false);
}

online::UserInfo WebOnlineClient::CurrentUser() const { return state_->user; }

void WebOnlineClient::RegisterEmail(std::string email, std::string password, Reply<online::UserInfo> reply) {
  State* state = state_.get();
  state->Request<online::UserInfo>(
      "accounts/register", {{"email", std::move(email)}, {"password", std::move(password)}},
      [state](const json& body) -> Outcome<online::UserInfo> {
        state->Adopt(body);
        return body.at("user").get<online::UserInfo>();
      },
      std::move(reply));
}

void WebOnlineClient::LogIn(std::string email, std::string password, Reply<online::SessionToken> reply) {
  state_->Request<online::SessionToken>(
      "accounts/login", {{"email", std::move(email)}, {"password", std::move(password)}},
      [](const json& body) -> Outcome<online::SessionToken> {
        return online::SessionToken{body.at("token").get<std::string>()};
      },
      std::move(reply), false);
}

void WebOnlineClient::ApplyToken(online::SessionToken token, Reply<online::UserInfo> reply) {
  State* state = state_.get();
  state->Post([state, token = std::move(token), reply = std::move(reply)](State::Next done) mutable {
    const std::string previous = state->token;
    state->token = token.value;
    state->Send<online::UserInfo>(
        "session/resume", json::object(),
        [state](const json& body) -> Outcome<online::UserInfo> {
          state->Adopt(body);
          return body.at("user").get<online::UserInfo>();
        },
        false,
        [state, previous, reply, done](Outcome<online::UserInfo> outcome) {
          if (!outcome.ok()) state->token = previous;
          if (reply) state->Hand([reply, outcome = std::move(outcome)]() mutable { reply(outcome); });
          done();
        });
  });
}

void WebOnlineClient::RequestPasswordCode(std::string email, Reply<Done> reply) {
  state_->Request<Done>("accounts/password-code", {{"email", std::move(email)}}, Nothing(), std::move(reply));
}

void WebOnlineClient::ConfirmPasswordCode(std::string code, std::string newPassword, Reply<Done> reply) {
  state_->Request<Done>("accounts/password-reset", {{"code", std::move(code)}, {"password", std::move(newPassword)}},
                        Nothing(), std::move(reply));
}

void WebOnlineClient::RequestEmailCode(std::string newEmail, Reply<Done> reply) {
  state_->Request<Done>("accounts/email-code", {{"email", std::move(newEmail)}}, Nothing(), std::move(reply));
}

void WebOnlineClient::ConfirmEmailCode(std::string code, std::string password, Reply<Done> reply) {
  State* state = state_.get();
  state->Request<Done>(
      "accounts/email-change", {{"code", std::move(code)}, {"password", std::move(password)}},
      [state](const json& body) -> Outcome<Done> {
        state->Adopt(body);
        return Done{};
      },
      std::move(reply));
}

void WebOnlineClient::ReadStats(online::StatsQuery query, Reply<online::Stats> reply) {
  state_->Request<online::Stats>("stats/read", query, Member<online::Stats>("stats"), std::move(reply));
}

void WebOnlineClient::WriteStats(std::string visibility, online::Stats values, Reply<Done> reply) {
  state_->Request<Done>("stats/write", {{"visibility", std::move(visibility)}, {"stats", std::move(values)}}, Nothing(),
                        std::move(reply));
}

void WebOnlineClient::ReadInventory(Reply<online::Inventory> reply) {
  state_->Request<online::Inventory>("inventory/read", json::object(), Member<online::Inventory>("inventory"),
                                     std::move(reply));
}

void WebOnlineClient::UpdateInventory(online::InventoryUpdate update, Reply<Done> reply) {
  state_->Request<Done>("inventory/update", update, Nothing(), std::move(reply));
}

void WebOnlineClient::ReadEvents(Reply<online::Events> reply) {
  state_->Request<online::Events>("events/read", json::object(), Member<online::Events>("events"), std::move(reply));
}

void WebOnlineClient::ReadBoard(std::string boardId, std::int64_t startRank, int maxRows, Reply<online::Board> reply) {
  state_->Request<online::Board>("boards/read",
                                 {{"boardId", std::move(boardId)}, {"start", startRank}, {"max", maxRows}},
                                 Member<online::Board>("board"), std::move(reply));
}

void WebOnlineClient::ReadAssignedBoard(std::string boardId, std::int64_t startRank, int maxRows,
                                        Reply<online::Board> reply) {
  state_->Request<online::Board>("boards/assigned",
                                 {{"boardId", std::move(boardId)}, {"start", startRank}, {"max", maxRows}},
                                 Member<online::Board>("board"), std::move(reply));
}

void WebOnlineClient::ClaimEventRewards(std::string eventId, Reply<online::EventInfo> reply) {
  state_->Request<online::EventInfo>("events/claim", {{"eventId", std::move(eventId)}},
                                     Member<online::EventInfo>("event"), std::move(reply));
}

void WebOnlineClient::ReadAnnouncements(Reply<std::vector<online::AnnouncementInfo>> reply) {
  state_->Request<std::vector<online::AnnouncementInfo>>("announcements/read", json::object(),
                                                         Member<std::vector<online::AnnouncementInfo>>("announcements"),
                                                         std::move(reply));
}

void WebOnlineClient::MarkAnnouncementsRead(std::vector<std::string> ids, Reply<Done> reply) {
  state_->Request<Done>("announcements/mark", {{"ids", std::move(ids)}}, Nothing(), std::move(reply));
}

void WebOnlineClient::ClaimAnnouncementRewards(std::vector<std::string> ids, Reply<Done> reply) {
  state_->Request<Done>("announcements/claim", {{"ids", std::move(ids)}}, Nothing(), std::move(reply));
}

void WebOnlineClient::CallService(online::ServiceRequest request, Reply<bool> reply) {
  state_->Request<bool>("services/call", request, Member<bool>("answer"), std::move(reply));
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
