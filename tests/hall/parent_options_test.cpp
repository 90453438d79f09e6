// The parent's options in the hall: relaxed patience (three times as long, and nobody leaves
// unserved on the first five levels) and the first-play hint on every play, also after a failed
// level. Untouched, the hall keeps its own rules.
#include "app/comfort_options.h"
#include "hall/hall_play.h"

namespace glimmora::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

ComfortSet only(Comfort c) {
    ComfortSet set{};
    set[static_cast<size_t>(c)] = true;
    return set;
}

struct PatienceCase {
    const char* name;
    int level;
    std::optional<ComfortSet> comfort;
    double patience;  // seconds her full bar lasts
    bool leaves;      // she goes once it is empty
};

void PrintTo(const PatienceCase& c, std::ostream* os) {
    *os << c.name;
}

class RelaxedPatience : public HallPlay, public ::testing::WithParamInterface<PatienceCase> {};

TEST_P(RelaxedPatience, TheFirstCustomerWaitsHerTimeAndLeavesOrStays) {
    const PatienceCase& c = GetParam();
    open(c.level, 2, c.comfort);
    const int first = hall()["customerCount"].get<int>() - 1;  // the first to come in
    waitForArrival(first);
    const double start = now();
    EXPECT_EQ(hall()["relaxedPatience"],
              c.comfort && (*c.comfort)[static_cast<size_t>(Comfort::RelaxedPatience)]);

    run("wait " + std::to_string(c.patience - 3 * kFrame));
    EXPECT_GT(hall()["patience"][first].get<double>(), 0);
    EXPECT_TRUE(arrived(first));
    ASSERT_TRUE(waitFor([&] { return hall()["patience"][first] == 0; }, 6 * kFrame));
    EXPECT_NEAR(now() - start, c.patience, 2 * kFrame);

    run("frames 2");
    EXPECT_EQ(arrived(first), !c.leaves) << "her sitting pose goes as she stands up to leave";
    if (c.leaves) return;
    run("wait 60");  // long after: still on her chair, the empty bar shown, still to be served
    EXPECT_TRUE(arrived(first));
    EXPECT_EQ(hall()["patience"][first], 0);
    EXPECT_EQ(hall()["levelOver"], false);
    dragToStation(first, 1);
    frames(20);
    EXPECT_EQ(hall()["seatedFlag"][first], true);
    EXPECT_EQ(hall()["stationOf"][first], 1);
}

const PatienceCase kPatienceCases[] = {
    {"LevelOneAsEver", 1, std::nullopt, 15, true},
    {"LevelOneRelaxed", 1, only(Comfort::RelaxedPatience), 45, false},
    {"LevelFiveRelaxed", 5, only(Comfort::RelaxedPatience), 45, false},
    {"LevelSixRelaxed", 6, only(Comfort::RelaxedPatience), 45, true},
    {"LevelSixAsEver", 6, std::nullopt, 15, true},
    // The other options leave patience alone.
    {"LevelOneWithTheOtherOptions", 1, ComfortSet{false, true, true, true}, 15, true},
};

INSTANTIATE_TEST_SUITE_P(Levels, RelaxedPatience, ::testing::ValuesIn(kPatienceCases),
                         [](const auto& info) { return std::string(info.param.name); });

class HintsEveryTime : public HallPlay, public ::testing::WithParamInterface<bool> {
  protected:
    json hand() { return run("nodes texture=Indication_Hand.png")["nodes"][0]; }
    // Level 1 lost: her patience runs out, the result popup grows; then its replay button.
    void loseAndReplay() {
        ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 25));
        run("wait 1");
        const json replay = run("nodes texture=Level_popup_replay.png")["nodes"];
        ASSERT_EQ(replay.size(), 1u);
        EXPECT_EQ(hall()["levelWon"], false);
        run("tap " + std::to_string(center(replay[0]).x) + " " +
            std::to_string(center(replay[0]).y));
        ASSERT_TRUE(waitFor(
            [&] {
                const json s = state();
                return s["transition"] == false && s["layers"]["Hall"]["levelOver"] == false;
            },
            3));
        hallStart_ = now();
    }
};

TEST_P(HintsEveryTime, TheHintComesBackOnTheReplayOfAFailedLevelOnlyWithTheOption) {
    const bool option = GetParam();
    open(1, 4, option ? std::optional<ComfortSet>(only(Comfort::HintsEveryTime)) : std::nullopt);
    EXPECT_EQ(hall()["hintsEveryTime"], option);
    waitForArrival(0);
    EXPECT_EQ(hall()["hintMode"], true);  // the first play shows it in any case
    EXPECT_EQ(hand()["opacity"], 255);
    EXPECT_EQ(state()["store"]["isHint1"], 1);

    loseAndReplay();
    waitForArrival(0);
    EXPECT_EQ(hall()["hintMode"], option);
    EXPECT_EQ(hand()["opacity"], option ? 255 : 0);
    if (!option) return;
    // Seated, the hint shows the tool onto her station, as on a first play.
    const Point home = pos(tool(1));
    dragToStation(0, 2);
    EXPECT_EQ(hand()["opacity"], 255);
    EXPECT_NEAR(pos(hand()).x, home.x + 50, 1);
}

INSTANTIATE_TEST_SUITE_P(Option, HintsEveryTime, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace glimmora::testing
