// The painters of the image kinds named in the manifest. Each draws one image from its spec:
// a friendly shape in the spec's colour with the short label written on it. The kinds are
// grouped by what they show: interface (buttons, boards, backgrounds) and props (trays, the cut
// guide, shadows); every other picture is SVG art.
#pragma once

#include <map>
#include <string>

#include "canvas.h"
#include "image_spec.h"
#include "text_painter.h"

namespace pack {

class ImagePainter;

struct PaintContext {
    TextPainter& text;
    const std::map<std::string, const ImageSpec*>& specs;
    const ImagePainter& painter;  // for kinds drawn from another image (shadows)
};

using KindPainter = void (*)(Canvas&, const ImageSpec&, const PaintContext&);
using KindTable = std::map<std::string, KindPainter>;

void addInterfaceKinds(KindTable& table);
void addPropKinds(KindTable& table);

// The image's label centred on (cx, cy) within a box, white with a dark outline.
void drawLabel(Canvas& canvas, const ImageSpec& spec, const PaintContext& ctx, float cx, float cy,
               float maxWidth, float maxHeight, int maxSize = 40);
// A white glyph for buttons: play, gear, share, music, music_off, sfx, sfx_off, prev, next,
// pause, menu, replay, close, check, skip, globe, star, home.
void drawIcon(Canvas& canvas, const std::string& name, float cx, float cy, float size,
              const Colour& c);

}  // namespace pack
