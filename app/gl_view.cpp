// SPDX-License-Identifier: GPL-2.0-or-later
// The 3D view, in one of two forms chosen when it is made:
// - On 3D hardware the engine draws straight into a native OpenGL window of
//   the view's own: the frame is scaled in OpenGL into the window's own
//   framebuffer and swapped in step with the screen's refresh, and nothing
//   is read back.
// - With a software rasteriser the engine draws in an offscreen context
//   and reads each frame back at its own size; the view's paint scales it
//   on the processor straight into the window's backing store, only where
//   nothing covers it. So the window stays an ordinary raster window: a
//   panel that changes is flushed alone, and nothing composes the whole
//   window through OpenGL on every update (with a software rasteriser that
//   composition cost more than the frames), nor do panels over the view
//   become windows of their own.
// HELIOVEX_DIRECT_VIEW=1 or =0 in the environment forces one form or the
// other, whatever the driver (read once, when the view is made).
#include "app/gl_view.h"

#include <QAccessible>
#include <QImage>
#include <QImageReader>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>

#include "engine/gl/frame_scaler.h"
#include "engine/gl/surface.h"

namespace {

// The OpenGL context the engine draws with; a failure to make it is final.
class ViewContext {
 public:
  ViewContext() {
    offscreen_.create();
    failed_ = !offscreen_.isValid() || !context_.create();
  }
  bool makeCurrent(QSurface* surface) {
    return !failed_ && context_.makeCurrent(surface);
  }
  bool makeOffscreenCurrent() { return makeCurrent(&offscreen_); }
  QOpenGLContext& context() { return context_; }

 private:
  QOffscreenSurface offscreen_;
  QOpenGLContext context_;
  bool failed_ = true;
};

// The device pixels of a widget's or window's logical size.
int devicePixels(int logical, qreal ratio) {
  return static_cast<int>(logical * ratio);
}

// A frame (bytes R, G, B, A, the bottom row first) scaled with the sharp
// filter to the widget's size, drawn by the painter, which clips it to the
// paint.
void drawScaled(QPainter& painter, const QWidget& widget,
                const engine::gl::ShownFrame& frame,
                engine::gl::FrameScaler& scaler) {
  const qreal ratio = widget.devicePixelRatioF();
  QImage picture(devicePixels(widget.width(), ratio),
                 devicePixels(widget.height(), ratio),
                 QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return;
  scaler.scale(frame.pixels.data(), frame.width, frame.height,
               {reinterpret_cast<uint32_t*>(picture.bits()), picture.width(),
                picture.height(), int(picture.bytesPerLine() / 4)});
  picture.setDevicePixelRatio(ratio);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPointF(0, 0), picture);
}

class RasterView : public QWidget {
 public:
  RasterView(QWidget* parent, engine::WindowHandle window,
             std::unique_ptr<ViewContext> context)
      : QWidget(parent),
        surface_(*this),
        window_(window),
        context_(std::move(context)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    engine::gl::attach(window_, surface_);
  }
  ~RasterView() override { engine::gl::detach(window_); }

  QSize deviceSize() const {
    return {devicePixels(width(), devicePixelRatioF()),
            devicePixels(height(), devicePixelRatioF())};
  }

 protected:
  // The frame is scaled straight into the window's backing store, each
  // rectangle of the paint on its own, so the picture is made where it
  // shows and never copied. On any other device (a grab), or where the
  // view's pixels do not map to whole device pixels, the painter draws it.
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    if (frame_.pixels.empty()) {
      painter.fillRect(event->rect(), Qt::black);
      return;
    }
    if (!scaleIntoStore(painter, event->region())) {
      drawScaled(painter, *this, frame_, scaler_);
    }
  }

 private:
  // The device pixels `area` covers, if it covers them exactly.
  static std::optional<QRect> devicePixelsOf(const QTransform& toDevice,
                                             const QRect& area) {
    if (toDevice.type() > QTransform::TxScale) return std::nullopt;
    const QRectF mapped = toDevice.mapRect(QRectF(area));
    const QRect pixels = mapped.toAlignedRect();
    if (QRectF(pixels) != mapped) return std::nullopt;
    return pixels;
  }

  // The image a painter paints into, when its words take 0xffRRGGBB as
  // they are.
  static QImage* storeImage(QPainter& painter) {
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
      return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    switch (image->format()) {
      case QImage::Format_RGB32:
      case QImage::Format_ARGB32:
      case QImage::Format_ARGB32_Premultiplied:
        return image;
      default:
        return nullptr;
    }
  }

  // Scales the parts of the picture under `region` into the painter's
  // image; false where that cannot be done.
  bool scaleIntoStore(QPainter& painter, const QRegion& region) {
    QImage* store = storeImage(painter);
    const QTransform toDevice = painter.deviceTransform();
    const std::optional<QRect> view = devicePixelsOf(toDevice, rect());
    if (store == nullptr || !view) return false;
    const int stride = int(store->bytesPerLine() / 4);
    for (const QRect& area : region) {
      const std::optional<QRect> mapped = devicePixelsOf(toDevice, area);
      if (!mapped) return false;
      const QRect part = *mapped & *view & store->rect();
      if (part.isEmpty()) continue;
      auto* pixels = reinterpret_cast<uint32_t*>(store->bits()) +
                     size_t(part.top()) * size_t(stride) + size_t(part.left());
      scaler_.scale(frame_.pixels.data(), frame_.width, frame_.height,
                    {view->width(), view->height(), part.left() - view->left(),
                     part.top() - view->top()},
                    {pixels, part.width(), part.height(), stride});
    }
    return true;
  }

  class ViewSurface : public engine::gl::Surface {
   public:
    explicit ViewSurface(RasterView& view) : view_(view) {}
    bool makeCurrent() override {
      return view_.context_->makeOffscreenCurrent();
    }
    // The engine draws in frame buffers of its own; this one takes nothing.
    uint32_t framebuffer() const override { return 0; }
    int width() const override { return view_.deviceSize().width(); }
    int height() const override { return view_.deviceSize().height(); }
    bool isVisible() const override {
      return view_.isVisible() && !view_.visibleRegion().isEmpty();
    }
    // The frame is kept at its own size and scaled to the view's when it
    // is painted.
    uint32_t* framePixels(int width, int height) override {
      engine::gl::ShownFrame& frame = view_.frame_;
      frame.width = width;
      frame.height = height;
      frame.pixels.resize(size_t(width) * size_t(height));
      return frame.pixels.data();
    }
    // Only what the panels leave uncovered is repainted.
    void present() override { view_.update(view_.visibleRegion()); }

   private:
    RasterView& view_;
  };

  ViewSurface surface_;
  engine::WindowHandle window_;
  std::unique_ptr<ViewContext> context_;
  engine::gl::ShownFrame frame_;  // the last frame
  engine::gl::FrameScaler scaler_;
};

// The native window the frames are swapped into. It takes neither input
// nor focus: clicks, wheel turns and keys go to the view and the main
// window beneath it as they do with the other form of the view.
class FrameWindow : public QWindow {
 public:
  explicit FrameWindow(const QSurfaceFormat& format) {
    setSurfaceType(QSurface::OpenGLSurface);
    QSurfaceFormat synced = format;
    synced.setSwapInterval(1);  // in step with the screen's refresh
    setFormat(synced);
    setFlags(flags() | Qt::WindowTransparentForInput |
             Qt::WindowDoesNotAcceptFocus);
  }
};

class DirectView : public QWidget {
 public:
  DirectView(QWidget* parent, engine::WindowHandle window,
             std::unique_ptr<ViewContext> context)
      : QWidget(parent),
        surface_(*this),
        window_(window),
        context_(std::move(context)),
        frameWindow_(new FrameWindow(context_->context().format())) {
    // The view and the container native before the frame window goes in,
    // so that window lies within the view's own: it cannot come over the
    // panels, and the view gets the input it lets through. The panels, made
    // after the view, become native windows stacked above it: Qt makes the
    // siblings of a native widget native too.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_OpaquePaintEvent);
    container_ = QWidget::createWindowContainer(frameWindow_, this);
    container_->setAttribute(Qt::WA_NativeWindow);
    engine::gl::attach(window_, surface_);
  }
  ~DirectView() override { engine::gl::detach(window_); }

 protected:
  void resizeEvent(QResizeEvent*) override { container_->setGeometry(rect()); }
  // On the screen the frame window covers the view; a grab of the view
  // (a picture of it saved) paints the last frame.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const engine::gl::ShownFrame shown = engine::gl::readShownFrame(surface_);
    if (shown.pixels.empty()) {
      painter.fillRect(rect(), Qt::black);
      return;
    }
    drawScaled(painter, *this, shown, scaler_);
  }

 private:
  class WindowSurface : public engine::gl::Surface {
   public:
    explicit WindowSurface(DirectView& view) : view_(view) {}
    bool makeCurrent() override {
      return view_.frameWindow_->handle() != nullptr &&
             view_.context_->makeCurrent(view_.frameWindow_);
    }
    uint32_t framebuffer() const override {
      return view_.context_->context().defaultFramebufferObject();
    }
    int width() const override {
      const QWindow& window = *view_.frameWindow_;
      return devicePixels(window.width(), window.devicePixelRatio());
    }
    int height() const override {
      const QWindow& window = *view_.frameWindow_;
      return devicePixels(window.height(), window.devicePixelRatio());
    }
    bool isVisible() const override { return view_.frameWindow_->isExposed(); }
    void present() override {
      view_.context_->context().swapBuffers(view_.frameWindow_);
    }

   private:
    DirectView& view_;
  };

  WindowSurface surface_;
  engine::WindowHandle window_;
  std::unique_ptr<ViewContext> context_;
  FrameWindow* frameWindow_;  // owned by the container
  QWidget* container_ = nullptr;
  engine::gl::FrameScaler scaler_;  // for the grab's picture
};

// Frames go straight to the window on 3D hardware, unless the environment
// says otherwise.
bool drawsDirectly(ViewContext& context) {
  const QByteArray forced = qgetenv("HELIOVEX_DIRECT_VIEW");
  if (forced == "1") return true;
  if (forced == "0") return false;
  return context.makeOffscreenCurrent() &&
         engine::gl::currentContextIsHardware();
}

// Loading a library and starting a thread both wait for the dynamic loader,
// which the driver's loading holds for some 30 ms. The window's first
// pictures load Qt's picture format plugins, and its first text starts the
// accessibility bridge, which starts a thread: done before the driver's
// thread starts, they let the window be built meanwhile without waiting.
void loadWhatTheWindowLoadsFirst() {
  QImageReader::supportedImageFormats();
  QAccessible::isActive();
}

}  // namespace

// A context made and let go on a thread of its own: the driver stays loaded
// and its screen stays set up for every later context of the display.
ViewDriverStart::ViewDriverStart() {
  loadWhatTheWindowLoadsFirst();
  thread_ = std::thread([] {
    QOpenGLContext context;
    context.create();
  });
}

void ViewDriverStart::wait() {
  if (thread_.joinable()) thread_.join();
}

QWidget* makeGlView(QWidget* parent, engine::WindowHandle window) {
  auto context = std::make_unique<ViewContext>();
  if (drawsDirectly(*context)) {
    return new DirectView(parent, window, std::move(context));
  }
  return new RasterView(parent, window, std::move(context));
}
