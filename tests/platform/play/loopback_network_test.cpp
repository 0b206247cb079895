/*
 * Checks that the play tests run in a network namespace of their own with loopback alone, and that
 * a session search in it still finds a session hosted on this machine. BroadcastError shows
 * whether one datagram to the broadcast address can leave, and LoopbackSearch skips its tests
 * unless only loopback is up.
 */
#include "support/loopback_network.h"
#include "platform/play/direct_play.h"
#include "platform/play/lobby.h"
#include "support/play_fixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

using namespace play_test;

namespace {

// What sending one datagram to the broadcast address gives: 0, or the errno.
int BroadcastError(uint16_t port) {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    // Without SO_BROADCAST the kernel refuses a send to the broadcast address for that reason
    // alone, so setting it leaves routing as the only cause of failure.
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    const char byte = 0;
    // errno is read here, before close, which could otherwise overwrite it.
    const int error = sendto(s, &byte, 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0 ? errno : 0;
    close(s);
    return error;
}

class LoopbackSearch : public PlayTest {
protected:
    void SetUp() override {
        // The skip comes before PlayTest::SetUp, so nothing of the fixture is built on a shared
        // network.
        if (!loopback_network::OnlyLoopback()) GTEST_SKIP() << loopback_network::kNotPrivate;
        PlayTest::SetUp();
    }
};

}  // namespace

// A change of the test command that drops its namespace shows here, rather
// than as datagrams on the machine's network.
TEST(LoopbackNetwork, TheTestsRunInANetworkOfTheirOwnWithLoopbackAlone) {
    if (loopback_network::SharedNetworkDeclared()) GTEST_SKIP() << "the test command could make no network namespace";
    EXPECT_EQ(loopback_network::Interfaces(), std::vector<std::string>{"lo"})
        << "run the tests through scripts/test, or any command through scripts/loopback-only";
}

TEST_F(LoopbackSearch, ASearchOfTheLocalNetworkFindsThisMachinesSessionsThoughItsBroadcastIsRefused) {
    // The search below must find the host by some path other than broadcast, since the broadcast
    // itself has no route here.
    ASSERT_EQ(BroadcastError(port_), ENETUNREACH);
    Machine host;
    host.Host("Ana");

    // The searcher is built outside Machine, with only a lobby address for an empty host and port
    // 0.
    const auto searcher = play::DirectPlayCreate("");
    searcher->InitializeConnection(play::DirectPlayLobbyCreate()->CreateINetAddress("", 0));
    const auto found = SearchSessions(*searcher, App, play::EnumSessionsAvailable);

    ASSERT_EQ(found->GetCount(), 1);
    EXPECT_EQ(found->GetItem(1)->GetSessionName(), "Game (ENTREPOT)");
}
