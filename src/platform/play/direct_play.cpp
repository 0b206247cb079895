/*
 * Gives the game a DirectPlay-shaped object on top of Session. It holds an address set once by
 * InitializeConnection and at most one open session, to which most calls forward. The expected
 * order is InitializeConnection, then GetDPEnumSessions or Open, then the player and message
 * calls. A call made without the state it needs throws a Failure, and a null object argument
 * throws "Object variable not set".
 */
#include "platform/play/direct_play.h"

#include "platform/failure.h"
#include "platform/play/door.h"
#include "platform/play/errors.h"
#include "platform/play/session.h"

#include <cstdio>
#include <random>

namespace play {
namespace {

// The search time used when the caller gives a timeout of zero or less.
constexpr uint32_t DefaultSearchMs = 500;

template <class T>
const T& Object(const std::shared_ptr<T>& object) {
    // A null object raises the game's object-not-set failure instead of being dereferenced.
    if (!object) throw Failure(failure_number::ObjectNotSet, "Object variable not set");
    return *object;
}

// Builds GUID text in braces from 128 random bits, with groups of 8, 4, 4, 4 and 12 hex digits (38
// characters, which fits the buffer).
std::string NewInstanceGuid() {
    std::random_device random;
    uint32_t w[4] = {random(), random(), random(), random()};
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%04X-%04X%08X}", w[0], w[1] >> 16, w[1] & 0xFFFF, w[2] >> 16,
                  w[2] & 0xFFFF, w[3]);
    return text;
}

}  // namespace

DirectPlay::DirectPlay() = default;
DirectPlay::~DirectPlay() = default;

// Both arguments are ignored; the result is always a fresh, empty enumeration.
std::shared_ptr<DirectPlayEnumConnections> DirectPlay::GetDPEnumConnections(const std::string&, int32_t) {
    return std::make_shared<DirectPlayEnumConnections>();
}

void DirectPlay::InitializeConnection(const std::shared_ptr<DirectPlayAddress>& address) {
    if (address_) throw Failure(error::AlreadyInitialized, "the connection is already initialised");
    // A copy of the caller's address is kept. A second call throws, even with the same address.
    address_ = std::make_shared<DirectPlayAddress>(Object(address));
}

std::shared_ptr<DirectPlayEnumSessions> DirectPlay::GetDPEnumSessions(
    const std::shared_ptr<DirectPlaySessionData>& data, int32_t timeoutMs, int32_t flags) {
    const DirectPlaySessionData& wanted = Object(data);
    if (!address_) throw Failure(error::Uninitialized, "the connection is not initialised");
    // For example, a timeout of 0 searches for 500 ms.
    const uint32_t wait = timeoutMs > 0 ? static_cast<uint32_t>(timeoutMs) : DefaultSearchMs;
    std::vector<std::shared_ptr<DirectPlaySessionData>> items;
    for (const FoundSession& found :
         FindSessions(address_->Host(), address_->Port(), wanted.GetGuidApplication(), wait)) {
        // With EnumSessionsAvailable, full sessions are skipped, for example one with 4 of 4
        // players.
        if ((flags & EnumSessionsAvailable) && found.currentPlayers >= found.description.maxPlayers) continue;
        auto item = std::make_shared<DirectPlaySessionData>();
        item->Fill(found.description, found.currentPlayers);
        // The host and its link port are stored so that Open can join exactly this session; Open
        // refuses session data whose link port is 0.
        item->SetHost(found.hostIpv4, found.linkPort);
        items.push_back(std::move(item));
    }
    return std::make_shared<DirectPlayEnumSessions>(std::move(items));
}

std::shared_ptr<DirectPlaySessionData> DirectPlay::CreateSessionData() {
    return std::make_shared<DirectPlaySessionData>();
}

void DirectPlay::GetSessionDesc(const std::shared_ptr<DirectPlaySessionData>& data) {
    // Only checked for null here; Fill then writes into the caller's object.
    Object(data);
    Session& session = InSession(error::NotInSession);
    data->Fill(session.Description(), session.CurrentPlayers());
}

void DirectPlay::SetSessionDesc(const std::shared_ptr<DirectPlaySessionData>& data) {
    const DirectPlaySessionData& wanted = Object(data);
    InSession(error::NotInSession).SetDescription(wanted.Description());
}

void DirectPlay::Open(const std::shared_ptr<DirectPlaySessionData>& data, int32_t flags) {
    const DirectPlaySessionData& wanted = Object(data);
    if (!address_) throw Failure(error::Uninitialized, "the connection is not initialised");
    if (session_) throw Failure(error::AlreadyInSession, "already in a session");
    if (flags == OpenCreate) {
        wire::Description description = wanted.Description();
        // Every created session gets a new instance GUID, replacing any that the data carried.
        description.instance = NewInstanceGuid();
        // The flags must equal OpenCreate or OpenJoin exactly; any other value, combined flags
        // included, reaches the error.
        session_ = Session::Create(std::move(description), address_->Port());
    } else if (flags == OpenJoin) {
        if (wanted.LinkPort() == 0) throw Failure(error::InvalidParams, "not a session found by a search");
        session_ = Session::Join(
            {wanted.HostIpv4(), wanted.LinkPort(), wanted.Description().instance, wanted.GetSessionPassword()},
            address_->Port());
    } else {
        throw Failure(error::InvalidParams, "open is 1 (join) or 2 (create)");
    }
}

// The address stays, so Open may be called again after this.
void DirectPlay::Close() { session_.reset(); }

// The last two arguments are ignored.
int32_t DirectPlay::CreatePlayer(const std::string& friendlyName, const std::string& formalName, int32_t, int32_t) {
    return InSession(error::NotInSession).CreatePlayer(friendlyName, formalName);
}

void DirectPlay::DestroyPlayer(int32_t id) { InSession(error::InvalidPlayer).DestroyPlayer(id); }

std::shared_ptr<DirectPlayEnumPlayers> DirectPlay::GetDPEnumPlayers(const std::string&, int32_t) {
    return std::make_shared<DirectPlayEnumPlayers>(InSession(error::NotInSession).Players());
}

std::string DirectPlay::GetPlayerFriendlyName(int32_t id) {
    return InSession(error::InvalidPlayer).Player(id).friendlyName;
}

void DirectPlay::GetPlayerFriendlyName(int32_t id, std::string& name) {
    InSession(error::InvalidPlayer).FriendlyName(id, name);
}

std::string DirectPlay::GetPlayerFormalName(int32_t id) {
    return InSession(error::InvalidPlayer).Player(id).formalName;
}

int32_t DirectPlay::GetMessageCount(int32_t id) {
    return static_cast<int32_t>(InSession(error::InvalidPlayer).MessageCount(id));
}

std::shared_ptr<DirectPlayMessage> DirectPlay::Receive(int32_t& from, int32_t& to, int32_t flags) {
    // ReceiveAll must be among the flags; nothing else is supported.
    if (!(flags & ReceiveAll)) throw Failure(error::InvalidParams, "receive takes flag 1 (any message)");
    ReceivedMessage received = InSession(error::NoMessages).Receive();
    from = received.from;
    to = received.to;
    // The previous message object is reused only when the game no longer holds it; otherwise a new
    // one is made, so a message the game still holds is never overwritten.
    if (received_ && received_.use_count() == 1)
        *received_ = DirectPlayMessage(std::move(received.bytes));
    else
        received_ = std::make_shared<DirectPlayMessage>(std::move(received.bytes));
    return received_;
}

std::shared_ptr<DirectPlayMessage> DirectPlay::CreateMessage() { return std::make_shared<DirectPlayMessage>(); }

void DirectPlay::Send(int32_t from, int32_t to, int32_t flags, const std::shared_ptr<DirectPlayMessage>& message) {
    const DirectPlayMessage& sent = Object(message);
    // Of the flags, only the guaranteed bit is passed on to the session.
    InSession(error::InvalidPlayer).Send(from, to, flags & SendGuaranteed, sent.Bytes());
}

// Each caller chooses the number reported when there is no session, for example NoMessages for
// Receive.
Session& DirectPlay::InSession(int32_t failureNumber) const {
    if (!session_) throw Failure(failureNumber, "not in a session");
    return *session_;
}

std::shared_ptr<DirectPlay> DirectPlayCreate(const std::string& providerKey) {
    // Only the empty provider key is known.
    if (!providerKey.empty()) throw Failure(error::InvalidParams, "unknown provider " + providerKey);
    return std::make_shared<DirectPlay>();
}

}  // namespace play
