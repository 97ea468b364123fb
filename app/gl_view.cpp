// The 3D view: a plain widget that shows the GL engine's frames. The engine
// draws in an offscreen OpenGL context of the view's own and reads each
// frame back into the view's image, which the view paints scaled to its
// size. So the window stays an ordinary raster window: a panel that changes
// is flushed alone, and nothing composes the whole window through OpenGL on
// every update (with a software rasteriser that composition cost more than
// drawing the frames).
#include "app/gl_view.h"

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "engine/gl/surface.h"

namespace {

class GlView : public QWidget {
 public:
  GlView(QWidget* parent, engine::WindowHandle window)
      : QWidget(parent), surface_(*this), window_(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    engine::gl::attach(window_, surface_);
  }
  ~GlView() override { engine::gl::detach(window_); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    if (frame_.isNull()) {
      painter.fillRect(event->rect(), Qt::black);
      return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame's rows run from the bottom up.
    painter.translate(0, height());
    painter.scale(1, -1);
    painter.drawImage(rect(), frame_);
  }

 private:
  class ViewSurface : public engine::gl::Surface {
   public:
    explicit ViewSurface(GlView& view) : view_(view) {}
    bool makeCurrent() override { return view_.makeContextCurrent(); }
    // The engine draws in frame buffers of its own; this one takes nothing.
    uint32_t framebuffer() const override { return 0; }
    int width() const override {
      return static_cast<int>(view_.width() * view_.devicePixelRatioF());
    }
    int height() const override {
      return static_cast<int>(view_.height() * view_.devicePixelRatioF());
    }
    bool isVisible() const override {
      return view_.isVisible() && !view_.visibleRegion().isEmpty();
    }
    uint32_t* framePixels(int width, int height) override {
      QImage& frame = view_.frame_;
      if (frame.width() != width || frame.height() != height) {
        frame = QImage(width, height, QImage::Format_RGB32);
      }
      return reinterpret_cast<uint32_t*>(frame.bits());
    }
    // Only what the panels leave uncovered is repainted.
    void present() override { view_.update(view_.visibleRegion()); }

   private:
    GlView& view_;
  };

  // The context is made on the engine's first use; a failure is final.
  bool makeContextCurrent() {
    if (!context_ && !contextFailed_) {
      offscreen_ = std::make_unique<QOffscreenSurface>();
      offscreen_->create();
      context_ = std::make_unique<QOpenGLContext>();
      contextFailed_ = !offscreen_->isValid() || !context_->create();
    }
    return !contextFailed_ && context_->makeCurrent(offscreen_.get());
  }

  ViewSurface surface_;
  engine::WindowHandle window_;
  std::unique_ptr<QOffscreenSurface> offscreen_;
  std::unique_ptr<QOpenGLContext> context_;
  bool contextFailed_ = false;
  QImage frame_;
};

}  // namespace

QWidget* makeGlView(QWidget* parent, engine::WindowHandle window) {
  return new GlView(parent, window);
}
