// No picture is cut by the screen's edges: on every stop of the tour and every few frames of
// whole levels played by the autoplay, a picture that stands still and shows part of itself
// keeps its opaque pixels on the screen. What slides in or out moves between two looks and is
// passing by. The pictures meant to run past an edge are listed with why.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "driver/driver_test_support.h"
#include "platform/core/sprite.h"
#include "texts/drawn_pieces.h"
#include "texts/tour.h"

namespace glimmora::testing {
namespace {

// Past this share of its opaque part beyond the edges, a picture is cut (its soft rim aside).
constexpr double kOutsideAtMost = 0.03;

struct Listed {
    const char* picture;
    const char* why;
};
const Listed kMeant[] = {
    {"LevelScreenBackground.png", "the level map's background is taller than the screen"},
    {"Hall_clothes.png", "the clothes rack stands in the hall's bottom-left corner, into the room"},
    {"Hall_Down_table.png", "the counter stands at the hall's bottom edge, into the room"},
    {"Hall_Panel.png", "the tool panel rests on the hall's bottom edge"},
    {"Spa_Cloth.png", "her robe goes on below the portrait's bottom edge"},
    {"Panel_tool_use2.png", "the suction pipe's hose runs off to its pump, out of the picture"},
};
template <size_t N>
bool among(const Listed (&list)[N], const std::string& picture) {
    for (const Listed& l : list)
        if (picture == l.picture) return true;
    return false;
}

struct Cut {
    std::string picture;
    double outside;
    uint64_t node;
    eng::Vec2 at;
};

// The pictures on stage past the screen's edges: after the first one that spans the whole
// screen (what lies behind a background is never seen).
std::vector<Cut> cutPictures(eng::Node& scene, texts_test::Opacity& opacity) {
    const std::vector<texts_test::Piece> pieces = texts_test::drawnPieces(scene);
    const eng::Rect screen(0, 0, 768, 1024);
    size_t first = 0;
    while (first < pieces.size()) {
        const eng::Rect b = pieces[first].params.toWorld.applyToRect(pieces[first].dst);
        if (!pieces[first].label && pieces[first].corners.empty() && b.minX() <= 1 &&
            b.minY() <= 1 && b.maxX() >= 767 && b.maxY() >= 1023)
            break;
        ++first;
    }
    std::vector<Cut> out;
    for (size_t i = first; i < pieces.size(); ++i) {
        const texts_test::Piece& p = pieces[i];
        if (p.label) continue;
        const double outside = texts_test::shareOutside(p, screen, opacity);
        const std::string name = texts_test::describe(p);
        if (outside <= kOutsideAtMost || among(kMeant, name)) continue;
        const eng::AffineTransform t = p.node->nodeToWorldTransform();
        out.push_back({name, outside, p.node->id(), {t.tx, t.ty}});
    }
    return out;
}

// Per picture: in how many looks it stood cut, and its worst share outside.
using Found = std::map<std::string, std::pair<int, double>>;

std::string said(const Found& found, int looks) {
    std::ostringstream s;
    for (const auto& [picture, n] : found)
        s << "\n  " << picture << " is " << int(n.second * 100 + 0.5) << " % off the screen in "
          << n.first << " of " << looks << " looks";
    return s.str();
}

TEST(CutPictures, NoneStandsPastTheScreensEdges) {
    texts_test::Opacity opacity(DriverOptions().assetRoot);
    Found found;
    int looks = 0;
    std::map<uint64_t, eng::Vec2> before;  // the last look's cut pictures, by node
    auto look = [&](eng::Node& scene) {
        ++looks;
        std::map<uint64_t, eng::Vec2> now;
        for (const Cut& c : cutPictures(scene, opacity)) {
            now[c.node] = c.at;
            const auto last = before.find(c.node);
            if (last == before.end() || std::abs(last->second.x - c.at.x) > 0.5f ||
                std::abs(last->second.y - c.at.y) > 0.5f)
                continue;
            auto& [times, worst] = found[c.picture];
            ++times;
            worst = std::max(worst, c.outside);
        }
        before = std::move(now);
    };
    for (const Stop& stop : tourStops()) {
        SCOPED_TRACE(stop.name);
        TempFolder folder;
        Driver d(optionsIn(folder));
        stop.open(d);
        if (::testing::Test::HasFatalFailure()) return;
        before.clear();
        // A stop stands still: looked at twice.
        for (int i = 0; i < 2; ++i) look(*d.engine().director().getRunningScene());
    }
    TempFolder folder;
    Driver d(optionsIn(folder));
    ok(d, "store-set EnableLevel int 20");
    for (const auto& [first, last] : {std::pair{1, 2}, std::pair{12, 12}}) {
        before.clear();
        playAndLook(d, first, last, look);
    }
    EXPECT_GT(looks, 1000);
    EXPECT_TRUE(found.empty()) << said(found, looks);
}

// The check sees what it is for: a tool moved half past the bottom edge is found.
TEST(CutPicturesCheck, FindsAToolMovedHalfPastTheBottomEdge) {
    TempFolder folder;
    Driver d(optionsIn(folder));
    texts_test::Opacity opacity(d.options().assetRoot);
    ok(d, "scene Main_screen");
    ok(d, "wait 2.5");
    eng::Node& scene = *d.engine().director().getRunningScene();
    ASSERT_TRUE(cutPictures(scene, opacity).empty());
    eng::SpritePtr planted = eng::Sprite::create("Spa_Steamer.png");
    scene.addChild(planted, 1000);
    planted->setPosition(384, 0);
    const std::vector<Cut> cut = cutPictures(scene, opacity);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].picture, "Spa_Steamer.png");
    EXPECT_GT(cut[0].outside, 0.3);
    planted->setPosition(384, 300);
    EXPECT_TRUE(cutPictures(scene, opacity).empty());
}

}  // namespace
}  // namespace glimmora::testing
