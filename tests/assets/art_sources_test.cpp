// The asset tool with SVG art sources: a file of an image's name in the art folder replaces the
// drawing of that image, a rebuild redraws only what changed, and a misnamed or broken file
// stops the build with a message naming it. Each test builds a pack of its own from a copy of
// the repository's sources (without sounds, which this does not concern).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kTool = GLIMMORA_BUILD_DIR "tools/asset_pack";

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string svgFilledWith(const char* colour) {
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
               "<rect width=\"10\" height=\"10\" fill=\"") +
           colour + "\"/></svg>\n";
}

class ArtSources : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "glimmora-art-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        fs::copy(GLIMMORA_SOURCE_DIR "assets", src(), fs::copy_options::recursive);
        std::ofstream(src() / "sounds.tsv") << "# no sounds\n";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path src() const { return root_ / "src"; }
    fs::path out() const { return root_ / "out"; }

    // Runs the tool; its exit status, and what it printed on standard error into errors_.
    int build() {
        const fs::path err = root_ / "stderr.txt";
        // As in the build: leak checking off, for the libraries' own allocations under ASan.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 '" + kTool + "' --src '" +
                                    src().string() + "' --out '" + out().string() +
                                    "' --jobs 2 >/dev/null 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        errors_ = readFile(err);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void writeArt(const std::string& stem, const std::string& text) {
        fs::create_directories(src() / "art");
        std::ofstream(src() / "art" / (stem + ".svg")) << text;
    }
    // The colour of the image's centre pixel as 0xRRGGBBAA, 0 when it cannot be read.
    uint32_t centre(const std::string& image) {
        SDL_Surface* loaded = IMG_Load((out() / image).c_str());
        if (!loaded) return 0;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const auto* p =
            static_cast<const uint8_t*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
        const uint32_t c = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        SDL_FreeSurface(s);
        return c;
    }

    fs::path root_;
    std::string errors_;
};

TEST_F(ArtSources, AnSvgOfAnImagesNameReplacesItsDrawingAndOnlyItIsRedrawn) {
    ASSERT_EQ(build(), 0) << errors_;
    const std::string drawn = readFile(out() / "Hint_Arrow.png");
    const auto otherMade = fs::last_write_time(out() / "star_1.png");

    writeArt("Hint_Arrow", svgFilledWith("#00ff00"));
    ASSERT_EQ(build(), 0) << errors_;
    EXPECT_EQ(centre("Hint_Arrow.png"), 0x00ff00ffu);
    EXPECT_EQ(fs::last_write_time(out() / "star_1.png"), otherMade) << "an unchanged image redrawn";

    writeArt("Hint_Arrow", svgFilledWith("#0000ff"));
    ASSERT_EQ(build(), 0) << errors_;
    EXPECT_EQ(centre("Hint_Arrow.png"), 0x0000ffffu);

    fs::remove(src() / "art" / "Hint_Arrow.svg");
    ASSERT_EQ(build(), 0) << errors_;
    EXPECT_EQ(readFile(out() / "Hint_Arrow.png"), drawn) << "the drawing did not come back";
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
        {"Hint_Arow", svgFilledWith("#00ff00"), "art/Hint_Arow.svg: no image of that name"},
        {"Hint_Arrow", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", "Hint_Arrow.png"},
        {"Hint_Arrow", "", "art/Hint_Arrow.svg: empty"},
    };
    for (const Case& c : cases) {
        fs::remove_all(src() / "art");
        fs::copy(GLIMMORA_SOURCE_DIR "assets/art", src() / "art");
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
