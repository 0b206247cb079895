#include "platform/os/single_instance.h"

#include "platform/os/files.h"

#include <QDir>
#include <QLockFile>

#include <cstdio>
#include <memory>

namespace os {
namespace {
constexpr char kLockName[] = "running.lock";
}

std::string SingleInstanceLockPath(const std::string& settingsFolder) {
    return QDir(QString::fromStdString(settingsFolder)).filePath(kLockName).toStdString();
}

bool ClaimSingleInstance(const std::string& settingsFolder) {
    // Held for the life of the process. QLockFile recognises a lock whose
    // owner is no longer running and takes it over.
    static std::unique_ptr<QLockFile> claim;
    if (claim) return true;
    const std::string path = SingleInstanceLockPath(settingsFolder);
    auto lock = std::make_unique<QLockFile>(QString::fromStdString(path));
    lock->setStaleLockTime(0);
    if (EnsurePrivateFolder(settingsFolder) && lock->tryLock(0)) {
        claim = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) return false;
    std::fprintf(stderr, "single instance: no claim can be written as %s; running without one\n", path.c_str());
    return true;
}

}  // namespace os
