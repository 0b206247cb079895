/*
 * Gives each test a private copy of the game folder, a private Xvfb display and a connection
 * watching that display, and runs the built program there as often as asked. The constructor
 * copies the folder, starts the server, reads its display number through a pipe, then subscribes
 * to window maps on the root window. Start hands the program that display and per-copy config and
 * data folders through its environment. Windows are found and driven by running xdotool on that
 * display, while grabs and close requests open short xcb connections of their own.
 * PauseAtNextWindow uses the watched map events to stop the program with SIGSTOP, which is why
 * Stop resumes it before ending it.
 */
#include "e2e/program_copy.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The Xvfb server is spawned with this process's environment unchanged.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Applies to each byte read, not to the whole reply: poll waits this long again before every
// character.
constexpr int kServerStartMilliseconds = 20000;
constexpr int kToolMilliseconds = 5000;
constexpr int kPollMilliseconds = 100;
// A pixel matches when red, green and blue each differ by at most this: (100,50,200) matches
// (103,46,200) but not (105,50,200).
constexpr int kDifferencePerColour = 4;
// Grab expects a depth-24 image to come as four bytes a pixel and refuses a reply of any other
// length.
constexpr int kBytesPerPixel = 4;

// Reads the display number the server writes once it accepts clients; -1
// when it ends or says nothing in time.
int ReadDisplayNumber(int fd) {
    // Read one byte at a time so nothing past the newline is consumed; a display of 3 arrives as
    // "3\n".
    std::string text;
    pollfd wait{fd, POLLIN, 0};
    char c = 0;
    while (text.find('\n') == std::string::npos && poll(&wait, 1, kServerStartMilliseconds) == 1 &&
           read(fd, &c, 1) == 1)
        text += c;
    // Text cut off before its newline is still parsed; only no bytes at all gives -1.
    return text.empty() ? -1 : std::atoi(text.c_str());
}

// Copies the game folder as a new user gets it: the program makes `map` and
// `system` on its first start. The executable, most of the folder's size and
// never written to, is linked where the file system allows it, so that many
// copies fit.
void CopyGameFolder(const fs::path& to) {
    fs::create_directory(to);
    for (const auto& entry : fs::directory_iterator(QUELLMAR_GAME_DIR)) {
        const std::string name = entry.path().filename();
        // Left out so the program makes these itself, as on a new user's first start.
        if (name == "map" || name == "system") continue;
        std::error_code linked;
        // A failed link (for instance across file systems) leaves its error in `linked`, and the
        // next line then copies the executable instead.
        if (name == "quellmar") fs::create_hard_link(entry.path(), to / name, linked);
        // Every other entry is copied, folders with their contents.
        if (name != "quellmar" || linked) fs::copy(entry.path(), to / name, fs::copy_options::recursive);
    }
}

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
    // Passing 0 for only-if-exists makes the server create the atom when it is new.
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A virtual X server asked to end is given a few seconds and then killed:
// one that does not answer its signal must not hold the test past its time.
void EndServer(pid_t server) {
    constexpr int kEndMilliseconds = 5000;
    // Polled every 20 ms for up to five seconds, then SIGKILL and a blocking waitpid, so the
    // server is always reaped before the destructor returns.
    kill(server, SIGTERM);
    QElapsedTimer waited;
    waited.start();
    while (waitpid(server, nullptr, WNOHANG) == 0) {
        if (waited.elapsed() > kEndMilliseconds) {
            std::fprintf(stderr, "the X server %d did not end on its signal; killed\n", int(server));
            kill(server, SIGKILL);
            waitpid(server, nullptr, 0);
            return;
        }
        QThread::msleep(20);
    }
}

}  // namespace

ProgramCopy::ProgramCopy() {
    EXPECT_TRUE(root_.isValid());
    // The order matters: WatchWindows connects to display_, which StartDisplay sets.
    CopyGameFolder(Game());
    StartDisplay();
    WatchWindows();
}

ProgramCopy::~ProgramCopy() {
    Stop();
    // The watching connection is dropped before its server ends.
    if (watch_) xcb_disconnect(watch_);
    if (server_ > 0) EndServer(server_);
}

// The server picks a free display number and writes it to the pipe.
void ProgramCopy::StartDisplay() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The write end's number is passed as -displayfd; it stays open in the child because pipe()
    // does not set close-on-exec.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> arguments = {"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                          "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that, once the server ends, read sees end of file instead
    // of poll waiting out its full time.
    close(fds[1]);
    const int number = spawned == 0 ? ReadDisplayNumber(fds[0]) : -1;
    close(fds[0]);
    // server_ stays -1 so the destructor does not signal a process that never started.
    if (spawned != 0) server_ = -1;
    ASSERT_GE(number, 0) << "no virtual X server";
    // A number of 3 gives ":3".
    display_ = ":" + QString::number(number);
}

void ProgramCopy::WatchWindows() {
    watch_ = xcb_connect(display_.toUtf8().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(watch_), 0) << "cannot watch the display";
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(watch_)).data->root;
    // Substructure notify on the root reports each top-level window mapped on the display, which
    // PauseAtNextWindow reads.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch_, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(watch_);
}

bool ProgramCopy::Start(const std::map<QString, QString>& environment) {
    // What an earlier run mapped is no news.
    while (xcb_generic_event_t* event = watch_ ? xcb_poll_for_event(watch_) : nullptr) free(event);
    QProcessEnvironment values = QProcessEnvironment::systemEnvironment();
    values.insert("DISPLAY", display_);
    values.insert("QT_QPA_PLATFORM", "xcb");
    values.insert("XDG_CONFIG_HOME", QString::fromStdString((Root() / "config").string()));
    values.insert("XDG_DATA_HOME", QString::fromStdString((Root() / "data").string()));
    values.insert("ALSOFT_DRIVERS", "null");
    // Applied last, so a caller's value replaces the defaults above; the second-instance test
    // shares the first copy's XDG_CONFIG_HOME this way.
    for (const auto& [name, value] : environment) values.insert(name, value);
    program_.setProcessEnvironment(values);
    // The program's output goes to the test's own stdout and stderr.
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QString::fromStdString((Game() / "quellmar").string()), {});
    return program_.waitForStarted(kToolMilliseconds);
}

void ProgramCopy::Stop() {
    if (program_.state() == QProcess::NotRunning) return;
    // A program held by Pause would not act on SIGTERM until continued, so it is continued first.
    Resume();
    program_.terminate();
    // Ten seconds for a graceful end, then SIGKILL and up to five more seconds to reap it.
    if (!program_.waitForFinished(10000)) program_.kill();
    program_.waitForFinished(kToolMilliseconds);
}

bool ProgramCopy::WaitForEnd(int milliseconds) {
    return program_.state() == QProcess::NotRunning || program_.waitForFinished(milliseconds);
}

QString ProgramCopy::Xdotool(const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment values = QProcessEnvironment::systemEnvironment();
    values.insert("DISPLAY", display_);
    tool.setProcessEnvironment(values);
    tool.start("xdotool", arguments);
    // Output is read after at most five seconds whether or not xdotool has finished.
    tool.waitForFinished(kToolMilliseconds);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

ShownWindow ProgramCopy::WaitForWindow(const std::function<bool(const ShownWindow&)>& wanted, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    // The loop ends as soon as the program stops running, and the time check comes after a full
    // look, so a limit of 0 still looks once.
    while (program_.state() == QProcess::Running) {
        const QString ids = Xdotool({"search", "--onlyvisible", "--pid", QString::number(program_.processId())});
        for (const QString& id : ids.split('\n', Qt::SkipEmptyParts)) {
            const ShownWindow window = Describe(id);
            if (wanted(window)) return window;
        }
        if (waited.elapsed() >= milliseconds) break;
        QThread::msleep(kPollMilliseconds);
    }
    return {};
}

ShownWindow ProgramCopy::WaitForTitle(const QString& title, int milliseconds) {
    return WaitForWindow([&](const ShownWindow& window) { return Title(window) == title; }, milliseconds);
}

QString ProgramCopy::Title(const ShownWindow& window) { return Xdotool({"getwindowname", window.id}).trimmed(); }

ShownWindow ProgramCopy::Describe(const QString& id) {
    ShownWindow window{id, {}, {}};
    for (const QString& line : Xdotool({"getwindowgeometry", "--shell", id}).split('\n')) {
        // Takes what follows the first '=', so "WIDTH=569" gives 569; other keys xdotool prints
        // are ignored.
        const int value = line.section('=', 1).toInt();
        if (line.startsWith("X=")) window.at.setX(value);
        if (line.startsWith("Y=")) window.at.setY(value);
        if (line.startsWith("WIDTH=")) window.size.setWidth(value);
        if (line.startsWith("HEIGHT=")) window.size.setHeight(value);
    }
    return window;
}

ShownWindow ProgramCopy::PauseAtNextWindow(int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (watch_ && waited.elapsed() < milliseconds && program_.state() == QProcess::Running) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(watch_)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&free)> owned(event, &free);
            // The high bit marks events delivered by SendEvent; masking it counts those maps too.
            if ((event->response_type & ~0x80) != XCB_MAP_NOTIFY) continue;
            // Paused before Describe so the window is still mapped while xdotool queries its
            // geometry.
            Pause();
            // A decimal id, the same form xdotool search prints and AskToClose parses.
            return Describe(QString::number(reinterpret_cast<xcb_map_notify_event_t*>(event)->window));
        }
        // Sleeps on the connection's socket for up to 100 ms instead of spinning between events.
        pollfd wait{xcb_get_file_descriptor(watch_), POLLIN, 0};
        poll(&wait, 1, kPollMilliseconds);
    }
    return {};
}

bool ProgramCopy::Shown(const ShownWindow& window) {
    return Xdotool({"search", "--onlyvisible", "--pid", QString::number(program_.processId())})
        .split('\n', Qt::SkipEmptyParts)
        .contains(window.id);
}

void ProgramCopy::MoveMouse(const ShownWindow& window, QPoint at) {
    Xdotool({"mousemove", "--window", window.id, QString::number(at.x()), QString::number(at.y())});
}

void ProgramCopy::Click(const ShownWindow& window, QPoint at) {
    MoveMouse(window, at);
    Xdotool({"click", "1"});
}

void ProgramCopy::ClickAndMoveOn(const ShownWindow& window, QPoint at, QPoint then) {
    MoveMouse(window, at);
    // Not "click": it sleeps its repeat delay even after a single click.
    Xdotool({"mousedown", "1", "mouseup", "1", "mousemove", QString::number(then.x()), QString::number(then.y())});
}

void ProgramCopy::Key(const ShownWindow& window, const QString& key) {
    // --sync waits until the focus has really moved, so the key reaches this window and not the
    // one focused before.
    Xdotool({"windowfocus", "--sync", window.id});
    Xdotool({"key", key});
}

void ProgramCopy::KeyDown(const ShownWindow& window, const QString& key) {
    Xdotool({"windowfocus", "--sync", window.id});
    Xdotool({"keydown", key});
}

void ProgramCopy::KeyUp(const ShownWindow& window, const QString& key) {
    Xdotool({"windowfocus", "--sync", window.id});
    Xdotool({"keyup", key});
}

void ProgramCopy::Type(const ShownWindow& window, const QString& text) {
    Xdotool({"windowfocus", "--sync", window.id});
    // 20 ms between characters.
    Xdotool({"type", "--delay", "20", text});
}

void ProgramCopy::AskToClose(const ShownWindow& window) {
    using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
    const Connection connection(xcb_connect(display_.toUtf8().constData(), nullptr), &xcb_disconnect);
    ASSERT_EQ(xcb_connection_has_error(connection.get()), 0) << "cannot reach the display";
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes the data field five 32-bit words, read as data32.
    message.format = 32;
    message.window = xcb_window_t(window.id.toUInt());
    message.type = Atom(connection.get(), "WM_PROTOCOLS");
    message.data.data32[0] = Atom(connection.get(), "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask delivers the message to the client that created the window, which is how
    // the program receives it.
    xcb_send_event(connection.get(), 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // Waits until the server has it.
    free(xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
}

// The root window's pixels where the window lies (no window manager runs, so
// the window's place is its place on the screen).
QImage ProgramCopy::Grab(const ShownWindow& window) {
    using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
    const Connection connection(xcb_connect(display_.toUtf8().constData(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    // Clipped to the screen: a window at x 1200 that is 200 wide on the 1280-wide screen gives an
    // area 80 wide.
    const QRect area =
        QRect(window.at, window.size).intersected(QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels));
    if (area.isEmpty()) return {};
    // All bits of the plane mask, so every colour plane is read.
    const auto cookie = xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, area.x(), area.y(),
                                      area.width(), area.height(), ~0u);
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(
        xcb_get_image_reply(connection.get(), cookie, nullptr), &free);
    // A 569 x 390 area must come as 569 * 390 * 4 = 887,640 bytes.
    if (!reply || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) != area.width() * area.height() * kBytesPerPixel)
        return {};
    return QImage(xcb_get_image_data(reply.get()), area.width(), area.height(), area.width() * kBytesPerPixel,
                  QImage::Format_RGB32)
        .copy();
}

QImage ProgramCopy::GrabWhen(const ShownWindow& window, const std::function<bool(const QImage&)>& ready,
                             const std::string& name, int milliseconds) {
    QImage grab;
    QElapsedTimer waited;
    waited.start();
    // Sleeps before each grab and grabs at least once; the last grab is kept and returned even
    // when `ready` never accepted it.
    do {
        QThread::msleep(kPollMilliseconds);
        grab = Grab(window);
    } while (waited.elapsed() < milliseconds && !ready(grab));
    KeepGrab(grab, name);
    return grab;
}

void ProgramCopy::Pause() {
    // SIGSTOP cannot be caught, so the program stays frozen until Resume sends SIGCONT.
    if (program_.state() == QProcess::Running) kill(pid_t(program_.processId()), SIGSTOP);
}

void ProgramCopy::Resume() {
    if (program_.state() == QProcess::Running) kill(pid_t(program_.processId()), SIGCONT);
}

void KeepGrab(const QImage& grab, const std::string& name) {
    // A name used twice overwrites the earlier picture.
    grab.save(QString::fromStdString((fs::path(QUELLMAR_TEST_BINARY_DIR) / "e2e" / (name + ".png")).string()));
}

double Matching(const QImage& grab, const QImage& picture, QPoint at) {
    // Converted so both colours are read from the same pixel format.
    const QImage wanted = picture.convertToFormat(QImage::Format_RGB32);
    int matching = 0;
    for (int y = 0; y < wanted.height(); ++y)
        for (int x = 0; x < wanted.width(); ++x) {
            // Pixels off the grab count as not matching, so a picture half outside the grab scores
            // at most 0.5.
            if (!grab.valid(at.x() + x, at.y() + y)) continue;
            const QColor a = grab.pixelColor(at.x() + x, at.y() + y), b = wanted.pixelColor(x, y);
            matching += std::abs(a.red() - b.red()) <= kDifferencePerColour &&
                        std::abs(a.green() - b.green()) <= kDifferencePerColour &&
                        std::abs(a.blue() - b.blue()) <= kDifferencePerColour;
        }
    return double(matching) / (wanted.width() * wanted.height());
}

QSize MessageBoxSize(const QString& prompt) {
    QMessageBox box(QMessageBox::NoIcon, "Quellmar", prompt, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    // Shown so the box lays itself out; its size is read before hiding it again.
    box.show();
    const QSize size = box.size();
    box.hide();
    return size;
}
