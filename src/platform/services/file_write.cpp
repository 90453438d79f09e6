// write(2) until done, fsync(2), close(2); temporaries by mkostemp(3), renamed into place.
#include "platform/services/file_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

// Replaces whole files by way of a temporary beside the target. replaceFile drives the path:
// writeTemporary creates the new file and has writeSyncClose fill it, makeWayFor moves a folder
// off the name, rename swaps the file in, and syncFolder follows. Failures travel up as text in
// why, built from errno before any close or unlink can overwrite it. removeStrayTemporaries is
// separate and recognises leftovers by the name pattern that writeTemporary produces.
std::string errorText() {
    return std::strerror(errno);
}

// "a.png" gives ".", "/a.png" gives "/", and "/data/a.png" gives "/data".
std::string folderOf(const std::string& p) {
    const auto slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

// True when name from index at onward is exactly the mark plus the random letters or digits. The
// length is checked first, which keeps the compare and the loop in bounds: "a.png.tmp-Ab12Cd" with
// at 5 needs 5 + 5 + 6 = 16 characters.
bool isTemporarySuffix(const std::string& name, size_t at) {
    static const std::string kMark = ".tmp-";
    if (name.size() != at + kMark.size() + kTempSuffixLength) return false;
    if (name.compare(at, kMark.size(), kMark) != 0) return false;
    for (size_t i = at + kMark.size(); i < name.size(); ++i) {
        const char c = name[i];
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum) return false;
    }
    return true;
}

// Up to this many folders set aside under one name; beyond that the write gives up.
constexpr int kMaxSetAside = 1000;

}  // namespace

bool writeSyncClose(int fd, const std::string& name, const std::string& bytes, std::string& why) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so each round continues from done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = "cannot write " + name + ": " + errorText();
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        why = "cannot sync " + name + ": " + errorText();
        ::close(fd);
        return false;
    }
    // A failed close is not retried: on Linux the number is already released and another thread
    // may have reused it.
    if (::close(fd) != 0) {
        why = "cannot close " + name + ": " + errorText();
        return false;
    }
    return true;
}

bool writeTemporary(const std::string& base, const std::string& bytes, std::string& tmp,
                    std::string& why) {
    // mkostemp overwrites the X's in place, so tmp then holds the real name. Staying beside base
    // keeps the later rename within one folder.
    tmp = base + ".tmp-" + std::string(kTempSuffixLength, 'X');
    // O_EXCL and a name no one else has: nothing planted beside the file is ever opened.
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = "cannot create a temporary file beside " + base + ": " + errorText();
        return false;
    }
    // mkstemp makes the file private to its owner; the game's files have always been 0644.
    ::fchmod(fd, 0644);
    if (!writeSyncClose(fd, tmp, bytes, why)) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool makeWayFor(const std::string& path, std::vector<std::string>& notes, std::string& why) {
    struct stat st {};
    // lstat does not follow links, so a link to a folder counts as a link and stays for rename to
    // replace.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;
    for (int n = 1; n <= kMaxSetAside; ++n) {
        const std::string aside = path + ".set-aside-" + std::to_string(n);
        struct stat taken {};
        // A name that exists in any form, even a dangling link, is skipped; with 1 and 2 taken,
        // the folder becomes number 3.
        if (::lstat(aside.c_str(), &taken) == 0) continue;
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            notes.push_back("a folder stood at " + path + "; set aside as " + aside);
            return true;
        }
        break;
    }
    why = "a folder stands at " + path + " and cannot be set aside (" + errorText() + ")";
    return false;
}

bool replaceFile(const std::string& path, const std::string& bytes, std::vector<std::string>& notes,
                 std::string& why) {
    std::string tmp;
    // Written before anything at path is touched, so a full disk fails here with the old file
    // still in place.
    if (!writeTemporary(path, bytes, tmp, why)) return false;
    struct stat st {};
    // Looked up now because the rename below removes the link.
    const bool link = ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    if (!makeWayFor(path, notes, why)) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        why = "cannot rename " + tmp + " to " + path + ": " + errorText();
        ::unlink(tmp.c_str());
        return false;
    }
    if (link) notes.push_back("a link stood at " + path + "; replaced by the file, not followed");
    syncFolder(folderOf(path));
    return true;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void removeStrayTemporaries(const std::string& folder, const std::string& ending) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string mark = ending + ".tmp-";
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        // Index where ending should start, guarded against unsigned wrap on short names. For
        // ".png" and "a.png.tmp-Ab12Cd" it is 16 - 9 - 6 = 1; index 0 is refused below, as nothing
        // would precede the ending.
        const size_t at = name.size() >= mark.size() + kTempSuffixLength
                              ? name.size() - mark.size() - kTempSuffixLength
                              : std::string::npos;
        if (at == std::string::npos || at == 0 || name.compare(at, ending.size(), ending) != 0 ||
            !isTemporarySuffix(name, at + ending.size()))
            continue;
        const std::string p = folder + "/" + name;
        struct stat st {};
        if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(p.c_str());
    }
    ::closedir(dir);
}

}  // namespace eng
