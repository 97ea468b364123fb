// Draws the scene with OpenGL 3.3 core into the current context. It owns the
// GL objects of one context: the world's meshes and textures (uploaded once),
// the shader and the frame buffers of the frame size.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gl/frame_output.h"
#include "engine/gl/scene.h"
#include "engine/gl/shaders.h"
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
  // Mip-mapped filtered textures, multisampling, atmosphere and soft
  // terminators; off: the cheaper basic path.
  bool enhanced = false;
  double atmosphereIntensity = 0;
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
  struct DrawItem {
    int object;
    uint32_t primitive;
    double distance;
    int level;  // of detail, see world.h
  };
  struct Uniforms {
    int modelView, projection, normalMatrix, baseColor, baseTexture, emissive,
        emissiveTexture, lightCount, lightPosition, lightColor, doubleSided,
        alphaCutoff, atmosphere, softTerminator;
  };
  struct Program {
    uint32_t name = 0;
    Uniforms uniforms{};
  };
  struct FrameBuffers {
    int width = 0, height = 0, samples = -1;
    uint32_t drawFramebuffer = 0, color = 0, depth = 0;
    uint32_t resolveFramebuffer = 0, resolveColor = 0;
    // Without multisampling: the stars' picture (see copySkyPicture).
    uint32_t skyFramebuffer = 0, skyColor = 0;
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
    bool valid = false;
  };

  // How the camera sees this frame.
  struct Eye {
    glm::dmat4 view;
    glm::mat4 projection;
    double fovY, aspect;
    bool enhanced;
    double atmosphereIntensity;
  };

  bool ensurePrograms();
  Eye look(const Scene& scene, const SceneCamera& camera,
           const FrameSettings& settings);
  void beginFrame();
  void drawLayers(const Scene& scene, const Eye& eye);
  void uploadWorld(const World& world);
  void releaseWorld();
  void applyFiltering(bool enhanced);
  bool ensureFrameBuffers(int width, int height, int samples);
  void releaseFrameBuffers();
  void collect(const Scene& scene, const Sight& sight);
  void drawItem(const Scene& scene, const DrawItem& item,
                const glm::dmat4& modelView, const glm::mat4& projection,
                bool enhanced, double atmosphereIntensity);
  bool copySkyPicture(const Scene& scene, const Eye& eye);
  void drawSkyBehindBodies(const Scene& scene, const Eye& eye);
  static glm::dmat4 skyTurn(const Scene& scene, const DrawItem& item,
                            const glm::dmat4& view);
  void drawBackground(const Scene& scene, const Eye& eye);
  bool skyShowsAs(const SkyView& seen, const Scene& scene,
                  const Eye& eye) const;
  void remember(SkyView& seen, const Scene& scene, const Eye& eye) const;
  void forgetSky();
  void present(Surface& surface);
  void restoreState(const Surface& surface);

  bool programFailed_ = false;
  Program programs_[kShaderVariants];
  const Program* current_ = nullptr;
  bool reversedDepth_ = false;
  int maxSamples_ = 0;

  bool worldUploaded_ = false;
  uint32_t vertexArray_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  uint32_t white_ = 0, black_ = 0;
  std::vector<uint32_t> pictures_;  // one per image, 0 while unused
  std::vector<uint32_t> textures_;  // one per texture, its picture's
  int filteringEnhanced_ = -1;
  bool mipmapped_ = false;

  FrameBuffers frame_;
  FrameOutput output_;
  SkyView skyPicture_;  // what the stars' picture shows
  SkyView lastSky_;     // the stars of the last frame
  std::vector<DrawItem> opaque_, blended_, glows_, backgrounds_;
  // The lights of the object being drawn, in view space.
  std::vector<glm::vec3> lightPositions_, lightColors_;
  std::vector<glm::vec3> viewLights_;
};

}  // namespace engine::gl
