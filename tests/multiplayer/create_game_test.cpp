// The create-game window: its rows, CREATE against a test peer that looks for
// the game, refused input, and the ways out.

#include "multiplayer/create_game.h"

#include "lobby_fixture.h"

#include "core/game_state.h"
#include "multiplayer/session_state.h"
#include "multiplayer/waiting_room.h"
#include "platform/os/executable.h"
#include "platform/play/limits.h"
#include "support/program_ended.h"
#include "support/trace_log.h"
#include "support/ui_events.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace play_test;

namespace {

class CreateGame : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // GTEST_SKIP in the base SetUp only returns from that function, so this check keeps a
        // skipped test from touching the map folder or the executable folder.
        if (IsSkipped()) return;
        std::filesystem::create_directory(Game() / "map");
        // With the temporary directory as executable folder, the map rows come only from files a
        // test writes into its map subfolder.
        os::SetExecutableFolder(Game().string());
    }
    void TearDown() override {
        LobbyTest::TearDown();
        // Runs after the base TearDown has unloaded the windows, and clears the executable folder
        // that pointed into game_, a directory QTemporaryDir removes along with the fixture.
        os::SetExecutableFolder("");
    }
    std::filesystem::path Game() const { return game_.path().toStdString(); }

    // Shows the window and chooses the map row `map`.
    static frmCreateGame& ShownOn(const std::string& map) {
        frmCreateGame& window = CreateGameWindow();
        window.Show();
        // Tests also pass texts that are no row, such as "DUST 2" or "../X", to reach the map
        // check on CREATE.
        window.Combo1.SetText(map);
        return window;
    }

    QTemporaryDir game_;
};

TEST_F(CreateGame, OffersTheMapFolderMapsInNameOrderThenTheBuiltInLevels) {
    // Only .map files are expected as rows: readme.txt is left out, and a.b.map is expected to
    // show as A, its name cut at the first dot.
    for (const char* file : {"zone.map", "Dust2.map", "a.b.map", "readme.txt"})
        std::ofstream(Game() / "map" / file) << "x";
    frmCreateGame& window = CreateGameWindow();
    // The order is by capitalized name, so zone, Dust2 and a.b become A, DUST2, ZONE, and the two
    // built-in levels follow the folder's maps.
    EXPECT_EQ(Rows(window.Combo1), (std::vector<std::string>{"A", "DUST2", "ZONE", "ENTREPOT", "COULOIRS"}));
    EXPECT_EQ(window.Combo1.Text(), "A");
    EXPECT_EQ(Rows(window.cmbnb), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(window.cmbnb.Text(), "4");
    EXPECT_EQ(window.txtGameName.Text(), "Quellmar game");
    EXPECT_EQ(window.TxtComment.MaxLength(), 100);
}

TEST_F(CreateGame, CreateWithAnEmptyNameHostsTheDefaultGameAndOpensTheWaitingRoomWithStart) {
    TraceLog log;
    frmCreateGame& window = ShownOn("ENTREPOT");
    // An empty name is expected to fall back to the default name from the first test, with the map
    // in parentheses appended.
    window.txtGameName.SetText("");
    ui_events::Click(window.cmdCreate);
    EXPECT_TRUE(boxes_.Seen().empty());

    LocalPeer peer;
    // A separate peer on loopback must find exactly this one session under AppGuid, so the session
    // is really hosted and not only recorded in globals.
    EXPECT_EQ(peer.Find(), (std::vector<SessionInfo>{{"Quellmar game (ENTREPOT)", 4, 4, AppGuid, 1}}));
    // NomMap holds the chosen row in lower case, while the session name keeps the row's capitals.
    EXPECT_EQ(NomMap, "entrepot");
    EXPECT_EQ(SessionName, "Quellmar game (ENTREPOT)");
    EXPECT_TRUE(IsHost);
    EXPECT_EQ(HostPlayerId, IdLocalDP);
    EXPECT_FALSE(window.Visible());
    EXPECT_TRUE(WaitingWindow().Visible());
    EXPECT_TRUE(WaitingWindow().cmdStart.Enabled());
    // The fixture's formal name makes Ana listed as GIGN, and the status counts her against the
    // default maximum of 4.
    EXPECT_EQ(Rows(WaitingWindow().lstPlayers), (std::vector<std::string>{"Ana (GIGN)"}));
    EXPECT_EQ(WaitingWindow().lbStatus.Caption(), "1 of 4 players ready...");
    EXPECT_EQ(log.LinesStartingWith("session created Quellmar game (ENTREPOT) max 4 as ").size(), 1u);
}

TEST_F(CreateGame, RefusesBadFieldsBeforeOpeningAnythingAndStaysOpen) {
    struct Refused {
        std::string what, maximum, map, name;
    };
    // Each case spoils one field and keeps the other two valid, so the refusal can only come from
    // that field.
    const std::vector<Refused> cases = {
        {"maximum 9", "9", "ENTREPOT", "g"},
        {"maximum 1", "1", "ENTREPOT", "g"},
        {"maximum not a number", "four", "ENTREPOT", "g"},
        {"map with a blank", "4", "DUST 2", "g"},
        {"map out of the folder", "4", "../X", "g"},
        {"name beyond the layer's cap", "4", "ENTREPOT", std::string(play::MaxStringLength, 'n')},
    };
    // One window serves all cases; each pass sets all three fields again, so no case inherits the
    // previous case's bad value.
    frmCreateGame& window = ShownOn("ENTREPOT");
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.what);
        window.cmbnb.SetText(refused.maximum);
        window.Combo1.SetText(refused.map);
        window.txtGameName.SetText(refused.name);
        ui_events::Click(window.cmdCreate);
        // Every kind of bad field gives the same single box, and nothing of a session is set up:
        // no local player id, no host flag, no map.
        EXPECT_EQ(boxes_.Take(), (std::vector<std::string>{"Failed to create game."}));
        EXPECT_TRUE(window.Visible());
        EXPECT_EQ(IdLocalDP, 0);
        EXPECT_FALSE(IsHost);
        EXPECT_TRUE(NomMap.empty());
    }
    EXPECT_FALSE(WaitingWindow().IsLoaded());
}

TEST_F(CreateGame, AFailedPlayerLeavesTheWindowOpenAndTheNextCreateWorks) {
    frmCreateGame& window = ShownOn("COULOIRS");
    // One character past the layer's cap; the game fields are valid here, so the box names the
    // player step instead.
    FriendlyName.assign(play::MaxStringLength + 1, 'a');
    ui_events::Click(window.cmdCreate);
    EXPECT_EQ(boxes_.Take(), (std::vector<std::string>{"Failed to create player."}));
    EXPECT_TRUE(window.Visible());
    EXPECT_FALSE(WaitingWindow().IsLoaded());

    // The same window, still shown, must create on the next click with nothing left over from the
    // failure.
    FriendlyName = "Ana";
    ui_events::Click(window.cmdCreate);
    EXPECT_TRUE(boxes_.Seen().empty());
    EXPECT_TRUE(WaitingWindow().Visible());
}

TEST_F(CreateGame, TheCloseBoxDoesNothingAndCancelEndsTheProgram) {
    frmCreateGame& window = ShownOn("COULOIRS");
    ui_events::CloseBox(window);
    EXPECT_TRUE(window.IsLoaded());
    EXPECT_TRUE(window.Visible());
    // Ending the program surfaces as a ProgramEnded exception, which EXPECT_THROW catches so the
    // test process goes on.
    EXPECT_THROW(ui_events::Click(window.cmdCancel), ProgramEnded);
}

}  // namespace
