// The 3D view: a QOpenGLWidget that keeps the last frame the engine drew
// (partial updates) and shows it on every paint. The engine draws from
// STATE_engine_render, outside paintGL, through the Surface below.
#include "app/gl_view.h"

#include <QOpenGLContext>
#include <QOpenGLWidget>

#include "engine/gl/surface.h"

namespace {

class GlView : public QOpenGLWidget {
 public:
  GlView(QWidget* parent, engine::WindowHandle window)
      : QOpenGLWidget(parent), surface_(*this), window_(window) {
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    engine::gl::attach(window_, surface_);
  }
  ~GlView() override { engine::gl::detach(window_); }

 protected:
  // The frame is already in the framebuffer; nothing to draw here.
  void paintGL() override {}

 private:
  class ViewSurface : public engine::gl::Surface {
   public:
    explicit ViewSurface(GlView& view) : view_(view) {}
    bool makeCurrent() override {
      if (!view_.context() || !view_.context()->isValid()) return false;
      view_.QOpenGLWidget::makeCurrent();
      return true;
    }
    uint32_t framebuffer() const override {
      return view_.defaultFramebufferObject();
    }
    int width() const override {
      return static_cast<int>(view_.width() * view_.devicePixelRatioF());
    }
    int height() const override {
      return static_cast<int>(view_.height() * view_.devicePixelRatioF());
    }
    bool isVisible() const override {
      return view_.QWidget::isVisible() && !view_.visibleRegion().isEmpty();
    }
    void present() override { view_.update(); }

   private:
    GlView& view_;
  };

  ViewSurface surface_;
  engine::WindowHandle window_;
};

}  // namespace

QWidget* makeGlView(QWidget* parent, engine::WindowHandle window) {
  return new GlView(parent, window);
}
