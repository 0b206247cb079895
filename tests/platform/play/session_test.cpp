// Two and three machines of one session in one process, on loopback.

#include "session_test_access.h"
#include "support/loopback_network.h"
#include "support/play_fixture.h"

#include "platform/play/errors.h"
#include "platform/play/session.h"

#include <future>
#include <map>
#include <thread>

using namespace play_test;
using play::error::AccessDenied;

namespace {

using System = std::pair<int32_t, int32_t>;

class SessionTest : public PlayTest {};

TEST_F(SessionTest, SessionIsFoundJoinedAndPlayersAreTheSameEverywhere) {
    Machine a, b;
    // Before anyone hosts, the search finds nothing.
    EXPECT_EQ(b.Search()->GetCount(), 0);
    // The second argument is the maximum number of players, read back from the search as 4.
    a.Host("alice", 4);

    auto found = b.Search();
    ASSERT_EQ(found->GetCount(), 1);
    EXPECT_EQ(found->GetItem(1)->GetSessionName(), "Game (ENTREPOT)");
    EXPECT_EQ(found->GetItem(1)->GetCurrentPlayers(), 1);
    EXPECT_EQ(found->GetItem(1)->GetMaxPlayers(), 4);
    b.Join("bob");

    EXPECT_NE(a.id, 0);
    EXPECT_NE(b.id, 0);
    EXPECT_NE(a.id, b.id);
    const std::vector<int32_t> order{a.id, b.id};
    // The joiner's list is complete at once; the host learns of bob asynchronously and needs
    // WaitFor.
    EXPECT_EQ(b.PlayerIds(), order);
    ASSERT_TRUE(WaitFor([&] { return a.PlayerIds() == order; }));
    for (Machine* m : {&a, &b}) {
        EXPECT_EQ(m->dp->GetPlayerFriendlyName(b.id), "bob");
        EXPECT_EQ(m->dp->GetPlayerFormalName(b.id), "1bob");
        EXPECT_EQ(m->dp->GetPlayerFriendlyName(a.id), "alice");
        // The player list counts from 1, and item 1 is alice, the first player created.
        EXPECT_EQ(m->dp->GetDPEnumPlayers("", 0)->GetShortName(1), "alice");
    }
    EXPECT_EQ(SystemMessages(a.DrainAtLeast(1)), (std::vector<System>{{3, b.id}}));
    // Each machine gets a creation message only for other machines' players, never for its own.
    EXPECT_TRUE(b.Drain().empty()) << "no created message on the creator's machine";

    auto description = b.dp->CreateSessionData();
    b.dp->GetSessionDesc(description);
    EXPECT_EQ(description->GetSessionName(), "Game (ENTREPOT)");
    EXPECT_EQ(description->GetCurrentPlayers(), 2);
    // A description written back unchanged is accepted from any member; a changed one only from
    // the host, as the lines below show.
    b.dp->SetSessionDesc(description);  // written back unchanged: any member may
    a.dp->SetSessionDesc(description);
    description->SetSessionName("Renamed (ENTREPOT)");
    EXPECT_EQ(FailureNumberOf([&] { b.dp->SetSessionDesc(description); }), AccessDenied);
    auto kept = b.dp->CreateSessionData();
    b.dp->GetSessionDesc(kept);
    EXPECT_EQ(kept->GetSessionName(), "Game (ENTREPOT)") << "a refused change changes nothing";
    a.dp->SetSessionDesc(description);
    // The lambda reads into the same description object each time until the host's rename has
    // reached b.
    EXPECT_TRUE(WaitFor([&] {
        b.dp->GetSessionDesc(description);
        return description->GetSessionName() == "Renamed (ENTREPOT)";
    }));
}

TEST_F(SessionTest, FullSessionIsNotAvailableAndRefusesJoins) {
    Machine a, b, c;
    a.Host("alice", 2);
    b.Join("bob");
    ASSERT_TRUE(WaitFor([&] { return a.PlayerIds().size() == 2; }));

    // Search(1) leaves out the full session that Search(0) still lists.
    EXPECT_EQ(c.Search(1)->GetCount(), 0);
    auto all = c.Search(0);
    ASSERT_EQ(all->GetCount(), 1);
    EXPECT_EQ(all->GetItem(1)->GetCurrentPlayers(), 2);
    // The refused join leaves the host with its two players.
    EXPECT_EQ(FailureNumberOf([&] { c.dp->Open(all->GetItem(1), play::OpenJoin); }), play::error::SessionFull);
    EXPECT_EQ(a.PlayerIds().size(), 2u);

    // A session that ends after it was found can no longer be joined.
    a.dp->Close();
    b.dp->Close();
    EXPECT_EQ(FailureNumberOf([&] { c.dp->Open(all->GetItem(1), play::OpenJoin); }), play::error::NoSessions);
}

TEST_F(SessionTest, PasswordGuardsTheJoin) {
    Machine a, b;
    auto data = a.dp->CreateSessionData();
    data->SetGuidApplication(App);
    data->SetMaxPlayers(4);
    data->SetFlags(4);
    data->SetSessionPassword("secret");
    a.dp->Open(data, play::OpenCreate);
    auto item = b.Search()->GetItem(1);
    // Even with a password set, the found item carries an empty one.
    EXPECT_EQ(item->GetSessionPassword(), "") << "a search never shows the password";
    EXPECT_EQ(FailureNumberOf([&] { b.dp->Open(item, play::OpenJoin); }), AccessDenied);
    item->SetSessionPassword("secret");
    // Once the item carries the right password, the join succeeds without a failure.
    b.dp->Open(item, play::OpenJoin);
}

TEST_F(SessionTest, LocalPlayersOfOneMachineHearEachOther) {
    Machine a, b;
    a.Host("alice");
    // A second local player on the host machine, created before bob joins.
    const int32_t second = a.dp->CreatePlayer("ann", "0ann", 0, 0);
    b.Join("bob");
    ASSERT_TRUE(WaitFor([&] { return a.PlayerIds().size() == 3; }));
    int32_t from = 0, to = 0;
    while (a.dp->GetMessageCount(a.id) + a.dp->GetMessageCount(second) > 0) a.dp->Receive(from, to, play::ReceiveAll);
    auto message = a.dp->CreateMessage();
    message->WriteLong(9);
    // Recipient 0 sends to every player; the local second player gets it, the sender does not, and
    // b gets it over the network.
    a.dp->Send(a.id, 0, play::SendGuaranteed, message);

    ASSERT_EQ(a.dp->GetMessageCount(second), 1);
    EXPECT_EQ(a.dp->Receive(from, to, play::ReceiveAll)->ReadLong(), 9);
    EXPECT_EQ(from, a.id);
    EXPECT_EQ(to, second);
    EXPECT_EQ(a.dp->GetMessageCount(a.id), 0);
    const auto got = b.DrainAtLeast(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].from, a.id);
}

// Receive hands out one message object again once it is let go: one still
// held keeps its own bytes.
TEST_F(SessionTest, AReceivedMessageStillHeldKeepsItsBytes) {
    Machine a;
    a.Host("alice");
    const int32_t second = a.dp->CreatePlayer("ann", "0ann", 0, 0);
    int32_t from = 0, to = 0;
    while (a.dp->GetMessageCount(a.id) + a.dp->GetMessageCount(second) > 0) a.dp->Receive(from, to, play::ReceiveAll);
    for (const int32_t value : {1, 2, 3}) {
        auto message = a.dp->CreateMessage();
        message->WriteLong(value);
        a.dp->Send(a.id, second, play::SendGuaranteed, message);
    }
    // held stays referenced, so the two later Receive calls must hand out other objects, and
    // reading held last still gives the first value, 1.
    const auto held = a.dp->Receive(from, to, play::ReceiveAll);
    EXPECT_EQ(a.dp->Receive(from, to, play::ReceiveAll)->ReadLong(), 2);
    EXPECT_EQ(a.dp->Receive(from, to, play::ReceiveAll)->ReadLong(), 3);
    EXPECT_EQ(held->ReadLong(), 1);
}

TEST_F(SessionTest, GuaranteedMessagesArriveOnceInOrderAndBroadcastsAreNotEchoed) {
    Machine a, b, c;
    a.Host("alice");
    b.Join("bob");
    c.Join("carol");
    // c lists everyone as it joins; a and b learn of c asynchronously.
    ASSERT_TRUE(WaitFor([&] { return a.PlayerIds().size() == 3 && b.PlayerIds().size() == 3; }));
    for (Machine* m : {&a, &b, &c}) m->Drain();

    constexpr int Count = 300;
    for (int i = 0; i < Count; ++i) {
        auto message = a.dp->CreateMessage();
        message->WriteLong(i);
        message->WriteString("payload");
        a.dp->Send(a.id, 0, play::SendGuaranteed, message);
    }
    auto direct = b.dp->CreateMessage();
    direct->WriteLong(-7);
    b.dp->Send(b.id, c.id, play::SendGuaranteed, direct);

    for (Machine* m : {&b, &c}) {
        // c also gets bob's direct message, so it waits for one more than b.
        auto got = m->DrainAtLeast(Count + (m == &c ? 1 : 0));
        int expected = 0;
        for (const Received& r : got) {
            // Bob's direct message may fall anywhere among alice's, so it is left out of the order
            // check.
            if (r.from == b.id) {
                EXPECT_EQ(r.code, -7);
                continue;
            }
            // Every other message must be alice's, numbered 0 to 299 in order with its string
            // intact.
            ASSERT_EQ(r.from, a.id);
            EXPECT_EQ(r.code, expected++);
            EXPECT_EQ(r.message->ReadString(), "payload");
        }
        EXPECT_EQ(expected, Count);
    }
    // The pause lets any echo or misdelivered copy arrive before the two empty drains below.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(a.Drain().empty()) << "a broadcast never comes back to its sender";
    EXPECT_TRUE(b.Drain().empty()) << "a message to one player reaches only that player";
}

TEST_F(SessionTest, UnguaranteedMessagesArriveWhole) {
    Machine a, b;
    a.Host("alice");
    b.Join("bob");
    ASSERT_TRUE(WaitFor([&] { return a.PlayerIds().size() == 2; }));
    a.Drain();
    for (int i = 0; i < 20; ++i) {
        auto message = b.dp->CreateMessage();
        message->WriteLong(1);
        message->WriteDouble(i + 0.5);
        // Flags 0 sends without a guarantee, so some of the 20 may be lost and the test only
        // requires that something arrives.
        b.dp->Send(b.id, 0, 0, message);
    }
    auto got = a.DrainAtLeast(20, std::chrono::milliseconds(1000));
    ASSERT_FALSE(got.empty());
    for (const Received& r : got) {
        EXPECT_EQ(r.from, b.id);
        EXPECT_EQ(r.code, 1);
        const double value = r.message->ReadDouble();
        // A fractional part of exactly 0.5 shows the double arrived intact.
        EXPECT_EQ(value - static_cast<int>(value), 0.5);
        // Reading past the last value throws Failure, so nothing was appended to the message.
        EXPECT_THROW(r.message->ReadByte(), Failure);
    }
}

TEST_F(SessionTest, QueuesStayBoundedAndLinksLiveWhileTheGameThreadIsBusy) {
    Machine a, b;
    a.Host("alice");
    b.Join("bob");
    ASSERT_TRUE(WaitFor([&] { return a.PlayerIds().size() == 2; }));
    a.Drain();

    // Nobody reads alice's queue while bob floods it; guaranteed messages
    // are kept, the oldest unguaranteed ones give way.
    constexpr int Flood = 3000;
    for (int i = 0; i < Flood; ++i) {
        auto message = b.dp->CreateMessage();
        message->WriteLong(i);
        // Every 500th message is guaranteed, so 6 of the 3000 are; 0, 500, 1000, 1500, 2000 and
        // 2500.
        b.dp->Send(b.id, a.id, i % 500 == 0 ? play::SendGuaranteed : 0, message);
        // A short pause every 100 sends paces the flood.
        if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Longer than a silent link lives: only the layer's own thread keeps it.
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    EXPECT_EQ(a.PlayerIds().size(), 2u);
    EXPECT_EQ(b.PlayerIds().size(), 2u);

    const auto got = a.Drain();
    // Example: all 6 guaranteed messages are kept, so at most QueueUnguaranteedCap unguaranteed
    // ones can be in the queue beside them.
    EXPECT_LE(got.size(), play::Session::QueueUnguaranteedCap + Flood / 500);
    std::vector<int32_t> guaranteed;
    int32_t last = -1;
    for (const Received& r : got) {
        // Codes must rise strictly, so dropping old messages never reorders what remains.
        EXPECT_GT(r.code, last) << "arrival order";
        last = r.code;
        if (r.code % 500 == 0) guaranteed.push_back(r.code);
    }
    EXPECT_EQ(guaranteed, (std::vector<int32_t>{0, 500, 1000, 1500, 2000, 2500}));
}

TEST_F(SessionTest, DestroyedPlayersAreAnnouncedAndTheirIdsNeverReturn) {
    Machine a, b, c;
    a.Host("alice");
    b.Join("bob");
    c.Join("carol");
    ASSERT_TRUE(WaitFor([&] { return a.PlayerIds().size() == 3 && b.PlayerIds().size() == 3; }));
    for (Machine* m : {&a, &b, &c}) m->Drain();

    const int32_t old = c.id;
    // The destroying machine forgets the player at once; others keep it readable until they
    // receive the destroy message.
    c.dp->DestroyPlayer(old);
    EXPECT_EQ(FailureNumberOf([&] { c.dp->GetPlayerFriendlyName(old); }), play::error::InvalidPlayer);
    // Each of the other two machines must have exactly the one destroy message queued.
    ASSERT_TRUE(WaitFor([&] { return a.dp->GetMessageCount(a.id) == 1 && b.dp->GetMessageCount(b.id) == 1; }));
    EXPECT_EQ(a.dp->GetPlayerFriendlyName(old), "carol") << "readable until the destroy message is received";
    EXPECT_EQ(SystemMessages(a.Drain()), (std::vector<System>{{5, old}}));
    EXPECT_EQ(FailureNumberOf([&] { a.dp->GetPlayerFriendlyName(old); }), play::error::InvalidPlayer);
    EXPECT_EQ(SystemMessages(b.Drain()), (std::vector<System>{{5, old}}));

    // The new player takes an id above the destroyed one, never reusing it.
    c.id = c.dp->CreatePlayer("carol", "1carol", 0, 0);
    EXPECT_GT(c.id, old);
    EXPECT_EQ(SystemMessages(a.DrainAtLeast(1)), (std::vector<System>{{3, c.id}}));
    // A machine may destroy, or send as, only its own players, and may not send to a destroyed
    // one.
    EXPECT_EQ(FailureNumberOf([&] { c.dp->DestroyPlayer(a.id); }), play::error::InvalidPlayer);
    auto message = c.dp->CreateMessage();
    message->WriteLong(1);
    EXPECT_EQ(FailureNumberOf([&] { c.dp->Send(a.id, 0, 0, message); }), play::error::InvalidPlayer)
        << "a machine sends only as its own players";
    EXPECT_EQ(FailureNumberOf([&] { c.dp->Send(c.id, old, 0, message); }), play::error::InvalidPlayer);
}

TEST_F(SessionTest, HostThatClosesHandsOverAndTheNewHostTakesJoins) {
    Machine a, b, c;
    a.Host("alice");
    b.Join("bob");
    c.Join("carol");
    ASSERT_TRUE(WaitFor([&] { return a.PlayerIds().size() == 3 && b.PlayerIds().size() == 3; }));
    for (Machine* m : {&a, &b, &c}) m->Drain();

    const int32_t oldHost = a.id;
    // The host's player is destroyed before Close, so the others see that destroy, and b alone
    // gets the message naming no player.
    a.dp->DestroyPlayer(a.id);
    a.dp->Close();
    EXPECT_EQ(SystemMessages(b.DrainAtLeast(2)), (std::vector<System>{{5, oldHost}, {0x101, 0}}));
    EXPECT_EQ(SystemMessages(c.DrainAtLeast(1)), (std::vector<System>{{5, oldHost}}));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(c.Drain().empty()) << "only one machine becomes host";

    auto description = c.dp->CreateSessionData();
    c.dp->GetSessionDesc(description);
    EXPECT_EQ(description->GetSessionName(), "Game (ENTREPOT)");
    // c writes the description back unchanged, which any member may do; the change is refused from
    // c and accepted from b, so b is now host.
    c.dp->SetSessionDesc(description);
    description->SetMaxPlayers(6);
    EXPECT_EQ(FailureNumberOf([&] { c.dp->SetSessionDesc(description); }), AccessDenied);
    b.dp->SetSessionDesc(description);

    // A late joiner finds the session at the new host and meets everyone.
    Machine d;
    ASSERT_TRUE(WaitFor([&] { return d.Search()->GetCount() == 1; }));
    d.Join("dave");
    // The new host gives ids above every id given before.
    EXPECT_GT(d.id, c.id);
    EXPECT_EQ(d.PlayerIds(), (std::vector<int32_t>{b.id, c.id, d.id}));
    EXPECT_EQ(SystemMessages(b.DrainAtLeast(1)), (std::vector<System>{{3, d.id}}));
    EXPECT_EQ(SystemMessages(c.DrainAtLeast(1)), (std::vector<System>{{3, d.id}}));
    auto hello = d.dp->CreateMessage();
    hello->WriteLong(5);
    d.dp->Send(d.id, 0, play::SendGuaranteed, hello);
    for (Machine* m : {&b, &c}) {
        auto got = m->DrainAtLeast(1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].from, d.id);
        EXPECT_EQ(got[0].code, 5);
    }
}

TEST_F(SessionTest, ConnectionAndSessionCallsFailCleanlyOutOfOrder) {
    auto dp = play::DirectPlayCreate("");
    auto connections = dp->GetDPEnumConnections("", 1);
    // Connections count from 1, so with one connection index 2 throws.
    ASSERT_EQ(connections->GetCount(), 1);
    EXPECT_FALSE(connections->GetName(1).empty());
    EXPECT_THROW(connections->GetAddress(2), Failure);

    auto data = dp->CreateSessionData();
    data->SetMaxPlayers(4);
    // Open before InitializeConnection fails with Uninitialized; a second InitializeConnection
    // fails with AlreadyInitialized.
    EXPECT_EQ(FailureNumberOf([&] { dp->Open(data, play::OpenCreate); }), play::error::Uninitialized);
    dp->InitializeConnection(connections->GetAddress(1));
    EXPECT_EQ(FailureNumberOf([&] { dp->InitializeConnection(connections->GetAddress(1)); }),
              play::error::AlreadyInitialized);
    EXPECT_NE(FailureNumberOf([&] { dp->CreatePlayer("x", "0", 0, 0); }), 0);
    // Data never returned by a search cannot be joined.
    EXPECT_NE(FailureNumberOf([&] { dp->Open(data, play::OpenJoin); }), 0) << "not a found session";
    data->SetMaxPlayers(9);
    // A maximum of 9 players is refused as an invalid parameter.
    EXPECT_EQ(FailureNumberOf([&] { dp->Open(data, play::OpenCreate); }), play::error::InvalidParams);

    data->SetMaxPlayers(2);
    data->SetFlags(4);
    dp->Open(data, play::OpenCreate);
    EXPECT_EQ(FailureNumberOf([&] { dp->Open(data, play::OpenCreate); }), play::error::AlreadyInSession);
    Machine other;
    // other uses the same fixture port that dp now holds, so its Host must fail.
    EXPECT_NE(FailureNumberOf([&] { other.Host("second host on the same port"); }), 0);
    const int32_t first = dp->CreatePlayer("one", "0", 0, 0);
    dp->CreatePlayer("two", "0", 0, 0);
    // With a maximum of 2, a third player on the same machine is refused.
    EXPECT_EQ(FailureNumberOf([&] { dp->CreatePlayer("three", "0", 0, 0); }), play::error::CantAddPlayer);
    int32_t from = 0, to = 0;
    // An empty queue, an unknown player id and a null message each fail with their own number.
    EXPECT_EQ(FailureNumberOf([&] { dp->Receive(from, to, play::ReceiveAll); }), play::error::NoMessages);
    EXPECT_EQ(FailureNumberOf([&] { dp->GetMessageCount(12345); }), play::error::InvalidPlayer);
    EXPECT_EQ(FailureNumberOf([&] { dp->Send(first, 0, 0, nullptr); }), failure_number::ObjectNotSet);
}

// A joiner's new player is answered at once by every machine that sees it
// created, as a running game answers a late joiner with its start message:
// the answers must all reach it, whenever the members take the grant of its id.
struct GrantTiming {
    // Label gtest prints for this case, through PrintTo below.
    const char* name;
    // How long b's session mutex is held while c's player is created; 0 means no stall.
    std::chrono::milliseconds memberStall;  // how long the member hears nothing
    // When set, b marks itself stopping at the start of the stall and is not expected to answer.
    bool memberLeaves;                      // and then leaves without a word on the grant
};

// Makes gtest print the case's name instead of its raw bytes.
void PrintTo(const GrantTiming& timing, std::ostream* out) { *out << timing.name; }

class LateJoinerAnswers : public PlayTest, public testing::WithParamInterface<GrantTiming> {};

constexpr int32_t kAnswers = 3;

// Sends kAnswers guaranteed messages, numbered from 0, to each player whose
// creation `m` receives; returns how many players it answered.
int AnswerCreatedPlayers(Machine& m) {
    // Drains every message from m and answers each player-creation system message with kAnswers
    // guaranteed messages numbered 0, 1 and 2.
    int answered = 0;
    for (const auto& [code, created] : SystemMessages(m.Drain())) {
        if (code != play::SystemCreatePlayer) continue;
        for (int32_t i = 0; i < kAnswers; ++i) {
            auto message = m.dp->CreateMessage();
            message->WriteLong(i);
            m.dp->Send(m.id, created, play::SendGuaranteed, message);
        }
        ++answered;
    }
    return answered;
}

TEST_P(LateJoinerAnswers, EveryMachineThatSeesTheNewPlayerReachesItInOrder) {
    const GrantTiming timing = GetParam();
    Machine a, b, c;
    a.Host("alice");
    b.Join("bob");
    ASSERT_TRUE(WaitFor([&] { return a.PlayerIds().size() == 2; }));
    a.Drain();
    b.Drain();
    const auto found = c.Search();
    ASSERT_EQ(found->GetCount(), 1);
    // c opens the session now but creates its player only once the answering threads run.
    c.dp->Open(found->GetItem(1), play::OpenJoin);

    // The stall thread holds b's session lock, so neither b's network thread nor its game hears
    // anything for that time.
    std::thread stall;
    if (timing.memberStall > std::chrono::milliseconds(0)) {
        stall = std::thread([&] {
            SessionTestAccess::Stall(SessionTestAccess::SessionOf(*b.dp), timing.memberStall, timing.memberLeaves);
        });
        // The 50 ms pause lets the stall take the lock before c creates its player.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the stall has begun
    }
    // Each machine answers on a thread of its own, as soon as it can.
    std::vector<Machine*> answering{&a};
    // A member that leaves sends nothing, so only the host is expected to answer then.
    if (!timing.memberLeaves) answering.push_back(&b);
    std::vector<std::future<int>> answered;
    for (Machine* m : answering)
        answered.push_back(std::async(std::launch::async, [m] {
            int count = 0;
            // count sums answers across polls until at least one player is answered, within 10
            // seconds; exactly one, carol, is expected.
            WaitFor([&] { return (count += AnswerCreatedPlayers(*m)) > 0; }, std::chrono::seconds(10));
            return count;
        }));
    c.id = c.dp->CreatePlayer("carol", "1carol", 0, 0);
    // get waits for each answering thread; the stall is joined after, since b may answer only once
    // it ends.
    for (auto& count : answered) EXPECT_EQ(count.get(), 1);
    if (stall.joinable()) stall.join();

    std::map<int32_t, std::vector<int32_t>> bySender;
    // Example: with the member leaving only the host answers, so c waits for 3 messages; messages
    // from 0 are left out of the tally.
    for (const Received& r : c.DrainAtLeast(kAnswers * answering.size()))
        if (r.from != 0) bySender[r.from].push_back(r.code);
    for (Machine* m : answering) EXPECT_EQ(bySender[m->id], (std::vector<int32_t>{0, 1, 2})) << "from " << m->id;
    // No machine other than the answering ones sent c anything.
    EXPECT_EQ(bySender.size(), answering.size());
}

INSTANTIATE_TEST_SUITE_P(GrantTimings, LateJoinerAnswers,
                         testing::Values(GrantTiming{"MemberAcknowledgesAtOnce", std::chrono::milliseconds(0), false},
                                         GrantTiming{"MemberSlowToAcknowledge", std::chrono::milliseconds(1000), false},
                                         GrantTiming{"MemberLeavesDuringTheGrant", std::chrono::milliseconds(500),
                                                     true}),
                         [](const testing::TestParamInfo<GrantTiming>& info) { return std::string(info.param.name); });

// One machine, two addresses: a member and a later joiner that reached the
// host at different ones still meet.
constexpr char kSecondAddress[] = "10.211.0.1";

// Test name, the address at which the member reaches the host, and the one at which the joiner
// reaches it.
struct ReachedAt {
    const char* name;
    const char* member;
    const char* joiner;
};

void PrintTo(const ReachedAt& reached, std::ostream* out) { *out << reached.name; }

class HostReachedAt : public PlayTest, public testing::WithParamInterface<ReachedAt> {};

TEST_P(HostReachedAt, AJoinerMeetsAMemberThatReachedTheHostElsewhere) {
    // The second address lives only as long as network, for the whole test.
    const loopback_network::SecondAddress network(kSecondAddress);
    if (!network.Made()) GTEST_SKIP() << "no network namespace with a second address can be made here";
    // b and c reach the host at the addresses the parameter names; a uses the default.
    Machine a, b(GetParam().member), c(GetParam().joiner);
    a.Host("alice");
    b.Join("bob");
    c.Join("carol");
    const std::vector<int32_t> everyone{a.id, b.id, c.id};
    EXPECT_EQ(c.PlayerIds(), everyone);
    EXPECT_TRUE(WaitFor([&] { return a.PlayerIds() == everyone && b.PlayerIds() == everyone; }));
}

INSTANTIATE_TEST_SUITE_P(Addresses, HostReachedAt,
                         testing::Values(ReachedAt{"MemberAtLoopbackJoinerAtTheOther", "127.0.0.1", kSecondAddress},
                                         ReachedAt{"MemberAtTheOtherJoinerAtLoopback", kSecondAddress, "127.0.0.1"},
                                         ReachedAt{"BothAtTheOther", kSecondAddress, kSecondAddress}),
                         [](const testing::TestParamInfo<ReachedAt>& info) { return std::string(info.param.name); });

}  // namespace
