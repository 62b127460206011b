/*
 * Carries out an online client's requests one at a time over a link, keeping the sign-in, its
 * stored file and the connected flag up to date from the answers. A public call queues a job; the
 * job checks the state, signs in if the session is not yet confirmed, makes its exchange, decodes
 * the JSON and hands the outcome to the reply. Requests fail as offline until Start has run and an
 * exchange has reached the backend; while offline, a timed health check looks for it again. The
 * callbacks hold plain pointers to the state, so it has to outlive the link.
 */
#include "online/client.h"

#include <atomic>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>

#include "engine/core/log.h"
#include "online/wire_json.h"

namespace crankels::online {

using nlohmann::json;

namespace {

// Status 0 means no answer came at all. Otherwise the kind comes from the status alone and the
// body only supplies the reason, so an error page that is not JSON still gets the right kind.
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
    // Reached when the body does not parse, an empty body included; a body that parses but has no
    // string `reason` leaves it empty for the fallback below.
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
      // Statuses without a case of their own: 418 becomes Refused, while 503, or an unexpected
      // 204, becomes Server.
      kind = response.status >= 400 && response.status < 500 ? FailureKind::Refused : FailureKind::Server;
  }
  return {kind, reason.empty() ? "status " + std::to_string(response.status) : reason};
}

// Gives two digits per byte, high half first: 0xa7 adds "a7", and 16 bytes make 32 characters.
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

// The client's work runs on its link's thread. A job runs one request, or start or stop, and calls its `done` once
// its last answer has come; the next job waits for that, so requests reach the backend in the order they were made.
struct Client::State {
  using Next = std::function<void()>;
  using Job = std::function<void(Next)>;

  ClientOptions options;
  std::unique_ptr<Link> ownLink;
  Link* link = nullptr;  // stays valid while `ownLink` is destroyed, which may still run a job

  // Read from any thread; written on the link's thread, apart from `disabled`.
  std::atomic<bool> started{false};
  std::atomic<bool> stopped{false};
  std::atomic<bool> connected{false};
  std::atomic<bool> disabled{false};

  // Touched on the link's thread only, apart from `user` and `listener`, which are kept under `mutex`.
  std::deque<Job> jobs;
  // True from the moment a job is taken until it calls `done`. A job that never called it would
  // hold up all the jobs behind it.
  bool busy = false;
  bool pumping = false;
  // A probe timer is running; keeps a second one from being set.
  bool probeDue = false;
  std::string device;
  // Empty when there is no sign-in to resume.
  std::string token;
  bool sessionKnown = false;  // the backend confirmed `token` in this run
  mutable std::mutex mutex;
  UserInfo user;
  std::function<void(bool)> listener;

  // Moves the job to the link's thread before touching `jobs`, which has no lock; callers may be
  // on any thread.
  void Post(Job job) {
    link->Post([this, job = std::move(job)]() mutable {
      jobs.push_back(std::move(job));
      Pump();
    });
  }

  void Pump() {
    // A job may call `done` before it returns, for instance when the client is offline. That inner
    // Pump stops here and the outer loop takes the next job, so a long run of such jobs does not
    // deepen the stack. When `done` comes later, its Pump starts the loop afresh.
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

  // Without a delivery function the reply runs right here, on whichever thread got this far.
  void Hand(std::function<void()> reply) {
    if (options.deliver) {
      options.deliver(std::move(reply));
    } else {
      reply();
    }
  }

  // An empty reply is allowed: the request is still made and its outcome is dropped.
  template <typename T>
  void Answer(const Reply<T>& reply, Outcome<T> outcome) {
    if (reply) Hand([reply, outcome = std::move(outcome)]() mutable { reply(std::move(outcome)); });
  }

  void SetConnected(bool now) {
    // Only a change goes further, so ten failed exchanges in a row are reported once. The flag
    // begins false, so a first failure counts as no change and starts no probe from here.
    if (connected.exchange(now) == now) return;
    Log::Info("online: {}", now ? "connected" : "disconnected");
    // Copied under the lock and called outside it, so a listener may call CurrentUser or set
    // another listener without deadlock.
    std::function<void(bool)> heard;
    {
      std::lock_guard lock(mutex);
      heard = listener;
    }
    if (heard) Hand([heard, now] { heard(now); });
    // DisableConnectivity gets here on its caller's thread, and `probeDue` belongs to the link's,
    // hence the post. It goes straight to the link, not into `jobs`, so it need not wait for the
    // job in progress.
    if (!now) link->Post([this] { ScheduleProbe(); });
  }

  // While started and offline, the backend's health is asked again after each reconnect interval.
  void ScheduleProbe() {
    if (probeDue || connected || disabled || stopped || !started) return;
    probeDue = true;
    link->After(options.reconnectInterval, [this] {
      // Cleared before the checks, so that a later loss of connection can set the timer again.
      probeDue = false;
      if (connected || disabled || stopped) return;
      // The probe takes its turn in the queue like a request, so it never overlaps another job's
      // exchange.
      Post([this](Next done) { Probe(std::move(done)); });
    });
  }

  void Probe(Next done) {
    Exchange("health", json::object(), options.startTimeout, [this, done](const WireResponse& response) {
      // The health answer has already marked the client connected; the sign-in is settled in the
      // same job, ahead of requests queued behind it. ScheduleProbe afterwards does nothing unless
      // the connection was lost again.
      if (response.status == status::kOk && !sessionKnown) {
        EnsureSession(options.startTimeout, [this, done](const std::optional<Failure>&) {
          ScheduleProbe();
          done();
        });
        return;
      }
      ScheduleProbe();
      done();
    });
  }

  // One exchange, keeping connectivity up to date from its outcome.
  void Exchange(const std::string& route, const json& body, std::chrono::milliseconds timeout,
                std::function<void(WireResponse)> then) {
    // Token and device are read at this moment, so a change of token must come before the call.
    // Text that is not valid UTF-8 is sent with replacement characters, where the default dump
    // would throw.
    WireRequest request{route, token, device, body.dump(-1, ' ', false, json::error_handler_t::replace), timeout};
    link->Send(std::move(request), [this, then = std::move(then)](WireResponse response) {
      // Any status counts as connected, even 500, since the backend was reached. The flag is set
      // first so that `then` sees the new state.
      SetConnected(response.status != 0);
      then(std::move(response));
    });
  }

  // Fills in whichever of the two values the file holds; with no file both stay empty, and Start
  // makes a device while EnsureSession makes a guest.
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
    // A failure here is not reported by itself; it shows when the file below cannot be written.
    std::filesystem::create_directories(options.sessionFile.parent_path(), error);
    const std::filesystem::path temporary = options.sessionFile.string() + ".tmp";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      out << json{{"device", device}, {"token", token}}.dump();
      // Flushed before the check, since a full disk may only show when the buffer is written out.
      // On failure the old file stays as it was.
      out.flush();
      if (!out) {
        Log::Warning("online: could not store the sign-in");
        return;
      }
    }
    // The block above has closed the stream, so the file is complete and no longer open when it is
    // renamed.
    std::filesystem::rename(temporary, options.sessionFile, error);
    if (error) Log::Warning("online: could not store the sign-in: {}", error.message());
  }

  // Takes over the user and token of a sign-in answer. Throws json::exception on a missing or
  // mistyped field, which callers turn into a failure.
  void Adopt(const json& body) {
    // Both fields are read before the user is published, so an answer with a bad user or token
    // changes nothing.
    UserInfo next = body.at("user").get<UserInfo>();
    // An answer without a token keeps the current one.
    if (body.contains("token")) token = body.at("token").get<std::string>();
    {
      std::lock_guard lock(mutex);
      user = std::move(next);
    }
    sessionKnown = true;
    SaveSession();
  }

  // No value means success.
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
    // Calls back at once, before returning, when the session is already confirmed.
    if (sessionKnown) return then(std::nullopt);
    auto guest = [this, timeout, then] {
      Exchange("session/guest", json::object(), timeout, [this, then](const WireResponse& response) {
        if (response.status != status::kOk) return then(FailureOf(response));
        then(Accept(response));
      });
    };
    if (token.empty()) return guest();
    Exchange("session/resume", json::object(), timeout, [this, then, guest](const WireResponse& response) {
      if (response.status == status::kOk) return then(Accept(response));
      // Only an unauthorized answer gives up the stored token. After a timeout or a server error
      // it is kept, so a passing fault does not swap the player's account for a new guest.
      if (response.status != status::kUnauthorized) return then(FailureOf(response));
      Log::Info("online: the stored sign-in has ended; starting as a new guest");
      // Cleared first, because the guest exchange would otherwise carry the refused token.
      token.clear();
      guest();
    });
  }

  // Checks the state, signs in when needed, sends, decodes.
  template <typename T>
  void Send(std::string route, json body, std::function<Outcome<T>(const json&)> decode, bool needsSession,
            std::function<void(Outcome<T>)> then) {
    // These checks run when the job's turn comes, not when the request was made. Offline requests
    // fail at once, so a full queue does not wait out a timeout for each; the probe is what finds
    // the backend again.
    if (stopped || disabled) return then(Failure{FailureKind::Offline, "the client is stopped or switched off"});
    if (!started) return then(Failure{FailureKind::Offline, "the client has not started"});
    if (!connected) return then(Failure{FailureKind::Offline, "backend unreachable"});
    auto send = [this, route = std::move(route), body = std::move(body), decode = std::move(decode), needsSession,
                 then] {
      Exchange(route, body, options.requestTimeout, [this, route, decode, needsSession, then](WireResponse response) {
        if (response.status != status::kOk) {
          // This request is not repeated; the next one that needs a session resumes it first, or
          // becomes a guest if the token is refused again.
          if (response.status == status::kUnauthorized && needsSession) sessionKnown = false;
          return then(FailureOf(response));
        }
        // Kept outside the `try` so that `then` runs after it: an exception from `then` is not
        // mistaken for an unreadable answer, and `then` is not called twice.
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
    // Each exchange has its own timeout: with 10 seconds, a refused resume, a new guest and the
    // request itself can take up to 30.
    EnsureSession(options.requestTimeout, [send, then](const std::optional<Failure>& failure) {
      if (failure) return then(*failure);
      send();
    });
  }

  // Queues one request: its reply is handed on once its answer has come.
  template <typename T>
  void Request(std::string route, json body, std::function<Outcome<T>(const json&)> decode, Reply<T> reply,
               bool needsSession = true) {
    Post([this, route = std::move(route), body = std::move(body), decode = std::move(decode), reply = std::move(reply),
          needsSession](Next done) mutable {
      Send<T>(std::move(route), std::move(body), std::move(decode), needsSession,
              [this, reply, done](Outcome<T> outcome) {
                // The reply is handed on before `done` lets the next job begin, so replies go out
                // in request order.
                Answer(reply, std::move(outcome));
                done();
              });
    });
  }
};

namespace {

// A missing or mistyped member throws, and Send reports it as a Server failure. The name is kept
// as a pointer, so it must outlive the request, as a string literal does.
template <typename T>
std::function<Outcome<T>(const json&)> Member(const char* name) {
  return [name](const json& body) -> Outcome<T> { return body.at(name).get<T>(); };
}

// Ignores the content, but Send has parsed the body before this runs, so even here an empty body
// is a failure.
std::function<Outcome<Done>(const json&)> Nothing() {
  return [](const json&) -> Outcome<Done> { return Done{}; };
}

}  // namespace

Client::Client(std::unique_ptr<Transport> transport, ClientOptions options)
    : Client(MakeWorkerLink(std::move(transport)), std::move(options)) {}

Client::Client(std::unique_ptr<Link> link, ClientOptions options) : state_(std::make_shared<State>()) {
  state_->options = std::move(options);
  // Taken before the move on the next line empties `link`.
  state_->link = link.get();
  state_->ownLink = std::move(link);
}

// The link goes first, so that nothing it still holds runs on a state that is gone.
Client::~Client() { state_->ownLink.reset(); }

void Client::Start(Reply<Done> reply) {
  State* state = state_.get();
  state->Post([state, reply = std::move(reply)](State::Next done) mutable {
    const auto answer = [state, reply, done](const std::optional<Failure>& failure) {
      state->Answer(reply, failure ? Outcome<Done>(*failure) : Outcome<Done>(Done{}));
      done();
    };
    // A second start succeeds without another sign-in.
    if (state->started) return answer(std::nullopt);
    state->LoadSession();
    // Saved before the first exchange, so the same device is used next time even if the backend
    // cannot be reached now.
    if (state->device.empty()) {
      state->device = RandomHex(16);
      state->SaveSession();
    }
    // A failed sign-in still counts as started: the reply carries the failure, and probes go on
    // trying.
    const auto begun = [state, answer](const std::optional<Failure>& failure) {
      state->started = true;
      if (failure) Log::Info("online: started offline ({})", failure->reason);
      // Needed here because a client that never connected has no change for SetConnected to act
      // on; `started` must already be true or this returns at once.
      state->ScheduleProbe();
      answer(failure);
    };
    if (state->disabled) return begun(Failure{FailureKind::Offline, "connectivity is switched off"});
    state->EnsureSession(state->options.startTimeout, begun);
  });
}

// Takes its place in the queue, so requests made earlier are finished first and those made later
// fail as offline.
void Client::Stop(Reply<Done> reply) {
  State* state = state_.get();
  state->Post([state, reply = std::move(reply)](State::Next done) mutable {
    state->stopped = true;
    state->Answer<Done>(reply, Done{});
    done();
  });
}

bool Client::IsStarted() const { return state_->started && !state_->stopped; }
bool Client::IsStopped() const { return state_->stopped; }
// `connected` keeps the outcome of the last exchange, also after a stop, so the other flags are
// checked with it.
bool Client::Connected() const { return state_->connected && !state_->disabled && !state_->stopped; }

// The listener hears later changes only; the present state is read with Connected.
void Client::SetConnectivityListener(std::function<void(bool)> listener) {
  std::lock_guard lock(state_->mutex);
  state_->listener = std::move(listener);
}

void Client::DisableConnectivity() {
  // Set before the flag drops, so that the probe SetConnected asks for finds it and sets no timer.
  state_->disabled = true;
  state_->SetConnected(false);
}

// Returns a copy, a default user until the first sign-in has been adopted.
UserInfo Client::CurrentUser() const {
  std::lock_guard lock(state_->mutex);
  return state_->user;
}

void Client::RegisterEmail(std::string email, std::string password, Reply<UserInfo> reply) {
  State* state = state_.get();
  state->Request<UserInfo>(
      "accounts/register", {{"email", std::move(email)}, {"password", std::move(password)}},
      [state](const json& body) -> Outcome<UserInfo> {
        // Stores the new user, and the token if one came, before the reply is handed on.
        state->Adopt(body);
        return body.at("user").get<UserInfo>();
      },
      std::move(reply));
}

// Only fetches a token; the current user stays until ApplyToken is called with it. As no session
// is needed, an unauthorized answer leaves `sessionKnown` alone.
void Client::LogIn(std::string email, std::string password, Reply<SessionToken> reply) {
  state_->Request<SessionToken>(
      "accounts/login", {{"email", std::move(email)}, {"password", std::move(password)}},
      [](const json& body) -> Outcome<SessionToken> { return SessionToken{body.at("token").get<std::string>()}; },
      std::move(reply), false);
}

// Tries the token by resuming with it, all in one job, so no other request goes out under a token
// still on trial.
void Client::ApplyToken(SessionToken token, Reply<UserInfo> reply) {
  State* state = state_.get();
  state->Post([state, token = std::move(token), reply = std::move(reply)](State::Next done) mutable {
    std::string previous = state->token;
    // Exchange sends whatever `token` holds, so the new one goes in first. If "B" replaces "A" and
    // the answer times out, "A" is put back below; the file changes only when Adopt accepts the
    // answer.
    state->token = token.value;
    state->Send<UserInfo>(
        "session/resume", json::object(),
        [state](const json& body) -> Outcome<UserInfo> {
          state->Adopt(body);
          return body.at("user").get<UserInfo>();
        },
        false,
        [state, previous = std::move(previous), reply, done](Outcome<UserInfo> outcome) {
          if (!outcome.ok()) state->token = previous;
          state->Answer(reply, std::move(outcome));
          done();
        });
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
        // Adopted as in RegisterEmail, so CurrentUser shows the change by the time the reply runs.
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
  // The name and value pair becomes a JSON object: ids "a" and "b" are sent as {"ids":["a","b"]}.
  state_->Request<Done>("announcements/mark", {{"ids", std::move(ids)}}, Nothing(), std::move(reply));
}

void Client::ClaimAnnouncementRewards(std::vector<std::string> ids, Reply<Done> reply) {
  state_->Request<Done>("announcements/claim", {{"ids", std::move(ids)}}, Nothing(), std::move(reply));
}

// An answer of false is a successful outcome holding false, not a failure; an `answer` that is not
// a JSON boolean is a Server failure.
void Client::CallService(ServiceRequest request, Reply<bool> reply) {
  state_->Request<bool>("services/call", request, Member<bool>("answer"), std::move(reply));
}

}  // namespace crankels::online
