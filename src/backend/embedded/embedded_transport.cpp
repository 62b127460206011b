/*
 * Answers the client's requests by calling a Service in this process directly. Each exchange
 * copies the request's fields into a call of Handle and its answer into a wire response.
 */
#include "backend/embedded/embedded_transport.h"

#include <system_error>

namespace crankels::backend {

std::shared_ptr<Service> EmbeddedTransport::OpenFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  ServiceOptions options;
  options.database = folder / "backend.db";
  options.mailer = std::make_unique<OutboxMailer>(folder / "outbox");
  return std::make_shared<Service>(std::move(options));
}

EmbeddedTransport::EmbeddedTransport(const std::filesystem::path& folder) : service_(OpenFolder(folder)) {}

EmbeddedTransport::EmbeddedTransport(std::shared_ptr<Service> service) : service_(std::move(service)) {}

online::WireResponse EmbeddedTransport::Exchange(const online::WireRequest& request) {
  // There is no network peer, so all requests carry the same name "local" and share whatever is
  // counted per peer.
  const Answer answer = service_->Handle({request.route, request.token, request.device, "local", request.body});
  return {answer.status, false, answer.body};
}

}  // namespace crankels::backend
