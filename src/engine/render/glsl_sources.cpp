/*
 * Holds the GLSL ES 3.00 text that turns quad vertices into pixels. The vertex program places a
 * corner, scales its texture coordinates for the page it samples and passes colours, slots and
 * style on. The fragment program is put together per effect: two #define lines go in front of one
 * shared body, and the preprocessor keeps that effect's branch and one of the two Page()
 * functions. The four numbers in vSlots mean something different in each effect, so the code that
 * fills them and the branch that reads them must change together.
 */
#include "engine/render/glsl_sources.h"

#include "engine/render/draw_list.h"

namespace crankels {

// Built once and shared by reference. GLSL ES wants #version on the very first line, so the raw
// string must begin right after its opening bracket. aStyle.x is the page number, masked to 0 to 7
// so that it can't index past uUvScale; the style goes on flat because integers can't be
// interpolated.
const std::string& VertexShaderSource() {
  static const std::string source = R"(#version 300 es
uniform mat4 uViewProjection;
// Each slot's picture over the size of the GL's copy of it, which may be a texel larger.
uniform vec2 uUvScale[8];
in vec3 aPosition;
in vec2 aUv;
in vec2 aLocal;
in vec4 aColor;
in vec4 aColor2;
in vec4 aSlots;
in uvec4 aStyle;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vColor2;
out vec4 vSlots;
out vec3 vWorld;
flat out uvec4 vStyle;
void main() {
  vUv = aUv * uUvScale[aStyle.x & 7u];
  vLocal = aLocal;
  vColor = aColor;
  vColor2 = aColor2;
  vSlots = aSlots;
  vWorld = aPosition;
  vStyle = aStyle;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
  return source;
}

std::string FragmentShaderSource(Shader::Effect effect, bool severalTextures) {
  // The arrays of eight and the branches of Page() are written out by hand, so another batch size
  // means changing both programs.
  static_assert(DrawBatch::maxTextures == 8, "the fragment program samples up to eight textures");
  // Pages hold premultiplied alpha, and so does every result: blending is one, one minus source alpha, and an
  // additive quad leaves its alpha at zero so that it adds its colour and covers nothing.
  std::string source = "#version 300 es\n#define EFFECT " + std::to_string(static_cast<int>(effect)) +
                       "\n#define SEVERAL " + (severalTextures ? "1" : "0") + "\n";
  // GLSL ES 3.00 allows only constant indices into a sampler array, hence the branches in Page():
  // page 5 passes `page < 6u`, fails `page == 4u` and samples unit 5. The EFFECT numbers are the
  // values of Shader::Effect, so reordering that enum would pick the wrong branch. In effect 4 the
  // angle starts at the top and grows clockwise: with vSlots.x at 0.25 the upper right quarter
  // stays.
  source += R"(precision mediump float;
uniform sampler2D uTextures[8];
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vColor2;
in vec4 vSlots;
in vec3 vWorld;
flat in uvec4 vStyle;
out vec4 fragColor;

#if SEVERAL
// Pages have no mipmaps, so the level of detail changes nothing; naming it keeps the sampling free of
// derivatives inside the branches.
vec4 Page(vec2 uv) {
  uint page = vStyle.x;
  if (page < 4u) {
    if (page < 2u) {
      if (page == 0u) return textureLod(uTextures[0], uv, 0.0);
      return textureLod(uTextures[1], uv, 0.0);
    }
    if (page == 2u) return textureLod(uTextures[2], uv, 0.0);
    return textureLod(uTextures[3], uv, 0.0);
  }
  if (page < 6u) {
    if (page == 4u) return textureLod(uTextures[4], uv, 0.0);
    return textureLod(uTextures[5], uv, 0.0);
  }
  if (page == 6u) return textureLod(uTextures[6], uv, 0.0);
  return textureLod(uTextures[7], uv, 0.0);
}
#else
vec4 Page(vec2 uv) {
  return texture(uTextures[0], uv);
}
#endif

// The hash needs full precision: at medium precision (half floats on many phones) the product has no fraction
// left, and the noise, and so the dissolve, would be flat.
highp float Hash(highp vec2 p) {
  return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}
float Noise(highp vec2 p) {
  highp vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0)), u.x), u.y);
}

void main() {
  vec4 tint = vec4(vColor.rgb * vColor.a, vColor.a);
#if EFFECT == 6
  float d = Page(vUv).r;
  float w = max(fwidth(d) * 0.7, 0.004);
  float body = smoothstep(0.5 - w, 0.5 + w, d);
  float outline = vSlots.x > 0.0 ? smoothstep(0.5 - vSlots.x - w, 0.5 - vSlots.x + w, d) : body;
  vec4 outlineColor = vec4(vColor2.rgb * vColor2.a, vColor2.a);
  vec4 c = tint * body + outlineColor * max(outline - body, 0.0);
#else
  vec4 c = Page(vUv) * tint;
#if EFFECT == 1
  c.rgb += vColor.rgb * c.a * vSlots.x;
#elif EFFECT == 2
  float n = Noise(vLocal * 12.0) * 0.7 + Noise(vLocal * 31.0) * 0.3;
  float keep = smoothstep(vSlots.x, vSlots.x + 0.06, n * 0.94 + 0.03);
  c *= keep;
#elif EFFECT == 3
  float size = vSlots.z;
  float falloff = max(vSlots.w, 0.0001);
  c *= smoothstep(size, size + falloff, distance(vWorld.xy, vSlots.xy));
#elif EFFECT == 4
  vec2 fromCentre = vLocal - vec2(0.5);
  float turn = atan(fromCentre.x, fromCentre.y) / 6.2831853;
  if (turn < 0.0) turn += 1.0;
  c *= max(step(turn, vSlots.x - 0.00001), step(1.0, vSlots.x));
#elif EFFECT == 5
  float along = vSlots.y > 0.5 ? 1.0 - vLocal.x : vLocal.x;
  c *= step(along, vSlots.x);
#endif
#endif
  fragColor = vStyle.y != 0u ? vec4(c.rgb, 0.0) : c;
}
)";
  return source;
}

}  // namespace crankels
