/*
 * Feeds user input to forms by sending Qt events straight to widgets, with no event loop in
 * between. Mouse events go to the deepest child under a point given in the window's coordinates,
 * with the point mapped into that child's coordinates; key events go to the focus widget. Each
 * public helper ends with ui::RethrowDeferred, so whatever a handler deferred is thrown in the
 * test. MiddleOf and RectOf give a control's geometry in the same window coordinates that ClickAt
 * takes.
 */
#include "support/ui_events.h"

#include "platform/ui/guard.h"
#include "platform/ui/input_box.h"
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ui_events {
namespace {

void SendMouse(ui::Form& form, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QWidget* window = form.hWnd();
    // childAt gives null where no child covers the point, and the window itself then gets the
    // event.
    QWidget* receiver = window->childAt(at);
    if (!receiver) receiver = window;
    const QPoint local = receiver->mapFrom(window, at);
    QMouseEvent event(type, QPointF(local), QPointF(window->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(receiver, &event);
}

}  // namespace

void MoveMouse(ui::Form& form, QPoint at) {
    SendMouse(form, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    ui::RethrowDeferred();
}

void ClickAt(ui::Form& form, QPoint at) {
    SendMouse(form, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // The press holds the left button and the release holds none, as a real click reports them.
    SendMouse(form, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    ui::RethrowDeferred();
}

QPoint MiddleOf(ui::Control& control) {
    QWidget* widget = control.hWnd();
    return widget->mapTo(widget->window(), widget->rect().center());
}

QRect RectOf(ui::Control& control) {
    QWidget* widget = control.hWnd();
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The click lands on whatever child is topmost at the control's middle, so a control covered there
// by another child sends the click to that one.
void Click(ui::Control& control) { ClickAt(control.Parent(), MiddleOf(control)); }

void TypeKey(ui::Form& form, int key, const QString& text) {
    QWidget* window = form.hWnd();
    // With no focus widget the key goes to the window itself.
    QWidget* receiver = window->focusWidget() ? window->focusWidget() : window;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(receiver, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(receiver, &release);
    ui::RethrowDeferred();
}

void CloseBox(ui::Form& form) {
    form.hWnd()->close();
    ui::RethrowDeferred();
}

}  // namespace ui_events
