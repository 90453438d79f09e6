// Draws a manifest image: from its SVG art source when it has one, else by its kind.
#pragma once

#include <string>
#include <vector>

#include "kinds.h"

namespace pack {

class ImagePainter {
  public:
    ImagePainter();
    // "art" images come from their SVG source alone.
    bool knows(const std::string& kind) const { return kind == "art" || table_.count(kind) != 0; }
    // False (with a message) for an unknown kind; the canvas must have the spec's size.
    bool paint(const ImageSpec& spec, Canvas& canvas, const PaintContext& ctx,
               std::string& error) const;

  private:
    KindTable table_;
};

}  // namespace pack
