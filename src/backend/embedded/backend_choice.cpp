/*
 * Turns the host's choice into a client with a matching transport and a folder of its own. The
 * folder is settled first, since the session file and the embedded database are placed under it.
 */
#include "backend/embedded/backend_choice.h"

#include "backend/embedded/embedded_transport.h"
#include "online/http/http_transport.h"

namespace crankels::backend {

namespace {

// A folder name for a server's URL: its letters, digits, dots and dashes, the rest as '_'.
std::string FolderOf(const std::string& url) {
  // For example "a:b/c" becomes "server-a_b_c". Only the first 80 characters of the URL count,
  // which bounds the name's length.
  std::string name = "server-";
  for (char c : url.substr(0, 80))
    name += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
  return name;
}

}  // namespace

BackendChoice ChooseBackend(const std::string& choice, const std::filesystem::path& dataFolder,
                            online::Deliver deliver) {
  if (choice == "off") return {};
  BackendChoice result;
  std::unique_ptr<online::Transport> transport;
  if (choice == "embedded") {
    result.folder = dataFolder / "online" / "embedded";
    transport = std::make_unique<EmbeddedTransport>(result.folder / "backend");
  } else {
    result.folder = dataFolder / "online" / FolderOf(choice);
    transport = std::make_unique<online::HttpTransport>(choice);
  }
  online::ClientOptions options;
  options.sessionFile = result.folder / "session.json";
  options.deliver = std::move(deliver);
  result.client = std::make_unique<online::Client>(std::move(transport), std::move(options));
  return result;
}

}  // namespace crankels::backend
