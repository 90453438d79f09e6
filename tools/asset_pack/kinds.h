// The painters of the image kinds named in the manifest. Each draws one image from its spec:
// a friendly shape in the spec's colour with the short label written on it. The kinds are
// grouped by what they show: interface (buttons, boards, backgrounds), props (tools,
// furniture) and the cheek patches (eyes).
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
void addPortraitKinds(KindTable& table);

// The image's label centred on (cx, cy) within a box, white with a dark outline.
void drawLabel(Canvas& canvas, const ImageSpec& spec, const PaintContext& ctx, float cx, float cy,
               float maxWidth, float maxHeight, int maxSize = 40);
// A point given relative to the image centre with y up, in pixels of the canvas.
Vec fromCentre(const Canvas& canvas, float dx, float dy);
// A white glyph for buttons: play, gear, share, music, music_off, sfx, sfx_off, prev, next,
// pause, menu, replay, close, check, skip, globe, star.
// A small deterministic random source, seeded from the image name.
class Dice {
  public:
    explicit Dice(const std::string& seed);
    float next();  // 0..1
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

  private:
    uint64_t state_;
};

void drawIcon(Canvas& canvas, const std::string& name, float cx, float cy, float size,
              const Colour& c);

}  // namespace pack
