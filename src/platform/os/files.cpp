/*
 * Implements the game's file statements with std::filesystem and POSIX calls. Each failure becomes
 * a Failure carrying the game's number and a message with the path and, when known, the system's
 * reason. An existence check before each operation decides between the not-found numbers and the
 * access error. Copies and whole-file writes go through ReplaceBeside: a temporary file is made
 * next to the target with mkstemp and filled, and it is renamed over the target only when every
 * step succeeded.
 */
#include "platform/os/files.h"

#include "platform/failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace os {
namespace {

namespace fs = std::filesystem;

// What a file the program writes may be: read by everyone, written by the user.
constexpr mode_t kNewFileMode = 0644;

// The message joins the game's text for the number, the path and the system message if there is
// one. For example, 76 with no error code gives "Path not found: " followed by the path.
[[noreturn]] void Fail(int32_t number, const std::string& path, const std::error_code& error) {
    const char* name = number == failure_number::FileNotFound   ? "File not found"
                       : number == failure_number::PathNotFound ? "Path not found"
                                                                : "Path/File access error";
    throw Failure(number, std::string(name) + ": " + path + (error ? " (" + error.message() + ")" : ""));
}

bool ParentExists(const fs::path& path) {
    std::error_code ignored;
    // A bare file name has no parent path, so the current folder is checked instead.
    return fs::is_directory(path.has_parent_path() ? path.parent_path() : fs::path("."), ignored);
}

// Fills a new file beside `destination` through `fill` (given its open
// descriptor and its path), then renames it over `destination`: a reader,
// or a program that has the old file open, never sees a part of either.
// When anything fails the new file goes and the old one stays.
template <class Fill>
void ReplaceBeside(const std::string& destination, Fill fill) {
    std::error_code error;
    if (!ParentExists(destination)) Fail(failure_number::PathNotFound, destination, error);
    // Beside the destination, so that the rename stays on one file system; mkstemp replaces the
    // X's with a unique name and creates the file exclusively.
    std::string temporary = destination + ".copy-XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        Fail(failure_number::PathFileAccessError, destination, std::error_code(errno, std::generic_category()));
    // mkstemp creates the file with mode 0600; this widens it to the usual mode for written files.
    fchmod(descriptor, kNewFileMode);
    fill(descriptor, temporary, error);
    // A failed close counts only when filling succeeded, so the first error is the one reported.
    if (close(descriptor) != 0 && !error) error = std::error_code(errno, std::generic_category());
    if (!error) fs::rename(temporary, destination, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        // The failure names the destination, not the temporary.
        Fail(failure_number::PathFileAccessError, destination, error);
    }
}

}  // namespace

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool FolderExists(const std::string& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

bool EnsurePrivateFolder(const std::string& path) {
    std::error_code error;
    if (FolderExists(path)) return true;
    // create_directories returns false when it made nothing; a folder that exists by now still
    // counts as success.
    if (!fs::create_directories(path, error) && !FolderExists(path)) return false;
    // Only `path` itself is restricted to its owner; parent folders made along the way keep the
    // default mode.
    fs::permissions(path, fs::perms::owner_all, error);
    return !error;
}

void MkDir(const std::string& path) {
    std::error_code error;
    if (!ParentExists(path)) Fail(failure_number::PathNotFound, path, error);
    // create_directory returns false when something already exists at the path, so an existing
    // folder fails here too.
    if (!fs::create_directory(path, error)) Fail(failure_number::PathFileAccessError, path, error);
}

void ChDir(const std::string& path) {
    std::error_code error;
    if (!FolderExists(path)) Fail(failure_number::PathNotFound, path, error);
    fs::current_path(path, error);
    if (error) Fail(failure_number::PathFileAccessError, path, error);
}

void RmDir(const std::string& path) {
    std::error_code error;
    if (!FolderExists(path)) Fail(failure_number::PathNotFound, path, error);
    // A folder that is not empty makes remove fail, which raises the access error.
    if (!fs::remove(path, error)) Fail(failure_number::PathFileAccessError, path, error);
}

void FileCopy(const std::string& source, const std::string& destination) {
    std::error_code error;
    if (!FileExists(source)) Fail(failure_number::FileNotFound, source, error);
    // The descriptor is not used: copy_file writes by path over the empty file that mkstemp made.
    ReplaceBeside(destination, [&](int, const std::string& temporary, std::error_code& failed) {
        fs::copy_file(source, temporary, fs::copy_options::overwrite_existing, failed);
    });
}

void WriteWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    ReplaceBeside(path, [&](int descriptor, const std::string&, std::error_code& failed) {
        for (size_t written = 0; written < bytes.size();) {
            const ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
            // A write interrupted before any byte was written is retried.
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                // A write that returns 0 for a non-empty rest is reported as out of space.
                failed = std::error_code(count < 0 ? errno : ENOSPC, std::generic_category());
                return;
            }
            written += static_cast<size_t>(count);
        }
    });
}

void Name(const std::string& oldPath, const std::string& newPath) {
    std::error_code error;
    if (!FileExists(oldPath)) Fail(failure_number::FileNotFound, oldPath, error);
    // rename replaces an existing file at newPath; the failure names newPath.
    fs::rename(oldPath, newPath, error);
    if (error) Fail(failure_number::PathFileAccessError, newPath, error);
}

void Kill(const std::string& path) {
    std::error_code error;
    if (!FileExists(path)) Fail(failure_number::FileNotFound, path, error);
    if (!fs::remove(path, error)) Fail(failure_number::PathFileAccessError, path, error);
}

std::vector<std::string> FilesEndingWith(const std::string& folder, std::string_view suffix) {
    std::vector<std::string> names;
    std::error_code error;
    // An iterator error ends the walk quietly with what has been gathered; a folder that cannot be
    // opened gives an empty list.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // FileExists follows links, so links to files are listed and links to folders are not.
        if (name.ends_with(suffix) && FileExists(entry->path().string())) names.push_back(name);
    }
    const auto folded = [](std::string name) {
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const std::string foldedA = folded(a), foldedB = folded(b);
        // Names equal apart from case fall back to byte order, so "b.sav", "A.sav", "a.sav" sort
        // as "A.sav", "a.sav", "b.sav".
        return foldedA != foldedB ? foldedA < foldedB : a < b;
    });
    return names;
}

}  // namespace os
