// Image sizes from headers in memory (the images emitter files embed) are the sizes the
// decoder gives the pixels, also for a TIFF directory that gives its width twice (found by the
// image fuzz target; the decoder keeps the first) or as a signed number.
#include "platform/core/image_header.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/sdl/image_loader.h"

namespace {

std::string sourceFile(const std::string& name) {
    std::ifstream in(std::string(GLIMMORA_SOURCE_DIR) + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageHeader, GivesTheSizeThePixelsAreDecodedAt) {
    for (const char* file : {"fuzz/seeds/image/embedded.tiff", "fuzz/seeds/image/spark.png",
                             "fuzz/regressions/image/tiff-width-given-twice.tiff",
                             "fuzz/regressions/image/tiff-width-as-signed-long.tiff"}) {
        SCOPED_TRACE(file);
        const std::string bytes = sourceFile(file);
        eng::Size size;
        std::string error;
        ASSERT_TRUE(eng::imageSizeOf(bytes, size, error)) << error;
        const eng::sdl::DecodedImage image =
            eng::sdl::decodeImage(bytes, eng::sdl::ImageKinds::PngOrTiff);
        ASSERT_TRUE(image.surface) << image.error;
        EXPECT_EQ(size.width, float(image.surface->w));
        EXPECT_EQ(size.height, float(image.surface->h));
    }
}

}  // namespace
