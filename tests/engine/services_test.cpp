// The small services: random source, notifications, platform log and message box, event log
// stamps, and the recording audio and Java back-ends.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "common/native_only.h"
#include "platform/audio/record/recording_audio.h"
#include "platform/java/record/recording_java.h"
#include "platform/services/event_log.h"
#include "platform/services/notification_center.h"
#include "platform/services/platform.h"
#include "platform/services/random.h"

namespace {

using eng::EventLog;
using eng::Random;

// Saved replays depend on the exact stream: these are the first outputs of xoshiro256**
// seeded through splitmix64, worked out with an independent implementation.
TEST(Random, StreamIsTheReferenceAlgorithm) {
    struct Case {
        uint64_t seed;
        std::array<uint64_t, 4> first;
    };
    const Case cases[] = {
        {0,
         {0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL, 0x1a5f849d4933e6e0ULL,
          0x6aa594f1262d2d2cULL}},
        {42,
         {0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL, 0xae17533239e499a1ULL,
          0xecb8ad4703b360a1ULL}},
    };
    for (const auto& c : cases) {
        // A new generator for each seed, so the four outputs are counted from the seeding itself.
        // One extra draw while seeding would shift the whole stream and fail on the first value.
        Random r(c.seed);
        for (uint64_t want : c.first) EXPECT_EQ(r.next(), want) << "seed " << c.seed;
    }
}

// Two generators seeded alike run in lockstep for 1000 draws, and a neighbouring seed must part
// from them at least once. Reseeding has to reset the whole state, since the replay must then give
// all 1000 values again from the first.
TEST(Random, SameSeedSameSequenceAndReseedRestarts) {
    Random a(1234), b(1234), other(1235);
    std::vector<int> first;
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.uniformInt(0, 1000000);
        EXPECT_EQ(x, b.uniformInt(0, 1000000));
        // The right side of |= is evaluated on each turn, even once differs is true, so other
        // makes as many draws as a and b.
        differs |= x != other.uniformInt(0, 1000000);
        first.push_back(x);
    }
    EXPECT_TRUE(differs);
    a.reseed(1234);
    for (int x : first) ASSERT_EQ(a.uniformInt(0, 1000000), x);
}

TEST(Random, UniformIntStaysInBounds) {
    struct Case {
        int lo, hi;
    };
    // The hard cases are the ends of int: INT_MIN..INT_MAX holds 2^32 values, a count that fits
    // neither int nor a 32-bit unsigned, and ranges touching INT_MAX or INT_MIN overflow if an end
    // is stepped past in int.
    const Case cases[] = {{0, 0},
                          {5, 5},
                          {-3, 3},
                          {0, 1},
                          {1, 4},
                          {INT_MIN, INT_MAX},
                          {INT_MAX - 1, INT_MAX},
                          {INT_MIN, INT_MIN + 1},
                          {-1000000, -999990}};
    Random r(7);
    for (const auto& c : cases) {
        // The extremes start the wrong way round, so the first draw sets both.
        int seenLo = INT_MAX, seenHi = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.uniformInt(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // Small ranges are covered end to end; the full range reaches both signs.
        if (static_cast<int64_t>(c.hi) - c.lo < 20) {
            // Ranges here hold at most 11 values (-1000000..-999990), so 2000 draws miss an end
            // with a negligible chance of about 2 * (10/11)^2000. The width is taken in 64 bits
            // because INT_MAX - INT_MIN overflows int.
            EXPECT_EQ(seenLo, c.lo) << c.lo << ".." << c.hi;
            EXPECT_EQ(seenHi, c.hi) << c.lo << ".." << c.hi;
        } else {
            // The full int range alone comes here. Its exact ends can't be expected in 2000 draws,
            // but a draw stuck on one sign would show.
            EXPECT_LT(seenLo, 0);
            EXPECT_GT(seenHi, 0);
        }
    }
    // An inverted range gives its low end.
    EXPECT_EQ(r.uniformInt(9, 3), 9);
}

TEST(Random, UniformIntIsRoughlyUniform) {
    for (int buckets : {3, 10, 20}) {
        Random r(99);
        std::vector<int> counts(static_cast<size_t>(buckets));
        // Scaling the draws by the bucket count keeps the expected count at 20000 per bucket for
        // each size, so the chi-square terms stay comparable.
        const int draws = 20000 * buckets;
        // uniformInt includes its upper end, hence buckets - 1: a draw equal to buckets would
        // index past the vector.
        for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(r.uniformInt(0, buckets - 1))];
        const double expected = static_cast<double>(draws) / buckets;
        double chi2 = 0;
        // A bucket holding 20400 instead of 20000 adds 400 * 400 / 20000 = 8. The limits come to
        // 29, 50 and 80 for 3, 10 and 20 buckets, and the fixed seed gives the same sum on each
        // run.
        for (int c : counts) chi2 += (c - expected) * (c - expected) / expected;
        // Far above the 99.9 % point for these degrees of freedom (at most ~44 for 19).
        EXPECT_LT(chi2, 3.0 * buckets + 20) << buckets << " buckets";
    }
}

TEST(Random, UniformRealInHalfOpenUnitInterval) {
    Random r(3);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        const double v = r.uniformReal();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        sum += v;
    }
    // The mean of 100000 uniform draws has a standard deviation of about 0.29 / 316 = 0.0009, so
    // 0.01 leaves some ten deviations of room and still catches a skewed source.
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(EventLog, StampsEventsWithTheClock) {
    EventLog log;
    double t = 1.5;
    // The log keeps the address and reads it at each add: the later change of t to 2.25 shows in
    // the next stamp without another setClock. The variable therefore has to live as long as
    // events are added.
    log.setClock(&t);
    // The 99 is there to be overwritten: the stamp comes from the clock, whatever time the caller
    // filled in.
    log.add(eng::LogEvent{99, "a"});
    t = 2.25;
    eng::SoundEvent stop;
    stop.op = "stop-music";
    log.add(stop);
    ASSERT_EQ(log.logs.size(), 1u);
    ASSERT_EQ(log.sounds.size(), 1u);
    EXPECT_DOUBLE_EQ(log.logs[0].t, 1.5);
    EXPECT_DOUBLE_EQ(log.sounds[0].t, 2.25);
    log.clear();
    EXPECT_TRUE(log.logs.empty());
    EXPECT_TRUE(log.sounds.empty());
}

// A game that runs for days: each kind keeps its last kKept events, the newest in order.
TEST(EventLog, EachKindKeepsItsLastEventsOnly) {
    EventLog log;
    double clock = 0;
    log.setClock(&clock);
    // 2500 events past the limit, so 0 to 2499 must fall out and the oldest one left is number
    // 2500, in the logs and the sounds alike.
    const size_t more = EventLog::kKept + 2500;
    for (size_t i = 0; i < more; ++i) {
        // The clock follows the index, so the times rise strictly and the last loop can check the
        // order of all kept lines, not just the two ends.
        clock = static_cast<double>(i);
        log.add(eng::LogEvent{0, "line " + std::to_string(i)});
        log.add(eng::SoundEvent{0, "effect", "a.mp3", false, static_cast<unsigned>(i), 1, "a.mp3"});
    }
    // Limits are counted per kind: a box added to a log already full of lines and sounds takes no
    // place from either.
    log.add(eng::BoxEvent{0, "text", "title"});
    ASSERT_EQ(log.logs.size(), EventLog::kKept);
    ASSERT_EQ(log.sounds.size(), EventLog::kKept);
    EXPECT_EQ(log.logs.front().text, "line 2500");
    EXPECT_EQ(log.logs.back().text, "line " + std::to_string(more - 1));
    EXPECT_EQ(log.sounds.front().id, 2500u);
    EXPECT_EQ(log.boxes.size(), 1u);
    for (size_t i = 1; i < log.logs.size(); ++i) ASSERT_LT(log.logs[i - 1].t, log.logs[i].t);
}

TEST(NotificationCenter, DeliversByNameWithObjectAndRecords) {
    EventLog log;
    eng::NotificationCenter nc(&log);
    int a = 0, b = 0, c = 0;
    void* seen = nullptr;
    // Owners are told apart by address alone, so these ints never need a value.
    int ownerA, ownerB;
    nc.addObserver(&ownerA, "go", [&](void* o) {
        ++a;
        seen = o;
    });
    nc.addObserver(&ownerB, "go", [&](void*) { ++b; });
    nc.addObserver(&ownerB, "other", [&](void*) { ++c; });
    int payload = 0;
    nc.postNotification("go", &payload);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(seen, &payload);
    // One record per post, not per delivery: two observers heard this one.
    ASSERT_EQ(log.notifications.size(), 1u);
    EXPECT_EQ(log.notifications[0].name, "go");

    // This removal is by owner and name, so ownerB still hears the next "go" and b becomes 2.
    // removeAllObservers below drops ownerB under both names, which is why c stays 0 when "other"
    // is posted at last.
    nc.removeObserver(&ownerA, "go");
    nc.postNotification("go");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    nc.removeAllObservers(&ownerB);
    nc.postNotification("go");
    nc.postNotification("other");
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 0);
}

// Changes made during a post: a removed observer that has not had its turn is skipped in that same
// pass, while an added one waits for the next post. The first pass therefore gives o1, o3 and the
// second o3, o4.
TEST(NotificationCenter, ChangesWhilePosting) {
    eng::NotificationCenter nc;
    int o1, o2, o3, o4;
    std::vector<std::string> calls;
    // o1 removes itself and o2 (registered after it); o3 adds o4.
    nc.addObserver(&o1, "n", [&](void*) {
        calls.push_back("o1");
        nc.removeObserver(&o1, "n");
        // This line still reads nc and o2 through the lambda's own captures after the lambda was
        // removed, so the centre has to keep a callback alive until it returns.
        nc.removeObserver(&o2, "n");
    });
    nc.addObserver(&o2, "n", [&](void*) { calls.push_back("o2"); });
    nc.addObserver(&o3, "n", [&](void*) {
        calls.push_back("o3");
        // The second post adds o4 again under the same owner and name; that must neither silence
        // it nor make it run twice in that pass.
        nc.addObserver(&o4, "n", [&](void*) { calls.push_back("o4"); });
    });
    nc.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"o1", "o3"}));
    calls.clear();
    nc.postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"o3", "o4"}));
}

// Owner and name together form the key: the later callback takes the place of the earlier one, so
// one post makes one call.
TEST(NotificationCenter, AddingTwiceReplacesTheCallback) {
    eng::NotificationCenter nc;
    int owner, first = 0, second = 0;
    nc.addObserver(&owner, "n", [&](void*) { ++first; });
    nc.addObserver(&owner, "n", [&](void*) { ++second; });
    nc.postNotification("n");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(Platform, LogFormatsRecordsAndKeepsLongLines) {
    EventLog log;
    eng::Platform p(log, "fr", "/tmp/somewhere");
    p.setQuietStderr(true);
    p.log("level %d of %s: %.2f", 3, "hall", 0.5);
    // Long enough to overrun a modest fixed formatting buffer; the "|end" after it shows whether
    // the tail was cut.
    const std::string longText(3000, 'x');
    p.log("%s|end", longText.c_str());
    p.logLine("plain line\n");
    ASSERT_EQ(log.logs.size(), 3u);
    EXPECT_EQ(log.logs[0].text, "level 3 of hall: 0.50");
    EXPECT_EQ(log.logs[1].text, longText + "|end");
    EXPECT_EQ(log.logs[2].text, "plain line");
    EXPECT_EQ(p.getCurrentLanguageCode(), "fr");
    // The path was given without a final slash and comes back with one, so callers can append a
    // file name directly.
    EXPECT_EQ(p.getWritablePath(), "/tmp/somewhere/");
}

TEST(Platform, ALogLineIsOneLineOfTextWhateverItQuotes) {
    EventLog log;
    eng::Platform p(log, "en", "/tmp/");
    p.setQuietStderr(true);
    // The lone byte 0x94 is not valid UTF-8 and the newline would break the line, so both become
    // visible \x escapes. The pair c3 a9 is a valid character and passes unchanged.
    p.log("image \"%s\" is missing", "Gir\x94\nl\xc3\xa9.png");
    // A single newline at the very end is dropped, while the \r\n in the middle is escaped as
    // \x0d\x0a.
    p.logLine("two\r\nlines\n");
    ASSERT_EQ(log.logs.size(), 2u);
    EXPECT_EQ(log.logs[0].text, "image \"Gir\\x94\\x0al\xc3\xa9.png\" is missing");
    EXPECT_EQ(log.logs[1].text, "two\\x0d\\x0alines");
}

TEST(Platform, LogWritesToStderrUnlessQuiet) {
    GLIMMORA_NATIVE_ONLY("reads its own standard error, which node's console takes");
    EventLog log;
    eng::Platform p(log, "en", "/tmp/");
    testing::internal::CaptureStderr();
    p.log("loud %d", 1);
    p.setQuietStderr(true);
    p.log("hushed %d", 2);
    const std::string err = testing::internal::GetCapturedStderr();
    // Exact match: the newline is added by the log, and the hushed line is absent here though
    // still recorded as the second event.
    EXPECT_EQ(err, "loud 1\n");
    EXPECT_EQ(log.logs.size(), 2u);
}

TEST(Platform, MessageBoxRecordsAndCallsPresenter) {
    EventLog log;
    eng::Platform p(log, "en", "/tmp/");
    // With no presenter set the box is still recorded, and it is not shown later when one arrives:
    // shown ends with a single entry.
    p.messageBox("before presenter", "t0");
    std::vector<std::string> shown;
    p.setMessageBoxPresenter([&](const std::string& text, const std::string& title) {
        // Joined title first, the reverse of the parameter order, so swapped arguments would show.
        shown.push_back(title + ":" + text);
    });
    p.messageBox("Video ready", "Info");
    ASSERT_EQ(log.boxes.size(), 2u);
    EXPECT_EQ(log.boxes[1].text, "Video ready");
    EXPECT_EQ(log.boxes[1].title, "Info");
    EXPECT_EQ(shown, (std::vector<std::string>{"Info:Video ready"}));
}

TEST(RecordingAudio, EffectIdsAndVolumesAreRecorded) {
    EventLog log;
    eng::RecordingAudio audio(log);
    EXPECT_EQ(audio.playEffect("Tap Button.mp3"), 1u);
    audio.setEffectsVolume(0.25f);
    EXPECT_EQ(audio.playEffect("loop.mp3", true), 2u);
    audio.stopEffect(2);
    audio.setEffectsVolume(7.f);  // clamped
    EXPECT_EQ(audio.playEffect("c.mp3"), 3u);
    audio.setEffectsVolume(-1.f);
    audio.stopAllEffects();
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.f);

    struct Want {
        const char* op;
        const char* file;
        bool loop;
        unsigned id;
        float volume;
    };
    // Rows are in call order. An effect carries the volume in force when it starts, so 7 clamps to
    // 1 for "c.mp3" and -1 clamps to 0. Ids run on from 1 and are not reused after a stop; fields
    // an operation doesn't use stay at "", false or 0.
    const Want want[] = {
        {"effect", "Tap Button.mp3", false, 1, 1.f}, {"effects-volume", "", false, 0, 0.25f},
        {"effect", "loop.mp3", true, 2, 0.25f},      {"stop-effect", "", false, 2, 0.f},
        {"effects-volume", "", false, 0, 1.f},       {"effect", "c.mp3", false, 3, 1.f},
        {"effects-volume", "", false, 0, 0.f},       {"stop-all-effects", "", false, 0, 0.f},
    };
    // ASSERT, because the loop below indexes log.sounds by the table's length.
    ASSERT_EQ(log.sounds.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const auto& e = log.sounds[i];
        EXPECT_EQ(e.op, want[i].op) << i;
        EXPECT_EQ(e.file, want[i].file) << i;
        EXPECT_EQ(e.loop, want[i].loop) << i;
        EXPECT_EQ(e.id, want[i].id) << i;
        EXPECT_FLOAT_EQ(e.volume, want[i].volume) << i;
    }
}

TEST(RecordingAudio, MusicStateAndEvents) {
    EventLog log;
    eng::RecordingAudio audio(log);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic("bg.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // The explicit false matters: the first play passed no flag and is expected to loop.
    audio.playBackgroundMusic("once.mp3", false);

    const std::vector<std::string> ops = {"music-volume", "music",      "pause-music",
                                          "resume-music", "stop-music", "music"};
    ASSERT_EQ(log.sounds.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(log.sounds[i].op, ops[i]) << i;
    EXPECT_FLOAT_EQ(log.sounds[0].volume, 0.5f);
    EXPECT_EQ(log.sounds[1].file, "bg.mp3");
    EXPECT_TRUE(log.sounds[1].loop);
    EXPECT_EQ(log.sounds[5].file, "once.mp3");
    EXPECT_FALSE(log.sounds[5].loop);
}

TEST(RecordingJava, RecordsThenRunsTheHandler) {
    EventLog log;
    eng::RecordingJava java(log);
    std::vector<std::string> handled;
    // The handler is found by method name, so showBanner, which has none, is recorded and nothing
    // more.
    java.setHandler("share", [&](const std::optional<std::string>& arg) {
        handled.push_back(arg.value_or("<none>"));
        // Two records: showBanner's and the one for the call now being handled.
        EXPECT_EQ(log.java.size(), 2u);  // recorded before the handler runs
    });
    java.callStaticVoid("org/app/Ads", "showBanner", "()V", std::nullopt);
    java.callStaticVoid("org/app/Share", "share", "(Ljava/lang/String;)V", "/w/Image_Save.png");
    ASSERT_EQ(log.java.size(), 2u);
    EXPECT_EQ(log.java[0].cls, "org/app/Ads");
    EXPECT_EQ(log.java[0].method, "showBanner");
    EXPECT_EQ(log.java[0].signature, "()V");
    EXPECT_FALSE(log.java[0].arg.has_value());
    EXPECT_EQ(log.java[1].arg, std::optional<std::string>("/w/Image_Save.png"));
    EXPECT_EQ(handled, (std::vector<std::string>{"/w/Image_Save.png"}));
}

}  // namespace
