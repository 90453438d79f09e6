// Images are PNG files: a file of another format that SDL_image could read is refused by the
// decoder as it is by the header probe, so a sprite is never laid out at the placeholder's size
// and drawn at the file's, and none of SDL_image's other readers runs on a damaged asset.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bad_assets/asset_folder.h"
#include "bad_assets/child_run.h"
#include "platform/core/null/png_image_source.h"
#include "platform/render/sdl/image_loader.h"

namespace badassets {
namespace {

// A 12 x 8 opaque image saved by SDL itself: as PNG, or as BMP.
std::string saveSmall(const AssetFolder& folder, const std::string& name, bool png) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 12, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return SDL_GetError();
    SDL_FillRect(s, nullptr, 0xff3080c0);
    folder.remove(name);
    const int saved =
        png ? IMG_SavePNG(s, folder.path(name).c_str()) : SDL_SaveBMP(s, folder.path(name).c_str());
    SDL_FreeSurface(s);
    return saved == 0 ? "" : SDL_GetError();
}

std::string fuzzRegression(const std::string& name) {
    std::ifstream in(std::string(GLIMMORA_SOURCE_DIR) + "fuzz/regressions/image/" + name,
                     std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageFormats, OnlyPngFilesDecodeWhateverTheirName) {
    AssetFolder folder;
    ASSERT_EQ(saveSmall(folder, "good.png", true), "");
    ASSERT_EQ(saveSmall(folder, "bitmap.png", false), "");
    folder.write("vector.png",
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12\" height=\"8\">"
                 "<rect width=\"12\" height=\"8\" fill=\"#3080c0\"/></svg>");
    // Found by the image fuzz target: SDL_image's XCF reader asked for terabytes.
    folder.write("gimp.png", fuzzRegression("xcf-header-asking-terabytes.png"));
    struct Case {
        const char* file;
        bool decodes;
    };
    const Case cases[] = {
        {"good.png", true}, {"bitmap.png", false}, {"vector.png", false}, {"gimp.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const eng::sdl::DecodedImage img = eng::sdl::loadImage(folder.path(c.file));
        eng::PngImageSource probe(folder.root(), nullptr);
        eng::Size size;
        EXPECT_EQ(probe.probe(c.file, size), c.decodes);
        ASSERT_EQ(img.surface != nullptr, c.decodes) << img.error;
        if (c.decodes) {
            EXPECT_EQ(img.surface->w, 12);
            EXPECT_EQ(img.surface->h, 8);
        } else {
            EXPECT_EQ(img.error, "not a PNG file");
        }
    }
}

// Found by the image fuzz target: SDL_image's TIFF reader allocates what the directory says
// (here 64259 x 53509 pixels, 14 GB) before it looks at the data. Emitter textures are decoded
// from memory, TIFF included: such a size is refused first, as a PNG's is. In a child whose
// memory is capped, so that the allocation could not take the machine down.
TEST(ImageFormats, AnEmbeddedTiffAskingForGigabytesIsRefusedBeforeDecoding) {
    const std::string bytes = fuzzRegression("tiff-asking-fourteen-gigabytes.tiff");
    const ChildRun run = runInChild(
        [&] { return eng::sdl::decodeImage(bytes, eng::sdl::ImageKinds::PngOrTiff).error; });
    ASSERT_TRUE(run.finished) << run.how;
    EXPECT_EQ(run.output, "implausible image size");
}

}  // namespace
}  // namespace badassets
