// The keyboard once a game has started, on copies of the built program
// driven with real X input: a box shown after START (the failure of a game
// start, the comment asked for at the end of a web game) takes the first
// Return, also when the window behind it was handed the keyboard; and the
// fire key held from before the first frame of a game fires as soon as the
// reload that every player starts with has run.

#include "e2e/launcher_steps.h"
#include "e2e/lobby_player.h"
#include "e2e/program_copy.h"

#include "platform/os/executable.h"
#include "platform/ui/message_box.h"
#include "support/fake_web_server.h"
#include "support/free_port.h"
#include "support/loopback_network.h"
#include "support/scripted_web_site.h"
#include "web/status_window.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lobby;

namespace {

// A map whose text file ends after five of its six lines: the game start
// fails on reading the sixth. Its name lists it first.
constexpr char kShortMap[] = "aaa_short";
constexpr char kShortMapText[] = "dusk\n0:80:0\n-95:3:-95\n95:3:95\n-95:3:95\n";
constexpr int kFocusMilliseconds = 3000;
constexpr int kEndMilliseconds = 5000;
const QString kFire = "p";
const QString kChat = "F5";
// Every player starts with an empty magazine; weapon 0's reload runs 50
// clock units of 30 ms. Frames slower than 200 ms count as 20 ms each, so
// on a slow machine the reload takes longer: the bound leaves room for that.
constexpr int kReloadMilliseconds = 1500;
constexpr int kFirstShotMilliseconds = 15000;
// Once the reload has ended, the held key fires in the next frame or so.
constexpr int kShotAfterReloadMilliseconds = 500;

// The log's lines that start with `prefix`, as milliseconds since the log
// began.
std::vector<long> TimesOf(const Player& player, const std::string& prefix) {
    std::vector<long> times;
    std::ifstream log(player.Log());
    for (std::string line; std::getline(log, line);) {
        const size_t blank = line.find(' ');
        if (blank != std::string::npos && line.compare(blank + 1, prefix.size(), prefix) == 0)
            times.push_back(std::stol(line.substr(0, blank)));
    }
    return times;
}

std::optional<long> FirstTimeOf(const Player& player, const std::string& prefix) {
    const std::vector<long> times = TimesOf(player, prefix);
    if (times.empty()) return std::nullopt;
    return times.front();
}

class GameInput : public testing::Test {
protected:
    GameInput() {
        os::SetExecutableFolder(QUELLMAR_GAME_DIR);
        ui::SetMessageBoxHandler([](const ui::MessageBoxSeen&) { return ui::vbOK; });
        places_ = FindPlaces();
        StatusWindow().Show();
        statusSize_ = StatusWindow().hWnd()->size();
        StatusWindow().Unload();
    }
    ~GameInput() override { os::SetExecutableFolder({}); }
    void SetUp() override {
        if (!loopback_network::OnlyLoopback()) GTEST_SKIP() << loopback_network::kNotPrivate;
    }

    Player& Add(const std::string& name, int side, std::map<QString, QString> environment = {}) {
        players_.push_back(std::make_unique<Player>(name, side));
        Player& player = *players_.back();
        player.Launch(port_, std::move(environment));
        return player;
    }

    // The host creates a game on the level listed first and waits in its
    // room; the others join it.
    void Meet(const Players& players, bool web = false) {
        Player& host = *players.front();
        ASSERT_TRUE(web ? host.ToTheWebList() : host.ToTheList()) << host.Name();
        ASSERT_TRUE(host.ClickTo(places_.newGame, kCreateGame));
        ASSERT_TRUE(host.ClickTo(places_.create, kWaitingRoom));
        host.WaitForTrace("session created ");
        for (size_t i = 1; i < players.size(); ++i) {
            Player& joiner = *players[i];
            ASSERT_TRUE(joiner.ToTheList()) << joiner.Name();
            QElapsedTimer waited;
            waited.start();
            while (joiner.TracedStartingWith("sessions listed 1: ").empty() && waited.elapsed() < kLobbyMilliseconds) {
                joiner.Click(places_.refresh);
                QThread::msleep(kPollMilliseconds * 10);
            }
            joiner.Click(places_.join);
            ASSERT_TRUE(joiner.ToWindow(kWaitingRoom)) << joiner.Name() << joiner.Steps();
        }
        host.WaitForTrace("waiting room " + std::to_string(players.size()) + " of ");
    }

    void Start(const Players& players) {
        for (Player* player : players)
            if (player != players.front()) player->PointAtTheGamesMiddle();
        players.front()->ClickIntoTheGame(places_.start);
        players.front()->WaitForTrace("start message sent " + std::to_string(players.size()) + " players");
    }

    // The window system hands the keyboard to `behind`, a window of the
    // program that the box covers; it comes to the box, where one Return
    // answers it and the program ends.
    static void OneReturnAnswers(Player& player, const ShownWindow& box, const ShownWindow& behind) {
        ProgramCopy& copy = player.Copy();
        copy.Xdotool({"windowfocus", "--sync", behind.id});
        QElapsedTimer waited;
        waited.start();
        while (copy.Xdotool({"getwindowfocus"}).trimmed() != box.id && waited.elapsed() < kFocusMilliseconds)
            QThread::msleep(kPollMilliseconds);
        EXPECT_EQ(copy.Xdotool({"getwindowfocus"}).trimmed(), box.id) << "the keyboard stayed behind the box";
        copy.Xdotool({"key", "Return"});
        EXPECT_TRUE(copy.WaitForEnd(kEndMilliseconds)) << "the box took no Return" << player.Steps();
    }

    uint16_t port_ = FreeUdpPort();
    Places places_;
    QSize statusSize_;
    std::vector<std::unique_ptr<Player>> players_;
};

TEST_F(GameInput, OneReturnAnswersTheBoxOfAFailedGameStart) {
    Player& a = Add("Ana", 0);
    std::ofstream(a.Copy().Game() / "map" / (kShortMap + std::string(".map")), std::ios::binary) << kShortMapText;
    Meet({&a});
    Start({&a});
    const ShownWindow box = a.Copy().WaitForTitle(kMessageBox, kGameMilliseconds);
    ASSERT_TRUE(box.Found()) << a.Steps();
    KeepGrab(a.Copy().Grab(box), "game-start-failure-box");
    const ShownWindow game = a.Copy().WaitForWindow([&](const ShownWindow& w) { return w.id != box.id; }, 0);
    ASSERT_TRUE(game.Found()) << "no game window behind the box";
    OneReturnAnswers(a, box, game);
}

TEST_F(GameInput, OneReturnAnswersTheCommentBoxAndTheStatisticsReachTheSite) {
    FakeWebServer server;
    ScriptedWebSite site(server);
    ASSERT_NE(server.Start(), 0);
    site.SetAccount(41, {.name = "Ana"});
    Player& a = Add("Ana", 0, {{"QUELLMAR_WEB_HOST", QString::fromStdString(server.Host())}});
    Meet({&a}, true);
    Start({&a});
    a.WaitForTrace("first frame shown", kGameMilliseconds);
    ASSERT_TRUE(a.ToTheGame());
    const ShownWindow game = a.Window();
    ASSERT_TRUE(a.EndTheGame());
    const ShownWindow status =
        a.Copy().WaitForWindow([&](const ShownWindow& w) { return w.size == statusSize_; }, kLobbyMilliseconds);
    const ShownWindow box = a.Copy().WaitForWindow(
        [&](const ShownWindow& w) { return w.id != game.id && w.size != statusSize_; }, kLobbyMilliseconds);
    ASSERT_TRUE(status.Found() && box.Found()) << a.Steps();
    OneReturnAnswers(a, box, status);
    const std::vector<std::string> requests = server.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& r) { return r.starts_with("/script/quitte_server.php3?"); }),
              1);
}

// Where the fire key is held from: before the first frame (alone, or as the
// joiner of a two-copy game), or from inside the chat box, held on as it
// closes.
enum class Before { Start, ChatBox };
struct FireCase {
    const char* name;
    int copies;
    Before before;
};
void PrintTo(const FireCase& c, std::ostream* out) { *out << c.name; }

class FireHeldFromTheStart : public GameInput, public testing::WithParamInterface<FireCase> {};

TEST_P(FireHeldFromTheStart, FiresOnceTheStartingReloadHasRun) {
    const FireCase& c = GetParam();
    Players players;
    for (int i = 0; i < c.copies; ++i) players.push_back(&Add(i == 0 ? "Ana" : "Bo", i));
    Meet(players);
    // With two copies the joiner holds it: its game starts on the host's
    // message.
    Player& a = *players.back();
    if (c.before == Before::Start) a.Hold(kFire);
    Start(players);
    // The joiner's waiting room may still be on the screen until its game
    // shows its first frame.
    a.WaitForTrace("first frame shown", kGameMilliseconds);
    ASSERT_TRUE(a.ToTheGame());
    if (c.before == Before::ChatBox) {
        a.Key(kChat);
        a.Type("hi");
        a.Hold(kFire);
        a.Key("Return");
    }
    a.WaitForTrace("shot fired ", kFirstShotMilliseconds);
    a.Release(kFire);

    const std::optional<long> first = FirstTimeOf(a, "first frame shown");
    const std::optional<long> reloaded = FirstTimeOf(a, "reload ended");
    const std::optional<long> shot = FirstTimeOf(a, "shot fired ");
    ASSERT_TRUE(first && reloaded && shot) << a.Steps();
    std::printf("%s: reload ended %ld ms after the first frame, first shot %ld ms after it\n", c.name,
                *reloaded - *first, *shot - *first);
    EXPECT_GE(*shot, *reloaded);
    if (c.before == Before::Start) {
        EXPECT_GE(*reloaded - *first, kReloadMilliseconds - kShotAfterReloadMilliseconds);
        EXPECT_LE(*shot - *reloaded, kShotAfterReloadMilliseconds);
    }
}

const FireCase kFireCases[] = {
    {"Solo", 1, Before::Start},
    {"SoloAfterTheChatBox", 1, Before::ChatBox},
    {"TwoCopies", 2, Before::Start},
};

INSTANTIATE_TEST_SUITE_P(Situations, FireHeldFromTheStart, testing::ValuesIn(kFireCases),
                         [](const testing::TestParamInfo<FireCase>& info) { return info.param.name; });

}  // namespace
