#pragma once

// The pointer of an X display known without asking the X server. What
// callers get:
//  - X11Pointer::OnThisDisplay(): the pointer of the application's X display,
//    followed from the pointer events the program's windows receive; none
//    when the application does not run on X. It asks the server once, at its
//    start, where the pointer is.
//  - Position(): where the pointer is now as far as those events tell, in
//    the toolkit's (logical) pixels. Moved outside the program's windows it
//    is where the pointer left them.
//  - Warp(to): puts the pointer there without waiting for the server's
//    answer; Position() gives `to` at once.
//
// Asking the server (QCursor::pos(), QCursor::setPos()) costs a synchronous
// round trip each, too much for a call made every frame.
//
// Events that the server made before a warp took effect still carry the
// place before it. They arrive after the warp and must not undo it: each
// event carries the number of the last request the server had handled when
// it made the event, so an event made before the warp's request is left
// aside (PointerTrack).
//
// While the pointer is known to lie within the program's windows, a warp
// moves it by the offset from its known place to the target: a move the
// user made that the program has not seen yet is kept and read in the next
// frame, where a warp to the place itself would drop it. Once it has left
// them its place is unknown and a warp puts it at the place itself.

#include "platform/input/input_source.h"

#include <QAbstractNativeEventFilter>
#include <QPoint>

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace input {

// What a pointer event tells: the pointer's place on the screen in the
// display's (native) pixels, and whether it moved within a window of the
// program, came into one or left it.
struct PointerEvent {
    enum class Kind { Moved, Entered, Left };
    Kind kind = Kind::Moved;
    uint32_t sequence = 0;  // the last request the server had handled
    uint32_t root = 0;      // the screen's root window
    QPoint at;
};

// The pointer events of the core protocol and of the input extension
// (`inputOpcode`, its major opcode; 0 without it); none for other events.
std::optional<PointerEvent> ReadPointerEvent(const xcb_generic_event_t& event, uint8_t inputOpcode);

// The pointer's place, in native pixels, as the events and warps tell it.
class PointerTrack {
public:
    explicit PointerTrack(QPoint at) : at_(at) {}

    QPoint At() const { return at_; }
    // Whether the pointer lies within the program's windows as far as the
    // events tell: only then may a warp move it by an offset.
    bool Within() const { return within_; }

    void Follow(const PointerEvent& event);
    // A warp to `to` by the request numbered `sequence`.
    void Warped(QPoint to, uint32_t sequence);

private:
    QPoint at_;
    bool within_ = false;
    std::optional<uint32_t> warp_;
};

class X11Pointer : public QAbstractNativeEventFilter {
public:
    static std::unique_ptr<X11Pointer> OnThisDisplay();
    ~X11Pointer() override;
    X11Pointer(const X11Pointer&) = delete;
    X11Pointer& operator=(const X11Pointer&) = delete;

    Point Position() const;
    void Warp(Point to);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    X11Pointer(xcb_connection_t* connection, uint32_t root, QPoint at, uint8_t inputOpcode);

    xcb_connection_t* connection_;
    uint32_t root_;
    uint8_t inputOpcode_;
    PointerTrack track_;
};

// Between the toolkit's pixels and the display's, by the scale of the screen
// that holds the point: each screen keeps its top left corner in both.
QPoint LogicalToNative(QPoint logical);
QPoint NativeToLogical(QPoint native);

}  // namespace input
