// Label extents from the real fonts, and the split between the copy path and the triangle
// path for every kind of transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/label.h"
#include "platform/core/layer.h"
#include "platform/render/sdl/font_library.h"
#include "platform/render/sdl/quad_placement.h"
#include "platform/render/sdl/ttf_text_measurer.h"
#include "render/render_world.h"

namespace {

using eng::AffineTransform;
using eng::Rect;
using eng::sdl::placeQuad;
using eng::sdl::QuadPlacement;

TEST(TextMeasurer, GivesTheRenderedExtentOfEachFontAlias) {
    ASSERT_FALSE(eng::sdl::FontLibrary::shared()->resolve("Arial").empty())
        << "no system font found (fonts-dejavu-core)";
    eng::sdl::TtfTextMeasurer m;
    const eng::Size one = m.measure("Congratulations!", "Arial", 35);
    const eng::Size bold = m.measure("Congratulations!", "GROBOLD", 35);
    const eng::Size unknown = m.measure("Congratulations!", "NoSuchFont", 35);
    const eng::Size unnamed = m.measure("Congratulations!", "", 35);
    const eng::Size two = m.measure("Congratulations!\nYou", "Arial", 35);
    const eng::Size half = m.measure("Congratulations!", "Arial", 17.5f);
    const eng::Size empty = m.measure("", "Arial", 35);

    // A line of 16 characters at 35 px is a few hundred units wide and about a line high.
    EXPECT_GT(one.width, 200.f);
    EXPECT_LT(one.width, 400.f);
    EXPECT_GE(one.height, 35.f);
    EXPECT_LT(one.height, 60.f);
    EXPECT_GT(bold.width, one.width);  // the display face is the heavy one
    EXPECT_EQ(unknown, one);           // unknown and empty names take the default face
    EXPECT_EQ(unnamed, one);
    EXPECT_EQ(two.width, one.width);  // the widest line
    EXPECT_NEAR(two.height, 2 * one.height, 2.f);
    EXPECT_NEAR(half.width, one.width / 2, one.width * 0.08f);
    EXPECT_EQ(empty.width, 0.f);
}

TEST(TextMeasurer, LabelsTakeTheirSizeFromIt) {
    rendertest::RenderWorld world;
    auto label = eng::Label::create("You have used all of the tools.", "Arial", 20);
    eng::sdl::TtfTextMeasurer m;
    EXPECT_EQ(label->getContentSize(), m.measure(label->getString(), "Arial", 20));
    label->setFontSize(10);
    EXPECT_LT(label->getContentSize().width, m.measure(label->getString(), "Arial", 20).width);
}

// A fit box keeps the label inside it: a short text keeps its size, a long one shrinks, and
// with wrap it breaks into lines where the box has the height, at spaces, or between any two
// Chinese or Japanese characters but never before their closing punctuation.
TEST(LabelFitBox, ShrinksOrWrapsTheTextIntoItsBox) {
    rendertest::RenderWorld world;
    struct Case {
        const char* text;
        float size;
        float width, height;
        bool wrap;
        int lines;     // of the text as shown
        bool shrinks;  // below the size asked for
    };
    const Case cases[] = {
        {"Menu", 50, 300, 80, false, 1, false},
        {"Recommencer", 50, 300, 80, false, 1, true},
        {"Recommencer", 50, 300, 80, true, 1, true},  // one word: nothing to break
        {"You have used all of the tools.", 30, 400, 100, true, 2, false},
        {"You have used all of the tools.", 30, 400, 40, true, 1, true},
        {"你已经用完了所有的工具。", 30, 240, 130, true, 2, false},
        {"すべての道具を使いました。", 30, 260, 130, true, 2, false},
        {"모든 도구를 사용했어요.", 30, 240, 130, true, 2, false},
        {"Nicht geschafft", 50, 300, 200, true, 2, false},
    };
    for (const Case& c : cases) {
        auto label = eng::Label::create(c.text, "GROBOLD", c.size);
        label->setFitBox({c.width, c.height}, c.wrap);
        const eng::Size size = label->getContentSize();
        const std::string shown = label->getShownString();
        EXPECT_LE(size.width, c.width) << c.text;
        EXPECT_LE(size.height, c.height) << c.text;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n') + 1, c.lines) << shown;
        EXPECT_EQ(label->getFontSize() < c.size, c.shrinks)
            << c.text << " " << label->getFontSize();
        EXPECT_EQ(label->getRequestedFontSize(), c.size);
        EXPECT_EQ(label->getString(), c.text);  // the shown text is the only one broken
        for (const char* closing : {"\n。", "\n！", "\n.", "\n!"})
            EXPECT_EQ(shown.find(closing), std::string::npos) << shown;
    }
    // A new string or size is fitted again; no box lets it be as large as it likes.
    auto label = eng::Label::create("Menu", "GROBOLD", 50);
    label->setFitBox({150, 80});
    const float menu = label->getFontSize();
    label->setString("Hauptmenü und mehr");
    EXPECT_LT(label->getFontSize(), menu);
    EXPECT_LE(label->getContentSize().width, 150.f);
    label->setFitBox({});
    EXPECT_EQ(label->getFontSize(), 50.f);
    // A box too small for anything stops at the smallest size rather than vanishing.
    label->setFitBox({4, 4});
    EXPECT_EQ(label->getFontSize(), eng::Label::kMinFontSize);
}

// An outline widens the label by its width on every side and is drawn beneath the fill in its
// own colour, whatever the label's tint.
TEST(LabelOutline, EdgesTheGlyphsInItsColour) {
    rendertest::RenderWorld world;
    auto scene = eng::Scene::create();
    auto plain = eng::Label::create("HI", "GROBOLD", 80);
    auto edged = eng::Label::create("HI", "GROBOLD", 80);
    edged->setOutline({20, 0, 120}, 4);
    const eng::Size a = plain->getContentSize(), b = edged->getContentSize();
    EXPECT_FLOAT_EQ(b.width, a.width + 8);
    EXPECT_FLOAT_EQ(b.height, a.height + 8);
    edged->setColor({255, 255, 255});
    edged->setPosition(384, 512);
    scene->addChild(edged);
    world.show(scene);
    const rendertest::Image shot = world.screenshot("outline.png");
    ASSERT_TRUE(shot.valid());
    // Across the middle of the text: white fill with the edge colour on both sides of a stroke.
    int white = 0, edge = 0;
    for (int x = 384 - int(b.width / 2); x < 384 + int(b.width / 2); ++x) {
        const rendertest::Rgb c = rendertest::rgbOf(shot.at(x, 512));
        white += c.r > 240 && c.g > 240 && c.b > 240;
        edge += c.r < 40 && c.g < 20 && c.b > 100 && c.b < 140;
    }
    EXPECT_GT(white, 10);
    EXPECT_GT(edge, 8);
}

// Output pixels of a 768 x 1024 world drawn 1:1.
AffineTransform screen() {
    return eng::sdl::viewTransform(Rect(0, 0, 768, 1024), 768, 1024);
}

AffineTransform rotateScale(float deg, float sx, float sy) {
    // Node convention: positive degrees turn clockwise on screen.
    const float r = -deg * 3.14159265f / 180.f;
    return {std::cos(r) * sx, std::sin(r) * sx, -std::sin(r) * sy, std::cos(r) * sy, 100, 200};
}

TEST(QuadPlacement, UsesTheCopyPathUnlessSkewed) {
    struct Case {
        const char* what;
        AffineTransform node;
        bool flipX, flipY;
        bool rectangular;
        double angle;
        bool flipH, flipV;
        float width, height;
    };
    const AffineTransform squeezed{2, 0, 0, 1, 0, 0};
    const Case cases[] = {
        {"upright", rotateScale(0, 1, 1), false, false, true, 0, false, false, 40, 20},
        {"turned clockwise", rotateScale(30, 1, 1), false, false, true, 30, false, false, 40, 20},
        {"turned back", rotateScale(-120, 1, 1), false, false, true, -120, false, false, 40, 20},
        {"scaled per axis", rotateScale(0, 2, 3), false, false, true, 0, false, false, 80, 60},
        {"mirrored by scale", rotateScale(0, -1, 1), false, false, true, 0, true, false, 40, 20},
        {"upside down by scale", rotateScale(0, 1, -1), false, false, true, 0, false, true, 40, 20},
        {"both axes negative", rotateScale(0, -1, -1), false, false, true, 180, false, false, 40,
         20},
        {"sprite flipX", rotateScale(0, 1, 1), true, false, true, 0, true, false, 40, 20},
        {"flipX undoes scale -1", rotateScale(0, -1, 1), true, false, true, 0, false, false, 40,
         20},
        {"flipY, turned", rotateScale(45, 1, 1), false, true, true, 45, false, true, 40, 20},
        {"quarter turn", rotateScale(90.0000001f, 1, 1), false, false, true, 90, false, false, 40,
         20},
        {"turned in a squeezed parent", squeezed.concat(rotateScale(45, 1, 1)), false, false, false,
         0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QuadPlacement q =
            placeQuad(screen().concat(c.node), Rect(0, 0, 40, 20), c.flipX, c.flipY);
        ASSERT_FALSE(q.empty);
        EXPECT_EQ(q.rectangular, c.rectangular);
        if (!c.rectangular) continue;
        EXPECT_NEAR(q.angle, c.angle, 1e-3);
        EXPECT_EQ(q.flipH, c.flipH);
        EXPECT_EQ(q.flipV, c.flipV);
        EXPECT_NEAR(q.width, c.width, 1e-3);
        EXPECT_NEAR(q.height, c.height, 1e-3);
        // The box's centre is where the node rectangle's centre lands.
        const eng::Vec2 centre = screen().concat(c.node).apply({20, 10});
        EXPECT_NEAR(q.centerX, centre.x, 1e-3);
        EXPECT_NEAR(q.centerY, centre.y, 1e-3);
    }
}

TEST(QuadPlacement, ZeroScaleDrawsNothing) {
    EXPECT_TRUE(
        placeQuad(screen().concat(rotateScale(0, 0, 1)), Rect(0, 0, 40, 20), false, false).empty);
    EXPECT_TRUE(placeQuad(screen(), Rect(0, 0, 40, 0), false, false).empty);
}

TEST(QuadPlacement, ClippingKeepsTheTextureWhereItWas) {
    using eng::sdl::TexturedPoint;
    // A 200 x 100 box from x = -100: its left half is off the 768 x 1024 output.
    const std::array<TexturedPoint, 4> quad{
        {{{-100, 100}, {0, 1}}, {{100, 100}, {1, 1}}, {{100, 0}, {1, 0}}, {{-100, 0}, {0, 0}}}};
    const eng::sdl::TexturedPolygon poly =
        eng::sdl::clipQuadToRect(quad, eng::Rect(0, 0, 768, 1024));
    ASSERT_EQ(poly.count, 4);
    for (int i = 0; i < poly.count; ++i) {
        const TexturedPoint& p = poly.points[i];
        EXPECT_GE(p.pos.x, 0.f);
        // u follows x: the visible half starts half way through the image.
        EXPECT_NEAR(p.uv.x, (p.pos.x + 100) / 200, 1e-5);
        EXPECT_NEAR(p.uv.y, p.pos.y / 100, 1e-5);
    }
    // Wholly outside: nothing left.
    std::array<TexturedPoint, 4> away = quad;
    for (TexturedPoint& p : away) p.pos.x -= 1000;
    EXPECT_LT(eng::sdl::clipQuadToRect(away, eng::Rect(0, 0, 768, 1024)).count, 3);
}

// What a copy costs SDL's software renderer in temporary pixels decides the path: turned copies
// cost their turned box, however thin they are.
TEST(QuadPlacement, ACopyCostsTheTemporaryImagesOfItsTurnedBox) {
    constexpr double kPi = 3.14159265358979323846;
    struct Case {
        const char* what;
        eng::AffineTransform toPixels;
        eng::Size image;
        double pixels, tolerance;
    };
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    // World (y up) to the pixels of a 768 x 1024 output (y down), turned and scaled about the
    // centre.
    const auto turned = [](double deg, float scale) {
        const float r = float(deg * kPi / 180);
        const eng::AffineTransform world{scale * std::cos(r),
                                         scale * std::sin(r),
                                         -scale * std::sin(r),
                                         scale * std::cos(r),
                                         384,
                                         512};
        return eng::sdl::viewTransform(eng::Rect(0, 0, 768, 1024), 768, 1024).concat(world);
    };
    const Case cases[] = {
        {"upright at its size", turned(0, 1), {300, 200}, 0, 0},
        {"upright, scaled, inside the output", turned(0, 2), {100, 100}, 0, 0},
        {"upright, scaled past the output", turned(0, 10), {100, 100}, 1000.0 * 1000, 1},
        {"a thin strip turned 30 degrees",
         turned(30, 1),
         {4096, 4},
         4096.0 * 4 + (4096 * c30 + 4 * s30) * (4096 * s30 + 4 * c30),
         64},
        {"a square turned 45 degrees", turned(45, 1), {100, 100}, 100.0 * 100 + 2 * 100.0 * 100, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::sdl::QuadPlacement q = eng::sdl::placeQuad(
            c.toPixels,
            eng::Rect(-c.image.width / 2, -c.image.height / 2, c.image.width, c.image.height),
            false, false);
        ASSERT_TRUE(q.rectangular);
        EXPECT_NEAR(eng::sdl::copyTemporaryPixels(q, c.image.width, c.image.height, 768, 1024),
                    c.pixels, c.tolerance);
    }
}

}  // namespace
