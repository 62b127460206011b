/*
 * Keeps a material's values in two forms: by name in values_, for reading back, and packed in
 * params_, ready to be copied onto vertices. All setters go through Set, which updates both, so
 * drawing never has to look up a name. All getters go through GetVector.
 */
#include "engine/render/material.h"

#include <cmath>
#include <map>

namespace crankels {

// Defaults go to params_ only; values_ stays empty until something is set. The shader is held by
// pointer and must outlive the material and its copies.
Material::Material(const Shader& shader, std::string name) : shader_(&shader), name_(std::move(name)) {
  for (const auto& param : shader.params()) Apply(param, param.defaultValue);
}

void Material::Set(std::string_view name, const glm::vec4& value) {
  bool found = false;
  for (auto& [key, stored] : values_)
    if (key == name) {
      stored = value;
      found = true;
    }
  if (!found) values_.emplace_back(std::string(name), value);
  // A name the shader doesn't know stays in values_ and leaves params_ as it was.
  if (const ShaderParam* param = shader_->Param(name)) Apply(*param, value);
}

const glm::vec4* Material::Value(std::string_view name) const {
  for (const auto& [key, stored] : values_)
    if (key == name) return &stored;
  return nullptr;
}

void Material::Apply(const ShaderParam& param, const glm::vec4& value) {
  switch (param.target) {
    case ParamTarget::Tint:
      params_.tint = {value.r, value.g, value.b, value.a};
      break;
    case ParamTarget::Color2:
      params_.color2 = {value.r, value.g, value.b, value.a};
      // The packed copy is what vertices carry, so it has to be renewed whenever color2 changes.
      params_.packedColor2 = params_.color2.ToRgba8();
      break;
    case ParamTarget::Slots:
      // A parameter of width 2 at slot 2 fills z and w from the value's x and y; anything past the
      // fourth slot is dropped.
      for (int i = 0; i < param.width && param.slot + i < 4; ++i) params_.slots[param.slot + i] = value[i];
      break;
  }
}

void Material::SetColor(std::string_view name, const Color& color) { Set(name, {color.r, color.g, color.b, color.a}); }
void Material::SetFloat(std::string_view name, float value) { Set(name, {value, 0, 0, 0}); }
void Material::SetInt(std::string_view name, int value) { Set(name, {static_cast<float>(value), 0, 0, 0}); }
void Material::SetVector(std::string_view name, const glm::vec4& value) { Set(name, value); }

glm::vec4 Material::GetVector(std::string_view name) const {
  if (const glm::vec4* value = Value(name)) return *value;
  if (const ShaderParam* param = shader_->Param(name)) return param->defaultValue;
  return glm::vec4(0.0f);
}

Color Material::GetColor(std::string_view name) const {
  const glm::vec4 value = GetVector(name);
  return {value.r, value.g, value.b, value.a};
}
float Material::GetFloat(std::string_view name) const { return GetVector(name).x; }
// Integers are stored as floats, so they come back exact only up to 16777216 in size.
int Material::GetInt(std::string_view name) const { return static_cast<int>(std::lround(GetVector(name).x)); }

// Also true for a name that was set although the shader doesn't read it.
bool Material::HasProperty(std::string_view name) const { return shader_->Param(name) || Value(name); }

const std::shared_ptr<Material>& Material::Default(const Shader& shader) {
  // Most sprites have no material of their own: keep the plain one at hand without a look-up.
  static const std::shared_ptr<Material> plain = std::make_shared<Material>(Shader::Sprite(), "Sprite");
  if (&shader == &Shader::Sprite()) return plain;
  static std::map<const Shader*, std::shared_ptr<Material>> defaults;
  // Keyed by the shader's address, so two Shader objects with equal contents get separate
  // materials.
  auto& entry = defaults[&shader];
  if (!entry) entry = std::make_shared<Material>(shader, shader.name());
  return entry;
}

}  // namespace crankels
