// The session list against test peers on loopback: what it lists, joining,
// and the ways out.

#include "multiplayer/session_list.h"

#include "lobby_fixture.h"

#include "core/game_state.h"
#include "launcher/launcher_window.h"
#include "launcher/settings.h"
#include "multiplayer/create_game.h"
#include "multiplayer/session_setup.h"
#include "multiplayer/session_state.h"
#include "multiplayer/waiting_room.h"
#include "platform/play/direct_play.h"
#include "platform/play/limits.h"
#include "support/trace_log.h"
#include "support/ui_events.h"
#include "web/game_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace play_test;

namespace {

// Caption the list shows when it holds no joinable game; the full-game case expects it too, so a
// session with no free place counts as no game.
constexpr char kNoGame[] = "Aucune partie en cours sur ce serveur !!";

using SessionList = LobbyTest;

// One listing scenario: `peers` starts the hosts into a vector the loop owns, so they live for
// that case only and are gone before the next; `rows` are the expected list entries and `status`
// the expected caption.
struct ListingCase {
    std::string what;
    std::function<void(std::vector<std::unique_ptr<Peer>>&)> peers;
    std::vector<std::string> rows;
    std::string status;
};

// Each case runs with fresh peers and a fresh log, so the rows, selection, caption, Join state and
// log count describe that case's listing alone.
TEST_F(SessionList, ListsTheAvailableGamesWithTheirPlayersAndSelectsTheFirst) {
    const std::vector<ListingCase> cases = {
        {"no game", [](auto&) {}, {}, kNoGame},
        {"one game",
         [](auto& peers) {
             peers.push_back(std::make_unique<ChildPeer>());
             // A row is the session name followed by players over maximum: one player in a game of
             // 4 gives "Carl game (COULOIRS) (1/4)".
             peers.back()->Create({"Carl game (COULOIRS)", 4});
             peers.back()->CreatePlayer("carl", "03");
         },
         {"Carl game (COULOIRS) (1/4)"},
         "1 partie(s), click sur join pour rejoindre !!"},
        {"a full game",
         [](auto& peers) {
             // A game of 2 filled by a second peer reaches 2/2, so it gets no row, the no-game
             // caption and a disabled Join.
             peers.push_back(std::make_unique<ChildPeer>());
             peers.back()->Create({"Full (ENTREPOT)", 2});
             peers.back()->CreatePlayer("carl", "03");
             peers.push_back(std::make_unique<LocalPeer>());
             peers.back()->Join();
             peers.back()->CreatePlayer("dan", "1");
         },
         {},
         kNoGame},
    };
    for (const ListingCase& listing : cases) {
        SCOPED_TRACE(listing.what);
        std::vector<std::unique_ptr<Peer>> peers;
        listing.peers(peers);
        // The log starts after the peers are made, so only the listing's lines are counted: each
        // update writes exactly one "sessions listed" line.
        TraceLog log;
        EXPECT_TRUE(SessionsWindow().UpdateSessionList());
        EXPECT_EQ(Rows(SessionsWindow().lstSessions), listing.rows);
        // An empty list has no selection (-1); otherwise the first row is selected, so Join acts
        // on it without a click on the list.
        EXPECT_EQ(SessionsWindow().lstSessions.ListIndex(), listing.rows.empty() ? -1 : 0);
        EXPECT_EQ(SessionsWindow().Label1.Caption(), listing.status);
        EXPECT_EQ(SessionsWindow().cmdJoin.Enabled(), !listing.rows.empty());
        EXPECT_EQ(log.LinesStartingWith("sessions listed").size(), 1u);
    }
    // No case shows a message box, not even the empty listing.
    EXPECT_TRUE(boxes_.Seen().empty());
}

// The enumeration is built directly and handed to ListSessions, with no network search, so only
// row text, order, selection and caption are checked.
TEST_F(SessionList, ThreeGamesGiveThreeRowsInTheirOrder) {
    std::vector<std::shared_ptr<play::DirectPlaySessionData>> items;
    for (const auto& [name, players] :
         std::vector<std::pair<std::string, int32_t>>{{"a (X)", 1}, {"b (Y)", 3}, {"c", 7}}) {
        items.push_back(std::make_shared<play::DirectPlaySessionData>());
        // The 8 sets the maximum each row shows after the slash, and `players` the count before
        // it: "c" with 7 gives "c (7/8)"; a name without a map in parentheses is listed unchanged.
        items.back()->Fill({AppGuid, "", name, "", 8, 4}, players);
    }
    DPEnumSessions = std::make_shared<play::DirectPlayEnumSessions>(items);
    SessionsWindow().ListSessions();
    EXPECT_EQ(Rows(SessionsWindow().lstSessions), (std::vector<std::string>{"a (X) (1/8)", "b (Y) (3/8)", "c (7/8)"}));
    EXPECT_EQ(SessionsWindow().lstSessions.ListIndex(), 0);
    EXPECT_EQ(SessionsWindow().Label1.Caption(), "3 partie(s), click sur join pour rejoindre !!");
    EXPECT_TRUE(SessionsWindow().cmdJoin.Enabled());
}

// Join is enabled first so the test shows a failed search disabling it, and showing no box.
TEST_F(SessionList, AFailingSearchLeavesJoinDisabledWithoutAMessage) {
    SessionsWindow().cmdJoin.SetEnabled(true);
    DPlay = play::DirectPlayCreate("");  // no connection yet
    // UpdateSessionList returns false when the search cannot run, and the list is left empty.
    EXPECT_FALSE(SessionsWindow().UpdateSessionList());
    EXPECT_TRUE(Rows(SessionsWindow().lstSessions).empty());
    EXPECT_FALSE(SessionsWindow().cmdJoin.Enabled());
    EXPECT_TRUE(boxes_.Seen().empty());
}

// One peer hosts "Carl game (COULOIRS)" with player "carl", and the session list is shown and
// filled, so each test starts with that game as the selected row.
class SessionListWithAHost : public SessionList {
protected:
    void SetUp() override {
        SessionList::SetUp();
        // When the base setup skipped the test, no peer is started and no list is filled.
        if (IsSkipped()) return;
        peer_ = std::make_unique<ChildPeer>();
        peer_->Create({"Carl game (COULOIRS)", 4});
        peer_->CreatePlayer("carl", "03");
        SessionsWindow().Show();
        // ASSERT here stops the test if the host's game cannot be listed.
        ASSERT_TRUE(SessionsWindow().UpdateSessionList());
    }
    std::unique_ptr<ChildPeer> peer_;  // made once the fixture has chosen the port
};

TEST_F(SessionListWithAHost, JoinGoesToTheWaitingRoomWithStartDisabledAndTheHostFlagsUntouched) {
    TraceLog log;
    // As the launch leaves it: the launcher loaded (with an object of its
    // own), and the list made on its connection.
    LauncherWindow().Load();
    // Taking the boxes the launcher's Load showed lets the later empty check cover the join alone.
    boxes_.Take();
    // A new LAN connection followed by a second listing repeats the launch's order, so the join
    // runs on that connection.
    ConnectLan(0);
    ASSERT_TRUE(SessionsWindow().UpdateSessionList());
    ui_events::Click(SessionsWindow().cmdJoin);
    EXPECT_TRUE(boxes_.Seen().empty());
    EXPECT_FALSE(LauncherWindow().IsLoaded());
    EXPECT_FALSE(SessionsWindow().Visible());
    ASSERT_TRUE(WaitingWindow().IsLoaded());
    EXPECT_TRUE(WaitingWindow().Visible());
    // START stays disabled because this machine joined and does not host.
    EXPECT_FALSE(WaitingWindow().cmdStart.Enabled());
    // The host's player is listed first, then this machine's; each row shows the side read from
    // the player's formal name.
    EXPECT_EQ(Rows(WaitingWindow().lstPlayers), (std::vector<std::string>{"carl (TERRORIST)", "Ana (GIGN)"}));
    EXPECT_EQ(WaitingWindow().lbStatus.Caption(), "2 of 4 players ready...");
    // Joining leaves HostPlayerId at 0 and IsHost false; only creating a session sets them.
    EXPECT_EQ(HostPlayerId, 0);
    EXPECT_FALSE(IsHost);
    EXPECT_EQ(peer_->Players().size(), 2u);
    EXPECT_EQ(log.LinesStartingWith("session joined Carl game (COULOIRS) (1/4) as ").size(), 1u);
    // The names this machine would start the game with, should it host.
    EXPECT_EQ(SessionName, "Carl game (COULOIRS)");
    // The map is the lower-cased name inside the session name's final parentheses: "(COULOIRS)"
    // gives "couloirs".
    EXPECT_EQ(NomMap, "couloirs");
    EXPECT_EQ(log.LinesStartingWith("session names learned Carl game (COULOIRS) map couloirs").size(), 1u);
}

TEST_F(SessionListWithAHost, AGameGoneBeforeTheJoinGivesItsMessageAndAFreshList) {
    // The host leaves, so the selected row names a game that no longer exists when Join is
    // clicked.
    peer_->Leave();
    ui_events::Click(SessionsWindow().cmdJoin);
    // After the box the list is searched again: no rows, the no-game caption and a disabled Join,
    // with no waiting room loaded.
    EXPECT_EQ(boxes_.Take(), (std::vector<std::string>{"Failed to join game."}));
    EXPECT_TRUE(SessionsWindow().Visible());
    EXPECT_TRUE(Rows(SessionsWindow().lstSessions).empty());
    EXPECT_EQ(SessionsWindow().Label1.Caption(), kNoGame);
    EXPECT_FALSE(SessionsWindow().cmdJoin.Enabled());
    EXPECT_FALSE(WaitingWindow().IsLoaded());
}

// The refused player leaves the game it had opened, so the next JOIN works.
TEST_F(SessionListWithAHost, AFailedPlayerCreationGivesItsMessageAndALaterJoinWorks) {
    // A friendly name one character over the limit makes the player's creation fail after the
    // session was opened.
    FriendlyName.assign(play::MaxStringLength + 1, 'a');
    ui_events::Click(SessionsWindow().cmdJoin);
    EXPECT_EQ(boxes_.Take(), (std::vector<std::string>{"Failed to create player."}));
    EXPECT_TRUE(SessionsWindow().Visible());
    EXPECT_FALSE(WaitingWindow().IsLoaded());
    // The host still sees only its own player, so the refused player did not stay in the session.
    EXPECT_EQ(peer_->Players().size(), 1u);
    EXPECT_EQ(SessionName, "") << "names of a game not joined";

    // With a valid name the same row can be joined again from the still visible list.
    FriendlyName = "Ana";
    ui_events::Click(SessionsWindow().cmdJoin);
    EXPECT_TRUE(boxes_.Seen().empty());
    EXPECT_TRUE(WaitingWindow().Visible());
    EXPECT_EQ(peer_->Players().size(), 2u);
}

TEST_F(SessionListWithAHost, NewGameOpensTheCreateWindowAndRetourUnloadsTheListKeepingTheConnection) {
    LauncherWindow().Load();
    // NEW GAME hides the list, shows the create window and unloads the launcher.
    ui_events::Click(SessionsWindow().cmdCreate);
    EXPECT_FALSE(SessionsWindow().Visible());
    EXPECT_TRUE(CreateGameWindow().Visible());
    EXPECT_FALSE(LauncherWindow().IsLoaded());

    CreateGameWindow().Unload();
    // As the launch leaves it: loaded and hidden.
    LauncherWindow().Load();
    LauncherWindow().Hide();
    SessionsWindow().Show();
    // The connection is kept so the check after CANCEL can show the list's unloading did not
    // replace or close it.
    const auto connection = DPlay;
    // CANCEL unloads the list and shows the launcher again, keeping the same connection object.
    ui_events::Click(SessionsWindow().cmdCancel);
    EXPECT_FALSE(SessionsWindow().IsLoaded());
    EXPECT_EQ(DPlay, connection);
    EXPECT_TRUE(LauncherWindow().Visible());
    LauncherWindow().Unload();
}

TEST_F(SessionListWithAHost, RefreshListsAgainAndRefreshServerEmptiesTheCommentAndDisablesJoin) {
    // A second player joins, so the refreshed row must read 2/4 where the setup's listing read
    // 1/4.
    ChildPeer joiner;
    joiner.Join();
    joiner.CreatePlayer("dan", "1");
    ui_events::Click(SessionsWindow().cmdrefresh);
    EXPECT_EQ(Rows(SessionsWindow().lstSessions), (std::vector<std::string>{"Carl game (COULOIRS) (2/4)"}));

    SessionsWindow().Frame1.SetEnabled(true);
    SessionsWindow().TxtComment.SetText("old comment");
    // Label2 acts as the refresh-server button: it empties the server comment and disables Join.
    ui_events::Click(SessionsWindow().Label2);
    EXPECT_EQ(SessionsWindow().TxtComment.Text(), "");
    EXPECT_FALSE(SessionsWindow().cmdJoin.Enabled());
}

// A server of another release is refused before anything is closed; one of
// this release is reached by its address and its games listed.
TEST_F(SessionListWithAHost, AServerOfTheListIsRefusedForAnotherReleaseAndElseSearched) {
    ReleaseVersion = "2.11.0";
    WebServerHost = "games.test";
    // Each entry holds a server's name, release, address and comment; lstserv's rows follow this
    // order, so row 0 is "old" and row 1 is "carl".
    WebServers = {
        {1, 7, "old", "2.11.1", "127.0.0.1", "old comment"}, {2, 8, "carl", "2.11.0", "127.0.0.1", "come in"}, {}};
    SessionsWindow().Frame1.SetEnabled(true);
    SessionsWindow().lstserv.AddItem("old");
    SessionsWindow().lstserv.AddItem("carl");
    // The session list is emptied so that, after the refusal, its emptiness shows no search was
    // made.
    SessionsWindow().lstSessions.Clear();
    const auto connection = DPlay;

    // Selecting row 0 compares the server's release 2.11.1 with ReleaseVersion 2.11.0; they
    // differ, so a box names both and the web host, and the connection and comment stay as they
    // were.
    SessionsWindow().lstserv.SetListIndex(0);
    EXPECT_EQ(boxes_.Take(), (std::vector<std::string>{
                                 "You can't play with this Server you don't have the same Release Version:\r\n"
                                 "Server = 2.11.1 and Your Soft = 2.11.0\r\nCheck last Version on http://games.test"}));
    EXPECT_EQ(DPlay, connection);
    EXPECT_EQ(SessionsWindow().TxtComment.Text(), "");
    EXPECT_TRUE(Rows(SessionsWindow().lstSessions).empty());

    // Row 1's release matches, so a new connection is made to its address, its comment is shown
    // and its games listed.
    SessionsWindow().lstserv.SetListIndex(1);
    EXPECT_TRUE(boxes_.Seen().empty());
    EXPECT_NE(DPlay, connection);
    EXPECT_EQ(SessionsWindow().TxtComment.Text(), "come in");
    EXPECT_EQ(Rows(SessionsWindow().lstSessions), (std::vector<std::string>{"Carl game (COULOIRS) (1/4)"}));
}

}  // namespace
