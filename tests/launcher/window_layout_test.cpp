// The windows at the layer's 96 dots per inch with this system's fonts:
// every control shown lies inside what holds it, and every caption a window
// is designed with shows whole, wrapped at its control's width when it must,
// never cut at an edge.

#include "launcher/launcher_window.h"
#include "launcher/splash.h"
#include "multiplayer/create_game.h"
#include "multiplayer/session_list.h"
#include "multiplayer/waiting_room.h"
#include "platform/os/executable.h"
#include "platform/registry/registry.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "support/message_boxes.h"
#include "support/ui_events.h"
#include "web/status_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// The launcher's buttons that open a page of the panel: controls,
// connections, video, player, maps, messages board, about, the four
// arsenal levels, manual and profile board.
constexpr int kPageButtons[] = {5, 7, 8, 9, 14, 17, 18, 19, 20, 21, 23, 24, 25};

// The size a caption needs on its own lines, and wrapped at `width`.
QSize CaptionSize(const QWidget& widget, const QString& caption, int width = 100000) {
    return QFontMetrics(widget.font())
        .boundingRect(QRect(0, 0, width, 100000), Qt::AlignLeft | Qt::TextWordWrap, caption)
        .size();
}

// Room the toolkit's mark of an option button or check box takes beside its
// caption, and a frame's border beside its title.
constexpr int kMarkWidth = 20;
constexpr int kTitleBorders = 16;

bool CaptionFits(QWidget& widget) {
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        if (label->text().isEmpty()) return true;
        const QSize needed = CaptionSize(widget, label->text(), label->contentsRect().width());
        return needed.width() <= label->contentsRect().width() && needed.height() <= label->contentsRect().height();
    }
    if (auto* box = qobject_cast<QGroupBox*>(&widget))
        return CaptionSize(widget, box->title()).width() + kTitleBorders <= box->width();
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        return button->text().isEmpty() || CaptionSize(widget, button->text()).width() + kMarkWidth <= button->width();
    return true;
}

// What the window shows now that is cut or runs past what holds it, one
// line each.
std::vector<std::string> LayoutFaults(ui::Form& form, const std::string& state) {
    std::vector<std::string> faults;
    QWidget* window = form.hWnd();
    for (ui::Control* control : form.Controls()) {
        QWidget* widget = control->hWnd();
        if (!widget->isVisibleTo(window)) continue;
        const std::string name = state + ": " + control->Name() +
                                 (control->Index() >= 0 ? "(" + std::to_string(control->Index()) + ")" : "");
        // A control put wholly outside (a cancel button the user never
        // sees) is not shown at all.
        const QRect room = widget->parentWidget()->rect();
        if (!room.intersects(widget->geometry())) continue;
        if (!room.contains(widget->geometry())) faults.push_back(name + " runs past its edge");
        if (!CaptionFits(*widget)) faults.push_back(name + " does not show its caption whole");
    }
    return faults;
}

class WindowLayout : public UiTest {
protected:
    WindowLayout() {
        os::SetExecutableFolder(folder_.path().toStdString());
        registry::SetHiveFolder(folder_.filePath("hive").toStdString());
    }
    ~WindowLayout() override {
        for (ui::Form* form : std::vector<ui::Form*>{&LauncherWindow(), &SessionsWindow(), &CreateGameWindow(),
                                                     &WaitingWindow(), &SplashWindow()})
            form->Unload();
        registry::SetHiveFolder({});
        os::SetExecutableFolder({});
    }

    static void Add(std::vector<std::string>& all, const std::vector<std::string>& more) {
        all.insert(all.end(), more.begin(), more.end());
    }

    QTemporaryDir folder_;
    MessageBoxes boxes_;
};

TEST_F(WindowLayout, LauncherPagesShowEveryControlAndCaptionWhole) {
    form2& launcher = LauncherWindow();
    launcher.Show();
    std::vector<std::string> faults = LayoutFaults(launcher, "menu");
    for (const int button : kPageButtons) {
        launcher.btn_Click(button);
        Add(faults, LayoutFaults(launcher, launcher.btn(button).Caption()));
    }
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST_F(WindowLayout, LobbyWindowsShowEveryControlAndCaptionWhole) {
    SessionsWindow().Show();
    SessionsWindow().Frame1.SetEnabled(true);
    std::vector<std::string> faults = LayoutFaults(SessionsWindow(), "session list");
    CreateGameWindow().Show();
    Add(faults, LayoutFaults(CreateGameWindow(), "create game"));
    WaitingWindow().Show();
    Add(faults, LayoutFaults(WaitingWindow(), "waiting room"));
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
