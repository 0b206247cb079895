#include "platform/rm/display.h"

#include "platform/rm/renderer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QOpenGLPaintDevice>
#include <QPainter>
#include <QWindow>

#include <functional>

namespace rm {
namespace {

const QEvent::Type kDrawEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The OpenGL window of a display: takes no input, and asks for a drawing
// whenever the screen uncovers it.
class DisplayWindow : public QWindow {
public:
    explicit DisplayWindow(std::function<void()> exposed) : exposed_(std::move(exposed)) {
        setSurfaceType(QSurface::OpenGLSurface);
        setFormat(Renderer::Format());
        setFlags(Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (isExposed()) exposed_();
    }

private:
    std::function<void()> exposed_;
};

}  // namespace

Display::Display(QWidget* host, int width, int height)
    : QWidget(host),
      size_(width, height),
      window_(new DisplayWindow([this] { RequestDraw(); })),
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

void Display::Present(Renderer& source) {
    lines_.clear();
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

void Display::Forget(const Renderer& source) {
    if (source_ != &source) return;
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

void Display::TextOut(int x, int y, const QString& text) {
    lines_.push_back({x, y, text, QColor::fromRgb(textColor_ & 0xFFFFFF), font_});
    RequestDraw();
}

// One drawing per pass of the event queue, however many presents and lines
// came before it.
void Display::RequestDraw() {
    if (drawPending_) return;
    drawPending_ = true;
    QCoreApplication::postEvent(this, new QEvent(kDrawEvent));
}

bool Display::event(QEvent* event) {
    if (event->type() != kDrawEvent) return QWidget::event(event);
    drawPending_ = false;
    Draw();
    return true;
}

void Display::Draw() {
    if (!source_ || !window_->isExposed()) return;
    const QSize pixels = window_->size() * window_->devicePixelRatio();
    source_->BeginDrawShown(*window_, pixels);
    DrawLines(pixels);
    source_->EndDrawShown(*window_);
}

void Display::DrawLines(const QSize& pixels) {
    if (lines_.empty()) return;
    QOpenGLPaintDevice device(pixels);
    QPainter painter(&device);
    painter.scale(double(pixels.width()) / size_.width(), double(pixels.height()) / size_.height());
    for (const Line& line : lines_) {
        painter.setPen(line.color);
        painter.setFont(line.font);
        painter.drawText(QPoint(line.x, line.y + QFontMetrics(line.font).ascent()), line.text);
    }
}

void Display::resizeEvent(QResizeEvent*) { container_->setGeometry(rect()); }

bool Display::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
}

}  // namespace rm
