#include "platform/rm/display.h"

#include "platform/rm/renderer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <functional>

namespace rm {
namespace {

// Pixels of the window around the lines' boxes that their text may touch.
constexpr int kGlyphMargin = 4;

const QEvent::Type kDrawEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The request for a drawing, posted once a frame: the event queue deletes
// what it is given, so the requests live in a few slots of their own that
// are handed out again, and asking for a drawing allocates nothing. Each
// display has at most one request pending; past the slots, requests are
// allocated.
class DrawEvent : public QEvent {
public:
    DrawEvent() : QEvent(kDrawEvent) {}

    static void* operator new(size_t size) {
        for (size_t i = 0; i < kSlots; ++i)
            if (!used_[i] && size <= sizeof(Slot)) {
                used_[i] = true;
                return &slots_[i];
            }
        return ::operator new(size);
    }
    static void operator delete(void* event) {
        for (size_t i = 0; i < kSlots; ++i)
            if (event == &slots_[i]) {
                used_[i] = false;
                return;
            }
        ::operator delete(event);
    }

private:
    static constexpr size_t kSlots = 4;
    struct alignas(QEvent) Slot {
        unsigned char bytes[sizeof(QEvent)];
    };
    // Used by the thread of the windows only.
    static inline Slot slots_[kSlots];
    static inline bool used_[kSlots] = {};
};

// The OpenGL window of a display: takes no input, asks for a drawing
// whenever the screen uncovers it, and says when its window of the screen is
// about to go (it may be made again, as when its parent changes).
class DisplayWindow : public QWindow {
public:
    DisplayWindow(std::function<void()> exposed, std::function<void()> leaving)
        : exposed_(std::move(exposed)), leaving_(std::move(leaving)) {
        setSurfaceType(QSurface::OpenGLSurface);
        setFormat(Renderer::Format());
        setFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (isExposed()) exposed_();
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            leaving_();
        return QWindow::event(event);
    }

private:
    std::function<void()> exposed_;
    std::function<void()> leaving_;
};

}  // namespace

Display::Display(QWidget* host, int width, int height)
    : QWidget(host),
      size_(width, height),
      window_(new DisplayWindow([this] { RequestDraw(); }, [this] { LeaveWindow(); })),
      container_(QWidget::createWindowContainer(window_, this)),
      picture_(width, height, QImage::Format_RGBA8888) {
    // Black where no picture has been shown yet.
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black));
    setFocusPolicy(Qt::NoFocus);
    container_->setFocusPolicy(Qt::NoFocus);
    container_->hide();
    if (host) {
        // Lies under the host's other children, such as a chat box. The
        // picture's window is a window of the screen, which covers whatever
        // is drawn in the window it lies in: then a native container holds
        // it inside this display's own window, and the other children
        // become windows of the screen too, stacked above it. Without other
        // children it needs none of this.
        const auto children = host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (children.size() > 1) {
            container_->setAttribute(Qt::WA_NativeWindow);
            for (QWidget* child : children)
                if (child != this) child->winId();
        }
        setGeometry(host->rect());
        host->installEventFilter(this);
        show();
        lower();
    } else {
        setWindowFlag(Qt::FramelessWindowHint);
        showFullScreen();
    }
}

// The window of the screen goes while this display is still whole: its going
// calls back into the display.
Display::~Display() {
    LeaveWindow();
    source_ = nullptr;
    delete container_;
}

// The renderer must not keep drawing into a window of the screen that goes.
void Display::LeaveWindow() {
    if (source_) source_->LeaveWindow(*window_);
}

void Display::Present(Renderer& source) {
    written_ = 0;
    Refresh(source);
}

void Display::Refresh(Renderer& source) {
    source_ = &source;
    if (container_->isHidden()) {
        container_->show();
        Restack();
    }
    RequestDraw();
}

// Windows of the screen stack in the order they were made, which is not the
// widgets' order once a display makes them: each level from this display up
// to its top-level window is put back in the widgets' order, with the display
// at the bottom of its own.
void Display::Restack() {
    if (!parentWidget() || !container_->internalWinId()) return;
    lower();
    for (QWidget* level = this; level->parentWidget() && !level->isWindow(); level = level->parentWidget())
        for (QWidget* child : level->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->internalWinId()) child->raise();
}

void Display::Forget(Renderer& source) {
    if (source_ != &source) return;
    LeaveWindow();
    source_ = nullptr;
    container_->hide();
}

const QImage& Display::Picture() {
    if (source_)
        source_->ReadShown(QRect(QPoint(), size_), picture_.bits(), int(picture_.bytesPerLine()));
    else
        picture_.fill(Qt::black);
    return picture_;
}

void Display::TextOut(int x, int y, const std::string& text) {
    if (written_ == lines_.size()) lines_.emplace_back();
    Line& line = lines_[written_++];
    if (line.source != text || line.font != font_ || line.color != textColor_) {
        LayOut(line, text);
        overlayStale_ = true;
    }
    if (line.x != x || line.y != y) overlayStale_ = true;
    line.x = x;
    line.y = y;
    RequestDraw();
}

void Display::LayOut(Line& line, const std::string& text) {
    line.source = text;
    line.font = font_;
    line.color = textColor_;
    line.pen = QPen(QColor::fromRgb(textColor_ & 0xFFFFFF));
    line.text.setText(QString::fromStdString(text));
    line.text.setTextFormat(Qt::PlainText);
    line.text.prepare(QTransform(), font_);
}

// One drawing per pass of the event queue, however many presents and lines
// came before it.
void Display::RequestDraw() {
    if (drawPending_) return;
    drawPending_ = true;
    QCoreApplication::postEvent(this, new DrawEvent);
}

bool Display::event(QEvent* event) {
    if (event->type() != kDrawEvent) return QWidget::event(event);
    drawPending_ = false;
    Draw();
    return true;
}

QImage Display::Grab() {
    const QSize pixels = WindowPixels();
    QImage image(pixels, QImage::Format_RGBA8888);
    image.fill(Qt::black);
    // The window need not be on the screen yet: its picture is drawn all
    // the same.
    if (!source_ || !window_->handle() || pixels.isEmpty()) return image;
    DrawInWindow(pixels);
    source_->ReadDrawn(pixels, image.bits(), int(image.bytesPerLine()));
    source_->EndDrawShown(*window_);
    return image;
}

void Display::Draw() {
    if (!source_ || !window_->isExposed()) return;
    const QSize pixels = WindowPixels();
    DrawInWindow(pixels);
    source_->EndDrawShown(*window_);
}

QSize Display::WindowPixels() const { return window_->size() * window_->devicePixelRatio(); }

// The picture, then the text over it; the caller shows the result.
void Display::DrawInWindow(const QSize& pixels) {
    source_->BeginDrawShown(*window_, pixels);
    const QRect changed = UpdateOverlay(pixels);
    source_->DrawOverlay(overlay_, overlayArea_, changed);
}

QRect Display::UpdateOverlay(const QSize& pixels) {
    if (overlay_.size() != pixels) {
        overlay_ = QImage(pixels, QImage::Format_RGBA8888_Premultiplied);
        overlay_.fill(Qt::transparent);
        overlayArea_ = QRect();
        overlayStale_ = true;
    }
    if (!overlayStale_ && overlayLines_ == written_) return QRect();
    const QRect before = overlayArea_;
    QPainter painter(&overlay_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(before, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.scale(double(pixels.width()) / size_.width(), double(pixels.height()) / size_.height());
    QRectF area;
    for (size_t i = 0; i < written_; ++i) {
        const Line& line = lines_[i];
        painter.setPen(line.pen);
        if (painter.font() != line.font) painter.setFont(line.font);
        painter.drawStaticText(line.x, line.y, line.text);
        area |= QRectF(QPointF(line.x, line.y), line.text.size());
    }
    // Antialiased edges and overhanging glyphs may pass the lines' boxes.
    overlayArea_ = painter.transform().mapRect(area).toAlignedRect().adjusted(-kGlyphMargin, -kGlyphMargin,
                                                                              kGlyphMargin, kGlyphMargin);
    overlayArea_ &= overlay_.rect();
    overlayLines_ = written_;
    overlayStale_ = false;
    return before | overlayArea_;
}

void Display::resizeEvent(QResizeEvent*) { container_->setGeometry(rect()); }

bool Display::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
}

}  // namespace rm
