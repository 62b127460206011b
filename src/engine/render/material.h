#pragma once
#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/shader.h"

namespace crankels {

// What a material puts on each vertex of the quads it draws.
struct VertexParams {
  Color tint = Color::White();
  Color color2 = Color::Black();
  std::uint32_t packedColor2 = 0xff000000u;  // color2 as the vertex carries it
  glm::vec4 slots{0.0f};
};

// A shader and the values of its named parameters ("_Color", "_Intensity", "_CutoutPos", ...). Renderers share a
// material through a pointer; a character that must change its own look takes a Copy(). A parameter the shader
// does not read is kept and returned but changes nothing on screen. Reading one that was never set gives the
// shader's default.
class Material {
 public:
  explicit Material(const Shader& shader, std::string name = {});

  std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

  const Shader& shader() const { return *shader_; }
  const std::string& name() const { return name_; }

  void SetColor(std::string_view name, const Color& color);
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetVector(std::string_view name, const glm::vec4& value);
  Color GetColor(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  glm::vec4 GetVector(std::string_view name) const;
  bool HasProperty(std::string_view name) const;

  const VertexParams& vertexParams() const { return params_; }

  // The shared material of a shader that renderers use when none is given. Don't change its parameters.
  static const std::shared_ptr<Material>& Default(const Shader& shader);

 private:
  void Set(std::string_view name, const glm::vec4& value);
  const glm::vec4* Value(std::string_view name) const;
  void Apply(const ShaderParam& param, const glm::vec4& value);

  const Shader* shader_;
  std::string name_;
  std::vector<std::pair<std::string, glm::vec4>> values_;
  VertexParams params_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace crankels
