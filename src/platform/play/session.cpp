/*
 * Runs one machine's part of a session on an ENet host and a second thread. That thread polls the
 * link socket, a wake-up eventfd and the door, then handles events under mutex_. Handle passes
 * each packet to HandlePacket, which sorts it by the role of the link it came on. The handlers
 * keep machines_, players_, grants_, admitted_ and the per-player queues_, and the game's calls
 * (CreatePlayer, Send, Receive) read and change the same state under the same lock. Joining runs
 * JoinRequest to the host, JoinAccept naming the members, then a Hello to each member, which
 * checks it against the host's Admit. When the host goes, the lowest-numbered machine left takes
 * over.
 */
#include "platform/play/session.h"

#include "platform/failure.h"
#include "platform/play/byte_io.h"
#include "platform/play/errors.h"
#include "platform/play/limits.h"
#include "platform/play/network.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <random>

namespace play {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long JoinOnce waits for the join to finish; admissions live for twice this.
constexpr auto JoinTimeout = 5s;
// How long a CreatePlayer that is not on the host waits for the host's PlayerIdReply.
constexpr auto PlayerIdTimeout = 3s;
// An Incoming link that has sent neither a JoinRequest nor a Hello within this is reset by Expire.
constexpr auto HandshakeTimeout = 5s;
// A host whose door would not open tries again this often from Housekeeping.
constexpr auto DoorRetry = 500ms;
// Leave services the host for at most this long, waiting for the disconnects to be acknowledged.
constexpr auto LeaveTimeout = 300ms;
// The poll time-out of Run. It is also the span after a game-thread service during which Run
// leaves the socket alone.
constexpr int ServiceEveryMs = 10;
constexpr int64_t ServiceEveryNs = int64_t{ServiceEveryMs} * 1000000;
// A link that has not been acknowledged for this long is dead.
constexpr enet_uint32 PeerTimeoutMinimumMs = 1000;
// Given to enet_peer_timeout with a limit of 0, so only these two bounds decide when a silent link
// counts as dead.
constexpr enet_uint32 PeerTimeoutMaximumMs = 3000;
// Twice what half-open links may take, so the rest stays for members and
// admitted joiners.
constexpr size_t PeerCapacity = 2 * Session::HalfOpenTotal;
// Longer than a joiner waits to be in.
constexpr auto AdmissionLifetime = 2 * JoinTimeout;
// Once this many admissions are held, HandleAdmit erases the first entry to make room for a new
// one.
constexpr size_t AdmissionCap = 2 * MaxSessionPlayers;
// How long the host waits for the members to have a grant before it answers
// anyway; a member that takes longer is about to be dropped for silence.
constexpr auto GrantWait = 2s;
// Above the longest packet of the session (a JoinAccept or a Hello with every
// text at its longest, about 21 KiB); ENet would take up to 32 MiB.
constexpr size_t MaxLinkPacket = 64 * 1024;
// A new host starts ids at least this far above the highest it has seen. This leaves room for ids
// the old host may have granted that this machine has not heard of yet.
constexpr int32_t IdSkip = 256;
// The same margin for member numbers: with highestNumber_ at 5, the next number a new host hands
// out is at least 22.
constexpr uint32_t NumberSkip = 16;
// How often Run calls Housekeeping.
constexpr auto HousekeepingEvery = 50ms;
// A send that comes within this of the previous one counts as part of a burst.
constexpr auto BurstGap = std::chrono::microseconds(10);
// A system message: code, player type, id.
constexpr size_t SystemMessageSize = 12;

// Compares case-insensitively. The four-iterator std::equal also requires equal lengths, so "Game"
// matches "GAME" but not "Games".
bool SameText(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// Puts every link on the same 1–3 s timeout, so a silent machine is missed after the same time on
// every side.
void LimitTimeout(ENetPeer* peer) { enet_peer_timeout(peer, 0, PeerTimeoutMinimumMs, PeerTimeoutMaximumMs); }

// ENet keeps the address in network order; a first octet of 127 is the loopback range.
bool IsLoopback(uint32_t ipv4) { return (ntohl(ipv4) >> 24) == 127; }

// Two draws from random_device are joined into one 64-bit token.
uint64_t RandomToken() {
    std::random_device random;
    return (uint64_t{random()} << 32) | random();
}

}  // namespace

// Binds the ENet host to any port with one channel and no bandwidth limits. The port it got is
// read back into linkPort_, which search replies name as the place to connect.
Session::Session(uint16_t doorPort) : doorPort_(doorPort) {
    EnsureEnet();
    const ENetAddress any{ENET_HOST_ANY, 0};
    host_ = enet_host_create(&any, PeerCapacity, 1, 0, 0);
    if (!host_) throw Failure(error::NoConnection, "no network socket for the session");
    // UDP's own checksum is optional; this one makes a damaged datagram a lost one.
    host_->checksum = enet_crc32;
    host_->maximumPacketSize = MaxLinkPacket;
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    linkPort_ = bound.port;
    // Writing to this eventfd wakes Run's poll early, for a stop or for a FlushSoon.
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0) {
        enet_host_destroy(host_);
        throw Failure(error::Generic, "no wake-up for the session thread");
    }
}

// The thread is told to stop under the lock and then woken, and it runs Leave before returning.
// Only after the join is the ENet host destroyed, since the thread uses it until then.
Session::~Session() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        const uint64_t one = 1;
        [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    enet_host_destroy(host_);
    close(wakeFd_);
}

namespace {
void CheckDescription(const wire::Description& d) {
    if (d.maxPlayers < MinSessionPlayers || d.maxPlayers > MaxSessionPlayers)
        throw Failure(error::InvalidParams, "the maximum of players must be 2 to 8");
    for (const std::string* text : {&d.application, &d.name, &d.password})
        if (text->size() > MaxStringLength) throw Failure(error::InvalidParams, "session text longer than allowed");
}
}  // namespace

// The description is checked and the door opened before the thread starts; a door port that is
// taken fails the creation with NoConnection.
std::unique_ptr<Session> Session::Create(wire::Description description, uint16_t doorPort) {
    CheckDescription(description);
    std::unique_ptr<Session> session(new Session(doorPort));
    if (!session->door_.Open(doorPort))
        throw Failure(error::NoConnection, "the session port " + std::to_string(doorPort) + " is in use");
    session->description_ = std::move(description);
    // The creating machine is number 1 and the host; joiners get numbers from nextNumber_.
    session->selfNumber_ = session->hostNumber_ = 1;
    session->Start();
    return session;
}

// A member that the host still names but that does not answer has most
// likely just stopped (the host misses a silent machine only after 3 s). By
// the time the link to it has failed, the host has missed it too: one more
// try gets in without it.
std::unique_ptr<Session> Session::Join(const JoinTarget& target, uint16_t doorPort) {
    // Set by JoinOnce when a link to a member named by the host has failed. Only such a failure
    // earns the single retry, so a join takes at most two JoinTimeouts.
    bool memberSilent = false;
    try {
        return JoinOnce(target, doorPort, memberSilent);
    } catch (const Failure&) {
        if (!memberSilent) throw;
    }
    return JoinOnce(target, doorPort, memberSilent);
}

// The thread starts before the connect, because it is the thread that sends the JoinRequest on
// connection and handles the answers. This call only waits for join_ to leave Waiting.
std::unique_ptr<Session> Session::JoinOnce(const JoinTarget& target, uint16_t doorPort, bool& memberSilent) {
    std::unique_ptr<Session> session(new Session(doorPort));
    Session& s = *session;
    s.target_ = target;
    s.description_.instance = target.instance;
    s.Start();
    Progress progress;
    int32_t failure;
    {
        std::unique_lock lock(s.mutex_);
        const ENetAddress address{target.hostIpv4, target.linkPort};
        ENetPeer* peer = enet_host_connect(s.host_, &address, 1, 0);
        if (!peer) throw Failure(error::NoConnection, "no link to the session host");
        LimitTimeout(peer);
        // As JoinTarget, this link gets a JoinRequest from HandleConnect once connected, and only
        // JoinAccept or JoinRefused is taken from it.
        s.links_[peer] = {Role::JoinTarget, 0, Clock::now(), {}, false};
        // Flushed here so that the connect leaves now, not at the thread's next round.
        enet_host_flush(s.host_);
        // The wait releases mutex_, so the network thread can handle the host's answer; FinishJoin
        // wakes it.
        s.changed_.wait_for(lock, JoinTimeout, [&] { return s.join_ != Progress::Waiting; });
        progress = s.join_;
        failure = s.joinFailure_;
        memberSilent = s.memberSilent_;
    }
    // A session that fails here is destroyed on the throw, and its destructor leaves whatever
    // links it had opened.
    if (progress == Progress::Done) return session;
    if (progress == Progress::Waiting) throw Failure(error::Timeout, "the session did not answer");
    if (failure == error::SessionFull) throw Failure(failure, "the session is full");
    if (failure == error::AccessDenied) throw Failure(failure, "the session refused the password");
    throw Failure(error::NoSessions, "the session is gone");
}

void Session::Start() { thread_ = std::thread(&Session::Run, this); }

void Session::Run() {
    for (;;) {
        // While the game's thread takes in the network itself, this thread
        // only keeps time, instead of racing it for every datagram.
        const bool gameServices = Clock::now().time_since_epoch().count() - lastGameService_.load() < ServiceEveryNs;
        int doorFd = -1;  // the door opens on either thread, under the lock
        {
            std::lock_guard lock(mutex_);
            if (door_.IsOpen()) doorFd = door_.Fd();
        }
        pollfd fds[3] = {{wakeFd_, POLLIN, 0},
                         {gameServices ? -1 : static_cast<int>(host_->socket), POLLIN, 0},
                         {doorFd, POLLIN, 0}};
        // Waits at most ServiceEveryMs. ServiceLocked runs after every wake, so ENet's resends and
        // timeouts advance even when nothing arrives.
        poll(fds, 3, ServiceEveryMs);
        // The eventfd counter is drained, so the next poll blocks again until a new wake.
        if (fds[0].revents) {
            uint64_t wakes;
            [[maybe_unused]] auto drained = read(wakeFd_, &wakes, sizeof wakes);
        }

        std::unique_lock lock(mutex_);
        // Leave runs on this thread under the lock, so no game call can send while the links
        // close.
        if (stopping_) return Leave();
        ServiceLocked();
        if (fds[2].revents) door_.Serve([this](const wire::EnumRequest& request) { return AnswerSearch(request); });
        if (const auto now = Clock::now(); now >= nextHousekeeping_) {
            Housekeeping();
            nextHousekeeping_ = now + HousekeepingEvery;
        }
        // Every round ends with a flush, so sends left by FlushSoon go out within one round.
        // Clearing flushPending_ lets the next FlushSoon wake the thread again.
        enet_host_flush(host_);
        flushPending_ = false;
    }
}

// At most one wake is written per round, however many sends of a burst ask for one.
void Session::FlushSoon() {
    if (flushPending_) return;
    flushPending_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

// One service reads the socket dry; the events it has queued beyond the
// first then come without asking the socket again, which would cost every
// received message one more system call that finds nothing.
void Session::ServiceLocked() {
    ENetEvent event;
    // A time-out of 0 never blocks. Without a first event, there is nothing queued for
    // enet_host_check_events to give.
    if (enet_host_service(host_, &event, 0) <= 0) return;
    Handle(event);
    while (enet_host_check_events(host_, &event) > 0) Handle(event);
}

// Members get a Goodbye so that they drop this machine at once rather than after the link timeout.
// disconnect_later lets the queued reliable packets, the Goodbye among them, go out first.
void Session::Leave() {
    for (auto& [peer, link] : links_) {
        if (link.role == Role::Member) SendTo(peer, wire::Goodbye{});
        enet_peer_disconnect_later(peer, 0);
    }
    enet_host_flush(host_);
    const auto deadline = Clock::now() + LeaveTimeout;
    ENetEvent event;
    // Packets received while waiting are only freed; the session is over for this machine.
    while (host_->connectedPeers > 0 && Clock::now() < deadline) {
        if (enet_host_service(host_, &event, ServiceEveryMs) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            enet_packet_destroy(event.packet);
    }
}

void Session::Housekeeping() {
    const auto now = Clock::now();
    // Only a host serves searches. A host whose door failed to open, for example after taking
    // over, retries here every DoorRetry.
    if (IsHost() && !door_.IsOpen() && now >= nextDoorTry_) {
        door_.Open(doorPort_);
        nextDoorTry_ = now + DoorRetry;
    }
    Expire(now);
}

// Resets half-open links past HandshakeTimeout and forgets admissions older than
// AdmissionLifetime. It then answers any grant whose members have not all confirmed within
// GrantWait.
void Session::Expire(Clock::time_point now) {
    for (auto it = links_.begin(); it != links_.end();) {
        if (it->second.role == Role::Incoming && now - it->second.since > HandshakeTimeout) {
            enet_peer_reset(it->first);
            it = links_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(admitted_, [&](const auto& admission) { return now - admission.second.since > AdmissionLifetime; });
    for (auto it = pendingGrants_.begin(); it != pendingGrants_.end();) {
        // The next iterator is taken first, because ReplyGrant may erase the entry it is given.
        const auto next = std::next(it);
        if (now - it->second.since > GrantWait) ReplyGrant(it);
        it = next;
    }
}

// A connect on an unknown peer is someone reaching this machine. A connect on a known peer
// completes a link this machine opened. Packets from peers without a link are dropped, and every
// packet is freed here.
void Session::Handle(const ENetEvent& event) {
    ENetPeer* peer = event.peer;
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            LimitTimeout(peer);
            auto it = links_.find(peer);
            if (it == links_.end()) {
                AcceptIncoming(peer);
            } else {
                HandleConnect(peer, it->second);
            }
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            auto it = links_.find(peer);
            if (it != links_.end()) {
                auto packet = wire::DecodeLink(event.packet->data, event.packet->dataLength);
                const bool guaranteed = event.packet->flags & ENET_PACKET_FLAG_RELIABLE;
                if (packet) HandlePacket(peer, it->second, *packet, guaranteed);
            }
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            auto it = links_.find(peer);
            if (it == links_.end()) break;
            // Copied before the erase, since MachineGone and FinishJoin still need its role and
            // number.
            const Link link = it->second;
            links_.erase(it);
            if (link.role == Role::Member) MachineGone(link.number);
            // A failed link to a member the host named marks the join for one retry in Join.
            memberSilent_ |= link.role == Role::HelloTarget;
            if (link.role == Role::JoinTarget || link.role == Role::HelloTarget)
                FinishJoin(Progress::Failed, error::NoSessions);
            break;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
    // Machines marked by DropLater while an event was handled are removed only now, when no
    // handler holds a Link reference.
    DropMachines();
}

// A new link starts half-open. A link from an address the host has admitted is exempt from the
// half-open limits, but only one such link per address and port.
void Session::AcceptIncoming(ENetPeer* peer) {
    Link link{Role::Incoming, 0, Clock::now(), {}, false};
    for (const auto& [number, admission] : admitted_) link.admitted |= IsAdmitted(peer->address, admission);
    // One kept slot per admitted joiner: a second link from it waits like any other.
    for (const auto& [other, known] : links_)
        if (known.role == Role::Incoming && known.admitted && other->address.host == peer->address.host &&
            other->address.port == peer->address.port)
            link.admitted = false;
    if (!link.admitted) {
        size_t fromAddress = 0, total = 0;
        for (const auto& [other, known] : links_) {
            if (known.role != Role::Incoming || known.admitted) continue;
            ++total;
            if (other->address.host == peer->address.host) ++fromAddress;
        }
        // The new link is always kept. To make room, it evicts the oldest non-admitted half-open
        // link from its own address once that address has HalfOpenPerAddress of them, or the
        // oldest overall once HalfOpenTotal is reached.
        if (fromAddress >= HalfOpenPerAddress) {
            EvictOldestHalfOpen(peer->address.host);
        } else if (total >= HalfOpenTotal) {
            EvictOldestHalfOpen(std::nullopt);
        }
    }
    links_.emplace(peer, std::move(link));
}

// With no address given, the oldest non-admitted half-open link from any address goes.
// disconnect_now sends no further event for it, so the link entry is erased here.
void Session::EvictOldestHalfOpen(std::optional<uint32_t> ipv4) {
    auto oldest = links_.end();
    for (auto it = links_.begin(); it != links_.end(); ++it) {
        const Link& link = it->second;
        if (link.role != Role::Incoming || link.admitted || (ipv4 && it->first->address.host != *ipv4)) continue;
        if (oldest == links_.end() || link.since < oldest->second.since) oldest = it;
    }
    if (oldest == links_.end()) return;
    enet_peer_disconnect_now(oldest->first, 0);
    links_.erase(oldest);
}

// Once a link this machine opened is up, it sends what that link was opened for: a JoinRequest to
// the host, or a Hello to a member.
void Session::HandleConnect(ENetPeer* peer, Link& link) {
    if (link.role == Role::JoinTarget) SendTo(peer, wire::JoinRequest{target_.instance, target_.password});
    if (link.role == Role::HelloTarget)
        SendTo(peer, wire::Hello{description_.instance, selfNumber_, token_, OwnPlayers()});
}

void Session::HandlePacket(ENetPeer* peer, Link& link, wire::LinkPacket& packet, bool guaranteed) {
    // Each packet is accepted only from a link in the role that may send it;
    // anything else is dropped.
    switch (link.role) {
        case Role::Incoming:
            if (auto* m = std::get_if<wire::JoinRequest>(&packet)) HandleJoinRequest(peer, link, *m);
            if (auto* m = std::get_if<wire::Hello>(&packet)) HandleHello(peer, link, *m);
            return;
        case Role::JoinTarget:
            if (auto* m = std::get_if<wire::JoinAccept>(&packet)) HandleJoinAccept(peer, link, *m);
            if (auto* m = std::get_if<wire::JoinRefused>(&packet)) {
                link.role = Role::Leaving;
                FinishJoin(Progress::Failed, m->failureNumber);
            }
            return;
        case Role::HelloTarget:
            if (auto* m = std::get_if<wire::HelloAck>(&packet)) HandleHelloAck(peer, link, *m);
            return;
        case Role::Leaving:
            return;
        case Role::Member:
            break;
    }
    // PlayerIdReply, PlayerGranted, SessionDesc and Admit count only when they come from the
    // current host.
    const bool fromHost = link.number == hostNumber_;
    if (auto* m = std::get_if<wire::PlayerIdRequest>(&packet)) HandlePlayerIdRequest(peer, link, *m);
    if (auto* m = std::get_if<wire::PlayerIdReply>(&packet); m && fromHost) HandlePlayerIdReply(*m);
    if (auto* m = std::get_if<wire::PlayerGranted>(&packet); m && fromHost) HandlePlayerGranted(peer, *m);
    if (auto* m = std::get_if<wire::PlayerGrantSeen>(&packet)) GrantSeen(m->id, link.number);
    if (auto* m = std::get_if<wire::PlayerCreated>(&packet)) LearnPlayer(m->player, link.number);
    if (auto* m = std::get_if<wire::PlayerDestroyed>(&packet)) HandlePlayerDestroyed(link.number, m->id);
    // A description sent for another instance of the session is ignored.
    if (auto* m = std::get_if<wire::SessionDesc>(&packet);
        m && fromHost && m->description.instance == description_.instance)
        description_ = m->description;
    if (auto* m = std::get_if<wire::Application>(&packet)) HandleApplication(link, std::move(*m), guaranteed);
    if (auto* m = std::get_if<wire::Admit>(&packet); m && fromHost) HandleAdmit(*m);
    // The Leaving role makes the rest of this machine's packets count for nothing, and its players
    // are forgotten now rather than after the link times out.
    if (std::holds_alternative<wire::Goodbye>(packet)) {
        link.role = Role::Leaving;
        MachineGone(link.number);
    }
}

// Refusals are checked in order. A machine that is not the host, or a wrong instance, gives
// NoSessions; then a wrong password gives AccessDenied; then a full session gives SessionFull. A
// session is full when its players reach maxPlayers or its machines reach MaxSessionPlayers.
void Session::HandleJoinRequest(ENetPeer* peer, Link& link, const wire::JoinRequest& request) {
    int32_t refusal = 0;
    if (!IsHost() || request.instance != description_.instance)
        refusal = error::NoSessions;
    else if (request.password != description_.password)
        refusal = error::AccessDenied;
    else if (players_.size() >= static_cast<size_t>(description_.maxPlayers) || machines_.size() >= MaxSessionPlayers)
        refusal = error::SessionFull;
    if (refusal != 0) {
        SendTo(peer, wire::JoinRefused{refusal});
        Disconnect(peer, link);
        return;
    }
    // nextNumber_ only grows, so a member number is never handed out twice by this host.
    const uint32_t number = nextNumber_++;
    // The Admit tells each member where the host sees the joiner and which token the joiner will
    // show in its Hello.
    const wire::Admit admit{number, peer->address.host, peer->address.port, RandomToken()};
    // highestId covers ids already handed out even if unused, since nextId_ - 1 may be above
    // highestId_. This way the joiner never takes an announced id at or below that mark as new.
    wire::JoinAccept accept{number,
                            admit.token,
                            selfNumber_,
                            selfNumber_,
                            std::max(highestId_, nextId_ - 1),
                            std::max(highestNumber_, number),
                            description_,
                            OwnPlayers(),
                            OthersPlayers(),
                            {}};
    // The members are listed before the joiner is added, so the joiner never finds itself in the
    // list.
    for (const auto& [memberNumber, memberPeer] : machines_) {
        accept.members.push_back({memberNumber, memberPeer->address.host, memberPeer->address.port});
        SendTo(memberPeer, admit);
    }
    // The joiner becomes a Member before the accept is sent, so the packets it sends right after
    // are handled as a member's.
    AddMember(peer, link, number, {});
    SendTo(peer, accept);
}

void Session::HandleJoinAccept(ENetPeer* peer, Link& link, const wire::JoinAccept& accept) {
    selfNumber_ = accept.yourNumber;
    token_ = accept.yourToken;
    hostNumber_ = accept.hostNumber;
    description_ = accept.description;
    highestId_ = std::max(highestId_, accept.highestId);
    // The mark counts this machine's own number too, so a later host never hands that number out
    // again.
    highestNumber_ = std::max({highestNumber_, accept.highestNumber, selfNumber_});
    // Every player already in the session is one the host gave out: its own,
    // and those it names for the other machines.
    for (const wire::Player& player : accept.players) grants_[player.id] = accept.senderNumber;
    for (const wire::PlayerGranted& grant : accept.grants) grants_[grant.id] = grant.number;
    // The host becomes the first member, and its players are learned using the grants recorded
    // just above.
    if (!AddMember(peer, link, accept.senderNumber, accept.players))
        return FinishJoin(Progress::Failed, error::NoSessions);
    for (const wire::Member& member : accept.members) {
        // This machine itself and members already linked are skipped.
        if (member.number == selfNumber_ || machines_.count(member.number)) continue;
        const ENetAddress address{MemberAddress(member.ipv4), member.port};
        ENetPeer* memberPeer = enet_host_connect(host_, &address, 1, 0);
        if (!memberPeer) return FinishJoin(Progress::Failed, error::NoConnection);
        LimitTimeout(memberPeer);
        links_[memberPeer] = {Role::HelloTarget, member.number, Clock::now(), {}, false};
        highestNumber_ = std::max(highestNumber_, member.number);
        // One Hello is awaited per member; the join is Done when HandleHelloAck has counted them
        // all.
        ++awaitingHellos_;
    }
    // When the host is the only member, the join is complete at once.
    if (awaitingHellos_ == 0) FinishJoin(Progress::Done);
}

void Session::HandleHello(ENetPeer* peer, Link& link, const wire::Hello& hello) {
    // A machine not yet given a number, or a Hello for another instance, is turned away.
    if (selfNumber_ == 0 || hello.instance != description_.instance) return Disconnect(peer, link);
    auto admission = admitted_.find(hello.senderNumber);
    if (admission == admitted_.end()) {
        link.waitingHello = hello;  // the host's Admit may still be on its way
        return;
    }
    // Only the machine the host let in: from where the host saw it, with the
    // token the host gave it. Anyone else claiming its number is turned away
    // and the place stays kept for it.
    if (hello.token != admission->second.token || !IsAdmitted(peer->address, admission->second))
        return Disconnect(peer, link);
    // An admission serves one Hello only.
    admitted_.erase(admission);
    link.waitingHello.reset();
    if (!AddMember(peer, link, hello.senderNumber, hello.players)) return Disconnect(peer, link);
    // The answer carries token 0; a HelloAck is taken only from a HelloTarget link, which needs no
    // token.
    SendTo(peer, wire::HelloAck{{description_.instance, selfNumber_, 0, OwnPlayers()}});
}

void Session::HandleAdmit(const wire::Admit& admit) {
    // The oldest-held entry is not chosen: the first entry in admitted_ gives way.
    if (admitted_.size() >= AdmissionCap) admitted_.erase(admitted_.begin());
    const Admission admission{admit.ipv4, admit.port, admit.token, Clock::now()};
    admitted_[admit.number] = admission;
    highestNumber_ = std::max(highestNumber_, admit.number);
    // Incoming links from the admitted address become exempt from the half-open limits. A Hello
    // that arrived before this Admit is handled now.
    for (auto& [peer, link] : links_) {
        if (link.role != Role::Incoming) continue;
        link.admitted |= IsAdmitted(peer->address, admission);
        if (link.waitingHello && link.waitingHello->senderNumber == admit.number) {
            const wire::Hello hello = *link.waitingHello;
            HandleHello(peer, link, hello);
        }
    }
}

// The host names each member where it sees it. A member it sees at loopback
// runs on the host's machine: this machine reaches it where it reaches the
// host, so that the member sees this one where the host did (IsAdmitted).
// At loopback it would be this machine's own, or another address of the
// host's machine than the host saw this one at.
uint32_t Session::MemberAddress(uint32_t ipv4) const { return IsLoopback(ipv4) ? target_.hostIpv4 : ipv4; }

// The port must match exactly. The host must match too, or the host saw the joiner at loopback and
// this link comes from the host's own address.
bool Session::IsAdmitted(const ENetAddress& from, const Admission& admission) const {
    if (from.port != admission.port) return false;
    if (from.host == admission.ipv4) return true;
    // The host saw a joiner on its own machine at loopback; this machine
    // sees that joiner at the host's address.
    const ENetPeer* host = PeerOf(hostNumber_);
    return IsLoopback(admission.ipv4) && host && from.host == host->address.host;
}

void Session::HandleHelloAck(ENetPeer* peer, Link& link, const wire::HelloAck& ack) {
    // The answer must come from the member the host named on this link, for this instance, and
    // that member must be new.
    if (ack.senderNumber != link.number || ack.instance != description_.instance ||
        !AddMember(peer, link, ack.senderNumber, ack.players))
        return FinishJoin(Progress::Failed, error::NoSessions);
    // The join is Done when the last awaited member has answered.
    if (--awaitingHellos_ == 0) FinishJoin(Progress::Done);
}

void Session::HandlePlayerIdRequest(ENetPeer* peer, const Link& link, const wire::PlayerIdRequest& request) {
    // The id is refused (id 0) when this machine is not the host, when the session holds
    // maxPlayers, when the asker has used up its creations or session room, or when the ids have
    // run out.
    if (!IsHost() || players_.size() >= static_cast<size_t>(description_.maxPlayers) || !MayCreate(link.number) ||
        nextId_ > MaxPlayerId)
        return SendTo(peer, wire::PlayerIdReply{request.tag, 0});
    const int32_t id = nextId_++;
    // The player is recorded unannounced: it counts against maxPlayers at once, but the game hears
    // of it only when ReplyGrant calls Announce.
    AddPlayer({id, request.friendlyName, request.formalName}, link.number, false);
    // The asker hears of its id once every other member knows whose it is,
    // so that none of them refuses the player when the asker announces it.
    PendingGrant pending{request.tag, link.number, {}, Clock::now()};
    // Every member but the asker gets the grant and is awaited. With no other members, the
    // ReplyGrant below answers at once.
    for (const auto& [number, memberPeer] : machines_) {
        if (number == link.number) continue;
        pending.awaiting.insert(number);
        SendTo(memberPeer, wire::PlayerGranted{id, link.number});
    }
    ReplyGrant(pendingGrants_.insert_or_assign(id, std::move(pending)).first);
}

void Session::GrantSeen(int32_t id, uint32_t number) {
    auto pending = pendingGrants_.find(id);
    if (pending == pendingGrants_.end()) return;
    pending->second.awaiting.erase(number);
    ReplyGrant(pending);
}

// Answers once every member has the grant, or the wait is over.
void Session::ReplyGrant(std::map<int32_t, PendingGrant>::iterator pending) {
    const PendingGrant& grant = pending->second;
    // It returns while members are still awaited and no more than GrantWait (2 s) has passed since
    // the request.
    if (!grant.awaiting.empty() && Clock::now() - grant.since <= GrantWait) return;
    if (ENetPeer* peer = PeerOf(grant.requester)) {
        SendTo(peer, wire::PlayerIdReply{grant.tag, pending->first});
        Announce(pending->first);
    }
    pendingGrants_.erase(pending);
}

// Even a stale or refused grant is acknowledged, so the host does not wait out GrantWait for this
// member.
void Session::HandlePlayerGranted(ENetPeer* hostPeer, const wire::PlayerGranted& grant) {
    // Grants come in increasing order; one at or below the mark is stale.
    const bool fresh = grant.id > highestId_;
    highestId_ = std::max(highestId_, grant.id);
    // A grant is recorded only when it is new, not for this machine, and when players plus
    // outstanding grants stay below MaxSessionPlayers.
    if (fresh && grant.number != selfNumber_ && players_.size() + grants_.size() < MaxSessionPlayers)
        grants_[grant.id] = grant.number;
    SendTo(hostPeer, wire::PlayerGrantSeen{grant.id});
}

void Session::HandlePlayerIdReply(const wire::PlayerIdReply& reply) {
    auto it = idRequests_.find(reply.tag);
    // The tag is unknown once CreatePlayer has timed out and erased it. Broadcasting a destroy for
    // the reserved id lets every machine drop the grant.
    if (it == idRequests_.end() || it->second.answered) {
        // The caller gave up waiting: take back the id the host reserved.
        if (reply.id != 0 && !players_.count(reply.id)) SendToAll(wire::Encode(wire::PlayerDestroyed{reply.id}), true);
        return;
    }
    // Marking the request answered ends CreatePlayer's wait. If the id is 0 or already known, the
    // request keeps id 0 and CreatePlayer fails.
    it->second.answered = true;
    changed_.notify_all();
    if (reply.id == 0 || players_.count(reply.id) || grants_.count(reply.id)) return;
    // Taken here, not when the caller wakes: what comes right behind the
    // answer, a message to the new player among it, finds its queue.
    wire::Player player = it->second.asked;
    player.id = reply.id;
    it->second.id = AddLocalPlayer(player);
}

// Only the owning machine may destroy a player. For an id it was granted but never announced, the
// grant is withdrawn instead.
void Session::HandlePlayerDestroyed(uint32_t owner, int32_t id) {
    auto it = players_.find(id);
    if (it != players_.end() && it->second->owner == owner) return ForgetPlayer(id);
    // The owner gave up on an id it had asked for.
    if (auto grant = grants_.find(id); grant != grants_.end() && grant->second == owner) grants_.erase(grant);
}

// The sender must be a player owned by the machine of this link, so no machine can send as
// another's player. A target other than 0 must be a player local here.
void Session::HandleApplication(const Link& link, wire::Application&& message, bool guaranteed) {
    auto sender = players_.find(message.from);
    if (sender == players_.end() || sender->second->owner != link.number) return;
    if (message.to != 0 && !queues_.count(message.to)) return;
    // A machine that would fill a queue beyond its bound is dropped, not waited for.
    if (guaranteed && !HasRoom(message.to, message.message.size())) return DropLater(link.number);
    if (message.to != 0) {
        Enqueue(message.to, {message.from, message.to, std::move(message.message)}, !guaranteed);
        return;
    }
    // A broadcast gets a copy in each local queue; the last queue takes the bytes by move, saving
    // one copy.
    for (auto it = queues_.begin(); it != queues_.end(); ++it) {
        const bool last = std::next(it) == queues_.end();
        Enqueue(it->first, {message.from, it->first, last ? std::move(message.message) : message.message}, !guaranteed);
    }
}

// Only the host answers, and only searches for its own application, compared without case. The
// reply hides the password and gives the current player count and the port to connect to.
std::optional<wire::EnumReply> Session::AnswerSearch(const wire::EnumRequest& request) const {
    if (!IsHost() || !SameText(request.application, description_.application)) return std::nullopt;
    wire::EnumReply reply{request.nonce, description_, static_cast<uint8_t>(players_.size()), linkPort_};
    reply.description.password.clear();
    return reply;
}

// Every session packet goes reliably; only application messages may go unreliably.
void Session::SendTo(ENetPeer* peer, const wire::LinkPacket& packet) { SendBytes(peer, wire::Encode(packet), true); }

void Session::SendBytes(ENetPeer* peer, const std::vector<uint8_t>& bytes, bool reliable) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // When enet_peer_send fails, ENet has not taken the packet, so it is freed here.
    if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

// One packet is shared by every member's send. If no send took it, for example with no members,
// its reference count is still 0 and it is freed here.
void Session::SendToAll(const std::vector<uint8_t>& bytes, bool reliable) {
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (!packet) return;
    for (const auto& [number, peer] : machines_) enet_peer_send(peer, 0, packet);
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// The Leaving role drops anything more from this link, and disconnect_later still lets queued
// packets out first.
void Session::Disconnect(ENetPeer* peer, Link& link) {
    link.role = Role::Leaving;
    enet_peer_disconnect_later(peer, 0);
}

ENetPeer* Session::PeerOf(uint32_t number) const {
    auto it = machines_.find(number);
    return it == machines_.end() ? nullptr : it->second;
}

bool Session::AddMember(ENetPeer* peer, Link& link, uint32_t number, const std::vector<wire::Player>& players) {
    // It refuses a missing peer, number 0, this machine's own number, and a number already linked.
    if (!peer || number == 0 || number == selfNumber_ || machines_.count(number)) return false;
    link.role = Role::Member;
    link.number = number;
    machines_[number] = peer;
    highestNumber_ = std::max(highestNumber_, number);
    for (const wire::Player& player : players) LearnPlayer(player, number);
    return true;
}

void Session::LearnPlayer(const wire::Player& player, uint32_t owner) {
    // Only an id the host gave to this very machine, or a new id of the
    // host's own: an id seen before, alive or gone, is never taken again.
    if (players_.count(player.id)) return;
    auto grant = grants_.find(player.id);
    const bool granted = grant != grants_.end() && grant->second == owner;
    // The host's own players need no grant, but their ids must be above every id seen. With
    // highestId_ at 12, the host's player 13 is learned and its player 9 is not.
    const bool hostsOwn = owner == hostNumber_ && player.id > highestId_;
    if ((!granted && !hostsOwn) || !MayCreate(owner)) return;
    // Each local queue must have room for a create message; otherwise the owner is dropped, not
    // the message.
    if (!HasRoom(0, SystemMessageSize)) return DropLater(owner);
    if (granted) grants_.erase(grant);
    AddPlayer(player, owner);
}

// Two limits hold: the whole session stays below MaxSessionPlayers, and each machine has at most
// CreationsPerMachine creations over its time in the session.
bool Session::MayCreate(uint32_t owner) const {
    const auto created = creations_.find(owner);
    return players_.size() < MaxSessionPlayers &&
           (created == creations_.end() || created->second < CreationsPerMachine);
}

void Session::AddPlayer(const wire::Player& player, uint32_t owner, bool announced) {
    // highestId_ only grows. Destroyed players still count in creations_ while their machine
    // stays.
    players_[player.id] = std::make_shared<PlayerRecord>(PlayerRecord{player, owner, announced});
    highestId_ = std::max(highestId_, player.id);
    ++creations_[owner];
    // The game hears of another machine's announced player now. An unannounced one is announced
    // later by Announce.
    if (announced && owner != selfNumber_) EnqueueSystem(SystemCreatePlayer, player.id, nullptr);
}

void Session::Announce(int32_t id) {
    auto it = players_.find(id);
    if (it == players_.end() || it->second->announced) return;
    it->second->announced = true;
    EnqueueSystem(SystemCreatePlayer, id, nullptr);
}

// The destroy message holds the record, and departed_ keeps only a weak reference. The names
// therefore stay readable until the last queued copy is taken (Release).
void Session::ForgetPlayer(int32_t id) {
    auto it = players_.find(id);
    if (it == players_.end()) return;
    std::shared_ptr<PlayerRecord> record = it->second;
    players_.erase(it);
    // No destroy message goes out for a player the game never heard of, for this machine's own
    // players, or when there is no local queue to hold it.
    if (!record->announced || record->owner == selfNumber_ || queues_.empty()) return;
    // Its names stay readable until the game has taken its destroy message.
    departed_[id] = record;
    EnqueueSystem(SystemDestroyPlayer, id, record);
}

// Only the first report of a machine counts. Its players, grants and creation count go with it.
void Session::MachineGone(uint32_t number) {
    if (!machines_.erase(number)) return;
    std::vector<int32_t> owned;
    for (const auto& [id, record] : players_)
        if (record->owner == number) owned.push_back(id);
    for (int32_t id : owned) ForgetPlayer(id);
    std::erase_if(grants_, [&](const auto& grant) { return grant.second == number; });
    creations_.erase(number);
    // Grants asked for by the departed machine are dropped. Grants that were only waiting on it
    // may now be answered.
    for (auto it = pendingGrants_.begin(); it != pendingGrants_.end();) {
        const auto next = std::next(it);
        if (it->second.requester == number) {
            pendingGrants_.erase(it);
        } else if (it->second.awaiting.erase(number)) {
            ReplyGrant(it);
        }
        it = next;
    }
    if (number != hostNumber_) return;
    // With the host gone, every waiting CreatePlayer wakes with id 0 and fails with CantAddPlayer.
    for (auto& [tag, request] : idRequests_) request.answered = true;
    if (join_ == Progress::Waiting) FinishJoin(Progress::Failed, error::NoSessions);
    BecomeHostIfElected();
    changed_.notify_all();
}

// Deferred to DropMachines, because callers are still inside the handling of a packet whose Link
// lives in links_.
void Session::DropLater(uint32_t number) { dropping_.push_back(number); }

void Session::DropMachines() {
    for (uint32_t number : dropping_) {
        ENetPeer* peer = PeerOf(number);
        if (!peer) continue;
        // The link is erased before disconnect_now, which raises no disconnect event, so
        // MachineGone is called directly and only once.
        links_.erase(peer);
        MachineGone(number);
        enet_peer_disconnect_now(peer, 0);
    }
    dropping_.clear();
}

void Session::BecomeHostIfElected() {
    // Without host migration the session is left with no host (0), and a later CreatePlayer off
    // the old host fails for lack of a host.
    if (!(description_.flags & SessionMigrateHost)) {
        hostNumber_ = 0;
        return;
    }
    // Every machine picks the same lowest number it knows. With self 3 and members 2 and 5,
    // machine 2 becomes host.
    hostNumber_ = machines_.empty() ? selfNumber_ : std::min(selfNumber_, machines_.begin()->first);
    if (!IsHost()) return;
    // In 64 bits, and never past the last id: a host that has run out of ids
    // refuses new players rather than handing one out twice.
    const int64_t skipped = std::max<int64_t>(nextId_, int64_t{highestId_} + 1 + IdSkip);
    // With highestId_ 40 and nextId_ 10, the next id becomes 297. Near MaxPlayerId it stops at
    // MaxPlayerId + 1, which CreatePlayer and HandlePlayerIdRequest refuse.
    nextId_ = static_cast<int32_t>(std::min<int64_t>(skipped, int64_t{MaxPlayerId} + 1));
    nextNumber_ = std::max(nextNumber_, highestNumber_ + 1 + NumberSkip);
    door_.Open(doorPort_);
    nextDoorTry_ = Clock::now() + DoorRetry;
    // The local players learn of the new host after the destroy messages of the old host's
    // players, which MachineGone queued first.
    EnqueueSystem(SystemHost, 0, nullptr);
}

void Session::FinishJoin(Progress progress, int32_t failureNumber) {
    // Only the first outcome counts; later failures, such as a link dropping after Done, change
    // nothing.
    if (join_ != Progress::Waiting) return;
    join_ = progress;
    joinFailure_ = failureNumber;
    changed_.notify_all();
}

std::vector<wire::Player> Session::OwnPlayers() const {
    std::vector<wire::Player> own;
    for (const auto& [id, record] : players_)
        if (record->owner == selfNumber_) own.push_back(record->player);
    return own;
}

// A joiner gets both the players of other machines and the outstanding grants, so it accepts their
// creations when they are announced.
std::vector<wire::PlayerGranted> Session::OthersPlayers() const {
    std::vector<wire::PlayerGranted> others;
    for (const auto& [id, record] : players_)
        if (record->owner != selfNumber_) others.push_back({id, record->owner});
    for (const auto& [id, number] : grants_) others.push_back({id, number});
    return others;
}

void Session::Enqueue(int32_t to, ReceivedMessage message, bool droppable, std::shared_ptr<PlayerRecord> departed) {
    LocalQueue& queue = queues_[to];
    // Past the cap, the oldest unguaranteed message gives way. Guaranteed messages are only
    // counted, in bytes, against the bound HasRoom checks.
    if (droppable && queue.unguaranteed >= QueueUnguaranteedCap) {
        auto oldest =
            std::find_if(queue.messages.begin(), queue.messages.end(), [](const Queued& q) { return q.droppable; });
        queue.messages.erase(oldest);
        --queue.unguaranteed;
    }
    if (droppable) {
        ++queue.unguaranteed;
    } else {
        queue.guaranteedBytes += QueuedCost(message.bytes.size());
    }
    // nextOrder_ is shared by all queues, which lets Receive take the oldest message across them.
    queue.messages.push_back({nextOrder_++, std::move(message), droppable, std::move(departed)});
}

void Session::EnqueueSystem(int32_t code, int32_t id, const std::shared_ptr<PlayerRecord>& departed) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.I32(code);
    // A host message is its code alone (4 bytes); the others are code, player type and id (12
    // bytes). Every system message comes from sender 0 and is never dropped.
    if (code != SystemHost) {
        writer.I32(PlayerTypePlayer);
        writer.I32(id);
    }
    for (auto& [localId, queue] : queues_) Enqueue(localId, {0, localId, bytes}, false, departed);
}

// With to 0, every local queue must have room. Example: a queue at QueueGuaranteedBytes minus 10
// refuses any message whose cost passes 10.
bool Session::HasRoom(int32_t to, size_t size) const {
    const size_t cost = QueuedCost(size);
    for (const auto& [id, queue] : queues_)
        if ((to == 0 || to == id) && queue.guaranteedBytes + cost > QueueGuaranteedBytes) return false;
    return true;
}

void Session::Release(const Queued& taken) {
    // The last queued destroy message of a player lets go of its names.
    if (taken.departed && taken.departed.use_count() == 1) departed_.erase(taken.departed->player.id);
}

// The game's side.

int32_t Session::CreatePlayer(const std::string& friendlyName, const std::string& formalName) {
    if (friendlyName.size() > MaxStringLength || formalName.size() > MaxStringLength)
        throw Failure(error::InvalidParams, "player name longer than allowed");
    std::unique_lock lock(mutex_);
    // On the host, an id is taken straight from nextId_. Anywhere else, the call waits for the
    // host's answer.
    if (!MayCreate(selfNumber_)) throw Failure(error::CantAddPlayer, "no more players can be created here");
    if (IsHost()) {
        if (players_.size() >= static_cast<size_t>(description_.maxPlayers))
            throw Failure(error::CantAddPlayer, "the session is full");
        if (nextId_ > MaxPlayerId) throw Failure(error::CantAddPlayer, "the session has run out of player ids");
        return AddLocalPlayer({nextId_++, friendlyName, formalName});
    }
    // With no host, as after a host leaves without migration, no player can be created here.
    if (!machines_.count(hostNumber_)) throw Failure(error::NoConnection, "the session has no host");
    const uint32_t tag = nextTag_++;
    idRequests_[tag] = {{0, friendlyName, formalName}};
    SendTo(PeerOf(hostNumber_), wire::PlayerIdRequest{tag, friendlyName, formalName});
    enet_host_flush(host_);
    // The wait releases the lock. HandlePlayerIdReply adds the player before waking this call, so
    // the new player's queue exists before the id is returned.
    changed_.wait_for(lock, PlayerIdTimeout, [&] { return idRequests_[tag].answered; });
    const IdRequest request = idRequests_[tag];
    // Erased before returning, so a reply that comes later finds no entry and gives the id back.
    idRequests_.erase(tag);
    if (!request.answered) throw Failure(error::Timeout, "the session host did not answer");
    if (request.id == 0) throw Failure(error::CantAddPlayer, "the session refused the player");
    return request.id;
}

int32_t Session::AddLocalPlayer(const wire::Player& player) {
    AddPlayer(player, selfNumber_);
    // The queue is made here; Send and HandleApplication deliver only to players that have one.
    queues_[player.id];
    // Announced before any message this player can send.
    SendToAll(wire::Encode(wire::PlayerCreated{player}), true);
    enet_host_flush(host_);
    return player.id;
}

void Session::DestroyPlayer(int32_t id) {
    std::lock_guard lock(mutex_);
    auto it = players_.find(id);
    if (it == players_.end() || it->second->owner != selfNumber_)
        throw Failure(error::InvalidPlayer, "not a local player");
    ForgetPlayer(id);
    // The player's undelivered messages go with its queue. Destroy records held only by those
    // messages have then expired, and departed_ is pruned of them.
    queues_.erase(id);
    std::erase_if(departed_, [](const auto& departed) { return departed.second.expired(); });
    SendToAll(wire::Encode(wire::PlayerDestroyed{id}), true);
    enet_host_flush(host_);
}

std::vector<PlayerEntry> Session::Players() const {
    std::lock_guard lock(mutex_);
    std::vector<PlayerEntry> entries;
    for (const auto& [id, record] : players_)
        if (record->announced) entries.push_back({id, record->player.friendlyName, record->player.formalName});
    return entries;
}

std::shared_ptr<Session::PlayerRecord> Session::RecordOf(int32_t id) const {
    std::shared_ptr<PlayerRecord> record;
    if (auto it = players_.find(id); it != players_.end()) record = it->second;
    // A departed player is found only while a destroy message still holds its record.
    if (auto it = departed_.find(id); !record && it != departed_.end()) record = it->second.lock();
    if (!record) throw Failure(error::InvalidPlayer, "no such player in the session");
    return record;
}

PlayerEntry Session::Player(int32_t id) const {
    std::lock_guard lock(mutex_);
    const auto record = RecordOf(id);
    return {id, record->player.friendlyName, record->player.formalName};
}

// Asked for every message a game receives: a present player's name is read
// in place, without taking a handle on its record.
void Session::FriendlyName(int32_t id, std::string& name) const {
    std::lock_guard lock(mutex_);
    if (const auto present = players_.find(id); present != players_.end() && present->second)
        name.assign(present->second->player.friendlyName);
    else
        name.assign(RecordOf(id)->player.friendlyName);
}

size_t Session::MessageCount(int32_t localId) {
    std::lock_guard lock(mutex_);
    auto it = queues_.find(localId);
    if (it == queues_.end()) throw Failure(error::InvalidPlayer, "not a local player");
    // With nothing queued, the game thread services the network itself. It stamps lastGameService_
    // so that Run leaves the socket to it for the next ServiceEveryMs.
    if (it->second.messages.empty()) {
        ServiceLocked();
        enet_host_flush(host_);
        lastGameService_ = Clock::now().time_since_epoch().count();
    }
    // A game that looks for messages between its sends is answering, not
    // sending a burst: its next send goes out at once however soon it comes.
    burstLength_ = 0;
    lastSend_ = {};
    return it->second.messages.size();
}

ReceivedMessage Session::Receive() {
    Queued taken;
    {
        std::lock_guard lock(mutex_);
        LocalQueue* oldest = nullptr;
        // The queue whose front has the lowest order holds the oldest message across all local
        // players.
        for (auto& [id, queue] : queues_)
            if (!queue.messages.empty() && (!oldest || queue.messages.front().order < oldest->messages.front().order))
                oldest = &queue;
        if (!oldest) throw Failure(error::NoMessages, "no message waiting");
        taken = std::move(oldest->messages.front());
        oldest->messages.pop_front();
        if (taken.droppable) {
            --oldest->unguaranteed;
        } else {
            // The queue's counts are lowered before the lock is released, so HasRoom and the cap
            // see the room at once.
            oldest->guaranteedBytes -= QueuedCost(taken.message.bytes.size());
        }
        Release(taken);
    }
    return std::move(taken.message);
}

void Session::Send(int32_t from, int32_t to, bool guaranteed, const std::vector<uint8_t>& message) {
    if (message.size() > MaxMessageSize) throw Failure(error::TooLong, "message longer than allowed");
    std::lock_guard lock(mutex_);
    if (!queues_.count(from)) throw Failure(error::InvalidPlayer, "the sender is not a local player");
    // Owner 0 means a broadcast. Owner selfNumber_ means a purely local target, which needs no
    // network.
    uint32_t owner = 0;
    if (to != 0) {
        auto it = players_.find(to);
        if (it == players_.end()) throw Failure(error::InvalidPlayer, "no such player in the session");
        owner = it->second->owner;
    }
    for (auto& [localId, queue] : queues_)
        if (localId != from && (to == 0 || to == localId)) Enqueue(localId, {from, localId, message}, !guaranteed);
    if (owner == selfNumber_) return;
    // sendBuffer_ is reused, so steady sends encode without allocating.
    wire::EncodeApplication(from, to, message, sendBuffer_);
    if (owner == 0) {
        SendToAll(sendBuffer_, guaranteed);
    } else if (ENetPeer* peer = PeerOf(owner)) {
        SendBytes(peer, sendBuffer_, guaranteed);
    }
    // Sends go out at once, but from the third of a burst on they are left
    // to the network thread, so that the burst shares datagrams.
    burstLength_ = Clock::now() - lastSend_ < BurstGap ? burstLength_ + 1 : 0;
    if (burstLength_ < 2) {
        enet_host_flush(host_);
    } else {
        FlushSoon();
    }
    lastSend_ = Clock::now();
}

wire::Description Session::Description() const {
    std::lock_guard lock(mutex_);
    return description_;
}

int Session::CurrentPlayers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(players_.size());
}

void Session::SetDescription(const wire::Description& description) {
    std::lock_guard lock(mutex_);
    wire::Description changed = description;
    // The instance cannot be changed; it is copied in before the comparison and the broadcast.
    changed.instance = description_.instance;
    // Every sender of a start message writes the description back as it read
    // it; that changes nothing, so any member may do it.
    if (changed == description_) return;
    if (!IsHost()) throw Failure(error::AccessDenied, "only the session host may change the session");
    // Only the host gets here, and the description is checked before it is taken and broadcast.
    CheckDescription(description);
    description_ = changed;
    SendToAll(wire::Encode(wire::SessionDesc{changed}), true);
    enet_host_flush(host_);
}

}  // namespace play
