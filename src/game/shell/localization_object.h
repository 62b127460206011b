#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"

namespace crankels {

class TextTarget;

// A label that shows a translated key, with "{arg}" placeholders filled from extraData, and shows it again in the
// new language whenever the language changes while it is enabled; enabled again after a change, it catches up.
// Its label is text3D when set, else text, else a label on its own object. Without a key, a label or a
// LocalizationManager in play the label keeps its text.
class LocalizationObject : public Component {
  CRANKELS_COMPONENT(LocalizationObject)
 public:
  std::string currentKey;
  Handle<SceneObject> text;
  Handle<SceneObject> text3D;
  std::vector<std::string> extraData;
  bool initialDone = false;

  void LocalizeString();
  // What other components use to change what the label says (a level number, a price): Set, then LocalizeString.
  void LocalizeString(std::optional<std::string_view> key, std::vector<std::string> data);
  // extraData = data always; the key only when one is given.
  void Set(std::optional<std::string_view> key, std::vector<std::string> data);

 protected:
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDisable() override;

 private:
  TextTarget* Target() const;

  Subscription languageChanged_;

  BOOST_DESCRIBE_CLASS(LocalizationObject, (), (currentKey, text, text3D, extraData), (), ())
};

}  // namespace crankels
