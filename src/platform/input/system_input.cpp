/*
 * Feeds the shared key and button state from one event filter on the application object, and
 * answers cursor questions through the X pointer tracker when there is one, or through QCursor
 * otherwise. Instance makes the object on first use with the application as its parent, so the
 * application deletes it. The QPointer goes null on that deletion, and a later call would make a
 * new object. The filter turns native scan codes into the game's key codes, sets every listed
 * button from the held mask, and releases everything when the application loses activation.
 */
#include "platform/input/system_input.h"

#include "platform/failure.h"
#include "platform/input/input_failures.h"
#include "platform/input/key_codes.h"
#include "platform/input/x11_pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <utility>

namespace input {
namespace {

// The state's number for each toolkit button; buttons missing from this table are never tracked.
constexpr std::pair<Qt::MouseButton, size_t> ButtonNumbers[] = {
    {Qt::LeftButton, 0}, {Qt::RightButton, 1}, {Qt::MiddleButton, 2}, {Qt::BackButton, 3}};

}  // namespace

SystemInput& SystemInput::Instance() {
    static QPointer<SystemInput> instance;
    if (!instance) {
        QCoreApplication* application = QCoreApplication::instance();
        // Without an application object there is nothing to install the filter on and nothing to
        // own the instance.
        if (!application) throw Failure(failure::NotInitialized, "The input services need the application object");
        instance = new SystemInput(application);
    }
    return *instance;
}

// pointer_ is null when the application is not on X; every cursor call below checks it.
SystemInput::SystemInput(QObject* application) : QObject(application), pointer_(X11Pointer::OnThisDisplay()) {
    application->installEventFilter(this);
}

SystemInput::~SystemInput() = default;

Point SystemInput::CursorPos() const {
    // The tracker answers without a round trip to the server; otherwise QCursor asks the window
    // system.
    if (pointer_) return pointer_->Position();
    const QPoint position = QCursor::pos();
    return {position.x(), position.y()};
}

void SystemInput::MoveCursor(Point point) {
    if (pointer_) return pointer_->Warp(point);
    QCursor::setPos(point.x, point.y);
}

void SystemInput::SetCursorVisible(bool visible) {
    if (visible) {
        // Override cursors stack, so this pops the blank cursor that the last hide pushed.
        QGuiApplication::restoreOverrideCursor();
    } else {
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
}

bool SystemInput::eventFilter(QObject*, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool press = event->type() == QEvent::KeyPress;
            // A repeated press still says the key is held: after the input
            // was lost and everything released, it is how a key held all
            // along comes back down. A repeat's release is no release.
            if (key->isAutoRepeat() && !press) break;
            // A scan code the table does not know gives 0 and is ignored.
            if (const uint8_t code = KeyCodeFromNativeScanCode(key->nativeScanCode())) SetKey(code, press);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            // buttons() is the mask after the event, so a press, a double click and a release are
            // all handled alike. For example, releasing left while right is held sets button 0 up
            // and button 1 down.
            const Qt::MouseButtons held = static_cast<QMouseEvent*>(event)->buttons();
            for (const auto& [button, number] : ButtonNumbers) SetButton(number, held.testFlag(button));
            break;
        }
        case QEvent::ApplicationDeactivate:
            // Releases made while the program is inactive never arrive, so all keys and buttons
            // are set up now.
            ReleaseAll();
            break;
        default:
            break;
    }
    // False passes every event on to its target unchanged.
    return false;
}

}  // namespace input
