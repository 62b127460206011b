#include "content_check.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/value.h"

namespace crankels {
namespace {

// The sprite names of every baked atlas description in a folder.
std::set<std::string> BakedSprites(const std::filesystem::path& bakedDir, std::vector<std::string>& faults) {
  std::set<std::string> names;
  std::error_code error;
  if (!std::filesystem::is_directory(bakedDir, error)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(bakedDir, error)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    std::string parseError;
    auto atlas = ParseJsonc(text.str(), parseError);
    const Value* sprites = atlas ? atlas->Find("sprites") : nullptr;
    if (!sprites || !sprites->isObject()) {
      faults.push_back(entry.path().filename().string() + ": not an atlas description " + parseError);
      continue;
    }
    const std::string atlasName = entry.path().stem().string();
    for (const auto& [name, sprite] : sprites->asObject()) names.insert(atlasName + "/" + name);
  }
  return names;
}

// Walks every object of a file and calls back for each component's fields.
template <typename F>
void ForEachComponent(const Value& node, const std::string& path, F&& visit) {
  if (const Value* components = node.Find("components"); components && components->isObject())
    for (const auto& [type, fields] : components->asObject()) visit(path, type, fields);
  if (const Value* children = node.Find("children"); children && children->isObject())
    for (const auto& [name, child] : children->asObject()) ForEachComponent(child, path + "/" + name, visit);
}

void CheckSprites(const std::string& file, const Value& root, const std::set<std::string>& sprites,
                  std::vector<std::string>& faults) {
  ForEachComponent(root, root.Find("objects") ? "" : ".",
                   [&](const std::string& path, const std::string& type, const Value& fields) {
                     for (const char* field : {"sprite", "pressedSprite"}) {
                       const Value* name = fields.Find(field);
                       if (name && name->isString() && !name->asString().empty() && !sprites.count(name->asString()))
                         faults.push_back(file + ": " + path + ".components." + type + "." + field + ": no sprite '" +
                                          name->asString() + "' in the baked atlases");
                     }
                   });
}

}  // namespace

CheckReport CheckContent(ContentLibrary& library, const std::filesystem::path& bakedDir) {
  CheckReport report;
  report.faults = library.Check();
  const std::set<std::string> sprites = BakedSprites(bakedDir, report.faults);
  if (sprites.empty()) return report;
  for (const auto& name : library.SceneNames()) {
    std::string error;
    if (const Value* file = library.File("scenes/" + name, error))
      if (const Value* objects = file->Find("objects"); objects && objects->isObject())
        for (const auto& [objectName, node] : objects->asObject())
          CheckSprites("scenes/" + name, node, sprites, report.faults);
  }
  for (const auto& name : library.TemplateNames()) {
    std::string error;
    if (const Value* node = library.Template(name, error))
      CheckSprites("templates/" + name, *node, sprites, report.faults);
  }
  return report;
}

}  // namespace crankels
