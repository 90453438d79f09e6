// The one write path: whatever was planted at a file's name (a link to a file elsewhere, a
// dangling link, a folder, a FIFO) is replaced or set aside, never written through, and the
// new file is whole; a failed write leaves the old file and no temporary.
#include "platform/services/file_write.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/native_only.h"
#include "engine/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using enginetest::TempAssets;

// Opened in binary mode so the bytes compare unchanged. A file that cannot be opened gives an
// empty string instead of an exception, so a missing file shows up as a failed comparison. The
// stream follows links, so it cannot tell a link from a plain file; the test asks symlink_status
// for that.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because directory_iterator promises no order. It lists whatever is in the folder, so
// comparing with an exact list also catches a leftover temporary.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FileWrite, WhatStandsAtTheNameIsReplacedOrSetAsideNeverFollowed) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path, const std::string& outside)> plant;
        std::vector<std::string> names;  // in the folder afterwards
        const char* note;                // part of the one note, "" for none
    };
    const Case cases[] = {
        {"nothing", [](auto&, auto&) {}, {"shot.png"}, ""},
        {"an old file", [](auto& p, auto&) { std::ofstream(p) << "old"; }, {"shot.png"}, ""},
        {"a link to a file elsewhere",
         [](auto& p, auto& outside) { fs::create_symlink(outside, p); },
         {"shot.png"},
         "a link stood at"},
        {"a dangling link",
         [](auto& p, auto&) { fs::create_symlink("/nowhere/x", p); },
         {"shot.png"},
         "a link stood at"},
        {"a link to a folder elsewhere",
         [](auto& p, auto& outside) { fs::create_symlink(fs::path(outside).parent_path(), p); },
         {"shot.png"},
         "a link stood at"},
        {"a FIFO", [](auto& p, auto&) { ::mkfifo(p.c_str(), 0644); }, {"shot.png"}, ""},
        {"a folder with a file in it",
         [](auto& p, auto&) {
             // The folder is not empty, so a plain remove or a rename over it would fail; its file
             // lets the test see that the content was moved along and not deleted.
             fs::create_directory(p);
             std::ofstream(p + "/kept") << "kept";
         },
         {"shot.png", "shot.png.set-aside-1"},
         "a folder stood at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new pair of folders for each case, so one case's leftovers cannot show up in the next
        // case's list of names.
        TempAssets folder, elsewhere;
        const std::string path = folder.root() + "shot.png";
        const std::string outside = elsewhere.root() + "victim";
        std::ofstream(outside) << "untouched";
        c.plant(path, outside);

        std::vector<std::string> notes;
        std::string why;
        ASSERT_TRUE(eng::replaceFile(path, "new bytes", notes, why)) << why;

        // symlink_status looks at the entry itself; status would follow a link and call it a
        // regular file too.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(readBytes(path), "new bytes");
        // Changed bytes here would mean a write through the link. An extra name beside the victim
        // would mean that something was created through the link to the folder, or next to the
        // link's target.
        EXPECT_EQ(readBytes(outside), "untouched");
        EXPECT_EQ(namesIn(elsewhere.root()), std::vector<std::string>{"victim"});
        EXPECT_EQ(namesIn(folder.root()), c.names);
        if (*c.note) {
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
        } else {
            // The message after << is evaluated only when the check fails, so notes[0] is not read
            // from an empty list.
            EXPECT_TRUE(notes.empty()) << notes[0];
        }
        if (c.names.size() > 1) {
            EXPECT_EQ(readBytes(path + ".set-aside-1/kept"), "kept");
        }
    }
}

// A disk that fills up part way (files may grow to 16 bytes only, in a child process).
TEST(FileWrite, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    GLIMMORA_NATIVE_ONLY("runs the write in a child process");
    TempAssets folder;
    const std::string path = folder.root() + "shot.png";
    std::ofstream(path) << "old";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit and the ignored signal apply to the whole process, hence the child. It reports by
    // exit code, since a gtest failure recorded here would not reach the parent, and leaves by
    // _exit so that neither destructors nor exit handlers run a second time.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // process. Of the 4096 bytes at most 16 fit in a file, so the failure comes after a part
        // may have been written.
        const rlimit small{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::vector<std::string> notes;
        std::string why;
        const bool written = eng::replaceFile(path, std::string(4096, 'n'), notes, why);
        ::_exit(!written && why.find("cannot write") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit, so WIFEXITED is asked first; a child
    // killed by a signal fails here as well.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(namesIn(folder.root()), std::vector<std::string>{"shot.png"});
}

TEST(FileWrite, StrayTemporariesOfTheGivenKindAreRemoved) {
    TempAssets folder;
    // Removal needs the kind, then ".tmp-", then exactly six letters or digits. "short" has five
    // characters and "toolong1" eight, "a_b-cd" has six but with other signs, and the settings
    // file is of another kind.
    for (const char* name : {"a.png.tmp-Ab12Cd", "b.png.tmp-000000", "settings.json.tmp-Ab12Cd",
                             "c.png.tmp-short", "c.png.tmp-toolong1", "d.png", "e.png.tmp-a_b-cd"})
        std::ofstream(folder.root() + name) << "x";
    // "Folder" is six letters and so matches by name; it stays because it is a directory.
    fs::create_directory(folder.root() + "f.png.tmp-Folder");
    eng::removeStrayTemporaries(folder.root(), ".png");
    const std::vector<std::string> kept = {
        "c.png.tmp-short",  "c.png.tmp-toolong1", "d.png",
        "e.png.tmp-a_b-cd", "f.png.tmp-Folder",   "settings.json.tmp-Ab12Cd"};
    EXPECT_EQ(namesIn(folder.root()), kept);
}

}  // namespace
