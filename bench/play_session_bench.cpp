// The session layer against raw ENet on loopback: the round trip of a
// 132-byte unguaranteed message between two peers, and guaranteed messages
// per second from one peer to seven. The ratio of the two is the layer's cost.
// BM_RoundTripLayerOverRawEnet takes that ratio in one run: layer and raw
// round trips (raw with the layer's checksum) alternate, and the ratio of
// their medians is `layer_over_raw`, so that the load of a shared machine,
// which comes and goes, weighs on both alike.

#include "platform/play/direct_play.h"
#include "platform/play/lobby.h"
#include "support/free_port.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// 132 bytes in all: Sample writes a 4-byte long and then the bytes from index 4 to 131, and the
// raw benchmarks send MessageSize + 9 so that their payload matches the layer's message with its
// header.
constexpr size_t MessageSize = 132;
// Messages sent per iteration in the one-to-seven benchmarks; SetItemsProcessed counts iterations
// × Batch, so each broadcast counts once, not once per receiver.
constexpr int Batch = 100;
constexpr int Receivers = 7;

// One session endpoint on loopback. Host must run on one LayerPeer before Join on another, because
// Join opens the first session that the enumeration finds for the same application guid.
struct LayerPeer {
    std::shared_ptr<play::DirectPlay> dp = play::DirectPlayCreate("");
    int32_t id = 0;
    LayerPeer() { dp->InitializeConnection(play::DirectPlayLobbyCreate()->CreateINetAddress("127.0.0.1", 0)); }
    void Host(int32_t maxPlayers) {
        auto data = dp->CreateSessionData();
        data->SetGuidApplication("{BENCH}");
        data->SetSessionName("bench");
        data->SetMaxPlayers(maxPlayers);
        data->SetFlags(4);
        dp->Open(data, play::OpenCreate);
        id = dp->CreatePlayer("host", "0", 0, 0);
    }
    // Enumerates the sessions with the "{BENCH}" guid and opens item 1, then makes its own player;
    // `id` is the player that later sends and receives.
    void Join() {
        auto data = dp->CreateSessionData();
        data->SetGuidApplication("{BENCH}");
        dp->Open(dp->GetDPEnumSessions(data, 0, 1)->GetItem(1), play::OpenJoin);
        id = dp->CreatePlayer("peer", "0", 0, 0);
    }
    // Waits for one message (up to 100 ms); false when none came.
    bool Take() {
        // Polls the message count with no sleep, so the wait adds no timer granularity to a round
        // trip. One call takes exactly one message, whatever it is.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (dp->GetMessageCount(id) == 0)
            if (std::chrono::steady_clock::now() > deadline) return false;
        int32_t from = 0, to = 0;
        dp->Receive(from, to, play::ReceiveAll);
        return true;
    }
    // Empties the queue left by the join, so that each Take in a measured loop gets a message sent
    // in that loop.
    void DrainAll() {
        int32_t from = 0, to = 0;
        while (dp->GetMessageCount(id) > 0) dp->Receive(from, to, play::ReceiveAll);
    }
};

// The same message object is sent on every iteration and by both peers.
std::shared_ptr<play::DirectPlayMessage> Sample(play::DirectPlay& dp) {
    auto message = dp.CreateMessage();
    message->WriteLong(1);
    for (size_t i = 4; i < MessageSize; ++i) message->WriteByte(static_cast<uint8_t>(i));
    return message;
}

// A round trip is a's message to b and b's reply. If the first leg is lost, the reply is not sent,
// and that iteration still holds the 100 ms wait in its time.
void BM_LayerRoundTrip(benchmark::State& state) {
    UseFreePlayPort();
    LayerPeer a, b;
    a.Host(2);
    b.Join();
    while (a.dp->GetMessageCount(a.id) > 0) a.DrainAll();
    auto message = Sample(*a.dp);
    int64_t lost = 0;
    for (auto _ : state) {
        a.dp->Send(a.id, b.id, 0, message);
        if (!b.Take()) {
            ++lost;
            continue;
        }
        b.dp->Send(b.id, a.id, 0, message);
        if (!a.Take()) ++lost;
    }
    state.counters["lost"] = static_cast<double>(lost);
}
BENCHMARK(BM_LayerRoundTrip)->UseRealTime();

// A bare ENet host that can both listen and connect. `peer` is set by Connect or by the last
// CONNECT event that Take sees.
struct RawHost {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;  // the last one connected
    // `checksum`: ENet's CRC-32 on every datagram, as the layer has it.
    RawHost(bool listen, bool checksum) {
        ENetAddress any{ENET_HOST_ANY, 0};
        // Port 0 lets the system pick a free port, which Port reads back. There are Receivers + 1
        // = 8 peer slots, one channel and no bandwidth limits.
        host = enet_host_create(listen ? &any : nullptr, Receivers + 1, 1, 0, 0);
        if (checksum) host->checksum = enet_crc32;
    }
    ~RawHost() { enet_host_destroy(host); }
    uint16_t Port() const {
        ENetAddress bound{};
        enet_socket_get_address(host->socket, &bound);
        return bound.port;
    }
    // Services until `count` packets came; false after 100 ms without one.
    bool Take(int count = 1) {
        ENetEvent event;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (count > 0) {
            if (enet_host_service(host, &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) peer = event.peer;
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(event.packet);
                    --count;
                    // The deadline moves on after each packet, so the 100 ms applies between
                    // packets: Take(3) may run up to 300 ms and still succeed.
                    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
                }
            } else if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
        }
        return true;
    }
};

// Services both hosts 1 ms at a time until each sees its CONNECT event; it returns only then.
// `from` keeps the peer returned by enet_host_connect, and `to` keeps the peer its event names.
void Connect(RawHost& from, RawHost& to) {
    ENetAddress address{0, to.Port()};
    enet_address_set_host_ip(&address, "127.0.0.1");
    from.peer = enet_host_connect(from.host, &address, 1, 0);
    ENetEvent event;
    bool fromDone = false, toDone = false;
    while (!fromDone || !toDone) {
        if (enet_host_service(from.host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) fromDone = true;
        if (enet_host_service(to.host, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) {
            to.peer = event.peer;
            toDone = true;
        }
    }
}

void BM_RawEnetRoundTrip(benchmark::State& state) {
    enet_initialize();
    const bool checksum = state.range(0) != 0;
    RawHost a(true, checksum), b(true, checksum);
    Connect(b, a);
    const std::vector<uint8_t> bytes(MessageSize + 9, 1);  // the layer's header is 9 bytes
    int64_t lost = 0;
    for (auto _ : state) {
        // Flag 0 sends unreliably, like the layer's unguaranteed send. The flush puts the packet
        // on the wire now instead of at the next service call.
        enet_peer_send(a.peer, 0, enet_packet_create(bytes.data(), bytes.size(), 0));
        enet_host_flush(a.host);
        if (!b.Take()) {
            ++lost;
            continue;
        }
        enet_peer_send(b.peer, 0, enet_packet_create(bytes.data(), bytes.size(), 0));
        enet_host_flush(b.host);
        if (!a.Take()) ++lost;
    }
    state.counters["lost"] = static_cast<double>(lost);
}
BENCHMARK(BM_RawEnetRoundTrip)->Arg(0)->Arg(1)->ArgName("checksum")->UseRealTime();

// Reorders `samples` and takes the upper middle: for 4 samples, index 2. An empty vector gives 0,
// which the guard on layer_over_raw turns into a ratio of 0.
double Median(std::vector<double>& samples) {
    if (samples.empty()) return 0;
    std::nth_element(samples.begin(), samples.begin() + std::ptrdiff_t(samples.size() / 2), samples.end());
    return samples[samples.size() / 2];
}

void BM_RoundTripLayerOverRawEnet(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    UseFreePlayPort();
    LayerPeer a, b;
    a.Host(2);
    b.Join();
    a.DrainAll();
    const auto message = Sample(*a.dp);
    enet_initialize();
    RawHost rawA(true, true), rawB(true, true);
    Connect(rawB, rawA);
    const std::vector<uint8_t> bytes(MessageSize + 9, 1);
    std::vector<double> layer, raw;
    for (auto _ : state) {
        auto start = Clock::now();
        a.dp->Send(a.id, b.id, 0, message);
        // Both legs are always sent here, unlike in BM_LayerRoundTrip, so the raw round trip that
        // follows starts from the same state. A sample is kept only when both legs arrived.
        bool arrived = b.Take();
        b.dp->Send(b.id, a.id, 0, message);
        arrived = a.Take() && arrived;
        if (arrived) layer.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        start = Clock::now();
        enet_peer_send(rawA.peer, 0, enet_packet_create(bytes.data(), bytes.size(), 0));
        enet_host_flush(rawA.host);
        arrived = rawB.Take();
        enet_peer_send(rawB.peer, 0, enet_packet_create(bytes.data(), bytes.size(), 0));
        enet_host_flush(rawB.host);
        arrived = rawA.Take() && arrived;
        if (arrived) raw.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Counts failed round trips, not lost messages: each iteration tries two. For example, 20000
    // iterations with 39990 samples kept give 10.
    const int64_t lost = 2 * int64_t(state.iterations()) - int64_t(layer.size() + raw.size());
    const double layerMedian = Median(layer), rawMedian = Median(raw);
    state.counters["layer_us"] = layerMedian * 1e6;
    state.counters["raw_us"] = rawMedian * 1e6;
    state.counters["layer_over_raw"] = rawMedian > 0 ? layerMedian / rawMedian : 0;
    state.counters["lost"] = double(lost);
}
// A fixed count gives both medians about the same number of samples, taken alternately over the
// same span of time.
BENCHMARK(BM_RoundTripLayerOverRawEnet)->UseRealTime()->Iterations(20000);

void BM_LayerOneToSeven(benchmark::State& state) {
    UseFreePlayPort();
    std::vector<std::unique_ptr<LayerPeer>> peers;
    // peers[0] hosts a session of 8, and the next seven join it in turn.
    for (int i = 0; i <= Receivers; ++i) {
        peers.push_back(std::make_unique<LayerPeer>());
        if (i == 0)
            peers[0]->Host(8);
        else
            peers.back()->Join();
    }
    for (auto& peer : peers) peer->DrainAll();
    LayerPeer& sender = *peers[0];
    auto message = Sample(*sender.dp);
    for (auto _ : state) {
        // Sends to player id 0, and each of the seven receivers then takes Batch messages. The
        // one-to-seven result therefore rests on every receiver getting each message.
        for (int i = 0; i < Batch; ++i) sender.dp->Send(sender.id, 0, play::SendGuaranteed, message);
        for (int r = 1; r <= Receivers; ++r)
            for (int i = 0; i < Batch; ++i) peers[static_cast<size_t>(r)]->Take();
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(BM_LayerOneToSeven)->UseRealTime();

void BM_RawEnetOneToSeven(benchmark::State& state) {
    enet_initialize();
    const bool checksum = state.range(0) != 0;
    RawHost sender(true, checksum);
    std::vector<std::unique_ptr<RawHost>> receivers;
    for (int r = 0; r < Receivers; ++r) {
        receivers.push_back(std::make_unique<RawHost>(true, checksum));
        // Each receiver connects to the sender, so the sender's broadcast reaches all seven;
        // sender.peer is not used here.
        Connect(*receivers.back(), sender);
    }
    const std::vector<uint8_t> bytes(MessageSize + 9, 1);
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i)
            enet_host_broadcast(sender.host, 0,
                                enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(sender.host);
        for (auto& receiver : receivers) {
            // The sender keeps servicing for acknowledgements and resends.
            ENetEvent event;
            int left = Batch;
            // Receivers are drained one after another with no deadline. The loop ends only when
            // this receiver has Batch packets.
            while (left > 0) {
                enet_host_service(sender.host, &event, 0);
                if (enet_host_service(receiver->host, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
                    enet_packet_destroy(event.packet);
                    --left;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(BM_RawEnetOneToSeven)->Arg(0)->Arg(1)->ArgName("checksum")->UseRealTime();

}  // namespace
