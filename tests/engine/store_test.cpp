// The settings store: types and defaults, persistence, survival of a kill at any moment of a
// flush, set-aside of bad files, and flushes that the disk refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/services/event_log.h"
#include "platform/services/platform.h"
#include "platform/services/random.h"
#include "platform/store/settings_store.h"

namespace fs = std::filesystem;

namespace {

using eng::SettingsStore;

// These tests drive SettingsStore against a real temporary folder and judge it by the files it
// leaves and the event log lines it writes. A store loads its file when constructed; setters
// change only memory until flush() writes the values to path_, with the former file kept as .prev.
// A file that can't be used is moved to .corrupt-N during loading. Many tests therefore write or
// flush a file, construct another store on the same path and compare.
std::string readBytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeBytes(const std::string& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class StoreTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "glimmora-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own buffer; the
        // finished name is read from tmpl afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/settings.json";
        platform_.setQuietStderr(true);
    }
    void TearDown() override {
        std::error_code ec;
        // Permissions are restored first, as a folder left read-only could not be emptied. The
        // error_code overloads keep a failed cleanup from throwing.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    size_t logCount() const { return events_.logs.size(); }
    std::string lastLog() const { return events_.logs.empty() ? "" : events_.logs.back().text; }

    std::string dir_, path_;
    // Declared before platform_, which is constructed from it.
    eng::EventLog events_;
    eng::Platform platform_{events_, "en", "/tmp/"};
};

TEST_F(StoreTest, MissingKeysGiveDefaults) {
    SettingsStore s(path_, &platform_);
    EXPECT_EQ(s.getIntegerForKey("CoinCollect"), 0);
    EXPECT_FALSE(s.getBoolForKey("IsLocalAppLanguage"));
    EXPECT_EQ(s.getFloatForKey("Scale_Ratio"), 0.f);
    EXPECT_EQ(s.getIntegerForKey("x", 7), 7);
    EXPECT_TRUE(s.getBoolForKey("x", true));
    EXPECT_EQ(s.getFloatForKey("x", 2.5f), 2.5f);
    // Reading with a default doesn't create the key.
    EXPECT_FALSE(s.hasKey("x"));
    EXPECT_EQ(logCount(), 0u);  // a fresh install is not worth a log line
}

TEST_F(StoreTest, StoredTypeConvertsForOtherGetters) {
    SettingsStore s(path_, &platform_);
    s.setIntegerForKey("i0", 0);
    s.setIntegerForKey("i5", -5);
    s.setBoolForKey("bt", true);
    s.setBoolForKey("bf", false);
    s.setFloatForKey("f", -2.75f);
    s.setFloatForKey("fbig", 1e20f);
    s.setFloatForKey("fsmall", 0.25f);
    struct Case {
        const char* key;
        int32_t asInt;
        bool asBool;
        float asFloat;
    };
    // -2.75 is cut towards zero to -2, and 1e20 is clamped to INT32_MAX. 0.25 becomes the integer
    // 0 but still counts as true, so the bool is judged from the stored float and not from its
    // integer form.
    const Case cases[] = {
        {"i0", 0, false, 0.f},      {"i5", -5, true, -5.f},  {"bt", 1, true, 1.f},
        {"bf", 0, false, 0.f},      {"f", -2, true, -2.75f}, {"fbig", INT32_MAX, true, 1e20f},
        {"fsmall", 0, true, 0.25f},
    };
    for (const auto& c : cases) {
        // The default 42 appears in no expected value, so a getter that ignored the stored one
        // would be noticed.
        EXPECT_EQ(s.getIntegerForKey(c.key, 42), c.asInt) << c.key;
        EXPECT_EQ(s.getBoolForKey(c.key), c.asBool) << c.key;
        EXPECT_EQ(s.getFloatForKey(c.key, 42.f), c.asFloat) << c.key;
    }
    // The last set decides the type.
    s.setBoolForKey("i5", true);
    EXPECT_EQ(s.getIntegerForKey("i5"), 1);
}

TEST_F(StoreTest, FlushedValuesSurviveAReload) {
    {
        SettingsStore s(path_, &platform_);
        s.setIntegerForKey("StarCount3", 2);
        s.setIntegerForKey("min", INT32_MIN);
        s.setIntegerForKey("max", INT32_MAX);
        s.setBoolForKey("IsLocalAppLanguage", true);
        s.setBoolForKey("off", false);
        s.setFloatForKey("Scale_Ratio", 0.1f);
        s.setFloatForKey("neg", -123.456f);
        s.setIntegerForKey("key with spaces %d \"quoted\"", 9);
        ASSERT_TRUE(s.flush());
    }
    SettingsStore s(path_, &platform_);
    EXPECT_EQ(s.getIntegerForKey("StarCount3"), 2);
    EXPECT_EQ(s.getIntegerForKey("min"), INT32_MIN);
    EXPECT_EQ(s.getIntegerForKey("max"), INT32_MAX);
    EXPECT_TRUE(s.getBoolForKey("IsLocalAppLanguage"));
    EXPECT_TRUE(s.hasKey("off"));
    // A default of true tells a stored false apart from a key that is not there.
    EXPECT_FALSE(s.getBoolForKey("off", true));
    EXPECT_EQ(s.getFloatForKey("Scale_Ratio"), 0.1f);  // bit for bit
    EXPECT_EQ(s.getFloatForKey("neg"), -123.456f);
    EXPECT_EQ(s.getIntegerForKey("key with spaces %d \"quoted\""), 9);
    EXPECT_EQ(s.values().size(), 8u);
    EXPECT_FALSE(fs::exists(path_ + ".tmp"));
    EXPECT_EQ(logCount(), 0u);
}

TEST_F(StoreTest, FlushKeepsThePreviousFile) {
    SettingsStore s(path_, &platform_);
    s.setIntegerForKey("a", 1);
    ASSERT_TRUE(s.flush());
    const std::string first = readBytes(path_);
    s.setIntegerForKey("a", 2);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readBytes(path_ + ".prev"), first);
    EXPECT_NE(readBytes(path_), first);
}

TEST_F(StoreTest, ReloadDropsUnflushedValues) {
    SettingsStore s(path_, &platform_);
    s.setIntegerForKey("kept", 1);
    ASSERT_TRUE(s.flush());
    s.setIntegerForKey("lost", 2);
    s.reload();
    EXPECT_EQ(s.getIntegerForKey("kept"), 1);
    EXPECT_FALSE(s.hasKey("lost"));
}

// Each flush writes a whole generation: every key holds the same number. A child flushes
// generation after generation and is killed at a random moment; the file must then load
// cleanly and hold one complete generation, never older than the last one seen.
TEST_F(StoreTest, SurvivesAKillAtAnyMomentOfAFlush) {
    constexpr int kKeys = 60;
    // Besides the numbered keys, half and odd are derived from g, so a file mixing two generations
    // shows up in int, float and bool values alike.
    auto writeGeneration = [](SettingsStore& s, int g) {
        for (int k = 0; k < kKeys; ++k) s.setIntegerForKey("k" + std::to_string(k), g);
        s.setFloatForKey("half", static_cast<float>(g) * 0.5f);
        s.setBoolForKey("odd", (g & 1) != 0);
        s.setIntegerForKey("gen", g);
    };
    {
        SettingsStore s(path_, &platform_);
        writeGeneration(s, 0);
        ASSERT_TRUE(s.flush());
    }
    eng::Random rnd(2024);
    constexpr int kRounds = 150;
    int lastGen = 0, advanced = 0;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SettingsStore s(path_, nullptr);
            ::close(ready[0]);
            // The child goes on from the generation it finds on disk and never leaves this loop,
            // so it can't return into the test framework; only the signal ends it.
            for (int g = s.getIntegerForKey("gen") + 1;; ++g) {
                writeGeneration(s, g);
                s.flush();
                // Once one flush is through, the kill may come at any moment of the next ones;
                // waiting for it keeps the test meaningful on a slow, loaded machine.
                if (ready[1] >= 0) {
                    (void)!::write(ready[1], "r", 1);
                    ::close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        ::close(ready[1]);
        // The read below blocks until the child's first flush is through. The parent has closed
        // its own write end, so if the child dies early, read() returns 0 and the assertion fails
        // instead of waiting forever.
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(rnd.uniformInt(0, 12000)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child's end comes before opening the file, so no write is still going on
        // when the store loads it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own";

        SettingsStore s(path_, &platform_);
        // The log is not cleared between rounds, so it must stay empty throughout; falling back to
        // .prev would add a line as well.
        ASSERT_EQ(logCount(), 0u) << "round " << round << ": " << lastLog();
        ASSERT_FALSE(fs::exists(path_ + ".corrupt-1"));
        const int g = s.getIntegerForKey("gen", -1);
        ASSERT_GE(g, lastGen) << "round " << round;
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(s.getIntegerForKey("k" + std::to_string(k), -1), g)
                << "round " << round << " key " << k;
        ASSERT_EQ(s.getFloatForKey("half", -1.f), static_cast<float>(g) * 0.5f);
        ASSERT_EQ(s.getBoolForKey("odd"), (g & 1) != 0);
        ASSERT_EQ(s.values().size(), static_cast<size_t>(kKeys + 3));
        if (g > lastGen) ++advanced;
        lastGen = g;
    }
    // The kills must have landed while flushes were going on, or nothing was tested.
    EXPECT_GT(advanced, kRounds / 5);
}

// This also serves as the good .prev file. It has to be defined above kBadFiles, whose truncated
// entry is cut from it while both are initialised in order.
const std::string kGood = R"({"version":1,"values":{"CoinCollect":{"type":"int","value":40},)"
                          R"("IsLocalAppLanguage":{"type":"bool","value":true}}})";

struct BadFile {
    const char* name;
    std::string bytes;
};

// The entries go from bytes that aren't JSON to valid JSON of the wrong shape or version; each
// makes the whole file count as bad. The first gives its length, 12, because it starts with a zero
// byte.
const BadFile kBadFiles[] = {
    {"garbage", std::string("\x00\xff\x13garbage\x7f\x80", 12)},
    {"truncated", kGood.substr(0, kGood.size() / 2)},
    {"empty", ""},
    {"whitespace", "  \n"},
    {"array root", "[1,2,3]"},
    {"values not an object", R"({"version":1,"values":[1]})"},
    {"no values", R"({"version":1})"},
    {"no version", R"({"values":{}})"},
    {"other version", R"({"version":7,"values":{}})"},
    {"plain number", "42"},
};

TEST_F(StoreTest, BadFileIsSetAsideAndStoreStartsEmpty) {
    for (const auto& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        // A fresh folder and an emptied log let each case expect .corrupt-1 and exactly one line;
        // leftovers would shift the number.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        events_.clear();
        writeBytes(path_, bad.bytes);

        SettingsStore s(path_, &platform_);
        EXPECT_TRUE(s.values().empty());
        EXPECT_FALSE(fs::exists(path_));
        ASSERT_TRUE(fs::exists(path_ + ".corrupt-1"));
        EXPECT_EQ(readBytes(path_ + ".corrupt-1"), bad.bytes);
        ASSERT_EQ(logCount(), 1u);
        EXPECT_NE(lastLog().find(".corrupt-1"), std::string::npos) << lastLog();
        EXPECT_NE(lastLog().find("starting empty"), std::string::npos) << lastLog();

        // The store is usable: the next flush writes a good file.
        s.setIntegerForKey("CoinCollect", 5);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(SettingsStore(path_, &platform_).getIntegerForKey("CoinCollect"), 5);
    }
}

TEST_F(StoreTest, BadFileFallsBackToThePreviousGoodOne) {
    for (const auto& bad : kBadFiles) {
        SCOPED_TRACE(bad.name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        events_.clear();
        writeBytes(path_, bad.bytes);
        // With a good .prev next to it, the same bad file leads to the older values being
        // restored; the bad one is still set aside.
        writeBytes(path_ + ".prev", kGood);

        SettingsStore s(path_, &platform_);
        EXPECT_EQ(s.getIntegerForKey("CoinCollect"), 40);
        EXPECT_TRUE(s.getBoolForKey("IsLocalAppLanguage"));
        EXPECT_EQ(readBytes(path_ + ".corrupt-1"), bad.bytes);
        ASSERT_EQ(logCount(), 1u);
        EXPECT_NE(lastLog().find("restored from"), std::string::npos) << lastLog();
    }
}

TEST_F(StoreTest, SetAsideNeverOverwritesAnEarlierOne) {
    writeBytes(path_, "first bad");
    { SettingsStore s(path_, &platform_); }
    writeBytes(path_, "second bad");
    { SettingsStore s(path_, &platform_); }
    EXPECT_EQ(readBytes(path_ + ".corrupt-1"), "first bad");
    EXPECT_EQ(readBytes(path_ + ".corrupt-2"), "second bad");
    EXPECT_EQ(logCount(), 2u);
}

TEST_F(StoreTest, WrongTypedEntriesAreSkippedNotFatal) {
    // Three of the ten entries load. 99999999999 is above the int32 maximum of 2147483647, and 1
    // is not taken for a bool nor true for a float, but a whole number such as 2 is good enough
    // for a float.
    writeBytes(path_, R"({"version":1,"values":{
        "good":{"type":"int","value":3},
        "text":{"type":"int","value":"3"},
        "huge":{"type":"int","value":99999999999},
        "flag":{"type":"bool","value":1},
        "ratio":{"type":"float","value":true},
        "unknown":{"type":"string","value":"x"},
        "bare":5,
        "notype":{"value":1},
        "f":{"type":"float","value":2},
        "b":{"type":"bool","value":false}}})");
    SettingsStore s(path_, &platform_);
    EXPECT_EQ(s.getIntegerForKey("good"), 3);
    EXPECT_EQ(s.getFloatForKey("f"), 2.f);
    EXPECT_TRUE(s.hasKey("b"));
    for (const char* skipped : {"text", "huge", "flag", "ratio", "unknown", "bare", "notype"})
        EXPECT_FALSE(s.hasKey(skipped)) << skipped;
    // A bad entry costs only itself: the file stays in place and the seven skipped entries share
    // one log line.
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    ASSERT_EQ(logCount(), 1u);
    EXPECT_NE(lastLog().find("skipped 7"), std::string::npos) << lastLog();
}

TEST_F(StoreTest, MissingFileWithPreviousCopyIsRestored) {
    writeBytes(path_ + ".prev", kGood);
    SettingsStore s(path_, &platform_);
    // With no main file, .prev is loaded and reported. When neither exists, as in
    // MissingKeysGiveDefaults, nothing is logged.
    EXPECT_EQ(s.getIntegerForKey("CoinCollect"), 40);
    EXPECT_EQ(logCount(), 1u);
}

// Makes a folder refuse new files, even for root where permission bits do not bind: the
// immutable attribute. Undone on destruction.
class Unwritable {
  public:
    // Removing write permission is tried first; the immutable flag follows only if a file can
    // still be created, as for root. If neither works the constructor says nothing, so callers
    // have to ask refuses().
    explicit Unwritable(const std::string& dir) : dir_(dir) {
        ::chmod(dir.c_str(), 0555);
        if (refuses()) return;
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // The flag goes before the permissions, because an immutable folder doesn't accept a mode
    // change. It is cleared only if this object set it.
    ~Unwritable() {
        if (immutable_) {
            int flags = 0;
            if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            }
        }
        if (fd_ >= 0) ::close(fd_);
        ::chmod(dir_.c_str(), 0755);
    }
    // Tries to create a file instead of looking at permission bits, which say nothing about root.
    // Any failure to open counts as a refusal, and a file that was created is removed again.
    bool refuses() const {
        const std::string probe = dir_ + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

  private:
    std::string dir_;
    int fd_ = -1;
    bool immutable_ = false;
};

TEST_F(StoreTest, FlushToAReadOnlyFolderFailsAndKeepsValues) {
    SettingsStore s(path_, &platform_);
    s.setIntegerForKey("CoinCollect", 10);
    ASSERT_TRUE(s.flush());
    const std::string before = readBytes(path_);
    {
        // The lock lasts for this block only; its destructor makes the folder writable before the
        // last flush.
        Unwritable lock(dir_);
        if (!lock.refuses()) GTEST_SKIP() << "cannot make a folder read-only here";
        s.setIntegerForKey("CoinCollect", 20);
        events_.clear();
        EXPECT_FALSE(s.flush());
        EXPECT_EQ(logCount(), 1u);
        EXPECT_NE(lastLog().find("could not save"), std::string::npos) << lastLog();
        EXPECT_EQ(s.getIntegerForKey("CoinCollect"), 20);
    }
    EXPECT_EQ(readBytes(path_), before);
    // Once the disk takes writes again, the kept value goes out.
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(SettingsStore(path_, &platform_).getIntegerForKey("CoinCollect"), 20);
}

TEST_F(StoreTest, FlushIntoAMissingFolderFailsAndKeepsValues) {
    const std::string nowhere = dir_ + "/not-a-folder";
    // A regular file in the folder's place means nothing can be created below it, whatever the
    // user's rights.
    writeBytes(nowhere, "a file where a folder should be");
    SettingsStore s(nowhere + "/settings.json", &platform_);
    s.setBoolForKey("Ad_Gravity_Bottom", true);
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(logCount(), 1u);
    EXPECT_TRUE(s.getBoolForKey("Ad_Gravity_Bottom"));
}

}  // namespace
