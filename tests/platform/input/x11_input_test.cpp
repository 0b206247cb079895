// The system source on a real X server: keys and buttons that the X test
// extension presses reach the devices with their DirectInput codes, and the
// cursor moves where the program puts it.

#include "platform/input/cursor.h"
#include "platform/input/direct_input.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

class X11Input : public testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(0, 0, 200, 200);
        window.show();
        ASSERT_TRUE(Within([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
        auto directInput = input::DirectInputCreate();
        keyboard = directInput->CreateDevice("GUID_SysKeyboard");
        keyboard->SetCommonDataFormat(input::DIFORMAT_KEYBOARD);
        keyboard->Acquire();
        mouse = directInput->CreateDevice("GUID_SysMouse");
        mouse->SetCommonDataFormat(input::DIFORMAT_MOUSE);
        mouse->Acquire();
        // Without a window manager the keyboard follows the pointer. Each
        // test starts with the pointer moved within the window and that move
        // seen: one left at (100, 100) by the test before would read right
        // at once, before the program knows the pointer is over its window.
        for (const char* at : {"90", "100"}) {
            XTest({"mousemove", at, at});
            ASSERT_TRUE(Within(ReadsAsTheToolkit)) << at;
        }
    }

    static void XTest(const QStringList& arguments) {
        ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
    }
    // Lets events arrive until `condition` holds, for at most two seconds.
    static bool Within(const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return condition();
    }
    bool KeyDown(int32_t code) { return keyboard->GetDeviceStateKeyboard().Key(code) & 0x80; }
    // Whether the cursor reads where the toolkit, asking the server, finds it.
    static bool ReadsAsTheToolkit() {
        const QPoint at = QCursor::pos();
        return input::GetCursorPos() == input::Point{at.x(), at.y()};
    }

    QWidget window;
    std::shared_ptr<input::Device> keyboard;
    std::shared_ptr<input::Device> mouse;
};

TEST_F(X11Input, KeysReadDownWhileHeld) {
    const struct {
        const char* key;
        int32_t code;
    } keys[] = {{"Escape", 1},      {"p", 25},   {"F5", 63},    {"KP_Add", 78},
                {"Control_R", 157}, {"Up", 200}, {"Next", 209}, {"Delete", 211}};
    for (const auto& key : keys) {
        XTest({"keydown", key.key});
        EXPECT_TRUE(Within([&] { return KeyDown(key.code); })) << key.key;
        XTest({"keyup", key.key});
        EXPECT_TRUE(Within([&] { return !KeyDown(key.code); })) << key.key;
    }
}

TEST_F(X11Input, ButtonsReadDownWhileHeld) {
    for (const int button : {0, 1}) {
        const QString xButton = button == 0 ? "1" : "3";
        XTest({"mousedown", xButton});
        EXPECT_TRUE(Within([&] { return mouse->GetDeviceStateMouse().buttons[button] != 0; })) << button;
        XTest({"mouseup", xButton});
        EXPECT_TRUE(Within([&] { return mouse->GetDeviceStateMouse().buttons[button] == 0; })) << button;
    }
}

// The cursor is read from the events the program's windows receive, so a
// read right after a move already gives the place the cursor was put at.
TEST_F(X11Input, CursorReadsWhereItIsPutAtOnceAndFollowsThePointer) {
    input::SetCursorPos(50, 60);
    EXPECT_EQ(input::GetCursorPos(), (input::Point{50, 60}));
    EXPECT_TRUE(Within([] { return QCursor::pos() == QPoint(50, 60); }));
    XTest({"mousemove", "120", "130"});
    EXPECT_TRUE(Within([] { return input::GetCursorPos() == input::Point{120, 130}; }));
}

// xdotool places the pointer in the display's pixels; the cursor reads in the
// toolkit's, which the test runs again at twice the display's
// (QT_SCALE_FACTOR).
TEST_F(X11Input, CursorReadsAndIsPutInTheToolkitsPixelsAtAnyScale) {
    for (const char* at : {"30 40", "75 21", "199 150"}) {
        XTest((QString("mousemove ") + at).split(' '));
        EXPECT_TRUE(Within(ReadsAsTheToolkit)) << at;
    }
    input::SetCursorPos(40, 50);
    EXPECT_TRUE(Within([] { return QCursor::pos() == QPoint(40, 50); }));
    EXPECT_TRUE(ReadsAsTheToolkit());
}

// A move that the program has not seen when it puts the cursor back is kept
// on top of the new place, and its own late event does not undo the put.
TEST_F(X11Input, AMoveNotYetSeenWhenTheCursorIsPutIsKeptOnTopOfIt) {
    XTest({"mousemove_relative", "--", "7", "-4"});
    input::SetCursorPos(50, 60);
    EXPECT_EQ(input::GetCursorPos(), (input::Point{50, 60}));
    EXPECT_TRUE(Within([] { return input::GetCursorPos() == input::Point{57, 56}; }));
    EXPECT_EQ(QCursor::pos(), QPoint(57, 56));
}

// Outside the program's windows the pointer moves unseen: putting it back
// puts it at the place itself.
TEST_F(X11Input, CursorPutBackFromOutsideTheWindowsLandsAtThePlace) {
    XTest({"mousemove", "400", "400"});
    ASSERT_TRUE(Within([] { return input::GetCursorPos() == input::Point{400, 400}; }));
    XTest({"mousemove", "600", "500"});
    input::SetCursorPos(50, 60);
    EXPECT_TRUE(Within([] { return QCursor::pos() == QPoint(50, 60); }));
    EXPECT_EQ(input::GetCursorPos(), (input::Point{50, 60}));
}

}  // namespace
