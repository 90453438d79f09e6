// The room portrait as the frame stacks it, drawn for every look: the face's eye holes show the
// eye whites and the dark pupils behind them, and the blink's shut lids cover them whole.
#include "common/screen_pixels.h"
#include "rooms/room_test_support.h"

namespace glimmora::testing {
namespace {

class PortraitEyes : public RoomTest {};

TEST_F(PortraitEyes, TheEyesShowThroughTheFaceAndTheBlinkShutsThemForEveryLook) {
    for (int look = 1; look <= 4; ++look) {
        SCOPED_TRACE("look " + std::to_string(look));
        openSpaAlone(1, look, 1);
        const std::string n = std::to_string(look);
        // The eyes are 70 either side of the whites' centre, in the face layer's squeeze.
        const nlohmann::json box = node("texture=Spa_Eye_Back" + n + ".png")["bbox"];
        const float sx = box[2].get<float>() / 240, sy = box[3].get<float>() / 80;
        const float cx = box[0].get<float>() + box[2].get<float>() / 2;
        const float cy = box[1].get<float>() + box[3].get<float>() / 2;
        const float irisY = cy + 2 * sy;  // the irises sit 2 above the whites' centre
        wait(1);
        ASSERT_EQ(node("texture=EyeBlink_" + n + ".png")["visible"], false);
        const ScreenPixels open(driver(), "open.png");
        wait(2.05);  // the blink comes 3 s after the room opened
        ASSERT_EQ(node("texture=EyeBlink_" + n + ".png")["visible"], true);
        const ScreenPixels shut(driver(), "shut.png");
        ASSERT_FALSE(open.empty() || shut.empty());
        for (float side : {-1.f, 1.f}) {
            const float x = cx + side * 70 * sx;
            // Inside the 40 x 25 hole.
            EXPECT_GE(open.whites(x, cy, 36 * sx, 20 * sy), 60) << "no eye white shows";
            EXPECT_LT(ScreenPixels::luma(open.at(x, irisY)), 0.25f) << "no pupil shows";
            EXPECT_EQ(shut.whites(x, cy, 36 * sx, 20 * sy), 0) << "white shows through the lids";
            EXPECT_GT(ScreenPixels::luma(shut.at(x, irisY)), 0.4f) << "the pupil shows";
        }
    }
}

}  // namespace
}  // namespace glimmora::testing
