#pragma once
#include <string>
#include <string_view>

namespace crankels {

// Something that shows a text: the interface's labels, and the labels drawn in the world. Components that only
// decide what a label says (translated texts, numbers) write through this, so they need not know which kind of
// label they fill. Implemented by a component, found on its object.
class TextTarget {
 public:
  TextTarget() = default;
  TextTarget(const TextTarget&) = delete;
  TextTarget& operator=(const TextTarget&) = delete;
  virtual ~TextTarget() = default;

  virtual void SetText(std::string text) = 0;
  virtual std::string_view GetText() const = 0;
};

}  // namespace crankels
