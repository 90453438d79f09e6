// Interface kinds: backgrounds, dimmers, buttons, boards, plates, bars, bubbles, stars, coins,
// titles and soft glows.
#include <cmath>

#include "kinds.h"

namespace pack {

namespace {

constexpr float kPi = 3.14159265f;

// Walks the outline in steps of half a point, taking the outer radius on even steps and the inner
// one on odd steps. The angle starts at -pi/2, which is straight up because y grows downwards.
// With points = 5 this gives 10 vertices 36 degrees apart, the first one a tip at the top.
std::vector<Vec> starPoints(float cx, float cy, float outer, float inner, int points) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = -kPi / 2 + float(i) * kPi / float(points);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// Paints in layers, each over the last: gradient, pattern, floor, window, cutting board, label.
// The order matters, since the floor hides the pattern below its top edge and the window and board
// lie over both.
void background(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    c.fillVertical(s.colour.lighter(0.22f), s.colourParam("bottom", s.colour.darker(0.08f)));
    const std::string pattern = s.param("pattern", "dots");
    const Colour soft{255, 255, 255, 46};
    // A pattern name that matches none of the three branches leaves the plain gradient.
    if (pattern == "dots") {
        for (int row = 0; row * 56 < h; ++row) {
            // Odd rows shift right by 28, half the 56 px pitch, so the dots are staggered. The
            // column loop runs past the right edge to keep the shifted rows filled there.
            for (int col = 0; col * 56 < w + 56; ++col) {
                c.ellipse(col * 56.f + (row % 2) * 28.f, row * 56.f + 20.f, 7, 7, soft);
            }
        }
    } else if (pattern == "stripes") {
        for (float x = 16; x < w; x += 64) c.roundRect(x, 0, 26, h, 0, soft);
    } else if (pattern == "hearts") {
        for (int row = 0; row * 90 < h; ++row) {
            for (int col = 0; col * 90 < w + 90; ++col) {
                // A heart is two circles side by side over a triangle that points down, staggered
                // by half the 90 px pitch like the dots.
                const float x = col * 90.f + (row % 2) * 45.f, y = row * 90.f + 30.f;
                c.ellipse(x - 6, y, 8, 8, soft);
                c.ellipse(x + 6, y, 8, 8, soft);
                c.polygon({{x - 13.5f, y + 3}, {x + 13.5f, y + 3}, {x, y + 18}}, soft);
            }
        }
    }
    if (s.has("floor")) {
        // floor_h is a fraction of the image height: at h = 640 the default 0.3 puts the floor's
        // top edge at y = 448. The "floor" parameter both turns the floor on and gives its colour.
        const float top = h * (1.f - s.number("floor_h", 0.3f));
        const Colour floor = s.colourParam("floor", s.colour.darker(0.2f));
        c.roundRectVertical(0, top, w, h - top, 0, floor.lighter(0.1f), floor.darker(0.12f));
        const Colour seam = floor.darker(0.25f).withAlpha(120);
        for (float y = top + 40; y < h; y += 60) c.line(0, y, w, y, 2, seam);
        // The upright seams lean 40 px to the left on their way down, which gives the boards some
        // depth.
        for (float x = 0; x < w; x += 96) c.line(x, top, x - 40, h, 2, seam);
        // Drawn after the seams so that this thicker edge covers their upper ends.
        c.line(0, top, w, top, 5, floor.darker(0.35f));
    }
    if (s.has("window")) {
        const auto r = s.numbers("window");  // x, y, width, height from the top left
        // Exactly four numbers are needed; with any other count the window is left out and the
        // rest is still drawn.
        if (r.size() == 4) {
            // The white frame reaches 8 px beyond the pane on each side, hence 16 more in width
            // and height. The two bars after the pane cross at its centre.
            c.roundRect(r[0] - 8, r[1] - 8, r[2] + 16, r[3] + 16, 18, Colour{255, 255, 255, 230});
            c.roundRectVertical(r[0], r[1], r[2], r[3], 12, Colour{168, 222, 255, 255},
                                Colour{226, 246, 255, 255});
            c.line(r[0] + r[2] / 2, r[1], r[0] + r[2] / 2, r[1] + r[3], 8,
                   Colour{255, 255, 255, 230});
            c.line(r[0], r[1] + r[3] / 2, r[0] + r[2], r[1] + r[3] / 2, 8,
                   Colour{255, 255, 255, 230});
        }
    }
    if (s.has("cutboard")) {
        // A wooden cutting board: x, y, width, height from the top left.
        const auto r = s.numbers("cutboard");
        if (r.size() == 4) {
            const Colour wood{214, 160, 102, 255};
            // A translucent shadow, moved 4 px right and 6 px down, goes under the board.
            c.roundRect(r[0] + 4, r[1] + 6, r[2], r[3], 22, Colour{90, 60, 40, 70});
            c.roundRectVertical(r[0], r[1], r[2], r[3], 22, wood.lighter(0.12f), wood.darker(0.1f));
            c.roundRectOutline(r[0], r[1], r[2], r[3], 22, 4, wood.darker(0.3f));
            // The grain lines stop 50 px short of the right end to leave room for the hole, which
            // spans from 35 to 17 px before that end. On a board 100 px high they fall 24, 50 and
            // 76 px below its top.
            for (float y = r[1] + 24; y < r[1] + r[3] - 16; y += 26)
                c.line(r[0] + 30, y, r[0] + r[2] - 50, y, 2, wood.darker(0.12f).withAlpha(150));
            // The hanging hole at the right end.
            c.ellipse(r[0] + r[2] - 26, r[1] + r[3] / 2, 9, 9, wood.darker(0.35f));
        }
    }
    // labely is the label centre's height as a fraction of the image, so the default puts it near
    // the top edge.
    drawLabel(c, s, ctx, w / 2, h * s.number("labely", 0.05f), w * 0.7f, 56, 40);
}

void dimmer(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    // The same colour at both ends makes the gradient a flat fill.
    c.fillVertical(s.colour, s.colour);
    drawLabel(c, s, ctx, c.width() / 2.f, c.height() * 0.97f, c.width() * 0.5f, 30, 22);
}

// Shared body of the two button kinds, painted from back to front: shadow, gradient face, darker
// outline, gloss, then the icon and label. Only the outline shape and its measures depend on
// round; the content is laid out the same way for both.
void buttonFace(Canvas& c, const ImageSpec& s, const PaintContext& ctx, bool round) {
    const float w = float(c.width()), h = float(c.height());
    const float m = 2;
    const Colour col = s.colour;
    if (round) {
        // The shadow has the same radius but sits 2 px lower, so the 2 px margin is just enough:
        // on a 100 px square r is 48 and the shadow ends at 50 + 2 + 48 = 100.
        const float r = std::min(w, h) / 2 - m;
        c.ellipse(w / 2, h / 2 + 2, r, r, col.darker(0.5f).withAlpha(120));
        // shade takes a box, a distance function that decides which pixels belong to the shape,
        // and a colour function. The gradient runs over the full canvas height, not over the
        // circle's own.
        c.shade(
            w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r,
            [&](float x, float y) { return ellipseDistance(x, y, w / 2, h / 2, r, r); },
            [&](float, float y) { return col.lighter(0.25f).mix(col.darker(0.15f), y / h); });
        c.ellipseOutline(w / 2, h / 2, r - 1.5f, r - 1.5f, 3, col.darker(0.45f));
        c.glow(w / 2, h * 0.3f, r * 0.7f, r * 0.32f, Colour{255, 255, 255, 110}, 0.8f);
    } else {
        // Here radius is a fraction of the shorter side, unlike in board and frame, where it is in
        // pixels. A 200 by 80 button gets 80 * 0.28 = 22.4 px corners.
        const float r = std::min(w, h) * s.number("radius", 0.28f);
        // Shadow and face have the same height, 2 * m + 2 less than the canvas, and the shadow
        // starts 2 px lower. At h = 80 the face covers 2 to 76 and the shadow 4 to 78, so a 2 px
        // lip shows below.
        c.roundRect(m, m + 2, w - 2 * m, h - 2 * m - 2, r, col.darker(0.5f).withAlpha(120));
        c.roundRectVertical(m, m, w - 2 * m, h - 2 * m - 2, r, col.lighter(0.25f),
                            col.darker(0.15f));
        c.roundRectOutline(m + 1.5f, m + 1.5f, w - 2 * m - 3, h - 2 * m - 5, r, 3,
                           col.darker(0.45f));
        c.glow(w / 2, h * 0.27f, w * 0.4f, h * 0.16f, Colour{255, 255, 255, 110}, 0.8f);
    }
    const std::string icon = s.param("icon");
    const float side = std::min(w, h);
    // With both an icon and a label the two share the height without touching. On a 100 px square
    // the icon spans y 19 to 65 and the label box 67 to 93. An icon alone is centred and larger;
    // without an icon the label takes the middle.
    if (!icon.empty() && !s.label.empty()) {
        drawIcon(c, icon, w / 2, h * 0.42f, side * 0.46f, Colour{255, 255, 255, 255});
        drawLabel(c, s, ctx, w / 2, h * 0.8f, w * 0.8f, h * 0.26f, 28);
    } else if (!icon.empty()) {
        drawIcon(c, icon, w / 2, h / 2, side * 0.58f, Colour{255, 255, 255, 255});
    } else {
        drawLabel(c, s, ctx, w / 2, h / 2, w * 0.84f, h * 0.62f, 44);
    }
}

void button(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    buttonFace(c, s, ctx, false);
}
void roundButton(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    buttonFace(c, s, ctx, true);
}

// Stacks shadow, body, outline and a paler inner panel, then puts the label either on a header
// plaque or inside the panel. The radius is in pixels.
void board(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    const float r = s.number("radius", 40);
    const Colour col = s.colour;
    c.roundRect(2, 6, w - 4, h - 8, r, col.darker(0.55f).withAlpha(110));
    c.roundRectVertical(2, 2, w - 4, h - 8, r, col.lighter(0.15f), col.darker(0.08f));
    c.roundRectOutline(5, 5, w - 10, h - 14, r - 3, 6, col.darker(0.35f));
    // The panel's margin grows with the shorter side: a 400 by 300 board gets 300 * 0.06 + 10 = 28
    // px. The panel's corners shrink by half of that, from 40 to 26 here, and stay at 8 px or more
    // so that a small radius cannot turn negative.
    const float inset = std::min(w, h) * 0.06f + 10;
    // inner= sets how much lighter the inner panel is (a darker one carries white text).
    c.roundRect(inset, inset, w - 2 * inset, h - 2 * inset - 6, std::max(8.f, r - inset / 2),
                col.lighter(s.number("inner", 0.55f)).withAlpha(200));
    if (s.has("header")) {
        const Colour hc = s.colourParam("header", col.darker(0.2f));
        // The plaque takes 14% of the height up to a limit of 64 px: 42 px on a board 300 px high,
        // 64 px from about 458 px on. It starts at y = 0 and so overlaps the board's upper edge.
        const float hw = w * 0.72f, hh = std::min(64.f, h * 0.14f);
        c.roundRectVertical((w - hw) / 2, 0, hw, hh, hh / 2, hc.lighter(0.2f), hc.darker(0.1f));
        c.roundRectOutline((w - hw) / 2 + 2, 2, hw - 4, hh - 4, hh / 2, 3, hc.darker(0.4f));
        drawLabel(c, s, ctx, w / 2, hh / 2, hw * 0.86f, hh * 0.7f, 34);
    } else {
        drawLabel(c, s, ctx, w / 2, inset + 26, w * 0.7f, 44, 30);
    }
}

// A pill: each corner radius is half the height of the shape it belongs to, so the ends are full
// half circles. Change a height here and its radius has to follow.
void plate(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    c.roundRect(2, 5, w - 4, h - 7, (h - 7) / 2, s.colour.darker(0.5f).withAlpha(110));
    c.roundRectVertical(2, 2, w - 4, h - 7, (h - 7) / 2, s.colour.lighter(0.2f),
                        s.colour.darker(0.12f));
    c.roundRectOutline(4, 4, w - 8, h - 11, (h - 11) / 2, 4, s.colour.darker(0.4f));
    if (s.has("coin")) {
        // The coin's centre is half the plate's height from the left, which puts it in the rounded
        // end whatever the width. At h = 57 the radius is 18, centred at (28.5, 27). The dark disc
        // shows as a 2 px rim round the lighter one.
        const float r = (h - 7) * 0.36f;
        c.ellipse(h * 0.5f, (h - 7) / 2 + 2, r, r, Colour{170, 110, 20, 255});
        c.shadedEllipse(h * 0.5f, (h - 7) / 2 + 2, r - 2, r - 2, Colour{255, 206, 60, 255});
    }
    if (!s.has("quiet")) drawLabel(c, s, ctx, w / 2, h / 2, w * 0.7f, h * 0.4f, 24);
}

void star(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    const float outer = std::min(w, h) / 2 - 2;
    // The centre is lowered by 6% of the radius because the lower tips of a five-pointed star
    // reach only about 81% of the radius downwards, while the top tip reaches all of it. Without
    // the shift the star would sit too high.
    const auto pts = starPoints(w / 2, h / 2 + outer * 0.06f, outer, outer * 0.48f, 5);
    // A slightly smaller star over the dark one leaves a dark rim; the tips draw in by 5 px and
    // the notches by 3.
    const auto inner = starPoints(w / 2, h / 2 + outer * 0.06f, outer - 5, outer * 0.48f - 3, 5);
    c.polygon(pts, s.colour.darker(0.4f));
    c.shade(
        0, 0, w, h, [&](float x, float y) { return polygonDistance(x, y, inner); },
        [&](float, float y) { return s.colour.lighter(0.35f).mix(s.colour.darker(0.1f), y / h); });
    c.glow(w * 0.42f, h * 0.36f, outer * 0.3f, outer * 0.2f, Colour{255, 255, 255, 150});
    // On stars with a shorter side under 80 px the label is skipped.
    if (std::min(w, h) >= 80) drawLabel(c, s, ctx, w / 2, h * 0.58f, w * 0.36f, h * 0.2f, 18);
}

void glowSpot(Canvas& c, const ImageSpec& s, const PaintContext&) {
    const float w = float(c.width()), h = float(c.height());
    // The glow reaches the canvas edges on all four sides, so a canvas that is not square gives an
    // oval. A core parameter adds a small white centre on top; the label is not drawn.
    c.glow(w / 2, h / 2, w / 2, h / 2, s.colour, s.number("falloff", 1.4f));
    if (s.has("core")) c.glow(w / 2, h / 2, w * 0.18f, h * 0.18f, Colour{255, 255, 255, 255}, 1.f);
}

void bar(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    const Colour a = s.colour.lighter(0.3f), b = s.colour.darker(0.1f);
    c.shade(
        0, 0, w, h,
        [&](float x, float y) { return roundRectDistance(x, y, 1, 1, w - 2, h - 2, h / 2 - 1); },
        [&](float x, float y) {
            const Colour base = a.mix(b, y / h);
            // Cuts the bar into diagonal stripes by the sum of x and y, 12 px to a stripe: a sum
            // of 10 falls in stripe 0 and keeps the base colour, 15 falls in stripe 1 and is
            // lightened. The vertical gradient in base carries on through both.
            return int((x + y) / 12.f) % 2 == 0 ? base : base.lighter(0.18f);
        });
    c.glow(w / 2, h * 0.3f, w * 0.48f, h * 0.2f, Colour{255, 255, 255, 90}, 0.6f);
    // Bars lower than 24 px carry no label.
    if (h >= 24) drawLabel(c, s, ctx, w / 2, h / 2, w * 0.8f, h * 0.7f, 20);
}

void frame(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    const float line = s.number("line", 3);
    // In pixels; the default of half the height gives a pill.
    const float r = s.number("radius", h / 2);
    // Fill and outline are inset by half the line width, so a stroke centred on that path stays
    // within the canvas however thick it is.
    c.roundRect(line / 2, line / 2, w - line, h - line, r,
                s.colourParam("fill", Colour{40, 20, 50, 110}));
    c.roundRectOutline(line / 2, line / 2, w - line, h - line, r, line, s.colour);
    if (h >= 40) drawLabel(c, s, ctx, w / 2, h / 2, w * 0.8f, h * 0.5f, 22);
}

void bubble(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    // The tail takes its share from the bottom of the image and the body gets the rest: at h = 100
    // the default leaves a tail of 18 and a bodyH of 82.
    const float tail = h * s.number("tail", 0.18f);
    const float bodyH = h - tail;
    // The tail's base starts above the body's lower edge so that the two overlap. With h = 100 the
    // base is at y = 74 and the body ends at 79.
    const std::vector<Vec> tip = {
        {w * 0.5f, bodyH - 8}, {w * 0.72f, bodyH - 8}, {w * 0.56f, h - 2}};
    // The smaller of two distances is the distance to their union, so body and tail become one
    // shape with no line between them.
    auto shape = [&](float x, float y) {
        return std::min(roundRectDistance(x, y, 3, 3, w - 6, bodyH - 6, 22),
                        polygonDistance(x, y, tip));
    };
    const Colour edge = s.colourParam("line", Colour{120, 90, 140, 255});
    // Taking 2.5 off the distance grows the shape by 2.5 px. This pass paints the grown shape in
    // the edge colour and the next covers all but its rim, so it has to come first.
    c.shade(
        0, 0, w, h, [&](float x, float y) { return shape(x, y) - 2.5f; },
        [&](float, float) { return edge; });
    c.shade(0, 0, w, h, shape,
            [&](float, float y) { return s.colour.mix(s.colour.darker(0.08f), y / h); });
    // Centred on the body alone, which keeps the text clear of the tail.
    drawLabel(c, s, ctx, w / 2, bodyH * 0.5f, w * 0.8f, bodyH * 0.5f, 20);
}

void coin(Canvas& c, const ImageSpec& s, const PaintContext&) {
    const float w = float(c.width()), h = float(c.height());
    const float r = std::min(w, h) / 2 - 1.5f;
    c.ellipse(w / 2, h / 2, r, r, s.colour.darker(0.35f));
    c.shadedEllipse(w / 2, h / 2, r - 2.5f, r - 2.5f, s.colour);
    // The ring's width follows the radius but never drops below 1.5 px, the limit that applies to
    // radii under about 19.
    c.ellipseOutline(w / 2, h / 2, r * 0.68f, r * 0.68f, std::max(1.5f, r * 0.08f),
                     s.colour.darker(0.2f));
    c.polygon(starPoints(w / 2, h / 2 + r * 0.04f, r * 0.42f, r * 0.2f, 5),
              s.colour.lighter(0.45f));
}

void title(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    // The banner runs from 8% to 78% of the height and the ribbon from 30% to 92%, so the ribbon's
    // ends hang out below it.
    const float bh = h * 0.7f;
    // A ribbon with folded ends behind a rounded banner.
    const Colour fold = s.colour.darker(0.3f);
    // The fifth point cuts the ribbon's notch, halfway up its outer end. The inner edge at 16% of
    // the width lies under the banner, which starts at 10%, so both ribbon ends must be drawn
    // before it.
    c.polygon({{4, h * 0.3f},
               {w * 0.16f, h * 0.3f},
               {w * 0.16f, h * 0.92f},
               {4, h * 0.92f},
               {w * 0.07f, h * 0.61f}},
              fold);
    c.polygon({{w - 4, h * 0.3f},
               {w * 0.84f, h * 0.3f},
               {w * 0.84f, h * 0.92f},
               {w - 4, h * 0.92f},
               {w * 0.93f, h * 0.61f}},
              fold);
    c.roundRectVertical(w * 0.1f, h * 0.08f, w * 0.8f, bh, bh * 0.3f, s.colour.lighter(0.25f),
                        s.colour.darker(0.1f));
    c.roundRectOutline(w * 0.1f + 3, h * 0.08f + 3, w * 0.8f - 6, bh - 6, bh * 0.3f, 5,
                       Colour{255, 255, 255, 230});
    // Goes to the text painter directly, not through drawLabel, to outline the words in a dark
    // shade of the title's own colour and allow sizes up to 80. The box ends at 75% of the
    // banner's height, just above the subtitle's, which starts at 76%.
    ctx.text.draw(c, s.label, w / 2, h * 0.08f + bh * 0.44f, w * 0.7f, bh * 0.62f,
                  Colour{255, 255, 255, 255}, s.colour.darker(0.6f), 80);
    const std::string sub = s.param("sub");
    if (!sub.empty()) {
        ctx.text.draw(c, sub, w / 2, h * 0.08f + bh * 0.86f, w * 0.5f, bh * 0.2f,
                      Colour{255, 250, 200, 255}, s.colour.darker(0.6f), 24);
    }
}

}  // namespace

// Picks the glyph by name and builds it from shapes measured in s, half the icon's size, around
// (cx, cy), so each scales with size. A name that matches no branch draws nothing and reports
// nothing.
void drawIcon(Canvas& c, const std::string& name, float cx, float cy, float size,
              const Colour& col) {
    const float s = size / 2;
    // Strokes are 12% of the size but at least 2 px: 4.8 px for a 40 px icon, 2 px for a 10 px
    // one.
    const float lw = std::max(2.f, size * 0.12f);
    const Colour dark{60, 40, 70, 200};
    if (name == "play") {
        c.polygon({{cx - s * 0.55f, cy - s * 0.8f},
                   {cx + s * 0.85f, cy},
                   {cx - s * 0.55f, cy + s * 0.8f}},
                  col);
    } else if (name == "gear") {
        // Eight thick spokes 45 degrees apart become the teeth once the disc covers their inner
        // parts. The hole is erased last, as the disc would fill it again.
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * kPi / 4;
            c.line(cx, cy, cx + std::cos(a) * s * 0.95f, cy + std::sin(a) * s * 0.95f, s * 0.36f,
                   col);
        }
        c.ellipse(cx, cy, s * 0.7f, s * 0.7f, col);
        c.erase(cx, cy, s * 0.3f, s * 0.3f);
    } else if (name == "share") {
        const Vec a{cx + s * 0.55f, cy - s * 0.6f}, b{cx - s * 0.6f, cy},
            d{cx + s * 0.55f, cy + s * 0.6f};
        c.line(a.x, a.y, b.x, b.y, lw * 0.8f, col);
        c.line(d.x, d.y, b.x, b.y, lw * 0.8f, col);
        // The discs come after the lines to cover their ends.
        for (const Vec& p : {a, b, d}) c.ellipse(p.x, p.y, s * 0.3f, s * 0.3f, col);
    } else if (name == "music" || name == "music_off") {
        c.ellipse(cx - s * 0.3f, cy + s * 0.55f, s * 0.32f, s * 0.24f, col);
        c.line(cx - s * 0.02f, cy + s * 0.5f, cx - s * 0.02f, cy - s * 0.8f, lw, col);
        c.line(cx - s * 0.02f, cy - s * 0.8f, cx + s * 0.6f, cy - s * 0.45f, lw, col);
        if (name == "music_off") {
            // The slash ignores the caller's colour and uses the dark one, so that it stands out
            // against the note.
            c.line(cx - s * 0.9f, cy - s * 0.9f, cx + s * 0.9f, cy + s * 0.9f, lw * 1.5f, dark);
        }
    } else if (name == "sfx" || name == "sfx_off") {
        c.polygon({{cx - s * 0.9f, cy - s * 0.3f},
                   {cx - s * 0.45f, cy - s * 0.3f},
                   {cx, cy - s * 0.75f},
                   {cx, cy + s * 0.75f},
                   {cx - s * 0.45f, cy + s * 0.3f},
                   {cx - s * 0.9f, cy + s * 0.3f}},
                  col);
        if (name == "sfx") {
            // Arc angles are in degrees with 0 to the right, so -50 to 50 opens the two waves away
            // from the speaker. The muted icon puts a cross in the same place.
            c.arc(cx + s * 0.05f, cy, s * 0.4f, s * 0.4f, -50, 50, lw * 0.7f, col);
            c.arc(cx + s * 0.05f, cy, s * 0.8f, s * 0.8f, -50, 50, lw * 0.7f, col);
        } else {
            c.line(cx + s * 0.25f, cy - s * 0.4f, cx + s * 0.9f, cy + s * 0.4f, lw, col);
            c.line(cx + s * 0.25f, cy + s * 0.4f, cx + s * 0.9f, cy - s * 0.4f, lw, col);
        }
    } else if (name == "prev" || name == "next") {
        // Only the x offsets are multiplied by d, so -1 mirrors the arrow. The shaft runs on into
        // the head, which leaves no gap between them.
        const float d = name == "next" ? 1.f : -1.f;
        c.line(cx - d * s * 0.7f, cy, cx + d * s * 0.2f, cy, lw * 1.3f, col);
        c.polygon({{cx + d * s * 0.85f, cy},
                   {cx + d * s * 0.05f, cy - s * 0.65f},
                   {cx + d * s * 0.05f, cy + s * 0.65f}},
                  col);
    } else if (name == "pause") {
        c.roundRect(cx - s * 0.6f, cy - s * 0.75f, s * 0.42f, s * 1.5f, s * 0.12f, col);
        c.roundRect(cx + s * 0.18f, cy - s * 0.75f, s * 0.42f, s * 1.5f, s * 0.12f, col);
    } else if (name == "menu") {
        for (int i = -1; i <= 1; ++i)
            c.line(cx - s * 0.7f, cy + i * s * 0.55f, cx + s * 0.7f, cy + i * s * 0.55f, lw * 1.2f,
                   col);
    } else if (name == "replay") {
        // The arc covers 290 degrees, from 110 round to 400, and leaves a gap from 40 to 110
        // degrees at the top. The arrowhead goes at its 110 degree end.
        c.arc(cx, cy, s * 0.7f, s * 0.7f, 110, 400, lw * 1.2f, col);
        // The sine is subtracted because arc angles turn upwards while y grows down. This puts the
        // tip about 0.24 s left of the centre and 0.66 s above it.
        const Vec tip{cx + std::cos(110 * kPi / 180) * s * 0.7f,
                      cy - std::sin(110 * kPi / 180) * s * 0.7f};
        c.polygon({{tip.x - s * 0.45f, tip.y - s * 0.1f},
                   {tip.x + s * 0.25f, tip.y - s * 0.45f},
                   {tip.x + s * 0.15f, tip.y + s * 0.35f}},
                  col);
    } else if (name == "close") {
        c.line(cx - s * 0.6f, cy - s * 0.6f, cx + s * 0.6f, cy + s * 0.6f, lw * 1.4f, col);
        c.line(cx - s * 0.6f, cy + s * 0.6f, cx + s * 0.6f, cy - s * 0.6f, lw * 1.4f, col);
    } else if (name == "check") {
        c.polyline(
            {{cx - s * 0.7f, cy}, {cx - s * 0.2f, cy + s * 0.5f}, {cx + s * 0.75f, cy - s * 0.55f}},
            lw * 1.4f, col);
    } else if (name == "skip") {
        c.polygon({{cx - s * 0.9f, cy - s * 0.6f}, {cx, cy}, {cx - s * 0.9f, cy + s * 0.6f}}, col);
        c.polygon({{cx, cy - s * 0.6f}, {cx + s * 0.9f, cy}, {cx, cy + s * 0.6f}}, col);
    } else if (name == "globe") {
        c.ellipseOutline(cx, cy, s * 0.8f, s * 0.8f, lw, col);
        c.ellipseOutline(cx, cy, s * 0.35f, s * 0.8f, lw * 0.7f, col);
        c.line(cx - s * 0.8f, cy, cx + s * 0.8f, cy, lw * 0.7f, col);
    } else if (name == "star") {
        c.polygon(starPoints(cx, cy, s * 0.9f, s * 0.42f, 5), col);
    } else if (name == "home") {
        c.polygon({{cx, cy - s * 0.85f},
                   {cx + s * 0.85f, cy - s * 0.05f},
                   {cx - s * 0.85f, cy - s * 0.05f}},
                  col);
        // The walls start 0.05 s above the roof's lower edge, so the two parts overlap with no gap
        // between them.
        c.roundRect(cx - s * 0.55f, cy - s * 0.1f, s * 1.1f, s * 0.85f, 3, col);
    }
}

// The keys are the kind names used in the manifest, so renaming one means changing the manifest
// rows that use it. A key that is already in the table is replaced without notice.
void addInterfaceKinds(KindTable& t) {
    t["bg"] = background;
    t["dim"] = dimmer;
    t["button"] = button;
    t["roundbtn"] = roundButton;
    t["board"] = board;
    t["plate"] = plate;
    t["star"] = star;
    t["glow"] = glowSpot;
    t["bar"] = bar;
    t["frame"] = frame;
    t["bubble"] = bubble;
    t["coin"] = coin;
    t["title"] = title;
}

}  // namespace pack
