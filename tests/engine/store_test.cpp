// The settings store: types and defaults, persistence, survival of a kill at any moment of a
// flush, set-aside of bad files, and flushes that the disk refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#if __has_include(<linux/fs.h>)
#include <linux/fs.h>
#endif
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/native_only.h"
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
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/settings.json";
        platform_.setQuietStderr(true);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    // An empty folder and log again, for the next case of a table.
    void startOver() {
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        events_.clear();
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
    GLIMMORA_NATIVE_ONLY("kills a child process");
    constexpr int kKeys = 60;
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
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(rnd.uniformInt(0, 12000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own";

        SettingsStore s(path_, &platform_);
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
        startOver();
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
        startOver();
        writeBytes(path_, bad.bytes);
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

// One bad entry makes the whole file damaged: loading the rest and saving it would replace
// the last good copy with a file that lacks the entry.
TEST_F(StoreTest, OneWrongTypedEntryDamagesTheWholeFile) {
    const std::string bytes = R"({"version":1,"values":{
        "good":{"type":"int","value":3},
        "f":{"type":"float","value":2},
        "b":{"type":"bool","value":false},
        "text":{"type":"int","value":"3"}}})";
    writeBytes(path_, bytes);
    SettingsStore s(path_, &platform_);
    EXPECT_TRUE(s.values().empty());
    EXPECT_FALSE(fs::exists(path_));
    EXPECT_EQ(readBytes(path_ + ".corrupt-1"), bytes);
    ASSERT_EQ(logCount(), 1u);
    EXPECT_NE(lastLog().find("entry \"text\""), std::string::npos) << lastLog();
}

// The reason quotes the key from the file; a key may hold line breaks (found by the store's
// fuzz target) or be very long, and the reason must still be one short log line.
TEST_F(StoreTest, KeysQuotedInTheReasonStayOnOneShortLine) {
    const std::string longKey(100000, 'k');
    const std::string files[] = {
        R"({"version":1,"values":{"a\nb":{"type":"int","value":1.5}}})",
        R"({"version":1,"values":{"a\r\nb":{"type":"int","value":1},"a\r\nb":{"type":"int","value":1}}})",
        R"({"version":1,"values":{},"x\ny":0})",
        R"({"version":1,"values":{")" + longKey + R"(":{"type":"int","value":"1"}}})",
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes.substr(0, 80));
        startOver();
        writeBytes(path_, bytes);
        SettingsStore s(path_, &platform_);
        EXPECT_EQ(readBytes(path_ + ".corrupt-1"), bytes);
        ASSERT_EQ(logCount(), 1u);
        EXPECT_EQ(lastLog().find_first_of("\r\n"), std::string::npos) << lastLog();
        EXPECT_LT(lastLog().size(), 400u) << lastLog();
    }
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
    explicit Unwritable(const std::string& dir) : dir_(dir) {
        ::chmod(dir.c_str(), 0555);
        if (refuses()) return;
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
#ifdef FS_IOC_GETFLAGS
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
#endif
    }
    ~Unwritable() {
#ifdef FS_IOC_GETFLAGS
        if (immutable_) {
            int flags = 0;
            if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
            }
        }
#endif
        if (fd_ >= 0) ::close(fd_);
        ::chmod(dir_.c_str(), 0755);
    }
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
    [[maybe_unused]] bool immutable_ = false;  // unused where the kernel has no such attribute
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

// ---- damaged files: the last good copy is never lost ----

std::string fixture(const std::string& name) {
    return readBytes(std::string(GLIMMORA_TEST_FIXTURES) + "store/" + name);
}

// Files from before the checksum, and files with one, load as they are.
TEST_F(StoreTest, FilesWithAndWithoutAChecksumLoad) {
    for (const char* name : {"old_format_124.json", "checksum_124.json"}) {
        SCOPED_TRACE(name);
        writeBytes(path_, fixture(name));
        events_.clear();
        SettingsStore s(path_, &platform_);
        EXPECT_EQ(s.getIntegerForKey("CoinCollect"), 124);
        EXPECT_TRUE(s.getBoolForKey("IsLocalAppLanguage"));
        EXPECT_EQ(s.getFloatForKey("Scale_Ratio"), 0.5f);
        EXPECT_EQ(s.values().size(), 3u);
        EXPECT_EQ(logCount(), 0u) << lastLog();
    }
}

TEST_F(StoreTest, EveryWriteCarriesAChecksumThatReadsBack) {
    SettingsStore s(path_, &platform_);
    s.setIntegerForKey("CoinCollect", 124);
    s.setFloatForKey("Scale_Ratio", 0.1f);
    s.setFloatForKey("tiny", 1e-40f);
    s.setFloatForKey("big", 3.4e38f);
    s.setIntegerForKey("caf\xc3\xa9 \"quoted\" \\ \t", -7);
    ASSERT_TRUE(s.flush());
    EXPECT_NE(readBytes(path_).find("\"crc32\""), std::string::npos);
    SettingsStore again(path_, &platform_);
    EXPECT_EQ(again.values(), s.values());
    EXPECT_EQ(logCount(), 0u) << lastLog();
}

struct Damage {
    const char* name;
    const char* base;  // fixture it is made from
    std::string from, to;
};

// Each turns the 124 coins of a fixture into a file that must not be taken in part.
const Damage kDamages[] = {
    // Entries that cannot be read as they stand (files without a checksum).
    {"unknown type", "old_format_124.json", R"("int")", R"("hnt")"},
    {"int as a string", "old_format_124.json", "124", R"("124")"},
    {"int with a fraction", "old_format_124.json", "124", "124.5"},
    {"int out of range", "old_format_124.json", "124", "99999999999"},
    {"missing type", "old_format_124.json", R"("type": "int", )", ""},
    {"missing value", "old_format_124.json", R"(, "value": 124)", ""},
    {"extra field", "old_format_124.json", "124}", R"(124, "note": 1})"},
    {"entry not an object", "old_format_124.json", R"({"type": "int", "value": 124})", "124"},
    {"bad duplicate", "old_format_124.json", "124},", R"(124}, "CoinCollect": {"type": "int"},)"},
    {"good duplicate", "old_format_124.json", "124},",
     R"(124}, "CoinCollect": {"type": "int", "value": 5},)"},
    {"bool as a number", "old_format_124.json", "true", "1"},
    {"float beyond the float range", "old_format_124.json", "0.5", "3.5e38"},
    {"float beyond the double range", "old_format_124.json", "0.5", "1e999"},
    {"unknown field", "old_format_124.json", R"("version": 1,)", R"("version": 1, "crc23": 0,)"},
    // Damage that stays valid JSON, caught by the checksum.
    {"flipped digit", "checksum_124.json", "124", "134"},
    {"flipped letter in a key", "checksum_124.json", "CoinCollect", "CoinCollecu"},
    {"values emptied", "checksum_124.json",
     "\"values\": {\n\"CoinCollect\": {\"type\": \"int\", \"value\": 124},\n"
     "\"IsLocalAppLanguage\": {\"type\": \"bool\", \"value\": true},\n"
     "\"Scale_Ratio\": {\"type\": \"float\", \"value\": 0.5}\n}",
     "\"values\": {}"},
    {"float grown out of range", "checksum_124.json", "0.5", "3.5e38"},
    {"flipped checksum digit", "checksum_124.json", "9d1f304d", "9d1f314d"},
    {"checksum not a string", "checksum_124.json", R"("9d1f304d")", "2636066893"},
    {"renamed checksum field", "checksum_124.json", R"("crc32")", R"("crc33")"},
};

std::string damaged(const Damage& d) {
    std::string bytes = fixture(d.base);
    const size_t at = bytes.find(d.from);
    EXPECT_NE(at, std::string::npos) << d.name << ": the fixture changed";
    if (at != std::string::npos) bytes.replace(at, d.from.size(), d.to);
    return bytes;
}

// Save 123 coins, then 124 (the spare copy holds 123), damage the file, launch: the damaged
// file is set aside whole, 123 is loaded, and the launch's own saves lose neither.
TEST_F(StoreTest, DamagedFileIsSetAsideAndTheLastGoodCopyOutlivesLaterSaves) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        startOver();
        const std::string bad = damaged(d);
        writeBytes(path_, bad);
        writeBytes(path_ + ".prev", fixture("old_format_123.json"));

        SettingsStore s(path_, &platform_);
        EXPECT_EQ(s.getIntegerForKey("CoinCollect"), 123);
        EXPECT_EQ(s.values().size(), 3u);
        ASSERT_EQ(logCount(), 1u);
        EXPECT_NE(lastLog().find("restored from"), std::string::npos) << lastLog();
        EXPECT_NE(lastLog().find(".corrupt-1"), std::string::npos) << lastLog();

        // The launch's own saves.
        s.setFloatForKey("Scale_Ratio", 1.f);
        ASSERT_TRUE(s.flush());
        s.setBoolForKey("Ad_Gravity_Bottom", true);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(readBytes(path_ + ".corrupt-1"), bad);
        EXPECT_EQ(SettingsStore(path_ + ".prev", nullptr).getIntegerForKey("CoinCollect"), 123);
        SettingsStore next(path_, &platform_);
        EXPECT_EQ(next.getIntegerForKey("CoinCollect"), 123);
        EXPECT_TRUE(next.getBoolForKey("Ad_Gravity_Bottom"));
        EXPECT_EQ(logCount(), 1u) << lastLog();
    }
}

TEST_F(StoreTest, DamagedSpareWithNoMainFileIsSetAsideNotOverwritten) {
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.name);
        startOver();
        const std::string bad = damaged(d);
        writeBytes(path_ + ".prev", bad);

        SettingsStore s(path_, &platform_);
        EXPECT_TRUE(s.values().empty());
        ASSERT_EQ(logCount(), 1u);
        EXPECT_NE(lastLog().find("spare copy"), std::string::npos) << lastLog();
        EXPECT_NE(lastLog().find("starting empty"), std::string::npos) << lastLog();
        for (int i = 0; i < 2; ++i) {
            s.setIntegerForKey("CoinCollect", i);
            ASSERT_TRUE(s.flush());
        }
        EXPECT_EQ(readBytes(path_ + ".prev.corrupt-1"), bad);
    }
}

TEST_F(StoreTest, DamagedMainAndSpareAreBothSetAside) {
    const std::string bad = damaged(kDamages[0]);
    writeBytes(path_, bad);
    writeBytes(path_ + ".prev", "{\"version\":1,");
    SettingsStore s(path_, &platform_);
    EXPECT_TRUE(s.values().empty());
    ASSERT_EQ(logCount(), 1u);
    EXPECT_NE(lastLog().find("starting empty"), std::string::npos) << lastLog();
    s.setIntegerForKey("CoinCollect", 1);
    ASSERT_TRUE(s.flush());
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(readBytes(path_ + ".corrupt-1"), bad);
    EXPECT_EQ(readBytes(path_ + ".prev.corrupt-1"), "{\"version\":1,");
}

// ---- special files in place of the store ----

// Runs body in a child process, so that a load that blocks or eats memory fails the test
// instead of hanging or sinking the whole run. Returns what body returned, or how the child
// ended.
std::string inChild(const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(out[0]);
        // Far beyond what a load takes even under a sanitizer on a loaded machine: only a load
        // that blocks for good reaches it.
        ::alarm(120);
        const std::string said = body();
        (void)!::write(out[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        said.append(buf, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return "child killed by signal " + std::to_string(WTERMSIG(status));
    return said;
}

TEST_F(StoreTest, OnlyARegularFileOfSaneSizeIsRead) {
    GLIMMORA_NATIVE_ONLY("loads in a child process");
    struct Special {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const std::string fifo = dir_ + "/a-fifo";
    const Special cases[] = {
        {"link to /dev/zero", [](const std::string& p) { ::symlink("/dev/zero", p.c_str()); }},
        {"FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }},
        {"link to a FIFO",
         [&](const std::string& p) {
             ::mkfifo(fifo.c_str(), 0644);
             ::symlink(fifo.c_str(), p.c_str());
         }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
        {"huge file",
         [](const std::string& p) {
             writeBytes(p, "{");
             fs::resize_file(p, 64 << 20);
         }},
    };
    for (const char* spare : {"", "with a good spare"}) {
        for (const Special& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + spare);
            startOver();
            c.make(path_);
            if (*spare) writeBytes(path_ + ".prev", fixture("old_format_123.json"));
            const std::string said = inChild([&] {
                SettingsStore s(path_, &platform_);
                const std::string loaded = std::to_string(logCount()) + " " +
                                           std::to_string(s.getIntegerForKey("CoinCollect", -1));
                const std::string line = lastLog();
                s.setIntegerForKey("CoinCollect", 7);
                const bool saved = s.flush();
                return loaded + (saved ? " saved" : " refused") + " | " + line;
            });
            EXPECT_EQ(said.substr(0, said.find(" | ")), *spare ? "1 123 saved" : "1 -1 saved")
                << said;
            EXPECT_NE(said.find(".corrupt-1"), std::string::npos) << said;
            // Set aside, not removed; and a regular file stands in its place.
            EXPECT_TRUE(fs::exists(fs::symlink_status(path_ + ".corrupt-1")));
            // (Only then may this process read it: a FIFO would block it.)
            ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(path_)));
            EXPECT_EQ(SettingsStore(path_, nullptr).getIntegerForKey("CoinCollect"), 7);
        }
    }
}

// ---- temporary files ----

TEST_F(StoreTest, SavesWhatEverStandsAtTheOldTemporaryNames) {
    fs::create_directory(path_ + ".tmp");
    fs::create_directory(path_ + ".prev.tmp");
    writeBytes(path_ + ".tmp/inside", "kept");
    SettingsStore s(path_, &platform_);
    for (int coins = 1; coins <= 3; ++coins) {
        s.setIntegerForKey("CoinCollect", coins);
        ASSERT_TRUE(s.flush()) << lastLog();
    }
    EXPECT_EQ(SettingsStore(path_, nullptr).getIntegerForKey("CoinCollect"), 3);
    EXPECT_EQ(SettingsStore(path_ + ".prev", nullptr).getIntegerForKey("CoinCollect"), 2);
    EXPECT_EQ(readBytes(path_ + ".tmp/inside"), "kept");
    EXPECT_EQ(logCount(), 0u) << lastLog();
}

std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(StoreTest, LeftoverTemporariesAreRemovedAndFailedSavesLeaveNone) {
    // What a kill between creating a temporary file and renaming it leaves behind.
    writeBytes(path_ + ".tmp-a1B2c3", "half");
    writeBytes(path_ + ".prev.tmp-Zz9Yy8", "half");
    fs::create_directory(path_ + ".tmp-folder");  // not ours: kept
    writeBytes(path_ + ".tmp-longer-name", "not ours either");
    {
        SettingsStore s(path_, &platform_);
        s.setIntegerForKey("a", 1);
        ASSERT_TRUE(s.flush());
        s.setIntegerForKey("a", 2);
        ASSERT_TRUE(s.flush());
    }
    const std::vector<std::string> expected = {"settings.json", "settings.json.prev",
                                               "settings.json.tmp-folder",
                                               "settings.json.tmp-longer-name"};
    { SettingsStore s(path_, &platform_); }
    EXPECT_EQ(filesIn(dir_), expected);
}

// A disk that fills up in the middle of a write: the save fails, says so, and leaves the old
// file and no temporary one behind.
TEST_F(StoreTest, AWriteCutShortLeavesTheOldFileAndNoTemporary) {
    GLIMMORA_NATIVE_ONLY("writes in a child process");
    {
        SettingsStore s(path_, &platform_);
        s.setIntegerForKey("CoinCollect", 123);
        ASSERT_TRUE(s.flush());
    }
    const std::string before = readBytes(path_);
    const std::string said = inChild([&] {
        SettingsStore s(path_, &platform_);
        for (int k = 0; k < 200; ++k) s.setIntegerForKey("key" + std::to_string(k), k);
        // Files may grow to a few hundred bytes only: the write fails part way (EFBIG).
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &small);
        const bool saved = s.flush();
        return std::string(saved ? "saved" : "refused") + " | " + lastLog();
    });
    EXPECT_EQ(said.substr(0, said.find(" | ")), "refused") << said;
    EXPECT_NE(said.find("could not save"), std::string::npos) << said;
    EXPECT_EQ(readBytes(path_), before);
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"settings.json"});
}

}  // namespace

namespace {

// A key past the bounds (a megabyte long, or one new key too many) is refused with one log
// line and never kept, so the saves after it, the game's own among them, go on.
TEST_F(StoreTest, KeysPastTheBoundsAreRefusedAndSavesGoOn) {
    SettingsStore s(path_, &platform_);
    s.setIntegerForKey(std::string(1 << 20, 'k'), 1);
    EXPECT_EQ(logCount(), 1u);
    EXPECT_NE(lastLog().find("a key of 1048576 bytes (at most 256)"), std::string::npos)
        << lastLog();
    EXPECT_LT(lastLog().size(), 200u);
    s.setIntegerForKey("CoinCollect", 40);
    ASSERT_TRUE(s.flush()) << lastLog();

    // Keys of the most costly bytes (each written as six), up to the count: the file still
    // reads back.
    for (size_t i = s.values().size(); i < SettingsStore::kMaxKeys; ++i) {
        std::string key(SettingsStore::kMaxKeyBytes, '\x01');
        key.replace(0, 8, std::to_string(10000000 + i));
        s.setBoolForKey(key, true);
    }
    EXPECT_EQ(s.values().size(), SettingsStore::kMaxKeys);
    const size_t before = logCount();
    s.setBoolForKey("one too many", true);
    EXPECT_EQ(logCount(), before + 1);
    EXPECT_NE(lastLog().find("already 512 keys (at most 512)"), std::string::npos) << lastLog();
    EXPECT_FALSE(s.hasKey("one too many"));
    s.setIntegerForKey("CoinCollect", 70);  // a key it has is still set
    ASSERT_TRUE(s.flush()) << lastLog();
    SettingsStore again(path_, nullptr);
    EXPECT_EQ(again.getIntegerForKey("CoinCollect"), 70);
    EXPECT_EQ(again.values().size(), SettingsStore::kMaxKeys);
}

// Set-aside copies piling up never block a save: the newest hundred are kept, the line says
// how many of the oldest went.
TEST_F(StoreTest, SetAsideCopiesKeepTheNewestHundred) {
    for (int n = 1; n <= 150; ++n) writeBytes(path_ + ".corrupt-" + std::to_string(n), "old");
    writeBytes(path_ + ".corrupt-99999", "the newest before");
    writeBytes(path_ + ".corrupt-x", "not a copy of ours");
    writeBytes(path_, "{damaged");
    SettingsStore s(path_, &platform_);
    EXPECT_NE(lastLog().find("set aside as " + path_ +
                             ".corrupt-100000 (the 52 oldest set-aside "
                             "copies were removed to keep the last 100)"),
              std::string::npos)
        << lastLog();
    EXPECT_EQ(readBytes(path_ + ".corrupt-100000"), "{damaged");
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-52"));
    EXPECT_TRUE(fs::exists(path_ + ".corrupt-53"));
    EXPECT_EQ(readBytes(path_ + ".corrupt-99999"), "the newest before");
    EXPECT_EQ(readBytes(path_ + ".corrupt-x"), "not a copy of ours");
    s.setIntegerForKey("CoinCollect", 5);
    EXPECT_TRUE(s.flush()) << lastLog();
}

}  // namespace
