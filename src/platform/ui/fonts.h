#pragma once

// What callers get: the font a form and its controls start with, the
// toolkit's default size of 8 points (at the layer's fixed 96 dots per
// inch) in the application's face. The windows were laid out in twips for
// that size; the system's larger default would wrap and cut their captions.

#include <QFont>

namespace ui {

inline constexpr float kDefaultFontPoints = 8;

QFont DefaultFont();

}  // namespace ui
