// The settings store in the frame loop: the flushes asked for during a frame are written once,
// at its end; at once while the loop is stopped (the app in the background) and at exit; and a
// kill after a frame never loses what was saved in it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/native_only.h"
#include "engine_fixture.h"
#include "platform/services/random.h"

namespace enginetest {
namespace {

using namespace eng;

std::string readBytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class StoreFrames : public EngineFixture {
  protected:
    SettingsStore& store() { return engine_->store(); }
    std::string file() const { return dir_ + "settings.json"; }
    // The value on disk, as the next process would read it.
    int32_t onDisk(const std::string& key) const {
        return SettingsStore(file(), nullptr).getIntegerForKey(key, -1);
    }
    // Runs one frame in which fn runs (as the game's handlers, timers and actions do).
    void frameDoing(std::function<void()> fn) {
        engine_->postToMainThread(std::move(fn));
        frames(1);
    }
};

TEST_F(StoreFrames, TheFlushesOfAFrameAreWrittenOnceAtItsEnd) {
    startScene();
    store().setIntegerForKey("StarCount1", 3);
    ASSERT_TRUE(store().flushNow());
    const std::string before = readBytes(file());
    bool writtenDuringTheFrame = false;
    frameDoing([&] {
        for (int level = 1; level <= 25; ++level) {
            store().setIntegerForKey("StarCount" + std::to_string(level), 0);
            EXPECT_TRUE(store().flush());
            writtenDuringTheFrame = writtenDuringTheFrame || readBytes(file()) != before;
        }
    });
    EXPECT_FALSE(writtenDuringTheFrame);
    EXPECT_FALSE(store().hasPendingFlush());
    EXPECT_EQ(onDisk("StarCount1"), 0);
    EXPECT_EQ(onDisk("StarCount25"), 0);
    // One write: the file it replaced is the spare copy.
    EXPECT_EQ(readBytes(file() + ".prev"), before);
    // A frame that saves nothing writes nothing.
    const std::string after = readBytes(file());
    frames(3);
    EXPECT_EQ(readBytes(file() + ".prev"), before);
    EXPECT_EQ(readBytes(file()), after);
}

TEST_F(StoreFrames, WhatIsSavedBetweenFramesIsWrittenBeforeTheNextFrame) {
    startScene();
    store().setIntegerForKey("CoinCollect", 5);
    store().flush();
    bool onDiskWhenTheFrameRan = false;
    frameDoing([&] { onDiskWhenTheFrameRan = onDisk("CoinCollect") == 5; });
    EXPECT_TRUE(onDiskWhenTheFrameRan);
}

TEST_F(StoreFrames, WhileTheLoopIsStoppedFlushesAreWrittenAtOnce) {
    startScene();
    store().setIntegerForKey("CoinCollect", 1);
    store().flush();
    EXPECT_EQ(onDisk("CoinCollect"), -1);  // waits for the end of the frame
    // Going to the background writes what is waiting...
    director().stopAnimation();
    EXPECT_EQ(onDisk("CoinCollect"), 1);
    // ... and no frame comes to write later saves: they go out at once.
    store().setIntegerForKey("CoinCollect", 2);
    store().flush();
    EXPECT_EQ(onDisk("CoinCollect"), 2);
    director().startAnimation();
    store().setIntegerForKey("CoinCollect", 3);
    store().flush();
    EXPECT_EQ(onDisk("CoinCollect"), 2);
    frames(1);
    EXPECT_EQ(onDisk("CoinCollect"), 3);
}

TEST_F(StoreFrames, WhatIsSavedIsWrittenAtExit) {
    startScene();
    frameDoing([&] {
        store().setIntegerForKey("CoinCollect", 9);
        store().flush();
    });
    store().setIntegerForKey("CoinCollect", 10);
    store().flush();
    engine_.reset();
    EXPECT_EQ(onDisk("CoinCollect"), 10);
}

TEST_F(StoreFrames, ADiskThatRefusesAFrameWriteIsLoggedOncePerFrame) {
    // The store's file cannot be created where a folder holds its name's parent.
    EngineOptions o;
    o.writablePath = dir_ + "not-a-folder/";
    o.quietLog = true;
    std::ofstream(dir_ + "not-a-folder") << "a file";
    Engine inner(o);
    inner.director().runWithScene(Scene::create());
    inner.director().mainLoop();
    const size_t logs = inner.events().logs.size();
    inner.postToMainThread([&] {
        for (int i = 0; i < 10; ++i) {
            inner.store().setIntegerForKey("k", i);
            inner.store().flush();
        }
    });
    inner.director().mainLoop();
    inner.director().mainLoop();
    EXPECT_EQ(inner.events().logs.size(), logs + 1);
    EXPECT_FALSE(inner.store().hasPendingFlush());
    EXPECT_EQ(inner.store().getIntegerForKey("k"), 9);
}

// A child runs frame after frame, each saving a whole generation (every key the same number,
// one flush per key) and reporting the generation through a pipe once its frame is over. It is
// killed at a random moment; the file must then hold a complete generation no older than the
// last one reported.
TEST_F(StoreFrames, AKillAfterAFrameNeverLosesWhatItSaved) {
    GLIMMORA_NATIVE_ONLY("kills a child process");
    constexpr int kKeys = 28;
    engine_.reset();  // the children make their own engines on the folder
    Random rnd(77);
    constexpr int kRounds = 60;
    int lastGen = 0;
    for (int round = 0; round < kRounds; ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            EngineOptions o;
            o.writablePath = dir_;
            o.quietLog = true;
            Engine e(o);
            e.director().runWithScene(Scene::create());
            for (int32_t g = e.store().getIntegerForKey("gen") + 1;; ++g) {
                e.postToMainThread([&e, g] {
                    for (int k = 0; k < kKeys; ++k) {
                        e.store().setIntegerForKey("k" + std::to_string(k), g);
                        e.store().flush();
                    }
                    e.store().setIntegerForKey("gen", g);
                    e.store().flush();
                });
                e.director().mainLoop();
                if (::write(report[1], &g, sizeof g) != sizeof g) ::_exit(1);
            }
        }
        ::close(report[1]);
        int32_t reported = -1;
        ASSERT_EQ(::read(report[0], &reported, sizeof reported), ssize_t(sizeof reported));
        ::usleep(static_cast<useconds_t>(rnd.uniformInt(0, 12000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own";
        // Every report the child made before it died is in the pipe.
        for (int32_t g; ::read(report[0], &g, sizeof g) == ssize_t(sizeof g);) reported = g;
        ::close(report[0]);

        EventLog events;
        Platform platform(events, "en", dir_);
        platform.setQuietStderr(true);
        SettingsStore s(file(), &platform);
        ASSERT_TRUE(events.logs.empty()) << "round " << round << ": " << events.logs[0].text;
        const int g = s.getIntegerForKey("gen", -1);
        ASSERT_GE(g, reported) << "round " << round;
        ASSERT_GE(g, lastGen) << "round " << round;
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(s.getIntegerForKey("k" + std::to_string(k), -1), g)
                << "round " << round << " key " << k;
        lastGen = g;
    }
}

}  // namespace
}  // namespace enginetest
