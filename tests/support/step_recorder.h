#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/world.h"

namespace crankels::testing {

// Writes every step it hears into a shared list as "<object>.<step>", so that a test reads their order across
// objects.
class Recorder : public Component {
  CRANKELS_COMPONENT(Recorder)
 public:
  explicit Recorder(std::vector<std::string>& log) : log_(log) {}

 protected:
  void OnCreate() override { Say("create"); }
  void OnEnable() override { Say("enable"); }
  void OnFirstFrame() override { Say("first"); }
  void OnFrame() override { Say("frame"); }
  void OnDisable() override { Say("disable"); }
  void OnDestroy() override { Say("destroy"); }

 private:
  void Say(std::string_view step) { log_.push_back(object().name() + "." + std::string(step)); }

  std::vector<std::string>& log_;
};

// The objects whose OnFrame a recorder's list holds, in the order they were heard.
inline std::vector<std::string> Frames(const std::vector<std::string>& log) {
  constexpr std::string_view step = ".frame";
  std::vector<std::string> names;
  for (const std::string& line : log)
    if (line.size() > step.size() && line.ends_with(step)) names.push_back(line.substr(0, line.size() - step.size()));
  return names;
}

}  // namespace crankels::testing
