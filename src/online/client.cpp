#include "online/client.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "online/wire_json.h"

namespace crankels::online {

using nlohmann::json;

namespace {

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

}  // namespace

struct Client::State {
  std::unique_ptr<Transport> transport;
  ClientOptions options;

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool quitting = false;

  // Read from any thread; written under `mutex` by the worker.
  std::atomic<bool> started{false};
  std::atomic<bool> stopped{false};
  std::atomic<bool> connected{false};
  std::atomic<bool> disabled{false};

  // Touched by the worker only, apart from `user`, which CurrentUser copies under `mutex`.
  std::string device;
  std::string token;
  bool sessionKnown = false;  // the backend confirmed `token` in this run
  UserInfo user;
  std::function<void(bool)> connectivityListener;

  std::thread worker;

  void Run() {
    std::unique_lock lock(mutex);
    while (!quitting) {
      if (jobs.empty()) {
        const bool probe = started && !stopped && !connected && !disabled;
        if (probe) {
          if (wake.wait_for(lock, options.reconnectInterval, [&] { return quitting || !jobs.empty(); })) continue;
          lock.unlock();
          Probe();
          lock.lock();
        } else {
          wake.wait(lock, [&] { return quitting || !jobs.empty(); });
        }
        continue;
      }
      auto job = std::move(jobs.front());
      jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  void Post(std::function<void()> job) {
    {
      std::lock_guard lock(mutex);
      jobs.push_back(std::move(job));
    }
    wake.notify_one();
  }

  void Hand(std::function<void()> reply) {
    if (options.deliver) {
      options.deliver(std::move(reply));
    } else {
      reply();
    }
  }

  void SetConnected(bool now) {
    if (connected.exchange(now) == now) return;
    Log::Info("online: {}", now ? "connected" : "disconnected");
    std::function<void(bool)> listener;
    {
      std::lock_guard lock(mutex);
      listener = connectivityListener;
    }
    if (listener) Hand([listener, now] { listener(now); });
  }

  // One exchange, keeping connectivity up to date from its outcome.
  WireResponse Exchange(const std::string& route, const json& body, std::chrono::milliseconds timeout) {
    WireRequest request{route, token, device, body.dump(-1, ' ', false, json::error_handler_t::replace), timeout};
    WireResponse response;
    try {
      response = transport->Exchange(request);
    } catch (const std::exception& error) {
      Log::Warning("online: {} failed: {}", route, error.what());
      response = {};
    }
    SetConnected(response.status != 0);
    return response;
  }

  void Probe() {
    const WireResponse response = Exchange("health", json::object(), options.startTimeout);
    if (response.status == status::kOk && !sessionKnown) EnsureSession(options.startTimeout);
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

  // Written to a temporary file and renamed over the old one, so a crash leaves one whole sign-in or the other.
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
    UserInfo next = body.at("user").get<UserInfo>();
    if (body.contains("token")) token = body.at("token").get<std::string>();
    {
      std::lock_guard lock(mutex);
      user = next;
    }
    sessionKnown = true;
    SaveSession();
  }

  // Resumes the stored sign-in, or makes a guest when there is none or the backend no longer knows it.
  std::optional<Failure> EnsureSession(std::chrono::milliseconds timeout) {
    if (sessionKnown) return std::nullopt;
    if (!token.empty()) {
      const WireResponse response = Exchange("session/resume", json::object(), timeout);
      if (response.status == status::kOk) return Accept(response);
      if (response.status != status::kUnauthorized) return FailureOf(response);
      Log::Info("online: the stored sign-in has ended; starting as a new guest");
      token.clear();
    }
    const WireResponse response = Exchange("session/guest", json::object(), timeout);
    if (response.status != status::kOk) return FailureOf(response);
    return Accept(response);
  }

  std::optional<Failure> Accept(const WireResponse& response) {
    try {
      Adopt(json::parse(response.body));
      return std::nullopt;
    } catch (const json::exception& error) {
      return Failure{FailureKind::Server, std::string("unreadable sign-in: ") + error.what()};
    }
  }

  // Runs one request on the worker: checks the state, signs in when needed, sends, decodes.
  template <typename T>
  void Request(std::string route, json body, std::function<Outcome<T>(const json&)> decode, Reply<T> reply,
               bool needsSession = true) {
    Post([this, route = std::move(route), body = std::move(body), decode = std::move(decode), reply = std::move(reply),
          needsSession]() mutable {
      Outcome<T> outcome = Send<T>(route, body, decode, needsSession);
      if (reply)
        Hand([reply = std::move(reply), outcome = std::move(outcome)]() mutable { reply(std::move(outcome)); });
    });
  }

  template <typename T>
  Outcome<T> Send(const std::string& route, const json& body, const std::function<Outcome<T>(const json&)>& decode,
                  bool needsSession) {
    if (stopped || disabled) return Failure{FailureKind::Offline, "the client is stopped or switched off"};
    if (!started) return Failure{FailureKind::Offline, "the client has not started"};
    if (!connected) return Failure{FailureKind::Offline, "backend unreachable"};
    if (needsSession) {
      if (auto failure = EnsureSession(options.requestTimeout)) return *failure;
    }
    const WireResponse response = Exchange(route, body, options.requestTimeout);
    if (response.status != status::kOk) {
      Failure failure = FailureOf(response);
      if (response.status == status::kUnauthorized && needsSession) sessionKnown = false;
      return failure;
    }
    try {
      return decode(json::parse(response.body));
    } catch (const json::exception& error) {
      return Failure{FailureKind::Server, std::string("unreadable answer to ") + route + ": " + error.what()};
    }
  }
};

namespace {

template <typename T>
std::function<Outcome<T>(const json&)> Member(const char* name) {
  return [name](const json& body) -> Outcome<T> { return body.at(name).get<T>(); };
}

std::function<Outcome<Done>(const json&)> Nothing() {
  return [](const json&) -> Outcome<Done> { return Done{}; };
}

}  // namespace

Client::Client(std::unique_ptr<Transport> transport, ClientOptions options) : state_(std::make_shared<State>()) {
  state_->transport = std::move(transport);
  state_->options = std::move(options);
  state_->worker = std::thread([state = state_.get()] { state->Run(); });
}

Client::~Client() {
  {
    std::lock_guard lock(state_->mutex);
    state_->quitting = true;
  }
  state_->wake.notify_all();
  state_->worker.join();
}

void Client::Start(Reply<Done> reply) {
  State* state = state_.get();
  state->Post([state, reply = std::move(reply)]() mutable {
    std::optional<Failure> failure;
    if (!state->started) {
      state->LoadSession();
      if (state->device.empty()) {
        state->device = RandomHex(16);
        state->SaveSession();
      }
      if (state->disabled) {
        failure = Failure{FailureKind::Offline, "connectivity is switched off"};
      } else {
        failure = state->EnsureSession(state->options.startTimeout);
      }
      state->started = true;
      if (failure) Log::Info("online: started offline ({})", failure->reason);
    }
    if (!reply) return;
    Outcome<Done> outcome = failure ? Outcome<Done>(*failure) : Outcome<Done>(Done{});
    state->Hand([reply = std::move(reply), outcome = std::move(outcome)]() mutable { reply(std::move(outcome)); });
  });
}

void Client::Stop(Reply<Done> reply) {
  State* state = state_.get();
  state->Post([state, reply = std::move(reply)]() mutable {
    state->stopped = true;
    if (reply) state->Hand([reply = std::move(reply)] { reply(Done{}); });
  });
}

bool Client::IsStarted() const { return state_->started && !state_->stopped; }
bool Client::IsStopped() const { return state_->stopped; }
bool Client::Connected() const { return state_->connected && !state_->disabled && !state_->stopped; }

void Client::SetConnectivityListener(std::function<void(bool)> listener) {
  std::lock_guard lock(state_->mutex);
  state_->connectivityListener = std::move(listener);
}

void Client::DisableConnectivity() {
  state_->disabled = true;
  state_->SetConnected(false);
}

UserInfo Client::CurrentUser() const {
  std::lock_guard lock(state_->mutex);
  return state_->user;
}

void Client::RegisterEmail(std::string email, std::string password, Reply<UserInfo> reply) {
  State* state = state_.get();
  state->Request<UserInfo>(
      "accounts/register", {{"email", std::move(email)}, {"password", std::move(password)}},
      [state](const json& body) -> Outcome<UserInfo> {
        state->Adopt(body);
        return body.at("user").get<UserInfo>();
      },
      std::move(reply));
}

void Client::LogIn(std::string email, std::string password, Reply<SessionToken> reply) {
  state_->Request<SessionToken>(
      "accounts/login", {{"email", std::move(email)}, {"password", std::move(password)}},
      [](const json& body) -> Outcome<SessionToken> { return SessionToken{body.at("token").get<std::string>()}; },
      std::move(reply), false);
}

void Client::ApplyToken(SessionToken token, Reply<UserInfo> reply) {
  State* state = state_.get();
  state->Post([state, token = std::move(token), reply = std::move(reply)]() mutable {
    const std::string previous = state->token;
    state->token = token.value;
    Outcome<UserInfo> outcome = state->Send<UserInfo>(
        "session/resume", json::object(),
        [state](const json& body) -> Outcome<UserInfo> {
          state->Adopt(body);
          return body.at("user").get<UserInfo>();
        },
        false);
    if (!outcome.ok()) state->token = previous;
    if (reply) state->Hand([reply = std::move(reply), outcome = std::move(outcome)]() mutable { reply(outcome); });
  });
}

void Client::RequestPasswordCode(std::string email, Reply<Done> reply) {
  state_->Request<Done>("accounts/password-code", {{"email", std::move(email)}}, Nothing(), std::move(reply));
}

void Client::ConfirmPasswordCode(std::string code, std::string newPassword, Reply<Done> reply) {
  state_->Request<Done>("accounts/password-reset", {{"code", std::move(code)}, {"password", std::move(newPassword)}},
                        Nothing(), std::move(reply));
}

void Client::RequestEmailCode(std::string newEmail, Reply<Done> reply) {
  state_->Request<Done>("accounts/email-code", {{"email", std::move(newEmail)}}, Nothing(), std::move(reply));
}

void Client::ConfirmEmailCode(std::string code, std::string password, Reply<Done> reply) {
  State* state = state_.get();
  state->Request<Done>(
      "accounts/email-change", {{"code", std::move(code)}, {"password", std::move(password)}},
      [state](const json& body) -> Outcome<Done> {
        state->Adopt(body);
        return Done{};
      },
      std::move(reply));
}

void Client::ReadStats(StatsQuery query, Reply<Stats> reply) {
  state_->Request<Stats>("stats/read", query, Member<Stats>("stats"), std::move(reply));
}

void Client::WriteStats(std::string visibility, Stats values, Reply<Done> reply) {
  state_->Request<Done>("stats/write", {{"visibility", std::move(visibility)}, {"stats", std::move(values)}}, Nothing(),
                        std::move(reply));
}

void Client::ReadInventory(Reply<Inventory> reply) {
  state_->Request<Inventory>("inventory/read", json::object(), Member<Inventory>("inventory"), std::move(reply));
}

void Client::UpdateInventory(InventoryUpdate update, Reply<Done> reply) {
  state_->Request<Done>("inventory/update", update, Nothing(), std::move(reply));
}

void Client::ReadEvents(Reply<Events> reply) {
  state_->Request<Events>("events/read", json::object(), Member<Events>("events"), std::move(reply));
}

void Client::ReadBoard(std::string boardId, std::int64_t startRank, int maxRows, Reply<Board> reply) {
  state_->Request<Board>("boards/read", {{"boardId", std::move(boardId)}, {"start", startRank}, {"max", maxRows}},
                         Member<Board>("board"), std::move(reply));
}

void Client::ReadAssignedBoard(std::string boardId, std::int64_t startRank, int maxRows, Reply<Board> reply) {
  state_->Request<Board>("boards/assigned", {{"boardId", std::move(boardId)}, {"start", startRank}, {"max", maxRows}},
                         Member<Board>("board"), std::move(reply));
}

void Client::ClaimEventRewards(std::string eventId, Reply<EventInfo> reply) {
  state_->Request<EventInfo>("events/claim", {{"eventId", std::move(eventId)}}, Member<EventInfo>("event"),
                             std::move(reply));
}

void Client::ReadAnnouncements(Reply<std::vector<AnnouncementInfo>> reply) {
  state_->Request<std::vector<AnnouncementInfo>>(
      "announcements/read", json::object(), Member<std::vector<AnnouncementInfo>>("announcements"), std::move(reply));
}

void Client::MarkAnnouncementsRead(std::vector<std::string> ids, Reply<Done> reply) {
  state_->Request<Done>("announcements/mark", {{"ids", std::move(ids)}}, Nothing(), std::move(reply));
}

void Client::ClaimAnnouncementRewards(std::vector<std::string> ids, Reply<Done> reply) {
  state_->Request<Done>("announcements/claim", {{"ids", std::move(ids)}}, Nothing(), std::move(reply));
}

void Client::CallService(ServiceRequest request, Reply<bool> reply) {
  state_->Request<bool>("services/call", request, Member<bool>("answer"), std::move(reply));
}

}  // namespace crankels::online
