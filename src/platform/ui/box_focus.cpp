#include "platform/ui/box_focus.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <xcb/xcb.h>

namespace ui {
namespace {

// While its box waits, sees each window of the program that the X server
// gives the keyboard to, and gives it to the box instead. Qt's own request
// carries the time of the last event it saw, which the server ignores when
// the keyboard moved later than that; the current time always wins.
class KeyboardToBox : public QAbstractNativeEventFilter {
public:
    explicit KeyboardToBox(QDialog& box) : box_(&box) {
        const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        connection_ = x11 ? x11->connection() : nullptr;
        if (connection_) QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
    }
    ~KeyboardToBox() override {
        if (connection_ && QAbstractEventDispatcher::instance())
            QAbstractEventDispatcher::instance()->removeNativeEventFilter(this);
    }
    KeyboardToBox(const KeyboardToBox&) = delete;
    KeyboardToBox& operator=(const KeyboardToBox&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) != XCB_FOCUS_IN) return false;
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        // A box shown over this one keeps the keyboard it is given.
        if (!box_ || QApplication::activeModalWidget() != box_ || focus->event == box_->winId()) return false;
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(box_->winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(connection_);
        return false;
    }

private:
    QPointer<QDialog> box_;
    xcb_connection_t* connection_ = nullptr;
};

}  // namespace

int ExecBox(QDialog& box) {
    const KeyboardToBox passOn(box);
    return box.exec();
}

}  // namespace ui
