#include <stdexcept>

#include "backend/embedded/backend_choice.h"

namespace crankels::backend {

// The web build's choice of backend. The online client sends its requests from a worker thread that waits for
// each answer, and a page can run such a thread only when it is cross-origin isolated, which a phone reaching
// the game over plain http never is; so the web version plays with the online services off, keeping its saves
// in the "off" part of the data folder.
BackendChoice ChooseBackend(const std::string& choice, const std::filesystem::path&, online::Deliver) {
  if (choice == "off" || choice.empty()) return {};
  throw std::invalid_argument("the web version plays with the online services off, not '" + choice + "'");
}

}  // namespace crankels::backend
