// A slow player, the autoplay thinking three or four seconds before each action: with the
// parent's relaxed patience it wins every level from 1 to 20 at the first try; without it the
// hall keeps its own rules and the same play loses levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/comfort_options.h"
#include "driver/driver_test_support.h"
#include "main/autoplay/autoplay.h"
#include "platform/engine.h"

namespace glimmora::testing {
namespace {

struct SlowCase {
    double think;
    uint64_t seed;
};

class SlowPlayer : public ::testing::TestWithParam<SlowCase> {
  protected:
    autoplay::AutoplayResult play(bool relaxed) {
        DriverOptions options = optionsIn(folder_);
        options.seed = GetParam().seed;
        ComfortSet comfort{};
        comfort[static_cast<size_t>(Comfort::RelaxedPatience)] = relaxed;
        options.comfort = comfort;
        driver_ = std::make_unique<Driver>(options);
        autoplay::AutoplayOptions o;
        o.tries = 1;  // a lost level ends the run
        o.style.think = GetParam().think;
        eng::Engine& engine = driver_->engine();
        return autoplay::autoplay(
            engine, [&engine] { return engine.director().mainLoop(), true; }, o);
    }

    TempFolder folder_;
    std::unique_ptr<Driver> driver_;
};

TEST_P(SlowPlayer, WinsEveryLevelWithRelaxedPatience) {
    const autoplay::AutoplayResult result = play(true);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.plays.size(), 20u);
    for (const autoplay::LevelReport& r : result.plays) {
        EXPECT_TRUE(r.won) << "level " << r.level;
        EXPECT_EQ(r.attempt, 1) << "level " << r.level;
    }
    EXPECT_EQ(driver_->state()["store"]["EnableLevel"], 21);
}

TEST_P(SlowPlayer, LosesALevelWithoutIt) {
    const autoplay::AutoplayResult result = play(false);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.plays.empty());
    EXPECT_FALSE(result.plays.back().won);
    EXPECT_LT(result.plays.size(), 20u);
    EXPECT_NE(result.error.find("was lost"), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(ThinkAndSeed, SlowPlayer,
                         ::testing::Values(SlowCase{3, 1}, SlowCase{3, 2}, SlowCase{3, 3},
                                           SlowCase{4, 1}, SlowCase{4, 2}, SlowCase{4, 3}),
                         [](const ::testing::TestParamInfo<SlowCase>& info) {
                             return "Think" + std::to_string(int(info.param.think)) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace glimmora::testing
