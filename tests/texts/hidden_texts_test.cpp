// No text that stays on screen (popup texts, the level number, coin counts, countdowns, the
// reward's word) is hidden by a picture drawn after it: on every stop of the tour and every few
// frames of whole levels played by the autoplay, each shown text is compared with the pictures
// drawn after it (z and tree order, as the renderer draws), where their pixels are opaque. The
// meant cases are said below with why; a picture planted over a text is found.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/pictures.h"
#include "driver/driver_test_support.h"
#include "platform/core/sprite.h"
#include "texts/drawn_pieces.h"
#include "texts/tour.h"

namespace glimmora::testing {
namespace {

using texts_test::Piece;

// More of a text's box than this hidden counts: a picture's soft rim may graze a box's corner
// where no glyph is.
constexpr double kHiddenAtMost = 0.04;

struct Hidden {
    std::string text, by;
    double share;
    uint64_t textNode = 0, byNode = 0;
    eng::Vec2 byAt;  // where the hiding node stands (world)
};

eng::Rect worldBox(const Piece& p) {
    if (p.corners.empty()) return p.params.toWorld.applyToRect(p.dst);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const eng::TexturedVertex& v : p.corners) {
        const eng::Vec2 w = p.params.toWorld.apply(v.pos);
        x0 = std::min(x0, w.x), y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

// The texts on stage that pictures drawn after them hide.
std::vector<Hidden> hiddenTexts(eng::Node& scene, texts_test::Opacity& opacity) {
    const std::vector<Piece> pieces = texts_test::drawnPieces(scene);
    const eng::Rect screen(0, 0, 768, 1024);
    // A popup spreads its dimmer over the whole window: the screen beneath, texts and all, is
    // put away on purpose. Only what is drawn after the last such picture is on show.
    size_t onShow = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const eng::Rect b = worldBox(pieces[i]);
        if (!pieces[i].label && pieces[i].params.opacity > 0 && b.minX() <= 1 && b.minY() <= 1 &&
            b.maxX() >= 767 && b.maxY() >= 1023)
            onShow = i;
    }
    std::vector<Hidden> out;
    for (size_t i = onShow; i < pieces.size(); ++i) {
        const Piece& text = pieces[i];
        if (!text.label || text.params.opacity == 0 || text.label->getShownString().empty())
            continue;
        const eng::Rect box = worldBox(text);
        if (box.size.width < 1 || box.size.height < 1 || !box.intersectsRect(screen)) continue;
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& picture = pieces[j];
            if (picture.label || !worldBox(picture).intersectsRect(box)) continue;
            const double share = texts_test::hiddenShare(text, picture, opacity);
            const std::string by = texts_test::describe(picture);
            if (share > kHiddenAtMost) {
                const eng::AffineTransform at = picture.node->nodeToWorldTransform();
                out.push_back({texts_test::describe(text),
                               by,
                               share,
                               text.node->id(),
                               picture.node->id(),
                               {at.tx, at.ty}});
            }
        }
    }
    return out;
}

std::string listed(const std::vector<Hidden>& hidden) {
    std::ostringstream s;
    for (const Hidden& h : hidden)
        s << "\n  " << h.text << " is " << int(h.share * 100 + 0.5) << " % under " << h.by;
    return s.str();
}

std::unique_ptr<Driver> driverIn(const TempFolder& folder, const PictureLanguage& language) {
    auto d = std::make_unique<Driver>(optionsIn(folder));
    pickLanguage(*d, language);
    return d;
}

class HiddenTexts : public ::testing::TestWithParam<PictureLanguage> {};

TEST_P(HiddenTexts, NoTextOfAnyScreenOrPopupIsUnderAPictureDrawnAfterIt) {
    for (const Stop& stop : tourStops()) {
        SCOPED_TRACE(stop.name);
        TempFolder folder;
        std::unique_ptr<Driver> d = driverIn(folder, GetParam());
        texts_test::Opacity opacity(d->options().assetRoot);
        stop.open(*d);
        if (::testing::Test::HasFatalFailure()) return;
        const std::vector<Hidden> hidden =
            hiddenTexts(*d->engine().director().getRunningScene(), opacity);
        EXPECT_TRUE(hidden.empty()) << stop.name << ":" << listed(hidden);
    }
}

// Customers walk, sit, count down and leave; rooms step through their tools: every few frames
// of levels played in full. What moves on between two looks is passing by, and meant: a customer
// walking along the lane in front of the stations passes in front of a seated one's countdown for
// a second (the nearer figure is drawn in front), a customer or a tool in the finger's hand goes
// where the finger goes. What stays put over a text for two looks in a row is a fault.
TEST_P(HiddenTexts, NoTextIsUnderAPictureThatStaysWhileLevelsArePlayed) {
    TempFolder folder;
    std::unique_ptr<Driver> d = driverIn(folder, GetParam());
    ok(*d, "store-set EnableLevel int 20");
    texts_test::Opacity opacity(d->options().assetRoot);
    std::map<std::pair<uint64_t, uint64_t>, Hidden> before;  // the last look's, by text and node
    std::map<std::string, std::pair<int, Hidden>> staying;   // by text and picture: looks, worst
    int looks = 0;
    for (const auto& [first, last] : {std::pair{1, 2}, std::pair{12, 12}}) {
        playAndLook(*d, first, last, [&](eng::Node& scene) {
            ++looks;
            std::map<std::pair<uint64_t, uint64_t>, Hidden> now;
            for (const Hidden& h : hiddenTexts(scene, opacity)) {
                const std::pair<uint64_t, uint64_t> key{h.textNode, h.byNode};
                now[key] = h;
                const auto last = before.find(key);
                if (last == before.end() || std::abs(last->second.byAt.x - h.byAt.x) > 0.5f ||
                    std::abs(last->second.byAt.y - h.byAt.y) > 0.5f)
                    continue;
                auto& [times, worst] = staying[h.text + " under " + h.by];
                if (times++ == 0 || h.share > worst.share) worst = h;
            }
            before = std::move(now);
        });
    }
    EXPECT_GT(looks, 1000);
    std::vector<Hidden> worst;
    std::ostringstream counts;
    for (const auto& [key, found] : staying) {
        worst.push_back(found.second);
        counts << "\n  " << key << ": " << found.first << " of " << looks << " looks";
    }
    EXPECT_TRUE(staying.empty()) << listed(worst) << counts.str();
}

INSTANTIATE_TEST_SUITE_P(Languages, HiddenTexts, ::testing::ValuesIn(kPictureLanguages),
                         languageName);

// The check sees what it is for: a picture moved over a text is found, and the same picture
// beside it is not.
TEST(HiddenTextsCheck, FindsAPictureMovedOverATextAndNotOneBesideIt) {
    TempFolder folder;
    Driver d(optionsIn(folder));
    texts_test::Opacity opacity(d.options().assetRoot);
    ok(d, "store-set CoinCollect int 12345");
    ok(d, "scene LevelScreen");
    ok(d, "wait 0.5");
    eng::Node& scene = *d.engine().director().getRunningScene();
    ASSERT_TRUE(hiddenTexts(scene, opacity).empty());

    const eng::Label* coins = nullptr;
    for (const Piece& p : texts_test::drawnPieces(scene))
        if (p.label && p.label->getString() == "12345") coins = p.label;
    ASSERT_NE(coins, nullptr);
    const eng::Vec2 at = coins->convertToWorldSpace(
        {coins->getContentSize().width / 2, coins->getContentSize().height / 2});
    // A plain opaque picture of the pack, last in the scene.
    eng::SpritePtr planted = eng::Sprite::create("Spa_Towel.png");
    scene.addChild(planted, 1000);
    planted->setPosition(at);
    const std::vector<Hidden> hidden = hiddenTexts(scene, opacity);
    ASSERT_EQ(hidden.size(), 1u) << listed(hidden);
    EXPECT_EQ(hidden[0].text, "\"12345\"");
    EXPECT_EQ(hidden[0].by, "Spa_Towel.png");
    EXPECT_GT(hidden[0].share, 0.5);

    // Just left of the text's box.
    const eng::Rect box =
        coins->getParent()->nodeToWorldTransform().applyToRect(coins->getBoundingBox());
    planted->setPosition(box.minX() - planted->getContentSize().width / 2 - 2, at.y);
    EXPECT_TRUE(hiddenTexts(scene, opacity).empty()) << listed(hiddenTexts(scene, opacity));
}

}  // namespace
}  // namespace glimmora::testing
