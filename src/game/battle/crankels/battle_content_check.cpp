/*
 * Builds the battle's templates and scenes in throwaway worlds and walks the resulting objects,
 * adding a line of text to the caller's list for each rule an object breaks. CheckBattleContent
 * makes one World per template and per scene and hands the root objects to a Checker, which shares
 * that World so that it can also build the shots the attack modes name. Faults are appended, so
 * the list may already hold others.
 */
#include "game/battle/crankels/battle_content_check.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/physics/collider.h"
#include "engine/scene/layers.h"
#include "engine/scene/world.h"
#include "game/battle/crankels/weapons.h"
#include "game/battle/enemies/attack_mode.h"
#include "game/battle/enemies/enemy_projectile.h"
#include "game/battle/house/house_enemy.h"
#include "game/battle/house/room.h"

namespace crankels {
namespace {

constexpr std::array<std::string_view, 2> enemyLayers = {"Enemies", "Flyers"};
constexpr std::array<std::string_view, 3> roomLayers = {"AerialRoom", "GroundRoom", "UndergroundRoom"};

bool OneOf(std::string_view name, const auto& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The object's path below the root it was built from, for the fault's text.
std::string PathOf(const SceneObject& object, const SceneObject& root) {
  if (&object == &root) return object.name();
  // An object Arm below Body below the root Boss gives "Boss/Body/Arm": the loop stops short of
  // the root, whose name is put in front at the end.
  std::string path = object.name();
  for (const SceneObject* up = object.parent(); up && up != &root; up = up->parent()) path = up->name() + "/" + path;
  return root.name() + "/" + path;
}

// The root is asked separately from its children, and the sort lets unique drop a component that
// both calls returned. The order is by address, so faults from one tree come in no fixed order.
template <typename T>
std::vector<T*> AllIn(SceneObject& root) {
  std::vector<T*> found;
  if (T* own = root.GetComponent<T>()) found.push_back(own);
  root.GetComponentsInChildren(found, true);
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

struct Checker {
  World& world;
  ContentLibrary& library;
  std::vector<std::string>& faults;

  // Builds the shot to look inside it, since the mode names it by a template path. Null covers an
  // unnamed or unknown template as well as a shot without a Fireball, and CheckShot then reports
  // nothing. The built shot stays in the scratch World until that is destroyed.
  const Fireball* FireballOf(const TemplateRef& shot) {
    if (shot.empty() || !library.HasTemplate(shot.path)) return nullptr;
    SceneObject* made = library.Instantiate(world, shot.path);
    return made ? made->GetComponentInChildren<Fireball>(true) : nullptr;
  }

  void CheckShot(const std::string& where, const AttackMode& mode, const TemplateRef& shot) {
    const Fireball* fireball = FireballOf(shot);
    if (!fireball) return;
    if (mode.damageOvertimeDuration <= 0)
      faults.push_back(where + ": damageOvertimeDuration: its shot " + shot.path +
                       " sets the room alight, so the hit needs a burn time above 0");
  }

  void CheckObject(const std::string& file, SceneObject& root) {
    for (const AttackMode* mode : AllIn<AttackMode>(root)) {
      const std::string where = file + ": " + PathOf(mode->object(), root);
      // The projectile is a field of these mode classes, not of AttackMode, so a cast to each
      // finds the shot.
      if (const auto* shooter = dynamic_cast<const ProjectileMode*>(mode)) CheckShot(where, *mode, shooter->projectile);
      if (const auto* special = dynamic_cast<const ProjectileModeSpecial*>(mode))
        CheckShot(where, *mode, special->projectile);
      if (const auto* volley = dynamic_cast<const MultiProjectileMode*>(mode))
        CheckShot(where, *mode, volley->projectile);
    }
    for (const Fireball* fireball : AllIn<Fireball>(root))
      if (fireball->fire.empty())
        faults.push_back(file + ": " + PathOf(fireball->object(), root) + ": Fireball.fire: no fire is named");
    for (const ElectricGun* gun : AllIn<ElectricGun>(root))
      if (gun->generationsThresholds.empty())
        faults.push_back(file + ": " + PathOf(gun->object(), root) +
                         ": ElectricGun.generationsThresholds: the bolt needs at least one threshold");
    for (Collider* collider : AllIn<Collider>(root)) {
      const SceneObject& holder = collider->object();
      const std::string layer = Layers::Name(holder.layer());
      const bool onEnemyLayer = OneOf(layer, enemyLayers);
      const bool onRoomLayer = OneOf(layer, roomLayers);
      // Colliders on layers in neither list need no owner and are passed over.
      if (!onEnemyLayer && !onRoomLayer) continue;
      if (onEnemyLayer && holder.GetComponentInParent<HouseEnemy>()) continue;
      if (onRoomLayer && holder.GetComponentInParent<Room>()) continue;
      faults.push_back(file + ": " + PathOf(holder, root) + ": a collider on layer '" + layer + "' belongs to no " +
                       (onEnemyLayer ? "enemy" : "room"));
    }
  }
};

}  // namespace

void CheckBattleContent(ContentLibrary& library, std::vector<std::string>& faults) {
  for (const auto& name : library.TemplateNames()) {
    World scratch;
    scratch.SetService<ContentLibrary>(&library);
    // Opened before anything is built and abandoned after the checks, so the objects are inspected
    // without being started.
    World::Construction construction(scratch);
    if (SceneObject* made = library.Instantiate(scratch, name)) {
      Checker checker{scratch, library, faults};
      checker.CheckObject("templates/" + name, *made);
    }
    construction.Abandon();
  }
  for (const auto& name : library.SceneNames()) {
    std::string error;
    const std::string fileName = "scenes/" + name;
    const Value* file = library.File(fileName, error);
    // A scene whose file cannot be had is skipped, and its error text is dropped here.
    if (!file) continue;
    World scratch;
    scratch.SetService<ContentLibrary>(&library);
    World::Construction construction(scratch);
    Scene& scene = scratch.CreateScene(name);
    std::vector<std::string> loadFaults;  // the loader's own check reports them
    library.BuildScene(scratch, scene, *file, fileName, loadFaults);
    Checker checker{scratch, library, faults};
    for (const auto& root : scene.roots()) checker.CheckObject(fileName, *root);
    construction.Abandon();
  }
}

}  // namespace crankels
