// Pictures of the pimple room for people to look at, kept in the build's pictures/ folder: the
// face view with its pimple, the close-up with the suction pipe half-way through mark 3, the
// ointment's two dabs, the laser's beam, and the completion popup.
#include "common/pictures.h"
#include "rooms/pimple_test_support.h"

namespace glimmora::testing {
namespace {

class PimplePictures : public PimpleTest, public ::testing::WithParamInterface<PictureLanguage> {
  protected:
    void keep(const std::string& name) { keepPicture(*driver_, pictureName(name, GetParam())); }
};

TEST_P(PimplePictures, TheFaceViewTheCloseUpMidTreatmentAndTheCompletionPopup) {
    pickLanguage(*driver_, GetParam());
    openOverHall(2, 4);
    wait(0.5);
    EXPECT_TRUE(node("texture=Pimple.png")["shown"].get<bool>());
    keep("pimple_face.png");

    playUpTo(Step::Suction);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(2);
    const Pt onMark3 = fingerFor(centre(mark(3)), pimple_reach::kSuction);
    moves(onMark3, 25);
    EXPECT_EQ(mark(3)["opacity"], 131);
    keep("pimple_close_up.png");

    moves(onMark3, 26);
    moves(fingerFor(centre(mark(4)), pimple_reach::kSuction), 51);
    lift(onMark3);
    ASSERT_EQ(tool(3)["opacity"], 255);
    playSteps(Step::Spray, Step::Done);
    ASSERT_FALSE(HasFatalFailure());
    wait(1.6);
    const nlohmann::json board = node("texture=Complete_Popup.png");
    EXPECT_NEAR(board["bbox"][2].get<double>(), 1.2 * board["size"][0].get<double>(), 1e-3);
    keep("pimple_done.png");
}

TEST_P(PimplePictures, TheOintmentsDabsAndTheLaserBeam) {
    pickLanguage(*driver_, GetParam());
    openOverHall(3, 4);
    playUpTo(Step::Ointment);
    ASSERT_FALSE(HasFatalFailure());
    pressTool(1);
    const Pt onMark1 = fingerFor(centre(mark(1)), pimple_reach::kOintment);
    moves(onMark1, 1);
    play_.touch("up", onMark1);
    wait(2.7);  // the second dab grown to full size too
    for (const nlohmann::json& blob : nodes("texture=Panel_tool_use1_2.png"))
        EXPECT_GT(blob["scale"][0].get<double>(), 0.5);
    keep("pimple_cream.png");

    wait(0.8);
    playSteps(Step::Suction, Step::Laser);
    ASSERT_FALSE(HasFatalFailure());
    tap(laserSlot());
    wait(0.9);  // the beam faded fully in
    EXPECT_EQ(node("texture=Panel_tool_use4_2.png")["opacity"], 255);
    keep("pimple_laser.png");
}

INSTANTIATE_TEST_SUITE_P(Languages, PimplePictures, ::testing::ValuesIn(kPictureLanguages),
                         languageName);

}  // namespace
}  // namespace glimmora::testing
