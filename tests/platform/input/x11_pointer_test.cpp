// The X pointer's place as the program's windows are told of it: events of
// the core protocol and of the input extension as the client library hands
// them over, and warps that events made before them must not undo.

#include "platform/input/x11_pointer.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <array>
#include <cstring>

namespace {

using Kind = input::PointerEvent::Kind;

constexpr uint8_t kInputOpcode = 131;

// An event as the client library hands it over: the wire's 32 bytes, the
// full request number at 32, then the rest of a generic event.
class RawEvent {
public:
    template <class Value>
    RawEvent& Put(size_t offset, Value value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
        return *this;
    }
    const xcb_generic_event_t& Event() const { return *reinterpret_cast<const xcb_generic_event_t*>(bytes_.data()); }

private:
    alignas(xcb_generic_event_t) std::array<uint8_t, 64> bytes_{};
};

RawEvent Core(uint8_t type, int16_t x, int16_t y, uint32_t sequence) {
    return RawEvent().Put<uint8_t>(0, type).Put<uint32_t>(8, 0x2a).Put(20, x).Put(22, y).Put(32, sequence);
}

// The input extension's places are 16.16 fixed point.
RawEvent Input(uint16_t type, double x, double y, uint32_t sequence, uint8_t opcode = kInputOpcode) {
    return RawEvent()
        .Put<uint8_t>(0, 35)
        .Put(1, opcode)
        .Put(8, type)
        .Put<uint32_t>(20, 0x2a)
        .Put(32, sequence)
        .Put(36, static_cast<int32_t>(x * 65536))
        .Put(40, static_cast<int32_t>(y * 65536));
}

TEST(X11PointerEvents, MotionCrossingAndButtonEventsGiveThePlaceOnTheScreen) {
    struct Case {
        const char* what;
        RawEvent event;
        Kind kind;
        QPoint at;
    };
    const Case cases[] = {
        {"core motion", Core(6, 300, 200, 17), Kind::Moved, {300, 200}},
        {"core motion sent by a client", Core(6 | 0x80, 5, 6, 17), Kind::Moved, {5, 6}},
        {"core press", Core(4, 10, 11, 17), Kind::Moved, {10, 11}},
        {"core enter", Core(7, -20, 40, 17), Kind::Entered, {-20, 40}},
        {"core leave", Core(8, 640, 12, 17), Kind::Left, {640, 12}},
        {"input motion", Input(6, 300.75, 200.25, 17), Kind::Moved, {300, 200}},
        {"input release", Input(5, 1, 2, 17), Kind::Moved, {1, 2}},
        {"input enter left of the origin", Input(7, -20.5, 40, 17), Kind::Entered, {-21, 40}},
        {"input leave", Input(8, 640, 12, 17), Kind::Left, {640, 12}},
    };
    for (const Case& c : cases) {
        const std::optional<input::PointerEvent> read = input::ReadPointerEvent(c.event.Event(), kInputOpcode);
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->kind, c.kind) << c.what;
        EXPECT_EQ(read->at, c.at) << c.what;
        EXPECT_EQ(read->sequence, 17u) << c.what;
        EXPECT_EQ(read->root, 0x2au) << c.what;
    }
}

TEST(X11PointerEvents, OtherEventsTellNothing) {
    const RawEvent others[] = {
        Core(2, 1, 1, 1),                     // a key press
        Core(12, 1, 1, 1),                    // an expose
        Input(2, 1, 1, 1),                    // the input extension's key press
        Input(6, 1, 1, 1, kInputOpcode + 1),  // another extension's generic event
    };
    for (const RawEvent& event : others) EXPECT_FALSE(input::ReadPointerEvent(event.Event(), kInputOpcode));
    EXPECT_FALSE(input::ReadPointerEvent(Input(6, 1, 1, 1, 0).Event(), 0)) << "a server without the extension";
}

input::PointerEvent Seen(Kind kind, QPoint at, uint32_t sequence) { return {kind, sequence, 0x2a, at}; }

TEST(X11PointerTrack, AWarpReadsAtOnceAndOnlyEventsMadeAfterItMoveItOn) {
    input::PointerTrack track({0, 0});
    EXPECT_FALSE(track.Within()) << "before any event the place is the server's answer, not a window's";
    track.Follow(Seen(Kind::Entered, {100, 100}, 10));
    track.Follow(Seen(Kind::Moved, {130, 90}, 11));
    EXPECT_EQ(track.At(), QPoint(130, 90));
    EXPECT_TRUE(track.Within());

    track.Warped({320, 240}, 20);
    EXPECT_EQ(track.At(), QPoint(320, 240));
    track.Follow(Seen(Kind::Moved, {135, 92}, 19));
    EXPECT_EQ(track.At(), QPoint(320, 240)) << "a move made before the warp";
    track.Follow(Seen(Kind::Moved, {325, 242}, 20));
    EXPECT_EQ(track.At(), QPoint(325, 242)) << "the warp's own move, or one after it";
    track.Follow(Seen(Kind::Moved, {330, 245}, 26));
    EXPECT_EQ(track.At(), QPoint(330, 245));
}

TEST(X11PointerTrack, RequestNumbersCountOnAcrossTheirWrap) {
    input::PointerTrack track({0, 0});
    track.Warped({320, 240}, 0xfffffff0u);
    track.Follow(Seen(Kind::Moved, {1, 1}, 0xffffffe0u));
    EXPECT_EQ(track.At(), QPoint(320, 240));
    track.Follow(Seen(Kind::Moved, {2, 2}, 0x00000004u));
    EXPECT_EQ(track.At(), QPoint(2, 2));
}

// Outside the windows no event tells where the pointer goes: a warp then
// puts it at the place itself.
TEST(X11PointerTrack, LeavingTheWindowsKeepsThePlaceOfLeavingAndTheLeaveCountsEvenBeforeAWarp) {
    input::PointerTrack track({0, 0});
    track.Follow(Seen(Kind::Moved, {100, 100}, 10));
    track.Follow(Seen(Kind::Left, {700, 100}, 11));
    EXPECT_EQ(track.At(), QPoint(700, 100));
    EXPECT_FALSE(track.Within());
    track.Follow(Seen(Kind::Entered, {560, 100}, 12));
    EXPECT_TRUE(track.Within());

    track.Warped({320, 240}, 20);
    track.Follow(Seen(Kind::Left, {700, 100}, 19));
    EXPECT_FALSE(track.Within()) << "the warp's offset may not have brought it back";
    EXPECT_EQ(track.At(), QPoint(320, 240));
    track.Follow(Seen(Kind::Entered, {321, 240}, 21));
    EXPECT_TRUE(track.Within());
}

}  // namespace
