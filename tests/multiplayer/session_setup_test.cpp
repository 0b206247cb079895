// The program's side of a session, against test peers on loopback: the
// machine under test is the process's own game state.

#include "multiplayer/session_setup.h"

#include "core/game_state.h"
#include "core/game_window.h"
#include "multiplayer/session_state.h"
#include "platform/play/direct_play.h"
#include "platform/play/errors.h"
#include "platform/play/limits.h"
#include "player/formal_name.h"
#include "support/loopback_network.h"
#include "support/test_peer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace play_test;

namespace {

using System = std::pair<int32_t, int32_t>;

// Each test sets the local player "Ana", formal name "12" and a session name, then acts as the
// machine under test through the process's globals.
class SessionSetupTest : public PlayTest {
protected:
    void SetUp() override {
        // The skip comes before the base setup, so nothing is started when the network is not
        // loopback-only.
        if (!loopback_network::OnlyLoopback()) GTEST_SKIP() << loopback_network::kNotPrivate;
        PlayTest::SetUp();
        FriendlyName = "Ana";
        // MakeFormalName(1, "2") gives the "12" the players' lists expect; ReadFormalName reads it
        // back as side 1 and skin "2".
        FormalName = MakeFormalName(1, "2");
        SessionName = "Quellmar game (ENTREPOT)";
    }
    // Leaving in teardown lets each test start without a session, even after a failed check.
    void TearDown() override { LeaveSession(); }

    // As the launcher does before the lobby in LAN mode.
    static void ConnectOnLan() {
        InitDirectPlay();
        ConnectLan(0);
    }

    // The session's players as this machine lists them.
    static std::vector<PlayerInfo> PlayersHere() {
        // Player indices run from 1 to GetCount inclusive; each id is then asked for its friendly
        // and formal names.
        const auto players = DPlay->GetDPEnumPlayers("", 0);
        std::vector<PlayerInfo> all;
        for (int32_t i = 1; i <= players->GetCount(); ++i) {
            const int32_t id = players->GetDPID(i);
            all.push_back({id, DPlay->GetPlayerFriendlyName(id), DPlay->GetPlayerFormalName(id)});
        }
        return all;
    }

    // Returns the SessionFailure CreateSession throws; if none is thrown, the test is marked
    // failed and an Open-step failure numbered 0 is returned so the caller's loop can go on.
    static SessionFailure CreateFailure(int32_t maxPlayers) {
        try {
            CreateSession(maxPlayers);
        } catch (const SessionFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "the create did not fail";
        return {SessionStep::Open, Failure(0, "")};
    }
};

TEST_F(SessionSetupTest, CreatedSessionIsFoundUnderTheKeyWithItsMaximumAndTheCreatorHosts) {
    for (const int32_t maxPlayers : {2, 4, 8}) {
        SCOPED_TRACE(maxPlayers);
        // Connecting again each time is needed because the LeaveSession at the end of each pass
        // ends the previous session.
        ConnectOnLan();
        CreateSession(maxPlayers);
        // The creator hosts: HostPlayerId equals this machine's player id and IsHost is set.
        EXPECT_EQ(HostPlayerId, IdLocalDP);
        EXPECT_TRUE(IsHost);

        LocalPeer peer;
        EXPECT_EQ(peer.Find(), (std::vector<SessionInfo>{{SessionName, maxPlayers, 4, AppGuid, 1}}));
        // A search under another application key finds nothing, so sessions are found only under
        // AppGuid.
        EXPECT_TRUE(peer.Find("{AC330441-9B71-11D2-9AAB-0020781461AD}").empty());
        peer.Join();
        const int32_t bob = peer.CreatePlayer("bob", "03");
        // The host's player is listed before the joiner's.
        EXPECT_EQ(peer.Players(), (std::vector<PlayerInfo>{{IdLocalDP, "Ana", "12"}, {bob, "bob", "03"}}));
        LeaveSession();
    }
}

TEST_F(SessionSetupTest, JoinerIsListedAfterTheHostOnBothSidesAndLeavesTheHostFlagsAlone) {
    LocalPeer peer;
    peer.Create();
    const int32_t carl = peer.CreatePlayer("carl", "0");
    ConnectOnLan();
    // SearchSessions with EnumSessionsAvailable returns a 1-based enumeration; exactly one session
    // is expected.
    DPEnumSessions = SearchSessions(*DPlay, AppGuid, play::EnumSessionsAvailable);
    ASSERT_EQ(DPEnumSessions->GetCount(), 1);

    JoinSession(DPEnumSessions->GetItem(1));
    const std::vector<PlayerInfo> players{{carl, "carl", "0"}, {IdLocalDP, "Ana", "12"}};
    EXPECT_EQ(PlayersHere(), players);
    EXPECT_EQ(peer.Players(), players);
    // The host peer receives one system message carrying this machine's new player id.
    EXPECT_EQ(SystemMessages(peer.ReceiveAtLeast(1)), (std::vector<System>{{3, IdLocalDP}}));
    // Joining leaves HostPlayerId at 0 and IsHost false.
    EXPECT_EQ(HostPlayerId, 0);
    EXPECT_FALSE(IsHost);
}

TEST_F(SessionSetupTest, TcpIpConnectionFindsAPeerSessionEachTimeOnAFreshObject) {
    LocalPeer peer;
    peer.Create();
    peer.CreatePlayer("carl", "0");

    ConnectTcpIp("127.0.0.1");
    const auto first = DPlay;
    ASSERT_TRUE(DPLobby && DPAddress);
    DPEnumSessions = SearchSessions(*DPlay, AppGuid, play::EnumSessionsAvailable);
    ASSERT_EQ(DPEnumSessions->GetCount(), 1);
    JoinSession(DPEnumSessions->GetItem(1));
    // The joined id is kept because the next connect replaces the object that holds it.
    const int32_t joined = IdLocalDP;

    // Connecting again leaves the session the old object was in.
    ConnectTcpIp("127.0.0.1");
    EXPECT_NE(DPlay, first);
    // The peer sees two system messages for the joined id: the join, then the old object leaving
    // when the second connect replaced it.
    EXPECT_EQ(SystemMessages(peer.ReceiveAtLeast(2)), (std::vector<System>{{3, joined}, {5, joined}}));
    DPEnumSessions = SearchSessions(*DPlay, AppGuid, play::EnumSessionsAvailable);
    ASSERT_EQ(DPEnumSessions->GetCount(), 1);
    // The fresh object finds the peer's session again, under the default SessionInfo name the peer
    // created it with.
    EXPECT_EQ(DPEnumSessions->GetItem(1)->GetSessionName(), SessionInfo{}.name);
}

// What a player sees: the game is listed on another machine, joined, both
// sides show both players' nickname, side and skin, and the game window's
// closing takes the local player out.
TEST_F(SessionSetupTest, PeerInAnotherProcessListsJoinsAndSeesTheGameWindowLeave) {
    ConnectOnLan();
    CreateSession(4);
    ChildPeer peer;
    EXPECT_EQ(peer.Find(), (std::vector<SessionInfo>{{SessionName, 4, 4, AppGuid, 1}}));
    peer.Join();
    // MakeFormalName(0, "3") gives "03", which both sides list for bob.
    const int32_t bob = peer.CreatePlayer("bob", MakeFormalName(0, "3"));

    const std::vector<PlayerInfo> players{{IdLocalDP, "Ana", "12"}, {bob, "bob", "03"}};
    EXPECT_EQ(PlayersHere(), players);
    EXPECT_EQ(peer.Players(), players);
    const FormalNameParts ana = ReadFormalName(PlayersHere()[0].formalName);
    const FormalNameParts seenByPeer = ReadFormalName(peer.Players()[1].formalName);
    EXPECT_EQ(std::pair(ana.side, ana.skin), std::pair(1, std::string("2")));
    EXPECT_EQ(std::pair(seenByPeer.side, seenByPeer.skin), std::pair(0, std::string("3")));

    const int32_t leaving = IdLocalDP;
    // A game is marked running and the sessions kept so the game window's unload has both to
    // clear.
    PartieEnCours = true;
    DPEnumSessions = SearchSessions(*DPlay, AppGuid, 0);
    GameWindow().Show();
    // Unloading the game window leaves the session: the peer gets two system messages and every
    // connection global and flag is cleared.
    GameWindow().Unload();
    EXPECT_EQ(SystemMessages(peer.ReceiveAtLeast(2)), (std::vector<System>{{5, leaving}, {0x101, 0}}));
    EXPECT_FALSE(DPlay);
    EXPECT_FALSE(DPEnumConnections);
    EXPECT_FALSE(DPEnumSessions);
    EXPECT_FALSE(IsHost);
    EXPECT_FALSE(PartieEnCours);
}

TEST_F(SessionSetupTest, RefusedCreateGivesTheLayerNumberAndLeavesNothingOpen) {
    const std::string overCap(play::MaxStringLength + 1, 'n');
    struct Case {
        int32_t maxPlayers;
        std::string sessionName, friendlyName, formalName;
        SessionStep step;
    };
    // A maximum of 9 or 1, or an over-long session name, is refused at Open; an over-long friendly
    // or formal name only at LocalPlayer, after the session was opened.
    const Case cases[] = {
        {9, "Game (COULOIRS)", "Ana", "12", SessionStep::Open},
        {1, "Game (COULOIRS)", "Ana", "12", SessionStep::Open},
        {4, overCap, "Ana", "12", SessionStep::Open},
        {4, "Game (COULOIRS)", overCap, "12", SessionStep::LocalPlayer},
        {4, "Game (COULOIRS)", "Ana", overCap, SessionStep::LocalPlayer},
    };
    LocalPeer peer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxPlayers);
        ConnectOnLan();
        SessionName = c.sessionName;
        FriendlyName = c.friendlyName;
        FormalName = c.formalName;
        const SessionFailure failure = CreateFailure(c.maxPlayers);
        // Every case reports InvalidParams, and the step tells which call refused it.
        EXPECT_EQ(failure.Number(), play::error::InvalidParams);
        EXPECT_EQ(failure.Step(), c.step);
        EXPECT_FALSE(IsHost);
        // No session is found afterwards, even when the refusal came after the session was opened,
        // so a failed create closes what it opened.
        EXPECT_TRUE(peer.Find().empty());

        // A valid create right after succeeds and is found once, then is left so the next case
        // starts clean.
        SessionName = "Game (COULOIRS)";
        FriendlyName = "Ana";
        FormalName = "12";
        CreateSession(4);
        EXPECT_EQ(peer.Find().size(), 1u);
        LeaveSession();
    }
}

// Names from other machines: only a plain map name at the very end, in the
// create-game window's form, gives a map; nothing else can name a path.
TEST(MapOfSessionName, GivesTheLowerCasedMapAtTheNamesEndAndNothingElse) {
    const std::string longGame(5000, 'g');
    const std::string longMap(5000, 'M');
    std::string longPath;
    // Two thousand "../" make a 6000-character path; it must give no map however long.
    for (int i = 0; i < 2000; ++i) longPath += "../";
    // A map is given only by a final " (NAME)" made of ASCII letters, digits, "_" or "-",
    // lower-cased: "Big (Map-2_b)" gives "map-2_b" and only the last parentheses count; slashes,
    // dots, spaces, nesting, trailing text, non-ASCII bytes or a NUL give "".
    const std::pair<std::string, std::string> cases[] = {
        {"Quellmar game (ALLEY_SNIPPER)", "alley_snipper"},
        {"Quellmar game (ENTREPOT)", "entrepot"},
        {"Big (Map-2_b)", "map-2_b"},
        {"My (best) game (COULOIRS)", "couloirs"},
        {longGame + " (ENTREPOT)", "entrepot"},
        {"x (" + longMap + ")", std::string(5000, 'm')},  // one file name in the map folder, never a path
        {"", ""},
        {"Quellmar game", ""},
        {"x ()", ""},
        {"x (ENTREPOT", ""},
        {"x (ENTREPOT) ", ""},
        {"x (ENTREPOT)!", ""},
        {"(ENTREPOT)", ""},
        {"x(ENTREPOT)", ""},
        {"x (ENTREPOT (b))", ""},
        {"x (../../etc)", ""},
        {"x (a/b)", ""},
        {"x (a\\b)", ""},
        {"x (/etc)", ""},
        {"x (..)", ""},
        {"x (a..b)", ""},
        {"x (docks.map)", ""},
        {"x (a b)", ""},
        {"x (ENTR\xc3\x89POT)", ""},
        {std::string("x (a\0b)", 7), ""},
        {"x (" + longPath + ")", ""},
    };
    for (const auto& [sessionName, map] : cases) {
        // The trace is cut to 40 characters so the 5000-character names stay readable in failures.
        SCOPED_TRACE(sessionName.substr(0, 40));
        EXPECT_EQ(MapOfSessionName(sessionName), map);
    }
}

}  // namespace
