// Two drivers in one process, same seed and commands, give the same answers.
#include <gtest/gtest.h>

#include "driver_test_support.h"

namespace glimmora::testing {
namespace {

nlohmann::json play(uint64_t seed) {
    TempFolder folder;
    DriverOptions options = optionsIn(folder);
    options.seed = seed;
    Driver driver(options);
    nlohmann::json answers = nlohmann::json::array();
    for (const char* line :
         {"wait 1", "drag 700 900 100 100 0.25", "tap 398 177", "wait 1.5", "state", "log"})
        answers.push_back(driver.execute(line));
    return answers;
}

TEST(Determinism, SameSeedAndCommandsGiveIdenticalAnswers) {
    const nlohmann::json first = play(3);
    const nlohmann::json second = play(3);
    EXPECT_EQ(first[4]["running"], "Main_screen");
    EXPECT_EQ(first.dump(), second.dump());
}

}  // namespace
}  // namespace glimmora::testing
