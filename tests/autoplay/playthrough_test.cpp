// A fresh install played by the autoplay from level 1 to level 20, and checked against the
// game's own books: every level won with the stars its best possible progress gives, every
// customer served, the coin total 30 per treatment given and collected, level 21 unlocked, and
// the level map showing it all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "driver/driver_test_support.h"
#include "main/autoplay/autoplay.h"
#include "platform/engine.h"

namespace glimmora::testing {
namespace {

using nlohmann::json;

// Customers per level, as the levels are designed.
constexpr int kCustomers[21] = {0, 1, 2, 2,  3,  4,  4,  3,  4,  5, 6,
                                7, 9, 9, 10, 11, 12, 13, 15, 16, 18};

// Every customer served: each one's reward moves the bar by 100 / n, rounded down.
int bestProgress(int customers) {
    return 100 / customers * customers;
}
int starsFor(int progress) {
    return progress > 90 ? 3 : progress > 80 ? 2 : progress > 70 ? 1 : 0;
}

// What the game itself kept of one play, read at its result popup.
struct Books {
    int level = 0;
    int customerCount = 0;
    int levelCoins = 0;
    int collected = 0;  // coins that went into the store during the play
    int enableLevel = 0;
    int starsSaved = 0;
};

class Playthrough : public ::testing::TestWithParam<uint64_t> {
  protected:
    autoplay::AutoplayResult play(int first, int last, uint64_t seed) {
        DriverOptions options = optionsIn(folder_);
        options.seed = seed;
        driver_ = std::make_unique<Driver>(options);
        autoplay::AutoplayOptions o;
        o.first = first;
        o.last = last;
        o.tries = 1;  // a lost level fails the run
        o.watch = [this](autoplay::Moment m, const autoplay::LevelReport& r) { watch(m, r); };
        eng::Engine& engine = driver_->engine();
        return autoplay::autoplay(
            engine, [&engine] { return engine.director().mainLoop(), true; }, o);
    }

    int storeInt(const std::string& key) {
        const json v = driver_->state()["store"][key];
        return v.is_number() ? v.get<int>() : 0;
    }

    void watch(autoplay::Moment m, const autoplay::LevelReport& r) {
        if (m == autoplay::Moment::LevelStarted) coinsAtStart_ = storeInt("CoinCollect");
        if (m != autoplay::Moment::LevelEnded) return;
        const json hall = driver_->state()["layers"]["Hall"];
        Books b;
        b.level = r.level;
        b.customerCount = hall["customerCount"].get<int>();
        b.levelCoins = hall["levelCoins"].get<int>();
        b.collected = storeInt("CoinCollect") - coinsAtStart_;
        b.enableLevel = storeInt("EnableLevel");
        b.starsSaved = storeInt("StarCount" + std::to_string(r.level));
        books_.push_back(b);
    }

    TempFolder folder_;
    std::unique_ptr<Driver> driver_;
    std::vector<Books> books_;
    int coinsAtStart_ = 0;
};

TEST_P(Playthrough, AFreshInstallWinsEveryLevelWithTheBestStarsAndUnlocksLevelTwentyOne) {
    const autoplay::AutoplayResult result = play(1, 20, GetParam());
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.plays.size(), 20u);
    ASSERT_EQ(books_.size(), 20u);
    int coins = 0;
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const autoplay::LevelReport& r = result.plays[size_t(level - 1)];
        const Books& b = books_[size_t(level - 1)];
        const int best = bestProgress(kCustomers[level]);
        EXPECT_EQ(r.level, level);
        EXPECT_TRUE(r.won);
        EXPECT_EQ(b.customerCount, kCustomers[level]);
        EXPECT_EQ(r.customers, kCustomers[level]);
        EXPECT_EQ(r.served, kCustomers[level]);
        EXPECT_EQ(r.progress, best);
        EXPECT_EQ(r.stars, starsFor(best));
        EXPECT_EQ(b.starsSaved, starsFor(best));
        // Every customer needs at least one treatment; the level's tools allow at most four.
        EXPECT_GE(r.treatments, kCustomers[level]);
        EXPECT_LE(r.treatments, 4 * kCustomers[level]);
        EXPECT_EQ(b.levelCoins, 30 * r.treatments);
        EXPECT_EQ(b.collected, b.levelCoins);
        EXPECT_EQ(r.coins, b.levelCoins);
        coins += b.collected;
        EXPECT_EQ(r.coinsTotal, coins);
        EXPECT_EQ(b.enableLevel, level + 1);
    }
    EXPECT_EQ(starsFor(bestProgress(kCustomers[20])), 2);  // level 20's best is 90 %
    EXPECT_EQ(storeInt("EnableLevel"), 21);
    EXPECT_EQ(storeInt("CoinCollect"), coins);
    EXPECT_EQ(driver_->state()["running"], "LevelScreen");
    EXPECT_EQ(result.mapUnlocked, 20);
    EXPECT_EQ(result.mapCoins, coins);
    ASSERT_EQ(result.mapStars.size(), 20u);
    for (int level = 1; level <= 20; ++level)
        EXPECT_EQ(result.mapStars[size_t(level - 1)], starsFor(bestProgress(kCustomers[level])))
            << "level " << level;
}

// A few fixed seeds: other customers, looks, treatments and chairs on every level.
INSTANTIATE_TEST_SUITE_P(Seeds, Playthrough, ::testing::Values(1u, 2u, 3u),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace glimmora::testing
