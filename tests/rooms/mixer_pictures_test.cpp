// Pictures of the mask-mixing room for people to look at, kept in the build's pictures/
// folder: the bottle on its place before the first pour (on a phone and on a desktop, where
// the keys are named), the lemon just cut, and the completion popup.
#include <string>

#include "common/pictures.h"
#include "rooms/mixer_test_support.h"

namespace glimmora::testing {
namespace {

class MixerPictures : public MixerTest, public ::testing::WithParamInterface<PictureLanguage> {
  public:
    void keep(const std::string& name) { keepPicture(*driver_, pictureName(name, GetParam())); }
};

TEST_P(MixerPictures, BeforeThePourOnAPhoneAndOnADesktop) {
    for (bool desktop : {false, true}) {
        DriverOptions options;
        options.tiltKeys = desktop;
        restart(options);
        pickLanguage(*driver_, GetParam());
        openOverHall(2, 1);
        mix.placeBottle();
        wait(0.3);
        EXPECT_EQ(room()["oilPoured"], false);
        keep(desktop ? "mixer_before_pour_desktop.png" : "mixer_before_pour.png");
    }
}

TEST_P(MixerPictures, TheLemonJustCutAndTheCompletionPopup) {
    pickLanguage(*driver_, GetParam());
    openOverHall(3, 1);
    mix.pourOil();
    mix.pourHoney();
    mix.layLemon();
    mix.placeKnife();
    mix.swipe(kOnKnife, {kOnKnife.x, kOnKnife.y - 80});
    wait(0.6);
    EXPECT_EQ(node("texture=lemo_cuting.png")["visible"], true);
    keep("mixer_cut.png");
    wait(2.5);
    mix.stir();
    wait(4.6);
    EXPECT_EQ(node("texture=Complete_Popup.png")["bbox"][2], 660);
    keep("mixer_done.png");
}

INSTANTIATE_TEST_SUITE_P(Languages, MixerPictures, ::testing::ValuesIn(kPictureLanguages),
                         languageName);

}  // namespace
}  // namespace glimmora::testing
