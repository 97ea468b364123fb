// SPDX-License-Identifier: GPL-2.0-or-later
// The engine's shaders. Colours are shaded in linear light: textures are
// sRGB and decoded on reading, the frame is sRGB and encoded on writing.
//
// Two programs draw the scene: one for triangle meshes (the ring, the stars,
// glows and any shape the world brings) and one for spheres, which are
// ray-cast inside an octagon that covers them: their limbs are exact circles
// at every size, with an edge that covers each pixel by as much of it as the
// sphere covers, and their surfaces carry no facets. Both light their
// surfaces the same way, with shadows of the spheres and the ring that stand
// between a point and its light.
//
// Each program is built in variants: every feature beyond a plain textured
// surface (FeatureDefine below) is a #define, and a surface is drawn by the
// variant with only the features it shows. A software rasteriser runs both
// sides of a branch on every pixel, so a feature left out costs nothing.
// The variant with every feature draws the same pictures; there each
// feature's uniforms can also switch it off.
#pragma once

#include <cstdint>

namespace engine::gl {

// The features of the programs' variants, one bit each, in the order of
// kFeatureDefines.
namespace feature {
constexpr uint32_t kLit = 1u << 0;
constexpr uint32_t kNightLights = 1u << 1;
constexpr uint32_t kRingShadows = 1u << 2;
constexpr uint32_t kStar = 1u << 3;      // spheres
constexpr uint32_t kAir = 1u << 4;       // spheres
constexpr uint32_t kRing = 1u << 5;      // meshes
constexpr uint32_t kCutOut = 1u << 6;    // meshes
constexpr uint32_t kGlare = 1u << 7;     // meshes
constexpr uint32_t kSkyGlare = 1u << 8;  // meshes
constexpr uint32_t kPoints = 1u << 9;    // meshes
constexpr uint32_t kSphere = 1u << 10;   // the sphere program, else the mesh's
// With kLit, the number of lights and of occluders a variant is built for,
// each one more than the count, in three bits (0: as the uniforms say).
constexpr int kLightCountShift = 11;
constexpr int kOccluderCountShift = 14;
constexpr uint32_t kCountMask = 7u;
constexpr uint32_t kCounts =
    (kCountMask << kLightCountShift) | (kCountMask << kOccluderCountShift);
constexpr uint32_t counts(int lights, int occluders) {
  return (uint32_t(lights + 1) << kLightCountShift) |
         (uint32_t(occluders + 1) << kOccluderCountShift);
}
// Of each program, the features whose uniforms can also switch them off.
constexpr uint32_t kSwitchableOfSpheres =
    kLit | kNightLights | kRingShadows | kStar | kAir;
constexpr uint32_t kSwitchableOfMeshes =
    kLit | kNightLights | kRingShadows | kRing | kCutOut;
}  // namespace feature
constexpr const char* kFeatureDefines[] = {
    "LIT",  "NIGHT_LIGHTS", "RING_SHADOWS", "STAR",      "AIR",
    "RING", "CUT_OUT",      "GLARE",        "SKY_GLARE", "POINTS"};

constexpr int kMaxLightsPerObject = 4;
constexpr int kMaxOccluders = 4;

constexpr const char* kShaderVersion = "#version 330 core\n";

constexpr const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 modelView;
uniform mat4 projection;
uniform mat3 normalMatrix;
// A ring drawn with analytic edges: its inner and outer radii in its own
// frame, the number of sides of its polygon, and the view's pixels per
// unit at distance 1 (0: not a ring).
uniform vec4 ringShape;
out vec3 viewPosition;
out vec3 viewNormal;
out vec2 surfaceUv;
out vec2 ringPlace;
#ifdef POINTS
// A point's light, which its vertex keeps in place of a normal.
flat out vec3 pointLight;
#endif
void main() {
#ifdef POINTS
  pointLight = normal;
#endif
  vec3 placedAt = position;
  ringPlace = position.xy;
#ifdef RING
  if (ringShape.w > 0.0) {
    // Each edge moves out by a pixel and a half beyond the circle it
    // stands for, so every pixel the true edge touches is shaded.
    float radius = length(position.xy);
    float depth = max(-(modelView * vec4(position, 1.0)).z, 1e-6);
    float pixel = depth / ringShape.w / length(modelView[0].xyz);
    bool outer = radius > 0.5 * (ringShape.x + ringShape.y);
    float moved = outer ? radius / cos(3.14159265 / ringShape.z) + 1.5 * pixel
                        : max(radius - 1.5 * pixel, 0.0);
    placedAt.xy *= moved / max(radius, 1e-12);
    ringPlace = placedAt.xy;
  }
#endif
  vec4 placed = modelView * vec4(placedAt, 1.0);
  viewPosition = placed.xyz;
  viewNormal = normalMatrix * normal;
  surfaceUv = uv;
  gl_Position = projection * placed;
}
)";

// A sphere's octagon, drawn as a fan of eight corners from gl_VertexID,
// around the circle the sphere shows from the eye, one and a half pixels
// (and its halo) wider. A square would leave a fifth of itself outside the
// circle, each of its pixels running the fragments' program up to their
// discard; the octagon leaves a twentieth.
constexpr const char* kSphereVertexShader = R"(
uniform mat4 projection;
uniform vec4 sphere;       // centre in view space, radius
uniform float reach;       // how far beyond the radius it draws: its halo
uniform float pixelsPerTan;
out vec3 rayEnd;           // a point on the octagon, in view space
void main() {
  float angle = (float(gl_VertexID) + 0.5) * 0.78539816;
  vec2 corner = vec2(cos(angle), sin(angle)) * 1.08239220;  // 1 / cos(pi/8)
  vec3 centre = sphere.xyz;
  float distance = length(centre);
  float radius = sphere.w * reach;
  // The cone of rays that touch the sphere cuts the plane through its
  // centre square to the eye in a circle of this radius.
  float shown = radius * distance / sqrt(max(distance * distance -
                                             radius * radius, 1e-12));
  float pixel = distance / pixelsPerTan;
  float extent = shown + 1.5 * pixel;
  vec3 towards = centre / distance;
  vec3 side = normalize(abs(towards.y) < 0.99 ? cross(towards, vec3(0, 1, 0))
                                              : cross(towards, vec3(1, 0, 0)));
  vec3 up = cross(side, towards);
  rayEnd = centre + (side * corner.x + up * corner.y) * extent;
  gl_Position = projection * vec4(rayEnd, 1.0);
}
)";

// Shading shared by both programs, in view space.
//
// A variant built for a known number of lights (LIGHTS) and occluders
// (OCCLUDERS) has its loops over them written out: a software rasteriser
// keeps a loop's machinery for every pixel even when it runs no turn at
// all, which costs a planet's globe more than the shadows it computes.
constexpr const char* kLightingShader = R"(
#define UNROLLED(count, step) if (0 < count) step(0); if (1 < count) step(1); if (2 < count) step(2); if (3 < count) step(3);
#ifdef LIGHTS
#define EACH_LIGHT(step) UNROLLED(LIGHTS, step)
#define LIGHT_COUNT LIGHTS
#else
#define EACH_LIGHT(step) for (int i = 0; i < lightCount; ++i) { step(i); }
#define LIGHT_COUNT lightCount
#endif
#ifdef OCCLUDERS
#define EACH_OCCLUDER(step) UNROLLED(OCCLUDERS, step)
#else
#define EACH_OCCLUDER(step) for (int i = 0; i < occluderCount; ++i) { step(i); }
#endif
uniform int lightCount;
uniform vec3 lightPosition[4];
uniform vec3 lightColor[4];
uniform float lightRadius[4];   // of the glowing body around it, 0: a point
uniform int occluderCount;
uniform vec4 occluders[4];      // spheres that may shade: centre, radius
uniform float umbraLight[4];    // the share of light each one's core lets by
uniform bool ringShadows;       // the ring below may shade
uniform vec3 ringCentre;
uniform vec3 ringNormal;
uniform vec2 ringRadii;         // inner, outer
uniform float ringOpacity;
uniform sampler2D ringTexture;  // u: inner to outer edge
#ifdef RING_SHADOWS
uniform float pixelsPerTan;
#endif
const float kAmbient = 0.002;

// The part of a light's disc of `lightSize` (its angular radius) that
// occluder `i` leaves in sight from `point`.
float occluderLets(int i, vec3 point, vec3 toLight, float lightDistance,
                   float lightSize) {
  vec3 toOccluder = occluders[i].xyz - point;
  float along = dot(toOccluder, toLight);
  if (along <= 0.0 || along >= lightDistance) return 1.0;
  float occluderDistance = length(toOccluder);
  float size = occluders[i].w / occluderDistance;
  float apart = length(cross(toOccluder / occluderDistance, toLight));
  float covered = 1.0 - smoothstep(abs(size - lightSize), size + lightSize,
                                   apart);
  return 1.0 - covered * min(1.0, (size * size) / (lightSize * lightSize)) *
                   (1.0 - umbraLight[i]);
}

// The part of a light's disc that the spheres and the ring leave in sight
// from `point`: the shadows, soft at the edge by the light's size.
float sunInSight(vec3 point, vec3 toLight, float lightDistance,
                 float radius) {
  float seen = 1.0;
  float lightSize = max(radius / lightDistance, 1e-4);
#define OCCLUDER_STEP(i) seen *= occluderLets(i, point, toLight, lightDistance, lightSize)
  EACH_OCCLUDER(OCCLUDER_STEP)
#ifdef RING_SHADOWS
  if (ringShadows) {
    float crossing = dot(toLight, ringNormal);
    float t = abs(crossing) > 1e-6 ? dot(ringCentre - point, ringNormal) /
                                         crossing
                                   : -1.0;
    if (t > 0.0) {
      float across = length(point + toLight * t - ringCentre);
      float f = (across - ringRadii.x) / (ringRadii.y - ringRadii.x);
      // The shadow is as soft as the light's disc seen from the point makes
      // it, and never sharper than a pixel: the ring's edges and fine bands
      // would otherwise alias into a saw-tooth along the globe. A pixel's
      // step across the ring's plane moves the crossing by 1 / |crossing|.
      float pixelOnRing = length(point) / pixelsPerTan / max(abs(crossing), 0.05);
      float blur = max(2.0 * t * lightSize, pixelOnRing) /
                   (ringRadii.y - ringRadii.x);
      float inRing = clamp(f / blur + 0.5, 0.0, 1.0) *
                     clamp((1.0 - f) / blur + 0.5, 0.0, 1.0);
      float level = log2(max(blur * float(textureSize(ringTexture, 0).x),
                             1.0));
      seen *= 1.0 - ringOpacity * inRing *
                        textureLod(ringTexture, vec2(clamp(f, 0.0, 1.0), 0.5),
                                   level).a;
    }
  }
#endif
  return seen;
}

// Adds what light `i` brings to a surface at `point` with `normal` (see
// lightAt).
void addLight(int i, vec3 point, vec3 normal, bool twoSided,
              inout vec3 light, inout float day) {
  vec3 toLight = lightPosition[i] - point;
  float lightDistance = length(toLight);
  toLight /= lightDistance;
  float facing = dot(normal, toLight);
  float reached;
  if (twoSided) {
    bool litFace = facing * dot(normal, -point) > 0.0;
    reached = sqrt(abs(facing)) * (litFace ? 1.0 : 0.06);
  } else {
    reached = max(facing, 0.0);
  }
  // Full day from a cosine of 0.1 on (the renderer's kNightFacing).
  day = max(day, smoothstep(-0.05, 0.1, facing));
  if (reached > 0.0) {
    reached *= sunInSight(point, toLight, lightDistance, lightRadius[i]);
  }
  light += lightColor[i] * reached;
}

// Light reaching a surface at `point` with `normal`; `day` says how much of
// it is day side, for the night side's own lights. A two-sided surface (a
// ring) is lit on the face the light reaches and seen dark from the other.
vec3 lightAt(vec3 point, vec3 normal, bool twoSided, out float day) {
  vec3 light = vec3(0.0);
  day = 0.0;
#define LIGHT_STEP(i) addLight(i, point, normal, twoSided, light, day)
  EACH_LIGHT(LIGHT_STEP)
  return light + kAmbient;
}
)";

// A fine noise of less than one step of the 8-bit frame, added to light
// that fades gently (a glare) so that its slope shows no steps. The frame
// stores sRGB: a step there spans this much linear light at `light`.
constexpr const char* kDitherShader = R"(
vec3 dithered(vec3 light) {
  uvec2 at = uvec2(gl_FragCoord.xy);
  uint hash = (at.x * 1664525u) ^ (at.y * 1013904223u);
  hash = (hash ^ (hash >> 13u)) * 1274126177u;
  float noise = float(hash >> 8u) / 16777216.0 - 0.5;
  vec3 step = max(2.0 * sqrt(light), vec3(1.0 / 12.92)) / 255.0;
  return max(light + noise * step, vec3(0.0));
}
)";

// The mesh program's fragments. RING: a ring drawn with analytic edges and
// in halves; CUT_OUT: an all-or-nothing alpha; LIT: lights reach it, with
// NIGHT_LIGHTS its own lights on its night side; GLARE: light added to
// what lies behind, dithered; SKY_GLARE: the stars with a glare added, as
// it would be drawn over them; POINTS: points of light, added to what lies
// behind.
constexpr const char* kMeshFragmentShader = R"(
in vec3 viewPosition;
in vec3 viewNormal;
in vec2 surfaceUv;
in vec2 ringPlace;
uniform sampler2D baseTexture;
uniform sampler2D emissiveTexture;
uniform vec4 baseColor;
uniform vec3 emissive;
uniform bool doubleSided;
uniform float alphaCutoff;
uniform vec4 ringShape;
// A ring's half: 1 keeps the part on or beyond the plane (view space)
// through its centre, 2 the part before it, 0 all.
uniform vec4 splitPlane;
uniform int keepHalf;
out vec4 fragColor;

#ifdef SKY_GLARE
// The glare, a billboard facing the camera at its centre's depth: where the
// ray through the pixel meets its plane, and what it adds there.
uniform vec3 glareCentre;  // view space
uniform vec2 glareScale;
uniform vec3 glareU, glareV;
uniform vec4 glareBounds;  // its corners, low then high
uniform vec4 glareColor;
uniform sampler2D glareTexture;
vec3 glareAlong(vec3 ray) {
  vec2 across = (ray.xy * (glareCentre.z / min(ray.z, -1e-9)) -
                 glareCentre.xy) / glareScale;
  vec3 at = vec3(across, 1.0);
  vec4 glare = glareColor *
               texture(glareTexture, vec2(dot(glareU, at), dot(glareV, at)));
  bool inside = ray.z < 0.0 && all(greaterThanEqual(across, glareBounds.xy)) &&
                all(lessThanEqual(across, glareBounds.zw));
  return inside ? glare.rgb * glare.a : vec3(0.0);
}
#endif

#ifdef POINTS
flat in vec3 pointLight;
// A point spreads its light over the four pixels nearest to where it lies,
// each by how near it is (a tent of one pixel's reach), so the light adds
// up to the same wherever the point falls between pixel centres: a star
// neither flickers nor dims as the view turns. (Drawn at least two pixels
// square, a point covers those four.)
float pointShare() {
  vec2 away = abs(gl_PointCoord - 0.5) / fwidth(gl_PointCoord);  // pixels
  return max(1.0 - away.x, 0.0) * max(1.0 - away.y, 0.0);
}
#endif

void main() {
#ifdef POINTS
  fragColor = vec4(baseColor.rgb * pointLight * pointShare(), 0.0);
  return;
#endif
  vec2 uv = surfaceUv;
  float coverage = 1.0;
#ifdef RING
  float beyond = dot(vec4(viewPosition, 1.0), splitPlane);
  if ((keepHalf == 1 && beyond < 0.0) || (keepHalf == 2 && beyond >= 0.0)) {
    discard;
  }
  if (ringShape.w > 0.0) {
    float radius = length(ringPlace);
    float step = max(fwidth(radius), 1e-9);
    coverage = clamp((ringShape.y - radius) / step + 0.5, 0.0, 1.0) *
               clamp((radius - ringShape.x) / step + 0.5, 0.0, 1.0);
    uv.x = clamp((radius - ringShape.x) / (ringShape.y - ringShape.x), 0.0,
                 1.0);
  }
#endif
  vec4 base = baseColor * texture(baseTexture, uv);
#ifdef CUT_OUT
  // Cut-out materials are blended with all or nothing; a discard here would
  // keep the rasteriser from testing depth before shading.
  if (alphaCutoff >= 0.0) base.a = base.a < alphaCutoff ? 0.0 : 1.0;
#endif
  vec3 color = base.rgb;
#ifdef LIT
  if (LIGHT_COUNT > 0) {
    vec3 normal = normalize(viewNormal);
    if (doubleSided && !gl_FrontFacing) normal = -normal;
    float day;
    color *= lightAt(viewPosition, normal, doubleSided, day);
#ifdef NIGHT_LIGHTS
    color += emissive * texture(emissiveTexture, uv).rgb * (1.0 - day);
#endif
  }
#endif
  float alpha = base.a * coverage;
  fragColor = vec4(color * alpha, alpha);
#ifdef SKY_GLARE
  fragColor.rgb = dithered(fragColor.rgb + glareAlong(viewPosition));
#endif
#ifdef GLARE
  fragColor.rgb = dithered(fragColor.rgb);
#endif
}
)";

// The sphere program's fragments: the ray through the pixel meets the
// sphere (or passes it by, within its last pixel or its halo). LIT: lights
// reach it, with NIGHT_LIGHTS its own lights on its night side; STAR: it
// shines, darker at its limb; AIR: a halo of air round it.
constexpr const char* kSphereFragmentShader = R"(
in vec3 rayEnd;
// A point's depth at view-space z for the view's perspective, x + y / z:
// the projection's two numbers that depth needs, in the window's range.
uniform vec2 depthAlongZ;
uniform vec4 sphere;
uniform vec3 mapNorth, mapZero, mapEast;  // its map's axes, in view space
uniform float mapStartU;        // u at longitude 0
uniform sampler2D baseTexture;
uniform sampler2D emissiveTexture;
uniform vec4 baseColor;
uniform vec3 emissive;
uniform bool selfLit;           // a star: darker at its limb
uniform bool opaque;            // its map's alpha does not count
uniform vec4 atmosphere;        // halo colour, strength (0: none)
uniform float haloHeight;       // in radii
out vec4 fragColor;

// The angle of (x, y) from the x axis, within 2e-6 of atan(y, x), a
// thousandth of a texel of a 4096 texels' turn: a software rasteriser's
// own lowering of atan and asin costs a globe a tenth of its pixel.
float turnOf(float y, float x) {
  vec2 size = abs(vec2(x, y));
  float t = min(size.x, size.y) / max(max(size.x, size.y), 1e-30);
  float s = t * t;
  float angle = t * (0.99997726 + s * (-0.33262347 + s * (0.19354346 +
                s * (-0.11643287 + s * (0.05265332 - s * 0.01172120)))));
  angle = size.y > size.x ? 1.57079633 - angle : angle;
  angle = x < 0.0 ? 3.14159265 - angle : angle;
  return y < 0.0 ? -angle : angle;
}

// asin(x) to within 3e-8, near the poles as well.
float arcSine(float x) {
  float a = min(abs(x), 1.0);
  float slope = 1.5707963050 + a * (-0.2145988016 + a * (0.0889789874 +
                a * (-0.0501743046 + a * (0.0308918810 + a * (-0.0170881256 +
                a * (0.0066700901 - a * 0.0012624911))))));
  float angle = 1.57079633 - sqrt(1.0 - a) * slope;
  return x < 0.0 ? -angle : angle;
}

// Where a direction (in view space) lies on the map, and how far that place
// moves from one pixel to the next (for the filter). At the map's
// seam u jumps by one; with that whole turn taken out of its steps the
// filter sees the map as unbroken there. (A rasteriser may take each row's
// and column's own differences, so no choice made per pixel between two
// readings of u can be trusted to agree across a block of pixels.)
struct MapPlace {
  vec2 uv;
  vec2 acrossX, acrossY;
};

MapPlace mapPlace(vec3 direction) {
  float longitude = turnOf(dot(direction, mapEast), dot(direction, mapZero));
  float latitude = arcSine(dot(direction, mapNorth));
  MapPlace place;
  place.uv = vec2(fract(longitude / 6.28318531 + mapStartU),
                  0.5 - latitude / 3.14159265);
  place.acrossX = dFdx(place.uv);
  place.acrossY = dFdy(place.uv);
  place.acrossX.x -= round(place.acrossX.x);
  place.acrossY.x -= round(place.acrossY.x);
  return place;
}

#ifdef AIR
// How far light `i` stands above the horizon of the air over `limb`, as
// it lights the air, and how much of it other bodies leave: air in another
// body's shadow is dark with the ground below it.
float sunOverAir(int i, vec3 centre, float radius, vec3 limb) {
  vec3 toLight = lightPosition[i] - centre;
  float lightDistance = length(toLight);
  toLight /= lightDistance;
  float facing = dot(limb, toLight);
  float shaded = sunInSight(centre + limb * radius, toLight, lightDistance,
                            lightRadius[i]);
  return smoothstep(-0.25, 0.35, facing) * shaded;
}
#endif

void main() {
  vec3 ray = normalize(rayEnd);
  vec3 centre = sphere.xyz;
  float radius = sphere.w;
  float along = dot(centre, ray);
  vec3 closest = ray * along - centre;
  float miss = length(closest);  // from the centre to the ray
  float pixel = max(fwidth(miss), 1e-9);
  float coverage = along > 0.0
                       ? clamp((radius - miss) / pixel + 0.5, 0.0, 1.0)
                       : 0.0;
#ifndef AIR
  // The corners of the octagon: a rasteriser skips what follows for a
  // block of pixels that all end here.
  if (coverage <= 0.0) discard;
#endif
  // Past the limb the pixel shows the limb's colour, fading out.
  float touched = min(miss, radius * 0.99999);
  float inside = sqrt(max(radius * radius - touched * touched, 0.0));
  vec3 hit = ray * (along - inside);
  vec3 normal = (hit - centre) / radius;

  MapPlace place = mapPlace(normal);
  vec4 base = baseColor * textureGrad(baseTexture, place.uv, place.acrossX,
                                      place.acrossY);
  if (opaque) base.a = 1.0;
  vec3 color = base.rgb;
#ifdef LIT
  // A variant built for its lights knows there are some: a test of a
  // uniform here would cost a software rasteriser's every pixel a mask.
  if (LIGHT_COUNT > 0) {
    float day;
    color *= lightAt(hit, normal, false, day);
#ifdef NIGHT_LIGHTS
    // Only the night side shows its own lights.
    color += emissive *
             textureGrad(emissiveTexture, place.uv, place.acrossX,
                         place.acrossY).rgb *
             (1.0 - day);
#endif
  }
#endif
#ifdef STAR
  if (selfLit) {
    // A star: its map gives the granulation, mostly as light and dark;
    // its colour is a warm white, darker and redder towards the limb.
    float towardsEye = max(dot(normal, -ray), 0.0);
    float granules = dot(color, vec3(0.2126, 0.7152, 0.0722));
    vec3 warmWhite = vec3(1.0, 0.95, 0.88);
    float darkening = 1.0 - 0.6 * (1.0 - towardsEye) -
                      0.2 * (1.0 - towardsEye) * (1.0 - towardsEye);
    vec3 limbTint = mix(vec3(1.0, 0.75, 0.5), vec3(1.0), towardsEye);
    color = granules * warmWhite * limbTint * darkening;
  }
#endif
  float alpha = base.a * coverage;
  vec3 premultiplied = color * alpha;

#ifdef AIR
  if (atmosphere.a > 0.0) {
    // A thin shell of air: thickest along a ray that grazes the limb, lit
    // where the Sun is above its horizon, a little twilight beyond.
    float height = max(miss - radius, 0.0) / (radius * haloHeight);
    float sunUp = 1.0;
    if (LIGHT_COUNT > 0) {
      vec3 limb = normalize(closest);
      sunUp = 0.0;
#define AIR_STEP(i) sunUp = max(sunUp, sunOverAir(i, centre, radius, limb))
      EACH_LIGHT(AIR_STEP)
    }
    float across = miss / radius;
    float across4 = across * across * across * across;
    float thickness = miss < radius ? across4 * across4 : exp(-height * 3.0);
    float fadeOut = clamp((radius * (1.0 + haloHeight) - miss) / pixel, 0.0, 1.0);
    premultiplied += atmosphere.rgb * atmosphere.a * thickness * sunUp * fadeOut;
  }
#endif
  // Past the edge and the halo nothing is drawn, nor kept from drawing.
  if (alpha <= 0.0 && premultiplied == vec3(0.0)) discard;
  fragColor = vec4(premultiplied, alpha);

  gl_FragDepth = depthAlongZ.x + depthAlongZ.y / hit.z;
}
)";

}  // namespace engine::gl
