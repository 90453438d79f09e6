// The asset tool with SVG art sources: a file of an image's name in the art folder replaces the
// drawing of that image, a rebuild redraws only what changed, and a misnamed or broken file
// stops the build with a message naming it. Each test builds a pack of its own from a copy of
// the repository's sources (without sounds, which this does not concern).
#include "assets/pack_sources.h"

namespace {

namespace fs = std::filesystem;
using assets_test::readFile;
using assets_test::svgFilledWith;

class ArtSources : public assets_test::PackSources {};

TEST_F(ArtSources, AnSvgOfAnImagesNameReplacesItsDrawingAndOnlyItIsRedrawn) {
    ASSERT_EQ(build(), 0) << errors_;
    const std::string drawn = readFile((out() / "Setting_share.png").string());
    const auto otherMade = fs::last_write_time(out() / "star_1.png");

    writeArt("Setting_share", svgFilledWith("#00ff00"));
    ASSERT_EQ(build(), 0) << errors_;
    EXPECT_EQ(centre("Setting_share.png"), 0x00ff00ffu);
    EXPECT_EQ(fs::last_write_time(out() / "star_1.png"), otherMade) << "an unchanged image redrawn";

    writeArt("Setting_share", svgFilledWith("#0000ff"));
    ASSERT_EQ(build(), 0) << errors_;
    EXPECT_EQ(centre("Setting_share.png"), 0x0000ffffu);

    fs::remove(src() / "art" / "Setting_share.svg");
    ASSERT_EQ(build(), 0) << errors_;
    EXPECT_EQ(readFile((out() / "Setting_share.png").string()), drawn)
        << "the drawing did not come back";
}

TEST_F(ArtSources, AnImageOfANumberedFamilyIsReplacedAlone) {
    writeArt("star_2", svgFilledWith("#ff0000"));
    ASSERT_EQ(build(), 0) << errors_;
    EXPECT_EQ(centre("star_2.png"), 0xff0000ffu);
    EXPECT_NE(centre("star_1.png"), 0xff0000ffu);
    EXPECT_NE(centre("star_3.png"), 0xff0000ffu);
}

TEST_F(ArtSources, AMisnamedBrokenOrMissingSourceStopsTheBuildNamingIt) {
    struct Case {
        const char* stem;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"Setting_shar", svgFilledWith("#00ff00"), "art/Setting_shar.svg: no image of that name"},
        {"Setting_share", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", "Setting_share.png"},
        {"Setting_share", "", "art/Setting_share.svg: empty"},
    };
    for (const Case& c : cases) {
        fs::remove_all(src() / "art");
        fs::copy(GLIMMORA_SOURCE_DIR "assets/art", src() / "art", fs::copy_options::recursive);
        writeArt(c.stem, c.text);
        EXPECT_NE(build(), 0) << c.stem;
        EXPECT_NE(errors_.find(c.message), std::string::npos) << errors_;
    }
    // An image of kind "art" needs its source.
    fs::remove_all(src() / "art");
    EXPECT_NE(build(), 0);
    EXPECT_NE(errors_.find("has no art/"), std::string::npos) << errors_;
}

}  // namespace
