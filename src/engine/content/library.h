#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/component_types.h"
#include "engine/content/value.h"
#include "engine/scene/world.h"

namespace crankels {

// The game's content folder: scenes, templates and the other text files under it, parsed once and kept. It builds
// scenes and templates into a world: each object of a file is made, its components read, then its references
// resolved, all before any OnCreate. Every fault is an error naming the file and the field; nothing falls back
// silently.
class ContentLibrary {
 public:
  ContentLibrary(std::filesystem::path root, const ComponentTypes& types);

  const std::filesystem::path& root() const { return root_; }
  const ComponentTypes& types() const { return *types_; }

  // The text of a file below the root, or none when it cannot be read.
  std::optional<std::string> ReadText(const std::string& relativePath) const;
  // A parsed file below the root ("data/levels.jsonc"), kept after the first read; none with error on failure.
  const Value* File(const std::string& relativePath, std::string& error);
  // A template with everything it extends merged in ("enemies/mole" is templates/enemies/mole.jsonc).
  const Value* Template(std::string_view path, std::string& error);
  bool HasTemplate(std::string_view path) const;

  // Builds a template into the world. Logs each fault; returns none only when nothing could be built.
  SceneObject* Instantiate(World& world, std::string_view templatePath, SceneObject* parent = nullptr,
                           Scene* scene = nullptr);
  // A factory for World::SetSceneFactory that builds content/scenes/<name>.jsonc.
  SceneFactory MakeSceneFactory();

  // Builds a node (an object as written in a scene or template, "extends" and all) under a parent or at the
  // scene's roots. Errors go to the list.
  SceneObject* BuildNode(World& world, Scene& scene, SceneObject* parent, const std::string& name, const Value& node,
                         const std::string& file, std::vector<std::string>& errors);
  // Builds every object of a scene file.
  void BuildScene(World& world, Scene& scene, const Value& file, const std::string& fileName,
                  std::vector<std::string>& errors);

  std::vector<std::string> SceneNames() const;
  std::vector<std::string> TemplateNames() const;
  // Builds each scene file in a scratch world of its own, running none of its steps, and calls back with the file
  // name ("scenes/Stage1"), the world and the scene. A file that cannot be read or built whole is still passed on
  // as far as it built: Check() reports its faults.
  void ForEachBuiltScene(const std::function<void(const std::string& fileName, World& world, Scene& scene)>& visit);
  // Loads every scene and template with the real loader into a scratch world, running none of their steps, and
  // returns every fault found.
  std::vector<std::string> Check();

 public:
  struct Build;

 private:
  const Value* ResolveExtends(const Value& node, const std::string& file, std::vector<std::string>& errors,
                              std::vector<std::string>& chain, Value& merged);
  SceneObject* BuildObject(Build& build, SceneObject* parent, const std::string& name, const Value& node,
                           SceneObject* scopeRoot, std::vector<std::string>& chain, bool ownScope = false);
  std::optional<std::filesystem::path> FindFile(const std::string& stem) const;

  std::filesystem::path root_;
  const ComponentTypes* types_;
  std::map<std::string, Value, std::less<>> files_;
  std::map<std::string, Value, std::less<>> templates_;
};

}  // namespace crankels
