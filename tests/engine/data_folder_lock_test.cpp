// One writer per data folder: the lock is the folder's for as long as its holder lives, in this
// process or another, and goes with it however it ends; what was planted at the lock's name
// does not stop it; a second one is told that the folder is taken.
#include "platform/services/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "common/native_only.h"
#include "engine/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using eng::DataFolderLock;
using State = eng::DataFolderLock::State;
using enginetest::TempAssets;

// Takes locks on temporary folders and checks the state that each attempt reports. A
// DataFolderLock tries for the folder when it is constructed and gives it up when destroyed, so
// scopes decide who holds it, and an unnamed lock inside a check lets go at the end of that
// statement. Two tests fork a child to put a second process on the other side, which answers by
// exit status or through a pipe. The rest look at what taking the lock does to files already in
// the folder.
TEST(DataFolderLock, OneHolderAtATimeInThisProcessOrAnother) {
    GLIMMORA_NATIVE_ONLY(
        "emscripten's flock does nothing (in the browser a Web Lock keeps tabs apart instead)");
    TempAssets folder;
    {
        DataFolderLock first(folder.root());
        ASSERT_EQ(first.state(), State::Held) << first.why();
        DataFolderLock second(folder.root());
        EXPECT_EQ(second.state(), State::Busy);
        EXPECT_NE(second.why().find("another copy of the game"), std::string::npos);
        EXPECT_NE(second.why().find(folder.root()), std::string::npos) << second.why();

        // Another process is told the same while this one holds it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves by _exit, so the destructor of the lock it inherited as a copy does not
        // run, nor does the rest of the test. Its exit status carries the answer.
        if (child == 0) ::_exit(DataFolderLock(folder.root()).state() == State::Busy ? 0 : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The status code means something only after a normal exit, hence the first half of the
        // check.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Let go with its holder.
    EXPECT_EQ(DataFolderLock(folder.root()).state(), State::Held);
}

TEST(DataFolderLock, AKilledHolderLetsGo) {
    GLIMMORA_NATIVE_ONLY(
        "emscripten's flock does nothing (in the browser a Web Lock keeps tabs apart instead)");
    TempAssets folder;
    // The child reports through this pipe; ready[0] is the reading end and ready[1] the writing
    // end.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock(folder.root());
        const char held = lock.state() == State::Held ? 'y' : 'n';
        // Written after the lock attempt, so the parent cannot look at the folder too early. The
        // child then waits, still holding the lock, to be killed.
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has reported. With the parent's writing end closed above, a child
    // that died silently gives 0 here instead of a hang.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(DataFolderLock(folder.root()).state(), State::Busy);
    ::kill(child, SIGKILL);
    int status = 0;
    // The kill takes effect in its own time; once the child has been waited for, its descriptors
    // are closed and the lock is free.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(DataFolderLock(folder.root()).state(), State::Held);
}

TEST(DataFolderLock, WhatWasPlantedAtItsNameDoesNotStopIt) {
    GLIMMORA_NATIVE_ONLY(
        "emscripten's flock does nothing (in the browser a Web Lock keeps tabs apart instead)");
    struct Case {
        const char* what;
        // A plain function pointer is enough as the lambdas capture nothing; they get the lock's
        // path and that of a file outside the folder.
        void (*plant)(const std::string& path, const std::string& outside);
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         [](const std::string& p, const std::string& o) { fs::create_symlink(o, p); }},
        {"a dangling link",
         [](const std::string& p, const std::string&) { fs::create_symlink("/nowhere", p); }},
        {"a folder",
         [](const std::string& p, const std::string&) {
             fs::create_directory(p);
             // A file inside makes the folder non-empty, which a plain remove would refuse.
             std::ofstream(p + "/kept") << "kept";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempAssets folder, elsewhere;
        const std::string path = folder.root() + DataFolderLock::kFileName;
        const std::string outside = elsewhere.root() + "victim";
        std::ofstream(outside) << "untouched";
        c.plant(path, outside);
        DataFolderLock lock(folder.root());
        EXPECT_EQ(lock.state(), State::Held) << lock.why();
        // symlink_status does not follow links, so a planted link still in place would be reported
        // as a link and fail this.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        std::ifstream in(outside);
        // Had the lock file been opened through the link, this file could have been emptied or
        // written to.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
        EXPECT_EQ(DataFolderLock(folder.root()).state(), State::Busy);
    }
}

TEST(DataFolderLock, OnlyItsHolderClearsWhatAKilledWriterLeft) {
    GLIMMORA_NATIVE_ONLY(
        "emscripten's flock does nothing (in the browser a Web Lock keeps tabs apart instead)");
    TempAssets folder;
    const std::string stray = folder.root() + "Image_SaveBg.png.tmp-Ab12Cd";
    std::ofstream(stray) << "half a picture";
    {
        DataFolderLock first(folder.root());
        ASSERT_EQ(first.state(), State::Held);
        // Taking the lock is what cleared the leftover; nothing else in the test touches it.
        EXPECT_FALSE(fs::exists(stray));
        // A temporary the holder is writing now is not the second copy's to remove.
        std::ofstream(stray) << "being written";
        // This attempt fails, and a failed attempt must leave the folder's files alone, as the
        // holder may be about to rename its temporary into place.
        DataFolderLock second(folder.root());
        EXPECT_EQ(second.state(), State::Busy);
        EXPECT_TRUE(fs::exists(stray));
    }
}

}  // namespace
