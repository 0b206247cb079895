#pragma once

#include "platform/input/input_source.h"

#include <QObject>

#include <memory>

namespace input {

class X11Pointer;

// The system's keyboard, mouse and cursor. Key and button state comes from
// an event filter on the application object, so every window of the
// program feeds it and none has to be named. Key repeats are not presses; a
// key or button released while the program had lost the input would never
// be seen going up, so losing the input releases everything. Hiding the
// cursor puts a blank application override cursor in place (the toolkit
// layer sets its pointers on windows, never as the override, so the two do
// not fight). On X the cursor's place is followed from the pointer events of
// the program's windows and put without waiting for the server
// (x11_pointer.h): the game reads and puts it every frame, and asking the
// server costs a round trip each time. Elsewhere the toolkit's cursor is
// asked.
class SystemInput : public QObject, public InputSource {
    Q_OBJECT
public:
    // The one instance, owned by the application object.
    static SystemInput& Instance();
    ~SystemInput() override;

    Point CursorPos() const override;
    void MoveCursor(Point point) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SystemInput(QObject* application);
    void SetCursorVisible(bool visible) override;

    std::unique_ptr<X11Pointer> pointer_;  // none off X
};

}  // namespace input
