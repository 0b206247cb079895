/*
 * Loads and saves one registry hive file, names the folder the hives live in, and provides the
 * per-hive lock. ReadHiveFile reads a file with POSIX calls and reports one of several outcomes;
 * LoadHive turns each outcome, and Hive::FromText's result, into success, failure or setting the
 * file aside. SaveHive writes through QSaveFile with owner-only permissions, so a reader sees the
 * old file or the new one. HiveLock takes an flock on a file beside the hive and retries until
 * kLockWait runs out. The folder override is process-wide state guarded by overrideMutex.
 */
#include "platform/registry/hive_file.h"

#include "platform/os/files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace registry {
namespace {

// A hive holds a few dozen short values; anything near this size is not one.
constexpr size_t kMaxHiveBytes = 16 * 1024 * 1024;

// Another process holds a hive's lock only while it rewrites the file.
constexpr auto kLockWait = std::chrono::seconds(10);
// Five milliseconds between tries gives about 2000 tries within kLockWait.
constexpr auto kLockRetry = std::chrono::milliseconds(5);

// LoadHive handles each outcome differently: Missing and TooLarge still succeed, while Failed and
// NotAFile fail.
enum class Read { Whole, Missing, TooLarge, Failed, NotAFile };

// Reads at most kMaxHiveBytes of the file at `path`, which must be a regular
// file (opening a pipe never waits for a writer).
Read ReadHiveFile(const std::string& path, std::string& text) {
    const os::Descriptor file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    // errno is read straight after open, before any other call can change it.
    if (file.fd < 0) return errno == ENOENT ? Read::Missing : Read::Failed;
    struct stat status {};
    // fstat looks at the descriptor already opened, so the type checked is the type of the file
    // actually being read.
    if (fstat(file.fd, &status) != 0) return Read::Failed;
    if (!S_ISREG(status.st_mode)) return Read::NotAFile;
    text.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(file.fd, buffer, sizeof buffer);
        // A read of 0 bytes is end of file: everything has been read within the limit.
        if (got == 0) return Read::Whole;
        if (got < 0) {
            // A read interrupted by a signal is retried rather than reported as a failure.
            if (errno == EINTR) continue;
            return Read::Failed;
        }
        // Checked before appending, so text never grows past the limit: a file of exactly 16 MiB
        // is read whole, one more byte gives TooLarge.
        if (text.size() + static_cast<size_t>(got) > kMaxHiveBytes) return Read::TooLarge;
        text.append(buffer, static_cast<size_t>(got));
    }
}

std::mutex overrideMutex;
// A function-local static; every reader and writer of it holds overrideMutex.
std::string& Override() {
    static std::string folder;
    return folder;
}

void SetAside(const QString& path, const std::string& reason) {
    const QString aside =
        path + ".corrupt-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // If the rename fails the bad file stays in place, so the next load finds it again and sets it
    // aside once more.
    const bool renamed = QFile::rename(path, aside);
    std::fprintf(stderr, "registry: %s does not parse (%s); %s, starting from an empty hive\n", qPrintable(path),
                 reason.c_str(), renamed ? qPrintable("kept as " + aside) : "it could not be renamed aside");
}

}  // namespace

std::string HiveFolder() {
    {
        std::lock_guard lock(overrideMutex);
        // The copy returned here is made while the lock is still held.
        if (!Override().empty()) return Override();
    }
    const char* configuration = std::getenv("XDG_CONFIG_HOME");
    QString base;
    // A relative or unset XDG_CONFIG_HOME falls back to ~/.config.
    if (configuration && QDir::isAbsolutePath(QString::fromLocal8Bit(configuration)))
        base = QString::fromLocal8Bit(configuration);
    else
        base = QDir::homePath() + "/.config";
    return (base + "/quellmar").toStdString();
}

void SetHiveFolderOverride(std::string folder) {
    std::lock_guard lock(overrideMutex);
    Override() = std::move(folder);
}

bool LoadHive(const std::string& path, Hive& hive) {
    const QString name = QString::fromStdString(path);
    // The hive is reset first, so every return below that does not install a parsed hive leaves it
    // empty.
    hive = Hive();
    std::string text;
    switch (ReadHiveFile(path, text)) {
        case Read::Missing:
            return true;
        case Read::Failed:
            return false;
        case Read::NotAFile:
            std::fprintf(stderr, "registry: %s is not a regular file; it is left alone\n", path.c_str());
            return false;
        case Read::TooLarge:
            SetAside(name, "larger than a hive can be");
            return true;
        case Read::Whole:
            break;
    }
    std::string error;
    std::optional<Hive> parsed = Hive::FromText(text, error);
    if (!parsed) {
        // The unparseable file is renamed aside and the hive stays empty, which counts as a
        // successful load.
        SetAside(name, error);
        return true;
    }
    hive = std::move(*parsed);
    return true;
}

bool SaveHive(const std::string& path, const Hive& hive) {
    const std::string text = hive.ToText();
    // The next read would set the whole root aside.
    if (text.size() > kMaxHiveBytes) return false;
    const QString name = QString::fromStdString(path);
    // Creates the hive's folder when it is missing; the write fails if that cannot be done.
    if (!os::EnsurePrivateFolder(QFileInfo(name).absolutePath().toStdString())) return false;
    // QSaveFile writes a temporary file beside the hive and renames it over
    // the hive only once every byte is on disk.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // Permissions are set on the temporary file before any bytes go in.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Discards the temporary file so the hive on disk is left as it was.
        file.cancelWriting();
        return false;
    }
    if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
        file.cancelWriting();
        return false;
    }
    // The rename over the hive happens only here; if commit fails the old file remains.
    return file.commit();
}

HiveLock::HiveLock(const std::string& path) {
    if (!os::EnsurePrivateFolder(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString())) return;
    // O_NOFOLLOW refuses a lock file that is a symbolic link, and new lock files are created with
    // mode 0600.
    fd_.fd = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_.fd < 0) return;
    const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
    // held_ is updated on every try and becomes true only once flock succeeds.
    while (!(held_ = flock(fd_.fd, LOCK_EX | LOCK_NB) == 0)) {
        // Any other error, or running past giveUp, leaves held_ false with the descriptor still
        // open.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) return;
        std::this_thread::sleep_for(kLockRetry);
    }
}

}  // namespace registry
