// A measuring tool, not a test: eight copies of the built program meet in a
// LAN game through their windows, as the LAN end-to-end tests drive them,
// play for 30 s standing still, and each copy's frame rate at the end and
// its processor time per frame over those 30 s are printed. Run it through
// scripts/measure-eight-copies (a loopback-only network namespace, a display
// for this process). QUELLMAR_MEASURED_PROGRAM names another build's
// executable to measure in the copies' place of the built one.

#include "e2e/lobby_player.h"

#include "core/text.h"
#include "platform/os/executable.h"
#include "platform/ui/message_box.h"
#include "support/free_port.h"
#include "support/loopback_network.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lobby;

namespace {

// Meet types this value as the game's maximum and expects a joiner to see its own index of it, and
// main starts this many copies, each named from kNames.
constexpr int kPlayers = 8;
constexpr int kMeasuredMilliseconds = 30000;
constexpr int kSettleMilliseconds = 3000;
// Each new "frame rate " line stands for this many frames: 40 new lines over the measured window
// count as 1200 frames.
constexpr int kFramesPerRateLine = 30;  // the game logs its rate every 30 frames
const char* const kNames[kPlayers] = {"Ana", "Bo", "Cy", "Di", "Ed", "Fa", "Gu", "Hu"};

// The sample map's meshes under a name that lists first, as the LAN tests
// play it.
constexpr char kMap[] = "alley_snipper";
constexpr char kMapText[] = "dusk\n0:80:0\n-10:3:60\n30:3:60\n10:3:-20\n10:3:-28\n8\n";

// Each copy's map folder gets the docks meshes under kMap's name plus a map file. copy_file with
// default options throws if the target already exists, so every copy's folder must be fresh.
void WriteTeamMap(const fs::path& folder) {
    for (const char* part : {".sol", ".mur", ".pla", ".lad"})
        fs::copy_file(folder / (std::string("docks") + part), folder / (kMap + std::string(part)));
    std::ofstream(folder / (kMap + std::string(".map")), std::ios::binary) << kMapText;
}

std::string GameRow() { return "Quellmar game (" + UCase(kMap) + ")"; }

// Prints the copy's name, the reason and its steps to stderr, and returns false, so Meet and Start
// can end with `return Fail(...)`.
bool Fail(const std::string& why, const Player& player) {
    std::fprintf(stderr, "%s: %s\n%s\n", player.Name().c_str(), why.c_str(), player.Steps().c_str());
    return false;
}

// The process's user and system time, in seconds.
double ProcessSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

// The host opens the create window and sets the maximum; ctrl+a selects the field so the typed
// number replaces the old one. Each joiner refreshes until its list shows the game with i of
// kPlayers in it. On timeout it still clicks join, and the waiting-room check then reports the
// failure.
bool Meet(std::vector<std::unique_ptr<Player>>& players, const Places& places) {
    Player& host = *players.front();
    if (!host.ToTheList() || !host.ClickTo(places.newGame, kCreateGame)) return Fail("no create window", host);
    host.Click(places.maximum);
    host.Key("ctrl+a");
    host.Type(QString::number(kPlayers));
    if (!host.ClickTo(places.create, kWaitingRoom)) return Fail("no waiting room", host);
    for (int i = 1; i < kPlayers; ++i) {
        Player& joiner = *players[size_t(i)];
        if (!joiner.ToTheList()) return Fail("no session list", joiner);
        const std::string row = GameRow() + " (" + std::to_string(i) + "/" + std::to_string(kPlayers) + ")";
        QElapsedTimer waited;
        waited.start();
        while (joiner.TracedStartingWith("sessions listed 1: " + row).empty() &&
               waited.elapsed() < kLobbyMilliseconds) {
            joiner.Click(places.refresh);
            QThread::msleep(kPollMilliseconds * 10);
        }
        joiner.ClickIntoTheGame(places.join);
        if (!joiner.ToWindow(kWaitingRoom)) return Fail("not in the waiting room", joiner);
    }
    for (const auto& player : players)
        if (player->WaitForTrace("waiting room 8 of 8 players ready").empty()) return Fail("room not full", *player);
    return true;
}

// The joiners' pointers are placed before the host's START, and then every copy must show its
// first frame within kGameMilliseconds.
bool Start(std::vector<std::unique_ptr<Player>>& players, const Places& places) {
    for (size_t i = 1; i < players.size(); ++i) players[i]->PointAtTheGamesMiddle();
    players.front()->ClickIntoTheGame(places.start);
    for (const auto& player : players)
        if (player->WaitForTrace("first frame shown", kGameMilliseconds).empty()) return Fail("no game", *player);
    return true;
}

struct Reading {
    double seconds = 0;
    size_t rateLines = 0;
};

// Takes the processor seconds and the count of rate lines together, so the two differences in
// Measure cover the same span.
Reading Read(Player& player) {
    return {ProcessSeconds(pid_t(player.Copy().Program().processId())),
            player.TracedStartingWith("frame rate ").size()};
}

int Measure(std::vector<std::unique_ptr<Player>>& players) {
    // The settle wait keeps the first moments of play out of the measured span.
    QThread::msleep(kSettleMilliseconds);
    std::vector<Reading> before;
    for (const auto& player : players) before.push_back(Read(*player));
    QThread::msleep(kMeasuredMilliseconds);
    std::printf("%-4s %8s %14s\n", "copy", "fps", "cpu ms/frame");
    for (size_t i = 0; i < players.size(); ++i) {
        const Reading after = Read(*players[i]);
        const std::vector<std::string> rates = players[i]->TracedStartingWith("frame rate ");
        const double frames = double((after.rateLines - before[i].rateLines) * kFramesPerRateLine);
        // Processor ms per frame is the seconds' difference times 1000 over the frames: 12 s over
        // 1800 frames gives 6.67. Zero frames prints 0 rather than dividing.
        const double cpu = frames > 0 ? (after.seconds - before[i].seconds) * 1000 / frames : 0;
        std::printf("%-4s %8s %14.2f\n", players[i]->Name().c_str(),
                    rates.empty() ? "none" : rates.back().substr(11).c_str(), cpu);
    }
    return 0;
}

}  // namespace

// Exits 2 when the network is not loopback-only, 1 when the meeting or the start fails, and
// otherwise with Measure's 0. Message boxes are answered OK without a person.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (!loopback_network::OnlyLoopback()) {
        std::fprintf(stderr, "%s\n", loopback_network::kNotPrivate);
        return 2;
    }
    os::SetExecutableFolder(QUELLMAR_GAME_DIR);
    ui::SetMessageBoxHandler([](const ui::MessageBoxSeen&) { return ui::vbOK; });
    const Places places = FindPlaces();
    const char* measured = std::getenv("QUELLMAR_MEASURED_PROGRAM");
    const uint16_t port = FreeUdpPort();
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.push_back(std::make_unique<Player>(kNames[i], i % 2));
        Player& player = *players.back();
        WriteTeamMap(player.Copy().Game() / "map");
        // An empty variable counts as unset. The old executable is removed first because copy_file
        // would fail on an existing target.
        if (measured && *measured) {
            fs::remove(player.Copy().Game() / "quellmar");
            fs::copy_file(measured, player.Copy().Game() / "quellmar");
        }
        player.Launch(port);
    }
    if (!Meet(players, places) || !Start(players, places)) return 1;
    return Measure(players);
}
