/*
 * Drives copies of the game through the lobby for end-to-end tests and reads back what each copy
 * traced. A Player writes its copy's video mode, side and name into the copy's own registry hive
 * and copies in the map folder, then Launch starts it with a port and a trace-log path. The
 * navigation methods move window_ from the launcher through the session list and waiting room to
 * the game, clicking at screen points that FindPlaces measures once by loading each lobby window
 * in this process. Every check rereads the whole trace log and polls until a prefix shows up or a
 * timeout runs out. The free functions at the end compare what players report seeing of each
 * other.
 */
#include "e2e/lobby_player.h"

#include "e2e/launcher_steps.h"

#include "launcher/settings.h"
#include "multiplayer/create_game.h"
#include "multiplayer/session_list.h"
#include "multiplayer/waiting_room.h"
#include "platform/registry/registry.h"
#include "support/hive_values.h"
#include "support/ui_events.h"
#include "web/status_window.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace lobby {

namespace {

// The smallest video mode, "640 X 480", keeps many copies' frames cheap.
constexpr char kSmallMode[] = "0";
// How often a held key looks whether it was read.
constexpr int kKeyPollMilliseconds = 10;
// A list's first row lies this far below the list's top.
constexpr int kFirstRow = 10;
// A drop-down box with an edit field opens its list from the button at its
// right end, this far in; a click in the field only puts the caret there.
constexpr int kDropButton = 6;
// How long a player may walk before the others see it move, and how far
// across the ground counts as moved (the point it was shown at drifts by
// less while it stands).
constexpr int kWalkMilliseconds = 10000;
constexpr double kMoved = 2;

}  // namespace

// Mapped into the top-level window's coordinates, because clicks are aimed at the whole window; a
// list 200 wide gives (100, 10) before mapping.
QPoint FirstRowOf(ui::Control& list) {
    QWidget* widget = list.hWnd();
    return widget->mapTo(widget->window(), QPoint(widget->width() / 2, kFirstRow));
}

// A box 120 by 21 gives (114, 10) before mapping, since the height is halved with integer
// division.
QPoint DropButtonOf(ui::Control& box) {
    QWidget* widget = box.hWnd();
    return widget->mapTo(widget->window(), QPoint(widget->width() - kDropButton, widget->height() / 2));
}

// Each window is loaded, measured and unloaded before the next one, so at most one lobby window of
// this process is up at a time. The points are relative to each window's own top-level window.
Places FindPlaces() {
    Places places;
    SessionsWindow().Load();
    places.refresh = ui_events::MiddleOf(SessionsWindow().cmdrefresh);
    places.join = ui_events::MiddleOf(SessionsWindow().cmdJoin);
    places.newGame = ui_events::MiddleOf(SessionsWindow().cmdCreate);
    places.server = FirstRowOf(SessionsWindow().lstserv);
    places.refreshServer = ui_events::MiddleOf(SessionsWindow().Label2);
    SessionsWindow().Unload();
    CreateGameWindow().Load();
    places.create = ui_events::MiddleOf(CreateGameWindow().cmdCreate);
    places.maximum = ui_events::MiddleOf(CreateGameWindow().cmbnb);
    places.map = DropButtonOf(CreateGameWindow().Combo1);
    places.comment = ui_events::MiddleOf(CreateGameWindow().TxtComment);
    CreateGameWindow().Unload();
    WaitingWindow().Load();
    places.start = ui_events::MiddleOf(WaitingWindow().cmdStart);
    places.startButton = ui_events::RectOf(WaitingWindow().cmdStart);
    places.leave = ui_events::MiddleOf(WaitingWindow().cmdCancel);
    places.line = ui_events::MiddleOf(WaitingWindow().mess);
    WaitingWindow().Unload();
    return places;
}

// Returns the share of pixels that differ from the top-left one, so a blank grab scores 0; 1000
// differing pixels in a 100 by 50 grab give 0.2. A null image also gives 0, and the pixel count is
// multiplied in 64 bits.
double Drawn(const QImage& picture) {
    if (picture.isNull()) return 0;
    const QRgb first = picture.pixel(0, 0);
    int64_t drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != first;
    return double(drawn) / (int64_t(picture.width()) * picture.height());
}

// The status window is shown and unloaded in this test process only to learn its size.
QSize StatusWindowSize() {
    StatusWindow().Show();
    const QSize size = StatusWindow().hWnd()->size();
    StatusWindow().Unload();
    return size;
}

// A window the size of the status window is skipped even if its title matches, as is the window
// given as under.
ShownWindow BoxOver(ProgramCopy& copy, const ShownWindow& under, int milliseconds) {
    const QSize status = StatusWindowSize();
    return copy.WaitForWindow(
        [&](const ShownWindow& w) { return w.id != under.id && w.size != status && copy.Title(w) == kMessageBox; },
        milliseconds);
}

// The registry is pointed back at an empty folder afterwards so later reads in this process are
// not redirected. One trailing NUL is dropped: "abc\0" becomes "abc".
std::string Stored(const ProgramCopy& copy, std::string_view key, std::string_view name) {
    registry::SetHiveFolder(copy.HiveFolder().string());
    std::string value = hive_values::Stored(key, name).second;
    registry::SetHiveFolder({});
    if (!value.empty() && value.back() == '\0') value.pop_back();
    return value;
}

// Height is ignored: (0, 5, 0) and (3, 9, 4) are 5 apart.
double Across(const Place& a, const Place& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The hive is written before the copy starts, so the program reads these values on its first run.
Player::Player(std::string name, int side) : name_(std::move(name)) {
    registry::SetHiveFolder(copy_.HiveFolder().string());
    hive_values::SetText(kGameKey, "Res", kSmallMode);
    hive_values::SetText(kGameKey, "Type", std::to_string(side));
    hive_values::SetText(kProfileKey, "Name", name_);
    registry::SetHiveFolder({});
    fs::copy(fs::path(QUELLMAR_GAME_DIR) / "map", copy_.Game() / "map", fs::copy_options::recursive);
}

// environment is taken by value, so the caller's map is not changed. A failed start is recorded
// without stopping the test.
void Player::Launch(uint16_t port, std::map<QString, QString> environment) {
    environment["QUELLMAR_PLAY_PORT"] = QString::number(port);
    environment["QUELLMAR_TRACE"] = QString::fromStdString(Log().string());
    EXPECT_TRUE(copy_.Start(environment)) << name_;
}

// If no launcher appears, window_ keeps its earlier value and false is returned.
bool Player::ToTheList() {
    const ShownWindow launcher = launcher_steps::ToTheLauncher(copy_);
    if (!launcher.Found()) return false;
    window_ = launcher_steps::PlayOnLan(copy_, launcher);
    return window_.Found();
}

bool Player::ToTheWebList() {
    const ShownWindow launcher = launcher_steps::ToTheLauncher(copy_);
    if (!launcher.Found()) return false;
    window_ = launcher_steps::PlayOnTheWeb(copy_, launcher);
    return window_.Found();
}

bool Player::ClickTo(QPoint at, const QString& title) {
    Click(at);
    return ToWindow(title);
}

// On a timeout window_ holds the window that was not found, so later steps aimed at it fail too.
bool Player::ToWindow(const QString& title) {
    window_ = copy_.WaitForTitle(title, kLobbyMilliseconds);
    return window_.Found();
}

// Escape stays held until the copy traces "game ended", checked every kKeyPollMilliseconds, or
// until kGameMilliseconds run out. The key-up is sent either way so the key is not left down.
bool Player::EndTheGame() {
    copy_.KeyDown(window_, "Escape");
    QElapsedTimer waited;
    waited.start();
    while (TracedStartingWith("game ended").empty() && waited.elapsed() < kGameMilliseconds)
        QThread::msleep(kKeyPollMilliseconds);
    // The game's window may be on its way out: no focus is asked of it.
    copy_.Xdotool({"keyup", "Escape"});
    return !TracedStartingWith("game ended").empty();
}

void Player::PointAtTheGamesMiddle() {
    copy_.Xdotool({"mousemove", QString::number(kGameMiddle.x()), QString::number(kGameMiddle.y())});
}

// The first window of any kind is taken, and its place and size must equal kGameWindow.
bool Player::ToTheGame() {
    window_ = copy_.WaitForWindow([](const ShownWindow&) { return true; }, kGameMilliseconds);
    EXPECT_EQ(QRect(window_.at, window_.size), kGameWindow) << name_;
    return window_.Found();
}

// Returns true only once the box has gone within kLobbyMilliseconds of pressing Return.
bool Player::AnswerTheBox(int milliseconds) {
    const ShownWindow box = copy_.WaitForTitle(kMessageBox, milliseconds);
    if (!box.Found()) return false;
    copy_.Key(box, "Return");
    QElapsedTimer waited;
    waited.start();
    while (copy_.Shown(box) && waited.elapsed() < kLobbyMilliseconds) QThread::msleep(kPollMilliseconds);
    return !copy_.Shown(box);
}

// Waits for the trace line, then for a box, then for a grab with more than kBoxDrawn of its pixels
// drawn. The program must still be running while the box is up.
ShownWindow Player::HeldFailureBox(const std::string& traced, const std::string& grabName) {
    WaitForTrace(traced, kGameMilliseconds);
    const ShownWindow box = BoxOver(copy_);
    if (!box.Found()) return box;
    const QImage shown = copy_.GrabWhen(
        box, [](const QImage& grab) { return Drawn(grab) > kBoxDrawn; }, grabName);
    EXPECT_GT(Drawn(shown), kBoxDrawn) << name_;
    EXPECT_EQ(copy_.Program().state(), QProcess::Running) << name_;
    return box;
}

// A failed wait returns from this method at once and prints the copy's steps.
void Player::OneReturnEnds(const ShownWindow& box) {
    copy_.Key(box, "Return");
    ASSERT_TRUE(copy_.WaitForEnd()) << Steps();
    EXPECT_EQ(copy_.Program().exitCode(), 0) << name_;
}

// Everything up to and including the first space is cut from each line. A line with no space is
// kept whole, because npos + 1 wraps to 0. A missing log gives no lines.
std::vector<std::string> Player::Traced() const {
    std::vector<std::string> lines;
    std::ifstream log(Log());
    for (std::string line; std::getline(log, line);) lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

// rfind at position 0 only matches at the start, so this keeps the lines that begin with prefix.
std::vector<std::string> Player::TracedStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : Traced())
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// A line counts only if the prefix is the whole line or is followed by a space, colon or comma. So
// "game ended: 3" counts for "game ended" but "game endedX" does not.
size_t Player::CountTraced(const std::string& line) const {
    const std::vector<std::string> found = TracedStartingWith(line);
    return size_t(std::count_if(found.begin(), found.end(), [&](const std::string& traced) {
        return traced.size() == line.size() || std::string_view(" :,").find(traced[line.size()]) != std::string::npos;
    }));
}

// Position and frame-rate lines are left out because they repeat all through a game.
std::string Player::Steps() const {
    std::string steps = "\n" + name_ + "'s log:";
    for (const std::string& line : Traced())
        if (!line.starts_with("player shown ") && !line.starts_with("frame rate ")) steps += "\n  " + line;
    return steps;
}

// Takes the first "session created" or "session joined" line and reads the number after its last "
// as ": "session joined x as 7" gives 7. Returns 0 if there is no such line.
int32_t Player::SessionId() const {
    for (const std::string& line : Traced())
        if (line.starts_with("session created ") || line.starts_with("session joined "))
            return std::stoi(line.substr(line.rfind(" as ") + 4));
    return 0;
}

// The log is read at least once even when milliseconds is 0. On success the newest matching line
// is returned; on a timeout a non-fatal failure is added and the result is empty.
std::string Player::WaitForTrace(const std::string& prefix, int milliseconds) const {
    QElapsedTimer waited;
    waited.start();
    do {
        const std::vector<std::string> found = TracedStartingWith(prefix);
        if (!found.empty()) return found.back();
        QThread::msleep(kPollMilliseconds);
    } while (waited.elapsed() < milliseconds);
    ADD_FAILURE() << name_ << " never traced \"" << prefix << "\"";
    return {};
}

// The prefix ends in a space, so "Ann" does not match lines about "Anna". The newest line is used,
// and its first three numbers are read as x, y, z; any text after them is ignored.
std::optional<Place> Player::Shows(const std::string& other) const {
    const std::string prefix = "player shown " + other + " ";
    const std::vector<std::string> lines = TracedStartingWith(prefix);
    if (lines.empty()) return {};
    std::istringstream fields(lines.back().substr(prefix.size()));
    Place at;
    fields >> at.x >> at.y >> at.z;
    return fields ? std::optional(at) : std::nullopt;
}

std::optional<Place> Player::WaitForShown(const std::string& other) const {
    WaitForTrace("player shown " + other + " ", kGameMilliseconds);
    return Shows(other);
}

size_t Player::TimesShown(const std::string& other) const {
    return TracedStartingWith("player shown " + other + " ").size();
}

// times counts from 1, so times = 2 reads the second matching line. The heading is atan2(x, z) in
// degrees: facing 0 0 1 gives 0, and 1 0 0 gives 90.
std::optional<double> Player::HeadingShown(const std::string& other, size_t times) const {
    constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;
    QElapsedTimer waited;
    waited.start();
    while (TimesShown(other) < times && waited.elapsed() < kGameMilliseconds) QThread::msleep(kPollMilliseconds);
    const std::vector<std::string> lines = TracedStartingWith("player shown " + other + " ");
    if (lines.size() < times) return {};
    const std::string& line = lines[times - 1];
    const size_t facing = line.find(" facing ");
    if (facing == std::string::npos) return {};
    std::istringstream fields(line.substr(facing + 8));
    double x = 0, y = 0, z = 0;
    fields >> x >> y >> z;
    return fields ? std::optional(std::atan2(x, z) * kDegreesPerRadian) : std::nullopt;
}

// Every ordered pair is checked. Players are compared by pointer, and any failure is reported by
// WaitForTrace.
void ExpectEachSeesTheOthers(const Players& players) {
    for (Player* observer : players)
        for (Player* other : players)
            if (other != observer) observer->WaitForShown(other->Name());
}

// If an observer never shows the mover, the assertion returns before any key is held. Otherwise
// the key is held until every observer shows the mover more than kMoved from where it first stood,
// or until kWalkMilliseconds pass. It is then released and each observer is checked once more.
void ExpectSeenWalking(Player& mover, const Players& observers, const QString& key) {
    std::map<Player*, Place> before;
    for (Player* observer : observers) {
        const std::optional<Place> at = observer->WaitForShown(mover.Name());
        ASSERT_TRUE(at) << observer->Name() << " never shows " << mover.Name();
        before[observer] = *at;
    }
    const auto seenMoving = [&](Player* observer) {
        const std::optional<Place> now = observer->Shows(mover.Name());
        return now && Across(*now, before[observer]) > kMoved;
    };
    mover.Hold(key);
    QElapsedTimer waited;
    waited.start();
    while (!std::all_of(observers.begin(), observers.end(), seenMoving) && waited.elapsed() < kWalkMilliseconds)
        QThread::msleep(kPollMilliseconds);
    mover.Release(key);
    for (Player* observer : observers)
        EXPECT_TRUE(seenMoving(observer)) << observer->Name() << " does not see " << mover.Name() << " walk";
}

}  // namespace lobby
