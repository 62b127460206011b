/*
 * Reads a controller's name from content and loads the controller at once, through one animation
 * library kept for each content folder. A load that fails goes to the read context as an error.
 */
#include "engine/animation/controller_ref.h"

#include <map>

#include "engine/animation/animation_content.h"
#include "engine/content/fields.h"
#include "engine/content/library.h"

namespace crankels {
namespace {

// The animation files of a content folder are read once, whoever names them.
AnimationLibrary& LibraryFor(const std::filesystem::path& contentRoot) {
  static std::map<std::filesystem::path, std::unique_ptr<AnimationLibrary>> libraries;
  // The first use of a folder inserts an empty pointer, which the next line fills; later calls get
  // the same library.
  auto& library = libraries[contentRoot];
  if (!library) library = std::make_unique<AnimationLibrary>(contentRoot / "animation");
  return *library;
}

}  // namespace

void FieldReader<ControllerRef>::Read(const Value& value, ControllerRef& out, const ReadContext& context) {
  if (!detail::Expect(value, Value::Kind::String, context)) return;
  // Set before loading, so the name stays even when the load fails.
  out.name = value.asString();
  if (!context.library) {
    context.Error("there is no content folder to load controller '" + out.name + "' from");
    return;
  }
  try {
    out.asset = LibraryFor(context.library->root()).LoadController(out.name);
  } catch (const AnimationContentError& error) {
    context.Error(std::string("controller '") + out.name + "' cannot be loaded: " + error.what());
  }
}

}  // namespace crankels
