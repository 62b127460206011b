#include "host/app/backend_choice.h"

#include <stdexcept>

#include "backend/embedded/embedded_transport.h"
#include "online/http/http_transport.h"

namespace crankels {

bool ChooseBackend(const std::string& backend, MakeTransport& transport, std::string& error) {
  transport = nullptr;
  if (backend == "off") return true;
  if (backend == "embedded") {
    transport = [](const std::filesystem::path& dataDir) -> std::unique_ptr<online::Transport> {
      return std::make_unique<backend::EmbeddedTransport>(dataDir);
    };
    return true;
  }
  try {
    // Made once here so that a refused address is reported at start, not when the game first asks.
    online::HttpTransport check(backend);
  } catch (const std::invalid_argument& refused) {
    error = refused.what();
    return false;
  }
  transport = [backend](const std::filesystem::path&) -> std::unique_ptr<online::Transport> {
    return std::make_unique<online::HttpTransport>(backend);
  };
  return true;
}

}  // namespace crankels
