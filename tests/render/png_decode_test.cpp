// The game decodes its PNG files itself where they are of the pack's kind: the pixels and
// the alpha it finds must be SDL_image's, for every image of the pack and for made-up ones of
// every colour kind (the others take SDL_image's way), and a damaged file must still fail.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/render/sdl/image_loader.h"

namespace {

// Decodes PNG bytes twice, by the game's decodeImage() and by SDL_image, and demands the same
// pixels. compare() takes the bytes of a file from readFile() or of a random image from madePng(),
// and returns a text naming the first difference, empty when there is none, so a failing test
// prints its own reason. The damaged-file test calls decodeImage() directly, since compare() also
// reports a mismatch when both decoders fail.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// SDL_image's decode, converted to ARGB8888 as the game draws it.
eng::sdl::SurfacePtr decodeBySdlImage(const std::string& bytes) {
    // The stream only points into bytes, and IMG_LoadPNG_RW leaves it open, so it is closed here,
    // also after a failed decode.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    eng::sdl::SurfacePtr raw(rw ? IMG_LoadPNG_RW(rw) : nullptr);
    if (rw) SDL_RWclose(rw);
    if (!raw) return nullptr;
    return eng::sdl::SurfacePtr(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

// Where the two differ: empty when they are the same.
std::string compare(const std::string& bytes) {
    const eng::sdl::DecodedImage ours = eng::sdl::decodeImage(bytes, eng::sdl::ImageKinds::PngOnly);
    const eng::sdl::SurfacePtr theirs = decodeBySdlImage(bytes);
    // Two failures are no match either: the text is never empty here, so an image that neither can
    // decode fails its test.
    if (!ours.surface || !theirs)
        return "decoded: ours " + std::to_string(bool(ours.surface)) + " (" + ours.error +
               "), SDL_image's " + std::to_string(bool(theirs));
    // Format and size come first because the loop below reads four bytes a pixel from both
    // surfaces at the same x and y.
    if (ours.surface->format->format != SDL_PIXELFORMAT_ARGB8888) return "not ARGB8888";
    if (ours.surface->w != theirs->w || ours.surface->h != theirs->h) return "other size";
    for (int y = 0; y < theirs->h; ++y)
        for (int x = 0; x < theirs->w; ++x) {
            const auto at = [x, y](const SDL_Surface* s) {
                return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                         static_cast<size_t>(y) * s->pitch)[x];
            };
            if (at(ours.surface.get()) != at(theirs.get()))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    if (ours.hasAlpha != eng::sdl::surfaceHasAlpha(theirs.get())) return "alpha said wrongly";
    return {};
}

// A random image of this SDL format saved as PNG by SDL_image (RGBA, RGB or palette PNG).
std::string madePng(Uint32 format, int w, int h, bool opaque, unsigned seed) {
    eng::sdl::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    if (!s) return {};
    std::mt19937 random(seed);
    // Pixel bytes of an indexed format are palette indices; with all 256 entries set, each random
    // byte is a valid one.
    if (s->format->palette) {
        SDL_Color colours[256];
        for (SDL_Color& c : colours)
            c = {Uint8(random()), Uint8(random()), Uint8(random()), Uint8(opaque ? 255 : random())};
        SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    }
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int i = 0; i < w * s->format->BytesPerPixel; ++i) row[i] = Uint8(random());
        // RGBA32 names the byte order, so alpha is the fourth byte on any machine; the other
        // formats used here have no alpha byte to overwrite.
        if (format == SDL_PIXELFORMAT_RGBA32 && opaque)
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
    }
    // The memory stream cannot grow, so room is set aside for twice the raw RGBA size and 4096
    // bytes more: 37 x 5 gives 185 * 8 + 4096 = 5576.
    std::string out(size_t(w) * h * 8 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    const bool saved = rw && IMG_SavePNG_RW(s.get(), rw, 0) == 0;
    // The position after saving is the length of the PNG, so it must be read before the stream
    // closes.
    const Sint64 size = rw ? SDL_RWtell(rw) : 0;
    if (rw) SDL_RWclose(rw);
    if (!saved || size <= 0) return {};
    out.resize(static_cast<size_t>(size));
    return out;
}

TEST(PngDecode, EveryImageOfThePackDecodesToSdlImagesPixels) {
    int images = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(GLIMMORA_BUILD_DIR) + "assets"))
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            EXPECT_EQ(compare(readFile(entry.path().string())), "") << entry.path();
            ++images;
        }
    // Without a minimum, an assets folder with no images would pass unseen.
    EXPECT_GT(images, 100);
}

TEST(PngDecode, MadeUpImagesOfEveryKindDecodeToSdlImagesPixels) {
    struct Case {
        const char* what;
        Uint32 format;
        bool opaque;
    } cases[] = {
        {"RGBA, some alpha", SDL_PIXELFORMAT_RGBA32, false},
        {"RGBA, opaque", SDL_PIXELFORMAT_RGBA32, true},
        {"RGB", SDL_PIXELFORMAT_RGB24, true},
        {"palette with alpha", SDL_PIXELFORMAT_INDEX8, false},
        {"palette", SDL_PIXELFORMAT_INDEX8, true},
    };
    for (const Case& c : cases)
        for (const auto& [w, h] : {std::pair{1, 1}, std::pair{37, 5}, std::pair{256, 130}}) {
            const std::string png = madePng(c.format, w, h, c.opaque, unsigned(w * 31 + h));
            ASSERT_FALSE(png.empty()) << c.what;
            EXPECT_EQ(compare(png), "") << c.what << " " << w << " x " << h;
        }
}

TEST(PngDecode, ADamagedImageStillFails) {
    std::string png = madePng(SDL_PIXELFORMAT_RGBA32, 64, 64, false, 7);
    ASSERT_FALSE(png.empty());
    const size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // Chunk data starts 4 bytes after the start of the type name, so offset 40 is byte 36 of the
    // data; noise of 64 * 64 * 4 = 16384 bytes leaves far more than that. XOR with a non-zero
    // value surely changes the byte, and the chunk's checksum no longer fits.
    png[idat + 40] = char(png[idat + 40] ^ 0x5a);  // inside the compressed pixels
    const eng::sdl::DecodedImage decoded =
        eng::sdl::decodeImage(png, eng::sdl::ImageKinds::PngOnly);
    EXPECT_FALSE(decoded.surface);
    EXPECT_FALSE(decoded.error.empty());
}

}  // namespace
