/*
 * Builds the table of built-in shaders once, at the first call that needs it, and answers later
 * look-ups from it. Each entry joins an effect and a blend mode with its named parameters and
 * their defaults. Look-ups by name scan in the order of adding and give null for an unknown name.
 */
#include "engine/render/shader.h"

#include <memory>

namespace crankels {
namespace {

ShaderParam Tint() { return {"_Color", ParamType::Color, ParamTarget::Tint, 0, 4, glm::vec4(1.0f)}; }
// `value` becomes the default's first component and the rest stay 0. `width` counts slots from
// `slot` on: _CutoutPos, at 0 with width 2, fills 0 and 1, so _CutoutSize starts at 2.
ShaderParam Slot(std::string name, ParamType type, int slot, float value = 0, int width = 1) {
  return {std::move(name), type, ParamTarget::Slots, slot, width, glm::vec4(value, 0, 0, 0)};
}

struct Library {
  // Each shader is allocated on its own, so the pointers in `all` stay good while this vector
  // grows.
  std::vector<std::unique_ptr<Shader>> owned;
  std::vector<const Shader*> all;

  Library() {
    using E = Shader::Effect;
    // Sprite() and Additive() take entries 0 and 1 by position, so these two must stay first, in
    // this order.
    Add("Sprite", E::Plain, BlendMode::Alpha, {Tint()});
    Add("Additive", E::Plain, BlendMode::Additive, {Tint()});
    // A colour wash that grows with _Intensity: the warning flash of a mutating character.
    Add("Glow", E::Glow, BlendMode::Alpha, {Tint(), Slot("_Intensity", ParamType::Float, 0)});
    Add("Dissolve", E::Dissolve, BlendMode::Alpha, {Tint(), Slot("_DissolveIntensity", ParamType::Float, 0)});
    // A soft round hole at a world position, for walls that let characters behind them show.
    Add("Cutout", E::Cutout, BlendMode::Alpha,
        {Tint(), Slot("_CutoutPos", ParamType::Vector, 0, 0, 2), Slot("_CutoutSize", ParamType::Float, 2),
         Slot("_FalloffSize", ParamType::Float, 3)});
    // The last 1 is the default value, not a width.
    Add("RadialFill", E::RadialFill, BlendMode::Alpha, {Tint(), Slot("_Fill", ParamType::Float, 0, 1)});
    Add("Grow", E::Grow, BlendMode::Alpha,
        {Tint(), Slot("_Grow", ParamType::Float, 0, 1), Slot("_InvertGrow", ParamType::Int, 1)});
    // The outline colour travels in the second vertex colour, which leaves slot 0 for the
    // outline's width.
    Add("Text", E::Text, BlendMode::Alpha,
        {Tint(),
         {"_OutlineColor", ParamType::Color, ParamTarget::Color2, 0, 4, glm::vec4(0, 0, 0, 1)},
         Slot("_OutlineWidth", ParamType::Float, 0)});
  }
  void Add(std::string name, Shader::Effect effect, BlendMode blend, std::vector<ShaderParam> params) {
    owned.push_back(std::make_unique<Shader>(std::move(name), effect, blend, std::move(params)));
    all.push_back(owned.back().get());
  }
};

const Library& TheLibrary() {
  static const Library library;
  return library;
}

}  // namespace

const ShaderParam* Shader::Param(std::string_view name) const {
  for (const auto& param : params_)
    if (param.name == name) return &param;
  return nullptr;
}

const Shader* Shader::Find(std::string_view name) {
  for (const Shader* shader : TheLibrary().all)
    if (shader->name() == name) return shader;
  return nullptr;
}

const std::vector<const Shader*>& Shader::All() { return TheLibrary().all; }
const Shader& Shader::Sprite() {
  static const Shader& sprite = *TheLibrary().all[0];
  return sprite;
}
const Shader& Shader::Additive() { return *TheLibrary().all[1]; }
// Found by name, so the entry may move within the table but not be renamed.
const Shader& Shader::Text() { return *Find("Text"); }

}  // namespace crankels
