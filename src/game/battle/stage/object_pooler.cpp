/*
 * Reads the declared pools from content, fills them by a delayed routine and serves requests from
 * a dictionary keyed by template path. GetPooledObject looks for a free copy first and falls back
 * to AddToPool, so a pool's list grows to the largest number in use at once.
 */
#include "game/battle/stage/object_pooler.h"

#include "engine/content/library.h"
#include "engine/scene/world.h"

namespace crankels {

void FieldReader<std::map<std::string, ObjectPooler::ObjectPool>>::Read(
    const Value& value, std::map<std::string, ObjectPooler::ObjectPool>& out, const ReadContext& context) {
  if (!detail::Expect(value, Value::Kind::Object, context)) return;
  out.clear();
  for (const auto& entry : value.asObject()) {
    const std::string& path = entry.first;
    const ReadContext at = context.At(path);
    // Without a library the key can't be checked and is accepted as it is. A bad key is reported
    // and skipped, and the remaining pools are still read.
    if (context.library && !context.library->HasTemplate(path)) {
      at.Error("no template '" + path + "'");
      continue;
    }
    ReadField(entry.second, out[path], at);
  }
}

SceneObject* ObjectPooler::ObjectPool::GetFromPool() const {
  // Handing out a copy doesn't mark it: until the caller activates it, the next request gets the
  // same one.
  for (const auto& copy : pooledObjects)
    if (SceneObject* object = copy.get(); object && !object->activeInHierarchy()) return object;
  return nullptr;
}

SceneObject* ObjectPooler::ObjectPool::AddToPool(SceneObject* parent, const TemplateRef& poolTemplate) {
  if (!parent || poolTemplate.empty()) return nullptr;
  SceneObject* copy = nullptr;
  {
    // Out of play before it ever comes in: its steps start when the caller first activates it.
    World::Construction construction(parent->world());
    copy = poolTemplate.Instantiate(parent->world(), parent);
    if (copy) copy->SetActive(false);
  }
  if (copy) pooledObjects.emplace_back(copy);
  return copy;
}

void ObjectPooler::ObjectPool::Initialize(SceneObject* parent, const TemplateRef& poolTemplate) {
  pooledObjects.clear();
  for (int i = 0; i < amountToPool; ++i) AddToPool(parent, poolTemplate);
}

SceneObject* ObjectPooler::GetPooledObject(const TemplateRef& poolTemplate) {
  if (poolTemplate.empty()) return nullptr;
  auto found = poolDict.find(poolTemplate.path);
  if (found == poolDict.end()) {
    ObjectPool& pool = poolDict[poolTemplate.path];
    pool.amountToPool = 1;
    return pool.AddToPool(parent(), poolTemplate);
  }
  if (SceneObject* free = found->second.GetFromPool()) return free;
  // amountToPool is no upper limit: with 4 copies all in use, a fifth is made and stays in the
  // list.
  return found->second.AddToPool(parent(), poolTemplate);
}

void ObjectPooler::OnFirstFrame() { StartRoutine(FillDeclaredPools()); }

Routine ObjectPooler::FillDeclaredPools() {
  co_await Seconds(1);
  for (auto& [path, pool] : poolDict) pool.Initialize(parent(), TemplateRef{path});
}

}  // namespace crankels
