// The one way the game writes a file: never through what stands at the file's name. The bytes
// go to a new temporary file beside it (mkstemp: a name no one else has, opened exclusively),
// are written whole, synced and renamed over the name, and the folder is synced; a reader
// therefore sees the old file or the new one, whole. Every write, the sync and the close are
// checked (a full disk may only answer at the sync or the close).
#pragma once

#include <string>
#include <vector>

namespace eng {

// Writes bytes to the open descriptor fd, syncs and closes it (closed also on failure). name
// is the file's name for the reason; false with why set ("cannot write NAME: ...") on failure.
bool writeSyncClose(int fd, const std::string& name, const std::string& bytes, std::string& why);

// Temporary files are <name>.tmp- and this many letters or digits.
constexpr size_t kTempSuffixLength = 6;

// Writes bytes to a new file <base>.tmp-XXXXXX (mode 0644) and syncs it; tmp is its name. On
// failure nothing is left behind and why says what failed.
bool writeTemporary(const std::string& base, const std::string& bytes, std::string& tmp,
                    std::string& why);

// Moves whatever stands at path out of the way of a rename: a folder (which rename cannot
// replace) becomes <path>.set-aside-N, never deleted, since it may hold someone's files. A
// link, or any other file, is left for the rename to replace (the link itself, not what it
// points to). Each step taken adds one line to notes. False (why set) when a folder stays.
bool makeWayFor(const std::string& path, std::vector<std::string>& notes, std::string& why);

// The whole write: writeTemporary, makeWayFor, rename, folder sync. notes as for makeWayFor
// (a replaced link is noted too); false with why set when the file could not be written, and
// then the old file (if any) is as it was and no temporary file is left.
bool replaceFile(const std::string& path, const std::string& bytes, std::vector<std::string>& notes,
                 std::string& why);

// fsync of a folder, so that a rename in it survives a power cut. Errors are ignored: the
// rename has been made either way.
void syncFolder(const std::string& folder);

// Removes the regular files <name><ending>.tmp-XXXXXX (".png": the pictures' temporaries) that
// a kill between creating and renaming a temporary left in folder. Only safe while no other
// process writes there (the data folder's lock).
void removeStrayTemporaries(const std::string& folder, const std::string& ending);

}  // namespace eng
