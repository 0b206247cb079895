/*
 * Test helpers that run several session machines inside one process and collect what they receive.
 * A Machine wraps one layer object: its constructor connects to a host address, then Host opens a
 * new session and makes a player, or Join searches, joins the one session found and makes a
 * player. Incoming traffic goes through TakeWaiting, which pulls every waiting message for the
 * given local players, and Arrived, which reads each message's first Long as its code. TakeAtLeast
 * repeats a take through WaitFor until enough messages have come. SystemMessages then reduces the
 * messages from sender 0 to (code, player id) pairs.
 */
#include "support/play_fixture.h"

#include "platform/play/errors.h"
#include "support/free_port.h"

#include <thread>

namespace play_test {

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // The deadline is checked only after a failed poll, so `done` is tried at least once even
        // with a zero timeout, and the wait can overrun the deadline by one sleep plus one call.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

Machine::Machine(const std::string& host) {
    dp->InitializeConnection(play::DirectPlayLobbyCreate()->CreateINetAddress(host, 0));
}

void Machine::Host(const std::string& name, int32_t maxPlayers, int32_t flags) {
    auto data = dp->CreateSessionData();
    data->SetGuidApplication(App);
    data->SetSessionName("Game (ENTREPOT)");
    data->SetMaxPlayers(maxPlayers);
    data->SetFlags(flags);
    data->SetSessionPassword("");
    dp->Open(data, play::OpenCreate);
    // The second name is the player's name after "0"; Join's players get "1" instead, so a host's
    // player and a joiner's player differ there even with the same name.
    id = dp->CreatePlayer(name, "0" + name, 0, 0);
}

std::shared_ptr<play::DirectPlayEnumSessions> Machine::Search(int32_t flags) { return SearchSessions(*dp, App, flags); }

void Machine::Join(const std::string& name) {
    auto sessions = Search();
    // ASSERT_EQ returns from Join only, so with no session or several, nothing is opened and `id`
    // stays 0. Items are numbered from 1, as in PlayerIds.
    ASSERT_EQ(sessions->GetCount(), 1);
    dp->Open(sessions->GetItem(1), play::OpenJoin);
    id = dp->CreatePlayer(name, "1" + name, 0, 0);
}

std::vector<Received> Machine::Drain() { return TakeWaiting(*dp, {id}); }

std::vector<Received> Machine::DrainAtLeast(size_t count, std::chrono::milliseconds timeout) {
    return TakeAtLeast([this] { return Drain(); }, count, timeout);
}

std::vector<int32_t> Machine::PlayerIds() {
    auto players = dp->GetDPEnumPlayers("", 0);
    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= players->GetCount(); ++i) ids.push_back(players->GetDPID(i));
    return ids;
}

Received Arrived(int32_t from, int32_t to, std::shared_ptr<play::DirectPlayMessage> message) {
    Received r{from, to, std::move(message), 0};
    // A message shorter than four bytes keeps code 0; otherwise the read moves the message on, so
    // later reads start at its second field.
    if (r.message->Bytes().size() >= sizeof(int32_t)) r.code = r.message->ReadLong();
    return r;
}

std::vector<Received> TakeWaiting(play::DirectPlay& dp, const std::vector<int32_t>& ids) {
    const auto waiting = [&] {
        int32_t count = 0;
        for (int32_t id : ids) count += dp.GetMessageCount(id);
        return count;
    };
    std::vector<Received> all;
    // The loop runs on the summed waiting count of `ids`, not on what Receive returns; an empty
    // `ids` gives an empty result at once.
    while (!ids.empty() && waiting() > 0) {
        int32_t from = 0, to = 0;
        auto message = dp.Receive(from, to, play::ReceiveAll);
        all.push_back(Arrived(from, to, std::move(message)));
    }
    return all;
}

std::vector<Received> TakeAtLeast(const std::function<std::vector<Received>()>& take, size_t count,
                                  std::chrono::milliseconds timeout) {
    std::vector<Received> all;
    WaitFor(
        [&] {
            // Every message each take brings is kept, so the result can hold more than `count`; on
            // time-out it holds whatever came, and the caller must check its size.
            for (Received& r : take()) all.push_back(r);
            return all.size() >= count;
        },
        timeout);
    return all;
}

std::shared_ptr<play::DirectPlayEnumSessions> SearchSessions(play::DirectPlay& dp, const std::string& application,
                                                             int32_t flags) {
    auto wanted = dp.CreateSessionData();
    wanted->SetGuidApplication(application);
    wanted->SetSessionPassword("");
    return dp.GetDPEnumSessions(wanted, 0, flags);
}

void PlayTest::SetUp() { port_ = UseFreePlayPort(); }

std::vector<std::pair<int32_t, int32_t>> SystemMessages(const std::vector<Received>& messages) {
    std::vector<std::pair<int32_t, int32_t>> system;
    for (const Received& r : messages) {
        if (r.from != 0) continue;
        int32_t id = 0;
        // Code 0x101 is read with no player fields and keeps id 0; every other system message is
        // read as a player type, then the player id.
        if (r.code != 0x101) {
            r.message->ReadLong();  // player type
            id = r.message->ReadLong();
        }
        system.emplace_back(r.code, id);
    }
    return system;
}

}  // namespace play_test
