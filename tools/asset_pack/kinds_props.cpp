// Prop kinds: the tool trays, the cut guide and the shadows of tools.
#include <cmath>

#include "image_painter.h"
#include "kinds.h"

namespace pack {

namespace {

// Draws a shape twice: grown by the outline width in the line colour, then filled.
template <class Sdf>
void outlined(Canvas& c, float x0, float y0, float x1, float y1, Sdf sdf, const Colour& fill,
              const Colour& line, float lw = 2.5f) {
    // The distance is negative inside a shape, so subtracting lw moves the edge outwards: a point
    // 2 pixels outside gives -0.5 with lw 2.5 and belongs to the outline. The box grows by the
    // same amount to make room for it.
    c.shade(
        x0 - lw, y0 - lw, x1 + lw, y1 + lw, [&](float x, float y) { return sdf(x, y) - lw; },
        [&](float, float) { return line; });
    // The fill goes from lighter at the top of the box to darker at the bottom. The + 1 keeps the
    // division valid for a box without height, and the clamp holds the blend in range for pixels
    // beyond the box. Callers therefore pass a box that fits the shape closely, or the gradient is
    // cut short.
    c.shade(x0, y0, x1, y1, sdf, [&](float, float y) {
        return fill.lighter(0.18f).mix(fill.darker(0.1f),
                                       std::clamp((y - y0) / (y1 - y0 + 1), 0.f, 1.f));
    });
}

// x and y are the top left corner, whereas oval takes a centre and radii. The outline lies outside
// the given box, so a box needs a margin of about 2.5 pixels to show its whole outline within the
// canvas.
void roundBox(Canvas& c, float x, float y, float w, float h, float r, const Colour& fill,
              const Colour& line) {
    outlined(
        c, x, y, x + w, y + h,
        [&](float px, float py) { return roundRectDistance(px, py, x, y, w, h, r); }, fill, line);
}

// The tool trays along the bottom of the hall and the rooms (the furniture is art).
void tray(Canvas& c, const ImageSpec& s, const PaintContext&) {
    const float w = float(c.width()), h = float(c.height());
    const Colour col = s.colour, line = col.darker(0.5f);
    roundBox(c, 2, h * 0.1f, w - 4, h * 0.86f, std::min(h * 0.3f, 40.f), col, line);
    c.roundRect(14, h * 0.22f, w - 28, h * 0.62f, std::min(h * 0.24f, 30.f),
                col.lighter(0.3f).withAlpha(180));
}

void dashes(Canvas& c, const ImageSpec& s, const PaintContext&) {
    const float w = float(c.width()), h = float(c.height());
    // Dashes of 14 pixels repeat every 26, leaving gaps of 12. A dash that would not end before
    // the bottom is dropped: a height of 100 gives dashes at 4, 30, 56 and 82.
    for (float y = 4; y + 14 < h; y += 26) {
        c.line(w / 2, y, w / 2, y + 14, w * 0.3f, s.colour.darker(0.5f).withAlpha(160));
        c.line(w / 2, y, w / 2, y + 14, w * 0.2f, s.colour);
    }
}

void shadow(Canvas& c, const ImageSpec& s, const PaintContext& ctx) {
    // The "of" param names another image spec, whose picture gives the shadow its form. If the
    // name isn't found, the canvas stays as it was.
    auto it = ctx.specs.find(s.param("of"));
    if (it == ctx.specs.end()) return;
    const ImageSpec& src = *it->second;
    // The source is painted at its own size on a separate canvas through the general painter, so a
    // source of any kind works and the shadow follows later changes to it. If painting fails,
    // nothing is drawn and the error text is not passed on.
    Canvas shape(src.width, src.height);
    std::string error;
    if (!ctx.painter.paint(src, shape, ctx, error)) return;
    shape.silhouette(s.colour);
    // The shadow is centred: a source 100 wide on a canvas 120 wide starts at x = 10. A canvas
    // smaller than the source gives a negative start.
    c.blit(shape, (c.width() - src.width) / 2, (c.height() - src.height) / 2);
}

}  // namespace

void addPropKinds(KindTable& t) {
    t["tray"] = tray;
    t["shadow"] = shadow;
    t["dashes"] = dashes;
}

}  // namespace pack
