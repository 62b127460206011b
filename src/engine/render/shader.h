#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace crankels {

enum class ParamType { Color, Float, Int, Vector };

// Where a named parameter goes when a quad is drawn. Every parameter travels with the vertices, so two
// characters with private copies of one material, each tinted its own way, still share a batch.
enum class ParamTarget {
  Tint,    // multiplies the vertex colour
  Color2,  // the second vertex colour (a text outline)
  Slots,   // one to four floats of the vertex's parameter slots, from `slot` on
};

struct ShaderParam {
  std::string name;
  ParamType type = ParamType::Float;
  ParamTarget target = ParamTarget::Slots;
  int slot = 0;
  int width = 1;  // how many slots a Vector fills (its first components)
  glm::vec4 defaultValue{0.0f};
};

enum class BlendMode { Alpha, Additive };

// One of the renderer's built-in shaders: its name as materials give it, the effect its fragment program
// applies, how it blends, and the named parameters it reads. Shaders are fixed at start and never freed, so a
// pointer to one identifies it for batching.
class Shader {
 public:
  enum class Effect { Plain, Glow, Dissolve, Cutout, RadialFill, Grow, Text };

  Shader(std::string name, Effect effect, BlendMode blend, std::vector<ShaderParam> params)
      : name_(std::move(name)), effect_(effect), blend_(blend), params_(std::move(params)) {}
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  Effect effect() const { return effect_; }
  BlendMode blend() const { return blend_; }
  const std::vector<ShaderParam>& params() const { return params_; }
  const ShaderParam* Param(std::string_view name) const;

  // The built-in shaders: "Sprite", "Additive", "Glow", "Dissolve", "Cutout", "RadialFill", "Grow", "Text".
  static const Shader* Find(std::string_view name);
  static const std::vector<const Shader*>& All();
  static const Shader& Sprite();
  static const Shader& Additive();
  static const Shader& Text();

 private:
  std::string name_;
  Effect effect_;
  BlendMode blend_;
  std::vector<ShaderParam> params_;
};

}  // namespace crankels
