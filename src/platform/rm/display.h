#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QWindow;

namespace rm {

class Renderer;

// The window that shows a device's picture: a child filling the window a
// clipper is bound to, or a full-screen window of its own. Inside it lies an
// OpenGL window of the screen, into which the renderer that presents draws
// its shown picture straight from graphics memory, scaled to the window, and
// then the lines of text written since the last present, in the picture's
// pixels; the drawing happens when the event queue next runs, after the
// text of the frame is known. Nothing is read back unless a caller asks for
// the picture. Input passes through to the window beneath.
class Display : public QWidget {
    Q_OBJECT

public:
    // With a host, the display fills it and follows its size; without, it is
    // a full-screen top-level window.
    Display(QWidget* host, int width, int height);

    // The renderer's shown picture changed: drop the text written over the
    // last one and show it. A display shows black until its first present.
    void Present(Renderer& source);
    // The shown picture changed in part (a fill); the text stays.
    void Refresh(Renderer& source);
    // The renderer goes away: the display shows black from now on.
    void Forget(const Renderer& source);
    // The picture shown now, read back (the text over it is not part of it).
    const QImage& Picture();

    void SetTextColor(uint32_t color) { textColor_ = color; }
    void SetTextFont(const QFont& font) { font_ = font; }
    // Draws `text` with its top-left corner at picture pixel (x, y) until the
    // next present.
    void TextOut(int x, int y, const QString& text);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Line {
        int x, y;
        QString text;
        QColor color;
        QFont font;
    };
    void Restack();
    void RequestDraw();
    void Draw();
    void DrawLines(const QSize& pixels);

    QSize size_;
    QWindow* window_;
    QWidget* container_;
    Renderer* source_ = nullptr;
    bool drawPending_ = false;
    QImage picture_;
    std::vector<Line> lines_;
    uint32_t textColor_ = 0xFFFFFFFF;
    QFont font_;
};

}  // namespace rm
