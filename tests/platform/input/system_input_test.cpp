// The system source, fed with the toolkit events that a window of the
// program would receive.

#include "platform/input/cursor.h"
#include "platform/input/direct_input.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace {

// The test puts these into each QKeyEvent as the native scan code and reads the key back at the
// DirectInput index in the comment, so a wrong mapping shows as a key that never reads down.
constexpr uint32_t X11Up = 111;  // DirectInput 200
constexpr uint32_t X11P = 33;    // DirectInput 25

class SystemInput : public testing::Test {
protected:
    // Each test gets its own keyboard and mouse, each given its data format and acquired before
    // any event is sent.
    void SetUp() override {
        auto directInput = input::DirectInputCreate();
        keyboard = directInput->CreateDevice("GUID_SysKeyboard");
        keyboard->SetCommonDataFormat(input::DIFORMAT_KEYBOARD);
        keyboard->Acquire();
        mouse = directInput->CreateDevice("GUID_SysMouse");
        mouse->SetCommonDataFormat(input::DIFORMAT_MOUSE);
        mouse->Acquire();
    }
    // Deactivating after each test releases whatever a test left held, as
    // LosingTheInputReleasesKeysAndButtons shows.
    void TearDown() override { LoseInput(); }

    void Key(QEvent::Type type, uint32_t keycode, bool autoRepeat = false) {
        // The key is given as Qt::Key_unknown, so only the native scan code can tell the source
        // which key this is; autoRepeat marks the release and press pairs that a held key
        // produces.
        QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, keycode, 0, 0, QString(), autoRepeat);
        QCoreApplication::sendEvent(&window, &event);
    }
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        // button is the one that changed and held is every button down after the event, as the
        // toolkit reports them; the place is always (5, 5).
        QMouseEvent event(type, QPointF(5, 5), QPointF(5, 5), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }
    void LoseInput() {
        // The deactivation goes to the application object, not to the window, as when the whole
        // program loses focus.
        QEvent event(QEvent::ApplicationDeactivate);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
    // Reads 0x80 for a key down and 0 for a key up.
    uint8_t KeyState(int32_t code) { return keyboard->GetDeviceStateKeyboard().Key(code); }

    QWidget window;
    std::shared_ptr<input::Device> keyboard;
    std::shared_ptr<input::Device> mouse;
};

TEST_F(SystemInput, KeyHeldThenReleasedReadsDownThenUp) {
    Key(QEvent::KeyPress, X11Up);
    EXPECT_EQ(KeyState(200), 0x80);
    EXPECT_EQ(KeyState(200), 0x80) << "a held key stays down from frame to frame";
    // A repeat arrives as a release followed by a press, both flagged autoRepeat, in that order.
    Key(QEvent::KeyRelease, X11Up, true);
    Key(QEvent::KeyPress, X11Up, true);
    EXPECT_EQ(KeyState(200), 0x80) << "key repeats are neither releases nor presses";
    Key(QEvent::KeyRelease, X11Up);
    EXPECT_EQ(KeyState(200), 0);
}

TEST_F(SystemInput, LosingTheInputReleasesKeysAndButtons) {
    Key(QEvent::KeyPress, X11Up);
    Key(QEvent::KeyPress, X11P);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    LoseInput();
    EXPECT_EQ(KeyState(200), 0);
    EXPECT_EQ(KeyState(25), 0);
    // buttons[1] is the right button and buttons[0] the left, as MouseButtonsFollowTheHeldButtons
    // pairs them.
    EXPECT_EQ(mouse->GetDeviceStateMouse().buttons[1], 0);
}

// The press that began the hold came while the program had lost the input
// (or never reached it): the key's repeats are all the program hears of it.
TEST_F(SystemInput, AKeyHeldThroughALossOfTheInputReadsDownAtItsNextRepeat) {
    Key(QEvent::KeyPress, X11P);
    LoseInput();
    Key(QEvent::KeyRelease, X11P, true);
    EXPECT_EQ(KeyState(25), 0) << "a repeat's release is no press";
    Key(QEvent::KeyPress, X11P, true);
    EXPECT_EQ(KeyState(25), 0x80);
    Key(QEvent::KeyRelease, X11P, true);
    EXPECT_EQ(KeyState(25), 0x80) << "nor a release";
    Key(QEvent::KeyRelease, X11P);
    EXPECT_EQ(KeyState(25), 0);
}

TEST_F(SystemInput, MouseButtonsFollowTheHeldButtons) {
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    input::MouseState state = mouse->GetDeviceStateMouse();
    EXPECT_NE(state.buttons[0], 0);
    EXPECT_NE(state.buttons[1], 0);
    // Presses carry no motion, so x reads 0 even though each event is at (5, 5).
    EXPECT_EQ(state.x, 0);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::RightButton);
    state = mouse->GetDeviceStateMouse();
    EXPECT_EQ(state.buttons[0], 0);
    EXPECT_NE(state.buttons[1], 0);
}

TEST(SystemCursor, ShowCounterHidesWithABlankOverrideCursor) {
    input::DirectInputCreate();
    // The count starts at 0, each false takes one off, each true adds one, and the blank override
    // cursor is set only while the count is below 0: from 1, a false gives 0 and sets no override.
    EXPECT_EQ(input::ShowCursor(false), -1);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_EQ(input::ShowCursor(false), -2);
    EXPECT_EQ(input::ShowCursor(true), -1);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "every hide needs its own show";
    EXPECT_EQ(input::ShowCursor(true), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(input::ShowCursor(true), 1);
    EXPECT_EQ(input::ShowCursor(false), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(SystemCursor, SetThenGetInScreenPixels) {
    input::DirectInputCreate();
    // SetCursorPos takes screen pixels, and the place reads back alike from GetCursorPos and from
    // the toolkit's QCursor::pos.
    input::SetCursorPos(123, 45);
    EXPECT_EQ(input::GetCursorPos(), (input::Point{123, 45}));
    EXPECT_EQ(QCursor::pos(), QPoint(123, 45));
}

}  // namespace
