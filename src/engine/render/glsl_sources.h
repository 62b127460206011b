#pragma once
#include <string>

#include "engine/render/shader.h"

namespace crankels {

// The GLSL ES 3.00 programs of the built-in shaders: one vertex program for all, and a fragment program per effect
// in two kinds, for a batch of one texture and for one of several (DrawBatch::maxTextures, bound to units 0 on in
// the sampler array `uTextures`), where each vertex says which it samples. Every vertex also says whether it adds
// to what lies behind.
const std::string& VertexShaderSource();
std::string FragmentShaderSource(Shader::Effect effect, bool severalTextures);

}  // namespace crankels
