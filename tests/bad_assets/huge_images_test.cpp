// Images far larger than their place, and sizes that no image can have, through the driver on
// an overlay of the built pack: the splash's play button ("play_portrait.png", 260 x 110 at
// (398, 177)) swapped for a 4096 x 4096 image or placeholder covers every window size's whole
// frame, and used to crash SDL's software drawing in the screenshot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bad_assets/asset_folder.h"
#include "bad_assets/child_run.h"
#include "main/driver/driver.h"
#include "platform/render/sdl/image_loader.h"

namespace badassets {
namespace {

constexpr const char* kButton = "play_portrait.png";
constexpr float kButtonX = 398, kButtonY = 177;  // its place, design units
constexpr int kHuge = 4096;

struct Window {
    int width, height;
};
constexpr Window kWindows[] = {{768, 1024}, {1536, 2048}, {1080, 1920}, {384, 512}};

// The valid image's pixels: red and green count blocks of 16 along x and down y; blue is fixed,
// so nothing else on the splash passes for it.
uint32_t patternAt(int x, int y) {
    return 0xff000080u | (uint32_t((x >> 4) & 0xff) << 16) | (uint32_t((y >> 4) & 0xff) << 8);
}

std::string writeValidHugePng(const AssetFolder& folder) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kHuge, kHuge, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return SDL_GetError();
    for (int y = 0; y < kHuge; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kHuge; ++x) row[x] = patternAt(x, y);
    }
    folder.remove(kButton);
    const int saved = IMG_SavePNG(s, folder.path(kButton).c_str());
    SDL_FreeSurface(s);
    return saved == 0 ? "" : IMG_GetError();
}

// The pack's manifest with one entry changed (text: the JSON of the size).
void setManifestSize(const AssetFolder& folder, const std::string& size) {
    std::ifstream in(std::string(GLIMMORA_BUILD_DIR) + "assets/manifest.json");
    nlohmann::json manifest = nlohmann::json::parse(in);
    manifest["images"][kButton] = nlohmann::json::parse(size);
    folder.write("manifest.json", manifest.dump());
}

enum class Shows { Pattern, Placeholder };

struct HugeImage {
    const char* name;
    Shows shows;
    int logLines;  // naming the image
    std::string (*prepare)(const AssetFolder&);
};

const HugeImage kImages[] = {
    {"UndecodableHeaderClaiming4096", Shows::Placeholder, 1,
     [](const AssetFolder& f) {
         f.copyFixture("bad_assets/undecodable_4096.png", kButton);
         return std::string();
     }},
    {"Valid4096", Shows::Pattern, 0, writeValidHugePng},
    {"Truncated3000", Shows::Placeholder, 1,
     [](const AssetFolder& f) {
         f.copyFixture("bad_assets/truncated_3000.png", kButton);
         return std::string();
     }},
    {"Manifest4096ForAMissingImage", Shows::Placeholder, 1,
     [](const AssetFolder& f) {
         f.remove(kButton);
         setManifestSize(f, "[4096, 4096]");
         return std::string();
     }},
};

void PrintTo(const HugeImage& image, std::ostream* os) {
    *os << image.name;
}

// How far the shot is from what the huge button should show over the whole frame: for the
// pattern, the pixels off by more than one block; for the placeholder, the share of pixels
// that are not its checker (its name band takes a few per cent).
std::string judge(const std::string& shot, Shows shows, Window w) {
    const eng::sdl::DecodedImage img = eng::sdl::loadImage(shot);
    if (!img.surface) return "unreadable shot: " + img.error;
    if (img.surface->w != w.width || img.surface->h != w.height) return "shot of the wrong size";
    long off = 0;
    for (int py = 0; py < w.height; ++py) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(img.surface->pixels) + py * img.surface->pitch);
        for (int px = 0; px < w.width; ++px) {
            const uint32_t got = row[px] & 0xffffff;
            if (shows == Shows::Placeholder) {
                off += got != 0xff00ff && got != 0x600060;
                continue;
            }
            // Window pixel -> design point -> pixel of the image (rows from its top).
            const double dx = (px + 0.5) * 768.0 / w.width;
            const double dy = 1024.0 - (py + 0.5) * 1024.0 / w.height;
            const uint32_t want =
                patternAt(static_cast<int>(std::floor(dx - kButtonX + kHuge / 2)),
                          static_cast<int>(std::floor(kHuge / 2 - (dy - kButtonY))));
            const auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xff); };
            bool near = true;
            for (int shift : {0, 8, 16})
                near = near && std::abs(channel(got, shift) - channel(want, shift)) <= 1;
            off += !near;
        }
    }
    if (shows == Shows::Pattern) return "off " + std::to_string(off);
    const double share = double(off) / (double(w.width) * w.height);
    return share < 0.1 ? "checker" : "not the checker: " + std::to_string(share);
}

class HugeImages : public ::testing::TestWithParam<HugeImage> {};

TEST_P(HugeImages, DrawOverTheWholeFrameAtEveryWindowSize) {
    const HugeImage& image = GetParam();
    AssetFolder pack(AssetFolder::Start::PackOverlay);
    ASSERT_EQ(image.prepare(pack), "");
    for (const Window w : kWindows) {
        SCOPED_TRACE(std::to_string(w.width) + "x" + std::to_string(w.height));
        AssetFolder data;
        // A crash must not end the table: each window in a child of its own.
        const ChildRun run = runInChild([&] {
            glimmora::DriverOptions options;
            options.assetRoot = pack.root();
            options.dataFolder = data.root();
            options.windowWidth = w.width;
            options.windowHeight = w.height;
            options.quietLog = true;
            glimmora::Driver driver(options);
            driver.execute("frames 5");
            const nlohmann::json shot = driver.execute("screenshot a.png");
            if (!shot.value("ok", false)) return "screenshot failed: " + shot.dump();
            int lines = 0;
            const nlohmann::json log = driver.execute("log");
            for (const nlohmann::json& l : log["log"])
                lines += l.value("text", "").find(kButton) != std::string::npos;
            return judge(data.path("a.png"), image.shows, w) + ", lines " + std::to_string(lines);
        });
        if (!run.finished) {
            ADD_FAILURE() << run.how;
            continue;
        }
        const std::string want = image.shows == Shows::Pattern ? "off 0" : "checker";
        EXPECT_EQ(run.output, want + ", lines " + std::to_string(image.logLines));
    }
}

INSTANTIATE_TEST_SUITE_P(AsThePlayButton, HugeImages, ::testing::ValuesIn(kImages),
                         [](const ::testing::TestParamInfo<HugeImage>& info) {
                             return std::string(info.param.name);
                         });

// ---- sizes no image can have ----

TEST(ManifestSizes, OutOfRangeAreRefusedWithOneLineAndThePlayButtonStaysTappable) {
    struct Case {
        const char* size;
        bool refused;
    };
    const Case cases[] = {
        {"[260, 110]", false},    // the real one
        {"[1e39, 1e39]", true},   // infinite as a float
        {"[260, 1e39]", true},    //
        {"[0, 110]", true},       // no image is empty
        {"[-260, 110]", true},    //
        {"[40000, 110]", true},   // beyond what a PNG header may claim here
        {"[260.5, 110]", false},  // odd but finite
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        AssetFolder pack(AssetFolder::Start::PackOverlay);
        AssetFolder data;
        pack.remove(kButton);
        setManifestSize(pack, c.size);
        glimmora::DriverOptions options;
        options.assetRoot = pack.root();
        options.dataFolder = data.root();
        options.quietLog = true;
        glimmora::Driver driver(options);
        ASSERT_TRUE(driver.execute("frames 5").value("ok", false));
        int refusals = 0;
        const nlohmann::json log = driver.execute("log");
        for (const nlohmann::json& l : log["log"]) {
            const std::string text = l.value("text", "");
            refusals += text.find("asset manifest") != std::string::npos &&
                        text.find(kButton) != std::string::npos;
        }
        EXPECT_EQ(refusals, c.refused ? 1 : 0);
        ASSERT_TRUE(driver.execute("tap 398 177").value("ok", false));
        ASSERT_TRUE(driver.execute("wait 0.5").value("ok", false));
        EXPECT_EQ(driver.state()["running"], "Main_screen") << "the play button works";
    }
}

}  // namespace
}  // namespace badassets
