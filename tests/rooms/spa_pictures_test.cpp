// Pictures of the spa room for people to look at, kept in the build's pictures/ folder: the
// facial with the laser at work on the dark spot, the bubble-and-steam treatment with the shower
// rinsing the foam, and the completion popup over the finished facial.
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
