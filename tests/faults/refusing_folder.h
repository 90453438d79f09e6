// Makes the calling process's writable folder refuse writes, as a read-only or a full file
// system would. Where the process may mount (in a mount namespace of its own, so nothing is
// left behind when it ends): a read-only bind mount, or a tiny tmpfs filled to the last block
// with the folder's files copied in. Elsewhere: mode 0555 for a process that is not root, and
// RLIMIT_FSIZE for a full one (with SIGXFSZ ignored, so a refused write fails as ENOSPC does).
#pragma once

#include <string>

namespace faults {

enum class Refusal { ReadOnly, Full };

// How the folder refuses now ("a read-only bind mount", ...), or empty when nothing here can
// make it refuse. Call in a child process: the changes last as long as the process.
std::string makeRefusing(const std::string& folder, Refusal refusal);

}  // namespace faults
