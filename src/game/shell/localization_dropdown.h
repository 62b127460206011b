#pragma once
#include <string>
#include <vector>

#include "engine/content/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/controls.h"

namespace crankels {

// A drop-down list whose option texts are keys: the first options take the translations of the keys, in order,
// and the caption shows the selected option. It does so when enabled and again at every change of language while
// it is enabled. Options beyond the keys keep their texts; keys beyond the options are ignored.
class LocalizationDropdown : public Component {
  CRANKELS_COMPONENT(LocalizationDropdown)
 public:
  Handle<Dropdown> dropdown;
  std::vector<std::string> keys;

  void Localize();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Subscription languageChanged_;

  BOOST_DESCRIBE_CLASS(LocalizationDropdown, (), (dropdown, keys, Localize), (), ())
};

}  // namespace crankels
