// The main loop's frames against the bare renderer's, on the same scene and
// frames: each built-in level is played by the real main loop (the local
// player alone, standing where a fixed spawn draw puts it), and right after
// its measured frames the same viewport clears and renders the same world as
// many times, each frame waited for until it is drawn (a one-pixel read
// back). `loop_over_renderer` is the ratio of the two times: what receiving,
// the player, the keys, the present, the HUD and the event queue add to a
// frame.
//
// Also, for comparing builds (scripts/compare-level-grabs):
//   --grab_folder=DIR   keeps what the screen shows of the game window after
//                       the measured frames, DIR/<level>.png;
//   --compare_grabs=A,B compares the grabs of two such folders and prints,
//                       per level, the pixels that differ by more than the
//                       driver's rounding, the frame-rate line left out.
// Needs an X display: run under xvfb-run with QT_QPA_PLATFORM=xcb.

#include "core/frame_timing.h"
#include "core/game_start.h"
#include "core/game_state.h"
#include "core/game_window.h"
#include "game_folder_copy.h"
#include "platform/os/executable.h"
#include "platform/os/program_end.h"
#include "platform/rm/rm.h"
#include "platform/ui/message_box.h"
#include "player/player.h"
#include "solo_session.h"

#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kWarmUpFrames = 30;
// The launcher's screen modes.
constexpr int16_t kWindowed = 0;
constexpr int16_t kFullScreen = 1;
constexpr int kMeasuredFrames = 200;
// The grabs kept: each level in a window, two full screen.
constexpr const char* kGrabs[] = {"couloirs", "entrepot", "docks", "couloirs-full", "docks-full"};
// Colour steps a driver may round differently.
constexpr int kRounding = 2;
// The HUD's frame-rate line, which differs from run to run.
const QRect kFrameRateLine(0, 0, 260, 30);

std::string GrabFolder;

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The bare renderer: clear and render of the game's viewport, each frame
// drawn to the end.
double RenderFrames(int frames) {
    rm::Viewport& view = *Vues.at(VueCourante);
    uint8_t pixel[4];
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        view.Clear(rm::clear::All);
        view.Render(FrameMonde);
        Device3D->GetRenderer().ReadPixels(QRect(0, 0, 1, 1), pixel, 4);
    }
    return SecondsSince(start);
}

void KeepGrab(const std::string& name) {
    if (GrabFolder.empty()) return;
    QDir().mkpath(QString::fromStdString(GrabFolder));
    const QWidget* window = GameWindow().hWnd();
    const QImage grab = QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
    grab.save(QString::fromStdString(GrabFolder + "/" + name + ".png"));
}

struct Times {
    double loop = 0, renderer = 0;
};

// One game on `level`: the seconds of the main loop's measured frames and
// of as many bare renderer frames.
Times PlayFrames(const char* level, int16_t screenMode) {
    ResetGameState();
    DX7 = std::make_shared<rm::DirectX7>();
    SetupDone = true;
    NomMap = level;
    ScreenWidth = 640;
    ScreenHeight = 480;
    BitDepth = 32;
    ScreenMode = screenMode;
    SpawnRandom = [] { return 0.5; };
    OpenSoloSession();
    IdsJoueurs[0] = IdLocalDP;
    NbJoueurs = 1;
    int readings = 0;
    Clock::time_point start;
    Times times;
    // Two readings per frame, both in its timing step.
    TickCounter = [&] {
        ++readings;
        if (readings == 2 * kWarmUpFrames) start = Clock::now();
        if (readings == 2 * (kWarmUpFrames + kMeasuredFrames)) {
            times.loop = SecondsSince(start);
            KeepGrab(screenMode == kFullScreen ? std::string(level) + "-full" : std::string(level));
            times.renderer = RenderFrames(kMeasuredFrames);
            QuitteJeu = true;
        }
        return readings;
    };
    try {
        InitJeu();
    } catch (const GameOver&) {
    }
    // The unloaded game window's widgets go now, not at the program's exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return times;
}

void Play(benchmark::State& state, const char* level, int16_t screenMode) {
    PlayFromTheGameFolderCopy();
    Times total;
    for (auto _ : state) {
        const Times times = PlayFrames(level, screenMode);
        state.SetIterationTime(times.loop);
        total.loop += times.loop;
        total.renderer += times.renderer;
    }
    state.counters["loop_over_renderer"] = total.renderer > 0 ? total.loop / total.renderer : 0;
    state.counters["loop_fps"] = total.loop > 0 ? kMeasuredFrames * double(state.iterations()) / total.loop : 0;
    state.counters["renderer_fps"] =
        total.renderer > 0 ? kMeasuredFrames * double(state.iterations()) / total.renderer : 0;
    ResetGameState();
}

// In a window, the picture is the window's size; full screen, the
// 640 x 480 picture is scaled to the screen.
void PlayLevel(benchmark::State& state, const char* level) { Play(state, level, kWindowed); }
void PlayLevelFullScreen(benchmark::State& state, const char* level) { Play(state, level, kFullScreen); }

BENCHMARK_CAPTURE(PlayLevel, couloirs, "couloirs")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayLevel, entrepot, "entrepot")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayLevel, docks, "docks")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayLevelFullScreen, couloirs, "couloirs")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlayLevelFullScreen, docks, "docks")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Pixels of two grabs that differ by more than the rounding, outside the
// frame-rate line, and the largest difference of a colour.
struct Difference {
    int pixels = 0;
    int largest = 0;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference difference;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (kFrameRateLine.contains(x, y)) continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            difference.largest = std::max(difference.largest, most);
            if (most > kRounding) ++difference.pixels;
        }
    return difference;
}

// Prints one line per level; 1 when a level's grabs differ or are missing.
int CompareGrabs(const std::string& folders) {
    const size_t comma = folders.find(',');
    if (comma == std::string::npos) {
        std::fprintf(stderr, "--compare_grabs takes two folders: OLD,NEW\n");
        return 2;
    }
    int result = 0;
    for (const char* level : kGrabs) {
        const QImage a(QString::fromStdString(folders.substr(0, comma) + "/" + level + ".png"));
        const QImage b(QString::fromStdString(folders.substr(comma + 1) + "/" + level + ".png"));
        if (a.isNull() || b.isNull() || a.size() != b.size()) {
            std::printf("%s: missing grab or different sizes\n", level);
            result = 1;
            continue;
        }
        const Difference difference =
            Compare(a.convertToFormat(QImage::Format_RGB32), b.convertToFormat(QImage::Format_RGB32));
        std::printf("%s: %dx%d, %d pixels differ by more than %d, largest difference %d: %s\n", level, a.width(),
                    a.height(), difference.pixels, kRounding, difference.largest,
                    difference.pixels == 0 ? "same" : "DIFFERENT");
        if (difference.pixels != 0) result = 1;
    }
    return result;
}

// Takes this benchmark's own options out of the arguments; the compare mode
// runs no benchmark.
bool TakeOption(int& argc, char** argv, const char* name, std::string& value) {
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, length) != 0 || argv[i][length] != '=') continue;
        value = argv[i] + length + 1;
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folders;
    if (TakeOption(argc, argv, "--compare_grabs", folders)) {
        QGuiApplication application(argc, argv);
        return CompareGrabs(folders);
    }
    TakeOption(argc, argv, "--grab_folder", GrabFolder);
    return RunBenchmarksInApplication(argc, argv);
}
