// Portrait kinds: the customer's face stacked from parts (face with eye holes, eye whites,
// pupils, lashes, closed lids, brows, ears, towel, cloth). Positions in the params are offsets
// from the image centre with y up, so they read like the layout they have to match.
#include <cmath>

#include "kinds.h"

namespace pack {

namespace {

// Two mirrored features. dx and dy shift the midpoint of the pair from the image centre, sep is
// the distance from that midpoint to each side, so the two centres lie 2 * sep apart, and rx and
// ry are radii in pixels.
struct Pair {
    float dx = 0, dy = 0, sep = 60, rx = 30, ry = 20;
};

// "dx,dy,sep,rx,ry" with defaults for what is missing.
Pair pairParam(const ImageSpec& s, const std::string& key, Pair p) {
    // The numbers fill the fields strictly by position, so "5,-10" changes dx and dy and leaves
    // the defaults in the copy p for the rest. Setting rx means giving the three values before it
    // too; a sixth number is ignored.
    const auto v = s.numbers(key);
    float* fields[] = {&p.dx, &p.dy, &p.sep, &p.rx, &p.ry};
    for (size_t i = 0; i < v.size() && i < 5; ++i) *fields[i] = v[i];
    return p;
}

// Eye-like proportions for a canvas of any size. On 200 x 100 it gives sep 54, rx 28 and ry 32, so
// the centres sit at x 46 and 154. Parts of equal size that leave out "pair" therefore line up
// with each other.
Pair defaultPair(const Canvas& c) {
    return Pair{0, 0, c.width() * 0.27f, c.width() * 0.14f, c.height() * 0.32f};
}

void hairMass(Canvas& c, float cx, float cy, float rx, float ry, const std::string& style,
              const Colour& hair) {
    // Each mass paints its own outline before its fill, so a later mass hides the outline of an
    // earlier one where they overlap. That is why the main head shape comes last in the styles
    // with several masses.
    const Colour line = hair.darker(0.35f);
    auto mass = [&](float x, float y, float ex, float ey) {
        c.ellipse(x, y, ex + 2.5f, ey + 2.5f, line);
        c.ellipse(x, y, ex, ey, hair);
    };
    // The oval reaches from 0.95 ry above the face centre to 1.65 ry below it. Its top stays under
    // the top of the face, so hair above the middle of the forehead comes from the bangs.
    if (style == "long") {
        mass(cx, cy + ry * 0.35f, rx * 1.22f, ry * 1.3f);
    } else if (style == "curly") {
        // Twelve curls, 30 degrees apart, sit on a ring around the head. They reach 1.38 rx
        // sideways while the central mass ends at 1.12 rx, so only their outer parts show as
        // bumps.
        for (int i = 0; i < 12; ++i) {
            const float a = float(i) * 3.14159265f / 6;
            mass(cx + std::cos(a) * rx * 1.0f, cy + std::sin(a) * ry * 0.95f, rx * 0.38f,
                 ry * 0.36f);
        }
        mass(cx, cy, rx * 1.12f, ry * 1.1f);
    } else if (style == "bun") {
        mass(cx, cy - ry * 1.05f, rx * 0.45f, ry * 0.36f);
        mass(cx, cy - ry * 0.1f, rx * 1.12f, ry * 1.08f);
    } else {  // pony
        mass(cx + rx * 0.95f, cy + ry * 0.25f, rx * 0.32f, ry * 0.8f);
        mass(cx, cy - ry * 0.05f, rx * 1.12f, ry * 1.1f);
    }
}

// Paints back to front: hair, dress, neck, head, features, bangs, eye holes, label. The look
// supplies skin, hair, style and dress where the spec has no value of its own, and the image index
// picks the look when "look" is absent.
void face(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    const int lookNo = int(s.number("look", float(s.index)));
    const Look& look = ctx.looks.get(lookNo);
    const Colour skin = specColour(s, "skin", look.skin, ctx);
    const Colour hair = specColour(s, "hair", look.hair, ctx);
    const std::string style = s.param("style", look.style);
    const Colour line = skin.darker(0.35f);
    const auto f = s.numbers("face");  // dx, dy, rx, ry
    const float fx = f.size() > 0 ? f[0] : 0, fy = f.size() > 1 ? f[1] : 0;
    const float rx = f.size() > 2 ? f[2] : w * 0.4f, ry = f.size() > 3 ? f[3] : h * 0.3f;
    // From here on positions are canvas pixels with y growing downwards, so adding a part of ry
    // moves towards the chin.
    const Vec fc = fromCentre(c, fx, fy);

    // Under a towel only the sides of the hair show; the towel image covers the top.
    hairMass(c, fc.x, fc.y, rx, ry, style, hair);
    if (s.has("body")) {
        const Colour dress = specColour(s, "dress", look.dress, ctx);
        // The full image height h is used although the dress starts below the chin. That pushes
        // its lower edge past the bottom of the image, leaving the rounded shoulders in view.
        c.roundRect(w * 0.1f - 2.5f, fc.y + ry * 1.05f - 2.5f, w * 0.8f + 5, h, 70,
                    dress.darker(0.4f));
        c.roundRectVertical(w * 0.1f, fc.y + ry * 1.05f, w * 0.8f, h, 70, dress.lighter(0.15f),
                            dress);
    }
    // The neck runs down from the chin to the bottom of the image.
    const float neckW = rx * 0.52f;
    // The neck starts 0.6 ry below the centre, inside the face oval, so the head painted
    // afterwards covers its upper end. Outline and fill share top and height, which gives lines at
    // the sides but none across the bottom.
    c.roundRect(fc.x - neckW / 2 - 2.5f, fc.y + ry * 0.6f, neckW + 5, h - fc.y - ry * 0.6f, 14,
                line);
    c.roundRect(fc.x - neckW / 2, fc.y + ry * 0.6f, neckW, h - fc.y - ry * 0.6f, 12,
                skin.darker(0.06f));
    c.ellipse(fc.x, fc.y, rx + 2.5f, ry + 2.5f, line);
    c.shade(
        fc.x - rx, fc.y - ry, fc.x + rx, fc.y + ry,
        [&](float x, float y) { return ellipseDistance(x, y, fc.x, fc.y, rx, ry); },
        [&](float, float y) {
            return skin.lighter(0.1f).mix(skin.darker(0.04f), (y - fc.y + ry) / (2 * ry));
        });
    // Cheeks, nose and a smile.
    const Colour blush{255, 120, 140, 90};
    c.glow(fc.x - rx * 0.58f, fc.y + ry * 0.3f, rx * 0.22f, ry * 0.12f, blush, 0.8f);
    c.glow(fc.x + rx * 0.58f, fc.y + ry * 0.3f, rx * 0.22f, ry * 0.12f, blush, 0.8f);
    // Arc angles run counter-clockwise from the right, so 200 to 340 is the lower part of an
    // ellipse: a curve that turns up at both ends.
    c.arc(fc.x, fc.y + ry * 0.12f, rx * 0.08f, ry * 0.05f, 200, 340, std::max(2.f, rx * 0.025f),
          line);
    c.arc(fc.x, fc.y + ry * 0.38f, rx * 0.26f, ry * 0.14f, 200, 340, std::max(3.f, rx * 0.035f),
          Colour{200, 70, 100, 255});
    // Bangs across the forehead, unless a towel covers the hair.
    if (!s.has("towel")) {
        c.ellipse(fc.x - rx * 0.35f, fc.y - ry * 0.86f, rx * 0.62f, ry * 0.3f, hair);
        c.ellipse(fc.x + rx * 0.38f, fc.y - ry * 0.82f, rx * 0.58f, ry * 0.26f, hair);
    }
    // Holes for the eye images that sit behind the face.
    const Pair eyes = pairParam(s, "eyes", Pair{0, ry * 0.25f, rx * 0.42f, rx * 0.24f, ry * 0.13f});
    for (float side : {-1.f, 1.f}) {
        const Vec e = fromCentre(c, eyes.dx + side * eyes.sep, eyes.dy);
        // The dark oval goes down first and the erase then cuts a smaller one out of it, leaving a
        // 2.5 pixel rim. Anything painted over the eyes after this step would close the holes
        // again.
        c.ellipse(e.x, e.y, eyes.rx + 2.5f, eyes.ry + 2.5f, line);
        c.erase(e.x, e.y, eyes.rx, eyes.ry);
    }
    drawLabel(c, s, ctx, fc.x, fc.y + ry * 0.72f, rx * 0.9f, ry * 0.14f, 22);
}

void eyeWhites(Canvas& c, const ImageSpec& s, const PaintContext&) {
    const Pair p = pairParam(s, "pair", defaultPair(c));
    for (float side : {-1.f, 1.f}) {
        const Vec e = fromCentre(c, p.dx + side * p.sep, p.dy);
        c.ellipse(e.x, e.y, p.rx, p.ry, s.colour);
        c.ellipse(e.x, e.y + p.ry * 0.4f, p.rx * 0.9f, p.ry * 0.5f, s.colour.darker(0.06f));
    }
}

// Four layers from the back: dark rim, colour, dark centre, highlight. With r = 50 the rim is 7
// pixels wide both at the side (50 - 43) and at the top (54 - 47). The highlight isn't mirrored,
// so both eyes look lit from the same side.
void iris(Canvas& c, float x, float y, float r, const Colour& col) {
    c.ellipse(x, y, r, r * 1.08f, col.darker(0.3f));
    c.ellipse(x, y, r * 0.86f, r * 0.94f, col);
    c.ellipse(x, y + r * 0.05f, r * 0.45f, r * 0.5f, Colour{30, 20, 40, 255});
    c.ellipse(x - r * 0.32f, y - r * 0.35f, r * 0.22f, r * 0.22f, Colour{255, 255, 255, 255});
}

void pupils(Canvas& c, const ImageSpec& s, const PaintContext&) {
    const Pair p = pairParam(s, "pair", defaultPair(c));
    for (float side : {-1.f, 1.f}) {
        const Vec e = fromCentre(c, p.dx + side * p.sep, p.dy);
        // Only rx sets the size; the ry of the pair has no effect here.
        iris(c, e.x, e.y, p.rx, s.colour);
    }
}

void pupil(Canvas& c, const ImageSpec& s, const PaintContext&) {
    // iris makes the shape 1.08 times taller than wide, and 0.44 * 1.08 is about 0.475, just under
    // half the shorter side, so the eye fits the canvas.
    const float r = std::min(c.width(), c.height()) * 0.44f;
    iris(c, c.width() / 2.f, c.height() / 2.f, r, s.colour);
}

void lashes(Canvas& c, const ImageSpec& s, const PaintContext&) {
    const Pair p = pairParam(s, "pair", defaultPair(c));
    const float lw = std::max(3.f, p.rx * 0.12f);
    for (float side : {-1.f, 1.f}) {
        const Vec e = fromCentre(c, p.dx + side * p.sep, p.dy);
        c.arc(e.x, e.y, p.rx, p.ry, 10, 170, lw, s.colour);
        // Three little lashes at the outer corner.
        for (int i = 0; i < 3; ++i) {
            // The right eye uses 25, 43 and 61 degrees and the left one 155, 137 and 119, their
            // mirror images. The sine is subtracted below because canvas y grows downwards.
            const float a = (side > 0 ? 25.f + 18.f * i : 155.f - 18.f * i) * 3.14159265f / 180;
            const float x0 = e.x + std::cos(a) * p.rx, y0 = e.y - std::sin(a) * p.ry;
            c.line(x0, y0, x0 + side * p.rx * 0.28f, y0 - p.ry * 0.38f, lw * 0.7f, s.colour);
        }
    }
}

void lids(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const Pair p = pairParam(s, "pair", defaultPair(c));
    // The lid takes its skin from the look, as the face does. It blends in only if "look", the
    // index or "skin" leads both images to the same colour; s.colour is the ink of the lashes.
    const Colour skin =
        specColour(s, "skin", ctx.looks.get(int(s.number("look", float(s.index)))).skin, ctx);
    const Colour ink = s.colour;
    for (float side : {-1.f, 1.f}) {
        const Vec e = fromCentre(c, p.dx + side * p.sep, p.dy);
        c.ellipse(e.x, e.y, p.rx, p.ry, skin.darker(0.05f));
        c.arc(e.x, e.y - p.ry * 0.2f, p.rx * 0.9f, p.ry * 0.6f, 190, 350,
              std::max(3.f, p.rx * 0.12f), ink);
        for (int i = 0; i < 3; ++i) {
            // The outer lashes start 0.45 rx from the middle, where the lid curve above is also
            // 0.32 ry below the centre, so they grow right out of the line. The middle lash starts
            // slightly above the curve and stays joined to it.
            const float x = e.x + (float(i) - 1.f) * p.rx * 0.45f;
            c.line(x, e.y + p.ry * 0.32f, x + (float(i) - 1.f) * p.rx * 0.12f, e.y + p.ry * 0.7f,
                   std::max(2.f, p.rx * 0.08f), ink);
        }
    }
}

void brows(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const Pair p = pairParam(s, "pair", defaultPair(c));
    const Colour col = specColour(s, "hair", s.colour, ctx);
    for (float side : {-1.f, 1.f}) {
        const Vec e = fromCentre(c, p.dx + side * p.sep, p.dy);
        // The arc's centre is lowered by ry, so its crest lands on e.y and dy in the params gives
        // the height of the brow's top.
        c.arc(e.x, e.y + p.ry, p.rx, p.ry, 20, 160, std::max(4.f, p.ry * 0.5f), col.darker(0.1f));
    }
}

void ears(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const Pair p = pairParam(s, "pair", defaultPair(c));
    // Without a "skin" param the ears use the spec's own colour, not the skin of a look as the
    // lids do.
    const Colour skin = specColour(s, "skin", s.colour, ctx);
    for (float side : {-1.f, 1.f}) {
        const Vec e = fromCentre(c, p.dx + side * p.sep, p.dy);
        c.ellipse(e.x, e.y, p.rx + 2.5f, p.ry + 2.5f, skin.darker(0.35f));
        c.ellipse(e.x, e.y, p.rx, p.ry, skin);
        c.ellipse(e.x + side * p.rx * 0.1f, e.y, p.rx * 0.45f, p.ry * 0.55f, skin.darker(0.12f));
    }
}

void towel(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    const Colour col = s.colour, line = col.darker(0.3f);
    // The fill is 3 pixels smaller than the dark oval on every side, and that difference is the
    // outline. The second, smaller oval is painted afterwards so that it lies on top of the wrap.
    c.ellipse(w / 2, h * 0.55f, w / 2 - 2, h * 0.45f - 2, line);
    c.ellipse(w / 2, h * 0.55f, w / 2 - 5, h * 0.45f - 5, col);
    c.ellipse(w * 0.7f, h * 0.3f, w * 0.2f, h * 0.26f, line);
    c.ellipse(w * 0.7f, h * 0.3f, w * 0.2f - 3, h * 0.26f - 3, col.lighter(0.1f));
    const Colour stripe = s.colourParam("stripe", Colour{255, 160, 200, 255});
    // Both stripes hang from a centre near the top edge, so their lowest points are at 0.9 h and
    // 0.78 h.
    c.arc(w / 2, h * 0.1f, w * 0.46f, h * 0.8f, 200, 340, h * 0.06f, stripe);
    c.arc(w / 2, h * 0.1f, w * 0.46f, h * 0.68f, 200, 340, h * 0.04f, stripe.withAlpha(180));
    drawLabel(c, s, ctx, w * 0.42f, h * 0.45f, w * 0.4f, h * 0.26f, 24);
}

void cloth(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    const float w = float(c.width()), h = float(c.height());
    const Colour col = s.colour, line = col.darker(0.35f);
    const std::vector<Vec> body = {{w * 0.12f, h * 0.2f}, {w * 0.88f, h * 0.2f}, {w, h}, {0, h}};
    c.polygon(body, line);
    // The fill is inset by 1% of the width at the top corners, about 3 pixels on a 300 pixel
    // image, but runs to the bottom edge so that no line closes the cloth there.
    c.polygon({{w * 0.13f, h * 0.22f}, {w * 0.87f, h * 0.22f}, {w - 3, h}, {3, h}}, col);
    // The V of the wrap at the neck.
    c.polygon({{w * 0.38f, h * 0.2f}, {w * 0.62f, h * 0.2f}, {w * 0.5f, h * 0.62f}}, line);
    c.polygon({{w * 0.4f, h * 0.22f}, {w * 0.6f, h * 0.22f}, {w * 0.5f, h * 0.58f}},
              col.lighter(0.3f));
    c.line(w * 0.5f, h * 0.62f, w * 0.3f, h, 4, line);
    drawLabel(c, s, ctx, w * 0.7f, h * 0.7f, w * 0.3f, h * 0.24f, 26);
}

}  // namespace

// The keys are the kind names that select a painter. "eyes" here draws the whites, while the param
// of the same name in the face kind places the holes.
void addPortraitKinds(KindTable& t) {
    t["face"] = face;
    t["eyes"] = eyeWhites;
    t["pupils"] = pupils;
    t["pupil"] = pupil;
    t["lashes"] = lashes;
    t["lids"] = lids;
    t["brows"] = brows;
    t["ears"] = ears;
    t["towel"] = towel;
    t["cloth"] = cloth;
}

}  // namespace pack
