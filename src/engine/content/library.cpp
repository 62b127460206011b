/*
 * Turns content files below a root folder into live scene objects. File parses and caches a file,
 * Template merges it with the templates it extends, and BuildObject makes the object, its
 * components and its children from the result. References between objects are queued in a Build
 * and run only when the whole tree stands, so the order in which objects are written does not
 * matter to them. Faults are gathered as lines of text while building goes on with what is left.
 * Check runs the same steps over all scenes and templates in a scratch world.
 */
#include "engine/content/library.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace crankels {
namespace {

// A new key needs an entry here as well as a branch in BuildObject; otherwise it is reported as
// unknown.
const char* const nodeKeys[] = {"extends",  "active", "layer",      "tags",    "position",
                                "rotation", "scale",  "components", "children"};

bool IsNodeKey(std::string_view key) {
  return std::find(std::begin(nodeKeys), std::end(nodeKeys), key) != std::end(nodeKeys);
}

// Walks up to the root, giving a path such as "menu/panel/button" that error messages use as the
// field.
std::string ObjectPath(const SceneObject& object) {
  std::string path = object.name();
  for (const SceneObject* at = object.parent(); at; at = at->parent()) path = at->name() + "/" + path;
  return path;
}

// Lists content files by their path below base without the extension: scenes/town/inn.jsonc gives
// "town/inn", the form that File and Template accept behind their folder. A missing folder adds
// nothing.
void CollectStems(const std::filesystem::path& folder, const std::filesystem::path& base,
                  std::vector<std::string>& out) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    const auto extension = entry.path().extension();
    if (extension != ".jsonc" && extension != ".json") continue;
    std::filesystem::path relative = std::filesystem::relative(entry.path(), base, error);
    relative.replace_extension();
    out.push_back(relative.generic_string());
  }
  // Directory order is not specified, so sorting keeps the lists and the order of Check's errors
  // steady.
  std::sort(out.begin(), out.end());
}

}  // namespace

// What one building pass shares between its recursive BuildObject calls. It borrows the world, the
// scene and the error list, so it must not outlive them.
struct ContentLibrary::Build {
  World& world;
  Scene& scene;
  std::string file;
  std::vector<std::string>& errors;
  std::vector<std::function<void()>> deferred;

  // Call this once, after the last BuildObject of the pass; a path to an object not yet made would
  // be reported as missing.
  void RunDeferred() {
    // A deferred step may add more (an operation on a reference); run until none is left.
    for (std::size_t i = 0; i < deferred.size(); ++i) deferred[i]();
    deferred.clear();
  }
};

ContentLibrary::ContentLibrary(std::filesystem::path root, const ComponentTypes& types)
    : root_(std::move(root)), types_(&types) {}

// Takes the full file name with its extension and reads the file anew each time, unlike File.
std::optional<std::string> ContentLibrary::ReadText(const std::string& relativePath) const {
  std::ifstream in(root_ / relativePath, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Tries .jsonc before .json, then the name exactly as given, so a caller may also pass a name that
// has its extension.
std::optional<std::filesystem::path> ContentLibrary::FindFile(const std::string& stem) const {
  std::error_code error;
  for (const char* extension : {".jsonc", ".json"}) {
    std::filesystem::path path = root_ / (stem + extension);
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  if (std::filesystem::is_regular_file(root_ / stem, error)) return root_ / stem;
  return std::nullopt;
}

// The result points into files_, so it is good only while that entry stays. Failures are not
// cached: a missing or broken file is tried again at the next call.
const Value* ContentLibrary::File(const std::string& relativePath, std::string& error) {
  if (auto found = files_.find(relativePath); found != files_.end()) return &found->second;
  auto path = FindFile(relativePath);
  if (!path) {
    error = relativePath + ": no such file";
    return nullptr;
  }
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string parseError;
  auto value = ParseJsonc(text.str(), parseError);
  if (!value) {
    error = std::filesystem::relative(*path, root_).generic_string() + ": " + parseError;
    return nullptr;
  }
  // The key is the path as asked for, not the file that was found.
  return &files_.emplace(relativePath, std::move(*value)).first->second;
}

bool ContentLibrary::HasTemplate(std::string_view path) const {
  return FindFile("templates/" + std::string(path)).has_value();
}

// Returns the template with everything it extends merged in, cached under its path. A failed merge
// is not cached.
const Value* ContentLibrary::Template(std::string_view path, std::string& error) {
  if (auto found = templates_.find(path); found != templates_.end()) return &found->second;
  std::vector<std::string> chain;
  std::vector<std::string> errors;
  std::string fileError;
  const Value* file = File("templates/" + std::string(path), fileError);
  if (!file) {
    error = fileError;
    return nullptr;
  }
  // The template is the first link of its own chain, so one that extends itself is caught at once.
  chain.emplace_back(path);
  Value merged;
  if (!ResolveExtends(*file, "templates/" + std::string(path), errors, chain, merged)) {
    // Only the first fault is passed on.
    error = errors.empty() ? "cannot be built" : errors.front();
    return nullptr;
  }
  return &templates_.emplace(std::string(path), std::move(merged)).first->second;
}

// Merges what a node extends under it. Returns none on a missing parent or a cycle.
const Value* ContentLibrary::ResolveExtends(const Value& node, const std::string& file,
                                            std::vector<std::string>& errors, std::vector<std::string>& chain,
                                            Value& merged) {
  const Value* extends = node.Find("extends");
  if (!extends) {
    // A node that extends nothing is copied as it is, which also ends the recursion. Any "extends"
    // on its children is left alone until BuildObject reaches them.
    merged = node;
    return &merged;
  }
  if (!extends->isString()) {
    errors.push_back(file + ": extends: expected a string");
    return nullptr;
  }
  const std::string& parent = extends->asString();
  // The chain holds the templates being resolved right now. If A extends B and B extends A, the
  // chain is A, B when A turns up again, and that is the cycle.
  if (std::find(chain.begin(), chain.end(), parent) != chain.end()) {
    errors.push_back(file + ": extends: '" + parent + "' extends itself through " + chain.front());
    return nullptr;
  }
  std::string fileError;
  const Value* parentFile = File("templates/" + parent, fileError);
  if (!parentFile) {
    errors.push_back(file + ": extends: no template '" + parent + "'");
    return nullptr;
  }
  chain.push_back(parent);
  Value base;
  // The parent is resolved completely first, so the merge below sees its ancestors' values too.
  const bool ok = ResolveExtends(*parentFile, "templates/" + parent, errors, chain, base) != nullptr;
  // Popped on failure as well: BuildObject hands one chain to all siblings, and a leftover name
  // would make a second use of the same template look like a cycle.
  chain.pop_back();
  if (!ok) return nullptr;
  Value own = node;
  // Taken out of a copy, as the node itself may belong to a cached file. The merged node then no
  // longer asks to extend anything.
  own.Erase("extends");
  merged = MergeValues(base, own);
  return &merged;
}

// Makes the object, sets its own properties, then adds components, then children, all from the
// merged node. Returns null only when the node is not an object or what it extends cannot be
// resolved; a bad field is reported and the object is still built.
SceneObject* ContentLibrary::BuildObject(Build& build, SceneObject* parent, const std::string& name,
                                         const Value& written, SceneObject* scopeRoot, std::vector<std::string>& chain,
                                         bool ownScope) {
  if (!written.isObject()) {
    build.errors.push_back(build.file + ": " + name + ": expected an object");
    return nullptr;
  }
  Value node;
  const bool extends = written.Find("extends") != nullptr;
  // Resolved before CreateObject, so a failure here leaves no empty object in the scene.
  if (!ResolveExtends(written, build.file, build.errors, chain, node)) return nullptr;

  SceneObject& object = build.world.CreateObject(name, parent, &build.scene);
  // An object made from a template becomes the scope in which the paths of its whole subtree are
  // resolved. Instantiate and Check pass ownScope because their node is already merged and shows
  // no "extends".
  if (extends || ownScope) scopeRoot = &object;
  ReadContext context;
  context.file = build.file;
  context.field = ObjectPath(object);
  context.errors = &build.errors;
  context.deferred = &build.deferred;
  context.library = this;
  context.self = &object;
  context.scopeRoot = scopeRoot;
  context.scene = &build.scene;

  for (const auto& [key, member] : node.asObject()) {
    ReadContext at = context.At(key);
    // "components" and "children" pass this test without a branch of their own; they are handled
    // after the loop, whatever order the keys come in.
    if (!IsNodeKey(key)) {
      at.Error("unknown key");
    } else if (key == "active") {
      bool active = true;
      ReadField(member, active, at);
      object.SetActive(active);
    } else if (key == "layer") {
      std::string layer;
      ReadField(member, layer, at);
      object.SetLayer(layer);
    } else if (key == "tags") {
      std::vector<std::string> tags;
      ReadField(member, tags, at);
      for (auto& tag : tags) object.AddTag(std::move(tag));
    } else if (key == "position") {
      ReadField(member, object.transform().position, at);
    } else if (key == "scale") {
      ReadField(member, object.transform().scale, at);
    } else if (key == "rotation") {
      // Degrees in the file, radians in the quaternion. A lone number turns about z, so 90 means
      // (0, 0, 90); ReadField would have filled all three axes with it.
      glm::vec3 degrees(0.0f);
      if (member.isNumber()) {
        degrees.z = static_cast<float>(member.asNumber());
      } else {
        ReadField(member, degrees, at);
      }
      object.transform().rotation = glm::quat(glm::radians(degrees));
    }
  }
  if (const Value* components = node.Find("components")) {
    ReadContext at = context.At("components");
    if (components->isObject()) {
      for (const auto& [typeName, fields] : components->asObject()) {
        // Written as null, a component of the template the node extends is left out.
        if (fields.isNull()) continue;
        const ComponentType* type = types_->Find(typeName);
        if (!type) {
          at.At(typeName).Error("unknown component");
          continue;
        }
        std::shared_ptr<Component> component = type->make();
        object.AddComponent(component);
        // Handle and operation fields leave raw pointers into this component in the deferred
        // queue, so it has to live until RunDeferred.
        type->read(*component, fields, at.At(typeName));
      }
    } else {
      at.Error("expected an object");
    }
  }
  if (const Value* children = node.Find("children")) {
    if (children->isObject()) {
      // As with components, null leaves out a child that the extended template would bring. The
      // scope and the chain pass down to each child.
      for (const auto& [childName, child] : children->asObject())
        if (!child.isNull()) BuildObject(build, &object, childName, child, scopeRoot, chain);
    } else {
      context.At("children").Error("expected an object");
    }
  }
  return &object;
}

// Starts without a scope, so unless the node extends a template its paths are searched in the
// whole scene. Faults go to the caller's list and are not logged, and the result may be null.
SceneObject* ContentLibrary::BuildNode(World& world, Scene& scene, SceneObject* parent, const std::string& name,
                                       const Value& node, const std::string& file, std::vector<std::string>& errors) {
  Build build{world, scene, file, errors, {}};
  std::vector<std::string> chain;
  SceneObject* object = BuildObject(build, parent, name, node, nullptr, chain);
  build.RunDeferred();
  return object;
}

// Builds a template into a running world. It returns null when the template cannot be resolved;
// faults inside it are only logged, and the object comes back with whatever could be read.
SceneObject* ContentLibrary::Instantiate(World& world, std::string_view templatePath, SceneObject* parent,
                                         Scene* scene) {
  std::string error;
  const Value* node = Template(templatePath, error);
  if (!node) {
    Log::Error("template '{}' cannot be built: {}", templatePath, error);
    return nullptr;
  }
  std::vector<std::string> errors;
  SceneObject* object = nullptr;
  {
    // The construction spans both the build and the deferred steps, so references are set before
    // it ends.
    World::Construction construction(world);
    // A parent decides the scene, even when another one is passed; the active scene is the last
    // resort.
    Scene& into = parent ? parent->scene() : (scene ? *scene : world.activeScene());
    Build build{world, into, "templates/" + std::string(templatePath), errors, {}};
    // With the template already in the chain, a child that extends this same template is reported
    // as a cycle instead of being built inside itself again.
    std::vector<std::string> chain{std::string(templatePath)};
    // The object is named after the last part of the path: "ui/button" gives "button", and a path
    // without a slash is used whole.
    const std::size_t slash = templatePath.rfind('/');
    const std::string name(slash == std::string_view::npos ? templatePath : templatePath.substr(slash + 1));
    object = BuildObject(build, parent, name, *node, nullptr, chain, true);
    build.RunDeferred();
  }
  for (const auto& line : errors) Log::Error("{}", line);
  return object;
}

// Without a usable "objects" nothing is built; other unknown keys are reported and the objects are
// built all the same.
void ContentLibrary::BuildScene(World& world, Scene& scene, const Value& file, const std::string& fileName,
                                std::vector<std::string>& errors) {
  const Value* objects = file.Find("objects");
  if (!objects || !objects->isObject()) {
    errors.push_back(fileName + ": objects: expected an object of named objects");
    return;
  }
  for (const auto& [key, member] : file.asObject())
    if (key != "objects") errors.push_back(fileName + ": " + key + ": unknown key");
  // One Build serves all top-level objects, so the first may refer to the last: the queue runs
  // after the loop.
  Build build{world, scene, fileName, errors, {}};
  for (const auto& [name, node] : objects->asObject()) {
    // Each object starts a chain of its own, as what one extends has no bearing on the next.
    std::vector<std::string> chain;
    BuildObject(build, nullptr, name, node, nullptr, chain);
  }
  build.RunDeferred();
}

// The file is parsed when a scene is asked for by name, so a missing or broken one gives an empty
// function and an error before anything is built. Faults in its objects show up only in the log,
// when the scene is built.
SceneFactory ContentLibrary::MakeSceneFactory() {
  return [this](std::string_view name, std::string& error) -> std::function<void(World&, Scene&)> {
    const std::string fileName = "scenes/" + std::string(name);
    const Value* file = File(fileName, error);
    if (!file) return nullptr;
    // Holds this library and a pointer into files_, so both must last as long as the returned
    // function may be called.
    return [this, file, fileName](World& world, Scene& scene) {
      std::vector<std::string> errors;
      BuildScene(world, scene, *file, fileName, errors);
      for (const auto& line : errors) Log::Error("{}", line);
    };
  };
}

std::vector<std::string> ContentLibrary::SceneNames() const {
  std::vector<std::string> names;
  CollectStems(root_ / "scenes", root_ / "scenes", names);
  return names;
}

std::vector<std::string> ContentLibrary::TemplateNames() const {
  std::vector<std::string> names;
  CollectStems(root_ / "templates", root_ / "templates", names);
  return names;
}

// Tries out all content by really building it, and returns the faults instead of logging them. An
// empty list means that every scene and template could be read and its references resolved.
std::vector<std::string> ContentLibrary::Check() {
  std::vector<std::string> errors;
  World scratch;
  // Code that looks the library up through the world, as TemplateRef::Instantiate does, finds this
  // one.
  scratch.SetService<ContentLibrary>(this);
  for (const auto& name : SceneNames()) {
    std::string error;
    const Value* file = File("scenes/" + name, error);
    if (!file) {
      errors.push_back(error);
      continue;
    }
    World::Construction construction(scratch);
    BuildScene(scratch, scratch.CreateScene(name), *file, "scenes/" + name, errors);
    // BuildScene has already run the deferred steps, so broken references are in the list before
    // the construction is abandoned.
    construction.Abandon();
  }
  for (const auto& name : TemplateNames()) {
    std::string error;
    const Value* node = Template(name, error);
    if (!node) {
      errors.push_back("templates/" + name + ": " + error);
      continue;
    }
    World::Construction construction(scratch);
    Build build{scratch, scratch.activeScene(), "templates/" + name, errors, {}};
    // The same chain and scope as in Instantiate, so a template is judged here by the rules it
    // meets in the game.
    std::vector<std::string> chain{name};
    BuildObject(build, nullptr, name, *node, nullptr, chain, true);
    build.RunDeferred();
    construction.Abandon();
  }
  return errors;
}

}  // namespace crankels
