// The skeletons' atlas regions drawn from SVG sources: a family's source (art/Girl/<region>.svg)
// draws the region of every look in that look's colours, a page's own source
// (art/Girl_2/<region>.svg) wins for that page alone, and a misnamed or broken source, or a look
// whose colours do not match the first one's tones, stops the build naming it.
#include "assets/pack_sources.h"
#include "platform/skeleton/atlas.h"

namespace {

using assets_test::readFile;
using assets_test::readJson;
using assets_test::svgFilledWith;

class RegionArt : public assets_test::PackSources {
  protected:
    // The colour at the middle of a region of a page ("Girl_3", "lap") as 0xRRGGBBAA.
    uint32_t regionCentre(const std::string& page, const std::string& region) {
        std::string error;
        const auto atlas = eng::Atlas::parse(readFile((out() / (page + ".atlas")).string()), error);
        // The customers' pages are shared by four poses; the standing one's atlas names it.
        const auto figureAtlas =
            atlas ? atlas
                  : eng::Atlas::parse(
                        readFile((out() / ("Standing_girl_" + page.substr(5) + ".atlas")).string()),
                        error);
        if (!figureAtlas) {
            ADD_FAILURE() << page << ": " << error;
            return 0;
        }
        const eng::AtlasRegion* r = figureAtlas->findRegion(region);
        if (!r) {
            ADD_FAILURE() << page << " has no region " << region;
            return 0;
        }
        const eng::Rect box = r->footprint();
        return pixel(page + ".png", int(box.origin.x + box.size.width / 2),
                     int(box.origin.y + box.size.height / 2));
    }
    // A colour of the sources' skeletons.json as 0xRRGGBBFF: a look's ("looks", 2, "dress") or a
    // germ's ("germs", 1, "colour"), its base tone.
    uint32_t sourceColour(const char* list, int number, const char* key) {
        const nlohmann::json j = readJson((src() / "skeletons.json").string());
        nlohmann::json v = j[list][number - 1][key];
        if (v.is_array()) v = v.front();
        return uint32_t(std::stoul(v.get<std::string>().substr(1), nullptr, 16)) << 8 | 0xffu;
    }
    std::string colourText(const char* list, int number, const char* key) {
        char text[8];
        std::snprintf(text, sizeof text, "#%06x", sourceColour(list, number, key) >> 8);
        return text;
    }
};

TEST_F(RegionArt, AFamilysSourceDrawsEveryPageInItsOwnColours) {
    writeArt("Girl/lap", svgFilledWith(colourText("looks", 1, "dress")));
    writeArt("Germ/body", svgFilledWith(colourText("germs", 1, "colour")));
    ASSERT_EQ(build(), 0) << errors_;
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(regionCentre("Girl_" + std::to_string(n), "lap"),
                  sourceColour("looks", n, "dress"))
            << "look " << n;
    }
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(regionCentre("Germ_" + std::to_string(n), "body"),
                  sourceColour("germs", n, "colour"))
            << "germ " << n;
    }
}

TEST_F(RegionArt, APagesOwnSourceWinsForThatPageAlone) {
    writeArt("Girl/lap", svgFilledWith(colourText("looks", 1, "dress")));
    writeArt("Girl_2/lap", svgFilledWith("#00ff00"));
    ASSERT_EQ(build(), 0) << errors_;
    EXPECT_EQ(regionCentre("Girl_2", "lap"), 0x00ff00ffu);
    EXPECT_EQ(regionCentre("Girl_1", "lap"), sourceColour("looks", 1, "dress"));
    EXPECT_EQ(regionCentre("Girl_3", "lap"), sourceColour("looks", 3, "dress"));
}

TEST_F(RegionArt, AMisnamedOrBrokenSourceOrAMismatchedPaletteStopsTheBuildNamingIt) {
    struct Case {
        const char* name;  // the art file written, or "" for a change of the looks
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"Girl/lapp", svgFilledWith("#00ff00"), "art/Girl/lapp.svg: no region of that name"},
        {"Girl_3/lap", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect", "art/Girl_3/lap.svg"},
        {"Germ/body", "", "art/Germ/body.svg: empty"},
        {"", "", "look 2: colour \"skin\" needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::filesystem::remove_all(src() / "art");
        std::filesystem::copy(GLIMMORA_SOURCE_DIR "assets/art", src() / "art",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(GLIMMORA_SOURCE_DIR "assets/skeletons.json", src() / "skeletons.json",
                              std::filesystem::copy_options::overwrite_existing);
        if (*c.name) {
            writeArt(c.name, c.text);
        } else {
            // The second look gets one tone more of her skin than the first has.
            nlohmann::json j = readJson((src() / "skeletons.json").string());
            nlohmann::json& skin = j["looks"][1]["skin"];
            if (!skin.is_array()) skin = nlohmann::json::array({skin});
            skin.push_back("#123456");
            std::ofstream(src() / "skeletons.json") << j.dump(1);
        }
        EXPECT_NE(build(), 0);
        EXPECT_NE(errors_.find(c.message), std::string::npos) << errors_;
    }
}

}  // namespace
