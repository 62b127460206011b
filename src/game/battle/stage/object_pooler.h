#pragma once
#include <boost/describe.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

// A pool of copies of object templates, so that shots and short effects are not made and dropped many times a
// second. A request hands out a free copy (one out of play, itself or through a parent), making a new one only
// when every copy of that template is in use; a copy goes back by being deactivated, and the pool never destroys
// one. The pools the scene declares are filled one second into the scene; a template asked for without a pool
// gets a pool of its own.
class ObjectPooler : public Component {
  CRANKELS_COMPONENT(ObjectPooler)
 public:
  struct ObjectPool {
    int amountToPool = 0;
    std::vector<Handle<SceneObject>> pooledObjects;

    // The first free copy in creation order, or none.
    SceneObject* GetFromPool() const;
    // A new copy of the template under the parent, out of play, at the end of the list.
    SceneObject* AddToPool(SceneObject* parent, const TemplateRef& poolTemplate);
    // Replaces the list with amountToPool new copies.
    void Initialize(SceneObject* parent, const TemplateRef& poolTemplate);
    BOOST_DESCRIBE_CLASS(ObjectPool, (), (amountToPool), (), ())
  };

  // Parent of every copy; the pooler's own object when none is set.
  Handle<SceneObject> container;
  // One pool per template, written in content as { "effects/puff": { "amountToPool": 4 } }.
  std::map<std::string, ObjectPool> poolDict;

  // An inactive copy of the template, under the container, for the caller to place, turn and activate; none
  // for no template.
  SceneObject* GetPooledObject(const TemplateRef& poolTemplate);

 protected:
  void OnFirstFrame() override;

 private:
  Routine FillDeclaredPools();
  SceneObject* parent() { return container ? container.get() : &object(); }

  BOOST_DESCRIBE_CLASS(ObjectPooler, (), (container, poolDict), (), ())
};

// The pools are keyed by template; a key that names no template is the field's error.
template <>
struct FieldReader<std::map<std::string, ObjectPooler::ObjectPool>> {
  static void Read(const Value& value, std::map<std::string, ObjectPooler::ObjectPool>& out,
                   const ReadContext& context);
};

}  // namespace crankels
