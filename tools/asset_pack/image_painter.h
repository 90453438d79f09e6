// Draws a manifest image by its kind.
#pragma once

#include <string>
#include <vector>

#include "kinds.h"

namespace pack {

class ImagePainter {
  public:
    ImagePainter();
    bool knows(const std::string& kind) const { return table_.count(kind) != 0; }
    // False (with a message) for an unknown kind; the canvas must have the spec's size.
    bool paint(const ImageSpec& spec, Canvas& canvas, const PaintContext& ctx,
               std::string& error) const;

  private:
    KindTable table_;
};

}  // namespace pack
