#include "image_painter.h"

#include "svg_art.h"

namespace pack {

ImagePainter::ImagePainter() {
    addInterfaceKinds(table_);
    addPropKinds(table_);
}

bool ImagePainter::paint(const ImageSpec& spec, Canvas& canvas, const PaintContext& ctx,
                         std::string& error) const {
    if (!spec.art.empty()) return renderSvg(spec.art, canvas, error);
    if (spec.kind == "art") {
        error = "kind \"art\" needs its SVG source in the art folder";
        return false;
    }
    auto it = table_.find(spec.kind);
    if (it == table_.end()) {
        error = "line " + std::to_string(spec.line) + ": unknown kind \"" + spec.kind + "\"";
        return false;
    }
    it->second(canvas, spec, ctx);
    return true;
}

void drawLabel(Canvas& canvas, const ImageSpec& spec, const PaintContext& ctx, float cx, float cy,
               float maxWidth, float maxHeight, int maxSize) {
    if (spec.label.empty() || spec.has("nolabel")) return;
    const Colour ink = spec.colourParam("ink", Colour{255, 255, 255, 255});
    const Colour edge = spec.colourParam("edge", spec.colour.darker(0.6f));
    // A label in a script the fonts cannot show falls back to its "alt" text ('_' for spaces).
    // "lang" names the label's language, for the face of its Han characters.
    std::string text = spec.label;
    const std::string language = spec.param("lang");
    if (spec.has("alt") && !ctx.text.covers(text, language)) {
        text = spec.param("alt");
        for (char& ch : text) ch = ch == '_' ? ' ' : ch;
    }
    ctx.text.draw(canvas, text, cx, cy, maxWidth, maxHeight, ink, edge,
                  int(spec.number("textsize", float(maxSize))), language);
}

}  // namespace pack
