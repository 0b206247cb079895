#pragma once

// What the screen shows of a widget, read from the display server: the
// pictures of windows that draw with OpenGL are there and nowhere else. The
// widget's pending paints are done and flushed first.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

inline QImage ShownOnScreen(QWidget& widget) {
    widget.window()->repaint();
    // Repaints of OpenGL windows may wait for the next update request.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100) QCoreApplication::processEvents();
    const QPoint at = widget.mapToGlobal(QPoint());
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), widget.width(), widget.height()).toImage();
}
