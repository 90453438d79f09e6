// The popups' dimmers cover the whole window, on every window shape and with every squeeze
// above them (the language popup's own, the level map's, the ad banner's): the dimmer's box
// holds the window, and along every edge of the frame the picture is what it was before the
// popup, under the dimmer's colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "driver/driver_test_support.h"
#include "hall/hall.h"
#include "platform/core/menu.h"
#include "platform/core/sprite.h"
#include "platform/engine.h"
#include "texts/text_frame.h"

namespace glimmora::testing {
namespace {

struct Window {
    int width, height;
};
// The design shape, two phones with a status-bar inset (portrait and landscape), a tablet
// turned on its side.
constexpr Window kWindows[] = {{768, 1024}, {640, 1136}, {568, 320}, {1024, 768}};

struct Popup {
    const char* name;
    std::function<void(Driver&)> open;  // the screen beneath, then the popup over it
    std::function<void(Driver&)> beneath;
    const char* dimmer;
};

const eng::Node* findTexture(const eng::Node& root, const std::string& texture) {
    const eng::Node* found = nullptr;
    std::function<void(const eng::Node&)> visit = [&](const eng::Node& n) {
        const eng::Sprite* s = eng::nodeCast<eng::Sprite>(&n);
        const eng::MenuItemImage* m = eng::nodeCast<eng::MenuItemImage>(&n);
        if (!found && ((s && s->textureName() == texture) ||
                       (m && m->currentTexture() && m->currentTexture()->name == texture)))
            found = &n;
        for (const eng::NodePtr& c : n.getChildren()) visit(*c);
    };
    visit(root);
    return found;
}

void tapLanguageButton(Driver& d) {
    const eng::Node* button =
        findTexture(*d.engine().director().getRunningScene(), "Main_screen_mulity.png");
    ASSERT_NE(button, nullptr);
    const eng::Rect box =
        button->getParent()->nodeToWorldTransform().applyToRect(button->getBoundingBox());
    ok(d, "tap " + std::to_string(box.midX()) + " " + std::to_string(box.midY()));
    ok(d, "frames 2");
}

const Popup kPopups[] = {
    {"language popup over the main screen", [](Driver& d) { tapLanguageButton(d); },
     [](Driver& d) {
         ok(d, "scene Main_screen");
         ok(d, "wait 2");
     },
     "Complete_PopupBg.png"},
    {"language popup over the level map", [](Driver& d) { tapLanguageButton(d); },
     [](Driver& d) {
         ok(d, "scene LevelScreen");
         ok(d, "wait 0.5");
     },
     "Complete_PopupBg.png"},
    {"result popup under the banner's squeeze",
     [](Driver& d) {
         Hall* hall = nullptr;
         for (const eng::NodePtr& c : d.engine().director().getRunningScene()->getChildren())
             if (!hall) hall = dynamic_cast<Hall*>(c.get());
         ASSERT_NE(hall, nullptr);
         hall->Level_complete_popup(true);
         ok(d, "wait 0.9");
     },
     [](Driver& d) {
         ok(d, "scene Hall");
         ok(d, "java ScaleMyView 84");
         ok(d, "wait 0.6");  // squeezed
     },
     "PopUp_Bg.png"},
};

class DimOverlays : public ::testing::TestWithParam<Window> {};

TEST_P(DimOverlays, CoverTheWholeWindow) {
    const Window w = GetParam();
    for (const Popup& popup : kPopups) {
        SCOPED_TRACE(std::string(popup.name) + " in " + std::to_string(w.width) + "x" +
                     std::to_string(w.height));
        TempFolder folder;
        DriverOptions options = optionsIn(folder);
        options.windowWidth = w.width;
        options.windowHeight = w.height;
        Driver d(options);
        popup.beneath(d);
        texts_test::Frame before, after;
        ASSERT_TRUE(before.load(ok(d, "screenshot before.png")["file"].get<std::string>()));
        popup.open(d);
        if (::testing::Test::HasFatalFailure()) return;

        const eng::Node& scene = *d.engine().director().getRunningScene();
        const eng::Node* dimmer = findTexture(scene, popup.dimmer);
        ASSERT_NE(dimmer, nullptr);
        const eng::Rect box =
            dimmer->getParent()->nodeToWorldTransform().applyToRect(dimmer->getBoundingBox());
        const eng::Size world = d.engine().director().getWinSize();
        EXPECT_LE(box.minX(), 0.5f);
        EXPECT_LE(box.minY(), 0.5f);
        EXPECT_GE(box.maxX(), world.width - 0.5f);
        EXPECT_GE(box.maxY(), world.height - 0.5f);

        ASSERT_TRUE(after.load(ok(d, "screenshot after.png")["file"].get<std::string>()));
        ASSERT_EQ(after.width, w.width);
        // Along every edge of the frame, a pixel every tenth of the way: what was there before,
        // under the dimmer's colour (taken from its picture in the pack).
        texts_test::Frame dim;
        ASSERT_TRUE(dim.load(std::string(GLIMMORA_BUILD_DIR) + "assets/" + popup.dimmer));
        const SDL_Color shade = dim.at(dim.width / 2, dim.height / 2);
        const float a = shade.a / 255.f;
        auto undimmed = [&](SDL_Color was, SDL_Color now) {
            for (auto [b, n, c] : {std::tuple{was.r, now.r, shade.r},
                                   {was.g, now.g, shade.g},
                                   {was.b, now.b, shade.b}}) {
                if (std::abs(float(n) - (float(b) * (1 - a) + float(c) * a)) > 14) return true;
            }
            return false;
        };
        int undimmedPoints = 0, points = 0;
        for (int k = 0; k <= 10; ++k) {
            const int x = std::min(w.width - 1, k * w.width / 10);
            const int y = std::min(w.height - 1, k * w.height / 10);
            for (auto [px, py] : {std::pair{x, 1}, {x, w.height - 2}, {1, y}, {w.width - 2, y}}) {
                ++points;
                if (undimmed(before.at(px, py), after.at(px, py))) {
                    ++undimmedPoints;
                    ADD_FAILURE() << "not dimmed at " << px << ", " << py;
                }
            }
        }
        EXPECT_EQ(undimmedPoints, 0) << "of " << points << " points on the window's edges";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, DimOverlays, ::testing::ValuesIn(kWindows), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
}  // namespace glimmora::testing
