/*
 * Gives the application's font at the fixed default point size.
 */
#include "platform/ui/fonts.h"

#include <QApplication>

namespace ui {

QFont DefaultFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(kDefaultFontPoints);
    return font;
}

}  // namespace ui
