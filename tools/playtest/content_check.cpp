/*
 * Gathers the faults of a content folder into one report without stopping at the first.
 * CheckContent runs the library's own check and the game's checks, then walks the component trees
 * of scenes and templates to see that the text keys, films and sprites they name exist.
 * ForEachFile supplies the trees and ForEachComponent visits each component in them, so the
 * separate checks only look at fields. Sprites come last and are compared with the names
 * BakedSprites collects from the atlas descriptions.
 */
#include "content_check.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/content/value.h"
#include "game/battle/crankels/battle_content_check.h"
#include "game/battle/enemies/enemy_lane_check.h"
#include "game/battle/spawn/stage_scene_check.h"
#include "game/data/game_data_check.h"
#include "game/shell/localization_manager.h"
#include "game/shell/localization_table.h"

namespace crankels {
namespace {

// The sprite names of every baked atlas description in a folder.
std::set<std::string> BakedSprites(const std::filesystem::path& bakedDir, std::vector<std::string>& faults) {
  // Names are joined as content refers to them: the sprite "heart" in ui.json becomes "ui/heart".
  // A missing folder gives an empty set, which CheckContent takes as a reason to skip the sprite
  // check.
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
    // A broken description is reported and passed over; the other atlases are still read.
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
  // Visits a node's own components before its children, depth first. The path grows by one name
  // per level, so from "." a grandchild is "./Panel/Icon". Parts that are not objects are skipped
  // without a fault.
  if (const Value* components = node.Find("components"); components && components->isObject())
    for (const auto& [type, fields] : components->asObject()) visit(path, type, fields);
  if (const Value* children = node.Find("children"); children && children->isObject())
    for (const auto& [name, child] : children->asObject()) ForEachComponent(child, path + "/" + name, visit);
}

// Reports each sprite or pressedSprite that is neither in an atlas nor supplied by a film in the
// same tree. A fault reads like "scenes/menu: ./Panel.components.Image.sprite: no sprite
// 'ui/heart' in the baked atlases".
void CheckSprites(const std::string& file, const Value& root, const std::set<std::string>& sprites,
                  std::vector<std::string>& faults) {
  // A film player shows its pictures as the sprite "video/<its sprite>", which exists once it plays.
  std::set<std::string> films;
  // A pass of its own, because a component that shows a film may be visited before the player that
  // supplies it. A player whose sprite is "intro" makes "video/intro" valid.
  ForEachComponent(root, "", [&](const std::string&, const std::string& type, const Value& fields) {
    const Value* name = fields.Find("sprite");
    if (type == "VideoPlayer" && name && name->isString()) films.insert("video/" + name->asString());
  });
  ForEachComponent(root, root.Find("objects") ? "" : ".",
                   [&](const std::string& path, const std::string& type, const Value& fields) {
                     // The player's own sprite field is the bare film name, without "video/", so
                     // looking it up among the atlas sprites would give a false fault.
                     if (type == "VideoPlayer") return;
                     for (const char* field : {"sprite", "pressedSprite"}) {
                       const Value* name = fields.Find(field);
                       if (name && name->isString() && !name->asString().empty() && !sprites.count(name->asString()) &&
                           !films.count(name->asString()))
                         faults.push_back(file + ": " + path + ".components." + type + "." + field + ": no sprite '" +
                                          name->asString() + "' in the baked atlases");
                     }
                   });
}

// Every film a player names must be there.
void CheckFilms(const std::string& file, const Value& root, const std::filesystem::path& contentRoot,
                std::vector<std::string>& faults) {
  ForEachComponent(
      root, root.Find("objects") ? "" : ".",
      [&](const std::string& path, const std::string& type, const Value& fields) {
        // A player without a clip field passes, but an empty clip is a fault.
        const Value* clip = fields.Find("clip");
        if (type != "VideoPlayer" || !clip || !clip->isString()) return;
        std::error_code error;
        // Clips are relative to the content root. The error_code form does not throw, so a path
        // that cannot be examined counts as a missing film.
        if (clip->asString().empty() || !std::filesystem::is_regular_file(contentRoot / clip->asString(), error))
          faults.push_back(file + ": " + path + ".components.VideoPlayer.clip: no film '" + clip->asString() + "'");
      });
}

// Every text key a file names must be in the table, in every language.
void CheckTextKeys(const std::string& file, const Value& root, const LocalizationTable& table,
                   std::vector<std::string>& faults) {
  ForEachComponent(root, root.Find("objects") ? "" : ".",
                   [&](const std::string& path, const std::string& type, const Value& fields) {
                     // One fault per missing language: a key that lacks two of three translations
                     // is reported twice. An absent or empty key is taken as no text and passes.
                     auto check = [&](const Value* key, const std::string& field) {
                       if (!key || !key->isString() || key->asString().empty()) return;
                       // Without a language list the count is 0 and no key is checked.
                       const std::size_t languages = table.languages ? table.languages->size() : 0;
                       for (std::size_t language = 0; language < languages; ++language) {
                         if (table.Find(key->asString(), static_cast<int>(language))) continue;
                         faults.push_back(file + ": " + path + ".components." + type + "." + field + ": no " +
                                          (*table.languages)[language] + " text for '" + key->asString() + "'");
                       }
                     };
                     if (type == "LocalizationObject") check(fields.Find("currentKey"), "currentKey");
                     const Value* cues = fields.Find("textPerTimestamps");
                     if (type != "LocalizationSubtitles" || !cues || !cues->isArray()) return;
                     // Each subtitle cue has its own key. Cues are numbered from 0, so the third
                     // is reported as textPerTimestamps.2.key.
                     for (std::size_t i = 0; i < cues->asArray().size(); ++i)
                       check(cues->asArray()[i].Find("key"), "textPerTimestamps." + std::to_string(i) + ".key");
                   });
}

// Calls back with every scene object tree and every template of the library.
template <typename F>
void ForEachFile(ContentLibrary& library, F&& visit) {
  // A scene calls back once for each of its top-level objects, with the same file name each time,
  // while a template is a single tree. Files that cannot be loaded are skipped here and their
  // error text is dropped.
  for (const auto& name : library.SceneNames()) {
    std::string error;
    if (const Value* file = library.File("scenes/" + name, error))
      if (const Value* objects = file->Find("objects"); objects && objects->isObject())
        for (const auto& [objectName, node] : objects->asObject()) visit("scenes/" + name, node);
  }
  for (const auto& name : library.TemplateNames()) {
    std::string error;
    if (const Value* node = library.Template(name, error)) visit("templates/" + name, *node);
  }
}

}  // namespace

CheckReport CheckContent(ContentLibrary& library, const std::filesystem::path& bakedDir) {
  CheckReport report;
  // This assigns the list where the later checks append to it, so it has to come first.
  report.faults = library.Check();
  CheckGameData(library, report.faults);
  CheckStageScenes(library, report.faults);
  CheckEnemyLanes(library, report.faults);
  CheckBattleContent(library, report.faults);
  for (auto& fault : CheckLocalization(library)) report.faults.push_back(std::move(fault));
  // Key checks need the table, so they are left out when its text cannot be read; the film and
  // sprite checks still run.
  if (auto text = library.ReadText(LocalizationManager::defaultTable)) {
    const LocalizationTable table = LocalizationTable::Read(*text);
    ForEachFile(library,
                [&](const std::string& file, const Value& node) { CheckTextKeys(file, node, table, report.faults); });
  }
  ForEachFile(library, [&](const std::string& file, const Value& node) {
    CheckFilms(file, node, library.root(), report.faults);
  });
  const std::set<std::string> sprites = BakedSprites(bakedDir, report.faults);
  // With no atlas sprites known, every reference would be reported as missing, so the check is
  // skipped. Faults from unreadable descriptions are already in the report.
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
