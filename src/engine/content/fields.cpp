/*
 * Reads the field types that need more than a plain conversion: colours, template names and
 * operations. Colours and template names are settled at once, while an operation names an object
 * that may not be built yet, so ReadOperation queues a step that looks up the object, the
 * component and the call later. ResolvePath gives the rules for paths, and Invoke and Instantiate
 * use the finished values while the game runs.
 */
#include "engine/content/fields.h"

#include "engine/content/library.h"
#include "engine/core/log.h"

namespace crankels {

// On any fault out keeps its earlier value, so a field's default survives a bad colour.
bool ReadColor(const Value& value, Color& out, const ReadContext& context) {
  if (value.isString()) {
    const std::string& text = value.asString();
    if (!text.empty() && text[0] == '#' && Color::FromHex(text, out)) return true;
    context.Error("expected a colour such as \"#f2a03d\", found \"" + text + "\"");
    return false;
  }
  if (value.isArray() && (value.asArray().size() == 3 || value.asArray().size() == 4)) {
    // Alpha stays 1 when only three numbers are given: [1, 0.5, 0] becomes (1, 0.5, 0, 1). Values
    // are not clamped to 0..1.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < value.asArray().size(); ++i) {
      const Value& item = value.asArray()[i];
      if (!item.isNumber()) {
        context.Error("expected numbers in a colour");
        return false;
      }
      channels[i] = static_cast<float>(item.asNumber());
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  context.Error("expected a colour");
  return false;
}

bool ReadTemplateRef(const Value& value, TemplateRef& out, const ReadContext& context) {
  if (value.isNull()) {
    out = {};
    return true;
  }
  if (!value.isString()) {
    context.Error("expected a template name");
    return false;
  }
  // This only asks whether the template's file exists; its contents are first judged when it is
  // built. Without a library the name is taken unchecked.
  if (context.library && !context.library->HasTemplate(value.asString())) {
    context.Error("no template '" + value.asString() + "'");
    return false;
  }
  out.path = value.asString();
  return true;
}

void ReadOperation(const Value& value, Operation& out, const ReadContext& context) {
  std::string targetPath = ".";
  std::string call;
  Value argument;
  if (value.isNull()) {
    out = {};
    return;
  }
  if (value.isString()) {
    call = value.asString();
  } else if (value.isObject()) {
    for (const auto& [key, member] : value.asObject()) {
      if (key == "target" && member.isString()) {
        targetPath = member.asString();
      } else if (key == "call" && member.isString()) {
        call = member.asString();
      } else if (key == "arg") {
        argument = member;
      } else {
        context.At(key).Error("unknown key in an operation");
      }
    }
  }
  if (call.empty()) {
    context.Error("an operation needs a name to call");
    return;
  }
  // With no queue or library there is nothing to bind against, so out stays as it was and no error
  // is given.
  if (!context.deferred || !context.library) return;
  Operation* target = &out;
  // The step writes through a raw pointer, so the field must neither move nor die before the queue
  // runs. The context is copied because the reader's own is gone by then.
  context.deferred->push_back([target, targetPath, call, argument, context] {
    // Here "." means the object that holds the field, whereas ResolvePath takes "." as the scope
    // root.
    SceneObject* object = targetPath == "." ? context.self : context.ResolvePath(targetPath);
    if (!object) {
      context.Error("no object at '" + targetPath + "' for '" + call + "'");
      return;
    }
    // "Door.Open" splits at the first dot into type "Door" and name "Open"; plain "Open" leaves
    // the type empty and matches any component.
    const std::size_t dot = call.find('.');
    const std::string typeName = dot == std::string::npos ? "" : call.substr(0, dot);
    const std::string name = dot == std::string::npos ? call : call.substr(dot + 1);
    // The first component that offers the operation wins, so the type is needed when two
    // components share a name.
    for (const auto& component : object->components()) {
      const ComponentType* type = context.library->types().Of(*component);
      if (!type || (!typeName.empty() && type->name != typeName)) continue;
      auto found = type->operations.find(name);
      if (found == type->operations.end()) continue;
      *target = Operation(Handle<Component>(component), found->second, argument, call);
      return;
    }
    context.Error("no operation '" + call + "' on '" + object->name() + "'");
  });
}

// A leading slash searches the whole scene, so "/ui/menu" looks up "ui/menu" there. Other paths
// start at the scope root, which lets each instance of a template find its own children, and fall
// back to the scene when there is no scope.
SceneObject* ReadContext::ResolvePath(const std::string& path) const {
  if (path == ".") return scopeRoot ? scopeRoot : self;
  if (!path.empty() && path[0] == '/') return scene ? scene->Find(path.substr(1)) : nullptr;
  if (scopeRoot) return scopeRoot->FindChild(path);
  return scene ? scene->Find(path) : nullptr;
}

// An operation that was never bound, or whose component the handle no longer yields, does nothing.
void Operation::Invoke() const {
  if (!call_) return;
  if (Component* component = target_.get()) call_(*component, argument_);
}

// The world must have a ContentLibrary set as a service; without one this logs and returns null,
// so callers have to check.
SceneObject* TemplateRef::Instantiate(World& world, SceneObject* parent, Scene* scene) const {
  auto* library = world.service<ContentLibrary>();
  if (!library) {
    Log::Error("template '{}' cannot be built: no content library", path);
    return nullptr;
  }
  return library->Instantiate(world, path, parent, scene);
}

}  // namespace crankels
