// The main screen's girl as the screen stacks her, drawn: her eye holes show the eye whites and
// the pupils behind them, and the blink's lids cover them whole.
#include "common/screen_pixels.h"
#include "menus/menu_driver.h"

namespace glimmora::testing {
namespace {

class MascotEyes : public MenuTest {};

TEST_F(MascotEyes, HerEyesShowThroughHerFaceAndTheBlinkShutsThem) {
    toMainScreen();  // 2 s into the main screen
    ASSERT_EQ(only("texture=Main_screen_eye_animation.png")["visible"], false);
    const ScreenPixels open(*driver_, "open.png");
    wait(1.05);  // the blink comes 3 s after the screen opened
    ASSERT_EQ(only("texture=Main_screen_eye_animation.png")["visible"], true);
    const ScreenPixels shut(*driver_, "shut.png");
    ASSERT_FALSE(open.empty() || shut.empty());
    for (const char* pupil : {"Main_screen_left.png", "Main_screen_right.png"}) {
        SCOPED_TRACE(pupil);
        const std::vector<float> c = centre(only(std::string("texture=") + pupil));
        // Inside the 46 x 34 hole around each pupil.
        EXPECT_GE(open.whites(c[0], c[1], 42, 28), 60) << "no eye white shows";
        EXPECT_LT(ScreenPixels::luma(open.at(c[0], c[1])), 0.25f) << "no pupil shows";
        EXPECT_EQ(shut.whites(c[0], c[1], 42, 28), 0) << "white shows through the lids";
        EXPECT_GT(ScreenPixels::luma(shut.at(c[0], c[1])), 0.4f) << "the pupil shows";
    }
}

}  // namespace
}  // namespace glimmora::testing
