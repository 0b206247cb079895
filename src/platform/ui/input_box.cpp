/*
 * Asks the user for one line of text and returns it, or an empty string when the box is not
 * accepted; a handler set with SetInputBoxHandler replaces the box and gets the prompt, caption
 * and default text.
 */
#include "platform/ui/input_box.h"

#include "platform/ui/box_focus.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>

#include <utility>

namespace ui {
namespace {
InputBoxHandler& Handler() {
    static InputBoxHandler handler;
    return handler;
}
}  // namespace

void SetInputBoxHandler(InputBoxHandler handler) { Handler() = std::move(handler); }

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
    // An empty title falls back to the application's name.
    const std::string caption = title.empty() ? QApplication::applicationName().toStdString() : title;
    if (Handler()) return Handler()({prompt, caption, defaultText});

    QInputDialog box;
    box.setWindowTitle(QString::fromStdString(caption));
    box.setLabelText(QString::fromStdString(prompt));
    // The prompt is shown as it is, never as markup.
    for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    box.setTextValue(QString::fromStdString(defaultText));
    // Any result but Accepted, such as Esc or closing the box, returns the same empty string as
    // accepting empty text.
    if (ExecBox(box) != QDialog::Accepted) return {};
    return box.textValue().toStdString();
}

}  // namespace ui
