#pragma once
#include <string>

#include "engine/render/shader.h"

namespace crankels {

// The GLSL ES 3.00 programs of the built-in shaders: one vertex program for all, one fragment program per effect.
const std::string& VertexShaderSource();
std::string FragmentShaderSource(Shader::Effect effect);

}  // namespace crankels
