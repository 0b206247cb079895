#pragma once

#include <string>

namespace os {

// Claims the right to run on one settings folder: while a process holds the
// claim of a folder, no other process gets it, whatever folder each was
// started from. The claim is a lock file inside the folder itself (made,
// readable by the user only, when missing), so every path that leads to the
// folder finds the same claim. Returns false when a live process holds it
// already; a claim left behind by a process that died is taken over. A
// folder where no claim can be written (read-only, not a folder) holds no
// settings that a second process could change either: the claim is then not
// kept, a message goes to standard error, and the result is true. A claim
// lasts until the process ends.
bool ClaimSingleInstance(const std::string& settingsFolder);

// Where the claim for `settingsFolder` is kept (for tests).
std::string SingleInstanceLockPath(const std::string& settingsFolder);

}  // namespace os
