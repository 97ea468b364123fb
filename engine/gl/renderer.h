// SPDX-License-Identifier: GPL-2.0-or-later
// Draws the scene with OpenGL 3.3 core into the current context. It owns the
// GL objects of one context: the world's meshes and textures (uploaded once),
// the shaders and the frame buffers of the frame size.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/gl/frame_output.h"
#include "engine/gl/gl_names.h"
#include "engine/gl/night_side.h"
#include "engine/gl/scene.h"
#include "engine/gl/shaders.h"
#include "engine/gl/shapes.h"
#include "engine/gl/surface.h"

namespace engine::gl {

struct FrameSettings {
  // The pixel budget: the most pixels a frame may have (0: no limit). The
  // resolution and picture quality options name a size (800 x 600 is a
  // budget of 480,000 pixels), but a window seldom has that shape, so the
  // budget counts pixels, not rows and columns: the frame takes the
  // surface's proportions at the largest size within the budget. A surface
  // of at most that many pixels gets a frame of its own size, drawn 1:1
  // and never scaled; a larger one gets a smaller frame, scaled up to fill
  // it. Into a framebuffer the frame is scaled in OpenGL with a sharp
  // filter (Catmull-Rom, held within the nearest texels' range, so edges
  // stay steep and get no halo); a surface that takes pixels gets the
  // frame at its own size and scales it itself.
  int64_t pixelBudget = 0;
  // The enhanced path filters textures more finely at grazing angles; off:
  // the cheaper basic path. Both draw smooth edges, mipmaps, shadows and
  // the atmosphere.
  bool enhanced = false;
  double atmosphereIntensity = 0;
  // Every surface drawn by the variant of its program with every feature
  // that its uniforms can switch off: the picture the specialised
  // variants must match.
  bool generalPrograms = false;
};

struct Sight;

class Renderer {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the scene as `camera` sees it into the surface, whose context is
  // current; false when OpenGL failed.
  bool draw(const Scene& scene, int camera, const FrameSettings& settings,
            Surface& surface);
  // The next draw uploads the scene's world afresh.
  void worldChanged() { worldUploaded_ = false; }
  // Deletes every GL object; their context must be current.
  void release();
  // Forgets every GL object without deleting it: its context is gone.
  void abandon();

 private:
  // Which side of its centre a ring's part lies, seen from the eye: a ring
  // is drawn in two halves, the far one before its planet, the near one
  // after it.
  enum class RingHalf : int8_t { kWhole, kFar, kNear };
  struct DrawItem {
    int object;
    uint32_t primitive;
    double order;  // how near it is; layered items are drawn far to near
    int level;     // of detail, see world.h
    RingHalf half;
  };
  enum Uniform {
    kModelView,
    kProjection,
    kNormalMatrix,
    kBaseColor,
    kBaseTexture,
    kEmissive,
    kEmissiveTexture,
    kLightCount,
    kLightPosition,
    kLightColor,
    kLightRadius,
    kOccluderCount,
    kOccluders,
    kRingShadows,
    kRingCentre,
    kRingNormal,
    kRingRadii,
    kRingOpacity,
    kRingTexture,
    kDoubleSided,
    kAlphaCutoff,
    kRingShape,
    kSplitPlane,
    kKeepHalf,
    kSphere,
    kReach,
    kPixelsPerTan,
    kDepthAlongZ,
    kMapNorth,
    kMapZero,
    kMapEast,
    kMapStartU,
    kSelfLit,
    kOpaque,
    kAtmosphere,
    kHaloHeight,
    kGlareCentre,
    kGlareScale,
    kGlareU,
    kGlareV,
    kGlareBounds,
    kGlareColor,
    kGlareTexture,
    kUmbraLight,
    kUniformCount
  };
  struct Program {
    GlProgram name;
    std::array<int, kUniformCount> at{};
  };
  // A variant of the mesh or the sphere program, by its features (see
  // shaders.h); without a name when it could not be built.
  struct Variant {
    uint32_t features;
    Program program;
  };
  struct FrameBuffers {
    int width = 0, height = 0;
    GlFramebuffer drawFramebuffer;
    GlRenderbuffer color, depth;
    // The stars' picture (see copySkyPicture).
    GlFramebuffer skyFramebuffer;
    GlRenderbuffer skyColor;
  };
  // One part of the stars as a frame shows it.
  struct SkyPart {
    uint32_t primitive;
    glm::dmat4 placement;
  };
  // The stars as a frame shows them: where the camera looks and how wide.
  struct SkyView {
    std::vector<SkyPart> parts;
    glm::dmat3 turn{1.0};
    double fovY = 0;
    // The glare added to them (see foldableGlare): its primitive (-1:
    // none), where it stands in view space and its scale.
    int glare = -1;
    glm::dvec3 glareCentre{0.0}, glareScale{0.0};
    bool valid = false;
  };
  // What lights an object this frame, in view space.
  struct Lighting {
    int lights = 0;
    std::array<glm::vec3, kMaxLightsPerObject> positions{}, colors{};
    std::array<float, kMaxLightsPerObject> radii{};
    int occluders = 0;
    std::array<glm::vec4, kMaxOccluders> occluder{};
    std::array<float, kMaxOccluders> umbraLight{};
    int ring = -1;  // the object whose ring shades it
  };

  // How the camera sees this frame.
  struct Eye {
    glm::dmat4 view;
    glm::mat4 projection;
    double fovY, aspect, pixelsPerTan;
    bool enhanced;
    double atmosphereIntensity;
    bool generalPrograms;
  };
  // What draws a sphere this frame.
  struct SphereDraw {
    const Scene& scene;
    const DrawItem& item;
    const SphereShape& shape;
    const Eye& eye;
    const Material& material;
    Lighting lighting;
    float halo;  // the strength of its air
    bool star;
    glm::dmat4 modelView;
  };

  bool ensureContextObjects();
  Eye look(const Scene& scene, const SceneCamera& camera,
           const FrameSettings& settings);
  void beginFrame(bool clearColour);
  void drawLayers(const Scene& scene, const Eye& eye);
  void uploadWorld(const World& world);
  void findShapes(const World& world);
  static bool unlitObject(const Scene& scene, int object);
  static const Material& materialOf(const World& world,
                                    const Primitive& primitive);
  void applyFiltering(bool enhanced);
  bool ensureFrameBuffers(int width, int height);
  void collect(const Scene& scene, const Sight& sight);
  void lightFrame(const Scene& scene, const Eye& eye);
  Lighting lightingOf(const Scene& scene, int object) const;
  static uint32_t litFeatures(const Material& material,
                              const Lighting& lighting);
  const Program* use(uint32_t features, const Eye& eye);
  const Program& build(uint32_t features);
  void bindMaterial(const Program& program, const Material& material);
  void setLighting(const Program& program, const Scene& scene,
                   const Lighting& lighting, const Eye& eye);
  void drawMesh(const Scene& scene, const DrawItem& item,
                const glm::dmat4& modelView, const glm::mat4& projection,
                const Eye& eye);
  void drawSphere(const Scene& scene, const DrawItem& item,
                  const SphereShape& shape, const Eye& eye);
  void shadeByNight(const SphereDraw& draw, uint32_t features);
  void shadeSphere(const SphereDraw& draw, uint32_t features);
  void drawGlow(const Scene& scene, const DrawItem& item, const Eye& eye);
  int foldableGlare(const Scene& scene, const Eye& eye) const;
  double frameShare(const Scene& scene, const DrawItem& item,
                    const Eye& eye) const;
  void setSkyGlare(const Program& program, const Scene& scene);
  float haloOf(const Scene& scene, int object, const Eye& eye) const;
  void drawSky(const Scene& scene, const Eye& eye);
  bool skyPictureServes(const Scene& scene, const Eye& eye) const;
  bool copySkyPicture(const Scene& scene, const Eye& eye);
  static glm::dmat4 skyTurn(const Scene& scene, const DrawItem& item,
                            const glm::dmat4& view);
  void drawBackground(const Scene& scene, const Eye& eye,
                      const PixelBox& hidden = PixelBox());
  PixelBox hiddenSky(const Scene& scene, const Eye& eye) const;
  bool mayShowIn(const World& world, uint32_t primitive, const glm::dmat4& clip,
                 const PixelBox& part) const;
  bool skyCoversFrame() const;
  uint32_t magnifiedSampler(const World& world, uint32_t primitive,
                            const Eye& eye);
  void noteSkyTexels(const World& world, const ObjectNode& sky);
  bool skyShowsAs(const SkyView& seen, const Scene& scene,
                  const Eye& eye) const;
  void remember(SkyView& seen, const Scene& scene, const Eye& eye) const;
  void noteGlare(SkyView& seen, const Scene& scene) const;
  void forgetSky();
  void dropObjects();
  void present(Surface& surface);
  void restoreState(const Surface& surface);

  bool contextReady_ = false;
  // Built as surfaces need them; a few at most.
  std::deque<Variant> variants_;
  bool variantFailed_ = false;  // this frame
  const Program* current_ = nullptr;
  bool reversedDepth_ = false;
  bool copiesImages_ = false;  // glCopyImageSubData
  float maxAnisotropy_ = 1;
  // One-channel sRGB textures (GL_EXT_texture_sRGB_R8) keep a grey map in a
  // quarter of the memory; without them greys are uploaded as colour.
  bool srgbGrey_ = false;
  // By wrap: samplers of maps that every pixel shows magnified (see
  // magnifiedSampler).
  struct MagnifiedSampler {
    int wrapS, wrapT;
    GlSampler sampler;
  };
  std::vector<MagnifiedSampler> magnifiedSamplers_;

  bool worldUploaded_ = false;
  GlVertexArray vertexArray_, emptyArray_;
  GlBuffer vertexBuffer_, indexBuffer_;
  GlTexture white_, black_;
  std::vector<GlTexture> pictures_;  // one per image, empty while unused
  std::vector<uint32_t> textures_;   // one per texture, its picture's
  int filteringEnhanced_ = -1;
  // By primitive: the sphere or ring it is drawn as, if any.
  std::vector<std::optional<SphereShape>> spheres_;
  std::vector<std::optional<RingShape>> rings_;
  std::vector<std::optional<FlatShape>> flats_;
  // By primitive of the sky: the smallest angle a texel of its map spans.
  std::vector<float> finestTexelAngles_;
  // By object: what its primitives make of it.
  struct ObjectShape {
    bool solidSphere = false;  // casts shadows
    bool shellSphere = false;  // see-through: a cloud shell
    int ring = -1;             // its ring primitive
    bool closedSky = false;    // a sky that covers every pixel
  };
  std::vector<ObjectShape> objectShapes_;
  // This frame, by object: an unlit sphere round a light, a star.
  std::vector<bool> holdsLight_;

  FrameBuffers frame_;
  FrameOutput output_;
  SkyView skyPicture_;  // what the stars' picture shows
  SkyView lastSky_;     // the stars of the last frame
  std::vector<DrawItem> solid_, layered_, backgrounds_;
  int foldedGlare_ = -1;  // this frame: the glare drawn with the stars
  // This frame, by light: where it stands in view space, and the radius of
  // the glowing body around it.
  std::vector<glm::vec3> viewLights_;
  std::vector<float> lightRadii_;
  // This frame, by object: its centre in view space, and the sphere it
  // shades others with (radius 0: none).
  std::vector<glm::dvec3> viewCentres_;
  std::vector<double> shadeRadii_;
};

}  // namespace engine::gl
