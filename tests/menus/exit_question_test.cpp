// The back key on the splash and on the main screen: on a phone it hands over to the Java side's
// exit flow at once, as it always did; where the platform asks first (the desktop window), a
// question of pictures opens instead: a door, a tick that leaves, a cross that stays.
#include "common/pictures.h"
#include "menus/menu_driver.h"

namespace glimmora::testing {
namespace {

struct BackCase {
    const char* name;
    bool onMainScreen;
    bool asks;
};

void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitQuestion : public MenuTest, public ::testing::WithParamInterface<BackCase> {
  protected:
    void SetUp() override {
        exitAsks_ = GetParam().asks;
        MenuTest::SetUp();
        if (GetParam().onMainScreen) {
            toMainScreen();
        } else {
            wait(1);
        }
    }
    std::string host() { return GetParam().onMainScreen ? "Main_screen" : "SplashActivity"; }
    bool asked() { return fields("ExitQuestion").is_object(); }
    int exitCalls(double since) {
        int n = 0;
        for (const std::string& m : javaSince(since)) n += m == "getInstance";
        return n;
    }
};

TEST_P(ExitQuestion, TheBackKeyLeavesAtOnceOrAsksFirst) {
    const double t = now();
    back();
    EXPECT_EQ(running(), host());
    if (!GetParam().asks) {
        EXPECT_EQ(exitCalls(t), 1);
        EXPECT_FALSE(asked());
        EXPECT_EQ(soundsSince(t, "stop-all-effects").size(), 1u);
        return;
    }
    ASSERT_TRUE(asked());
    EXPECT_EQ(exitCalls(t), 0);
    EXPECT_EQ(only("texture=Exit_door.png")["shown"], true);
    // Nothing beneath the question takes a tap: the splash's play button, the main screen's.
    tapImage(GetParam().onMainScreen ? "Main_screen_play.png" : "play_portrait.png");
    wait(1.6);
    EXPECT_EQ(running(), host());
    EXPECT_TRUE(asked());

    tapImage("Answer_no.png");  // the cross: the game stays
    frames(1);
    EXPECT_FALSE(asked());
    EXPECT_EQ(exitCalls(t), 0);
    back();  // asked again, and the back key a second time is a cross too
    EXPECT_TRUE(asked());
    back();
    EXPECT_FALSE(asked());
    EXPECT_EQ(exitCalls(t), 0);

    back();
    tapImage("Answer_yes.png");  // the tick: through the Java side's exit flow
    frames(1);
    EXPECT_EQ(exitCalls(t), 1);
    EXPECT_FALSE(asked());
}

const BackCase kBackCases[] = {
    {"SplashOnAPhone", false, false},
    {"SplashOnADesktop", false, true},
    {"MainScreenOnAPhone", true, false},
    {"MainScreenOnADesktop", true, true},
};

INSTANTIATE_TEST_SUITE_P(Back, ExitQuestion, ::testing::ValuesIn(kBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ExitQuestionPicture : public MenuTest {};

TEST_F(ExitQuestionPicture, OnTheMainScreen) {
    exitAsks_ = true;
    start();
    toMainScreen();
    back();
    frames(2);
    keepPicture(driver(), "exit_question.png");
}

}  // namespace
}  // namespace glimmora::testing
