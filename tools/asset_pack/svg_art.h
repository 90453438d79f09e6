// Art sources drawn in an SVG editor: the file assets/art/<image stem>.svg replaces the drawing
// of that image. librsvg renders it onto the image's canvas, the document fitted to the
// image's size as the file's viewBox and preserveAspectRatio say.
#pragma once

#include <string>

#include "canvas.h"

namespace pack {

// Renders the SVG document onto the (transparent) canvas; false with a message when librsvg
// cannot read or draw it.
bool renderSvg(const std::string& document, Canvas& canvas, std::string& error);

}  // namespace pack
