#include "platform/rm/display.h"

#include <QEvent>
#include <QPainter>

namespace rm {

Display::Display(QWidget* host, int width, int height)
    : QWidget(host), picture_(width, height, QImage::Format_RGBA8888) {
    picture_.fill(Qt::black);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    if (host) {
        // Lies under the host's other children, such as a chat box.
        setGeometry(host->rect());
        lower();
        host->installEventFilter(this);
        show();
    } else {
        setWindowFlag(Qt::FramelessWindowHint);
        showFullScreen();
    }
}

void Display::Present() {
    written_ = 0;
    AskForPaint();
}

// One request per paint: each further one would cost the toolkit a region.
void Display::AskForPaint() {
    if (paintAsked_) return;
    paintAsked_ = true;
    update();
}

void Display::TextOut(int x, int y, const std::string& text) {
    if (written_ == lines_.size()) lines_.emplace_back();
    Line& line = lines_[written_++];
    if (line.source != text || line.font != font_ || line.color != textColor_) LayOut(line, text);
    line.x = x;
    line.y = y;
    AskForPaint();
}

void Display::LayOut(Line& line, const std::string& text) {
    line.source = text;
    line.font = font_;
    line.color = textColor_;
    line.pen = QPen(QColor::fromRgb(textColor_ & 0xFFFFFF));
    line.text.setText(QString::fromStdString(text));
    line.text.setTextFormat(Qt::PlainText);
    line.text.prepare(QTransform(), font_);
    // The painter starts with this font, and sets none per frame.
    if (font() != font_) setFont(font_);
}

void Display::paintEvent(QPaintEvent*) {
    paintAsked_ = false;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, picture_.size() != size());
    painter.drawImage(rect(), picture_);
    if (written_ == 0) return;
    painter.scale(double(width()) / picture_.width(), double(height()) / picture_.height());
    for (size_t i = 0; i < written_; ++i) {
        const Line& line = lines_[i];
        painter.setPen(line.pen);
        if (painter.font() != line.font) painter.setFont(line.font);
        painter.drawStaticText(line.x, line.y, line.text);
    }
}

bool Display::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
}

}  // namespace rm
