/*
 * Shows a modal message box for a prompt, or hands the prompt, style and caption to a handler
 * installed with SetMessageBoxHandler instead. The style's bits under 0x70 choose the icon, its
 * bits under 0x7 choose the buttons, and the pressed button maps back to a vb result.
 */
#include "platform/ui/message_box.h"

#include "platform/ui/box_focus.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace ui {
namespace {
// A function-local static shared by every call; it stays empty until a handler is set.
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

QMessageBox::Icon IconOf(int style) {
    switch (style & 0x70) {
        case vbCritical:
            return QMessageBox::Critical;
        case vbExclamation:
            return QMessageBox::Warning;
        case vbInformation:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}
}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }

int MsgBox(const std::string& prompt, int style, const std::string& title) {
    // An empty title falls back to the application's name.
    const std::string caption = title.empty() ? QApplication::applicationName().toStdString() : title;
    // A set handler replaces the dialog, and its answer is returned as it is.
    if (Handler()) return Handler()({prompt, style, caption});

    QMessageBox box(IconOf(style), QString::fromStdString(caption), QString::fromStdString(prompt));
    box.setTextFormat(Qt::PlainText);  // prompts hold text from servers and players, shown as it is
    // Any button style other than OKCancel or YesNo gets an OK button only.
    switch (style & 0x7) {
        case vbOKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case vbYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    // Any other result, Ok among them, returns vbOK.
    switch (ExecBox(box)) {
        case QMessageBox::Cancel:
            return vbCancel;
        case QMessageBox::Yes:
            return vbYes;
        case QMessageBox::No:
            return vbNo;
        default:
            return vbOK;
    }
}

}  // namespace ui
