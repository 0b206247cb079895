#pragma once

// The brightest colour in a picture: for text on a black background, the
// text's own colour, whatever the smoothing of its edges (small text may
// never cover a whole pixel, so compare it with CloseTo).

#include <QColor>
#include <QImage>

#include <cstdlib>

// The toolkit's colour of disabled text.
inline const QColor kGreyText(128, 128, 128);

inline QColor Brightest(const QImage& picture) {
    const auto lightness = [](const QColor& colour) { return colour.red() + colour.green() + colour.blue(); };
    QColor brightest(Qt::black);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (const QColor colour = picture.pixelColor(x, y); lightness(colour) > lightness(brightest))
                brightest = colour;
    return brightest;
}

// Within a few steps of `wanted` in each of red, green and blue.
inline bool CloseTo(const QColor& colour, const QColor& wanted) {
    constexpr int kSteps = 8;
    return std::abs(colour.red() - wanted.red()) <= kSteps && std::abs(colour.green() - wanted.green()) <= kSteps &&
           std::abs(colour.blue() - wanted.blue()) <= kSteps;
}
