#include "engine/gl/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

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

constexpr int kEnhancedSamples = 4;
// Glm's float maths would lose a moon's surface at six million units out;
// the view is therefore made in double and only the camera-relative result
// goes to the GPU.
constexpr double kMinNear = 0.01;
constexpr double kMaxNear = 1e5;
// A body smaller than this on the screen would not colour a pixel.
constexpr double kSmallestPixels = 0.3;
// The cached sky is drawn afresh once it would be this far off.
constexpr double kSkyDriftPixels = 0.1;

GLuint solidTexture(uint8_t value) {
  const uint8_t pixel[4] = {value, value, value, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return texture;
}

// Its mipmaps are made once the enhanced path needs them (applyFiltering).
GLuint uploadTexture(const Image& image, const Texture& texture) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // glTF's first row is the top of the picture, as is texture coordinate 0.
  // Without pixels (no memory left to decode them) it stays black.
  if (const Pixels pixels = takePixels(image)) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, texture.wrapS);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, texture.wrapT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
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

// The field of view spans the frame's wider side.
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

}  // namespace

bool Renderer::ensurePrograms() {
  if (programs_[0].name != 0) return true;
  if (programFailed_) return false;
  programFailed_ = true;
  const GLuint vertex = compile(GL_VERTEX_SHADER, {kVertexShader});
  if (vertex == 0) return false;
  for (int variant = 0; variant < kShaderVariants; ++variant) {
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER,
                {kFragmentVersion, kVariantDefines[variant], kFragmentShader});
    const GLuint program = fragment != 0 ? link(vertex, fragment) : 0;
    if (fragment != 0) glDeleteShader(fragment);
    if (program == 0) break;
    const auto at = [&](const char* name) {
      return glGetUniformLocation(program, name);
    };
    programs_[variant] = {
        program,
        {at("modelView"), at("projection"), at("normalMatrix"), at("baseColor"),
         at("baseTexture"), at("emissive"), at("emissiveTexture"),
         at("lightCount"), at("lightPosition"), at("lightColor"),
         at("doubleSided"), at("alphaCutoff"), at("atmosphere"),
         at("softTerminator")}};
    glUseProgram(program);
    glUniform1i(programs_[variant].uniforms.baseTexture, 0);
    glUniform1i(programs_[variant].uniforms.emissiveTexture, 1);
  }
  glDeleteShader(vertex);
  if (programs_[kShaderVariants - 1].name == 0) {
    for (Program& program : programs_) {
      if (program.name != 0) glDeleteProgram(program.name);
      program = Program();
    }
    return false;
  }
  programFailed_ = false;
  reversedDepth_ =
      epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
  white_ = solidTexture(255);
  black_ = solidTexture(0);
  return true;
}

void Renderer::uploadWorld(const World& world) {
  forgetSky();
  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER,
               GLsizeiptr(world.vertices.size() * sizeof(Vertex)),
               world.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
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
  pictures_.assign(world.images.size(), 0);
  textures_.clear();
  for (const Texture& texture : world.textures) {
    GLuint& picture = pictures_[size_t(texture.image)];
    if (picture == 0) {
      picture = uploadTexture(world.images[texture.image], texture);
    }
    textures_.push_back(picture);
  }
  filteringEnhanced_ = -1;
  mipmapped_ = false;

  // The draw lists hold at most one entry per primitive drawn; sized here,
  // they never grow while frames are drawn.
  size_t items = 0;
  for (const ObjectNode& object : world.objects) {
    if (object.mesh >= 0) items += world.meshes[object.mesh].primitiveCount;
  }
  for (auto* list : {&opaque_, &blended_, &glows_, &backgrounds_}) {
    list->clear();
    list->reserve(items);
  }
  viewLights_.reserve(world.lights.size());
  lightPositions_.assign(kMaxLightsPerObject, glm::vec3(0.0f));
  lightColors_.assign(kMaxLightsPerObject, glm::vec3(0.0f));
  worldUploaded_ = true;
}

void Renderer::releaseWorld() {
  if (vertexArray_ != 0) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_ != 0) glDeleteBuffers(1, &vertexBuffer_);
  if (indexBuffer_ != 0) glDeleteBuffers(1, &indexBuffer_);
  for (GLuint picture : pictures_) {
    if (picture != 0) glDeleteTextures(1, &picture);
  }
  vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
  pictures_.clear();
  textures_.clear();
  worldUploaded_ = false;
}

void Renderer::applyFiltering(bool enhanced) {
  if (filteringEnhanced_ == int(enhanced)) return;
  filteringEnhanced_ = int(enhanced);
  forgetSky();
  // Mipmaps take a third more memory: the basic path goes without.
  const bool makeMipmaps = enhanced && !mipmapped_;
  mipmapped_ = mipmapped_ || enhanced;
  for (GLuint picture : pictures_) {
    if (picture == 0) continue;
    glBindTexture(GL_TEXTURE_2D, picture);
    if (makeMipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    enhanced ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  }
}

bool Renderer::ensureFrameBuffers(int width, int height, int samples) {
  if (frame_.width == width && frame_.height == height &&
      frame_.samples == samples) {
    return true;
  }
  releaseFrameBuffers();
  frame_.width = width;
  frame_.height = height;
  frame_.samples = samples;
  const auto storage = [&](GLuint buffer, GLenum format) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width,
                                     height);
  };
  glGenFramebuffers(1, &frame_.drawFramebuffer);
  glGenRenderbuffers(1, &frame_.color);
  glGenRenderbuffers(1, &frame_.depth);
  storage(frame_.color, GL_RGBA8);
  storage(frame_.depth,
          reversedDepth_ ? GL_DEPTH_COMPONENT32F : GL_DEPTH_COMPONENT24);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.drawFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                            GL_RENDERBUFFER, frame_.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                            GL_RENDERBUFFER, frame_.depth);
  bool complete =
      glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A single-sampled colour buffer of the frame's size.
  const auto colourOnly = [&](GLuint& framebuffer, GLuint& colour) {
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                              GL_RENDERBUFFER, colour);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  if (samples > 0) {
    complete =
        colourOnly(frame_.resolveFramebuffer, frame_.resolveColor) && complete;
  } else {
    complete = colourOnly(frame_.skyFramebuffer, frame_.skyColor) && complete;
  }
  if (!complete) {
    std::fprintf(stderr, "GL engine: a %dx%d frame buffer cannot be made\n",
                 width, height);
    releaseFrameBuffers();
  }
  return complete;
}

void Renderer::releaseFrameBuffers() {
  for (GLuint* framebuffer :
       {&frame_.drawFramebuffer, &frame_.resolveFramebuffer,
        &frame_.skyFramebuffer}) {
    if (*framebuffer != 0) glDeleteFramebuffers(1, framebuffer);
  }
  for (GLuint* buffer :
       {&frame_.color, &frame_.depth, &frame_.resolveColor, &frame_.skyColor}) {
    if (*buffer != 0) glDeleteRenderbuffers(1, buffer);
  }
  frame_ = FrameBuffers();
  forgetSky();
}

void Renderer::release() {
  releaseWorld();
  releaseFrameBuffers();
  output_.release();
  for (const Program& program : programs_) {
    if (program.name != 0) glDeleteProgram(program.name);
  }
  for (GLuint* texture : {&white_, &black_}) {
    if (*texture != 0) glDeleteTextures(1, texture);
  }
  abandon();
}

void Renderer::abandon() {
  for (Program& program : programs_) program = Program();
  current_ = nullptr;
  programFailed_ = false;
  vertexArray_ = vertexBuffer_ = indexBuffer_ = 0;
  white_ = black_ = 0;
  pictures_.clear();
  textures_.clear();
  worldUploaded_ = false;
  filteringEnhanced_ = -1;
  frame_ = FrameBuffers();
  output_.abandon();
  forgetSky();
}

void Renderer::forgetSky() { skyPicture_.valid = lastSky_.valid = false; }

void Renderer::collect(const Scene& scene, const Sight& sight) {
  for (auto* list : {&opaque_, &blended_, &glows_, &backgrounds_}) {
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
      const int material = world.primitives[primitive].material;
      // Cut-outs go with the see-through layers (see the shader).
      const bool blend = material >= 0 && world.materials[material].alphaMode !=
                                              AlphaMode::kOpaque;
      const DrawItem item{int(i), primitive, distance, level};
      if (node.background) {
        backgrounds_.push_back(item);
      } else if (node.billboard) {
        glows_.push_back(item);
      } else {
        (blend ? blended_ : opaque_).push_back(item);
      }
    }
  }
  // Near to far, so hidden surfaces fail the depth test before shading.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const DrawItem& a, const DrawItem& b) {
              return a.distance < b.distance;
            });
  // Far to near, so each see-through layer blends over what lies behind it.
  std::sort(blended_.begin(), blended_.end(),
            [](const DrawItem& a, const DrawItem& b) {
              return a.distance > b.distance;
            });
}

void Renderer::drawItem(const Scene& scene, const DrawItem& item,
                        const glm::dmat4& modelView,
                        const glm::mat4& projection, bool enhanced,
                        double atmosphereIntensity) {
  const World& world = *scene.world;
  const Primitive& primitive = world.primitives[item.primitive];
  static const Material kDefaultMaterial;
  const Material& material = primitive.material >= 0
                                 ? world.materials[primitive.material]
                                 : kDefaultMaterial;
  const ObjectNode& node = world.objects[item.object];
  int lights = 0;
  const bool lit = !material.unlit && !node.background && !node.billboard;
  for (size_t l = 0; lit && l < scene.lights.size(); ++l) {
    if (lights == kMaxLightsPerObject) break;
    if (!scene.isLitBy(item.object, int(l))) continue;
    lightPositions_[lights] = viewLights_[l];
    lightColors_[lights] = scene.lights[l].color;
    ++lights;
  }
  // The program's intensity of 0.01 is a full-strength rim.
  const float rim = enhanced && node.hasAtmosphere
                        ? float(std::clamp(atmosphereIntensity * 100, 0.0, 4.0))
                        : 0.0f;
  const Program& program = programs_[(lights > 0 ? kVariantLit : 0) |
                                     (rim > 0 ? kVariantAtmosphere : 0)];
  if (current_ != &program) {
    glUseProgram(program.name);
    current_ = &program;
  }
  const Uniforms& uniforms = program.uniforms;
  glUniformMatrix4fv(uniforms.projection, 1, GL_FALSE,
                     glm::value_ptr(projection));
  glUniform1i(uniforms.softTerminator, enhanced);
  const glm::mat4 placed(modelView);
  glUniformMatrix4fv(uniforms.modelView, 1, GL_FALSE, glm::value_ptr(placed));
  const glm::mat3 normals(glm::inverseTranspose(glm::dmat3(modelView)));
  glUniformMatrix3fv(uniforms.normalMatrix, 1, GL_FALSE,
                     glm::value_ptr(normals));
  glUniform4fv(uniforms.baseColor, 1, glm::value_ptr(material.baseColor));
  glUniform3fv(uniforms.emissive, 1, glm::value_ptr(material.emissive));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, material.baseColorTexture >= 0
                                   ? textures_[material.baseColorTexture]
                                   : white_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, material.emissiveTexture >= 0
                                   ? textures_[material.emissiveTexture]
                                   : black_);
  glUniform1i(uniforms.lightCount, lights);
  glUniform3fv(uniforms.lightPosition, kMaxLightsPerObject,
               glm::value_ptr(lightPositions_[0]));
  glUniform3fv(uniforms.lightColor, kMaxLightsPerObject,
               glm::value_ptr(lightColors_[0]));
  glUniform1i(uniforms.doubleSided, material.doubleSided);
  glUniform1f(uniforms.alphaCutoff, material.alphaMode == AlphaMode::kMask
                                        ? material.alphaCutoff
                                        : -1.0f);
  glUniform4f(uniforms.atmosphere, node.atmosphere.r, node.atmosphere.g,
              node.atmosphere.b, rim);
  if (material.doubleSided || node.background || node.billboard) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  const IndexRange& range = primitive.levels[item.level];
  glDrawElementsBaseVertex(
      GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(size_t(range.first) * sizeof(uint32_t)),
      primitive.baseVertex);
}

bool Renderer::draw(const Scene& scene, int camera,
                    const FrameSettings& settings, Surface& surface) {
  glFailed();  // an error the window's own drawing left is not ours
  if (!ensurePrograms()) return false;
  if (!worldUploaded_) {
    releaseWorld();
    uploadWorld(*scene.world);
  }
  applyFiltering(settings.enhanced);
  const double surfacePixels = double(surface.width()) * surface.height();
  const double scale =
      settings.pixelBudget > 0 && settings.pixelBudget < surfacePixels
          ? std::sqrt(double(settings.pixelBudget) / surfacePixels)
          : 1.0;
  const int samples =
      settings.enhanced ? std::min(kEnhancedSamples, maxSamples_) : 0;
  if (!ensureFrameBuffers(frameSide(surface.width(), scale),
                          frameSide(surface.height(), scale), samples)) {
    return false;
  }
  const Eye eye = look(scene, scene.cameras[camera], settings);
  beginFrame();
  drawLayers(scene, eye);
  present(surface);
  restoreState(surface);
  return !glFailed();
}

Renderer::Eye Renderer::look(const Scene& scene, const SceneCamera& camera,
                             const FrameSettings& settings) {
  Eye eye;
  eye.view = viewOf(camera);
  eye.aspect = double(frame_.width) / frame_.height;
  eye.fovY = verticalFieldOfView(camera.fieldOfViewDegrees, eye.aspect);
  eye.enhanced = settings.enhanced;
  eye.atmosphereIntensity = settings.atmosphereIntensity;
  const double tanHalfHeight = std::tan(eye.fovY / 2);
  collect(scene, Sight{eye.view, tanHalfHeight * eye.aspect, tanHalfHeight,
                       frame_.height / 2.0 / tanHalfHeight});
  viewLights_.clear();
  for (const SceneLight& light : scene.lights) {
    viewLights_.push_back(
        glm::vec3(eye.view * glm::dvec4(light.position, 1.0)));
  }
  // The near plane sits just short of the nearest body drawn.
  double nearest = kMaxNear * 2;
  double farthest = 1;
  for (const auto* list : {&opaque_, &blended_, &glows_}) {
    for (const DrawItem& item : *list) {
      const double radius = scene.worldRadius(item.object);
      nearest = std::min(nearest, item.distance - radius);
      farthest = std::max(farthest, item.distance + radius);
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

void Renderer::beginFrame() {
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.drawFramebuffer);
  glViewport(0, 0, frame_.width, frame_.height);
  if (reversedDepth_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepth(reversedDepth_ ? 0.0 : 1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  current_ = nullptr;
  glBindVertexArray(vertexArray_);
  glFrontFace(GL_CCW);
  glCullFace(GL_BACK);
  if (frame_.samples > 0) glEnable(GL_MULTISAMPLE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(reversedDepth_ ? GL_GREATER : GL_LESS);
  glDisable(GL_BLEND);
}

// Opaque bodies near to far, the stars behind them (or first, from their
// picture), see-through layers far to near, then the glows.
void Renderer::drawLayers(const Scene& scene, const Eye& eye) {
  const auto drawPlaced = [&](const DrawItem& item) {
    drawItem(scene, item, eye.view * scene.placements[item.object],
             eye.projection, eye.enhanced, eye.atmosphereIntensity);
  };
  const bool skyCopied = copySkyPicture(scene, eye);
  for (const DrawItem& item : opaque_) drawPlaced(item);
  if (!skyCopied) drawSkyBehindBodies(scene, eye);
  remember(lastSky_, scene, eye);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  // The frame stays opaque: a window may show its alpha.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  for (const DrawItem& item : blended_) drawPlaced(item);
  // A glow faces the camera and adds its light to what lies behind it.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  for (const DrawItem& item : glows_) {
    const glm::dmat4& placement = scene.placements[item.object];
    const glm::dvec3 centre(eye.view * placement[3]);
    const glm::dmat4 facing =
        glm::scale(glm::translate(glm::dmat4(1.0), centre),
                   glm::dvec3(glm::length(glm::dvec3(placement[0])),
                              glm::length(glm::dvec3(placement[1])),
                              glm::length(glm::dvec3(placement[2]))));
    drawItem(scene, item, facing, eye.projection, eye.enhanced,
             eye.atmosphereIntensity);
  }
}

// On a software rasteriser the stars are most of a frame's cost. While the
// camera holds still, a frame without multisampling (which a blit can
// fill) copies them from a picture, made once the camera has stopped
// turning (by a tenth of a pixel) and kept until it turns again or the
// stars change. False: the frame has no stars yet.
bool Renderer::copySkyPicture(const Scene& scene, const Eye& eye) {
  if (frame_.samples > 0 || backgrounds_.empty()) return false;
  if (!skyShowsAs(skyPicture_, scene, eye)) {
    // Still turning: a picture would be out of date by the next frame.
    if (!skyShowsAs(lastSky_, scene, eye)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.skyFramebuffer);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    drawBackground(scene, eye);
    glEnable(GL_DEPTH_TEST);
    remember(skyPicture_, scene, eye);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.skyFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.drawFramebuffer);
  glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, frame_.width,
                    frame_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, frame_.drawFramebuffer);
  return true;
}

// The stars lie behind everything: drawn after the opaque bodies at the far
// end of the depth range, they shade only the pixels no body covers.
void Renderer::drawSkyBehindBodies(const Scene& scene, const Eye& eye) {
  if (backgrounds_.empty()) return;
  const double farthest = reversedDepth_ ? 0.0 : 1.0;
  glDepthMask(GL_FALSE);
  glDepthFunc(reversedDepth_ ? GL_GEQUAL : GL_LEQUAL);
  glDepthRange(farthest, farthest);
  drawBackground(scene, eye);
  glDepthRange(0.0, 1.0);
  glDepthFunc(reversedDepth_ ? GL_GREATER : GL_LESS);
  glDepthMask(GL_TRUE);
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

void Renderer::drawBackground(const Scene& scene, const Eye& eye) {
  for (const DrawItem& item : backgrounds_) {
    const double radius = std::max(scene.worldRadius(item.object), 1e-3);
    const glm::mat4 projection =
        reversedDepth_ ? glm::perspectiveZO(eye.fovY, eye.aspect, radius * 1e-3,
                                            radius * 10)
                       : glm::perspectiveNO(eye.fovY, eye.aspect, radius * 1e-3,
                                            radius * 10);
    drawItem(scene, item, skyTurn(scene, item, eye.view), projection, false, 0);
  }
}

bool Renderer::skyShowsAs(const SkyView& seen, const Scene& scene,
                          const Eye& eye) const {
  if (!seen.valid || seen.parts.size() != backgrounds_.size() ||
      seen.fovY != eye.fovY) {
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
  const double pixelsPerTan = frame_.height / 2.0 / std::tan(eye.fovY / 2);
  const double tolerance = kSkyDriftPixels / pixelsPerTan;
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
  seen.valid = true;
}

// A multisampled frame is resolved first: a blit cannot resolve and scale
// at once.
void Renderer::present(Surface& surface) {
  GLuint source = frame_.drawFramebuffer;
  if (frame_.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.drawFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.resolveFramebuffer);
    glBlitFramebuffer(0, 0, frame_.width, frame_.height, 0, 0, frame_.width,
                      frame_.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = frame_.resolveFramebuffer;
  }
  output_.present(source, frame_.width, frame_.height, surface);
}

// The context belongs to the window: it gets back the state it expects.
void Renderer::restoreState(const Surface& surface) {
  glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer());
  glViewport(0, 0, surface.width(), surface.height());
  if (reversedDepth_) glClipControl(GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glClearDepth(1.0);
  glBlendFunc(GL_ONE, GL_ZERO);
  glBindVertexArray(0);
  glUseProgram(0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine::gl
