// A picture of a busy hall: level 12 played for 40 s by a simple player who seats up to three
// customers, serves them and collects their rewards, so that customers wait, sit and walk.
// The pictures (this one, the result popup and the pause popup) are kept in the build's
// pictures/ folder for people to look at.
#include "common/pictures.h"

#include "hall/hall_play.h"

namespace glimmora::testing {
namespace {

class Pictures : public HallPlay, public ::testing::WithParamInterface<PictureLanguage> {
  protected:
    void SetUp() override {
        beforeOpening_ = {"store-set IsLocalAppLanguage bool true",
                          "store-set MyMultiLanguageID int " + std::to_string(GetParam().id)};
    }
    void keepPicture(const std::string& name) {
        testing::keepPicture(driver(), pictureName(name, GetParam()));
    }
};

TEST_P(Pictures, LevelTwelveAtFortySecondsHasCustomersWaitingSittingAndWalking) {
    open(12, 3);
    const int n = hall()["customerCount"];
    auto figureShown = [&](int i) { return figure(i)["shown"].get<bool>(); };
    while (hallTime() < 40 - 0.6) {
        json h = hall();
        int seated = 0;
        for (int i = 0; i < n; ++i)
            if (h["seatedFlag"][i] == true && figureShown(i)) ++seated;
        // Touch rests for 0.3 s after every drop of a customer.
        bool moved = h["touchEnabled"] != true;
        for (int i = n - 1; i >= 0 && !moved; --i) {
            if (!figureShown(i)) continue;
            const bool waiting = child(figure(i), 11)["visible"] == true;
            // Seated when no entry is under way, so that each seating calls the next one in.
            if (h["seatedFlag"][i] == false && waiting && arrived(i) && seated < 3 &&
                h["entryBusy"] == false) {
                for (int s = 1; s <= 6 && !moved; ++s) {
                    if (marker(s)["opacity"] != 255) continue;
                    dragToStation(i, s);
                    moved = true;
                }
            } else if (h["seatedFlag"][i] == true && waiting) {
                giveTool(h["treatmentsLeft"][i].get<int>(), i);
                frames(1);
                // The hall stands still under the room: its 40 s are hall time. The hall
                // clock is set back to where the room began, as pressDone already leaves
                // some rooms (the mixing room) out and must not have them left out twice.
                const double before = hallTime();
                pressDone();
                hallStart_ = now() - before;
                moved = true;
            } else if (child(figure(i), 25)["visible"] == true) {
                tapReward(i);
                moved = true;
            }
        }
        run(moved ? "wait 0.35" : "wait 0.5");
    }
    waitUntil(40);

    int waiting = 0, seated = 0, walking = 0;
    const json h = hall();
    for (int i = 0; i < n; ++i) {
        if (!figureShown(i)) continue;
        const bool upright = figure(i)["opacity"] == 255 || pose(i, 2)["opacity"] == 255 ||
                             pose(i, 3)["opacity"] == 255;
        if (upright)
            ++walking;
        else if (h["seatedFlag"][i] == true)
            ++seated;
        else
            ++waiting;
    }
    EXPECT_GE(waiting, 1);
    EXPECT_GE(seated, 2);
    EXPECT_GE(walking, 1);

    keepPicture("hall_level12_40s.png");
}

TEST_P(Pictures, TheResultPopupOfAWonLevel) {
    open(1, 8);
    run("store-set EnableLevel int 1");
    serveFully(0, 1);
    tapReward(0);
    ASSERT_TRUE(waitFor([&] { return hall()["levelOver"] == true; }, 10));
    run("wait 0.8");
    EXPECT_EQ(hall()["starsWon"], 3);
    keepPicture("result_popup.png");
}

TEST_P(Pictures, ThePausePopupOverABusyHall) {
    open(12, 3);
    waitForArrival(8);
    dragToStation(8, 1);
    run("wait 10");
    run("tap 56 942");
    ASSERT_TRUE(waitFor([&] { return state()["running"] == "Pause_Popup"; }, 1));
    EXPECT_NE(state()["layers"]["Pause_Popup"]["background"], "PopUp_Bg.png");
    keepPicture("pause_popup.png");
}

INSTANTIATE_TEST_SUITE_P(Languages, Pictures, ::testing::ValuesIn(kPictureLanguages), languageName);

}  // namespace
}  // namespace glimmora::testing
