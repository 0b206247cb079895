// Frames per second of the game's main loop on each built-in level (and the
// sample map folder level), from a prepared game state, in the game window.
// Compare with BM_RenderEmptyScene of rm_render_bench, the renderer's ceiling.
// On "couloirs" also the player walking (forward held) against standing, in
// the same run: `walking_over_standing`, the frame rate's share that is kept
// while the movement and the sector switch run each frame.
// BM_EightPlayersAllocations plays a game of eight: the local player and
// seven peers of this process, each sending its state every frame as another
// machine would. It counts the main thread's allocations per measured frame:
// `allocations_per_frame` those of our own code (0 is the aim),
// `library_allocations_per_frame` those the toolkit, the X client and the
// network library make on their own account, `driver_allocations_per_frame`
// the GL driver's.
// The career totals give the rank the settings give a new player, so the
// held weapon is one the rank allows, as in a real game.
// Needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb, inside
// scripts/loopback-only (the game's session is real).

#include "core/frame_timing.h"
#include "core/game_start.h"
#include "core/game_state.h"
#include "core/rank.h"
#include "game_folder_copy.h"
#include "multiplayer/messages.h"
#include "platform/input/key_codes.h"
#include "platform/input/scripted_input.h"
#include "platform/os/executable.h"
#include "platform/os/program_end.h"
#include "platform/play/direct_play.h"
#include "platform/play/lobby.h"
#include "platform/rm/directx7.h"
#include "platform/ui/message_box.h"
#include "solo_session.h"
#include "support/free_port.h"
#include "thread_allocations.h"

#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;

// Another machine's player, joined to this machine's session: each frame it
// sends its state to every player and takes in what came to it.
class Peer {
public:
    explicit Peer(int32_t slot) : slot_(slot) {
        dp_->InitializeConnection(play::DirectPlayLobbyCreate()->CreateINetAddress("127.0.0.1", 0));
        auto data = dp_->CreateSessionData();
        data->SetGuidApplication(AppGuid);
        dp_->Open(dp_->GetDPEnumSessions(data, 0, 1)->GetItem(1), play::OpenJoin);
        id_ = dp_->CreatePlayer("Peer" + std::to_string(slot), slot % 2 == 0 ? "001" : "101", 0, 0);
    }
    int32_t Id() const { return id_; }

    void Frame(int32_t frame) {
        const double step = frame % 200;
        const StateMessage state{.position = {slot_ * 8.0, 0, step / 10},
                                 .facing = {0, 0, 1},
                                 .AniBuste = -1,
                                 .weapon = slot_ % 4,
                                 .fps = frame,
                                 .fps2 = frame,
                                 .traversal = 3,
                                 .flashStep = frame % 3};
        const auto message = dp_->CreateMessage();
        WriteStateMessage(*message, state);
        dp_->Send(id_, 0, 0, message);
        int32_t from = 0, to = 0;
        while (dp_->GetMessageCount(id_) > 0) dp_->Receive(from, to, play::ReceiveAll);
    }

private:
    std::shared_ptr<play::DirectPlay> dp_ = play::DirectPlayCreate("");
    int32_t slot_ = 0;
    int32_t id_ = 0;
};

struct Game {
    const char* level = "couloirs";
    bool walking = false;  // the forward key held from the start
    int32_t peers = 0;     // other machines' players beside the local one
};

struct Played {
    double seconds = 0;  // of the measured frames
    ThreadAllocations allocations;
};

// One game: its measured frames' time and the main thread's allocations.
// The peers' traffic is made between the game's steps and not counted.
Played PlayFrames(const Game& game) {
    ResetGameState();
    DX7 = std::make_shared<rm::DirectX7>();
    SetupDone = true;
    NomMap = game.level;
    ScreenWidth = 640;
    ScreenHeight = 480;
    BitDepth = 32;
    CalculeRang();
    // The game makes one player per member of its session: the local
    // player first, then the peers'.
    OpenSoloSession();
    std::vector<std::unique_ptr<Peer>> peers;
    IdsJoueurs[0] = IdLocalDP;
    for (int32_t slot = 1; slot <= game.peers; ++slot) {
        peers.push_back(std::make_unique<Peer>(slot));
        IdsJoueurs[size_t(slot)] = peers.back()->Id();
    }
    NbJoueurs = 1 + game.peers;
    input::ScriptedInput keys;
    if (game.walking) keys.PressKey(input::key::UpArrow);
    int readings = 0;
    bool measuring = false;
    std::chrono::steady_clock::time_point start;
    Played played;
    TickCounter = [&] {
        PauseCountingAllocations();
        ++readings;
        if (readings % 2 == 1)
            for (const auto& peer : peers) peer->Frame(readings / 2);
        if (readings == 2 * kWarmUpFrames) {
            start = std::chrono::steady_clock::now();
            measuring = true;
            StartCountingAllocations();
        }
        if (readings == 2 * (kWarmUpFrames + kMeasuredFrames)) {
            played.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            played.allocations = StopCountingAllocations();
            measuring = false;
            QuitteJeu = true;
        }
        if (measuring) ResumeCountingAllocations();
        return readings;
    };
    try {
        InitJeu();
    } catch (const GameOver&) {
    }
    // The unloaded game window's widgets go now, not at the program's exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return played;
}

void PlayLevel(benchmark::State& state, const char* level) {
    PlayFromTheGameFolderCopy();
    double totalSeconds = 0;
    for (auto _ : state) {
        const double seconds = PlayFrames({.level = level}).seconds;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
    }
    state.counters["fps"] = totalSeconds > 0 ? double(kMeasuredFrames) * double(state.iterations()) / totalSeconds : 0;
    ResetGameState();
}

void BM_CouloirsWalkingAgainstStanding(benchmark::State& state) {
    PlayFromTheGameFolderCopy();
    double standing = 0, walking = 0;
    for (auto _ : state) {
        const double still = PlayFrames({.level = "couloirs"}).seconds;
        const double moving = PlayFrames({.level = "couloirs", .walking = true}).seconds;
        state.SetIterationTime(moving);
        standing += still;
        walking += moving;
    }
    state.counters["walking_over_standing"] = walking > 0 ? standing / walking : 0;
    ResetGameState();
}

void BM_EightPlayersAllocations(benchmark::State& state) {
    PlayFromTheGameFolderCopy();
    UseFreePlayPort();
    ThreadAllocations total;
    double totalSeconds = 0;
    for (auto _ : state) {
        const Played played = PlayFrames({.level = "entrepot", .peers = 7});
        state.SetIterationTime(played.seconds);
        totalSeconds += played.seconds;
        total.own += played.allocations.own;
        total.libraries += played.allocations.libraries;
        total.driver += played.allocations.driver;
    }
    const double frames = double(kMeasuredFrames) * double(state.iterations());
    state.counters["fps"] = totalSeconds > 0 ? frames / totalSeconds : 0;
    state.counters["allocations_per_frame"] = double(total.own) / frames;
    state.counters["library_allocations_per_frame"] = double(total.libraries) / frames;
    state.counters["driver_allocations_per_frame"] = double(total.driver) / frames;
    ResetGameState();
}

BENCHMARK_CAPTURE(PlayLevel, couloirs, "couloirs")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayLevel, entrepot, "entrepot")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayLevel, docks, "docks")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CouloirsWalkingAgainstStanding)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EightPlayersAllocations)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksInApplication(argc, argv); }
