#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/clip.h"

namespace crankels {

// A fault in an animation file; the message names the file and the field.
class AnimationContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The clips of one character or effect, from one file.
struct Rig {
  std::string name;
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips;
};

// Reads rigs and controllers from the animation folder of the content. A name is a file's path below that
// folder without ".jsonc" or ".json" ("rigs/walker"). A file is read once and then shared. Loading throws an
// AnimationContentError for the first fault it finds.
class AnimationLibrary {
 public:
  explicit AnimationLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::shared_ptr<const Rig> LoadRig(std::string_view name);
  std::shared_ptr<const AnimatorController> LoadController(std::string_view name);

  // Reads every file of the folder; one line per fault, empty when all are sound.
  std::vector<std::string> CheckAll();

 private:
  std::string Read(std::string_view name, std::string& file) const;

  std::filesystem::path folder_;
  std::map<std::string, std::shared_ptr<const Rig>, std::less<>> rigs_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

// The two file forms, read from text. `file` names the source in error messages; a controller finds the rig
// it names through `rigs`.
std::shared_ptr<const Rig> ParseRig(std::string_view text, std::string_view file, std::string name);
std::shared_ptr<const AnimatorController> ParseController(
    std::string_view text, std::string_view file, std::string name,
    const std::function<std::shared_ptr<const Rig>(std::string_view)>& rigs);

}  // namespace crankels
