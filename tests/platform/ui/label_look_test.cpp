// How labels show: greyed when disabled, and their captions within their
// rectangles at the toolkit's default font size.

#include "platform/ui/colour.h"
#include "platform/ui/fonts.h"
#include "platform/ui/form.h"
#include "platform/ui/frame.h"
#include "platform/ui/label.h"
#include "support/brightest.h"
#include "support/ui_events.h"

#include <QImage>
#include <QWidget>

#include <string>

namespace {

// White label-buttons in a black frame on a black window, as the lobby has
// them: red under the mouse, white again over the frame.
class Lobby : public ui::Form {
public:
    Lobby() : ui::Form("Lobby") {
        for (ui::Label* button : {&cmdrefresh, &cmdJoin})
            button->MouseMove = [button](int, int, float, float) { button->SetForeColor(ui::vbRed); };
        Frame2.MouseMove = [this](int, int, float, float) {
            for (ui::Label* button : {&cmdrefresh, &cmdJoin}) button->SetForeColor(ui::vbWhite);
        };
    }

    ui::Frame Frame2{*this, "Frame2"};
    ui::Label cmdrefresh{Frame2, "cmdrefresh"};
    ui::Label cmdJoin{Frame2, "cmdJoin"};
    ui::Label Label3{*this, "Label3"};

protected:
    void Design() override {
        Move(0, 0, 9000, 3000);
        SetBackColor(ui::vbBlack);
        Frame2.Move(120, 120, 5040, 1200);
        Frame2.SetBackColor(ui::vbBlack);
        cmdrefresh.Move(120, 360, 2280, 360);
        cmdrefresh.SetCaption("REFRESH");
        cmdJoin.Move(2640, 360, 2280, 360);
        cmdJoin.SetCaption("JOIN GAME");
        Label3.Move(5400, 360, 3240, 420);
        Label3.SetCaption("CLICK ON SERVER TO SEARCH GAME");
        for (ui::Label* label : {&cmdrefresh, &cmdJoin, &Label3}) {
            label->SetFontName("arial black");
            label->SetForeColor(ui::vbWhite);
        }
    }
};

// What the window shows of a control.
QImage Shown(ui::Control& control) {
    QWidget* widget = control.hWnd();
    return widget->window()->grab(QRect(widget->mapTo(widget->window(), QPoint()), widget->size())).toImage();
}

// The lines of text shown: runs of rows with anything but the background.
int LinesShown(const QImage& shown) {
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < shown.height(); ++y) {
        bool inked = false;
        for (int x = 0; x < shown.width() && !inked; ++x) inked = shown.pixel(x, y) != shown.pixel(0, 0);
        lines += inked && !inLine;
        inLine = inked;
    }
    return lines;
}

using LabelLook = UiTest;

TEST_F(LabelLook, DisabledLabelShowsGreyTextThatHoverAndColourChangesLeaveGrey) {
    Lobby form;
    form.Show();
    form.cmdJoin.SetEnabled(false);
    EXPECT_TRUE(CloseTo(Brightest(Shown(form.cmdJoin)), kGreyText));
    EXPECT_TRUE(CloseTo(Brightest(Shown(form.cmdrefresh)), QColor(Qt::white)));

    // The move over a disabled label reaches the frame behind it.
    ui_events::MoveMouse(form, ui_events::MiddleOf(form.cmdJoin));
    EXPECT_EQ(form.cmdJoin.ForeColor(), ui::vbWhite);
    EXPECT_TRUE(CloseTo(Brightest(Shown(form.cmdJoin)), kGreyText));

    // Code may still set its colour; it shows once the label is enabled.
    form.cmdJoin.SetForeColor(ui::vbRed);
    EXPECT_EQ(form.cmdJoin.ForeColor(), ui::vbRed);
    EXPECT_TRUE(CloseTo(Brightest(Shown(form.cmdJoin)), kGreyText));
    form.cmdJoin.SetEnabled(true);
    EXPECT_TRUE(CloseTo(Brightest(Shown(form.cmdJoin)), QColor(Qt::red)));
    form.Unload();
}

TEST_F(LabelLook, LabelInADisabledFrameKeepsItsColour) {
    Lobby form;
    form.Show();
    form.Frame2.SetEnabled(false);
    EXPECT_TRUE(form.cmdrefresh.Enabled());
    EXPECT_TRUE(CloseTo(Brightest(Shown(form.cmdrefresh)), QColor(Qt::white)));
    form.Unload();
}

TEST_F(LabelLook, CaptionShowsOnOneLineAtTheDefaultSize) {
    Lobby form;
    form.Show();
    EXPECT_FLOAT_EQ(form.Label3.FontSize(), ui::kDefaultFontPoints);
    EXPECT_EQ(LinesShown(Shown(form.Label3)), 1);
    form.Unload();
}

}  // namespace
