#pragma once
#include <string>

namespace crankels {

// The GLSL ES 3.00 program of every built-in shader: each vertex says which of its batch's textures it samples
// (DrawBatch::maxTextures of them, bound to units 0 on in the sampler array `uTextures`), which effect applies
// and whether it adds to what lies behind.
const std::string& VertexShaderSource();
const std::string& FragmentShaderSource();

}  // namespace crankels
