/*
 * Decodes raw XCB pointer events, from the core protocol and from the input extension, into
 * PointerEvent, and keeps a PointerTrack of the pointer's place in native pixels. X11Pointer is
 * installed as a native event filter on the application. Each decoded event updates the root
 * window and the track. Warp sends its request without waiting for a reply and records the
 * request's sequence number, so that events made before it cannot move the track back. Position
 * and Warp convert between logical and native pixels by the scale of the screen that holds the
 * point.
 */
#include "platform/input/x11_pointer.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace input {
namespace {

// The name passed to the extension query to learn the input extension's major opcode.
constexpr char kInputExtension[] = "XInputExtension";
// The high bit of response_type marks an event delivered by SendEvent; masking it lets such events
// decode like any other of their kind.
constexpr uint8_t kSentFlag = 0x80;

// Core pointer events (all laid out alike up to the pointer's place).
constexpr uint8_t kCoreButtonPress = 4, kCoreButtonRelease = 5, kCoreMotion = 6, kCoreEnter = 7, kCoreLeave = 8;
// Byte offsets in a core event of the root window (32 bits) and of root_x and root_y (signed 16
// bits each).
constexpr size_t kCoreRoot = 8, kCoreRootX = 20, kCoreRootY = 22;
// The input extension's events come as generic events; its device and
// crossing events are laid out alike up to the pointer's place, which is in
// 16.16 fixed point.
constexpr uint8_t kGenericEvent = 35;
// Offsets, in the generic event header, of the extension's opcode byte and of the 16-bit event
// type.
constexpr size_t kGenericExtension = 1, kGenericType = 8;
constexpr uint16_t kInputButtonPress = 4, kInputButtonRelease = 5, kInputMotion = 6, kInputEnter = 7, kInputLeave = 8;
// Offsets of the root window and of root_x and root_y, which are 32-bit 16.16 fixed-point values.
constexpr size_t kInputRoot = 20, kInputRootX = 36, kInputRootY = 40;
// Where the client library puts the full request number of every event.
constexpr size_t kFullSequence = 32;

// memcpy reads a field at any offset without alignment or aliasing trouble.
template <class Value>
Value Field(const xcb_generic_event_t& event, size_t offset) {
    Value value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&event) + offset, sizeof value);
    return value;
}

// Button presses and releases carry the pointer's place as well, so they count as moves.
std::optional<PointerEvent::Kind> CoreKind(uint8_t type) {
    switch (type) {
        case kCoreButtonPress:
        case kCoreButtonRelease:
        case kCoreMotion:
            return PointerEvent::Kind::Moved;
        case kCoreEnter:
            return PointerEvent::Kind::Entered;
        case kCoreLeave:
            return PointerEvent::Kind::Left;
        default:
            return std::nullopt;
    }
}

std::optional<PointerEvent::Kind> InputKind(uint16_t type) {
    switch (type) {
        case kInputButtonPress:
        case kInputButtonRelease:
        case kInputMotion:
            return PointerEvent::Kind::Moved;
        case kInputEnter:
            return PointerEvent::Kind::Entered;
        case kInputLeave:
            return PointerEvent::Kind::Left;
        default:
            return std::nullopt;
    }
}

// Whole pixels, rounded down like the server's own place of the pointer.
int32_t FromFixed(int32_t fixed) { return fixed >> 16; }

}  // namespace

std::optional<PointerEvent> ReadPointerEvent(const xcb_generic_event_t& event, uint8_t inputOpcode) {
    const uint8_t type = event.response_type & ~kSentFlag;
    PointerEvent read;
    // The full sequence is read for every kind of event, so that each one can be compared with the
    // last warp.
    read.sequence = Field<uint32_t>(event, kFullSequence);
    if (type == kGenericEvent) {
        // Generic events of another extension, and every generic event when the input extension is
        // absent (opcode 0), are not pointer events.
        if (inputOpcode == 0 || Field<uint8_t>(event, kGenericExtension) != inputOpcode) return std::nullopt;
        const std::optional<PointerEvent::Kind> kind = InputKind(Field<uint16_t>(event, kGenericType));
        if (!kind) return std::nullopt;
        read.kind = *kind;
        read.root = Field<uint32_t>(event, kInputRoot);
        // The arithmetic shift floors, so -1.5 (0xFFFE8000) gives -2.
        read.at = {FromFixed(Field<int32_t>(event, kInputRootX)), FromFixed(Field<int32_t>(event, kInputRootY))};
        return read;
    }
    const std::optional<PointerEvent::Kind> kind = CoreKind(type);
    if (!kind) return std::nullopt;
    read.kind = *kind;
    read.root = Field<uint32_t>(event, kCoreRoot);
    // Core events carry whole pixels as signed 16-bit values.
    read.at = {Field<int16_t>(event, kCoreRootX), Field<int16_t>(event, kCoreRootY)};
    return read;
}

// A leave made before the warp still says that the pointer left: the warp
// may not have brought it back, and an offset from a place outside the
// windows would miss.
void PointerTrack::Follow(const PointerEvent& event) {
    // The signed difference compares sequence numbers modulo 2^32, so the comparison still holds
    // when the counter wraps. For example, event 0xFFFFFFFE against warp 1 gives -3, which is
    // before the warp.
    const bool beforeWarp = warp_ && static_cast<int32_t>(event.sequence - *warp_) < 0;
    if (event.kind == PointerEvent::Kind::Left) within_ = false;
    // Other events from before the warp carry the old place; dropping them keeps the warped place.
    if (beforeWarp) return;
    at_ = event.at;
    // A move or an entry both mean that the pointer is inside one of the program's windows.
    if (event.kind != PointerEvent::Kind::Left) within_ = true;
}

void PointerTrack::Warped(QPoint to, uint32_t sequence) {
    // The target shows at once; from now on, events numbered before this request are ignored.
    at_ = to;
    warp_ = sequence;
}

std::unique_ptr<X11Pointer> X11Pointer::OnThisDisplay() {
    const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return nullptr;
    // Starts from the first screen's root; the pointer query, when it answers, replaces it with
    // the root the pointer is actually on.
    uint32_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    QPoint at;
    // The one synchronous round trip. Without a reply the place stays at (0,0) and the pointer
    // counts as outside.
    if (xcb_query_pointer_reply_t* pointer =
            xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr)) {
        root = pointer->root;
        at = {pointer->root_x, pointer->root_y};
        // XCB replies are allocated with malloc and belong to the caller.
        std::free(pointer);
    }
    uint8_t inputOpcode = 0;
    if (xcb_query_extension_reply_t* extension = xcb_query_extension_reply(
            connection, xcb_query_extension(connection, sizeof kInputExtension - 1, kInputExtension), nullptr)) {
        // The opcode stays 0 without the extension, which ReadPointerEvent takes to mean that no
        // extension events exist.
        if (extension->present) inputOpcode = extension->major_opcode;
        std::free(extension);
    }
    std::unique_ptr<X11Pointer> pointer(new X11Pointer(connection, root, at, inputOpcode));
    // The destructor removes this filter again, so the application never calls into a deleted
    // tracker.
    QCoreApplication::instance()->installNativeEventFilter(pointer.get());
    return pointer;
}

X11Pointer::X11Pointer(xcb_connection_t* connection, uint32_t root, QPoint at, uint8_t inputOpcode)
    : connection_(connection), root_(root), inputOpcode_(inputOpcode), track_(at) {}

X11Pointer::~X11Pointer() {
    // The application may already be gone at shutdown, so it is checked first.
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
}

Point X11Pointer::Position() const {
    const QPoint at = NativeToLogical(track_.At());
    return {at.x(), at.y()};
}

void X11Pointer::Warp(Point to) {
    const QPoint target = LogicalToNative({to.x, to.y});
    xcb_void_cookie_t request;
    // Inside the windows, a warp with no source and no destination window is relative. For
    // example, known (100,100) with target (110,90) moves the pointer by (10,-10) and keeps any
    // motion not yet seen.
    if (track_.Within()) {
        const QPoint by = target - track_.At();
        // A zero offset sends nothing, so no warp sequence is recorded.
        if (by.isNull()) return;
        request = xcb_warp_pointer(connection_, XCB_NONE, XCB_NONE, 0, 0, 0, 0, static_cast<int16_t>(by.x()),
                                   static_cast<int16_t>(by.y()));
    } else {
        // Outside the windows, the pointer is warped to an absolute place on the root window it
        // was last seen on.
        request = xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, static_cast<int16_t>(target.x()),
                                   static_cast<int16_t>(target.y()));
    }
    // The flush sends the request now; no reply is awaited.
    xcb_flush(connection_);
    track_.Warped(target, request.sequence);
}

bool X11Pointer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Only XCB events are read; every other type passes untouched.
    if (eventType != "xcb_generic_event_t") return false;
    if (const std::optional<PointerEvent> event =
            ReadPointerEvent(*static_cast<const xcb_generic_event_t*>(message), inputOpcode_)) {
        // The root is kept so that an absolute warp targets the screen the pointer is on.
        root_ = event->root;
        track_.Follow(*event);
    }
    // The filter never consumes an event, so the toolkit still receives all of them.
    return false;
}

QPoint LogicalToNative(QPoint logical) {
    // A point off every screen is returned unchanged.
    const QScreen* screen = QGuiApplication::screenAt(logical);
    if (!screen) return logical;
    const QPoint origin = screen->geometry().topLeft();
    // For example, a screen at (1920,0) with ratio 2 turns logical (2020,50) into (1920+200,
    // 0+100) = (2120,100).
    return origin + (logical - origin) * screen->devicePixelRatio();
}

QPoint NativeToLogical(QPoint native) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const QRect area = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        // The native area keeps the top left corner and scales the size. Dividing undoes
        // LogicalToNative, so (2120,100) gives (2020,50) again; a point on no screen is returned
        // unchanged.
        if (QRect(area.topLeft(), area.size() * ratio).contains(native))
            return area.topLeft() + (native - area.topLeft()) / ratio;
    }
    return native;
}

}  // namespace input
