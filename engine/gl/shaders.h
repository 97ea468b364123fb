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

// Lights shine without falloff: across a solar system at model scale any
// physical falloff would leave the outer planets black.
constexpr const char* kFragmentShader = R"(#version 330 core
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
  if (base.a < alphaCutoff) discard;
  vec3 normal = normalize(viewNormal);
  if (doubleSided && !gl_FrontFacing) normal = -normal;
  vec3 color = base.rgb;
  float day = 1.0;
  if (lightCount > 0) {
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
  }
  if (atmosphere.a > 0.0) {
    float edge = 1.0 - max(dot(normal, normalize(-viewPosition)), 0.0);
    float glow = edge * edge * edge * atmosphere.a;
    color += atmosphere.rgb * glow * (lightCount > 0 ? 0.2 + 0.8 * day : 1.0);
  }
  fragColor = vec4(color, base.a);
}
)";

}  // namespace engine::gl
