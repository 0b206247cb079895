// Copies of the built program play a LAN game on one play port, each on its
// own display, driven only through their windows: the launcher, the session
// list, the create-game window, the waiting room and the game. What each
// copy did is read from its diagnostic log; what it shows from grabs.
//
// Each copy starts with a small video mode and its own name and side stored
// as the settings store writes them, and with the sample map's folder and a
// team-game map the test writes into it, so that every machine of the game
// has the map; a joiner left without it shows why its game did not start.

#include "e2e/lobby_player.h"

#include "core/text.h"
#include "e2e/launcher_steps.h"
#include "launcher/settings.h"
#include "platform/os/executable.h"
#include "platform/ui/message_box.h"
#include "support/brightest.h"
#include "support/fake_web_server.h"
#include "support/free_port.h"
#include "support/loopback_network.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace lobby;

namespace {

// How long the game runs before its frame rate is read.
constexpr int kPlayMilliseconds = 5000;
// How long the others may take to see that a machine is gone.
constexpr int kDropMilliseconds = 30000;
constexpr int kSettleMilliseconds = 2000;
// While a game starts, a look for a box comes every this many polls: each
// look asks the display for every window.
constexpr int kPollsPerBoxLook = 10;
// How long the shooter may fire before its kill is counted.
constexpr int kShootMilliseconds = 30000;
// How long the program may take from its game window's close to its end:
// well under a second on an idle machine, mostly the settings' write, which
// a busy disk stretches.
constexpr int kEndMilliseconds = 5000;
// How long a person's quick press holds a key down.
constexpr int kHumanPressMilliseconds = 100;
// The fire key of the game's default controls.
const QString kFire = "p";

// The map every game here is played on unless a test picks another level:
// the sample map's meshes under a team-game name that lists first. Its start
// points, in the level's units: 0 and 1 where the dead start again, 2 the
// GIGN's first, 3 the terrorists' first. Each side starts on its own point,
// the terrorists 8 behind the GIGN on a line of open ground, everyone facing
// along it: a terrorist's first shot, which drops as the aim looks down from
// the head, meets the GIGN's body, and there is room to walk a long way ahead
// of the GIGN and behind the terrorists.
constexpr char kMap[] = "alley_snipper";
constexpr char kMapText[] = "dusk\n0:80:0\n-10:3:60\n30:3:60\n10:3:-20\n10:3:-28\n8\n";
// A level built into the program, which the create window lists after the
// map folder's maps.
constexpr char kBuiltInLevel[] = "entrepot";
// What a machine's log says of each start message it reads, followed by the
// sender's session id.
const std::string kStartMessageFrom = "start message from ";

void WriteTeamMap(const fs::path& folder) {
    for (const char* part : {".sol", ".mur", ".pla", ".lad"})
        fs::copy_file(folder / (std::string("docks") + part), folder / (kMap + std::string(part)));
    std::ofstream(folder / (kMap + std::string(".map")), std::ios::binary) << kMapText;
}

// The session list's and the logs' name of a game on the level.
std::string GameRow(const std::string& level) { return "Quellmar game (" + UCase(level) + ")"; }

// Where the create window lists a built-in level: below the map folder's
// maps, "entrepot" first.
int BuiltInRow(const fs::path& mapFolder, const std::string& level) {
    int maps = 0;
    for (const auto& file : fs::directory_iterator(mapFolder)) maps += file.path().extension() == ".map";
    return maps + (level == kBuiltInLevel ? 0 : 1);
}

// How the host leaves: cleanly (CANCEL in its waiting room, Esc in the
// game), or killed.
enum class Leaving { Cleanly, Killed };

std::string LeavingName(Leaving how) { return how == Leaving::Cleanly ? "Cleanly" : "Killed"; }
void PrintTo(Leaving how, std::ostream* out) { *out << LeavingName(how); }

class LanGame : public testing::Test {
protected:
    LanGame() {
        os::SetExecutableFolder(QUELLMAR_GAME_DIR);
        ui::SetMessageBoxHandler([](const ui::MessageBoxSeen&) { return ui::vbOK; });
        places_ = FindPlaces();
    }
    ~LanGame() override { os::SetExecutableFolder({}); }
    void SetUp() override {
        if (!loopback_network::OnlyLoopback()) GTEST_SKIP() << loopback_network::kNotPrivate;
    }

    // A player whose program starts at once, with the game's map unless
    // told, and with any further environment values.
    Player& Add(const std::string& name, int side, bool withTheMap = true,
                std::map<QString, QString> environment = {}) {
        players_.push_back(std::make_unique<Player>(name, side));
        Player& player = *players_.back();
        if (withTheMap) WriteTeamMap(player.Copy().Game() / "map");
        player.Launch(port_, std::move(environment));
        return player;
    }

    // The player creates a game of `maximum` players on the level, and
    // waits in its room.
    void CreateGame(Player& host, int maximum, const std::string& level = kMap) {
        level_ = level;
        ASSERT_TRUE(host.ClickTo(places_.newGame, kCreateGame)) << host.Name();
        if (level != kMap)
            launcher_steps::ChooseRow(host.Copy(), host.Window(), places_.map,
                                      BuiltInRow(host.Copy().Game() / "map", level));
        host.Click(places_.maximum);
        host.Key("ctrl+a");
        host.Type(QString::number(maximum));
        ASSERT_TRUE(host.ClickTo(places_.create, kWaitingRoom)) << host.Name();
        host.WaitForTrace("session created " + GameRow(level_) + " max " + std::to_string(maximum));
    }

    // The player refreshes its list until the game shows with `players` in
    // it, and joins: into the waiting room, or, for a game that runs, on
    // into it at once.
    void JoinGame(Player& joiner, int players, int maximum) {
        ListAndJoin(joiner, players, maximum);
        ASSERT_TRUE(joiner.ToWindow(kWaitingRoom)) << joiner.Name() << joiner.Steps();
    }
    void ListAndJoin(Player& joiner, int players, int maximum) {
        const std::string row = GameRow(level_) + " (" + std::to_string(players) + "/" + std::to_string(maximum) + ")";
        QElapsedTimer waited;
        waited.start();
        while (joiner.TracedStartingWith("sessions listed 1: " + row).empty() &&
               waited.elapsed() < kLobbyMilliseconds) {
            joiner.Click(places_.refresh);
            QThread::msleep(kPollMilliseconds * 10);
        }
        ASSERT_FALSE(joiner.TracedStartingWith("sessions listed 1: " + row).empty()) << joiner.Steps();
        // A running game's first frame may come before the test looks.
        joiner.ClickIntoTheGame(places_.join);
        joiner.WaitForTrace("session joined " + row);
    }

    // The first player creates a game of `maximum` players on the level, the
    // others join it in turn, and every room counts them all.
    void Meet(const Players& players, int maximum, const std::string& level = kMap) {
        ASSERT_TRUE(players.front()->ToTheList());
        CreateGame(*players.front(), maximum, level);
        for (size_t i = 1; i < players.size(); ++i) {
            ASSERT_TRUE(players[i]->ToTheList()) << players[i]->Name();
            JoinGame(*players[i], int(i), maximum);
        }
        ExpectRooms(players, std::to_string(players.size()) + " of " + std::to_string(maximum) + " players ready...");
    }

    // Every room lists every player.
    static void ExpectRooms(const Players& players, const std::string& status) {
        for (Player* player : players) player->WaitForTrace("waiting room " + status);
    }

    // A chat line typed into the room and sent with Enter.
    void Say(Player& player, const QString& line) {
        player.Click(places_.line);
        player.Type(line);
        player.Key("Return");
        player.WaitForTrace("chat sent " + line.toStdString());
    }

    // The host presses START: every player's game shows its first frame;
    // the time from the press to each one's is kept for the report. A
    // player whose program shows a box instead is not waited for: its box
    // is kept as "<test>-<player>-box".
    void Start(const Players& players) {
        QElapsedTimer sinceStart;
        sinceStart.start();
        Player& host = *players.front();
        for (Player* player : players)
            if (player != &host) player->PointAtTheGamesMiddle();
        host.ClickIntoTheGame(places_.start);
        host.WaitForTrace("start message sent " + std::to_string(players.size()) + " players");
        std::set<Player*> waiting(players.begin(), players.end());
        std::string failed;
        for (int poll = 1; !waiting.empty() && sinceStart.elapsed() < kGameMilliseconds; ++poll) {
            for (auto player = waiting.begin(); player != waiting.end();) {
                if (!(*player)->TracedStartingWith("first frame shown").empty()) {
                    firstFrame_.push_back((*player)->Name() + " " + std::to_string(sinceStart.elapsed()) + " ms");
                } else if (poll % kPollsPerBoxLook != 0 || !ShowsABox(**player)) {
                    ++player;
                    continue;
                } else {
                    failed += "\n" + (*player)->Name() + " shows a box" + (*player)->Steps();
                }
                player = waiting.erase(player);
            }
            QThread::msleep(kPollMilliseconds);
        }
        for (Player* player : waiting) failed += "\n" + player->Name() + " shows no game" + player->Steps();
        ASSERT_TRUE(failed.empty()) << failed;
    }

    static bool ShowsABox(Player& player) {
        const ShownWindow box = player.Copy().WaitForTitle(kMessageBox, 0);
        if (!box.Found()) return false;
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');
        KeepGrab(player.Copy().Grab(box), test + "-" + player.Name() + "-box");
        return true;
    }

    // Each copy's last frame rate after a few seconds of play, and the
    // times from START to each first frame, for the record.
    void ReportFrameRates(const Players& players) {
        QThread::msleep(kPlayMilliseconds);
        std::string rates;
        for (Player* player : players) {
            const std::vector<std::string> samples = player->TracedStartingWith("frame rate ");
            rates += " " + player->Name() + " " + (samples.empty() ? "none" : samples.back().substr(11));
        }
        std::string starts;
        for (const std::string& time : firstFrame_) starts += " " + time;
        RecordProperty("frame_rates", rates);
        RecordProperty("start_to_first_frame", starts);
        std::printf("%s: frame rates:%s\nSTART to first frame (polled every %d ms):%s\n",
                    testing::UnitTest::GetInstance()->current_test_info()->name(), rates.c_str(), kPollMilliseconds,
                    starts.c_str());
        firstFrame_.clear();
    }

    // The host leaves its waiting room, and its program ends.
    void LeaveTheRoom(Player& host, Leaving how) {
        if (how == Leaving::Cleanly) {
            host.Click(places_.leave);
            host.WaitForTrace("waiting room left");
        } else {
            host.Copy().Program().kill();
        }
        ASSERT_TRUE(host.Copy().WaitForEnd()) << host.Name();
    }

    // The host's program ends in the game, by Esc or killed without a word;
    // the time each of the others takes to see it leave is kept for the
    // report.
    void HostLeavesTheGame(Player& host, const Players& left, Leaving how = Leaving::Killed) {
        QElapsedTimer sinceKill;
        sinceKill.start();
        if (how == Leaving::Cleanly) {
            ASSERT_TRUE(host.Quit()) << host.Steps();
        } else {
            host.Copy().Program().kill();
            ASSERT_TRUE(host.Copy().WaitForEnd());
        }
        std::string dropped;
        for (Player* player : left) {
            player->WaitForTrace("player left " + host.Name(), kDropMilliseconds);
            dropped += " " + player->Name() + " " + std::to_string(sinceKill.elapsed()) + " ms";
        }
        RecordProperty("host_dropped_after", dropped);
        std::printf("host dropped after:%s\n", dropped.c_str());
    }

    // Once the host is gone, exactly one of the players left becomes host,
    // once, and every other one takes its id and no other; the new host, or
    // none.
    static Player* NewHostAmong(const Players& left) {
        const auto hosts = [&] {
            Players found;
            for (Player* player : left)
                if (!player->TracedStartingWith("host now").empty()) found.push_back(player);
            return found;
        };
        QElapsedTimer waited;
        waited.start();
        while (hosts().empty() && waited.elapsed() < kDropMilliseconds) QThread::msleep(kPollMilliseconds);
        // A second host would not be far behind the first.
        QThread::msleep(kSettleMilliseconds);
        std::string logs;
        for (Player* player : left) logs += player->Steps();
        const Players found = hosts();
        if (found.size() != 1) {
            ADD_FAILURE() << found.size() << " new hosts" << logs;
            return nullptr;
        }
        Player& host = *found.front();
        EXPECT_EQ(host.TracedStartingWith("host now").size(), 1u) << logs;
        const std::string told = "host id received " + std::to_string(host.SessionId());
        for (Player* player : left) {
            if (player == &host) continue;
            player->WaitForTrace(told, kDropMilliseconds);
            EXPECT_EQ(player->TracedStartingWith("host id received "), std::vector<std::string>{told}) << logs;
        }
        return &host;
    }

    // The player joins the running game of `inGame`: each of them makes its
    // player and answers it with a start message, it starts once, and each
    // one of them shows each other one.
    void JoinLate(Player& late, const Players& inGame, int maximum) {
        ASSERT_TRUE(late.ToTheList()) << late.Name();
        ListAndJoin(late, int(inGame.size()), maximum);
        const std::string answered = "late joiner answered " + std::to_string(late.SessionId());
        for (Player* player : inGame) {
            player->WaitForTrace("late joiner made " + late.Name());
            player->WaitForTrace(answered);
        }
        late.WaitForTrace("first frame shown", kGameMilliseconds);
        QThread::msleep(kSettleMilliseconds);
        EXPECT_EQ(late.TracedStartingWith("first frame shown").size(), 1u) << late.Steps();
        ASSERT_TRUE(late.ToTheGame());
        Players everyone = inGame;
        everyone.push_back(&late);
        ExpectEachSeesTheOthers(everyone);
    }

    // The late joiner read one start message from each machine of the game.
    static void ExpectStartedByEach(const Player& late, const Players& senders) {
        for (Player* sender : senders) {
            const std::string from = kStartMessageFrom + std::to_string(sender->SessionId());
            late.WaitForTrace(from);
            EXPECT_EQ(late.CountTraced(from), 1u) << sender->Name() << late.Steps();
        }
    }

    // Each joiner took the game's level from the game's name as it joined.
    static void ExpectLevelLearned(const Players& joiners, const std::string& level) {
        for (Player* joiner : joiners)
            EXPECT_EQ(joiner->CountTraced("session names learned " + GameRow(level) + " map " + level), 1u)
                << joiner->Steps();
    }

    uint16_t port_ = FreeUdpPort();
    std::string level_ = kMap;
    std::vector<std::string> firstFrame_;
    Places places_;
    std::vector<std::unique_ptr<Player>> players_;
};

TEST_F(LanGame, TwoCopiesMeetInTheLobbyAndPlay) {
    Player& a = Add("Ana", 0);
    Player& b = Add("Bo", 1);
    ASSERT_TRUE(a.ToTheList());
    a.WaitForTrace("sessions listed 0");
    CreateGame(a, 4);
    ASSERT_TRUE(b.ToTheList());
    JoinGame(b, 1, 4);
    ExpectRooms({&a, &b}, "2 of 4 players ready...: Ana (TERRORIST) | Bo (GIGN)");
    // The joiner's START takes no click, and shows it: greyed, where the
    // host's is not.
    const auto startGreyed = [&](const QImage& room) {
        return CloseTo(Brightest(room.copy(places_.startButton)), kGreyText);
    };
    EXPECT_TRUE(startGreyed(b.Copy().GrabWhen(b.Window(), startGreyed, "lan-room-Bo")));
    EXPECT_FALSE(startGreyed(a.Copy().Grab(a.Window())));

    // A line typed in each room reaches the other.
    Say(a, "hello from Ana");
    Say(b, "hi Ana & all");
    b.WaitForTrace("chat received Ana: hello from Ana");
    a.WaitForTrace("chat received Bo: hi Ana & all");

    const QImage lobby = a.Copy().Grab(a.Window());
    Start({&a, &b});
    for (Player* player : {&a, &b}) {
        ASSERT_TRUE(player->ToTheGame()) << player->Name();
        const QImage game = player->Copy().GrabWhen(
            player->Window(), [](const QImage& grab) { return Drawn(grab) > 0.2; }, "lan-game-" + player->Name());
        EXPECT_GT(Drawn(game), 0.2) << player->Name();
        EXPECT_NE(game, lobby) << player->Name();
    }
    ReportFrameRates({&a, &b});

    // A, a few steps behind B on B's line, fires until B dies and A is told
    // of the kill; then A walks on as B sees it.
    a.Hold(kFire);
    a.WaitForTrace("kill counted 1", kShootMilliseconds);
    a.Release(kFire);
    ExpectSeenWalking(a, {&b});

    // Both careers count it once the games end.
    for (Player* player : {&a, &b}) EXPECT_TRUE(player->Quit()) << player->Name();
    EXPECT_EQ(Stored(a.Copy(), kGameKey, "Killer"), "1");
    EXPECT_EQ(Stored(a.Copy(), kGameKey, "Killed"), "0");
    EXPECT_EQ(Stored(b.Copy(), kGameKey, "Killer"), "0");
    EXPECT_EQ(Stored(b.Copy(), kGameKey, "Killed"), "1");
}

// The pointer moved across a game turns its player by the game's look rule: a
// third of 180 degrees per view width, the width counted from the screen's
// left edge (the window's left plus the view's right edge; the view fills
// the window), for the pointer's offset from the view's centre. The pointer
// stands at the centre rounded, where each frame puts it back. The other
// machine sees the turn in the facing it is sent.
TEST_F(LanGame, APointerMovedAcrossTheGameTurnsThePlayerByTheLookAngle) {
    const double degreesPerPixel = 180.0 / (kGameWindow.x() + kGameWindow.width()) / 3;
    const double centre = kGameWindow.x() + kGameWindow.width() / 2.0;
    Player& a = Add("Ana", 0);
    Player& b = Add("Bo", 1);
    Meet({&a, &b}, 2);
    Start({&a, &b});
    ASSERT_TRUE(a.ToTheGame());
    for (const int pixels : {60, -150, 7}) {
        // A fresh state before the move; two traces after it, the second
        // surely sent after the move (the trace comes at most once a second).
        const std::optional<double> before = b.HeadingShown(a.Name(), b.TimesShown(a.Name()) + 1);
        const size_t moved = b.TimesShown(a.Name());
        a.Copy().Xdotool({"mousemove_relative", "--", QString::number(pixels), "0"});
        const std::optional<double> after = b.HeadingShown(a.Name(), moved + 2);
        ASSERT_TRUE(before && after) << pixels << b.Steps();
        const double turned = std::remainder(*after - *before, 360);
        std::printf("%d pixels turned the player %.4f degrees\n", pixels, turned);
        EXPECT_NEAR(turned, (std::nearbyint(centre) + pixels - centre) * degreesPerPixel, 0.01) << pixels;
    }
}

// Closing a game's window through the window manager (close button, Alt+F4)
// ends that game as Esc does: the career totals written, the session left,
// the program gone with status 0 within moments.
TEST_F(LanGame, AGameWindowClosedByTheWindowManagerEndsThatGameAsEscDoes) {
    Player& a = Add("Ana", 0);
    Player& b = Add("Bo", 1);
    Meet({&a, &b}, 2);
    ASSERT_NO_FATAL_FAILURE(Start({&a, &b}));
    for (Player* player : {&a, &b}) ASSERT_TRUE(player->ToTheGame()) << player->Name();
    a.Hold(kFire);
    a.WaitForTrace("kill counted 1", kShootMilliseconds);
    a.Release(kFire);

    QElapsedTimer sinceClose;
    sinceClose.start();
    a.Copy().AskToClose(a.Window());
    ASSERT_TRUE(a.Copy().WaitForEnd()) << a.Steps();
    const qint64 ended = sinceClose.elapsed();
    RecordProperty("close_to_end_ms", std::to_string(ended));
    std::printf("game window close to program end: %lld ms\n", static_cast<long long>(ended));
    EXPECT_LT(ended, kEndMilliseconds);
    EXPECT_EQ(a.Copy().Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(a.Copy().Program().exitCode(), 0);
    EXPECT_EQ(a.CountTraced("game ended"), 1u) << a.Steps();
    EXPECT_EQ(Stored(a.Copy(), kGameKey, "Killer"), "1");
    b.WaitForTrace("player left Ana", kDropMilliseconds);

    EXPECT_TRUE(b.Quit()) << b.Steps();
    EXPECT_EQ(Stored(b.Copy(), kGameKey, "Killed"), "1");
}

// The Esc that closes the chat box, held as long as a person holds a key,
// leaves the game running; the next Esc ends it.
TEST_F(LanGame, EscThatClosesTheChatBoxLeavesTheGameRunning) {
    Player& a = Add("Ana", 0);
    Meet({&a}, 2);
    ASSERT_NO_FATAL_FAILURE(Start({&a}));
    ASSERT_TRUE(a.ToTheGame());
    // Held until read: the game reads the keys once a frame.
    a.Hold("F5");
    a.WaitForTrace("chat box opened");
    a.Release("F5");

    a.Hold("Escape");
    QThread::msleep(kHumanPressMilliseconds);
    a.Release("Escape");
    a.WaitForTrace("chat box closed by Esc");
    QThread::msleep(kSettleMilliseconds);
    EXPECT_EQ(a.Copy().Program().state(), QProcess::Running);
    EXPECT_EQ(a.CountTraced("game ended"), 0u) << a.Steps();

    EXPECT_TRUE(a.Quit()) << a.Steps();
}

// No window of the lobby, closed through the window manager, leaves the
// program running without a window: the release notes' box goes on as if
// answered, the session list goes back to the launcher, the create-game
// window stays, and the waiting room and the launcher end the program.
TEST_F(LanGame, ALobbyWindowClosedByTheWindowManagerLeavesAWindowOrEndsTheProgram) {
    Player& a = Add("Ana", 0);
    ProgramCopy& copy = a.Copy();
    const auto isLauncher = [](const ShownWindow& w) { return w.size == launcher_steps::kLauncherSize; };
    const ShownWindow notes = copy.WaitForWindow(
        [&](const ShownWindow& w) { return !isLauncher(w) && w.size != launcher_steps::kSplashSize; });
    ASSERT_TRUE(notes.Found());
    copy.AskToClose(notes);
    ShownWindow launcher = copy.WaitForWindow(isLauncher, kLobbyMilliseconds);
    ASSERT_TRUE(launcher.Found()) << "no launcher after the release notes' close";

    const ShownWindow list = launcher_steps::PlayOnLan(copy, launcher);
    ASSERT_TRUE(list.Found());
    copy.AskToClose(list);
    launcher = copy.WaitForWindow(isLauncher, kLobbyMilliseconds);
    ASSERT_TRUE(launcher.Found()) << "no launcher after the session list's close";

    const ShownWindow listAgain = launcher_steps::Lan(copy, launcher);
    ASSERT_TRUE(listAgain.Found());
    copy.Click(listAgain, places_.newGame);
    const ShownWindow create = copy.WaitForTitle(kCreateGame, kLobbyMilliseconds);
    ASSERT_TRUE(create.Found());
    copy.AskToClose(create);
    QThread::msleep(kSettleMilliseconds);
    EXPECT_TRUE(copy.Shown(create));

    copy.Click(create, places_.create);
    const ShownWindow room = copy.WaitForTitle(kWaitingRoom, kLobbyMilliseconds);
    ASSERT_TRUE(room.Found());
    copy.AskToClose(room);
    ASSERT_TRUE(copy.WaitForEnd()) << "still running after the waiting room's close";
    EXPECT_EQ(copy.Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.Program().exitCode(), 0);

    a.Launch(port_);
    launcher = launcher_steps::ToTheLauncher(copy);
    ASSERT_TRUE(launcher.Found());
    copy.AskToClose(launcher);
    ASSERT_TRUE(copy.WaitForEnd()) << "still running after the launcher's close";
    EXPECT_EQ(copy.Program().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(copy.Program().exitCode(), 0);
}

// The host dies without a word; the others play on, one of them hosting,
// and a player who comes later is started by them.
TEST_F(LanGame, AKilledHostLeavesTheGameToTheOthersAndALateJoinerGetsIn) {
    Player& a = Add("Ana", 0);
    Player& b = Add("Bo", 1);
    Player& c = Add("Cy", 0);
    Player& d = Add("Di", 1);
    Meet({&a, &b, &c}, 4);
    ExpectRooms({&a, &b, &c}, "3 of 4 players ready...: Ana (TERRORIST) | Bo (GIGN) | Cy (TERRORIST)");
    Start({&a, &b, &c});
    HostLeavesTheGame(a, {&b, &c});
    ASSERT_TRUE(NewHostAmong({&b, &c}));

    // A player's body stops the walk of another that stands in it or walks
    // into it, and players of a side all start on their side's point, so
    // each walk goes away from the others: the GIGN ahead, the terrorists
    // back. Bo leaves the point where the late joiner will start.
    for (Player* player : {&b, &c}) ASSERT_TRUE(player->ToTheGame()) << player->Name();
    ExpectSeenWalking(b, {&c});
    ExpectSeenWalking(c, {&b}, kBackward);

    // The running game is listed with its two players; the late joiner is
    // answered by each of them and starts once.
    JoinLate(d, {&b, &c}, 4);
    ReportFrameRates({&b, &c, &d});

    // Each of them walks as the two others see it; Di, between the two,
    // backs away from Bo.
    ExpectSeenWalking(b, {&c, &d});
    ExpectSeenWalking(c, {&b, &d}, kBackward);
    ExpectSeenWalking(d, {&b, &c}, kBackward);
}

class AHostLeavingAGameOfFour : public LanGame, public testing::WithParamInterface<Leaving> {};

// Of four, the host leaves the game: one of the three left hosts, and a
// fifth player is started by all three.
TEST_P(AHostLeavingAGameOfFour, LeavesOneHostAndAFifthPlayerGetsIn) {
    Player& a = Add("Ana", 0);
    Player& b = Add("Bo", 1);
    Player& c = Add("Cy", 0);
    Player& d = Add("Di", 1);
    Player& e = Add("Ed", 0);
    Meet({&a, &b, &c, &d}, 4);
    ASSERT_NO_FATAL_FAILURE(Start({&a, &b, &c, &d}));
    HostLeavesTheGame(a, {&b, &c, &d}, GetParam());
    ASSERT_TRUE(NewHostAmong({&b, &c, &d}));
    JoinLate(e, {&b, &c, &d}, 4);
    ExpectStartedByEach(e, {&b, &c, &d});
}

INSTANTIATE_TEST_SUITE_P(LanGame, AHostLeavingAGameOfFour, testing::Values(Leaving::Cleanly, Leaving::Killed),
                         [](const testing::TestParamInfo<Leaving>& info) { return LeavingName(info.param); });

// A player who joins a running game is started once, whichever of the
// machines' start messages comes first, and reads one from each of them:
// the host's too, which it may be sent before the joiner has its id.
TEST_F(LanGame, ALateJoinerIsStartedOnceAndHearsFromEachMachineOfTheGame) {
    Player& a = Add("Ana", 0);
    Player& b = Add("Bo", 1);
    Player& c = Add("Cy", 0);
    Player& d = Add("Di", 1);
    Meet({&a, &b, &c}, 4);
    ASSERT_NO_FATAL_FAILURE(Start({&a, &b, &c}));
    JoinLate(d, {&a, &b, &c}, 4);
    ExpectStartedByEach(d, {&a, &b, &c});
}

// Where a joiner that lacks the game's map would download it from, and the
// start of what the joiner's box then says.
struct MapSource {
    // A web site that has no package for the map and answers 404; otherwise
    // no web host at all, so nothing is sent.
    bool site;
    const char* shown;
    const char* name;
};

void PrintTo(const MapSource& source, std::ostream* out) { *out << source.name; }

class AJoinerWithoutTheMap : public LanGame, public testing::WithParamInterface<MapSource> {};

// The joiner's download fails as its game starts: it shows why its game did
// not start, holds there until the box is answered, then ends; the host
// plays on.
TEST_P(AJoinerWithoutTheMap, ShowsWhyItsGameDidNotStartAndEndsOnceTheBoxIsAnswered) {
    FakeWebServer site;
    std::map<QString, QString> environment;
    if (GetParam().site) {
        ASSERT_NE(site.Start(), 0);
        environment["QUELLMAR_WEB_HOST"] = QString::fromStdString(site.Host());
    }
    Player& a = Add("Ana", 0);
    Player& b = Add("Bo", 1, false, environment);
    Meet({&a, &b}, 4);
    a.ClickIntoTheGame(places_.start);
    a.WaitForTrace("first frame shown", kGameMilliseconds);
    const ShownWindow box = b.HeldFailureBox(GetParam().shown, std::string("lan-map-missing-") + GetParam().name);
    ASSERT_TRUE(box.Found()) << b.Steps();
    const std::vector<std::string> expected =
        GetParam().site ? std::vector<std::string>{"/quellmar/map/" + std::string(kMap) + ".exe"}
                        : std::vector<std::string>{};
    EXPECT_EQ(site.Requests(), expected);
    b.OneReturnEnds(box);
}

INSTANTIATE_TEST_SUITE_P(LanGame, AJoinerWithoutTheMap,
                         testing::Values(MapSource{false, "game start failed: No web host is set", "WithNoWebHost"},
                                         MapSource{true, "game start failed: The server answered ",
                                                   "WithASiteThatAnswersNotFound"}),
                         [](const testing::TestParamInfo<MapSource>& info) { return std::string(info.param.name); });

struct RoomLeft {
    Leaving how;
    const char* level;
    const char* name;
};

void PrintTo(const RoomLeft& left, std::ostream* out) { *out << left.name; }

class AHostLeavingItsRoom : public LanGame, public testing::WithParamInterface<RoomLeft> {};

// The host leaves before the game: one of the two others becomes host, is
// told so in a box, and its START begins the game's level on both machines.
TEST_P(AHostLeavingItsRoom, LeavesOneOtherToHostAndStartTheSameLevelForBoth) {
    Player& a = Add("Ana", 0);
    Player& b = Add("Bo", 1);
    Player& c = Add("Cy", 0);
    Meet({&a, &b, &c}, 4, GetParam().level);
    LeaveTheRoom(a, GetParam().how);
    Player* host = NewHostAmong({&b, &c});
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->AnswerTheBox()) << host->Steps();
    Player& other = host == &b ? c : b;
    ASSERT_NO_FATAL_FAILURE(Start({host, &other}));
    // The other started from the new host's start message, which carries the
    // level the new host learned, and both loaded that level.
    ExpectLevelLearned({&b, &c}, GetParam().level);
    for (Player* player : {&b, &c})
        EXPECT_EQ(player->CountTraced(std::string("level loaded ") + GetParam().level), 1u) << player->Steps();
    const std::string hostId = std::to_string(host->SessionId());
    EXPECT_EQ(other.CountTraced("start message received 2 players, host " + hostId), 1u) << other.Steps();
    // The map folder's level starts each side on a point of its own, and
    // each walks away from the other: the GIGN ahead, the terrorist back.
    // The built-in level draws each player's point at random: two players
    // drawn onto one point stand in each other's way, so there each is only
    // shown.
    if (GetParam().level != kMap) return ExpectEachSeesTheOthers({&b, &c});
    ExpectSeenWalking(b, {&c});
    ExpectSeenWalking(c, {&b}, kBackward);
}

INSTANTIATE_TEST_SUITE_P(LanGame, AHostLeavingItsRoom,
                         testing::Values(RoomLeft{Leaving::Cleanly, kMap, "ByCancelOnTheMapFolderLevel"},
                                         RoomLeft{Leaving::Killed, kMap, "KilledOnTheMapFolderLevel"},
                                         RoomLeft{Leaving::Cleanly, kBuiltInLevel, "ByCancelOnABuiltInLevel"},
                                         RoomLeft{Leaving::Killed, kBuiltInLevel, "KilledOnABuiltInLevel"}),
                         [](const testing::TestParamInfo<RoomLeft>& info) { return std::string(info.param.name); });

// A game of eight is full: its eight copies play, and a ninth finds nothing
// to join.
TEST_F(LanGame, EightCopiesFillAGameAndANinthListsNone) {
    const char* const names[] = {"Ana", "Bo", "Cy", "Di", "Ed", "Fa", "Gu", "Hu"};
    Players players;
    for (int i = 0; i < 8; ++i) players.push_back(&Add(names[i], i % 2));
    Player& ninth = Add("Io", 0);
    ASSERT_TRUE(players.front()->ToTheList());
    CreateGame(*players.front(), 8);
    for (int i = 1; i < 8; ++i) {
        ASSERT_TRUE(players[size_t(i)]->ToTheList());
        JoinGame(*players[size_t(i)], i, 8);
    }
    ExpectRooms(players, "8 of 8 players ready...");
    Start(players);
    for (Player* player : players)
        if (player != players.front()) player->WaitForTrace("start message received 8 players");
    ExpectEachSeesTheOthers(players);
    ReportFrameRates(players);

    ASSERT_TRUE(ninth.ToTheList());
    ninth.WaitForTrace("sessions listed 0");
}

}  // namespace
