/*
 * Common frame for the lobby window tests: a test runs only on a private loopback network, as
 * player Ana with a fixed formal name and login, connected to the LAN, and ends with all three
 * lobby windows unloaded and the session left.
 */
#include "lobby_fixture.h"

#include "core/game_state.h"
#include "launcher/settings.h"
#include "multiplayer/create_game.h"
#include "multiplayer/session_list.h"
#include "multiplayer/session_setup.h"
#include "multiplayer/session_state.h"
#include "multiplayer/waiting_room.h"
#include "platform/ui/list_control.h"
#include "player/formal_name.h"
#include "support/loopback_network.h"

void LobbyTest::SetUp() {
    // GTEST_SKIP returns from this function alone, so derived fixtures must check IsSkipped before
    // their own setup.
    if (!loopback_network::OnlyLoopback()) GTEST_SKIP() << loopback_network::kNotPrivate;
    PlayTest::SetUp();
    FriendlyName = "Ana";
    FormalName = MakeFormalName(1, "2");
    ProfileLogin = "ana_login";
    InitDirectPlay();
    ConnectLan(0);
}

void LobbyTest::TearDown() {
    WaitingWindow().Unload();
    CreateGameWindow().Unload();
    SessionsWindow().Unload();
    LeaveSession();
}

std::vector<std::string> LobbyTest::Rows(ui::ListControl& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.ListCount(); ++row) rows.push_back(list.List(row));
    return rows;
}

QPoint LobbyTest::EmptySpotOf(QWidget* widget) {
    // Four pixels in from the bottom-right corner; the EXPECT fails if a child covers it, and the
    // point returns in the top-level window's coordinates.
    const QPoint corner = widget->rect().bottomRight() - QPoint(4, 4);
    EXPECT_EQ(widget->childAt(corner), nullptr) << widget->objectName().toStdString();
    return widget->mapTo(widget->window(), corner);
}
