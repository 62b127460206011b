/*
 * Accepts TCP connections and answers HTTP requests on them, one after another per connection. A
 * connection loops through Read, OnRead and Reply until an error or a request without keep-alive
 * ends it. POSTs under the API prefix become a Call for the Service: reads are handled on the
 * serving threads, writes on a separate pool whose result is posted back to the connection. Other
 * requests are answered from fixed replies or the static site. Impl owns the two sets of threads
 * and the acceptor, and Stop ends them in order.
 */
#include "backend/server/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/version.hpp>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "online/wire_json.h"

namespace crankels::backend {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

constexpr std::string_view kPrefix = "/v1/";

// One client connection. Pending handlers hold it by shared_ptr, so it lives as long as some
// operation is under way and is freed, closing the socket, when none is left. Its socket runs on a
// strand, so its handlers do not overlap and the members need no lock.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(tcp::socket socket, Service& service, const ServerOptions& options, asio::thread_pool& writers)
      : stream_(std::move(socket)), service_(service), options_(options), writers_(writers) {}

  void Begin() {
    // Moves onto the strand before touching the stream. This cannot happen in the constructor,
    // because shared_from_this needs a shared_ptr that already owns the object.
    asio::dispatch(stream_.get_executor(), beast::bind_front_handler(&Connection::Read, shared_from_this()));
  }

 private:
  void Read() {
    // A Beast parser serves a single message, so it is made anew for each request. The buffer is
    // kept, since it may already hold the first bytes of the next one.
    parser_.emplace();
    parser_->body_limit(options_.maxBodyBytes);
    parser_->header_limit(static_cast<std::uint32_t>(options_.maxHeaderBytes));
    stream_.expires_after(options_.requestTimeout);
    http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Connection::OnRead, shared_from_this()));
  }

  void OnRead(beast::error_code error, std::size_t) {
    if (error == http::error::end_of_stream) return Close();
    // The rest of an oversized request is still unread, so the connection cannot be used for
    // another one and is closed after the answer.
    if (error == http::error::body_limit) return Reply(Refuse(413, "the request is too large"), false);
    if (error == http::error::header_limit) return Reply(Refuse(431, "the headers are too large"), false);
    if (error) return Close();  // too slow, reset, or not HTTP: nothing is answered
    const auto& request = parser_->get();
    const bool keepAlive = request.keep_alive();
    std::optional<Call> call = CallOf(request);
    if (!call) return Reply(Answer(request), keepAlive);
    if (!Service::Writes(call->route)) return Reply(Respond(service_.Handle(*call)), keepAlive);
    // A request that may write waits for its commit on a thread of the writers, so that the serving threads
    // stay free for reads meanwhile.
    asio::post(writers_, [self = shared_from_this(), call = std::move(*call), keepAlive] {
      backend::Answer answer = self->service_.Handle(call);
      // Only the strand may touch the stream, so the writer thread hands the finished answer back
      // instead of sending it itself.
      asio::post(self->stream_.get_executor(),
                 [self, answer = std::move(answer), keepAlive] { self->Reply(Respond(answer), keepAlive); });
    });
  }

  static http::response<http::string_body> Refuse(int code, const std::string& reason) {
    http::response<http::string_body> response{static_cast<http::status>(code), 11};
    response.set(http::field::content_type, "application/json");
    // Invalid UTF-8 in the reason is replaced; the default handler would throw.
    response.body() = nlohmann::json{{"reason", reason}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return response;
  }

  // The call a request of the backend makes; nothing for the other requests, which Answer serves.
  std::optional<Call> CallOf(const http::request<http::string_body>& request) {
    const std::string_view target(request.target().data(), request.target().size());
    if (target.substr(0, kPrefix.size()) != kPrefix || request.method() != http::verb::post) return std::nullopt;
    Call call;
    call.route = std::string(target.substr(kPrefix.size()));
    // An absent header reads as empty text, so the token stays empty and the Service decides what
    // that means for the route.
    const auto authorization = request[http::field::authorization];
    constexpr std::string_view kBearer = "Bearer ";
    if (authorization.substr(0, kBearer.size()) == kBearer) {
      call.token = std::string(authorization.substr(kBearer.size()));
    }
    call.device = std::string(request["X-Crankels-Device"]);
    beast::error_code ignored;
    // If the client has already gone, the error overload yields an unspecified address instead of
    // throwing.
    call.peer = stream_.socket().remote_endpoint(ignored).address().to_string();
    call.body = request.body();
    return call;
  }

  static http::response<http::string_body> Respond(const backend::Answer& answer) {
    http::response<http::string_body> response{static_cast<http::status>(answer.status), 11};
    response.set(http::field::content_type, "application/json");
    response.body() = answer.body;
    return response;
  }

  http::response<http::string_body> Answer(const http::request<http::string_body>& request) {
    const std::string_view target(request.target().data(), request.target().size());
    if (target == "/health") {
      if (request.method() != http::verb::get) return Refuse(405, "use GET");
      http::response<http::string_body> response{http::status::ok, 11};
      response.set(http::field::content_type, "application/json");
      response.body() = R"({"status":"ok"})";
      return response;
    }
    if (target.substr(0, kPrefix.size()) != kPrefix) {
      if (options_.site && request.method() == http::verb::get) return Serve(request, target);
      return Refuse(404, "no such request");
    }
    // Reached for a path under the prefix with a method other than POST, as CallOf has taken the
    // POSTs.
    return Refuse(405, "use POST");
  }

  http::response<http::string_body> Serve(const http::request<http::string_body>& request, std::string_view target) {
    const StaticSite::File* file = options_.site->Find(target);
    if (!file) return Refuse(404, "no such file");
    // Without the header the value is empty, which cannot equal a quoted tag, so a first visit
    // gets the whole file.
    const bool modified = request[http::field::if_none_match] != file->etag;
    http::response<http::string_body> response{modified ? http::status::ok : http::status::not_modified, 11};
    response.set(http::field::content_type, file->contentType);
    response.set(http::field::etag, file->etag);
    // Always asked again, so a new build reaches the page (and its service worker) at the next start.
    response.set(http::field::cache_control, "no-cache");
    // The body depends on Accept-Encoding, so a cache has to keep the gzipped and the plain form
    // apart.
    response.set(http::field::vary, "Accept-Encoding");
    response.set("X-Content-Type-Options", "nosniff");
    if (!modified) return response;
    // An empty gzipped form means that compressing did not help, and the plain bytes are sent.
    const bool gzip = !file->gzipped.empty() &&
                      std::string_view(request[http::field::accept_encoding]).find("gzip") != std::string_view::npos;
    if (gzip) response.set(http::field::content_encoding, "gzip");
    response.body() = gzip ? file->gzipped : file->bytes;
    return response;
  }

  void Reply(http::response<http::string_body> response, bool keepAlive) {
    response.keep_alive(keepAlive);
    response.set(http::field::server, "crankels-server");
    // Sets Content-Length from the body, so it has to come after the body is final.
    response.prepare_payload();
    // async_write returns before the bytes are sent and does not copy the message, so the member
    // keeps it alive until the handler runs.
    response_ = std::make_shared<http::response<http::string_body>>(std::move(response));
    stream_.expires_after(options_.requestTimeout);
    http::async_write(stream_, *response_,
                      [self = shared_from_this(), keepAlive](beast::error_code error, std::size_t) {
                        if (error || !keepAlive) return self->Close();
                        self->Read();
                      });
  }

  void Close() {
    beast::error_code ignored;
    // Ends the sending side, so the client sees the end of the stream. The socket itself closes
    // with the last reference to this connection.
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
  }

  beast::tcp_stream stream_;
  Service& service_;
  const ServerOptions& options_;
  asio::thread_pool& writers_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::shared_ptr<http::response<http::string_body>> response_;
};

}  // namespace

struct HttpServer::Impl {
  // Opens and binds at once, so a bad address or a taken port throws from HttpServer's
  // constructor, before any serving thread exists. The parameter has been moved from by then,
  // hence this->options.
  Impl(Service& service, ServerOptions options)
      : service(service),
        options(std::move(options)),
        io(ServingThreads()),
        writers(static_cast<std::size_t>(std::max(1, this->options.threads))),
        acceptor(asio::make_strand(io)) {
    const tcp::endpoint endpoint(asio::ip::make_address(this->options.address), this->options.port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    Accept();
  }

  void Accept() {
    // The new socket gets a strand of its own, so connections run in parallel with one another.
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code error, tcp::socket socket) {
      // A closed acceptor ends the loop; after other errors the next connection is still awaited.
      if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (!error) std::make_shared<Connection>(std::move(socket), service, options, writers)->Begin();
      Accept();
    });
  }

  // Serving threads never wait for the disk, so a few, as many as there are cores up to 8, keep up.
  static int ServingThreads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2U, 8U)); }

  // The order of members matters. options comes before what is built from it, and io before
  // writers and acceptor, which are therefore destroyed while io still exists. Connections refer
  // to service, options and writers, so these have to outlast them.
  Service& service;
  ServerOptions options;
  asio::io_context io;
  asio::thread_pool writers;
  tcp::acceptor acceptor;
  std::vector<std::thread> threads;
};

HttpServer::HttpServer(Service& service, ServerOptions options)
    : impl_(std::make_unique<Impl>(service, std::move(options))) {}

HttpServer::~HttpServer() { Stop(); }

// Asks the socket, so an option of port 0 gives the port the system chose.
unsigned short HttpServer::port() const { return impl_->acceptor.local_endpoint().port(); }

void HttpServer::Start() {
  // The accept begun by the constructor is pending work, so run does not return at once. The
  // thread count is clamped: 0 reported cores give 2 threads, 4 give 4, 32 give 8.
  for (int i = 0; i < Impl::ServingThreads(); ++i) impl_->threads.emplace_back([this] { impl_->io.run(); });
}

void HttpServer::Run() {
  Start();
  for (auto& thread : impl_->threads) thread.join();
  impl_->threads.clear();
}

void HttpServer::Stop() {
  asio::post(impl_->acceptor.get_executor(), [this] {
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
  });
  // Handlers run to their end; stopping the context then drops the idle connections. Updates under way are
  // committed before the writers' threads end.
  impl_->io.stop();
  for (auto& thread : impl_->threads) {
    // A thread cannot join itself.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
  }
  impl_->threads.clear();
  // Waits for the tasks already queued on the writers, not just those running.
  impl_->writers.join();
}

}  // namespace crankels::backend
