// A contact sheet of every image of the pack (atlas pages included), kept in the build's
// pictures/ folder for people to look over the art at once: each image fitted into a cell on a
// checkerboard (so that transparency shows), its name under it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

const std::string kPack = GLIMMORA_BUILD_DIR "assets/";
// Each cell leaves 10 pixels on either side of its image box, 4 above it and 16 below, where the
// label goes.
constexpr int kCell = 150, kImageBox = 130, kColumns = 12;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Squares are counted from the rectangle's own corner, so the pattern starts alike in each cell;
// the last column and row are trimmed to stay inside it.
void checkerboard(SDL_Surface* sheet, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; y += 10) {
        for (int x = r.x; x < r.x + r.w; x += 10) {
            SDL_Rect square{x, y, std::min(10, r.x + r.w - x), std::min(10, r.y + r.h - y)};
            const bool dark = ((x - r.x) / 10 + (y - r.y) / 10) % 2;
            SDL_FillRect(sheet, &square, dark ? 0xFFD8D8D8u : 0xFFF4F4F4u);
        }
    }
}

TEST(ContactSheet, ShowsEveryImageOfThePack) {
    std::ifstream in(kPack + "manifest.json");
    // Parsing without exceptions turns a missing or malformed manifest into a discarded value,
    // which the assertion below reports.
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(manifest.is_object() && manifest.contains("images")) << "no manifest.json";
    const auto& images = manifest["images"];
    // Rounds up to whole rows: 13 images give (13 + 11) / 12 = 2.
    const int rows = int(images.size() + kColumns - 1) / kColumns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, kColumns * kCell, rows * kCell, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(sheet, nullptr);
    SDL_FillRect(sheet, nullptr, 0xFFFFFFFFu);
    // Labels are optional: without SDL_ttf or this font the sheet is still drawn, only without
    // names.
    const bool fonts = TTF_WasInit() || TTF_Init() == 0;
    TTF_Font* font = fonts ? TTF_OpenFont(kFont, 10) : nullptr;

    std::vector<std::string> unreadable;
    int i = 0;
    for (const auto& [name, size] : images.items()) {
        const int cx = (i % kColumns) * kCell, cy = (i / kColumns) * kCell;
        // Counted before the image is loaded, so an unreadable one keeps its bare checkerboard
        // cell and the later images stay in place.
        ++i;
        SDL_Rect box{cx + (kCell - kImageBox) / 2, cy + 4, kImageBox, kImageBox};
        checkerboard(sheet, box);
        SDL_Surface* image = IMG_Load((kPack + name).c_str());
        if (!image) {
            unreadable.push_back(name);
            continue;
        }
        // Images are only ever shrunk: 260 x 65 gets a fit of 0.5 and becomes 130 x 32, while 40 x
        // 40 keeps its size. The minimum of 1 below keeps a very thin image from rounding to
        // nothing.
        const float fit = std::min(
            1.f, std::min(float(kImageBox) / float(image->w), float(kImageBox) / float(image->h)));
        SDL_Rect at{0, 0, std::max(1, int(image->w * fit)), std::max(1, int(image->h * fit))};
        at.x = box.x + (kImageBox - at.w) / 2;
        at.y = box.y + (kImageBox - at.h) / 2;
        SDL_SetSurfaceBlendMode(image, SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(image, nullptr, sheet, &at);
        SDL_FreeSurface(image);
        if (font) {
            const std::string label = name.substr(0, name.size() - 4);
            if (SDL_Surface* text =
                    TTF_RenderUTF8_Blended(font, label.c_str(), {40, 20, 50, 255})) {
                // A label wider than its cell starts at the cell's left edge, so its beginning
                // stays in view.
                SDL_Rect t{cx + std::max(0, (kCell - text->w) / 2), cy + kImageBox + 5, 0, 0};
                SDL_BlitSurface(text, nullptr, sheet, &t);
                SDL_FreeSurface(text);
            }
        }
        (void)size;
    }
    if (font) TTF_CloseFont(font);
    // An expectation, not an assertion, so the sheet is still saved when some images fail.
    EXPECT_TRUE(unreadable.empty()) << unreadable.size() << " images cannot be read, the first "
                                    << (unreadable.empty() ? "" : unreadable.front());
    const std::filesystem::path out = std::filesystem::path(GLIMMORA_BUILD_DIR) / "pictures";
    std::filesystem::create_directories(out);
    EXPECT_EQ(IMG_SavePNG(sheet, (out / "contact_sheet.png").c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(sheet);
}

}  // namespace
