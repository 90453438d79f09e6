// The hall's request icons and panel tools are told apart by shape and by colour for every
// player: under deutan, protan and tritan simulation every pair still differs clearly.
#include <gtest/gtest.h>

#include <sstream>

#include "assets/colour_vision.h"

namespace {

using namespace assets_test;

const std::string kPack = GLIMMORA_BUILD_DIR "assets/";
constexpr Vision kVisions[] = {Vision::Normal, Vision::Deutan, Vision::Protan, Vision::Tritan};
// Mean CIELAB difference per pixel, and between the mean colours of the opaque parts: about 2.3
// is a just-noticeable difference, so these are many times what the eye needs.
constexpr float kClearPixels = 12.f;
constexpr float kClearColour = 15.f;
// Two silhouettes are their own when they share at most this part of their area.
constexpr float kMostSharedShape = 0.75f;

struct Group {
    const char* what;
    std::vector<std::string> images;
    std::array<float, 3> background;  // what they are drawn on
    bool ownSilhouettes;              // the panel tools share their round plate
};

const Group kGroups[] = {
    {"request icons",
     {"DownPanelTool1.png", "Tool_0_PopUp.png", "Tool_1_PopUp.png", "Tool_3_PopUp.png"},
     {1.f, 1.f, 1.f},
     true},
    {"panel tools",
     {"PanelTool_0.png", "PanelTool_1.png", "PanelTool_2.png", "PanelTool_3.png"},
     {0.71f, 0.55f, 1.f},
     false},
};

TEST(ToolPictures, EveryPairDiffersClearlyUnderEachColourVision) {
    for (const Group& g : kGroups) {
        std::vector<Picture> pictures;
        for (const std::string& name : g.images) {
            pictures.push_back(loadPicture(kPack + name, g.background));
            ASSERT_GT(pictures.back().width, 0) << name << " cannot be read";
        }
        std::ostringstream table;
        bool allClear = true;
        for (size_t i = 0; i < pictures.size(); ++i) {
            for (size_t j = i + 1; j < pictures.size(); ++j) {
                const std::string pair = g.images[i] + " / " + g.images[j];
                if (g.ownSilhouettes) {
                    const float shared = shapeOverlap(pictures[i], pictures[j]);
                    EXPECT_LE(shared, kMostSharedShape)
                        << g.what << ": " << pair << " have nearly one silhouette";
                }
                for (Vision v : kVisions) {
                    const float pixels = meanDifference(pictures[i], pictures[j], v);
                    const float colour = meanColourDifference(pictures[i], pictures[j], v);
                    const bool clear = pixels >= kClearPixels && colour >= kClearColour;
                    allClear = allClear && clear;
                    table << "\n  " << pair << " " << visionName(v) << ": pixels " << pixels
                          << ", colour " << colour << (clear ? "" : "  <- too close");
                }
            }
        }
        EXPECT_TRUE(allClear) << g.what << ":" << table.str();
    }
}

// The check itself tells a recoloured copy from its original only by colour, so it would
// catch two icons drawn alike in colours that a deficiency merges.
TEST(ToolPictures, TheSimulationMergesAnOrangeAndAnOliveForProtansOnly) {
    Picture orange, olive;
    for (Picture* p : {&orange, &olive}) {
        p->width = p->height = 1;
        p->alpha = {1.f};
    }
    orange.rgb = {{{0.80f, 0.35f, 0.10f}}};  // #cc5a1a
    olive.rgb = {{{0.54f, 0.42f, 0.10f}}};   // #8a6a1a
    EXPECT_GT(meanDifference(orange, olive, Vision::Normal), 20.f);
    EXPECT_LT(meanDifference(orange, olive, Vision::Protan), 5.f);
    EXPECT_GT(meanDifference(orange, olive, Vision::Deutan), 10.f);
    EXPECT_GT(meanDifference(orange, olive, Vision::Tritan), 20.f);
}

}  // namespace
