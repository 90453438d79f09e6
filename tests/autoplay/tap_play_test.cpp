// The parent's tap to move and tilt by touch, played by the autoplay: every level from 1 to 20
// won by taps only, not one move event nor tilt sample, every kind of treatment room among them;
// and with tilt by touch alone, the mixing room poured by dragging the bottle, no tilt sample.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/comfort_options.h"
#include "driver/driver_test_support.h"
#include "main/autoplay/autoplay.h"
#include "platform/engine.h"

namespace glimmora::testing {
namespace {

class TapPlay : public ::testing::TestWithParam<uint64_t> {
  protected:
    autoplay::AutoplayResult play(int first, int last, bool taps) {
        DriverOptions options = optionsIn(folder_);
        options.seed = GetParam();
        ComfortSet comfort{};
        comfort[static_cast<size_t>(Comfort::TapToMove)] = taps;
        comfort[static_cast<size_t>(Comfort::TiltByTouch)] = true;
        options.comfort = comfort;
        options.launch = false;
        driver_ = std::make_unique<Driver>(options);
        // The levels before the first one open, as if played.
        ok(*driver_, "store-set EnableLevel int " + std::to_string(first));
        ok(*driver_, "launch");
        autoplay::AutoplayOptions o;
        o.first = first;
        o.last = last;
        o.tries = 1;
        o.style.taps = taps;
        o.style.tiltByTouch = true;
        o.watch = [this](autoplay::Moment m, const autoplay::LevelReport&) {
            if (m != autoplay::Moment::RoomOpened) return;
            const nlohmann::json s = driver_->state();
            std::string room = s["running"];
            if (room == "SpaView")
                room += s["layers"]["SpaView"]["panelMode"] == 0 ? " facial" : " steam";
            rooms_.insert(room);
        };
        eng::Engine& engine = driver_->engine();
        return autoplay::autoplay(
            engine, [&engine] { return engine.director().mainLoop(), true; }, o);
    }

    TempFolder folder_;
    std::unique_ptr<Driver> driver_;
    std::set<std::string> rooms_;
};

TEST_P(TapPlay, EveryLevelIsWonByTapsOnlyEveryRoomIncluded) {
    const autoplay::AutoplayResult result = play(1, 20, true);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.plays.size(), 20u);
    for (const autoplay::LevelReport& r : result.plays) {
        EXPECT_TRUE(r.won) << "level " << r.level;
        EXPECT_EQ(r.served, r.customers) << "level " << r.level;
    }
    EXPECT_EQ(result.touchMoves, 0);
    EXPECT_EQ(result.tiltSamples, 0);
    EXPECT_EQ(rooms_, (std::set<std::string>{"MixerView", "PimpleView", "SpaView facial",
                                             "SpaView steam"}));
}

TEST_P(TapPlay, TiltByTouchAlonePoursByDraggingTheBottle) {
    const autoplay::AutoplayResult result = play(7, 9, false);
    ASSERT_TRUE(result.ok) << result.error;
    for (const autoplay::LevelReport& r : result.plays) EXPECT_TRUE(r.won) << "level " << r.level;
    EXPECT_TRUE(rooms_.count("MixerView"));
    EXPECT_EQ(result.tiltSamples, 0);
    EXPECT_GT(result.touchMoves, 0) << "it drags";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TapPlay, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace glimmora::testing
