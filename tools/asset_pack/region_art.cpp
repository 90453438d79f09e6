/*
 * Paints one named body part per call, filling the canvas it is given, with y growing downwards.
 * The two public functions pick the painter by region name, and a name they do not know leaves the
 * canvas untouched. Shapes go on from back to front, so the order of calls decides what hides
 * what; many joints rely on a later shape covering an earlier edge. Most measures are fractions of
 * the canvas size, while rims, face features and some small details are fixed pixels.
 */
#include "region_art.h"

#include <cmath>

namespace pack {

namespace {

void outlinedEllipse(Canvas& c, float cx, float cy, float rx, float ry, const Colour& fill) {
    // The dark ellipse goes first and the fill, 2 pixels smaller all round, leaves its edge
    // showing as the outline. Both radii have to exceed 2 for a fill to remain.
    c.ellipse(cx, cy, rx, ry, fill.darker(0.45f));
    c.ellipse(cx, cy, rx - 2, ry - 2, fill);
}

void outlinedBox(Canvas& c, float x, float y, float w, float h, float r, const Colour& fill) {
    c.roundRect(x, y, w, h, r, fill.darker(0.45f));
    // Moving in by 2 on each side takes 4 off the width and height. The corner radius shrinks by 2
    // as well, to keep the rim even round the corners, and is held at 0 for boxes with nearly
    // square corners.
    c.roundRect(x + 2, y + 2, w - 4, h - 4, std::max(0.f, r - 2), fill);
}

void smile(Canvas& c, float cx, float cy, float r) {
    // This span bends the opposite way to the 20 to 160 degrees that face() uses for the anxious
    // and sad mouths.
    c.arc(cx, cy, r, r * 0.6f, 200, 340, 2.5f, Colour{190, 60, 90, 255});
}

void eye(Canvas& c, float x, float y, float s) {
    // s scales the whole eye: 6.5 gives a dark ellipse about 7 pixels wide and 9 high. The white
    // glint sits up and to the left of the centre.
    c.ellipse(x, y, s * 0.55f, s * 0.7f, Colour{50, 35, 60, 255});
    c.ellipse(x - s * 0.18f, y - s * 0.25f, s * 0.2f, s * 0.2f, Colour{255, 255, 255, 255});
}

void limb(Canvas& c, const Look& look, bool arm, float shade) {
    const float w = float(c.width()), h = float(c.height());
    // One shade darkens skin, sleeve and shoe alike, so a far limb differs from the near one in
    // tone but not in shape.
    const Colour skin = look.skin.darker(shade);
    if (arm) {
        outlinedBox(c, 1, h * 0.1f, w - 2, h * 0.86f, w / 2 - 1, skin);
        outlinedBox(c, 0, 0, w, h * 0.36f, 6, look.dress.darker(shade));
        // The hand is a circle almost as wide as the canvas, ending 1.5 pixels above the lower
        // edge: with w = 20 and h = 60 its centre is at y = 49 and its radius 9.5, reaching 58.5.
        // It is drawn last to cover the end of the arm.
        outlinedEllipse(c, w / 2, h - w / 2 - 1, w / 2 - 0.5f, w / 2 - 0.5f, skin);
    } else {
        // The skin reaches down to 0.86 of the height and the shoe starts at 0.8, so the overlap
        // hides the rounded end of the leg.
        outlinedBox(c, 2, 0, w - 4, h * 0.86f, w / 2 - 2, skin);
        outlinedBox(c, 0, h * 0.8f, w, h * 0.2f, 6, look.shoes.darker(shade));
    }
}

void head(Canvas& c, const Look& look, bool side) {
    const float w = float(c.width()), h = float(c.height());
    const Colour hair = look.hair;
    const float cx = side ? w * 0.52f : w / 2, cy = h * 0.54f;
    const float r = std::min(w, h) * 0.4f;
    if (side) {
        // The side view looks to the right. The nose comes before the head, which then covers its
        // inner part and leaves the tip out. On a 100 x 100 canvas r is 40 and cx 52, so the tip
        // ends at about x = 96, still inside.
        outlinedEllipse(c, cx + r * 0.95f, cy + r * 0.12f, r * 0.16f, r * 0.14f,
                        look.skin);  // nose
    }
    outlinedEllipse(c, cx, cy, r, r * 1.02f, look.skin);
    c.glow(cx - r * 0.5f, cy + r * 0.35f, r * 0.2f, r * 0.12f, Colour{255, 120, 140, 110}, 0.8f);
    if (side) {
        eye(c, cx + r * 0.5f, cy, r * 0.2f);
        smile(c, cx + r * 0.55f, cy + r * 0.42f, r * 0.2f);
        outlinedEllipse(c, cx - r * 0.15f, cy + r * 0.05f, r * 0.16f, r * 0.22f, look.skin);  // ear
        // Hair over the back of the head.
        c.ellipse(cx - r * 0.25f, cy - r * 0.45f, r * 0.95f, r * 0.62f, hair);
        c.ellipse(cx - r * 0.62f, cy - r * 0.05f, r * 0.42f, r * 0.7f, hair);
    } else {
        c.glow(cx + r * 0.5f, cy + r * 0.35f, r * 0.2f, r * 0.12f, Colour{255, 120, 140, 110},
               0.8f);
        // Eyes and mouth are the face slot's, one region per expression.
        c.ellipse(cx - r * 0.32f, cy - r * 0.72f, r * 0.72f, r * 0.38f, hair);
        c.ellipse(cx + r * 0.36f, cy - r * 0.7f, r * 0.68f, r * 0.34f, hair);
        // Covers the dip at the crown where the two uneven halves of the fringe meet.
        c.ellipse(cx, cy - r * 0.86f, r * 0.8f, r * 0.26f, hair);
    }
}

// A front face in a 60 x 44 region laid over the head: the eyes 12 either side of the middle,
// 16 from the top, the mouth 28 from the top.
void face(Canvas& c, const std::string& expression) {
    const float w = float(c.width());
    // Only the width shifts the features; their heights are fixed pixels. For w = 60 the eyes are
    // at x = 18 and x = 42.
    const float lx = w / 2 - 12, rx = w / 2 + 12, ey = 16, my = 28.5f;
    const Colour ink{50, 35, 60, 255}, lip{190, 60, 90, 255}, mouth{150, 40, 70, 255};
    const Colour tear{120, 190, 255, 230};
    // An inner height above the outer one lifts the ends near the nose, which gives the troubled
    // slant: brows(9, 6) runs from y = 10 at the outer end to y = 7 at the inner one.
    auto brows = [&](float inner, float outer) {  // heights above the eyes, in pixels
        c.line(lx - 5, ey - outer, lx + 4, ey - inner, 2.f, ink);
        c.line(rx + 5, ey - outer, rx - 4, ey - inner, 2.f, ink);
    };
    // Returns early, because the open eyes drawn below for the other expressions would cover the
    // shut ones.
    if (expression == "face_beam") {
        // Eyes shut with joy, a wide open laugh.
        c.arc(lx, ey + 2, 5, 4, 20, 160, 2.5f, ink);
        c.arc(rx, ey + 2, 5, 4, 20, 160, 2.5f, ink);
        c.polygon(
            {{w / 2 - 11, my - 3}, {w / 2 + 11, my - 3}, {w / 2 + 6, my + 6}, {w / 2 - 6, my + 6}},
            mouth);
        c.ellipse(w / 2, my + 4, 5, 2.5f, Colour{255, 130, 150, 255});
        c.glow(lx - 6, my - 4, 7, 4, Colour{255, 110, 140, 170}, 0.8f);
        c.glow(rx + 6, my - 4, 7, 4, Colour{255, 110, 140, 170}, 0.8f);
        return;
    }
    eye(c, lx, ey, 6.5f);
    eye(c, rx, ey, 6.5f);
    // A name that matches none of these branches keeps the open eyes and gets no mouth.
    if (expression == "face_calm") {
        smile(c, w / 2, my - 2, 6);
    } else if (expression == "face_smile") {
        c.polygon(
            {{w / 2 - 8, my - 3}, {w / 2 + 8, my - 3}, {w / 2 + 4, my + 3}, {w / 2 - 4, my + 3}},
            mouth);
        c.glow(lx - 6, my - 4, 6, 3.5f, Colour{255, 110, 140, 140}, 0.8f);
        c.glow(rx + 6, my - 4, 6, 3.5f, Colour{255, 110, 140, 140}, 0.8f);
    } else if (expression == "face_worried") {
        brows(9, 6);
        c.line(w / 2 - 5, my, w / 2 + 5, my, 2.5f, lip);
    } else if (expression == "face_anxious") {
        brows(11, 6);
        c.arc(w / 2, my + 4, 6, 4, 20, 160, 2.5f, lip);
        c.ellipse(rx + 9, ey - 7, 2.5f, 4, tear);  // a drop of sweat
    } else if (expression == "face_sad") {
        brows(10, 5);
        c.arc(w / 2, my + 5, 7, 5, 25, 155, 2.5f, lip);
        c.ellipse(lx, ey + 9, 2.5f, 4, tear);
    }
}

void hairBack(Canvas& c, const Look& look, bool side) {
    const float w = float(c.width()), h = float(c.height());
    const Colour hair = look.hair;
    if (side) {
        // From the side just two shapes exist: a long fall for "pony" and "long", and a short cap
        // for any other style.
        if (look.style == "pony" || look.style == "long") {
            outlinedBox(c, w * 0.15f, h * 0.1f, w * 0.6f, h * 0.86f, w * 0.3f, hair);
        } else {
            outlinedEllipse(c, w * 0.5f, h * 0.3f, w * 0.42f, h * 0.28f, hair);
        }
        return;
    }
    const float cx = w / 2;
    if (look.style == "long") {
        outlinedBox(c, w * 0.04f, h * 0.12f, w * 0.92f, h * 0.86f, w * 0.4f, hair);
    } else if (look.style == "curly") {
        for (int i = 0; i < 9; ++i) {
            // Nine curls, 22.5 degrees apart, form a half circle from right to left. The sine is
            // subtracted to go upwards: the ends lie at 0.52 of the height and the middle one, i =
            // 4, at 0.26.
            const float a = float(i) * 3.14159265f / 8.f;
            outlinedEllipse(c, cx + std::cos(a) * w * 0.34f,
                            h * 0.42f - std::sin(a) * h * 0.26f + h * 0.1f, w * 0.16f, w * 0.16f,
                            hair);
        }
        // Drawn after the curls, it covers their inner parts and leaves a bumpy edge.
        outlinedEllipse(c, cx, h * 0.45f, w * 0.44f, h * 0.36f, hair);
    } else if (look.style == "bun") {
        // The knot goes first so that the hair overlaps its foot: the knot spans 0.01 to 0.19 of
        // the height and the hair begins at 0.08.
        outlinedEllipse(c, cx, h * 0.1f, w * 0.2f, h * 0.09f, hair);
        outlinedEllipse(c, cx, h * 0.42f, w * 0.46f, h * 0.34f, hair);
    } else {  // pony: a tail hanging at one side
        // This branch also takes any style name not listed above. The tail is drawn first, so the
        // hair covers its root.
        outlinedBox(c, w * 0.7f, h * 0.2f, w * 0.26f, h * 0.7f, w * 0.13f, hair);
        outlinedEllipse(c, cx, h * 0.4f, w * 0.46f, h * 0.34f, hair);
    }
}

void torso(Canvas& c, const Look& look, const std::string& view) {
    const float w = float(c.width()), h = float(c.height());
    const Colour dress = look.dress;
    const bool side = view == "side";
    // How far the waist is set in from each side. In front, with w = 100, it runs from x = 18 to
    // 82, while the hem spreads from 1 to 99.
    const float top = side ? w * 0.2f : w * 0.18f;
    const std::vector<Vec> skirt = {
        {top, h * 0.42f}, {w - top, h * 0.42f}, {w - 1, h - 1}, {1, h - 1}};
    // The same outline method as in the helpers, done by hand for a polygon: the dark shape first,
    // then a slightly smaller one in the dress colour.
    c.polygon(skirt, dress.darker(0.45f));
    c.polygon({{top + 2, h * 0.44f}, {w - top - 2, h * 0.44f}, {w - 3, h - 3}, {3, h - 3}}, dress);
    // The bodice reaches down to 0.54 of the height, past the skirt's upper edge at 0.42, and so
    // hides the seam; the belt then goes over both.
    outlinedBox(c, top - 2, h * 0.04f, w - 2 * top + 4, h * 0.5f, 10, dress.lighter(0.1f));
    c.roundRect(top, h * 0.44f, w - 2 * top, h * 0.07f, 2, dress.darker(0.25f));  // belt
    if (view == "front") {
        c.ellipse(w / 2, h * 0.06f, w * 0.16f, h * 0.06f, look.skin);  // neckline
        for (int i = 0; i < 3; ++i)
            c.ellipse(w * (0.3f + 0.2f * i), h * 0.8f, 3, 3, Colour{255, 255, 255, 200});
    } else if (view == "back") {
        // Two loops of radius 7, each centred 7 pixels from the middle, just touch there; they lie
        // on the belt.
        c.ellipse(w / 2 - 7, h * 0.47f, 7, 5, dress.lighter(0.3f));  // a bow
        c.ellipse(w / 2 + 7, h * 0.47f, 7, 5, dress.lighter(0.3f));
    }
}

}  // namespace

// Maps each region name to a painter and its variant. The whole "face_" name is passed on, since
// face() compares it in full. Each canvas is drawn separately, so hair that belongs behind the
// head is a region of its own.
void drawFigureRegion(Canvas& c, const std::string& region, const Look& look) {
    const float w = float(c.width()), h = float(c.height());
    if (region == "hair_back") {
        hairBack(c, look, false);
    } else if (region == "hair_side") {
        hairBack(c, look, true);
    } else if (region.rfind("face_", 0) == 0) {
        face(c, region);
    } else if (region == "head_front") {
        head(c, look, false);
    } else if (region == "head_side") {
        head(c, look, true);
    } else if (region == "head_back") {
        outlinedEllipse(c, w / 2, h * 0.52f, w * 0.46f, h * 0.44f, look.hair);
        c.arc(w / 2, h * 0.6f, w * 0.3f, h * 0.25f, 20, 160, 2.5f, look.hair.darker(0.3f));
        if (look.style == "bun")
            outlinedEllipse(c, w / 2, h * 0.12f, w * 0.18f, h * 0.1f, look.hair);
    } else if (region == "torso_front") {
        torso(c, look, "front");
    } else if (region == "torso_side") {
        torso(c, look, "side");
    } else if (region == "torso_back") {
        torso(c, look, "back");
    } else if (region == "arm") {
        limb(c, look, true, 0);
    } else if (region == "arm_far") {
        limb(c, look, true, 0.18f);
    } else if (region == "leg") {
        limb(c, look, false, 0);
    } else if (region == "leg_far") {
        limb(c, look, false, 0.18f);
    } else if (region == "shin") {
        // The shin is the leg's drawing again, shoe included, slightly darker.
        limb(c, look, false, 0.05f);
    } else if (region == "lap") {
        outlinedEllipse(c, w / 2, h / 2, w / 2 - 1, h / 2 - 1, look.dress);
        c.ellipse(w / 2, h * 0.4f, w * 0.36f, h * 0.2f, look.dress.lighter(0.15f));
    }
}

// Uses one colour for the whole germ and derives the rims, bumps and highlights from it by
// darkening or lightening.
void drawGermRegion(Canvas& c, const std::string& region, const Colour& col) {
    const float w = float(c.width()), h = float(c.height());
    if (region == "body") {
        for (int i = 0; i < 12; ++i) {
            // Twelve bumps, 30 degrees apart. On a 100 x 100 canvas their centres lie 36 from the
            // middle and they reach 45; the body drawn next reaches 38 sideways, so about 7 pixels
            // of a side bump stick out.
            const float a = float(i) * 3.14159265f / 6.f;
            outlinedEllipse(c, w / 2 + std::cos(a) * w * 0.36f, h / 2 + std::sin(a) * h * 0.36f, 9,
                            9, col.darker(0.12f));
        }
        outlinedEllipse(c, w / 2, h / 2, w * 0.38f, h * 0.4f, col);
        c.glow(w * 0.38f, h * 0.3f, w * 0.14f, h * 0.08f, Colour{255, 255, 255, 140});
        for (float d : {-0.14f, 0.14f}) {
            c.ellipse(w * (0.5f + d), h * 0.44f, w * 0.08f, h * 0.11f, Colour{255, 255, 255, 255});
            // Both pupils are shifted 2 pixels to the right and slightly down within their whites,
            // so the eyes look the same way.
            c.ellipse(w * (0.5f + d) + 2, h * 0.46f, w * 0.035f, h * 0.05f,
                      Colour{40, 30, 50, 255});
        }
        c.arc(w / 2, h * 0.56f, w * 0.14f, h * 0.1f, 200, 340, 3, col.darker(0.55f));
        c.ellipse(w * 0.45f, h * 0.64f, 3, 4, Colour{255, 255, 255, 255});  // a tooth
    } else if (region == "arm") {
        c.line(4, h / 2, w - 4, h / 2, h - 3, col.darker(0.45f));
        c.line(4, h / 2, w - 4, h / 2, h - 7, col);
        // For h = 20 the disc is centred at x = 9 with radius 8.4, so it stays 0.6 inside the
        // edge. Up to h = 25 both end discs fit the canvas.
        c.ellipse(3 + h * 0.3f, h / 2, h * 0.42f, h * 0.42f, col.darker(0.1f));
        c.ellipse(w - 3 - h * 0.3f, h / 2, h * 0.42f, h * 0.42f, col.darker(0.1f));
    } else if (region == "antenna") {
        // The stalk runs up to the centre of the ball, which is drawn over its end.
        c.line(w / 2, h - 2, w / 2, w / 2, 4, col.darker(0.45f));
        outlinedEllipse(c, w / 2, w / 2, w / 2 - 0.5f, w / 2 - 0.5f, col.lighter(0.3f));
    }
}

}  // namespace pack
