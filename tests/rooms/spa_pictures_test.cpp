// Pictures of the spa room for people to look at, kept in the build's pictures/ folder: the
// facial with the nose strip peeling off, the laser at work on the dark spot, the cream on it and
// the hands smoothing the cheek mask; the bubble-and-steam treatment with the shower rinsing the
// foam and the drops it leaves; and the completion popup over the finished facial.
#include "common/pictures.h"
#include "rooms/room_test_support.h"

namespace glimmora::testing {
namespace {

class SpaPictures : public RoomTest, public ::testing::WithParamInterface<PictureLanguage> {
  protected:
    void SetUp() override { pickLanguage(*driver_, GetParam()); }
    void keep(const std::string& name) { keepPicture(*driver_, pictureName(name, GetParam())); }
};

TEST_P(SpaPictures, TheLaserHalfwayThroughTheDarkSpot) {
    openSpaOverHall(1, 2, 4);
    pluckPimples();
    cleanMarks();
    stripNose();
    const Pt spot = pos(node("texture=Black_Dot.png"));
    press(centre(node("texture=Spa_Laser.png")));
    const Pt finger{spot.x - reach::kLaser.x, spot.y - reach::kLaser.y};
    for (int i = 0; i < 10; ++i) move({finger.x + float(i % 2), finger.y});
    wait(0.6);  // the hint up, the second light flashing
    EXPECT_EQ(spa()["heldTool"], "laser");
    EXPECT_EQ(spa()["blackpointOpacity"], 155);
    keep("spa_facial_laser.png");
}

TEST_P(SpaPictures, TheNoseStripPeelingTheCreamOnTheSpotAndTheHandsOnTheCheeks) {
    openSpaOverHall(1, 3, 4);
    pluckPimples();
    cleanMarks();
    EXPECT_EQ(nodes("texture=Spa_Nose_Dot.png shown=true").size(), 1u);
    useTool(moves::spa::kStripNose.tool, noseTarget(), reach::kNoseStrip);
    wait(1.25);  // laid on for a second, then peeled a frame each 0.1 s
    EXPECT_EQ(nodes("texture=Nose_4.png shown=true").size(), 1u);
    keep("spa_nose_peel.png");

    wait(1.9);
    burnSpot();
    useTool(moves::spa::kCreamSpot.tool, pos(node("texture=Black_Dot.png")), reach::kCream);
    wait(0.4);  // the dab spread to twice its size
    EXPECT_EQ(nodes("texture=Tube_Cream.png shown=true").size(), 1u);
    keep("spa_spot_cream.png");

    wait(0.9);
    const std::vector<Pt> at = cheeks();
    ASSERT_EQ(at.size(), 2u);
    useTool(moves::spa::kCreamCheeks.tool, at[0], reach::kLastCream);
    wait(1.1);
    useTool(moves::spa::kCreamCheeks.tool, at[1], reach::kLastCream);
    wait(2.0);  // the creams gone into the mask, the hands at work
    EXPECT_EQ(nodes("texture=Spa_Hand.png shown=true").size(), 2u);
    EXPECT_EQ(nodes("texture=Chick_Mask.png shown=true").size(), 1u);
    keep("spa_massage.png");
}

TEST_P(SpaPictures, TheShowerRinsingTheFoam) {
    openSpaOverHall(2, 3, 4);
    layFoam();
    press(centre(node("texture=Spa_Shower.png")));
    move({kOverFace.x - reach::kShower.x, kOverFace.y - reach::kShower.y});
    frames(120);
    EXPECT_EQ(spa()["heldTool"], "shower");
    EXPECT_EQ(spa()["foamOpacity"], 135);
    keep("spa_steam_rinse.png");
}

TEST_P(SpaPictures, TheDropsTheRinseLeavesForTheTowel) {
    openSpaOverHall(2, 4, 4);
    layFoam();
    rinseFoam();
    int shown = 0;
    for (const json& n : nodes("texture=SpaView_Bubble.png shown=true")) shown += n["z"] == 30;
    EXPECT_GT(shown, 0);
    keep("spa_drops.png");
}

TEST_P(SpaPictures, TheCompletionPopupOverTheFinishedFacial) {
    openSpaOverHall(1, 1, 4);
    playFacial();
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 660);
    keep("spa_done.png");
}

INSTANTIATE_TEST_SUITE_P(Languages, SpaPictures, ::testing::ValuesIn(kPictureLanguages),
                         languageName);

}  // namespace
}  // namespace glimmora::testing
