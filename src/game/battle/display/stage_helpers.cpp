/*
 * Adjusts the looks of a stage scene's sprites, its stage number, its ice trails and a portrait's
 * playback speed. Material changes go to a copy that is then assigned to the renderer, so the
 * shared material keeps its values. Ice trails come from a pool and are remembered by room id,
 * which lets a later beam find the one still out.
 */
#include "game/battle/display/stage_helpers.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/battle/stage/game_manager.h"
#include "game/battle/stage/object_pooler.h"
#include "game/data/data_between_scenes.h"

namespace crankels {

void HouseMaterialsColorSetter::Setup() {
  renderers.clear();
  if (!container) return;
  std::vector<SpriteRenderer*> found;
  container->GetComponentsInChildren(found, true);
  for (SpriteRenderer* renderer : found) renderers.emplace_back(renderer);
}

void HouseMaterialsColorSetter::OnFirstFrame() {
  for (const Handle<SpriteRenderer>& renderer : renderers) {
    if (!renderer) continue;
    const Material& shared = renderer->activeMaterial();
    if (std::find(ignoredMaterials.begin(), ignoredMaterials.end(), shared.name()) != ignoredMaterials.end()) continue;
    MaterialPtr own = shared.Copy();
    own->SetColor("_Color", color);
    renderer->material = own;
  }
}

void StageChecker::OnCreate() {
  if (DataBetweenScenes::StageNumber != stageNumber) DataBetweenScenes::StageNumber = stageNumber;
}

void ScenarioSFXHelper::DisplayIceEffect(int roomId) {
  if (roomId < 0 || roomId >= static_cast<int>(iceFloorSpawnPerRoom.size())) return;
  const auto room = static_cast<std::size_t>(roomId);
  // Grows on demand: room 2 on an empty list makes three entries, indices 0 to 2.
  if (trails_.size() <= room) trails_.resize(room + 1);
  // An inactive trail no longer counts as out, so its room takes another from the pool.
  if (IceFloorEffect* out = trails_[room].get(); out && out->object().activeSelf()) {
    out->Hold();
    return;
  }
  const GameManager* stage = GameManager::Instance();
  ObjectPooler* pool = pooler ? pooler.get() : stage ? stage->specialEffectsPooler.get() : nullptr;
  SceneObject* effect = pool ? pool->GetPooledObject(iceFloorTemplate) : nullptr;
  if (!effect) return;
  auto* floor = effect->GetComponent<IceFloorEffect>();
  // The lane is set before activation, so the trail already has it when it becomes active.
  if (floor) floor->SetUp(iceFloorSpawnPerRoom[room]);
  trails_[room] = floor;
  effect->SetActive(true);
}

void ScenarioSFXHelper::ResetSFX() {
  Component::StopRoutines();
  for (const IceFloorReference& floor : iceFloorReferences) {
    if (!floor.renderer) continue;
    MaterialPtr own = floor.renderer->activeMaterial().Copy();
    own->SetFloat("_Grow", floor.deactivateGrowth);
    own->SetInt("_InvertGrow", floor.invertGrow);
    floor.renderer->material = own;
  }
}

void GalleryAnimatorHelper::OnFirstFrame() {
  if (animator) animator->SetSpeed(animatorSpeed);
}

}  // namespace crankels
