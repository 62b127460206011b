#pragma once
#include <functional>
#include <string>
#include <vector>

namespace crankels {

class ContentLibrary;
class SceneObject;
class Scene;

// Where a value being read came from, for errors that name the file and the field, and the references that wait
// until every object of the file exists.
struct ReadContext {
  std::string file;
  std::string field;
  std::vector<std::string>* errors = nullptr;
  std::vector<std::function<void()>>* deferred = nullptr;
  ContentLibrary* library = nullptr;
  SceneObject* self = nullptr;       // the object whose component is being read
  SceneObject* scopeRoot = nullptr;  // paths start here; none means the scene's roots
  Scene* scene = nullptr;

  void Error(const std::string& message) const {
    if (errors) errors->push_back(file + ": " + (field.empty() ? "" : field + ": ") + message);
  }
  // A copy whose field path has one more step.
  ReadContext At(const std::string& step) const {
    ReadContext inner = *this;
    inner.field = field.empty() ? step : field + "." + step;
    return inner;
  }
  // Finds an object by a path written in content: "." is the scope's root, "/A/B" starts at the scene's roots,
  // anything else starts below the scope's root (or at the scene's roots for a scene file).
  SceneObject* ResolvePath(const std::string& path) const;
};

}  // namespace crankels
