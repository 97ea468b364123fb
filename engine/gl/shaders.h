// The engine's one shader: textured surfaces lit by up to four point lights,
// with a night side, city lights, and an atmosphere rim.
#pragma once

namespace engine::gl {

constexpr int kMaxLightsPerObject = 4;

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 modelView;
uniform mat4 projection;
uniform mat3 normalMatrix;
out vec3 viewPosition;
out vec3 viewNormal;
out vec2 surfaceUv;
void main() {
  vec4 placed = modelView * vec4(position, 1.0);
  viewPosition = placed.xyz;
  viewNormal = normalMatrix * normal;
  surfaceUv = uv;
  gl_Position = projection * placed;
}
)";

// The fragment shader comes in variants, chosen per draw by what it needs:
// LIT (lights shine on it: phases, night-side city lights) and ATMOSPHERE
// (the rim glow). Unlit bodies and the stars pay for one texture read only.
constexpr int kShaderVariants = 4;
constexpr int kVariantLit = 1;
constexpr int kVariantAtmosphere = 2;
constexpr const char* kVariantDefines[kShaderVariants] = {
    "", "#define LIT\n", "#define ATMOSPHERE\n",
    "#define LIT\n#define ATMOSPHERE\n"};

constexpr const char* kFragmentVersion = "#version 330 core\n";

// Lights shine without falloff: across a solar system at model scale any
// physical falloff would leave the outer planets black.
constexpr const char* kFragmentShader = R"(
in vec3 viewPosition;
in vec3 viewNormal;
in vec2 surfaceUv;
uniform sampler2D baseTexture;
uniform sampler2D emissiveTexture;
uniform vec4 baseColor;
uniform vec3 emissive;
uniform int lightCount;
uniform vec3 lightPosition[4];
uniform vec3 lightColor[4];
uniform bool doubleSided;
uniform float alphaCutoff;
uniform vec4 atmosphere;
uniform bool softTerminator;
out vec4 fragColor;
const float kAmbient = 0.03;
void main() {
  vec4 base = baseColor * texture(baseTexture, surfaceUv);
  // Cut-out materials are blended with all or nothing; a discard here would
  // keep the rasteriser from testing depth before shading.
  if (alphaCutoff >= 0.0) base.a = base.a < alphaCutoff ? 0.0 : 1.0;
  vec3 color = base.rgb;
#if defined(LIT) || defined(ATMOSPHERE)
  vec3 normal = normalize(viewNormal);
  if (doubleSided && !gl_FrontFacing) normal = -normal;
#endif
  float day = 1.0;
#ifdef LIT
  vec3 diffuse = vec3(0.0);
  day = 0.0;
  for (int i = 0; i < lightCount; ++i) {
    vec3 toLight = normalize(lightPosition[i] - viewPosition);
    float facing = dot(normal, toLight);
    // A ring is lit on whichever face the light reaches.
    if (doubleSided) facing = abs(facing);
    float lit = softTerminator ? clamp((facing + 0.15) / 1.15, 0.0, 1.0)
                               : max(facing, 0.0);
    diffuse += lightColor[i] * lit;
    day = max(day, clamp(lit * 4.0, 0.0, 1.0));
  }
  vec3 night = emissive * texture(emissiveTexture, surfaceUv).rgb;
  color = base.rgb * (kAmbient + diffuse) + night * (1.0 - day);
#endif
#ifdef ATMOSPHERE
  float edge = 1.0 - max(dot(normal, normalize(-viewPosition)), 0.0);
  float glow = edge * edge * edge * atmosphere.a;
  color += atmosphere.rgb * glow * (0.2 + 0.8 * day);
#endif
  fragColor = vec4(color, base.a);
}
)";

}  // namespace engine::gl
