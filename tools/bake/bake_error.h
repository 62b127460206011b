#pragma once
#include <stdexcept>
#include <string>

namespace crankels::bake {

// A drawing or its settings cannot be baked. The message names the file and, where there is one, the element or
// key, so that the artist can go straight to it; the baker stops at the first one.
class BakeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace crankels::bake
