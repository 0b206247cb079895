#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QStaticText>
#include <QWidget>

#include <cstdint>
#include <string>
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
//
// Each line is laid out once per change of its text, and the lines are drawn
// into a picture of the window's size only when they change: a frame that
// writes the lines of the last one again lays out, draws and allocates no
// text.
class Display : public QWidget {
    Q_OBJECT

public:
    // With a host, the display fills it and follows its size; without, it is
    // a full-screen top-level window.
    Display(QWidget* host, int width, int height);
    ~Display() override;

    // The renderer's shown picture changed: drop the text written over the
    // last one and show it. A display shows black until its first present.
    void Present(Renderer& source);
    // The shown picture changed in part (a fill); the text stays.
    void Refresh(Renderer& source);
    // The renderer goes away: the display shows black from now on.
    void Forget(Renderer& source);
    // The picture shown now, read back (the text over it is not part of it).
    const QImage& Picture();
    // What the window shows: the picture scaled to it with the text over
    // it, drawn again now and read back, whatever covers the window on the
    // screen (for tests).
    QImage Grab();

    void SetTextColor(uint32_t color) { textColor_ = color; }
    void SetTextFont(const QFont& font) { font_ = font; }
    // Draws `text` with its top-left corner at picture pixel (x, y) until the
    // next present.
    void TextOut(int x, int y, const std::string& text);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The n-th line written since a present keeps its layout for the n-th
    // line of the next frame.
    struct Line {
        int x = 0, y = 0;  // top-left corner
        std::string source;
        QStaticText text;
        QPen pen;
        QFont font;
        uint32_t color = 0;
    };
    void LayOut(Line& line, const std::string& text);
    void Restack();
    void LeaveWindow();
    void RequestDraw();
    void Draw();
    // Brings the overlay up to the lines written; returns the part of it
    // that changed.
    QRect UpdateOverlay(const QSize& pixels);
    QSize WindowPixels() const;
    void DrawInWindow(const QSize& pixels);

    QSize size_;
    QWindow* window_;
    QWidget* container_;
    Renderer* source_ = nullptr;
    bool drawPending_ = false;
    QImage picture_;
    // The lines as drawn over the window's picture: transparent but in
    // `overlayArea_`, which holds the first `overlayLines_` lines.
    QImage overlay_;
    QRect overlayArea_;
    size_t overlayLines_ = 0;
    bool overlayStale_ = true;
    std::vector<Line> lines_;
    size_t written_ = 0;  // lines written since the last present
    uint32_t textColor_ = 0xFFFFFFFF;
    QFont font_;
};

}  // namespace rm
