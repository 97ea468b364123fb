// SPDX-License-Identifier: GPL-2.0-or-later
#include "engine/gl/renderer.h"

#include <epoxy/gl.h>
#include <malloc.h>  // Required for: malloc_trim

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "engine/gl/covered_box.h"
#include "engine/gl/night_side.h"
#include "engine/gl/shader_build.h"

namespace engine::gl {

// What the camera sees of a frame: objects outside it, or smaller than a
// fraction of a pixel, are not drawn.
struct Sight {
  glm::dmat4 view;
  double tanHalfWidth, tanHalfHeight;
  double pixelsPerTan;  // half the frame's height over tanHalfHeight
};

namespace {

// Anisotropic filtering at most, on the basic and the enhanced path.
constexpr float kBasicAnisotropy = 1, kEnhancedAnisotropy = 16;
// Glm's float maths would lose a moon's surface at six million units out;
// the view is therefore made in double and only the camera-relative result
// goes to the GPU.
constexpr double kMinNear = 0.01;
constexpr double kMaxNear = 1e5;
// A body smaller than this on the screen would not colour a pixel.
constexpr double kSmallestPixels = 0.3;
// The cached sky is drawn afresh once it would be this far off.
constexpr double kSkyDriftPixels = 0.1;
// A point of light is drawn as a square of this many pixels a side, which
// covers the four pixels its light is spread over (see the mesh program).
constexpr float kPointSide = 2;
// The moons here circle in their planet's plane and so pass through its
// shadow on every turn, where a real moon seldom does: the core of a
// planet's shadow on a smaller body lets this share of the light by, so
// that a moon in eclipse shows dim, not black.
constexpr float kMoonUmbraLight = 0.05f;

constexpr const char* kUniformNames[] = {
    "modelView",     "projection",  "normalMatrix",    "baseColor",
    "baseTexture",   "emissive",    "emissiveTexture", "lightCount",
    "lightPosition", "lightColor",  "lightRadius",     "occluderCount",
    "occluders",     "ringShadows", "ringCentre",      "ringNormal",
    "ringRadii",     "ringOpacity", "ringTexture",     "doubleSided",
    "alphaCutoff",   "ringShape",   "splitPlane",      "keepHalf",
    "sphere",        "reach",       "pixelsPerTan",    "depthAlongZ",
    "mapNorth",      "mapZero",     "mapEast",         "mapStartU",
    "selfLit",       "opaque",      "atmosphere",      "haloHeight",
    "glareCentre",   "glareScale",  "glareU",          "glareV",
    "glareBounds",   "glareColor",  "glareTexture",    "umbraLight"};

// Texture units: the surface, its night lights, and the ring whose shadow
// falls on it.
constexpr int kBaseUnit = 0, kEmissiveUnit = 1, kRingUnit = 2, kGlareUnit = 3;
// How far the air's halo reaches beyond a planet's limb, in its radii.
constexpr float kAirHeight = 0.04f;
// Where the day side's light ends for the night side's own lights: the
// cosine between surface and light at which lightAt's `day` reaches 1.
constexpr double kNightFacing = 0.1;

GlTexture solidTexture(uint8_t value) {
  const uint8_t pixel[4] = {value, value, value, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return GlTexture(texture);
}

// How each kind of picture is kept in the GL; the swizzle gives the shaders
// colour and alpha from whichever channels it holds.
struct StoredAs {
  GLint internalFormat;
  GLenum format;
  GLint swizzle[4];
};

StoredAs storedAs(PixelKind kind) {
  switch (kind) {
    case PixelKind::kGrey:
      return {GL_SR8_EXT, GL_RED, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    case PixelKind::kAlpha:
      return {GL_R8, GL_RED, {GL_ONE, GL_ONE, GL_ONE, GL_RED}};
    case PixelKind::kColour:
      break;
  }
  return {GL_SRGB8_ALPHA8, GL_RGBA, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
}

// A grey level as colour, for a GL that has no one-channel sRGB textures.
std::vector<uint8_t> greyAsColour(const uint8_t* grey, const MipLevel& level) {
  std::vector<uint8_t> colour(size_t(level.width) * level.height * 4);
  for (size_t i = 0; i < colour.size() / 4; ++i) {
    colour[4 * i] = colour[4 * i + 1] = colour[4 * i + 2] = grey[i];
    colour[4 * i + 3] = 255;
  }
  return colour;
}

// Pictures hold sRGB colours and greys: the sampler turns them into linear
// light as it filters. Their mipmaps were built when the world was loaded;
// here the GL only copies the levels.
GlTexture uploadTexture(const Image& image, const Texture& texture,
                        bool srgbGrey) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // glTF's first row is the top of the picture, as is texture coordinate 0.
  // Without pixels (no memory left to decode them) it stays black.
  if (const Pixels pixels = takePixels(image)) {
    const std::vector<MipLevel> levels =
        mipLevels(image.width, image.height, image.kind);
    const bool spread = image.kind == PixelKind::kGrey && !srgbGrey;
    const StoredAs stored = storedAs(spread ? PixelKind::kColour : image.kind);
    // Told first how many levels there are, the GL keeps them all in one
    // block from the first; told after, it holds each level apart until the
    // first draw, then copies them together: twice the memory for a while.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                    GLint(levels.size() - 1));
    for (size_t l = 0; l < levels.size(); ++l) {
      const MipLevel& level = levels[l];
      const uint8_t* bytes = pixels.get() + level.offset;
      const std::vector<uint8_t> colour =
          spread ? greyAsColour(bytes, level) : std::vector<uint8_t>();
      glTexImage2D(GL_TEXTURE_2D, GLint(l), stored.internalFormat, level.width,
                   level.height, 0, stored.format, GL_UNSIGNED_BYTE,
                   spread ? colour.data() : bytes);
    }
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, stored.swizzle);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture.wrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture.wrapT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  GL_LINEAR_MIPMAP_LINEAR);
  return GlTexture(name);
}

// Reversed depth: 1 at the near plane, falling towards 0 at infinity, which
// with a float depth buffer keeps the same relative precision at every
// distance, from a small moon close by to the outer planets.
glm::mat4 reversedProjection(double fovY, double aspect, double near) {
  const double f = 1.0 / std::tan(fovY / 2);
  glm::mat4 projection(0.0f);
  projection[0][0] = float(f / aspect);
  projection[1][1] = float(f);
  projection[2][3] = -1.0f;
  projection[3][2] = float(near);
  return projection;
}

// Whether a sphere at `centre` (view space, looking along -z) shows in the
// frame by at least a part of a pixel.
bool inSight(const Sight& sight, const glm::dvec3& centre, double radius) {
  const double depth = -centre.z;
  if (depth + radius <= 0) return false;
  if (depth > radius && radius / depth * sight.pixelsPerTan < kSmallestPixels) {
    return false;
  }
  const auto outside = [&](double across, double tanHalf) {
    // Distance from the frustum's side plane, outwards positive.
    const double cosHalf = 1 / std::sqrt(1 + tanHalf * tanHalf);
    return (std::abs(across) - depth * tanHalf) * cosHalf > radius;
  };
  return !outside(centre.x, sight.tanHalfWidth) &&
         !outside(centre.y, sight.tanHalfHeight);
}

// The coarsest level that still looks round at the size the body is seen.
int detailLevel(double radius, double depth, double pixelsPerTan) {
  // Radii in pixels up to which the outline stays within half a pixel of
  // a circle: r (1 - cos(pi / divisions)) < 0.5.
  constexpr double kSmallestRadius[kDetailLevels] = {400, 55, 10, 0};
  const double pixels =
      depth > radius ? radius / depth * pixelsPerTan : kSmallestRadius[0];
  int level = 0;
  while (level + 1 < kDetailLevels && pixels < kSmallestRadius[level]) {
    ++level;
  }
  return level;
}

// Reading OpenGL's error flag can make a driver wait for its queue, so only
// builds for debugging and testing read it on every frame; elsewhere a
// failure shows as a shader or frame buffer that cannot be made.
bool glFailed() {
#ifdef HELIOVEX_GL_CHECKS
  bool failed = false;
  while (glGetError() != GL_NO_ERROR) failed = true;
  return failed;
#else
  return false;
#endif
}

int frameSide(int side, double scale) {
  return std::max(1, int(std::lround(side * scale)));
}

void scissor(const PixelBox& box) {
  glScissor(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
}

// How much a placement scales what it places.
double scaleOf(const glm::dmat4& placed) {
  return glm::length(glm::dvec3(placed[0]));
}

}  // namespace

// The features of lighting: lights, the night side's own lights (an
// emissive map), the shadow of a ring.
uint32_t Renderer::litFeatures(const Material& material,
                               const Lighting& lighting) {
  if (lighting.lights == 0) return 0;
  uint32_t features =
      feature::kLit | feature::counts(lighting.lights, lighting.occluders);
  if (material.emissiveTexture >= 0 && material.emissive != glm::vec3(0.0f)) {
    features |= feature::kNightLights;
  }
  if (lighting.ring >= 0) features |= feature::kRingShadows;
  return features;
}

// What every frame of this context uses besides the programs.
bool Renderer::ensureContextObjects() {
  if (contextReady_) return true;
  reversedDepth_ =
      epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
  copiesImages_ =
      epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
  maxAnisotropy_ = 1;
  if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
      epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
  }
  srgbGrey_ = epoxy_has_gl_extension("GL_EXT_texture_sRGB_R8");
  white_ = solidTexture(255);
  black_ = solidTexture(0);
  GLuint empty = 0;
  glGenVertexArrays(1, &empty);
  emptyArray_.reset(empty);
  contextReady_ = true;
  return true;
}

// The variant of the mesh or sphere program with these features, built the
// first time a surface needs it; without a name if it cannot be built.
const Renderer::Program& Renderer::build(uint32_t features) {
  for (const Variant& variant : variants_) {
    if (variant.features == features) return variant.program;
  }
  std::string defines;
  for (size_t bit = 0; bit < std::size(kFeatureDefines); ++bit) {
    if (features & (1u << bit)) {
      defines += std::string("#define ") + kFeatureDefines[bit] + "\n";
    }
  }
  for (const auto& [name, shift] :
       {std::pair{"LIGHTS", feature::kLightCountShift},
        std::pair{"OCCLUDERS", feature::kOccluderCountShift}}) {
    const uint32_t count = (features >> shift) & feature::kCountMask;
    if (count > 0) {
      defines += std::string("#define ") + name + " " +
                 std::to_string(count - 1) + "\n";
    }
  }
  const bool sphere = features & feature::kSphere;
  const GlShader vertex(compile(
      GL_VERTEX_SHADER, {kShaderVersion, defines.c_str(),
                         sphere ? kSphereVertexShader : kMeshVertexShader}));
  const GlShader fragment(
      compile(GL_FRAGMENT_SHADER,
              {kShaderVersion, defines.c_str(), kLightingShader, kDitherShader,
               sphere ? kSphereFragmentShader : kMeshFragmentShader}));
  Variant& variant = variants_.emplace_back(Variant{features, {}});
  Program& program = variant.program;
  if (vertex && fragment) {
    program.name.reset(link(vertex.get(), fragment.get()));
  }
  if (!program.name) return program;
  for (int u = 0; u < kUniformCount; ++u) {
    program.at[u] = glGetUniformLocation(program.name.get(), kUniformNames[u]);
  }
  glUseProgram(program.name.get());
  glUniform1i(program.at[kBaseTexture], kBaseUnit);
  glUniform1i(program.at[kEmissiveTexture], kEmissiveUnit);
  glUniform1i(program.at[kRingTexture], kRingUnit);
  glUniform1i(program.at[kGlareTexture], kGlareUnit);
  current_ = &program;
  return program;
}

void Renderer::uploadWorld(const World& world) {
  forgetSky();
  GLuint names[2] = {};
  glGenVertexArrays(1, names);
  vertexArray_.reset(names[0]);
  glBindVertexArray(vertexArray_.get());
  glGenBuffers(2, names);
  vertexBuffer_.reset(names[0]);
  indexBuffer_.reset(names[1]);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER,
               GLsizeiptr(world.vertices.size() * sizeof(Vertex)),
               world.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               GLsizeiptr(world.indices.size() * sizeof(uint32_t)),
               world.indices.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(Vertex, position));
  attribute(1, 3, offsetof(Vertex, normal));
  attribute(2, 2, offsetof(Vertex, uv));
  glBindVertexArray(0);

  // One GL texture per picture, however many textures name it, with the
  // wrap modes of the first that does.
  pictures_.clear();
  pictures_.resize(world.images.size());
  textures_.clear();
  for (const Texture& texture : world.textures) {
    GlTexture& picture = pictures_[size_t(texture.image)];
    if (!picture) {
      picture = uploadTexture(world.images[texture.image], texture, srgbGrey_);
    }
    textures_.push_back(picture.get());
  }
  filteringEnhanced_ = -1;
  findShapes(world);

  // The draw lists hold at most two entries per primitive drawn (a ring's
  // halves); sized here, they never grow while frames are drawn.
  size_t items = 0;
  for (const ObjectNode& object : world.objects) {
    if (object.mesh >= 0) items += world.meshes[object.mesh].primitiveCount;
  }
  for (auto* list : {&solid_, &layered_, &backgrounds_}) {
    list->clear();
    list->reserve(2 * items);
  }
  viewLights_.reserve(world.lights.size());
  lightRadii_.reserve(world.lights.size());
  viewCentres_.reserve(world.objects.size());
  shadeRadii_.reserve(world.objects.size());
  worldUploaded_ = true;
  // The pictures' pixels, freed as the GL took them, were allocated by the
  // loader's decoding threads; their heaps keep the freed blocks below
  // anything still in use, which glibc gives back to the system only when
  // asked.
  malloc_trim(0);
}

void Renderer::findShapes(const World& world) {
  spheres_.clear();
  rings_.clear();
  flats_.clear();
  for (const Primitive& primitive : world.primitives) {
    if (primitive.points) {
      flats_.emplace_back();
      spheres_.emplace_back();
      rings_.emplace_back();
      continue;
    }
    flats_.push_back(flatShapeOf(world, primitive));
    spheres_.push_back(sphereShapeOf(world, primitive));
    const bool twoSided = primitive.material >= 0 &&
                          world.materials[primitive.material].doubleSided;
    rings_.push_back(twoSided && !spheres_.back()
                         ? ringShapeOf(world, primitive)
                         : std::nullopt);
  }
  objectShapes_.assign(world.objects.size(), ObjectShape());
  finestTexelAngles_.assign(world.primitives.size(), 0);
  for (size_t i = 0; i < world.objects.size(); ++i) {
    const ObjectNode& node = world.objects[i];
    if (node.background) {
      noteSkyTexels(world, node);
      objectShapes_[i].closedSky =
          node.mesh >= 0 && closesAround(world, world.meshes[node.mesh]);
    }
    if (node.mesh < 0 || node.background || node.billboard) continue;
    const Mesh& mesh = world.meshes[node.mesh];
    for (uint32_t p = mesh.firstPrimitive;
         p < mesh.firstPrimitive + mesh.primitiveCount; ++p) {
      const Material& material = materialOf(world, world.primitives[p]);
      if (rings_[p]) objectShapes_[i].ring = int(p);
      if (!spheres_[p]) continue;
      if (material.alphaMode == AlphaMode::kBlend) {
        objectShapes_[i].shellSphere = true;
      } else {
        objectShapes_[i].solidSphere = true;
      }
    }
  }
}

void Renderer::noteSkyTexels(const World& world, const ObjectNode& sky) {
  if (sky.mesh < 0) return;
  const Mesh& mesh = world.meshes[sky.mesh];
  for (uint32_t p = mesh.firstPrimitive;
       p < mesh.firstPrimitive + mesh.primitiveCount; ++p) {
    const Primitive& primitive = world.primitives[p];
    const Material& material = materialOf(world, primitive);
    if (material.baseColorTexture < 0) continue;
    const Image& image = world.images[size_t(
        world.textures[size_t(material.baseColorTexture)].image)];
    finestTexelAngles_[p] =
        finestTexelAngle(world, primitive, image.width, image.height);
  }
}

void Renderer::applyFiltering(bool enhanced) {
  if (filteringEnhanced_ == int(enhanced)) return;
  filteringEnhanced_ = int(enhanced);
  forgetSky();
  const float anisotropy = std::min(
      maxAnisotropy_, enhanced ? kEnhancedAnisotropy : kBasicAnisotropy);
  for (const GlTexture& picture : pictures_) {
    if (!picture) continue;
    glBindTexture(GL_TEXTURE_2D, picture.get());
    glTexParameteri(
        GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
        enhanced ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    if (maxAnisotropy_ > 1) {
      glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    }
  }
}

bool Renderer::ensureFrameBuffers(int width, int height) {
  if (frame_.width == width && frame_.height == height) return true;
  frame_ = FrameBuffers();
  forgetSky();
  frame_.width = width;
  frame_.height = height;
  // A framebuffer of renderbuffers of these formats, complete or not.
  const auto make = [&](GlFramebuffer& framebuffer, GlRenderbuffer& colour,
                        GlRenderbuffer* depth) {
    GLuint names[2] = {};
    glGenFramebuffers(1, names);
    framebuffer.reset(names[0]);
    glGenRenderbuffers(2, names);
    colour.reset(names[0]);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    glBindRenderbuffer(GL_RENDERBUFFER, colour.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_SRGB8_ALPHA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                              GL_RENDERBUFFER, colour.get());
    if (depth != nullptr) {
      depth->reset(names[1]);
      glBindRenderbuffer(GL_RENDERBUFFER, depth->get());
      glRenderbufferStorage(
          GL_RENDERBUFFER,
          reversedDepth_ ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24, width,
          height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                GL_RENDERBUFFER, depth->get());
    } else {
      glDeleteRenderbuffers(1, &names[1]);
    }
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  const bool drawable =
      make(frame_.drawFramebuffer, frame_.color, &frame_.depth);
  const bool sky = make(frame_.skyFramebuffer, frame_.skyColor, nullptr);
  if (!drawable || !sky) {
    std::fprintf(stderr, "GL engine: a %dx%d frame buffer cannot be made\n",
                 width, height);
    frame_ = FrameBuffers();
    return false;
  }
  return true;
}

void Renderer::release() {
  output_.release();
  dropObjects();
}

void Renderer::abandon() {
  output_.abandon();
  const ForgetGlNames forgetting;
  dropObjects();
}

void Renderer::dropObjects() {
  variants_.clear();
  current_ = nullptr;
  contextReady_ = false;
  vertexArray_.reset();
  emptyArray_.reset();
  vertexBuffer_.reset();
  indexBuffer_.reset();
  white_.reset();
  black_.reset();
  magnifiedSamplers_.clear();
  pictures_.clear();
  textures_.clear();
  worldUploaded_ = false;
  filteringEnhanced_ = -1;
  frame_ = FrameBuffers();
  forgetSky();
}

void Renderer::forgetSky() { skyPicture_.valid = lastSky_.valid = false; }

// Whether every primitive of the object shines by itself.
bool Renderer::unlitObject(const Scene& scene, int object) {
  const World& world = *scene.world;
  const Mesh& mesh = world.meshes[world.objects[object].mesh];
  for (uint32_t p = mesh.firstPrimitive;
       p < mesh.firstPrimitive + mesh.primitiveCount; ++p) {
    if (!materialOf(world, world.primitives[p]).unlit) return false;
  }
  return true;
}

const Material& Renderer::materialOf(const World& world,
                                     const Primitive& primitive) {
  static const Material kDefaultMaterial;
  return primitive.material >= 0 ? world.materials[primitive.material]
                                 : kDefaultMaterial;
}

void Renderer::collect(const Scene& scene, const Sight& sight) {
  for (auto* list : {&solid_, &layered_, &backgrounds_}) {
    list->clear();
  }
  const World& world = *scene.world;
  for (size_t i = 0; i < scene.objects.size(); ++i) {
    const ObjectNode& node = world.objects[i];
    if (!scene.objects[i].enabled || node.mesh < 0) continue;
    const Mesh& mesh = world.meshes[node.mesh];
    const glm::dvec3 centre(sight.view * scene.placements[i][3]);
    const double distance = glm::length(centre);
    const double radius = scene.worldRadius(int(i));
    if (!node.background && !inSight(sight, centre, radius)) continue;
    const int level = node.background
                          ? 0
                          : detailLevel(radius, -centre.z, sight.pixelsPerTan);
    for (uint32_t p = 0; p < mesh.primitiveCount; ++p) {
      const uint32_t primitive = mesh.firstPrimitive + p;
      // Points of light are the stars, behind everything.
      if (world.primitives[primitive].points && !node.background) continue;
      const bool blend =
          materialOf(world, world.primitives[primitive]).alphaMode !=
          AlphaMode::kOpaque;
      const DrawItem item{int(i), primitive, distance, level, RingHalf::kWhole};
      if (node.background) {
        backgrounds_.push_back(item);
      } else if (node.billboard) {
        // By its centre, where it stands: a star's glare lies behind the
        // star's disc, whose edge blends over it.
        layered_.push_back(item);
      } else if (spheres_[primitive]) {
        // By its nearest point: a shell comes after the body inside it.
        layered_.push_back(
            {int(i), primitive, distance - radius, level, RingHalf::kWhole});
      } else if (rings_[primitive]) {
        layered_.push_back(
            {int(i), primitive, distance, level, RingHalf::kFar});
        layered_.push_back(
            {int(i), primitive, distance - radius, level, RingHalf::kNear});
      } else {
        // Cut-outs go with the see-through layers (see the shader).
        (blend ? layered_ : solid_).push_back(item);
      }
    }
  }
  // Near to far, so hidden surfaces fail the depth test before shading.
  std::sort(
      solid_.begin(), solid_.end(),
      [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
  // Far to near, so each layer's edges and see-through parts blend over
  // what lies behind them.
  std::sort(
      layered_.begin(), layered_.end(),
      [](const DrawItem& a, const DrawItem& b) { return a.order > b.order; });
}

// Where each light and object stands this frame, and how big the glowing
// bodies round the lights and the bodies that cast shadows are.
void Renderer::lightFrame(const Scene& scene, const Eye& eye) {
  viewLights_.clear();
  lightRadii_.clear();
  viewCentres_.clear();
  shadeRadii_.clear();
  holdsLight_.assign(scene.objects.size(), false);
  for (size_t i = 0; i < scene.objects.size(); ++i) {
    viewCentres_.push_back(glm::dvec3(eye.view * scene.placements[i][3]));
    const bool casts = scene.objects[i].enabled && objectShapes_[i].solidSphere;
    shadeRadii_.push_back(casts ? scene.worldRadius(int(i)) : 0.0);
  }
  for (const SceneLight& light : scene.lights) {
    const glm::dvec3 at(eye.view * glm::dvec4(light.position, 1.0));
    viewLights_.push_back(glm::vec3(at));
    float radius = 0;
    for (size_t i = 0; i < scene.objects.size(); ++i) {
      const double size = scene.worldRadius(int(i));
      if (scene.objects[i].enabled && objectShapes_[i].solidSphere &&
          unlitObject(scene, int(i)) &&
          glm::length(viewCentres_[i] - at) < size) {
        radius = std::max(radius, float(size));
        holdsLight_[i] = true;
      }
    }
    lightRadii_.push_back(radius);
  }
}

namespace {

// Whether a sphere (`other`, `size`) can shade part of the body at `centre`
// of `radius` from a light of `lightRadius` at `light`: it stands on the
// light's side and near enough the line between them, its penumbra
// widening with the way from it to the body.
bool standsBetween(const glm::dvec3& centre, double radius,
                   const glm::dvec3& other, double size,
                   const glm::dvec3& light, double lightRadius) {
  const glm::dvec3 way = light - centre;
  const double length = glm::length(way);
  const double fromLight = glm::length(light - other);
  if (length == 0 || fromLight < size) return false;
  const double along = glm::dot(other - centre, way) / length;
  if (along < -(radius + size) || along > length) return false;
  const double penumbra =
      lightRadius * std::max(along, 0.0) / std::max(fromLight, 1e-9);
  return glm::length(centre + way / length * along - other) <
         radius + size + penumbra;
}

}  // namespace

// The lights that reach an object (several at one place shine as one), the
// bodies that may stand between it and them, and its planet's ring.
Renderer::Lighting Renderer::lightingOf(const Scene& scene, int object) const {
  Lighting lighting;
  for (size_t l = 0; l < scene.lights.size(); ++l) {
    if (!scene.isLitBy(object, int(l))) continue;
    int same = 0;
    while (same < lighting.lights &&
           glm::length(lighting.positions[same] - viewLights_[l]) >
               1e-6f * glm::length(viewLights_[l])) {
      ++same;
    }
    if (same == kMaxLightsPerObject) continue;
    lighting.lights = std::max(lighting.lights, same + 1);
    lighting.positions[same] = viewLights_[l];
    lighting.colors[same] =
        glm::max(lighting.colors[same], scene.lights[l].color);
    lighting.radii[same] = lightRadii_[l];
  }
  if (lighting.lights == 0) return lighting;
  const glm::dvec3 centre = viewCentres_[object];
  const double radius = scene.worldRadius(object);
  const bool sphere =
      objectShapes_[object].solidSphere || objectShapes_[object].shellSphere;
  for (size_t j = 0; j < shadeRadii_.size(); ++j) {
    const double size = shadeRadii_[j];
    if (int(j) == object || size == 0) continue;
    const glm::dvec3 other = viewCentres_[j];
    if (sphere && glm::length(other - centre) < radius) continue;
    bool between = false;
    for (int l = 0; l < lighting.lights && !between; ++l) {
      between =
          standsBetween(centre, radius, other, size,
                        glm::dvec3(lighting.positions[l]), lighting.radii[l]);
    }
    if (between && lighting.occluders < kMaxOccluders) {
      lighting.umbraLight[lighting.occluders] =
          sphere && size > radius ? kMoonUmbraLight : 0;
      lighting.occluder[lighting.occluders++] =
          glm::vec4(glm::vec3(other), float(size));
    }
  }
  for (size_t k = 0; sphere && k < objectShapes_.size(); ++k) {
    if (objectShapes_[k].ring >= 0 && scene.objects[k].enabled &&
        int(k) != object && glm::length(viewCentres_[k] - centre) < radius) {
      lighting.ring = int(k);
    }
  }
  return lighting;
}

// The program that draws a surface with these features; none, and the
// frame fails, if it cannot be built.
const Renderer::Program* Renderer::use(uint32_t features, const Eye& eye) {
  if (eye.generalPrograms) {
    features |= features & feature::kSphere ? feature::kSwitchableOfSpheres
                                            : feature::kSwitchableOfMeshes;
    features &= ~feature::kCounts;
  }
  const Program& program = build(features);
  if (!program.name) {
    variantFailed_ = true;
    return nullptr;
  }
  if (current_ != &program) {
    glUseProgram(program.name.get());
    current_ = &program;
  }
  return &program;
}

void Renderer::bindMaterial(const Program& program, const Material& material) {
  glUniform4fv(program.at[kBaseColor], 1, glm::value_ptr(material.baseColor));
  glUniform3fv(program.at[kEmissive], 1, glm::value_ptr(material.emissive));
  glActiveTexture(GL_TEXTURE0 + kBaseUnit);
  glBindTexture(GL_TEXTURE_2D, material.baseColorTexture >= 0
                                   ? textures_[material.baseColorTexture]
                                   : white_.get());
  glActiveTexture(GL_TEXTURE0 + kEmissiveUnit);
  glBindTexture(GL_TEXTURE_2D, material.emissiveTexture >= 0
                                   ? textures_[material.emissiveTexture]
                                   : black_.get());
}

void Renderer::setLighting(const Program& program, const Scene& scene,
                           const Lighting& lighting, const Eye& eye) {
  const auto& at = program.at;
  glUniform1i(at[kLightCount], lighting.lights);
  glUniform3fv(at[kLightPosition], kMaxLightsPerObject,
               glm::value_ptr(lighting.positions[0]));
  glUniform3fv(at[kLightColor], kMaxLightsPerObject,
               glm::value_ptr(lighting.colors[0]));
  glUniform1fv(at[kLightRadius], kMaxLightsPerObject, lighting.radii.data());
  glUniform1i(at[kOccluderCount], lighting.occluders);
  glUniform4fv(at[kOccluders], kMaxOccluders,
               glm::value_ptr(lighting.occluder[0]));
  glUniform1fv(at[kUmbraLight], kMaxOccluders, lighting.umbraLight.data());
  glUniform1i(at[kRingShadows], lighting.ring >= 0);
  if (lighting.ring < 0) return;
  const World& world = *scene.world;
  const int primitive = objectShapes_[lighting.ring].ring;
  const RingShape& ring = *rings_[primitive];
  const glm::dmat4 placed = eye.view * scene.placements[lighting.ring];
  const double scale = glm::length(glm::dvec3(placed[0]));
  glUniform3fv(at[kRingCentre], 1,
               glm::value_ptr(glm::vec3(viewCentres_[lighting.ring])));
  glUniform3fv(
      at[kRingNormal], 1,
      glm::value_ptr(glm::vec3(glm::normalize(glm::dvec3(placed[2])))));
  glUniform2f(at[kRingRadii], float(ring.inner * scale),
              float(ring.outer * scale));
  const Material& material = materialOf(world, world.primitives[primitive]);
  glUniform1f(at[kRingOpacity], material.baseColor.a);
  glActiveTexture(GL_TEXTURE0 + kRingUnit);
  glBindTexture(GL_TEXTURE_2D, material.baseColorTexture >= 0
                                   ? textures_[material.baseColorTexture]
                                   : white_.get());
}

void Renderer::drawMesh(const Scene& scene, const DrawItem& item,
                        const glm::dmat4& modelView,
                        const glm::mat4& projection, const Eye& eye) {
  const World& world = *scene.world;
  const Primitive& primitive = world.primitives[item.primitive];
  const Material& material = materialOf(world, primitive);
  const ObjectNode& node = world.objects[item.object];
  const bool lit = !material.unlit && !node.background && !node.billboard &&
                   !primitive.points;
  const Lighting lighting = lit ? lightingOf(scene, item.object) : Lighting();
  const std::optional<RingShape>& ring = rings_[item.primitive];
  const bool analyticRing = ring && !node.background && !node.billboard;
  uint32_t features = litFeatures(material, lighting);
  if (analyticRing) features |= feature::kRing;
  if (material.alphaMode == AlphaMode::kMask) features |= feature::kCutOut;
  if (node.billboard) features |= feature::kGlare;
  if (node.background && foldedGlare_ >= 0 && !primitive.points) {
    features |= feature::kSkyGlare;
  }
  if (primitive.points) features |= feature::kPoints;
  const Program* program = use(features, eye);
  if (program == nullptr) return;
  const auto& at = program->at;
  glUniformMatrix4fv(at[kProjection], 1, GL_FALSE, glm::value_ptr(projection));
  const glm::mat4 placed(modelView);
  glUniformMatrix4fv(at[kModelView], 1, GL_FALSE, glm::value_ptr(placed));
  const glm::mat3 normals(glm::inverseTranspose(glm::dmat3(modelView)));
  glUniformMatrix3fv(at[kNormalMatrix], 1, GL_FALSE, glm::value_ptr(normals));
  bindMaterial(*program, material);
  setLighting(*program, scene, lighting, eye);
  glUniform1i(at[kDoubleSided], material.doubleSided);
  glUniform1f(at[kAlphaCutoff], material.alphaMode == AlphaMode::kMask
                                    ? material.alphaCutoff
                                    : -1.0f);
  glm::vec4 shape(0.0f);
  glm::vec4 split(0.0f);
  if (analyticRing) {
    shape = {ring->inner, ring->outer, float(ring->sides),
             float(eye.pixelsPerTan)};
    const glm::dvec3 centre(modelView[3]);
    const glm::dvec3 away = glm::normalize(centre);
    split = glm::vec4(glm::vec3(away), float(-glm::dot(centre, away)));
  }
  glUniform4fv(at[kRingShape], 1, glm::value_ptr(shape));
  glUniform4fv(at[kSplitPlane], 1, glm::value_ptr(split));
  glUniform1i(at[kKeepHalf], int(item.half));
  if (features & feature::kSkyGlare) setSkyGlare(*program, scene);
  if (material.doubleSided || node.background || node.billboard) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  const IndexRange& range = primitive.levels[item.level];
  glDrawElementsBaseVertex(
      primitive.points ? GL_POINTS : GL_TRIANGLES, GLsizei(range.count),
      GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(size_t(range.first) * sizeof(uint32_t)),
      primitive.baseVertex);
}

void Renderer::drawSphere(const Scene& scene, const DrawItem& item,
                          const SphereShape& shape, const Eye& eye) {
  const World& world = *scene.world;
  const Material& material =
      materialOf(world, world.primitives[item.primitive]);
  const Lighting lighting =
      material.unlit ? Lighting() : lightingOf(scene, item.object);
  const float halo = haloOf(scene, item.object, eye);
  const bool star = holdsLight_[item.object];
  const SphereDraw draw{
      scene, item,     shape,
      eye,   material, lighting,
      halo,  star,     eye.view * scene.placements[item.object]};
  const uint32_t features = feature::kSphere | litFeatures(material, lighting) |
                            (star ? feature::kStar : 0u) |
                            (halo > 0 ? feature::kAir : 0u);
  // A software rasteriser reads a map for every pixel its program could
  // use it in, so the night side's lights are read only where it shows.
  if (!(features & feature::kNightLights) || eye.generalPrograms) {
    shadeSphere(draw, features);
    return;
  }
  shadeByNight(draw, features);
}

// Draws a sphere with night lights (`features`) where its night side shows,
// and without them elsewhere.
void Renderer::shadeByNight(const SphereDraw& draw, uint32_t features) {
  // Night lights show only where no light reaches: the first light's night
  // side holds them.
  const PixelBox night = facingAwayPart(
      glm::dvec3(draw.modelView[3]),
      draw.shape.radius * scaleOf(draw.modelView),
      glm::dvec3(draw.lighting.positions[0]), kNightFacing,
      glm::dmat4(draw.eye.projection), frame_.width, frame_.height);
  const uint32_t day = features & ~feature::kNightLights;
  if (night.empty()) {
    shadeSphere(draw, day);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  scissor(night);
  shadeSphere(draw, features);
  for (const PixelBox& part : around(night, frame_.width, frame_.height)) {
    if (part.empty()) continue;
    scissor(part);
    shadeSphere(draw, day);
  }
  glDisable(GL_SCISSOR_TEST);
}

// Draws a sphere's octagon with the program of these features.
void Renderer::shadeSphere(const SphereDraw& draw, uint32_t features) {
  const Program* program = use(features, draw.eye);
  if (program == nullptr) return;
  const auto& at = program->at;
  const glm::dmat4& modelView = draw.modelView;
  const glm::dmat3 turn(modelView);
  const glm::dmat3 ownFrame(turn[0] / glm::length(turn[0]),
                            turn[1] / glm::length(turn[1]),
                            turn[2] / glm::length(turn[2]));
  glUniformMatrix4fv(at[kProjection], 1, GL_FALSE,
                     glm::value_ptr(draw.eye.projection));
  glUniform4f(at[kSphere], float(modelView[3].x), float(modelView[3].y),
              float(modelView[3].z),
              float(draw.shape.radius * scaleOf(modelView)));
  glUniform1f(at[kReach], draw.halo > 0 ? 1 + kAirHeight : 1.0f);
  glUniform1f(at[kPixelsPerTan], float(draw.eye.pixelsPerTan));
  // The perspective's clip w is -z, so a point's depth is -P22 - P32 / z:
  // in 0 to 1 with the reversed depth's clip control, else in -1 to 1 and
  // halved into the window's range.
  const glm::mat4& projection = draw.eye.projection;
  const float scale = reversedDepth_ ? 1.0f : 0.5f;
  glUniform2f(at[kDepthAlongZ], 1 - scale - scale * projection[2][2],
              -scale * projection[3][2]);
  // The map's axes, given in the sphere's own frame, turned into the view's.
  const SphereShape& shape = draw.shape;
  for (const auto& [uniform, axis] :
       {std::pair{kMapNorth, shape.north}, std::pair{kMapZero, shape.zero},
        std::pair{kMapEast, shape.east}}) {
    const glm::vec3 turned(ownFrame * glm::dvec3(axis));
    glUniform3fv(at[uniform], 1, glm::value_ptr(turned));
  }
  glUniform1f(at[kMapStartU], shape.startU);
  bindMaterial(*program, draw.material);
  setLighting(*program, draw.scene, draw.lighting, draw.eye);
  glUniform1i(at[kSelfLit], draw.star);
  glUniform1i(at[kOpaque], draw.material.alphaMode == AlphaMode::kOpaque);
  const glm::vec3 air = draw.scene.world->objects[draw.item.object].atmosphere;
  glUniform4f(at[kAtmosphere], air.r, air.g, air.b, draw.halo);
  glUniform1f(at[kHaloHeight], kAirHeight);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyArray_.get());
  glDrawArrays(GL_TRIANGLE_FAN, 0, 8);
  glBindVertexArray(vertexArray_.get());
}

// The strength of a planet's halo of air: the program's intensity of 0.01
// is full strength. It shows with the planet's see-through shell (its air
// and clouds), so switching the shell off takes the halo with it.
float Renderer::haloOf(const Scene& scene, int object, const Eye& eye) const {
  const ObjectNode& node = scene.world->objects[object];
  if (!node.hasAtmosphere) return 0;
  const double radius = scene.worldRadius(object);
  for (size_t k = 0; k < objectShapes_.size(); ++k) {
    const double size = scene.worldRadius(int(k));
    if (objectShapes_[k].shellSphere && size > radius &&
        size < radius * (1 + 2 * kAirHeight) &&
        glm::length(viewCentres_[k] - viewCentres_[object]) < radius * 0.01 &&
        !scene.objects[k].enabled) {
      return 0;
    }
  }
  return float(std::clamp(eye.atmosphereIntensity * 100, 0.0, 4.0)) * 0.5f;
}

bool Renderer::draw(const Scene& scene, int camera,
                    const FrameSettings& settings, Surface& surface) {
  glFailed();  // an error the window's own drawing left is not ours
  if (!ensureContextObjects()) return false;
  variantFailed_ = false;
  if (!worldUploaded_) uploadWorld(*scene.world);
  applyFiltering(settings.enhanced);
  const double surfacePixels = double(surface.width()) * surface.height();
  const double scale =
      settings.pixelBudget > 0 && settings.pixelBudget < surfacePixels
          ? std::sqrt(double(settings.pixelBudget) / surfacePixels)
          : 1.0;
  if (!ensureFrameBuffers(frameSide(surface.width(), scale),
                          frameSide(surface.height(), scale))) {
    return false;
  }
  const Eye eye = look(scene, scene.cameras[camera], settings);
  foldedGlare_ = foldableGlare(scene, eye);
  // A copy of the stars' picture, or a sky closed around the eye, will
  // cover every pixel (but those a sphere covers whole: see hiddenSky).
  beginFrame(!skyPictureServes(scene, eye) && !skyCoversFrame());
  drawLayers(scene, eye);
  present(surface);
  restoreState(surface);
  return !glFailed() && !variantFailed_;
}

Renderer::Eye Renderer::look(const Scene& scene, const SceneCamera& camera,
                             const FrameSettings& settings) {
  Eye eye;
  eye.view = viewOf(camera);
  eye.aspect = double(frame_.width) / frame_.height;
  eye.fovY = verticalFieldOfView(camera.fieldOfViewDegrees, eye.aspect);
  eye.enhanced = settings.enhanced;
  eye.atmosphereIntensity = settings.atmosphereIntensity;
  eye.generalPrograms = settings.generalPrograms;
  const double tanHalfHeight = std::tan(eye.fovY / 2);
  eye.pixelsPerTan = frame_.height / 2.0 / tanHalfHeight;
  collect(scene, Sight{eye.view, tanHalfHeight * eye.aspect, tanHalfHeight,
                       eye.pixelsPerTan});
  lightFrame(scene, eye);
  // The near plane sits just short of the nearest body drawn.
  double nearest = kMaxNear * 2;
  double farthest = 1;
  for (const auto* list : {&solid_, &layered_}) {
    for (const DrawItem& item : *list) {
      const double distance = glm::length(viewCentres_[item.object]);
      const double radius = scene.worldRadius(item.object) * (1 + kAirHeight);
      nearest = std::min(nearest, distance - radius);
      farthest = std::max(farthest, distance + radius);
    }
  }
  const double near = std::clamp(nearest * 0.5, kMinNear, kMaxNear);
  eye.projection = reversedDepth_
                       ? reversedProjection(eye.fovY, eye.aspect, near)
                       : glm::mat4(glm::perspective(
                             eye.fovY, eye.aspect,
                             std::max(near, farthest * 1e-6), farthest * 1.01));
  return eye;
}

void Renderer::beginFrame(bool clearColour) {
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.drawFramebuffer.get());
  glViewport(0, 0, frame_.width, frame_.height);
  if (reversedDepth_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(reversedDepth_ ? 0.0 : 1.0);
  if (clearColour) glClear(GL_COLOR_BUFFER_BIT);
  current_ = nullptr;
  glBindVertexArray(vertexArray_.get());
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(reversedDepth_ ? GL_GREATER : GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_FRAMEBUFFER_SRGB);
}

// The stars; opaque meshes near to far; spheres, rings, see-through layers
// and glows far to near, each blending its edges over what lies behind.
// Colours leave the shaders multiplied by their coverage.
void Renderer::drawLayers(const Scene& scene, const Eye& eye) {
  drawSky(scene, eye);
  // The sky tests no depth. Cleared before it, the depth buffer was a pass
  // of its own on a software rasteriser whenever the sky's picture was
  // copied or made: the copy makes the driver finish what the frame holds.
  glClear(GL_DEPTH_BUFFER_BIT);
  for (const DrawItem& item : solid_) {
    drawMesh(scene, item, eye.view * scene.placements[item.object],
             eye.projection, eye);
  }
  glEnable(GL_BLEND);
  const World& world = *scene.world;
  for (size_t i = 0; i < layered_.size(); ++i) {
    const DrawItem& item = layered_[i];
    if (world.objects[item.object].billboard) {
      if (int(i) != foldedGlare_) drawGlow(scene, item, eye);
      continue;
    }
    // The frame stays opaque (a window may show its alpha): its alpha
    // blends as its colour does, so a pixel a sphere covers whole gets
    // alpha 1 whatever lay there before (see hiddenSky).
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    const Material& material =
        materialOf(world, world.primitives[item.primitive]);
    glDepthMask(material.alphaMode == AlphaMode::kOpaque);
    if (const auto& sphere = spheres_[item.primitive]) {
      drawSphere(scene, item, *sphere, eye);
    } else {
      drawMesh(scene, item, eye.view * scene.placements[item.object],
               eye.projection, eye);
    }
  }
  glDepthMask(GL_FALSE);
}

// A glow faces the camera and adds its light to what lies behind it.
void Renderer::drawGlow(const Scene& scene, const DrawItem& item,
                        const Eye& eye) {
  glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  const glm::dmat4& placement = scene.placements[item.object];
  const glm::dvec3 centre(eye.view * placement[3]);
  const glm::dmat4 facing =
      glm::scale(glm::translate(glm::dmat4(1.0), centre),
                 glm::dvec3(glm::length(glm::dvec3(placement[0])),
                            glm::length(glm::dvec3(placement[1])),
                            glm::length(glm::dvec3(placement[2]))));
  drawMesh(scene, item, facing, eye.projection, eye);
}

namespace {

// Whether two spheres in view space overlap as the eye sees them.
bool overlapSeen(const glm::dvec3& a, double aRadius, const glm::dvec3& b,
                 double bRadius) {
  const double aDistance = glm::length(a), bDistance = glm::length(b);
  if (aDistance <= aRadius || bDistance <= bRadius) return true;
  const double apart = std::acos(
      std::clamp(glm::dot(a, b) / (aDistance * bDistance), -1.0, 1.0));
  return apart <
         std::asin(aRadius / aDistance) + std::asin(bRadius / bDistance);
}

}  // namespace

// How much of the frame a flat billboard covers.
double Renderer::frameShare(const Scene& scene, const DrawItem& item,
                            const Eye& eye) const {
  const glm::dvec3& centre = viewCentres_[item.object];
  if (centre.z >= 0) return 0;
  const FlatShape& flat = *flats_[item.primitive];
  const glm::dmat4& placement = scene.placements[item.object];
  const glm::dvec2 scale(glm::length(glm::dvec3(placement[0])),
                         glm::length(glm::dvec3(placement[1])));
  const double toPixels = eye.pixelsPerTan / -centre.z;
  const glm::dvec2 half(frame_.width / 2.0, frame_.height / 2.0);
  const glm::dvec2 low = glm::max(
      (glm::dvec2(centre) + scale * glm::dvec2(flat.low)) * toPixels, -half);
  const glm::dvec2 high = glm::min(
      (glm::dvec2(centre) + scale * glm::dvec2(flat.high)) * toPixels, half);
  const glm::dvec2 seen = glm::max(high - low, glm::dvec2(0.0));
  return seen.x * seen.y / (4 * half.x * half.y);
}

// The farthest glare adds the same light to the stars whether it is drawn
// over them or with them, as long as nothing drawn between them shows where
// it does. Drawn with the stars it costs a software rasteriser a texture
// read on every pixel of the sky instead of a blended pass over the glare
// (and nothing while the stars' picture is kept), so only a glare over
// most of the frame is. Its index in the layers, or -1.
int Renderer::foldableGlare(const Scene& scene, const Eye& eye) const {
  constexpr double kWorthShare = 0.6;
  if (backgrounds_.empty() || eye.generalPrograms) return -1;
  const World& world = *scene.world;
  for (size_t i = 0; i < layered_.size(); ++i) {
    const DrawItem& glare = layered_[i];
    if (!world.objects[glare.object].billboard) continue;
    if (!flats_[glare.primitive] ||
        materialOf(world, world.primitives[glare.primitive]).alphaMode ==
            AlphaMode::kMask ||
        frameShare(scene, glare, eye) < kWorthShare) {
      return -1;
    }
    const glm::dvec3& centre = viewCentres_[glare.object];
    const double reach = scene.worldRadius(glare.object);
    const auto inTheWay = [&](const DrawItem& item) {
      return overlapSeen(centre, reach, viewCentres_[item.object],
                         scene.worldRadius(item.object) * (1 + kAirHeight));
    };
    const auto farther = [&](const DrawItem& item) {
      return item.order > glare.order && inTheWay(item);
    };
    if (std::any_of(layered_.begin(), layered_.begin() + i, inTheWay) ||
        std::any_of(solid_.begin(), solid_.end(), farther)) {
      return -1;
    }
    return int(i);
  }
  return -1;
}

void Renderer::setSkyGlare(const Program& program, const Scene& scene) {
  const DrawItem& glare = layered_[foldedGlare_];
  const FlatShape& flat = *flats_[glare.primitive];
  const glm::dmat4& placement = scene.placements[glare.object];
  const auto& at = program.at;
  glUniform3fv(at[kGlareCentre], 1,
               glm::value_ptr(glm::vec3(viewCentres_[glare.object])));
  glUniform2f(at[kGlareScale], float(glm::length(glm::dvec3(placement[0]))),
              float(glm::length(glm::dvec3(placement[1]))));
  glUniform3fv(at[kGlareU], 1, glm::value_ptr(flat.u));
  glUniform3fv(at[kGlareV], 1, glm::value_ptr(flat.v));
  glUniform4f(at[kGlareBounds], flat.low.x, flat.low.y, flat.high.x,
              flat.high.y);
  const World& world = *scene.world;
  const Material& material =
      materialOf(world, world.primitives[glare.primitive]);
  glUniform4fv(at[kGlareColor], 1, glm::value_ptr(material.baseColor));
  glActiveTexture(GL_TEXTURE0 + kGlareUnit);
  glBindTexture(GL_TEXTURE_2D, material.baseColorTexture >= 0
                                   ? textures_[material.baseColorTexture]
                                   : white_.get());
}

// The stars lie behind everything: they are drawn first, with no depth
// test, and the rest blends its edges over them. On a software rasteriser
// they are much of a frame's cost: while the camera holds still they are
// copied from a picture, made once the camera has stopped turning (by a
// tenth of a pixel) and kept until it turns again or the stars change;
// while it turns, the glow is left out where a body will hide it.
void Renderer::drawSky(const Scene& scene, const Eye& eye) {
  glDisable(GL_DEPTH_TEST);
  if (!copySkyPicture(scene, eye)) {
    drawBackground(scene, eye, hiddenSky(scene, eye));
  }
  remember(lastSky_, scene, eye);
  glEnable(GL_DEPTH_TEST);
}

// False: the camera is still turning, and a picture would be out of date by
// the next frame.
bool Renderer::skyPictureServes(const Scene& scene, const Eye& eye) const {
  return !backgrounds_.empty() && (skyShowsAs(skyPicture_, scene, eye) ||
                                   skyShowsAs(lastSky_, scene, eye));
}

bool Renderer::copySkyPicture(const Scene& scene, const Eye& eye) {
  if (!skyPictureServes(scene, eye)) return false;
  if (!skyShowsAs(skyPicture_, scene, eye)) {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.skyFramebuffer.get());
    glClear(GL_COLOR_BUFFER_BIT);
    drawBackground(scene, eye);
    remember(skyPicture_, scene, eye);
  }
  // A copy of the stored sRGB values, neither decoded nor encoded.
  glDisable(GL_FRAMEBUFFER_SRGB);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.skyFramebuffer.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.drawFramebuffer.get());
  // On a software rasteriser a blit is a draw; an image copy is a memcpy.
  if (copiesImages_) {
    glCopyImageSubData(frame_.skyColor.get(), GL_RENDERBUFFER, 0, 0, 0, 0,
                       frame_.color.get(), GL_RENDERBUFFER, 0, 0, 0, 0,
                       frame_.width, frame_.height, 1);
  } else {
    glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, frame_.width,
                      frame_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.drawFramebuffer.get());
  glEnable(GL_FRAMEBUFFER_SRGB);
  return true;
}

// The star sphere stays centred on the camera: only the camera's turn and
// its own apply to it.
glm::dmat4 Renderer::skyTurn(const Scene& scene, const DrawItem& item,
                             const glm::dmat4& view) {
  glm::dmat4 turn = view;
  turn[3] = glm::dvec4(0, 0, 0, 1);
  glm::dmat4 around = scene.placements[item.object];
  around[3] = glm::dvec4(0, 0, 0, 1);
  return turn * around;
}

// The widest box of the frame that an opaque sphere covers whole, where
// it is worth drawing the glow in four parts around it; else empty. The
// sphere's colour and alpha replace what lies behind it there, so the box
// is not even cleared.
PixelBox Renderer::hiddenSky(const Scene& scene, const Eye& eye) const {
  constexpr double kWorthShare = 0.02;
  // Beyond the pixels its edge blends (under one) and their rounding.
  constexpr double kEdgePixels = 2;
  const World& world = *scene.world;
  PixelBox widest;
  for (const DrawItem& item : layered_) {
    const std::optional<SphereShape>& sphere = spheres_[item.primitive];
    if (!sphere ||
        materialOf(world, world.primitives[item.primitive]).alphaMode !=
            AlphaMode::kOpaque) {
      continue;
    }
    const glm::dmat4 modelView = eye.view * scene.placements[item.object];
    const PixelBox box = coveredBox(
        glm::dvec3(modelView[3]), sphere->radius * scaleOf(modelView),
        glm::dmat4(eye.projection), frame_.width, frame_.height, kEdgePixels);
    if (box.pixels() > widest.pixels()) widest = box;
  }
  const double frame = double(frame_.width) * frame_.height;
  return widest.pixels() >= kWorthShare * frame ? widest : PixelBox();
}

bool Renderer::skyCoversFrame() const {
  return std::any_of(backgrounds_.begin(), backgrounds_.end(),
                     [&](const DrawItem& item) {
                       return objectShapes_[item.object].closedSky;
                     });
}

// The stars, their glow left out of `hidden`.
void Renderer::drawBackground(const Scene& scene, const Eye& eye,
                              const PixelBox& hidden) {
  const World& world = *scene.world;
  const auto projectionOf = [&](const DrawItem& item) {
    const double radius = std::max(scene.worldRadius(item.object), 1e-3);
    return reversedDepth_ ? glm::perspectiveZO(eye.fovY, eye.aspect,
                                               radius * 1e-3, radius * 10)
                          : glm::perspectiveNO(eye.fovY, eye.aspect,
                                               radius * 1e-3, radius * 10);
  };
  const auto drawPart = [&](const DrawItem& item) {
    drawMesh(scene, item, skyTurn(scene, item, eye.view), projectionOf(item),
             eye);
  };
  const auto drawGlow = [&](const PixelBox& part) {
    for (const DrawItem& item : backgrounds_) {
      if (world.primitives[item.primitive].points ||
          !mayShowIn(world, item.primitive,
                     projectionOf(item) * skyTurn(scene, item, eye.view),
                     part)) {
        continue;
      }
      const uint32_t sampler = magnifiedSampler(world, item.primitive, eye);
      if (sampler != 0) glBindSampler(kBaseUnit, sampler);
      drawPart(item);
      if (sampler != 0) glBindSampler(kBaseUnit, 0);
    }
  };
  if (hidden.empty()) {
    drawGlow(PixelBox{0, 0, frame_.width, frame_.height});
  } else {
    glEnable(GL_SCISSOR_TEST);
    for (const PixelBox& part : around(hidden, frame_.width, frame_.height)) {
      if (part.empty()) continue;
      scissor(part);
      drawGlow(part);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  // The stars' light is added to the glow behind them.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
  glPointSize(kPointSide);
  for (const DrawItem& item : backgrounds_) {
    if (world.primitives[item.primitive].points) drawPart(item);
  }
  glDisable(GL_BLEND);
}

// Whether a part of the sky, seen through `clip` (its projection and
// turn), can show in `part` of the frame: not when all its corners lie
// beyond one side of the part's frustum, or behind the eye. A software
// rasteriser spends some 20 us on a draw however few pixels it shades, and
// of the sky's faces, each drawn once in every part of the frame it is
// drawn in, only a few show in each.
bool Renderer::mayShowIn(const World& world, uint32_t primitive,
                         const glm::dmat4& clip, const PixelBox& part) const {
  // A face of more corners than this is not worth the test.
  constexpr uint32_t kMostCorners = 64;
  const Primitive& face = world.primitives[primitive];
  const IndexRange& range = face.levels[0];
  if (range.count > kMostCorners) return true;
  std::array<glm::dvec4, kMostCorners> corners;
  for (uint32_t i = 0; i < range.count; ++i) {
    const Vertex& corner = world.vertices[size_t(
        face.baseVertex + int64_t(world.indices[range.first + i]))];
    corners[i] = clip * glm::dvec4(glm::dvec3(corner.position), 1.0);
  }
  return engine::gl::mayShowIn(
      std::span<const glm::dvec4>(corners.data(), range.count), part,
      frame_.width, frame_.height);
}

// A sky's map that no pixel shows smaller than the filter would read it
// from its finest level anyway is read from that level alone, with the same
// filter: the picture is the same, and a software rasteriser spares the
// choice of a level for every pixel, a fifth of the sky's cost, the most of
// any pass while the camera turns. The sampler to read the primitive's map
// with, or 0.
uint32_t Renderer::magnifiedSampler(const World& world, uint32_t primitive,
                                    const Eye& eye) {
  // The nearest level is the finest while a texel spans at least 1/sqrt(2)
  // of a pixel; between two levels, only while it spans a pixel.
  const double finestRead = eye.enhanced ? 1.0 : std::sqrt(0.5);
  // A pixel spans at most this angle, at the centre of the view.
  if (finestTexelAngles_[primitive] * eye.pixelsPerTan < finestRead) return 0;
  const Material& material = materialOf(world, world.primitives[primitive]);
  const Texture& texture = world.textures[size_t(material.baseColorTexture)];
  for (const MagnifiedSampler& known : magnifiedSamplers_) {
    if (known.wrapS == texture.wrapS && known.wrapT == texture.wrapT) {
      return known.sampler.get();
    }
  }
  GLuint name = 0;
  glGenSamplers(1, &name);
  glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(name, GL_TEXTURE_WRAP_S, texture.wrapS);
  glSamplerParameteri(name, GL_TEXTURE_WRAP_T, texture.wrapT);
  magnifiedSamplers_.push_back({texture.wrapS, texture.wrapT, GlSampler(name)});
  return name;
}

void Renderer::noteGlare(SkyView& seen, const Scene& scene) const {
  seen.glare = -1;
  if (foldedGlare_ < 0) return;
  const DrawItem& glare = layered_[foldedGlare_];
  const glm::dmat4& placement = scene.placements[glare.object];
  seen.glare = int(glare.primitive);
  seen.glareCentre = viewCentres_[glare.object];
  seen.glareScale = {glm::length(glm::dvec3(placement[0])),
                     glm::length(glm::dvec3(placement[1])),
                     glm::length(glm::dvec3(placement[2]))};
}

bool Renderer::skyShowsAs(const SkyView& seen, const Scene& scene,
                          const Eye& eye) const {
  if (!seen.valid || seen.parts.size() != backgrounds_.size() ||
      seen.fovY != eye.fovY) {
    return false;
  }
  SkyView now;
  noteGlare(now, scene);
  if (now.glare != seen.glare ||
      (now.glare >= 0 && (now.glareCentre != seen.glareCentre ||
                          now.glareScale != seen.glareScale))) {
    return false;
  }
  for (size_t i = 0; i < seen.parts.size(); ++i) {
    const DrawItem& item = backgrounds_[i];
    if (seen.parts[i].primitive != item.primitive ||
        seen.parts[i].placement != scene.placements[item.object]) {
      return false;
    }
  }
  // A turn by a small angle moves the stars by about angle x pixelsPerTan.
  const double tolerance = kSkyDriftPixels / eye.pixelsPerTan;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      if (std::abs(eye.view[column][row] - seen.turn[column][row]) >
          tolerance) {
        return false;
      }
    }
  }
  return true;
}

void Renderer::remember(SkyView& seen, const Scene& scene,
                        const Eye& eye) const {
  seen.parts.clear();
  for (const DrawItem& item : backgrounds_) {
    seen.parts.push_back({item.primitive, scene.placements[item.object]});
  }
  seen.turn = glm::dmat3(eye.view);
  seen.fovY = eye.fovY;
  noteGlare(seen, scene);
  seen.valid = true;
}

// The frame leaves as its sRGB values are stored.
void Renderer::present(Surface& surface) {
  glDisable(GL_FRAMEBUFFER_SRGB);
  output_.present(frame_.drawFramebuffer.get(), frame_.width, frame_.height,
                  surface);
}

// The context belongs to the window: it gets back the state it expects.
void Renderer::restoreState(const Surface& surface) {
  glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer());
  glViewport(0, 0, surface.width(), surface.height());
  if (reversedDepth_) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glClearDepth(1.0);
  glBlendFunc(GL_ONE, GL_ZERO);
  glBindVertexArray(0);
  glUseProgram(0);
  for (const int unit : {kGlareUnit, kRingUnit, kEmissiveUnit, kBaseUnit}) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

}  // namespace engine::gl
